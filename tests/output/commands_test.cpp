// triptona-cli export and save, through the functions the tool calls.

#include "fakes.h"
#include "tests/support/metadata.h"
#include "tests/support/temp_dir.h"

#include "output/commands.h"
#include "output/exportinput.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace triptona::output {
namespace {

using test::TempDir;

// Captures one command call: its return code and the text it wrote to its output and error
// streams.
struct CliRun {
    int rc;
    QString out, err;
};

// Runs a command (for example runExportCommand) with QTextStreams writing into two QStrings. The
// streams buffer, so both are flushed before the strings are read; without the flush the captured
// text could be empty or cut short.
template <class F> CliRun run(F command, const QStringList& args) {
    QString o, e;
    QTextStream out(&o), err(&e);
    const int rc = command(args, out, err);
    out.flush();
    err.flush();
    return {rc, o, e};
}

// Exports a 3000 x 1000 gradient three ways and checks the printed line, the file size and byte
// identity with a direct exportPicture call.
TEST(Commands, ExportPrintsSizeQualityAndBytes) {
    TempDir dir;
    const QString in = dir.file("combined.jpg");
    ASSERT_TRUE(
        imaging::encodeToFile(test::gradientPicture(3000, 1000), in, {.quality = 100}).ok());
    const QString target = dir.file("out.jpg");
    // --steps: the design's search, whose numbers are known.
    const CliRun r =
        run(runExportCommand, {in, "--edge", "640", "--limit", "120", "--copyright", "(c) Mia",
                               "--anchor", "1000", "--steps", "--out", target});
    // The error text goes into the failure message so a refused run shows why.
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const auto info = imaging::probe(target);
    ASSERT_TRUE(info.ok());
    // The output is one line of three space-separated fields: size, quality and byte count.
    const QStringList fields = r.out.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 3) << r.out.toStdString();
    // Long edge 3000 scaled to 640 gives 1000 x 640 / 3000 = 213.3, printed as 213 rows.
    EXPECT_EQ(fields[0], "640x213");
    EXPECT_EQ(fields[1], "90");
    // The printed byte count must match what probe reads from the written file.
    EXPECT_EQ(fields[2].toLongLong(), info->bytes);
    // The limit is given in kB: 120 x 1024 = 122880 bytes.
    EXPECT_LE(info->bytes, 120 * 1024);
    // Without it, the best that fits: a higher quality, still within the limit.
    const CliRun best = run(runExportCommand,
                            {in, "--edge", "640", "--limit", "120", "--out", dir.file("best.jpg")});
    ASSERT_EQ(best.rc, 0) << best.err.toStdString();
    // value(1) yields an empty string when the second field is missing, and toInt of that is 0, so
    // a short output fails here instead of crashing.
    EXPECT_GT(best.out.split(' ').value(1).toInt(), 90);
    EXPECT_LE(QFileInfo(dir.file("best.jpg")).size(), 120 * 1024);

    // --full-decode: exactly the program's export from the full picture in memory.
    const QString exact = dir.file("exact.jpg");
    const CliRun f =
        run(runExportCommand, {in, "--edge", "640", "--limit", "120", "--copyright", "(c) Mia",
                               "--anchor", "1000", "--full-decode", "--out", exact});
    // The full-decode run must succeed before its bytes are compared with the direct export.
    ASSERT_EQ(f.rc, 0) << f.err.toStdString();
    const QString program = dir.file("program.jpg");
    // These parameters mirror the flags of the full-decode run, so both paths should produce the
    // same bytes.
    ExportParams params;
    params.edge = 640;
    params.limitKb = 120;
    params.copyright = "(c) Mia";
    params.anchorX = 1000;
    // The copyright also goes into the file's metadata.
    const imaging::OwnerData owner{"(c) Mia", {}, {}};
    // The decoded picture is passed with the 3000 x 1000 size of the file it came from.
    ASSERT_TRUE(
        exportPicture({*imaging::decode(in), 3000, 1000, params}, program, nullptr, owner).ok());
    // Byte equality shows that the command and exportPicture take the same path.
    EXPECT_EQ(dir.read("exact.jpg"), dir.read("program.jpg"));

