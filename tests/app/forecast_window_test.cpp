// The save's forecast in the fourth status panel and the preview of the stored
// picture, through the real main window.
#include "window_fixture.h"

#include "imaging/metadata.h"
#include "output/widgets/previewwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace triptona;
using namespace triptona::test;

namespace {

// Coloured noise in squares of four pixels: reduced to the output width it
// is still heavy enough for every size limit to choose another quality.
QImage noise(int width, int height) {
    // Each square gets the generator's colour with the alpha byte forced to 0xff, so every square
    // is opaque whatever the generator's top byte was.
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed 7 makes both calls in compose() paint the same noise. Each run therefore
    // gives the same files and the same forecasts.
    QRandomGenerator random(7);
    QPainter painter(&image);
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4)
            painter.fillRect(x, y, 4, 4, QColor::fromRgb(random.generate() | 0xff000000u));
    painter.end();
    return image;
}

class ForecastWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir.writeSettings("[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n"
                          "[Ausgabe]\r\nBreite=0\r\nGröße=1\r\n");
        auto options = windowOptions(dir.app.path(), messages);
        // The file-info dialog is answered without a user: accepted, with the genus and locality
        // that give the stored name Mia_Ammonit_Steinbruch_0.jpg and the owner text "Ammonit,
        // Steinbruch".
        options.fileInfoDialog = [](const QString&) {
            return output::FileInfoAnswer{true, {"Ammonit", "", "Steinbruch", ""}};
        };
        window = std::make_unique<RecordingWindow>(options);
        window->startUp();
        // Startup messages are dropped so each test sees only what its own steps caused.
        messages.clear();
    }

    // Sub-images in the workspace, then the combined page composes them.
    void compose(bool noisy = false) {
        // Noisy pictures are used where a change of size limit must change the forecast's bytes.
        // Flat colours compress too well for that.
        if (noisy) {
            writeJpeg(dir.workspace("links.jpg"), noise(1280, 1200), 95);
            writeJpeg(dir.workspace("mitte.jpg"), noise(1280, 1200), 95);
        } else {
            writePhoto(dir.workspace("links.jpg"), 1600, 1200, qRgb(200, 60, 60));
            writePhoto(dir.workspace("mitte.jpg"), 1600, 1200, qRgb(60, 200, 60));
        }
        window->activatePage(Page::Settings);
        messages.answers = {false}; // keep the sub-images
        window->activatePage(Page::Combined);
        // A failed composition reports through the scripted messages, so their log is printed with
        // the failure.
        ASSERT_FALSE(window->combinedView().picture().isEmpty())
            << messages.all().join('\n').toStdString();
    }

    // The forecast once it is ready (nullptr when none comes).
    const output::Forecast* settledForecast() {
        auto& f = window->forecaster();
        // Both conditions are needed: while computing, current() may still be the forecast for an
        // earlier state. Returning nullptr on timeout lets callers fail with ASSERT_NE instead of
        // hanging.
        if (!waitUntil([&] { return !f.computing() && f.current(); }))
            return nullptr;
        return f.current();
    }

    // This reads the fourth status panel (index 3), where the forecast line is shown.
    QString line() const { return window->statusPanels()->resultText(); }

    // The export of the window's current picture and settings, computed here.
    output::RenderedExport expectedNow() {
        const auto input =
            window->outputController().exportInput(outputLimits(window->state().settings));
        EXPECT_TRUE(input.ok()) << input.message().toStdString();
        auto rendered = output::renderExport(*input);
        EXPECT_TRUE(rendered.ok()) << rendered.message().toStdString();
        return *rendered;
    }

    // The bytes with the owner's data the save adds for the settings and
    // the answer above.
    static QByteArray owned(const QByteArray& jpeg) {
        const auto tagged = imaging::withOwnerData(jpeg, {"(c) Mia", "Mia", "Ammonit, Steinbruch"});
        EXPECT_TRUE(tagged.ok());
        // On failure this returns empty bytes, so the comparison fails instead of dereferencing a
        // failed result.
        return tagged.ok() ? *tagged : QByteArray();
    }

    // A choice in a settings list as the user makes it.
    static void choose(QComboBox* list, int index) {
        // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
        // interaction. It is emitted by hand so the page reacts as to a real choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    ProgramDir dir;
    ScriptedMessages messages;
    // Members are destroyed in reverse order, so the window goes before the messages and the
    // folders it uses.
    std::unique_ptr<RecordingWindow> window;
};

} // namespace

