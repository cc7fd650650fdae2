// The combined view's commands and the save command, with a fake main window,
// scripted messages and a scripted file information dialog.

#include "fakes.h"
#include "tests/support/harness.h"
#include "tests/support/metadata.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include "core/state.h"
#include "output/widgets/combinedmenu.h"
#include "output/widgets/combinedview.h"
#include "output/widgets/outputcontroller.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace triptona::output {
namespace {

using test::FakeFrame;
using test::FakeStatus;
using test::Harness;
using test::ScriptedMessages;
using test::TempDir;
using test::WatchedDocument;

class ControllerTest : public ::testing::Test, public Harness {
protected:
    // controller is declared last among the members, so document, leftPartWidth, answer and
    // dialogAliases are already built when the initializer list hands it document.doc and the two
    // lambdas. Both lambdas capture this and read the fields at each call, not once. A test can
    // therefore change leftPartWidth or answer between commands, and the next command sees the new
    // value.
    ControllerTest()
        : Harness(Page::Combined), controller(
                                       context, document.doc, [this] { return leftPartWidth; },
                                       [this](const QString& alias) {
                                           // Records every alias the dialog is opened with. An
                                           // empty list after a command proves the dialog never
                                           // opened; one entry "Mia" proves it opened once with
                                           // the setting's alias.
                                           dialogAliases << alias;
                                           return answer;
                                       }) {}

    // Each test starts from a portable folder layout under a fresh app directory and an output
    // directory given as text. The "temp" folder is made under the app directory before any
    // command runs.
    void SetUp() override {
        state.folders = ProgramFolders::portable(app.path());
        state.outDir = out.dirText();
        QDir(app.path()).mkdir("temp");
        state.settings.alias = "Mia";
        state.settings.copyright = "(c) Mia";
        state.settings.sizeLimitIndex = 3; // "keine Beschränkung"; the width is 640
        // Confirmed, with the second and fourth fields empty. Empty fields are left out of the
        // stored name: alias Mia, then Ammonit and Steinbruch, then the number give
        // "Mia_Ammonit_Steinbruch_0.jpg".
        answer = {true, {"Ammonit", "", "Steinbruch", ""}};
    }

    // Writes CombinedFile from the picture and loads it into the view.
    void compose(const imaging::Picture& picture) {
        // Encoding at quality 100 and decoding the file again makes the composition exactly the
        // pixels on disk. Comparisons with renders of it then start from the same data the
        // controller reads.
        ASSERT_TRUE(imaging::encodeToFile(picture, state.combinedFile(), {.quality = 100}).ok());
        document.doc.setComposition(*imaging::decode(state.combinedFile()));
        // setComposition itself counts as a picture set, so the counter is zeroed after it. A
        // later check for 0 then means no command replaced the picture.
        document.pictureSets = 0; // counts what the commands change
    }
    QByteArray combinedBytes() const {
        QFile f(state.combinedFile());
        // A file that cannot be opened yields empty bytes. A comparison with a non-empty "before"
        // snapshot then fails instead of passing by accident.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sorted by name, so _0 comes before _1 and the expected lists compare in order.
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }
    // The bytes with the owner's data the save adds for the settings and answer above.
    static QByteArray owned(const QByteArray& jpeg) {
        // The description joins only the non-empty fields of answer with ", ", so {"Ammonit", "",
        // "Steinbruch", ""} gives "Ammonit, Steinbruch". On failure it returns empty bytes, so the
        // caller's comparison fails as well.
        const auto tagged = imaging::withOwnerData(jpeg, {"(c) Mia", "Mia", "Ammonit, Steinbruch"});
        EXPECT_TRUE(tagged.ok());
        return tagged.ok() ? *tagged : QByteArray();
    }

