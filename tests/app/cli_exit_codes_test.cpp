// Every triptona-cli subcommand against the one exit-code table: a usage
// error, a missing file and, where the program has rules, a refusal. Then
// the help, the overview of the subcommands, and the program as a script
// calls it.

#include "browse/thumbscommand.h"
#include "combine/compose_command.h"
#include "core/cli.h"
#include "imaging/commands.h"
#include "output/commands.h"
#include "slots/crop_command.h"
#include "tests/output/fakes.h"
#include "tests/support/photo_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/translation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace triptona {
namespace {

using CommandFn = int (*)(const QStringList&, QTextStream&, QTextStream&);

// One row of the exit-code table: a subcommand's entry point, called in this process with
// placeholder arguments, and the ExitCode it must return. The what label names the row in every
// failure message.
struct Case {
    const char* what;
    // The entry point takes the argument list and two text streams, so the test reads the output
    // and error text as strings and starts no process.
    CommandFn command;
    QStringList args; // $IN picture, $NOISE incompressible picture, $MISSING no file,
                      // $OUT target, $DIR folder, $NOWHERE file in a missing folder
    ExitCode expected;
};

// Appended to rows that test something else, so that export and save fail only for the reason the
// row names. The "export missing option" row gives --edge without --limit and still expects Usage,
// which shows that both options are required.
const QStringList kEdge{"--edge", "640", "--limit", "0"};
// The folder, alias and genus that save needs. The "save no alias" and "save missing genus" rows
// each leave one of them out to show it is required.
const QStringList kSave{"--outdir", "$DIR", "--alias", "Mia", "--genus", "Ammonit"};

// Rows are grouped by subcommand, from usage errors to missing files, failed writes and refusals.
// Refusals come from the picture's content or the program's rules. For example, the crop rectangle
// 100,100,200,200 starts beyond the 64x48 input, and an alias or field containing a slash is
// refused.
const Case kCases[] = {
    {"probe unknown option", imaging::runProbeCommand, {"--bogus", "$IN"}, ExitCode::Usage},
    {"probe no file", imaging::runProbeCommand, {}, ExitCode::Usage},
    {"probe missing file", imaging::runProbeCommand, {"$MISSING"}, ExitCode::Failed},

    {"decode unknown option",
     imaging::runDecodeCommand,
     {"$IN", "--out", "$OUT", "--bogus"},
     ExitCode::Usage},
    {"decode missing value", imaging::runDecodeCommand, {"$IN", "--out"}, ExitCode::Usage},
    {"decode no file", imaging::runDecodeCommand, {"--out", "$OUT"}, ExitCode::Usage},
    {"decode missing file",
     imaging::runDecodeCommand,
     {"$MISSING", "--out", "$OUT"},
     ExitCode::Failed},
    {"decode write failed",
     imaging::runDecodeCommand,
     {"$IN", "--out", "$NOWHERE"},
     ExitCode::Failed},

    {"thumbs unknown option",
     browse::runThumbsCommand,
     {"$DIR", "--size", "50", "--bogus", "x"},
     ExitCode::Usage},
    {"thumbs missing value", browse::runThumbsCommand, {"$DIR", "--size"}, ExitCode::Usage},
    {"thumbs no folder", browse::runThumbsCommand, {"--size", "50"}, ExitCode::Usage},
    {"thumbs missing folder",
     browse::runThumbsCommand,
     {"$MISSING", "--size", "50"},
     ExitCode::Failed},

    {"compose unknown option", combine::runComposeCommand, {"--bogus", "x"}, ExitCode::Usage},
    {"compose missing value", combine::runComposeCommand, {"--left"}, ExitCode::Usage},
    {"compose missing file", combine::runComposeCommand, {"--left", "$MISSING"}, ExitCode::Failed},
    {"compose nothing to combine",
     combine::runComposeCommand,
     {"--arrangement", "row"},
     ExitCode::Refused},

    {"crop unknown option",
     subimages::runCropCommand,
     {"$IN", "--rect", "0,0,5,5", "--out", "$OUT", "--bogus"},
     ExitCode::Usage},
    {"crop missing value", subimages::runCropCommand, {"$IN", "--rect"}, ExitCode::Usage},
    {"crop no file",
     subimages::runCropCommand,
     {"--rect", "0,0,5,5", "--out", "$OUT"},
     ExitCode::Usage},
    {"crop missing file",
     subimages::runCropCommand,
     {"$MISSING", "--rect", "0,0,5,5", "--out", "$OUT"},
     ExitCode::Failed},
    {"crop rectangle outside",
     subimages::runCropCommand,
     {"$IN", "--rect", "100,100,200,200", "--out", "$OUT"},
     ExitCode::Refused},

    {"export unknown option", output::runExportCommand,
     QStringList{"$IN", "--out", "$OUT", "--bogus", "1"} + kEdge, ExitCode::Usage},
    {"export missing value", output::runExportCommand,
     QStringList{"$IN"} + kEdge + QStringList{"--out"}, ExitCode::Usage},
    {"export missing option", output::runExportCommand, {"$IN", "--edge", "640"}, ExitCode::Usage},
    {"export bad number",
     output::runExportCommand,
     {"$IN", "--edge", "x", "--limit", "80", "--out", "$OUT"},
     ExitCode::Usage},
    {"export no file", output::runExportCommand, QStringList{"--out", "$OUT"} + kEdge,
     ExitCode::Usage},
    {"export missing file", output::runExportCommand,
     QStringList{"$MISSING", "--out", "$OUT"} + kEdge, ExitCode::Failed},
    {"export write failed", output::runExportCommand,
     QStringList{"$IN", "--out", "$NOWHERE"} + kEdge, ExitCode::Failed},
    {"export limit unreachable",
     output::runExportCommand,
     {"$NOISE", "--edge", "640", "--limit", "1", "--out", "$OUT"},
     ExitCode::Refused},

    {"save unknown option", output::runSaveCommand,
     QStringList{"$IN", "--bogus", "1"} + kSave + kEdge, ExitCode::Usage},
    {"save missing value", output::runSaveCommand,
     QStringList{"$IN"} + kEdge + kSave + QStringList{"--size"}, ExitCode::Usage},
    {"save no alias", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--genus", "Ammonit"} + kEdge, ExitCode::Usage},
    {"save empty genus", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--alias", "Mia", "--genus", ""} + kEdge,
     ExitCode::Usage},
    {"save missing genus", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--alias", "Mia"} + kEdge, ExitCode::Usage},
    {"save no file", output::runSaveCommand, kSave + kEdge, ExitCode::Usage},
    {"save missing file", output::runSaveCommand, QStringList{"$MISSING"} + kSave + kEdge,
     ExitCode::Failed},
    {"save write failed", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$NOWHERE", "--alias", "Mia", "--genus", "A"} + kEdge,
     ExitCode::Failed},
    {"save unsafe alias", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--alias", "../x", "--genus", "A"} + kEdge,
     ExitCode::Refused},
    {"save unsafe field", output::runSaveCommand,
     QStringList{"$IN", "--locality", "a/b"} + kSave + kEdge, ExitCode::Refused},
    {"save limit unreachable", output::runSaveCommand,
     QStringList{"$NOISE", "--edge", "640", "--limit", "1"} + kSave, ExitCode::Refused},
};

// Builds the input files once, then runs every row. Each row must return its code and write
// something to the error stream. It must also leave neither the target file nor anything in the
// stored folder, so no failing or refused call writes a partial result.
TEST(CliExitCodes, EverySubcommandFollowsTheTable) {
    test::TempDir dir;
    const QString in = dir.file("in.jpg");
    const QString noise = dir.file("noise.jpg");
    // A small 64x48 gradient. Its size is what places the "crop rectangle outside" rectangle
    // beyond its edges.
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(64, 48), in, {}).ok());
    // Random noise stored at quality 95 compresses poorly. The "limit unreachable" rows rely on
    // this to reach Refused with --limit 1 instead of finishing.
    ASSERT_TRUE(
        imaging::encodeToFile(test::noisePicture(300, 300, 127), noise, {.quality = 95}).ok());
    // The target checked after every row: no row may create it.
    const QString out = dir.file("out/o.jpg");
    // Created here and never written to. It must still be empty after each row, including the save
    // rows that point --outdir at it.
    const QString folder = dir.path() + "/stored";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder "kein" is never created, so writing here fails and the row expects Failed rather
    // than Refused.
    const QString nowhere = dir.path() + "/kein/o.jpg";

    // The placeholders are plain substring replacements. None of them is contained in another, so
    // their order does not matter.
    for (const Case& c : kCases) {
        QStringList args;
        // Taken by value, so replacing the placeholders edits a copy and leaves the table
        // unchanged for the next row.
        for (QString a : c.args) {
            a.replace("$IN", in)
                .replace("$NOISE", noise)
                .replace("$MISSING", dir.file("missing.jpg"));
            a.replace("$OUT", out).replace("$DIR", folder);
            a.replace("$NOWHERE", nowhere);
            args << a;
        }
        // The streams write into these strings. They are flushed below before the strings are
        // read, because QTextStream buffers what it is given.
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        const int status = c.command(args, outStream, errStream);
        outStream.flush();
        errStream.flush();
        // exitStatus turns the table's ExitCode into the integer the command returns. The row
        // label and the error text are attached so that a wrong code shows why.
        EXPECT_EQ(status, exitStatus(c.expected)) << c.what << "\n" << errText.toStdString();
        EXPECT_FALSE(errText.isEmpty()) << c.what;
        // A usage error says what is wrong and how to call, in the program's language.
        EXPECT_TRUE(c.expected != ExitCode::Usage || errText.contains("Aufruf: triptona-cli "))
            << c.what << "\n"
            << errText.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.what;
        EXPECT_TRUE(QDir(folder).isEmpty()) << c.what;
    }
}

struct HelpCase {
    const char* name;
    CommandFn command;
    // Held by reference to each module's own syntax constant, so the test checks the same flags,
    // values, positional name and summary that the command itself uses.
    const CliSyntax& syntax;
};

// One entry per subcommand. The overview test below also uses this list to require a summary line
// for every name.
const HelpCase kHelpCases[] = {
    {"probe", imaging::runProbeCommand, imaging::kProbeSyntax},
    {"decode", imaging::runDecodeCommand, imaging::kDecodeSyntax},
    {"thumbs", browse::runThumbsCommand, browse::kThumbsSyntax},
    {"compose", combine::runComposeCommand, combine::kComposeSyntax},
    {"crop", subimages::runCropCommand, subimages::kCropSyntax},
    {"export", output::runExportCommand, output::kExportSyntax},
    {"save", output::runSaveCommand, output::kSaveSyntax},
};

// The explanation --help gives for name ("--edge", "DATEI"): the text of the
// line that starts with it, and of the lines continuing it.
QString explanation(const QString& help, const QString& name) {
    // A line matches when it starts with two spaces, the name, then a space or a dot. Any
    // following lines indented by six or more spaces and starting with a visible character are
    // taken as its continuation. For example, "  --edge PIXEL long side" followed by "        in
    // pixels" gives "PIXEL long side in pixels". The name is escaped, so brackets or dots in it
    // match literally.
    const QRegularExpression line(QStringLiteral("^  %1[ .]([^\\n]*(\\n {6,}[^ \\n][^\\n]*)*)")
                                      .arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    // When nothing matches, captured returns an empty string. An option missing from the help
    // therefore has length 0 and fails the check of at least 12 characters.
    return line.match(help).captured(1).simplified();
}

// --help explains the call: usage, what the subcommand does, every argument
// and option it accepts, what it prints.
TEST(CliHelp, ExplainsEveryOption) {
    for (const HelpCase& c : kHelpCases) {
        // Both spellings must give the same result: code Done, the help on the output, and nothing
        // on the error stream.
        for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}}) {
            QString outText, errText;
            QTextStream outStream(&outText), errStream(&errText);
            const int status = c.command(args, outStream, errStream);
            outStream.flush();
            errStream.flush();
            SCOPED_TRACE(std::string(c.name) + " " + args.join(' ').toStdString() + "\n" +
                         outText.toStdString());
            EXPECT_EQ(status, exitStatus(ExitCode::Done));
            EXPECT_TRUE(errText.isEmpty()) << errText.toStdString();
            EXPECT_TRUE(outText.startsWith(QStringLiteral("Aufruf: triptona-cli %1 ").arg(c.name)));
            EXPECT_TRUE(outText.contains("Argumente und Optionen:"));
            EXPECT_TRUE(outText.contains("\nAusgabe: "));
            // Flags and value options appear in the help with a leading "--". The positional name
            // is added only when its first character is non-zero, passed through cliText as the
            // help prints it.
            QStringList names = c.syntax.flags + c.syntax.values;
            for (QString& name : names)
                name.prepend("--");
            if (*c.syntax.positional)
                names << cliText(c.syntax.positional);
            for (const QString& name : names) {
                // A sentence, not a repeated placeholder.
                EXPECT_GE(explanation(outText, name).size(), 12) << name.toStdString();
            }
        }
    }
}