TEST_F(ForecastWindow, AfterACompositionItEqualsWhatTheSaveStores) {
    compose();
    const output::Forecast* forecast = settledForecast();
    ASSERT_NE(forecast, nullptr);
    const QByteArray forecastBytes = forecast->rendered.jpeg;
    const QString forecastText = line();
    ASSERT_FALSE(forecastBytes.isEmpty());
    EXPECT_EQ(forecastText, forecast->line);
    // The panel is wide enough for the line.
    QLabel* panel = window->statusPanels()->panel(3);
    // The label must show the whole line, not a clipped one.
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(forecastText));

    window->combinedMenu().save()->trigger();
    // The name is the alias, genus and locality with index 0, since the output folder holds no
    // earlier save.
    const QString stored = dir.out() + "Mia_Ammonit_Steinbruch_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray storedBytes = file.readAll();
    // The forecast's file with the owner's data, which the forecast cannot
    // know before the specimen is entered: its line is off by their bytes.
    EXPECT_EQ(storedBytes, owned(forecastBytes));
    const auto info = imaging::probe(stored);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 640);
    EXPECT_LE(info->bytes, 120 * 1024);
    EXPECT_EQ(forecastText, QStringLiteral("Ergebnis : %1x%2 Pixel, %3 kB, Qualität %4")
                                .arg(info->width)
                                .arg(info->height)
                                .arg((forecastBytes.size() + 1023) / 1024)
                                .arg(forecast->rendered.outcome.quality));
}

// The save takes the bytes of the forecast made for what it stores instead of
// searching the quality again: bytes no search gives are what it stores.
TEST_F(ForecastWindow, TheSaveStoresTheForecastsBytes) {
    compose();
    ASSERT_NE(settledForecast(), nullptr);
    // This is a small grey JPEG at quality 37 that no search over the composed picture would
    // produce. Finding it in the stored file shows the save reused the forecast rather than
    // encoding again.
    const auto foreign = imaging::encode(imaging::Picture::filled(64, 21, qRgb(90, 90, 90)),
                                         output::exportEncodeOptions(37));
    ASSERT_TRUE(foreign.ok());
    // The real render still supplies the outcome; only the bytes are swapped.
    window->forecaster().setRenderFunction([&](const output::ExportInput& input) {
        auto rendered = output::renderExport(input);
        if (rendered.ok())
            rendered->jpeg = *foreign;
        return rendered;
    });
    window->forecaster().refresh();
    const output::Forecast* forecast = settledForecast();
    ASSERT_NE(forecast, nullptr);
    ASSERT_EQ(forecast->rendered.jpeg, *foreign);

    window->combinedMenu().save()->trigger();
    QFile stored(dir.out() + "Mia_Ammonit_Steinbruch_0.jpg");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << messages.all().join('\n').toStdString();
    EXPECT_EQ(stored.readAll(), owned(*foreign));
}