    TempDir app, out;
    WatchedDocument document;
    // Read at each command. The expected renders in the tests use it as the export's anchorX.
    int leftPartWidth = 1000;
    FileInfoAnswer answer;
    QStringList dialogAliases;
    OutputController controller;
};

TEST_F(ControllerTest, SaveExportsAndStoresUnderTheFirstFreeName) {
    // Reducing 3000x1000 to width 640 gives a height of 1000 * 640 / 3000 = 213.33, stored as 213.
    compose(test::gradientPicture(3000, 1000));
    document.doc.setFitMode(false);
    state.settings.sizeLimitIndex = 1; // "< 120 kb"
    controller.saveCombined();

    // The dialog opens once, with the alias from the settings.
    EXPECT_EQ(dialogAliases, QStringList{"Mia"});
    const QString stored = out.dirText() + "Mia_Ammonit_Steinbruch_0.jpg";
    // The confirmation names the full path in the output directory, with the first free number 0.
    EXPECT_EQ(messages.all(), QStringList{"information: Bild gespeichert unter :\n" + stored});
    const auto info = imaging::probe(stored);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(QSize(info->width, info->height), QSize(640, 213));
    EXPECT_LE(info->bytes, 120 * 1024);
    // The stored file and the workspace's combined file hold the same bytes, so the export
    // replaced the combined file as well.
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_0.jpg"), combinedBytes());
    // The view shows the exported file in fit mode; the panels tell its size.
    EXPECT_EQ(document.picture().image().size(), QSize(640, 213));
    EXPECT_TRUE(document.doc.fitMode());
    EXPECT_EQ(status.panelText(Panel::Size), "Bildgröße : 640x213 Pixel");
    EXPECT_EQ(status.panelText(Panel::Selection), "Ausschnittgröße : ---");
    EXPECT_EQ(status.panelText(Panel::SelectionRelative), "Ausschnittgröße (relativ) : ---");
    // The busy state is off after the save, was switched on at least once, and pending events were
    // processed exactly once.
    EXPECT_FALSE(frame.busy);
    EXPECT_GE(frame.busyCount, 1);
    EXPECT_EQ(frame.eventsProcessed, 1);

    // The same save again: not reduced again, stored under the next number.
    messages.clear();
    // The combined file is now already 640 wide and under the limit, so it stays 640x213. Number 0
    // is taken, so the next free name ends in _1.
    controller.saveCombined();
    EXPECT_EQ(outFiles(),
              (QStringList{"Mia_Ammonit_Steinbruch_0.jpg", "Mia_Ammonit_Steinbruch_1.jpg"}));
    const auto again = imaging::probe(out.dirText() + "Mia_Ammonit_Steinbruch_1.jpg");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(QSize(again->width, again->height), QSize(640, 213));
}

// A second save, at another width, is made from the composition, never from
// the picture the first one stored: one copyright line, at its place.
// When only a stored picture is known (a restart, then "Bild neu laden"),
// it is exported as it is, without a second stamp.
TEST_F(ControllerTest, ASecondSaveStartsFromTheCompositionAndNeverStampsTwice) {
    compose(test::gradientPicture(3000, 1000));
    const imaging::Picture composition = document.doc.composition();
    leftPartWidth = 1000;
    const auto expected = [&](const imaging::Picture& from, int edge, const QString& copyright) {
        ExportParams params;
        params.edge = edge;
        params.copyright = copyright;
        params.anchorX = leftPartWidth;
        const auto rendered = renderExport(from, from.width(), from.height(), params);
        EXPECT_TRUE(rendered.ok());
        return rendered.ok() ? owned(rendered->jpeg) : QByteArray();
    };
    // The combiner's file is no stored picture; the export's is.
    EXPECT_FALSE(imaging::probe(state.combinedFile())->exportMark);
    controller.saveWithin({640, 0});
    EXPECT_TRUE(imaging::probe(state.combinedFile())->exportMark);
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_0.jpg"), expected(composition, 640, "(c) Mia"));
    EXPECT_EQ(document.picture().width(), 640); // the view shows what was stored

    // What the next save would store is forecast from the composition.
    const auto next = controller.exportInput({525, 0});
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next->picture.width(), 3000);
    EXPECT_EQ(next->params.copyright, "(c) Mia");

    controller.saveWithin({525, 0});
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_1.jpg"), expected(composition, 525, "(c) Mia"));