// The executable's path comes from the TRIPTONA_CLI macro, which QStringLiteral requires to be a
// string literal.
QString cliProgram() { return QStringLiteral(TRIPTONA_CLI); }

// The result of one run of the program. status stays -1 when the program did not end normally, so
// a hang or a crash also fails every status check.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// triptona-cli as a script starts it: no display, no XDG_RUNTIME_DIR, no
// platform chosen unless platform names one. German unless args name
// another language.
CliRun runCli(QStringList args, const QString& platform = {}, const QString& locale = {}) {
    // Prepends German only when no locale is given and no argument contains "--lang", in either
    // spelling. For example, {"probe", "x"} becomes {"--lang=de", "probe", "x"}. Tests pass a
    // locale to let the system's language decide.
    if (locale.isEmpty() && !args.join(' ').contains("--lang"))
        args.prepend("--lang=de");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Clearing these makes the program start as it would from a script. The tests that require an
    // empty error stream depend on this to show that no display-related warnings appear.
    for (const char* name : {"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    // The system's language as a locale setting names it.
    if (!locale.isEmpty()) {
        // Cleared so that only the LC_ALL value set below decides the language, whatever the
        // machine running the tests has set.
        for (const char* name : {"LANGUAGE", "LANG", "LC_MESSAGES"})
            env.remove(name);
        env.insert("LC_ALL", locale);
    }
    // Set only when a platform is given. The tests pass "nichtda" to check how the program handles
    // a platform that cannot be loaded.
    if (!platform.isEmpty())
        env.insert("QT_QPA_PLATFORM", platform);
    process.setProcessEnvironment(env);
    process.start(cliProgram(), args);
    CliRun run;
    // Waits up to 60000 ms. On a timeout or a crash the run is marked as failed, and the process
    // is killed and awaited so it does not outlive the test. The result keeps status -1 and empty
    // texts.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "triptona-cli " << args.join(' ').toStdString() << " did not end";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    // Lines end in CR LF on Windows, as its console and editors expect.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    run.out = text(process.readAllStandardOutput());
    run.err = text(process.readAllStandardError());
    return run;
}

// The overview names every subcommand with a line on what it does and the
// exit codes; asked for, it goes to the output and the call succeeds.
TEST(CliOverview, ListsEverySubcommand) {
    struct OverviewCase {
        QStringList args;
        ExitCode expected;
        const char* firstLine; // on the stream the overview goes to
    };
    // Asking with --help or -h gives Done with the overview on the output. No arguments, or an
    // unknown command, gives Usage on the error stream. For an unknown command, the overview still
    // has to appear after the "Unbekannter Befehl" line.
    const OverviewCase cases[] = {
        {{"--help"}, ExitCode::Done, "Aufruf: triptona-cli BEFEHL [ARGUMENTE...]"},
        {{"-h"}, ExitCode::Done, "Aufruf: triptona-cli BEFEHL [ARGUMENTE...]"},
        {{}, ExitCode::Usage, "Aufruf: triptona-cli BEFEHL [ARGUMENTE...]"},
        {{"bogus"}, ExitCode::Usage, "Unbekannter Befehl: bogus"},
        {{"--bogus"}, ExitCode::Usage, "Unbekannter Befehl: --bogus"},
    };
    for (const OverviewCase& c : cases) {
        const CliRun run = runCli(c.args);
        const bool asked = c.expected == ExitCode::Done;
        // Chooses the stream the overview must appear on. The other stream must stay empty.
        const QString& overview = asked ? run.out : run.err;
        SCOPED_TRACE(c.args.join(' ').toStdString() + "\nout:\n" + run.out.toStdString() +
                     "err:\n" + run.err.toStdString());
        EXPECT_EQ(run.status, exitStatus(c.expected));
        EXPECT_TRUE(overview.startsWith(QString::fromUtf8(c.firstLine)));
        EXPECT_TRUE((asked ? run.err : run.out).isEmpty());
        for (const HelpCase& h : kHelpCases) {
            // The summary must be at least 21 characters on the name's line, starting with a
            // visible character. Because "." does not match a newline, it must also fit on one
            // line, since the capture is compared with cliText(summary) exactly.
            const QRegularExpression line(QStringLiteral("^  %1 +(\\S.{20,})$").arg(h.name),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = line.match(overview);
            EXPECT_TRUE(m.hasMatch()) << h.name;
            EXPECT_EQ(m.captured(1), cliText(h.syntax.summary)) << h.name;
        }
        // The overview's exit-code list must contain the refusal wording next to code 3.
        EXPECT_TRUE(overview.contains("3 von den Regeln des Programms abgelehnt"));
    }
}

// Every subcommand's --help from the program itself: done, nothing else on
// the error output (no Qt warnings either).
TEST(CliOverview, SubcommandHelpFromTheProgram) {
    // The real program is run for each subcommand. The error text is compared with an empty
    // string, so any Qt warning printed at startup fails the test.
    for (const HelpCase& h : kHelpCases) {
        const CliRun run = runCli({h.name, "--help"});
        EXPECT_EQ(run.status, exitStatus(ExitCode::Done)) << h.name;
        EXPECT_TRUE(run.out.contains("Argumente und Optionen:")) << h.name;
        // Nothing may appear on the error stream, not even a warning.
        EXPECT_EQ(run.err, QString()) << h.name;
    }
}

// export and save draw text and start Qt's GUI part, which warns about a
// missing XDG_RUNTIME_DIR: none of that reaches the output. save stores
// under an empty alias as the program does (the name begins with "_").
TEST(CliOverview, ExportAndSaveWithoutDisplay) {
    test::TempDir dir;
    // The space and umlaut in the folder name check that paths pass through the arguments and the
    // file calls unchanged.
    const QString in = dir.file("Mein Ordner ä/in.jpg");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(800, 300), in, {}).ok());
    const QString stored = dir.path() + "/Ausgabe";
    ASSERT_TRUE(QDir().mkpath(stored));

    // The input is 800x300. An edge of 640 scales it to 640x240, since 300 × 640 / 800 = 240. The
    // output line starts with these dimensions.
    const CliRun exported = runCli({"export", in, "--edge", "640", "--limit", "80", "--copyright",
                                    "(c) Mia", "--out", dir.file("Mein Ordner ä/f.jpg")});
    EXPECT_EQ(exported.status, exitStatus(ExitCode::Done)) << exported.err.toStdString();
    EXPECT_EQ(exported.err, QString());
    // The output line must start with the scaled size.
    EXPECT_TRUE(exported.out.startsWith("640x240 ")) << exported.out.toStdString();
    const auto info = imaging::probe(dir.file("Mein Ordner ä/f.jpg"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 640);

    // Two saves with identical fields must not overwrite each other. The names end in _0 and then
    // _1. The empty alias leaves the name starting with "_", followed by genus and locality.
    for (int n = 0; n < 2; ++n) {
        const CliRun saved = runCli({"save", in, "--outdir", stored, "--alias", "", "--genus",
                                     "Ammonit", "--locality", "Steinbruch", "--edge", "640",
                                     "--limit", "120", "--copyright", "(c) Mia"});
        const QString name = QStringLiteral("_Ammonit_Steinbruch_%1.jpg").arg(n);
        EXPECT_EQ(saved.status, exitStatus(ExitCode::Done)) << saved.err.toStdString();
        EXPECT_EQ(saved.err, QString());
        // The program prints the stored path in the system's notation. Converting it back to "/"
        // lets it match the expected path on Windows too.
        EXPECT_EQ(QDir::fromNativeSeparators(saved.out.trimmed()), stored + "/" + name);
        EXPECT_TRUE(QFile::exists(stored + "/" + name)) << name.toStdString();
    }
}

// A Qt platform that cannot be loaded ends export and save with a German
// message and code 1, not with an abort (on Windows a box waiting for OK).
TEST(CliOverview, MissingPlatformEndsWithAMessage) {
    test::TempDir dir;
    const QString in = dir.file("in.jpg");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(64, 48), in, {}).ok());
    const QString out = dir.file("f.jpg");
    // Both calls need drawing text and therefore the platform. The save call stores into the
    // temporary folder itself, so the check below covers both outputs.
    const QStringList calls[] = {
        {"export", in, "--edge", "640", "--limit", "80", "--out", out},
        {"save", in, "--outdir", dir.path(), "--alias", "Mia", "--genus", "Ammonit", "--edge",
         "640", "--limit", "80"},
    };
    for (const QStringList& args : calls) {
        // No platform with this name exists, so loading it fails before anything is written.
        const CliRun run = runCli(args, "nichtda");
        EXPECT_EQ(run.status, exitStatus(ExitCode::Failed)) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("triptona-cli: Die Qt-Plattform \"nichtda\" lässt sich "
                                       "nicht laden"))
            << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    // Only the input is left, so neither call wrote a file before failing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"in.jpg"});
}