    // An exported picture exported again is reduced, never stamped twice.
    const QString twice = dir.file("twice.jpg");
    const CliRun t = run(runExportCommand, {exact, "--edge", "525", "--limit", "0", "--copyright",
                                            "(c) Mia", "--full-decode", "--out", twice});
    ASSERT_EQ(t.rc, 0) << t.err.toStdString();
    params.edge = 525;
    params.limitKb = 0;
    params.copyright.clear();
    const QString unstamped = dir.file("unstamped.jpg");
    // The source size here is 640 x 213, the size of the first export.
    ASSERT_TRUE(
        exportPicture({*imaging::decode(exact), 640, 213, params}, unstamped, nullptr, owner).ok());
    EXPECT_EQ(dir.read("twice.jpg"), dir.read("unstamped.jpg"));
}

// Argument errors return 2; a size limit that cannot be met returns 3.
TEST(Commands, ExportRefusesBadArgumentsAndUnreachableLimits) {
    TempDir dir;
    const QString in = dir.file("noise.jpg");
    ASSERT_TRUE(
        imaging::encodeToFile(test::noisePicture(1400, 1400, 127), in, {.quality = 95}).ok());
    // Neither --limit nor --out is given.
    EXPECT_EQ(run(runExportCommand, {in, "--edge", "640"}).rc, 2);
    // An edge that is not a number is refused the same way.
    EXPECT_EQ(run(runExportCommand, {in, "--edge", "x", "--limit", "80", "--out", "o.jpg"}).rc, 2);
    EXPECT_EQ(run(runExportCommand, {in, "--bogus", "1"}).rc, 2);
    // Noise compresses poorly, so at a 1600 edge the file cannot fit into 20 kB.
    const CliRun r =
        run(runExportCommand, {in, "--edge", "1600", "--limit", "20", "--out", dir.file("o.jpg")});
    EXPECT_EQ(r.rc, 3);
    EXPECT_TRUE(r.err.contains("20 kB"));
    // A failed export leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(dir.file("o.jpg")));
}