    // Only the stored picture is left: read again, reduced, not stamped again.
    document.doc.clear();
    controller.reloadCombined();
    const imaging::Picture stored = document.picture();
    ASSERT_EQ(stored.width(), 525);
    EXPECT_TRUE(document.doc.showsStored());
    controller.saveWithin({400, 0});
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_2.jpg"), expected(stored, 400, ""));
    // Three saves, three files: _0, _1 and _2.
    EXPECT_EQ(outFiles().size(), 3);
}

// The save command takes the limits of the settings; given limits pass
// through unchanged.
TEST_F(ControllerTest, TheSaveTakesTheLimitsOfTheSettings) {
    // Each case saves once. The first takes the width from the settings' outputWidthIndex; the
    // second passes its own limits.
    const struct {
        const char* name;
        std::function<void(OutputController&)> save;
        QSize stored;
    } cases[] = {
        {"525 Pixel (Galerie)",
         [&](OutputController& c) {
             // Index 1 means 525 pixels: 3000x1000 becomes 525x175, since 1000 * 525 / 3000 = 175.
             state.settings.outputWidthIndex = 1;
             c.saveCombined();
         },
         QSize(525, 175)},
        {"given",
         [](OutputController& c) {
             // 1600 wide gives 1000 * 1600 / 3000 = 533.33, stored as 533.
             c.saveWithin({1600, 0});
         },
         QSize(1600, 533)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Composed again for each case, so the second case starts from the 3000-wide composition
        // and not from the picture the first one stored.
        compose(test::gradientPicture(3000, 1000));
        c.save(controller);
        const auto info = imaging::probe(state.combinedFile());
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(QSize(info->width, info->height), c.stored);
    }
    EXPECT_EQ(outFiles(),
              (QStringList{"Mia_Ammonit_Steinbruch_0.jpg", "Mia_Ammonit_Steinbruch_1.jpg"}));
}

// The stored picture names its owner and its specimen, read back as photo
// managers read it; the data counts into the limit.
TEST_F(ControllerTest, TheStoredPictureCarriesTheOwnersData) {
    // A noise picture compresses badly, so the 80 kB limit really constrains the quality, and the
    // owner's data counts against it.
    compose(test::noisePicture(3000, 1000, 40));
    state.settings.alias = "Jürgen";
    state.settings.copyright = "© Jürgen Müller";
    answer = {true, {"Dactylioceras", "commune", "Holzmaden", "5 cm"}};
    controller.saveWithin({640, 80});
    // All four fields are filled, so all four appear, joined by underscores. The space in "5 cm"
    // stays in the name.
    const QString name = "Jürgen_Dactylioceras_commune_Holzmaden_5 cm_0.jpg";
    // On failure, the messages shown are printed so the cause is visible.
    ASSERT_EQ(outFiles(), QStringList{name}) << messages.all().join('\n').toStdString();
    const QByteArray stored = out.read(name);
    EXPECT_EQ(stored, combinedBytes());
    EXPECT_LE(stored.size(), 80 * 1024);
    auto read = test::metadataOf(stored);
    EXPECT_EQ(read["Exif.Image.Copyright"], "© Jürgen Müller");
    EXPECT_EQ(read["Exif.Image.Artist"], "Jürgen");
    // XMP rights and description are language-alternative values, read back with their x-default
    // language.
    EXPECT_EQ(read["Xmp.dc.rights"], "lang=\"x-default\" © Jürgen Müller");
    EXPECT_EQ(read["Xmp.dc.creator"], "Jürgen");
    // The first two fields are joined by a space; the rest are joined by ", ".
    EXPECT_EQ(read["Xmp.dc.description"],
              "lang=\"x-default\" Dactylioceras commune, Holzmaden, 5 cm");
    EXPECT_TRUE(imaging::probeMemory(stored)->exportMark);
}

// The export takes the composition's scales while the setting is on, and
// never those of a picture the save stored; the save draws the bar.
TEST_F(ControllerTest, TheExportTakesTheCompositionsScales) {
    // Encoded here rather than through compose, so the scales can be passed to setComposition.
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(3000, 1000), state.combinedFile(),
                                      {.quality = 100})
                    .ok());
    // Two parts covering the 3000x1000 picture: the left one 1000 wide, the right one 2000 wide.
    const PartScales scales{{QRect(0, 0, 1000, 1000), 25}, {QRect(1000, 0, 2000, 1000), 0}};
    document.doc.setComposition(*imaging::decode(state.combinedFile()), scales);
    const OutputLimits limits{640, 120};
    EXPECT_EQ(controller.exportInput(limits)->params.scales, scales);
    // With the drawScale setting off, the forecast carries no scales. The setting is switched back
    // on for the rest of the test.
    state.settings.drawScale = false;
    EXPECT_TRUE(controller.exportInput(limits)->params.scales.empty());
    state.settings.drawScale = true;

    // Sharpening keeps them; the save draws a bar.
    controller.sharpenCombined();
    EXPECT_EQ(controller.exportInput(limits)->params.scales, scales);
    controller.saveWithin(limits);
    ASSERT_EQ(outFiles().size(), 1) << messages.all().join('\n').toStdString();
    const auto rendered = renderExport(*controller.exportInput(limits));
    // Renders the same input the save used and checks its outcome reports one bar.
    EXPECT_EQ(rendered->outcome.bars.size(), 1u);

    // Only the stored picture known: no scales.
    document.doc.clear();
    // A reloaded stored picture has no scales, even with drawScale on.
    controller.reloadCombined();
    EXPECT_TRUE(document.doc.showsStored());
    EXPECT_TRUE(controller.exportInput(limits)->params.scales.empty());
}

