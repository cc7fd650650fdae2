#pragma once
// The forecast of the save: what "Bild speichern" would store, computed by the
// export itself on the picture in memory, on the executor's forecast lane,
// while the picture or the output settings change. The newest request wins: a
// computation that is overtaken may finish, but its result is dropped.

#include "exportinput.h"

#include "core/executor.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace triptona::output {

// "Ergebnis : WxH Pixel, N kB, Qualität Q" (N = bytes / 1024 rounded up) for
// a written export, "Ergebnis : WxH Pixel, Grenze nicht erreichbar" when even
// the lowest quality is too big, empty when there is no picture.
QString forecastLine(const ExportOutcome& outcome);
// The longest line the settings' output widths lead to (the status panel is
// made that wide).
QString longestForecastLine();
// The line while a forecast is being computed.
inline QString forecastPending() {
    return QCoreApplication::translate("Output", "Ergebnis : wird berechnet ...");
}

// A finished forecast: the outcome and, when written, the file's bytes, with
// what they were made for; the save takes them when it exports the same.
struct Forecast : MadeExport {
    QString line; // forecastLine(rendered.outcome)
};

class ExportForecaster : public QObject {
    Q_OBJECT
public:
    // The input of a save right now, or nothing when there is nothing to
    // forecast (another page, no picture, no readable combined file).
    using InputFn = std::function<std::optional<ExportInput>()>;
    // Shows a line (empty: nothing) in the status panel.
    using ShowFn = std::function<void(const QString&)>;

    ExportForecaster(InputFn inputNow, ShowFn show, QObject* parent = nullptr);
    // Waits for a computation still running; its result is dropped.
    ~ExportForecaster() override;

    // The export the forecast runs (renderExport unless a test sets another);
    // called on a worker thread.
    using RenderFn = std::function<Result<RenderedExport>(const ExportInput&)>;
    void setRenderFunction(RenderFn render) { render_ = std::move(render); }

    // Forecasts anew once control returns to the event loop; the input is
    // taken then, so several calls within one handler make one forecast.
    void refresh();
    // The forecast of the newest input, computed here and now when it is not
    // ready yet (a refresh still waiting is taken first). nullptr when there
    // is nothing to forecast or the export fails.
    const Forecast* settled();
    // The finished forecast of the newest input; nullptr while it is being
    // computed or when there is none.
    const Forecast* current() const { return current_ ? &*current_ : nullptr; }
    // A computation is running or waiting, or a refresh is due.
    bool computing() const;

signals:
    // current() changed: a forecast was published or dropped.
    void updated();

private:
    // What a worker hands back (the export's result, default-constructible).
    struct Computed {
        ExportKey madeFor;
        std::optional<RenderedExport> rendered;
        QString error;
    };
    static Computed compute(const RenderFn& render, const ExportInput& input, ExportKey madeFor);

    void takeInput();
    void startNext();
    void onFinished(quint64 generation, Computed computed);
    void publish(Computed computed);

    InputFn inputNow_;
    ShowFn show_;
    RenderFn render_ = [](const ExportInput& input) { return renderExport(input); };
    QTimer refreshTimer_;
    std::optional<ExportInput> newest_;  // input of the newest request
    std::optional<ExportInput> pending_; // newest input not yet started
    quint64 generation_ = 0;             // counts requests
    bool running_ = false;               // a computation runs; its result is due
    std::optional<Forecast> current_;
    // One computation at a time: an overtaken one is not worth a second core.
    JobGroup jobs_{Lane::Forecast};
};

} // namespace triptona::output