// A file that cannot be read is named once in the message, whichever
// subcommand reads it.
TEST(CliMessages, AFileThatCannotBeReadIsNamedOnce) {
    test::TempDir dir;
    const QString cut = dir.file("cut.jpg");
    const auto whole = imaging::encode(test::gradientPicture(64, 48), {});
    ASSERT_TRUE(whole.ok());
    // Keeps the first half of a valid JPEG. The header is intact but the picture data breaks off.
    dir.write("cut.jpg", whole->left(whole->size() / 2));
    const QString missing = dir.file("missing.jpg");
    const QString out = dir.file("o.jpg");
    // Each file goes through four calls. All of them must fail with code Failed and name the file
    // exactly once.
    for (const QString& file : {cut, missing}) {
        const QStringList calls[] = {
            // The probe reads the header only, which the cut file still has.
            file == cut ? QStringList{"decode", file, "--out", out} : QStringList{"probe", file},
            {"decode", file, "--out", out},
            {"crop", file, "--rect", "0,0,8,8", "--out", out},
            {"export", file, "--edge", "16", "--limit", "0", "--out", out},
        };
        for (const QStringList& args : calls) {
            const CliRun run = runCli(args);
            EXPECT_EQ(run.status, exitStatus(ExitCode::Failed)) << args.join(' ').toStdString();
            // Named as the system writes paths (Windows: with "\\"), or as given.
            const QString native = QDir::toNativeSeparators(file);
            // On systems where the native path equals the given one, only one count is taken.
            // Otherwise both spellings are counted and must add up to 1. For example,
            // "C:/t/cut.jpg" and "C:\t\cut.jpg" together may appear only once.
            EXPECT_EQ(run.err.count(native) + (native != file ? run.err.count(file) : 0), 1)
                << args.join(' ').toStdString() << ": " << run.err.toStdString();
        }
    }
}