TEST_F(ForecastWindow, FollowsTheOutputWidthTheSizeLimitAndTheCopyright) {
    compose(/*noisy=*/true);
    ASSERT_NE(settledForecast(), nullptr);
    auto& page = window->settingsPage();
    // The changes run in order, and each is checked against the bytes of the one before. Every
    // step must yield a new forecast that matches a fresh export.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"no size limit", [&] { choose(page.sizeLimitList(), 3); }},
        {"525 pixels", [&] { choose(page.outputWidthList(), 1); }},
        {"below 80 kB", [&] { choose(page.sizeLimitList(), 0); }},
        {"copyright", [&] { page.copyrightEdit()->setText("(c) Mia Petrovia, Sammlung Nord"); }},
    };
    QByteArray before = window->forecaster().current()->rendered.jpeg;
    for (const auto& c : changes) {
        c.apply();
        const output::Forecast* forecast = settledForecast();
        ASSERT_NE(forecast, nullptr) << c.change;
        const output::RenderedExport expected = expectedNow();
        EXPECT_EQ(line(), output::forecastLine(expected.outcome)) << c.change;
        EXPECT_EQ(forecast->rendered.jpeg, expected.jpeg) << c.change;
        EXPECT_NE(forecast->rendered.jpeg, before) << c.change;
        before = forecast->rendered.jpeg;
    }
    EXPECT_TRUE(line().startsWith("Ergebnis : 525x")) << line().toStdString();
}

TEST_F(ForecastWindow, FollowsSharpenAndReload) {
    compose();
    ASSERT_NE(settledForecast(), nullptr);
    auto& menu = window->combinedMenu();
    QByteArray before = window->forecaster().current()->rendered.jpeg;
    // Each entry must change the picture enough that the forecast bytes differ from those after
    // the previous entry.
    for (QAction* entry : {menu.sharpen(), menu.reload()}) {
        entry->trigger();
        const output::Forecast* forecast = settledForecast();
        ASSERT_NE(forecast, nullptr) << entry->text().toStdString();
        const output::RenderedExport expected = expectedNow();
        EXPECT_EQ(forecast->rendered.jpeg, expected.jpeg) << entry->text().toStdString();
        EXPECT_NE(forecast->rendered.jpeg, before) << entry->text().toStdString();
        EXPECT_EQ(line(), output::forecastLine(expected.outcome));
        before = forecast->rendered.jpeg;
    }
}

TEST_F(ForecastWindow, TwoQuickChangesEndWithTheLastSettings) {
    compose();
    ASSERT_NE(settledForecast(), nullptr);
    // The first change's forecast is held until the second change has come,
    // however fast the machine computes it.
    QSemaphore gate;
    // The guard opens the gate on every exit, including a failed ASSERT. A render held on the
    // worker thread is then not left waiting while the fixture is torn down.
    const auto openGate = qScopeGuard([&] { gate.release(10); });
    // The count is atomic because the render function runs off the test thread. The test keeps
    // making choices while the first render is blocked.
    std::atomic<int> started{0};
    window->forecaster().setRenderFunction([&](const output::ExportInput& input) {
        // Only the first render (started 0 to 1) waits at the gate; later ones run freely.
        if (started++ == 0)
            gate.acquire();
        return output::renderExport(input);
    });
    auto& page = window->settingsPage();
    choose(page.outputWidthList(), 1);
    ASSERT_TRUE(waitUntil([&] { return started == 1; }));
    // While the first render is held, the panel shows the pending text, not a stale line.
    EXPECT_EQ(line(), output::forecastPending());
    choose(page.sizeLimitList(), 3);
    // The held render now finishes, but for outdated settings. The settled forecast must still be
    // the one for both changes.
    gate.release();
    const output::Forecast* forecast = settledForecast();
    ASSERT_NE(forecast, nullptr);
    // madeFor must carry both choices: edge 525 from the width list and limit 0 from the
    // size-limit choice made after it.
    EXPECT_EQ(forecast->madeFor.params.edge, 525);
    EXPECT_EQ(forecast->madeFor.params.limitKb, 0);
    const output::RenderedExport expected = expectedNow();
    EXPECT_EQ(line(), output::forecastLine(expected.outcome));
    EXPECT_EQ(forecast->rendered.jpeg, expected.jpeg);
    EXPECT_TRUE(line().endsWith("Qualität 90")) << line().toStdString();
}