TEST_F(ControllerTest, CancelChangesNothing) {
    compose(test::gradientPicture(3000, 1000));
    const QByteArray before = combinedBytes();
    // The dialog is cancelled: the combined file, the output directory, the messages and the
    // picture count must all stay untouched.
    answer.confirmed = false;
    controller.saveCombined();
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(document.pictureSets, 0);
}

TEST_F(ControllerTest, UnreachableLimitStoresNothing) {
    // 1400 is under the 1600 edge, so the picture is not reduced. No quality of this noise picture
    // fits 20 kB, so the save must give up with one information message.
    compose(test::noisePicture(1400, 1400, 127));
    const QByteArray before = combinedBytes();
    const imaging::Picture shown = document.picture();
    controller.saveWithin({1600, 20}); // 1600: not reduced
    ASSERT_EQ(messages.texts_of("information").size(), 1);
    EXPECT_TRUE(messages.texts_of("information")
                    .front()
                    .startsWith("Die Größenbeschränkung von 20 kB kann nicht eingehalten werden"));
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_EQ(document.pictureSets, 0);
    EXPECT_FALSE(frame.busy);
}

TEST_F(ControllerTest, MessagesAppearWithTheNormalCursor) {
    // A second message sink whose busyCursor reads frame.busy at each message. busyAtEach then
    // records whether the busy state was on when each message appeared.
    ScriptedMessages noting;
    noting.busyCursor = [this] { return frame.busy; };
    // A controller of its own over the same state and document, reporting to noting. Its left part
    // width is always 0.
    OutputController watched(
        {state, noting, status, frame}, document.doc, [] { return 0; },
        [this](const QString&) { return answer; });
    const struct {
        const char* name;
        std::function<void()> prepare;
        OutputLimits limits;
        QString message; // how it begins
    } cases[] = {
        {"empty view",
         [&] {
             compose(test::gradientPicture(3000, 1000));
             // compose writes the combined file first, then the view's picture is emptied. The
             // file exists, but the view has nothing to save.
             document.doc.setComposition(imaging::Picture());
         },
         {640, 0},
         noPictureMessage()},
        {"limit out of reach",
         [&] { compose(test::noisePicture(1400, 1400, 127)); },
         {1600, 20}, // not reduced
         "Die Größenbeschränkung von 20 kB"},
        {"stored",
         [&] { compose(test::gradientPicture(3000, 1000)); },
         {640, 0},
         savedMessage(QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Cleared for each case, so exactly one message per save can be checked.
        noting.clear();
        watched.saveWithin(c.limits);
        ASSERT_EQ(noting.shown.size(), 1u) << noting.all().join('|').toStdString();
        EXPECT_TRUE(noting.shown.front().text.startsWith(c.message))
            << noting.shown.front().text.toStdString();
        // {false} means the single message appeared only after the busy state had ended, in every
        // case.
        EXPECT_EQ(noting.busyAtEach(), std::vector<bool>{false});
        EXPECT_FALSE(frame.busy);
    }
}

TEST_F(ControllerTest, UnsafeAliasIsRefusedBeforeAnything) {
    compose(test::gradientPicture(3000, 1000));
    const QByteArray before = combinedBytes();
    // Each alias holds a parent-folder path with either slash, an invisible zero-width space, or a
    // colon. Each must be refused with one information message naming it, and the refusal must
    // come before the dialog opens.
    for (const QString alias : {"../Mia", "..\\Mia", "Mia\u200B", "M:ia"}) {
        messages.clear();
        state.settings.alias = alias;
        controller.saveCombined();
        ASSERT_EQ(messages.texts_of("information").size(), 1) << alias.toStdString();
        const QString text = messages.texts_of("information").front();
        EXPECT_TRUE(text.startsWith("Der Petrovia-Alias \"" + alias + "\" enthält"))
            << text.toStdString();
    }
    EXPECT_TRUE(dialogAliases.isEmpty());
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
    // No picture was written into the app directory either.
    EXPECT_TRUE(QDir(app.path()).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(ControllerTest, UnsafeFieldTextIsRefused) {
    // Enter in a field skips the character rule, so a field may hold anything.
    compose(test::gradientPicture(3000, 1000));
    const QByteArray before = combinedBytes();
    // Only the locality holds the path text; the alias and the other fields are accepted ones.
    answer.data.locality = "../../etc";
    controller.saveCombined();
    ASSERT_EQ(messages.texts_of("information").size(), 1);
    EXPECT_TRUE(messages.texts_of("information").front().startsWith("Der Fundort \"../../etc\""));
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(ControllerTest, MissingCombinedFileEndsTheSaveInTheErrorDisplay) {
    // The composition is set directly, so no combined file was ever written.
    document.doc.setComposition(test::gradientPicture(800, 600));
    // runHandler runs the command under the harness's handler; the failure must arrive as a single
    // "general" message, with no confirmation.
    runHandler(messages, [&] { controller.saveCombined(); });
    ASSERT_EQ(messages.texts_of("general").size(), 1);
    EXPECT_TRUE(messages.texts_of("information").isEmpty());
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_FALSE(frame.busy);
}

TEST_F(ControllerTest, EmptyViewStoresNothing) {
    compose(test::gradientPicture(3000, 1000));
    const QByteArray before = combinedBytes();
    document.doc.setComposition(imaging::Picture());
    controller.saveCombined();
    EXPECT_EQ(messages.texts_of("information"), QStringList{noPictureMessage()});
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(ControllerTest, FailedExportKeepsCombinedFileAndStopsTheSave) {
    compose(test::gradientPicture(3000, 1000));
    const QByteArray before = combinedBytes();
    ASSERT_FALSE(before.isEmpty());
    // The workspace's disk fills up while the export writes CombinedFile.
    const test::WriteFault full(WriteStep::Write, ENOSPC, app.path());

    runHandler(messages, [&] { controller.saveCombined(); });
    ASSERT_EQ(messages.texts_of("general").size(), 1) << messages.all().join("|").toStdString();
    EXPECT_TRUE(messages.texts_of("general").front().contains("komplett.jpg"));
    EXPECT_TRUE(messages.texts_of("general").front().endsWith(
        "Nicht genügend Speicherplatz auf dem Datenträger."));
    EXPECT_TRUE(messages.texts_of("information").isEmpty());
    // The combined file still holds its earlier bytes after the failed write.
    EXPECT_EQ(combinedBytes(), before);
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_FALSE(frame.busy);
}

TEST_F(ControllerTest, FailedCopyIsReportedWithoutConfirmation) {
    compose(test::gradientPicture(3000, 1000));
    // A subfolder that does not exist, so copying into the output directory fails after the export
    // succeeded. The result is one error message and no confirmation.
    state.outDir = out.dirText() + "missing/";
    controller.saveCombined();
    EXPECT_TRUE(messages.texts_of("information").isEmpty());
    ASSERT_EQ(messages.texts_of("error").size(), 1);
    EXPECT_TRUE(messages.texts_of("error").front().startsWith(
        "Das Bild konnte nicht im Ausgabeverzeichnis gespeichert werden:\n"));
}

// An empty or relative output directory names no folder: nothing is stored,
// also not relative to wherever the program was started.
TEST_F(ControllerTest, RelativeOutputDirectoryStoresNothing) {
    compose(test::gradientPicture(3000, 1000));
    // An empty text and a relative folder name both count as no output directory.
    for (const QString& text : {QString(), QStringLiteral("Ausgabe/")}) {
        SCOPED_TRACE(text.toStdString());
        messages.clear();
        state.outDir = text;
        const QString cwd = QDir::currentPath();
        // The working directory is moved into out, so a save resolved against it would show up in
        // the emptiness check below. It is restored right after the command.
        QDir::setCurrent(out.path());
        controller.saveCombined();
        QDir::setCurrent(cwd);
        EXPECT_TRUE(messages.texts_of("information").isEmpty());
        EXPECT_EQ(messages.texts_of("error"),
                  QStringList{"Das Bild konnte nicht im Ausgabeverzeichnis gespeichert werden:\n"
                              "Kein Ausgabeverzeichnis eingestellt."});
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(ControllerTest, ReloadAndSharpen) {
    // With no combined file, reload shows only its message and sets no picture.
    runHandler(messages, [&] { controller.reloadCombined(); });
    EXPECT_EQ(messages.all(), QStringList{"information: Kein Bild vorhanden."});
    EXPECT_EQ(document.pictureSets, 0);

    compose(test::gradientPicture(300, 200));
    const QImage original = document.picture().image();
    document.doc.setFitMode(false);
    controller.sharpenCombined();
    const QImage once = document.picture().image();
    EXPECT_NE(once, original);
    // A second sharpen works on the already sharpened picture and changes it again.
    controller.sharpenCombined(); // again, on top
    EXPECT_NE(document.picture().image(), once);
    EXPECT_FALSE(frame.busy);
    // Two sharpens switched the busy state on twice; the failed reload before them did not count.
    EXPECT_EQ(frame.busyCount, 2);

    // Reload reads the combined file again, which sharpening never wrote, so the original pixels
    // come back.
    controller.reloadCombined(); // undoes the sharpening, keeps the mode
    EXPECT_EQ(document.picture().image(), original);
    EXPECT_FALSE(document.doc.fitMode());

    // Sharpen without a picture: the imaging layer's message, nothing changes.
    messages.clear();
    // With an empty picture, sharpen fails in the imaging layer. Its message is shown and the
    // picture stays empty.
    document.doc.setComposition(imaging::Picture());
    runHandler(messages, [&] { controller.sharpenCombined(); });
    EXPECT_EQ(messages.texts_of("general"), QStringList{"Input image is empty."});
    EXPECT_TRUE(document.picture().isEmpty());
}

TEST_F(ControllerTest, SharpenedPictureIsWhatGetsStored) {
    compose(test::gradientPicture(600, 400));
    state.settings.sizeLimitIndex = 3; // "keine Beschränkung"
    controller.sharpenCombined();
    const imaging::Picture sharpened = document.picture();
    controller.saveCombined();
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_0.jpg"),
              owned(*imaging::encode(sharpened, exportEncodeOptions(90, chromaFor(90)))));
}

TEST_F(ControllerTest, MenuEntriesAndSizeToggle) {
    CombinedViewMenu menu(controller, messages);
    // The menu keeps this object name; other code may look it up by it.
    EXPECT_EQ(menu.objectName(), "AdvPopupMenu5");
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << a->text();
    // The separator shows up as an entry with empty text.
    EXPECT_EQ(captions, (QStringList{"&Originalgröße", "Bild schärfen", "Bild neu laden", QString(),
                                     "Bild speichern"}));
    EXPECT_TRUE(menu.divider()->isSeparator()); // a line, not a selectable entry

    document.doc.setFitMode(true);
    // Opening the menu sets the toggle's caption with an ampersand. Triggering it flips the mode
    // and sets the caption without one. Fit mode on gives "&Originalgröße"; a trigger turns fit
    // mode off and gives "Größe anpassen"; opening again gives "&Größe anpassen".
    emit menu.aboutToShow();
    EXPECT_EQ(menu.sizeToggle()->text(), "&Originalgröße");
    menu.sizeToggle()->trigger();
    EXPECT_FALSE(document.doc.fitMode());
    EXPECT_EQ(menu.sizeToggle()->text(), "Größe anpassen");
    emit menu.aboutToShow();
    EXPECT_EQ(menu.sizeToggle()->text(), "&Größe anpassen");
    menu.sizeToggle()->trigger();
    EXPECT_TRUE(document.doc.fitMode());
    EXPECT_EQ(menu.sizeToggle()->text(), "Originalgröße");

    // Reload without a file shows its message via the menu.
    menu.reload()->trigger();
    EXPECT_EQ(messages.all(), QStringList{"information: Kein Bild vorhanden."});

    // After an export the view is in fit mode again.
    compose(test::gradientPicture(3000, 1000));
    document.doc.setFitMode(false);
    // The export leaves the view in fit mode, so the next opening offers the original size.
    menu.save()->trigger();
    emit menu.aboutToShow();
    EXPECT_EQ(menu.sizeToggle()->text(), "&Originalgröße");
}

// Same flow with a real CombinedView following the document, and the menu attached to it.
TEST(RealView, ExportReloadsTheRealViewInFitMode) {
    TempDir app, out;
    SharedState state;
    state.folders = ProgramFolders::portable(app.path());
    state.outDir = out.dirText();
    state.settings.alias = "Mia";
    QDir(app.path()).mkdir("temp");
    ScriptedMessages messages;
    FakeStatus status;
    FakeFrame frame{Page::Combined};
    CombinedView view;
    // The view keeps this object name; other code may look it up by it.
    view.setObjectName("PMultiImage4");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(1280, 1001), state.combinedFile(),
                                      {.quality = 100})
                    .ok());
    combine::CombinedDocument document;
    view.follow(document);
    document.setComposition(*imaging::decode(state.combinedFile()));
    view.setFitMode(false);
    // The settings' first entries: 640 pixels, 80 kB.
    OutputController controller(
        {state, messages, status, frame}, document, [] { return 0; },
        [](const QString&) {
            return FileInfoAnswer{true, {"Ammonit", "", "Steinbruch", ""}};
        });
    CombinedViewMenu menu(controller, messages);
    menu.attachTo(&view);
    menu.save()->trigger();
    // 1280x1001 reduced to 640 wide gives 1001 * 640 / 1280 = 500.5, stored as 500.
    EXPECT_EQ(view.picture().width(), 640);
    EXPECT_EQ(view.picture().height(), 500);
    EXPECT_TRUE(view.fitMode());
    const auto info = imaging::probe(out.dirText() + "Mia_Ammonit_Steinbruch_0.jpg");
    ASSERT_TRUE(info.ok());
    EXPECT_LE(info->bytes, 80 * 1024);
    // Attaching the menu switches the view to a custom context menu.
    EXPECT_EQ(view.contextMenuPolicy(), Qt::CustomContextMenu);
}

// An export made for key whose bytes no quality search gives: a small grey
// picture at quality 37. A save that stores them did not search again.
MadeExport foreignExport(const ExportKey& key) {
    MadeExport made;
    // madeFor carries the key, so a save comparing keys treats this as made for exactly that
    // export.
    made.madeFor = key;
    const auto jpeg = imaging::encode(imaging::Picture::filled(64, 21, qRgb(90, 90, 90)),
                                      exportEncodeOptions(37));
    // On a failed encode the test fails, and the bytes stay empty.
    EXPECT_TRUE(jpeg.ok());
    made.rendered.jpeg = jpeg.ok() ? *jpeg : QByteArray();
    made.rendered.outcome = {ExportOutcome::Kind::Written, true, 64, 21, 37,
                             made.rendered.jpeg.size(),    {}};
    return made;
}

TEST_F(ControllerTest, TheSaveStoresTheBytesOfAForecastMadeForTheSameExport) {
    compose(test::gradientPicture(3000, 1000));
    const OutputLimits limits{640, 120};
    const auto input = controller.exportInput(limits);
    ASSERT_TRUE(input.ok());
    // The key is taken from the same input the save will compute, so the forecast matches it.
    const MadeExport forecast = foreignExport(exportKey(*input));
    int asked = 0;
    // The provider is asked for an earlier export; asked counts how often the save consults it.
    controller.setEarlierExport([&] {
        ++asked;
        return &forecast;
    });
    controller.saveWithin(limits);
    // The save consults the provider exactly once.
    EXPECT_EQ(asked, 1);
    // Its bytes with the owner's data, which still fit.
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_0.jpg"), owned(forecast.rendered.jpeg));
    // The combined file receives the same reused bytes, and the view switches to the 64x21 picture
    // they hold.
    EXPECT_EQ(combinedBytes(), owned(forecast.rendered.jpeg));
    EXPECT_EQ(document.doc.picture().image().size(),
              QSize(64, 21)); // the view shows what was stored
}

// Made for anything else than what the save exports, the forecast is not
// taken: the save searches the quality itself. The picture counts by its
// identity: a copy with the same pixels, or the picture sharpened, is
// another one.
TEST_F(ControllerTest, AForecastForOtherLimitsOrAnotherPictureIsNotReused) {
    compose(test::gradientPicture(3000, 1000));
    const OutputLimits limits{640, 120};
    const auto input = controller.exportInput(limits);
    ASSERT_TRUE(input.ok());
    // The same pixels in a separate picture, so only the picture's identity differs from input's.
    const ExportInput copy{imaging::Picture::fromImage(input->picture.image().copy()),
                           input->probedWidth, input->probedHeight, input->params};
    const struct {
        const char* differs;
        std::function<void(ExportKey&)> change;
    } cases[] = {
        {"picture with the same pixels",
         [&](ExportKey& k) { k.picture = exportKey(copy).picture; }},
        {"picture width", [](ExportKey& k) { ++k.pictureWidth; }},
        {"picture height", [](ExportKey& k) { ++k.pictureHeight; }},
        {"probed size", [](ExportKey& k) { --k.probedHeight; }},
        {"edge", [](ExportKey& k) { k.params.edge = 525; }},
        {"size limit", [](ExportKey& k) { k.params.limitKb = 200; }},
        {"copyright", [](ExportKey& k) { k.params.copyright = "(c) Max"; }},
        {"not stamped", [](ExportKey& k) { k.params.copyright.clear(); }},
        {"anchor", [](ExportKey& k) { ++k.params.anchorX; }},
    };
    // Each case fills this forecast again. The provider returns its address, so the save sees the
    // current contents.
    MadeExport forecast;
    controller.setEarlierExport([&] { return &forecast; });
    int n = 0;
    // Renders the current input as the save would search it, then saves. The file must equal that
    // search with the owner's data and differ from the forecast's bytes. n follows the file
    // numbers _0, _1, and so on.
    const auto savedAsSearched = [&](const char* differs) {
        const auto now = controller.exportInput(limits);
        ASSERT_TRUE(now.ok());
        const auto searched = renderExport(*now);
        ASSERT_TRUE(searched.ok());
        controller.saveWithin(limits);
        const QString name = QStringLiteral("Mia_Ammonit_Steinbruch_%1.jpg").arg(n++);
        EXPECT_EQ(out.read(name), owned(searched->jpeg)) << differs;
        EXPECT_NE(out.read(name), owned(forecast.rendered.jpeg)) << differs;
    };
    for (const auto& c : cases) {
        // A forecast for exactly this export, then one field of its key changed, so it no longer
        // matches.
        forecast = foreignExport(exportKey(*input));
        c.change(forecast.madeFor);
        savedAsSearched(c.differs);
    }
    // Made for the picture before it was sharpened.
    forecast = foreignExport(exportKey(*controller.exportInput(limits)));
    controller.sharpenCombined();
    savedAsSearched("sharpened");
}

} // namespace
} // namespace triptona::output