// The photo types collectors have go through every subcommand that reads a
// photo; what the CLI writes stays JPEG.
TEST(CliPhotoTypes, EverySubcommandTakesTiffHeicPngAndJpeg) {
    test::TempDir dir;
    const QString folder = dir.path() + "/Fotos";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage photo = test::gradientPicture(800, 600).image();
    // An 800x600 TIFF with 16 bits per sample, compressed in strips of 16 rows: 600 / 16 gives 38
    // strips, the last one half full.
    test::TiffLayout stacked;
    stacked.width = 800;
    stacked.height = 600;
    stacked.bits = 16;
    stacked.compression = 5; // LZW
    stacked.rowsPerStrip = 16;
    dir.write("Fotos/Stapel.tif", test::writeTiff(stacked));
    ASSERT_TRUE(photo.save(folder + "/Fund.png"));
    ASSERT_TRUE(
        imaging::encodeToFile(imaging::Picture::fromImage(photo), folder + "/Fund.jpeg", {}).ok());
    // All the paths go through every subcommand. The HEIC file is added only when this build can
    // encode one.
    QStringList photos{folder + "/Stapel.tif", folder + "/Fund.png", folder + "/Fund.jpeg"};
    if (test::canEncodeHeif()) {
        dir.write("Fotos/IMG_0001.HEIC", test::writeHeif(photo));
        photos << folder + "/IMG_0001.HEIC";
    } else {
#ifndef Q_OS_WIN
        // Debian's libheif encodes with x265; only the Windows build has no
        // encoder (its CLI check decodes a HEIC made on the host instead).
        ADD_FAILURE() << "this build cannot make a HEIC to read";
#endif
    }

    // One call probes all the files. Each must print a line containing its size, so the count of
    // "800x600 " equals the number of photos.
    const CliRun probed = runCli(QStringList{"probe"} + photos);
    EXPECT_EQ(probed.status, exitStatus(ExitCode::Done)) << probed.err.toStdString();
    EXPECT_EQ(probed.out.count("800x600 "), photos.size()) << probed.out.toStdString();

    // The thumbnails go outside the photo folder. The program prints how many pictures it handled,
    // which must equal the number of photos written there.
    const CliRun thumbs = runCli({"thumbs", folder, "--size", "50", "--out", dir.path() + "/t"});
    EXPECT_EQ(thumbs.status, exitStatus(ExitCode::Done)) << thumbs.err.toStdString();
    EXPECT_EQ(thumbs.out.trimmed(), QString::number(photos.size()));

    for (const QString& file : photos) {
        SCOPED_TRACE(file.toStdString());
        const QString out = dir.file("out.jpg");
        // Each check reads whatever the last call wrote to the shared target. Decode, crop and
        // export expect different sizes, so a call that wrote nothing cannot pass on an earlier
        // file. FF D8 is the JPEG start-of-image marker.
        const auto isJpegOf = [&](QSize size) {
            const auto info = imaging::probe(out);
            return info.ok() && QSize(info->width, info->height) == size &&
                   dir.read("out.jpg").startsWith("\xff\xd8");
        };
        const CliRun decoded = runCli({"decode", file, "--out", out});
        EXPECT_EQ(decoded.status, exitStatus(ExitCode::Done)) << decoded.err.toStdString();
        EXPECT_TRUE(isJpegOf({800, 600}));
        // The rectangle gives corners, not a size: 110 − 10 = 100 wide and 220 − 20 = 200 high.
        const CliRun cropped = runCli({"crop", file, "--rect", "10,20,110,220", "--out", out});
        EXPECT_EQ(cropped.status, exitStatus(ExitCode::Done)) << cropped.err.toStdString();
        EXPECT_TRUE(isJpegOf({100, 200}));
        // The photo under test goes on the left and the TIFF in the middle. Two 800x600 pictures
        // side by side give 1600x600, mixing file types in one call.
        const CliRun composed =
            runCli({"compose", "--left", file, "--middle", photos.front(), "--out", out});
        EXPECT_EQ(composed.status, exitStatus(ExitCode::Done)) << composed.err.toStdString();
        EXPECT_TRUE(composed.out.startsWith("1600x600 ")) << composed.out.toStdString();
        // An edge of 640 on an 800x600 picture gives 640x480, since 600 × 640 / 800 = 480.
        const CliRun exported =
            runCli({"export", file, "--edge", "640", "--limit", "80", "--out", out});
        EXPECT_EQ(exported.status, exitStatus(ExitCode::Done)) << exported.err.toStdString();
        EXPECT_TRUE(isJpegOf({640, 480}));
    }
}