TEST_F(ForecastWindow, EmptyOnOtherPagesAndWithoutAPicture) {
    window->activatePage(Page::Combined); // nothing to compose
    ASSERT_TRUE(window->combinedView().picture().isEmpty());
    // The test waits until nothing is computing, so an empty line cannot just mean a forecast not
    // yet shown.
    ASSERT_TRUE(waitUntil([&] { return !window->forecaster().computing(); }));
    EXPECT_EQ(line(), QString());

    compose();
    ASSERT_NE(settledForecast(), nullptr);
    const QString shown = line();
    EXPECT_TRUE(shown.startsWith("Ergebnis : 640x")) << shown.toStdString();
    // Every other page clears both the line and the forecast. Returning to Combined must rebuild
    // the same line.
    for (Page other : {Page::Original, Page::Left, Page::Output, Page::Settings}) {
        window->activatePage(other);
        ASSERT_TRUE(waitUntil([&] { return !window->forecaster().computing(); }));
        EXPECT_EQ(line(), QString()) << static_cast<int>(other);
        EXPECT_EQ(window->forecaster().current(), nullptr);
        window->activatePage(Page::Combined);
        ASSERT_NE(settledForecast(), nullptr);
        EXPECT_EQ(line(), shown);
    }
}

TEST_F(ForecastWindow, PreviewShowsTheStoredPictureAndWritesNothing) {
    auto& menu = window->combinedMenu();
    // No picture: greyed, and ignored when chosen anyway.
    window->activatePage(Page::Combined);
    messages.clear();
    // aboutToShow is emitted by hand so the menu updates the entry's enabled state without
    // opening.
    emit menu.aboutToShow();
    EXPECT_FALSE(menu.preview()->isEnabled());
    // Enabling and triggering it anyway checks that the handler itself ignores the request when
    // there is no picture.
    menu.preview()->setEnabled(true);
    menu.preview()->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.shown.empty());

    compose();
    messages.clear();
    // The entries in order: the preview right above the divider, saving last.
    const QList<QAction*> entries = menu.actions();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[3], menu.preview());
    EXPECT_EQ(entries[4], menu.divider());
    EXPECT_EQ(entries[5], menu.save());
    EXPECT_EQ(menu.preview()->text(), "Vorschau (wie gespeichert)");
    emit menu.aboutToShow();
    EXPECT_TRUE(menu.preview()->isEnabled());

    const QString combinedFile = dir.workspace("komplett.jpg");
    // The composed file's bytes are kept to show later that the preview left it unchanged.
    QFile before(combinedFile);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray combinedBytes = before.readAll();
    before.close();

    // Chosen at once after the composition: the forecast is settled first.
    bool seen = false;
    // The preview runs a modal loop inside trigger(), so its checks are queued beforehand. The
    // zero timer fires inside that loop, inspects the modal window and closes it with Escape,
    // which returns control to trigger().
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<output::PreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        seen = true;
        const output::Forecast* forecast = window->forecaster().current();
        ASSERT_NE(forecast, nullptr);
        EXPECT_EQ(preview->windowTitle(), forecast->line);
        EXPECT_EQ(preview->windowTitle(), line());
        const QImage shown = preview->pictureLabel()->pixmap().toImage();
        const auto stored = imaging::decodeMemory(forecast->rendered.jpeg);
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(shown.size(),
                  QSize(forecast->rendered.outcome.width, forecast->rendered.outcome.height));
        // Both images are converted to one format, since the label's pixmap may come back in
        // another one.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  stored->image().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(preview->closeButton()->text(), "Schließen");
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    // The watchdog closes any modal window after 20 s, so a preview that ignores Escape cannot
    // hang the test. If it fires, it is no longer active, which the check after trigger() reports.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* modal = QApplication::activeModalWidget())
            modal->close();
    });
    watchdog.start(20000);
    menu.preview()->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(watchdog.isActive()) << "the preview was not closed by Escape";
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    // The output folder stays empty: the preview stores nothing.
    EXPECT_TRUE(QDir(dir.out()).entryList(QDir::Files).isEmpty());
    QFile after(combinedFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), combinedBytes);
}
