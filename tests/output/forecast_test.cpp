// The save's forecast: its line, the forecaster's newest-wins handling of
// requests computed off the user-interface thread, and the preview's refusals.
#include "output/forecast.h"
#include "output/widgets/previewwindow.h"

#include "tests/support/fake_frame.h"
#include "tests/support/scripted_messages.h"

#include "tests/support/wait.h"

#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>

using namespace triptona;
using namespace triptona::output;
using triptona::test::waitUntil;

namespace {

ExportOutcome outcome(ExportOutcome::Kind kind, int width, int height, qint64 bytes, int quality) {
    ExportOutcome o;
    o.kind = kind;
    o.width = width;
    o.height = height;
    o.bytes = bytes;
    o.quality = quality;
    return o;
}

// An input whose picture is width pixels wide, exported to 640 within limitKb.
ExportInput inputOf(int width, int limitKb) {
    ExportInput input;
    input.picture = imaging::Picture::filled(width, 300, qRgb(120, 90, 60));
    input.probedWidth = width;
    input.probedHeight = 300;
    input.params.edge = 640;
    input.params.limitKb = limitKb;
    input.params.copyright = QStringLiteral("(c) Mia");
    return input;
}

} // namespace

TEST(ForecastLine, SaysSizeKilobytesRoundedUpAndQuality) {
    using Kind = ExportOutcome::Kind;
    const struct {
        ExportOutcome outcome;
        const char* line;
    } cases[] = {
        {outcome(Kind::Written, 640, 480, 1024, 90), "Ergebnis : 640x480 Pixel, 1 kB, Qualität 90"},
        {outcome(Kind::Written, 640, 480, 1025, 85), "Ergebnis : 640x480 Pixel, 2 kB, Qualität 85"},
        {outcome(Kind::Written, 525, 1, 1, 5), "Ergebnis : 525x1 Pixel, 1 kB, Qualität 5"},
        {outcome(Kind::LimitUnreachable, 640, 200, 99999, 5),
         "Ergebnis : 640x200 Pixel, Grenze nicht erreichbar"},
        {outcome(Kind::NoPicture, 0, 0, 0, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forecastLine(c.outcome), QString::fromUtf8(c.line)) << c.line;
    EXPECT_GE(longestForecastLine().size(), forecastLine(cases[0].outcome).size());
}

// Each computation waits until the test lets it finish; the test sees which
// inputs were computed and which lines were shown.
struct GatedForecaster {
    std::optional<ExportInput> input;
    QStringList shown;
    QSemaphore gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    ExportForecaster forecaster{[this] { return input; },
                                [this](const QString& line) { shown << line; }};
    GatedForecaster() {
        forecaster.setRenderFunction([this](const ExportInput& in) {
            ++started;
            gate.acquire();
            auto rendered = renderExport(in);
            ++finished;
            return rendered;
        });
    }
};

TEST(ExportForecaster, TheNewestRequestWinsAndAnOvertakenResultIsDropped) {
    GatedForecaster f;
    int published = 0;
    QObject::connect(&f.forecaster, &ExportForecaster::updated, [&] {
        if (f.forecaster.current())
            ++published;
    });
    f.input = inputOf(1600, 0);
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return f.started == 1; }));
    // Two more requests while the first runs: only the last is computed next.
    f.input = inputOf(1200, 0);
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return !f.shown.isEmpty() && f.shown.size() == 2; }));
    f.input = inputOf(2000, 0);
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return f.shown.size() == 3; }));
    EXPECT_EQ(f.shown.last(), forecastPending());
    EXPECT_EQ(f.forecaster.current(), nullptr);

    f.gate.release(2);
    ASSERT_TRUE(waitUntil([&] { return f.forecaster.current() != nullptr; }));
    EXPECT_EQ(f.started, 2); // the first and the newest; the middle one never ran
    EXPECT_EQ(published, 1);
    const Forecast& forecast = *f.forecaster.current();
    EXPECT_EQ(forecast.madeFor.pictureWidth, 2000);
    const auto expected = renderExport(inputOf(2000, 0));
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(forecast.rendered.jpeg, expected->jpeg);
    EXPECT_EQ(forecast.line, forecastLine(expected->outcome));
    EXPECT_EQ(f.shown.last(), forecast.line);
    EXPECT_FALSE(f.forecaster.computing());
}

TEST(ExportForecaster, NothingToForecastBlanksThePanelAndDropsTheForecast) {
    GatedForecaster f;
    f.gate.release(100);
    f.input = inputOf(1000, 0);
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return f.forecaster.current() != nullptr; }));
    f.input.reset();
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return !f.forecaster.computing(); }));
    EXPECT_EQ(f.forecaster.current(), nullptr);
    EXPECT_EQ(f.shown.last(), QString());
    EXPECT_EQ(f.forecaster.settled(), nullptr);
}

TEST(ExportForecaster, SettledComputesAtOnceWhatIsNotReadyYet) {
    GatedForecaster f;
    f.input = inputOf(1800, 0);
    f.forecaster.refresh();
    ASSERT_TRUE(waitUntil([&] { return f.started == 1; }));
    // The running computation is overtaken by the one settled() runs itself.
    f.gate.release(2);
    const Forecast* forecast = f.forecaster.settled();
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->madeFor.pictureWidth, 1800);
    EXPECT_EQ(f.shown.last(), forecast->line);
    const QByteArray jpeg = forecast->rendered.jpeg;
    ASSERT_TRUE(waitUntil([&] { return !f.forecaster.computing() && f.finished == 2; }));
    EXPECT_EQ(f.forecaster.current()->rendered.jpeg, jpeg);
}

TEST(ExportForecaster, AnUnreachableLimitIsForecastWithoutBytes) {
    GatedForecaster f;
    f.gate.release(100);
    f.input = inputOf(1600, 1);
    // The design's search: a flat picture fits 1 kB at the best search's lowest qualities.
    f.input->params.search = QualitySearch::Steps;
    const Forecast* forecast = f.forecaster.settled();
    EXPECT_EQ(forecast, nullptr); // no refresh asked for yet
    f.forecaster.refresh();
    forecast = f.forecaster.settled();
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->rendered.outcome.kind, ExportOutcome::Kind::LimitUnreachable);
    EXPECT_TRUE(forecast->rendered.jpeg.isEmpty());
    EXPECT_EQ(forecast->line, "Ergebnis : 640x120 Pixel, Grenze nicht erreichbar");
}

TEST(ForecastPreview, AnUnreachableLimitIsSaidInsteadOfAPicture) {
    GatedForecaster f;
    f.gate.release(100);
    f.input = inputOf(1600, 1);
    // The design's search: a flat picture fits 1 kB at the best search's lowest qualities.
    f.input->params.search = QualitySearch::Steps;
    f.forecaster.refresh();
    test::FakeFrame frame(Page::Combined);
    test::ScriptedMessages messages;
    showForecastPreview(f.forecaster, frame, messages, nullptr);
    EXPECT_EQ(messages.all(),
              QStringList{"information: Ergebnis : 640x120 Pixel, Grenze nicht erreichbar"});
    EXPECT_EQ(frame.busyCount, 1);
    EXPECT_EQ(frame.busyDepth, 0);

    // Nothing to forecast: nothing happens.
    f.input.reset();
    f.forecaster.refresh();
    messages.clear();
    showForecastPreview(f.forecaster, frame, messages, nullptr);
    EXPECT_TRUE(messages.shown.empty());
}