// The system's language decides (German for every German locale, English
// for any other) and --lang overrides it, wherever it stands; Qt's texts
// and the program's own follow.
TEST(CliLanguage, SystemLanguageOrOptionDecides) {
    test::TempDir dir;
    const QString missing = dir.file("missing.jpg");
    const test::GermanWords german(test::readTranslationFile(test::translationFilePath()));
    // A translation file that is missing or nearly empty would find no German anywhere. The test
    // would then pass every English case, so a size above 100 is required first.
    ASSERT_GT(german.size(), 100);
    struct LanguageCase {
        const char* locale;
        QStringList args;
        bool inGerman;
    };
    // The locales cover German, Austrian German, English, French and the C locale. --lang appears
    // before, after, or among a subcommand's arguments. Both help texts and error messages are
    // checked.
    const LanguageCase cases[] = {
        {"de_DE.UTF-8", {"--help"}, true},
        {"de_AT.UTF-8", {"--help"}, true},
        {"en_GB.UTF-8", {"--help"}, false},
        {"fr_FR.UTF-8", {"--help"}, false},
        {"C.UTF-8", {"--help"}, false},
        {"C.UTF-8", {"--lang", "de", "--help"}, true},
        {"de_DE.UTF-8", {"--lang", "en", "--help"}, false},
        {"de_DE.UTF-8", {"probe", "--help", "--lang=en"}, false},
        {"de_DE.UTF-8", {"probe", missing}, true},
        {"de_DE.UTF-8", {"probe", missing, "--lang", "en"}, false},
        {"en_US.UTF-8", {"compose", "--arrangement", "circle"}, false},
        {"en_US.UTF-8", {"compose", "--arrangement", "circle", "--lang", "de"}, true},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.args.join(' ').toStdString());
#ifdef Q_OS_WIN
        // Windows takes its language from the user's account, not from the
        // environment: there only --lang decides here.
        if (!c.args.join(' ').contains("--lang"))
            continue;
#endif
        // Passing a locale keeps runCli from prepending --lang=de, so only the locale and any
        // --lang in the row decide the language.
        const CliRun run = runCli(c.args, {}, QString::fromLatin1(c.locale));
        const QString text = run.out + run.err;
        ASSERT_FALSE(text.isEmpty());
        const QStringList found = german.in(text);
        if (c.inGerman)
            EXPECT_FALSE(found.isEmpty()) << text.toStdString();
        else
            EXPECT_TRUE(found.isEmpty()) << found.join(' ').toStdString() << "\n"
                                         << text.toStdString();
    }
}