// Saves twice with the same arguments; the second save must take the next free number and not
// overwrite the first.
TEST(Commands, SaveStoresUnderTheFirstFreeNameAndLeavesTheInputAlone) {
    TempDir dir, out;
    const QString in = dir.file("combined.jpg");
    ASSERT_TRUE(
        imaging::encodeToFile(test::gradientPicture(1000, 2000), in, {.quality = 100}).ok());
    const QByteArray before = dir.read("combined.jpg");
    const QStringList args{in,           "--outdir", out.path(),  "--alias",    "Mia",
                           "--genus",    "Ammonit",  "--species", "Harpoceras", "--locality",
                           "Steinbruch", "--size",   "12",        "--edge",     "640",
                           "--limit",    "200"};
    // Run n is expected to end in _0, then _1.
    for (int n = 0; n < 2; ++n) {
        const CliRun r = run(runSaveCommand, args);
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        // The name joins alias, genus, species, locality and size with underscores, then the
        // counter.
        const QString expected =
            out.dirText() + QStringLiteral("Mia_Ammonit_Harpoceras_Steinbruch_12_%1.jpg").arg(n);
        EXPECT_EQ(r.out.trimmed(), expected);
        const auto info = imaging::probe(expected);
        ASSERT_TRUE(info.ok());
        // The input is 1000 x 2000, so the long edge is the height: 640 high and 1000 x 640 / 2000
        // = 320 wide.
        EXPECT_EQ(QSize(info->width, info->height), QSize(320, 640));
    }
    // The input file keeps its bytes after both saves.
    EXPECT_EQ(dir.read("combined.jpg"), before);

    // An alias holding a path step is refused with 3 before any file is written.
    const CliRun unsafe = run(runSaveCommand, {in, "--outdir", out.path(), "--alias", "../x",
                                               "--genus", "A", "--edge", "640", "--limit", "0"});
    EXPECT_EQ(unsafe.rc, 3);
    EXPECT_TRUE(unsafe.err.startsWith("Der Petrovia-Alias \"../x\""));
    // Still only the two files from the loop above.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

// The stored picture carries the owner's data and the specimen, and nothing
// of the photo's own metadata: no position, no camera, no serial number.
TEST(Commands, SaveWritesTheOwnersDataAndNoneOfThePhotos) {
    TempDir dir, out;
    const QString in = dir.file("combined.jpg");
    const auto photo = imaging::encode(test::noisePicture(1200, 800, 30), {.quality = 95});
    ASSERT_TRUE(photo.ok());
    // The input carries camera metadata, including a GPS position.
    dir.write("combined.jpg", test::withCameraMetadata(*photo));
    // Confirms the GPS entry is present in the input, so its absence in the output proves it was
    // dropped.
    ASSERT_EQ(test::metadataOf(dir.read("combined.jpg")).count("Exif.GPSInfo.GPSLatitude"), 1u);

    const CliRun r =
        run(runSaveCommand,
            {in, "--outdir", out.path(), "--alias", "Jürgen", "--genus", "Dactylioceras",
             "--species", "commune", "--locality", "Holzmaden", "--size", "5 cm", "--copyright",
             "© Jürgen Müller", "--edge", "640", "--limit", "80"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QString stored = r.out.trimmed();
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The 80 kB limit is 80 x 1024 = 81920 bytes.
    EXPECT_LE(bytes.size(), 80 * 1024);

    const auto read = test::metadataOf(bytes);
    // The description joins genus and species, then locality and size, separated by commas.
    const std::map<std::string, std::string> expected{
        {"Exif.Image.Artist", "Jürgen"},
        {"Exif.Image.Copyright", "© Jürgen Müller"},
        {"Xmp.dc.creator", "Jürgen"},
        {"Xmp.dc.description", "lang=\"x-default\" Dactylioceras commune, Holzmaden, 5 cm"},
        {"Xmp.dc.rights", "lang=\"x-default\" © Jürgen Müller"},
    };
    // Only these: exiv2 lists the EXIF directory's own bookkeeping as no entry.
    EXPECT_EQ(read, expected);

#ifndef Q_OS_WIN
    // As exiftool, a reader of its own, sees the file.
    QProcess exiftool;
    // -a keeps duplicate tags, -G1 prefixes each tag with its group (IFD0, XMP-dc), -s prints
    // short tag names, and -charset UTF8 keeps the umlauts readable.
    exiftool.start("exiftool", {"-a", "-G1", "-s", "-charset", "UTF8", stored});
    // A 30 second wait; a timeout most often means the tool is not installed.
    ASSERT_TRUE(exiftool.waitForFinished(30000)) << "exiftool (libimage-exiftool-perl) missing";
    const QString seen = QString::fromUtf8(exiftool.readAllStandardOutput());
    // Each line must match exiftool's column padding character for character.
    for (const char* line :
         {"[IFD0]          Copyright                       : © Jürgen Müller",
          "[IFD0]          Artist                          : Jürgen",
          "[XMP-dc]        Rights                          : © Jürgen Müller",
          "[XMP-dc]        Creator                         : Jürgen",
          "[XMP-dc]        Description                     : Dactylioceras commune, Holzmaden, "
          "5 cm"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(line))) << line << "\n" << seen.toStdString();
    // "Holzmaden\n" catches the locality standing alone as the last value on a line, such as a
    // city tag; inside the description it is followed by ", 5 cm" and does not match.
    for (const char* absent : {"GPS", "Serial", "Maker", "Make", "Model", "Holzmaden\n", "City"})
        EXPECT_FALSE(seen.contains(QString::fromUtf8(absent))) << absent << "\n"
                                                               << seen.toStdString();
#endif
}

// export and save draw a bar for each calibrated part the combined file
// carries and print where; a picture the save stored gets none again.
TEST(Commands, ExportAndSaveDrawAndNameTheScaleBars) {
    // One calibrated part gives one bar line in the export output and in the save output, and
    // re-exporting the result gives none.
    TempDir dir, out;
    const QString in = dir.file("combined.jpg");
    const auto jpeg =
        imaging::encode(imaging::Picture::filled(3000, 1000, qRgb(220, 215, 200)), {.quality = 95});
    ASSERT_TRUE(jpeg.ok());
    // 40 mm across the left third at 25 px/mm; the rest uncalibrated.
    dir.write("combined.jpg", *imaging::withScales(*jpeg, {{QRect(0, 0, 1000, 1000), 25},
                                                           {QRect(1000, 0, 2000, 1000), 0}}));
    const QString target = dir.file("out.jpg");
    const CliRun r = run(runExportCommand, {in, "--edge", "640", "--limit", "80", "--copyright",
                                            "(c) Mia", "--anchor", "1000", "--out", target});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The first line is the size, quality and bytes line; the second names the bar.
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    // 25 px/mm x 640/3000 = 5.33 px/mm; a fifth of the 213 px part is 8 mm:
    // a 1 cm bar of 53 pixels.
    const QRegularExpression line("^Maßstab : 10 mm = 53 Pixel bei (\\d+),(\\d+)$");
    const auto match = line.match(lines[1]);
    ASSERT_TRUE(match.hasMatch()) << lines[1].toStdString();
    // The captured numbers are where the bar was drawn, in pixels of the exported picture.
    const int x = match.captured(1).toInt(), y = match.captured(2).toInt();
    const auto stored = imaging::decode(target);
    ASSERT_TRUE(stored.ok());
    int dark = 0;
    // Scans the row below y from three pixels before x to beyond the bar's end and counts dark
    // pixels; about 53 means the bar is 53 pixels long.
    for (int i = x - 3; i < x + 60; ++i)
        dark += qGray(stored->image().pixel(i, y + 1)) < 128 ? 1 : 0;
    EXPECT_NEAR(dark, 53, 1);
    // The bar starts at x: dark there, light two pixels to its left.
    EXPECT_LT(qGray(stored->image().pixel(x, y)), 128);
    EXPECT_GT(qGray(stored->image().pixel(x - 2, y)), 128);

    const CliRun saved =
        run(runSaveCommand, {in, "--outdir", out.path(), "--alias", "Mia", "--genus", "Ammonit",
                             "--edge", "640", "--limit", "80"});
    ASSERT_EQ(saved.rc, 0) << saved.err.toStdString();
    // The save prints the same bar line after its stored path.
    EXPECT_TRUE(saved.out.contains("\nMaßstab : 10 mm = 53 Pixel bei ")) << saved.out.toStdString();

    // The stored picture exported again: no second bar.
    const CliRun again = run(
        runExportCommand, {target, "--edge", "525", "--limit", "80", "--out", dir.file("2.jpg")});
    ASSERT_EQ(again.rc, 0) << again.err.toStdString();
    // The exported picture carries no scale entries of its own, so exporting it again draws no
    // bar.
    EXPECT_FALSE(again.out.contains("Maßstab"));
}

// A picture whose scale entries a forger wrote: calibrated parts without
// pixels, scales too small for any bar, a part beside the picture. Export and
// save read the picture and draw bars only where an entry is sound.
TEST(Commands, ForgedScaleEntriesNeitherCrashNorHangNorDraw) {
    TempDir dir, out;
    const auto jpeg =
        imaging::encode(imaging::Picture::filled(3000, 1000, qRgb(220, 215, 200)), {.quality = 95});
    ASSERT_TRUE(jpeg.ok());
    // Each case gives the raw scale entries to write and how many bars must come of them.
    const struct {
        const char* name;
        std::vector<std::string> entries;
        int bars;
    } cases[] = {
        {"two calibrated without pixels", {"0 0 0 0 10", "0 0 0 0 10"}, 0},
        {"1e-306 px/mm", {"0 0 3000 1000 1e-306"}, 0},
        {"1e-12 px/mm", {"0 0 3000 1000 1e-12"}, 0},
        {"beside the picture", {"3000 0 1000 1000 25"}, 0},
        {"left plus width past int", {"2147483000 0 2000 1000 25"}, 0},
        {"a sound part among them", {"0 0 0 0 10", "0 0 1000 1000 25", "0 0 1000 1000 1e-306"}, 1},
    };
    // Each case overwrites forged.jpg, and both commands read the same file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.file("forged.jpg");
        // The entries are written as text without checks; in them the first number is the left
        // edge, as in the 2147483000 case, where 2147483000 + 2000 = 2147485000 is more than the
        // largest int, 2147483647.
        dir.write("forged.jpg", test::withRawScaleEntries(*jpeg, c.entries));
        const CliRun r = run(runExportCommand,
                             {in, "--edge", "640", "--limit", "80", "--out", dir.file("out.jpg")});
        // Bad entries do not make the run fail; they only draw no bar.
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        // In the last case only the middle entry, 1000 x 1000 at 25 px/mm, is sound, so one bar
        // line.
        EXPECT_EQ(r.out.count("Maßstab"), c.bars) << r.out.toStdString();
        const CliRun saved =
            run(runSaveCommand, {in, "--outdir", out.path(), "--alias", "Mia", "--genus", "Ammonit",
                                 "--edge", "640", "--limit", "80"});
        ASSERT_EQ(saved.rc, 0) << saved.err.toStdString();
        EXPECT_EQ(saved.out.count("Maßstab"), c.bars) << saved.out.toStdString();
    }
}

// A copyright line that cannot be stored is refused by the program's rules
// before anything is read or written: too long for the file, or holding a
// control character that EXIF would keep and XMP turn into a blank.
TEST(Commands, ACopyrightThatCannotBeStoredIsRefused) {
    TempDir dir, out;
    const QString in = dir.file("combined.jpg");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(800, 600), in, {.quality = 95}).ok());
    const struct {
        const char* name;
        QString copyright;
        const char* says;
    } cases[] = {
        {"a hundred kilobytes", QString(100000, QChar('c')),
         "Die Copyrightangabe ist 100000 Zeichen lang; höchstens 1000 Zeichen sind möglich."},
        {"one too many", QString(1001, QChar('c')), "ist 1001 Zeichen lang"},
        {"escape", QStringLiteral("(c) Mia") + QChar(0x1B), "Steuerzeichen (Code 27)"},
        {"U+0001", QChar(0x01) + QStringLiteral("Mia"), "Steuerzeichen (Code 1)"},
        {"a line break", QStringLiteral("(c)\nMia"), "Steuerzeichen (Code 10)"},
        {"a line separator", QStringLiteral("(c)") + QChar(0x2028), "Steuerzeichen (Code 8232)"},
    };
    // Both commands must refuse each case with code 3 and write nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun exported =
            run(runExportCommand, {in, "--edge", "640", "--limit", "80", "--copyright", c.copyright,
                                   "--out", dir.file("out.jpg")});
        EXPECT_EQ(exported.rc, 3);
        EXPECT_TRUE(exported.err.contains(QString::fromUtf8(c.says))) << exported.err.toStdString();
        // Refused before writing: no output file exists.
        EXPECT_FALSE(QFile::exists(dir.file("out.jpg")));
        const CliRun saved =
            run(runSaveCommand, {in, "--outdir", out.path(), "--alias", "Mia", "--genus", "A",
                                 "--edge", "640", "--limit", "80", "--copyright", c.copyright});
        EXPECT_EQ(saved.rc, 3);
        // The save's output directory stays empty.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }
    // A thousand characters are stored as they are, in EXIF and XMP alike.
    const QString longest(1000, QChar('c'));
    // Exactly 1000 characters is the highest accepted length; the case above shows 1001 is
    // refused.
    const CliRun r = run(runExportCommand, {in, "--edge", "640", "--limit", "0", "--copyright",
                                            longest, "--out", dir.file("out.jpg")});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const auto metadata = test::metadataOf(dir.read("out.jpg"));
    EXPECT_EQ(metadata.at("Exif.Image.Copyright"), longest.toStdString());
}

} // namespace
} // namespace triptona::output