// The failures of the option itself, and of a start that cannot draw text,
// in English.
TEST(CliLanguage, UnknownLanguageAndMissingPlatform) {
    // An unsupported language is a usage error that names the rejected value and prints nothing on
    // the output. Because --lang is given, runCli adds no German.
    const CliRun unknown = runCli({"--lang", "fr", "--help"});
    EXPECT_EQ(unknown.status, exitStatus(ExitCode::Usage));
    EXPECT_TRUE(unknown.err.contains("\"fr\"")) << unknown.err.toStdString();
    EXPECT_EQ(unknown.out, QString());

    test::TempDir dir;
    const QString in = dir.file("in.jpg");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(64, 48), in, {}).ok());
    // English is requested, but the platform cannot be loaded. The message about it must still
    // come in the chosen language.
    const CliRun run = runCli({"--lang", "en", "export", in, "--edge", "640", "--limit", "80",
                               "--out", dir.file("f.jpg")},
                              "nichtda");
    EXPECT_EQ(run.status, exitStatus(ExitCode::Failed));
    const test::GermanWords german(test::readTranslationFile(test::translationFilePath()));
    EXPECT_TRUE(run.err.startsWith("triptona-cli: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\"nichtda\"")) << run.err.toStdString();
    // The platform's name and Qt's own report are no texts of the program.
    const QString ours = run.err.section(QLatin1Char('\n'), 0, 0).remove("\"nichtda\"");
    // Only the program's own first line, without the platform's name, is searched for German
    // words.
    EXPECT_EQ(german.in(ours), QStringList()) << run.err.toStdString();
}

} // namespace
} // namespace triptona
