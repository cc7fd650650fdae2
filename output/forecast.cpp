#include "forecast.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

namespace {} // namespace

QString forecastLine(const ExportOutcome& outcome) {
    switch (outcome.kind) {
    case ExportOutcome::Kind::NoPicture: return {};
    case ExportOutcome::Kind::LimitUnreachable:
        return Text::tr("Ergebnis : %1x%2 Pixel, Grenze nicht erreichbar")
            .arg(outcome.width)
            .arg(outcome.height);
    case ExportOutcome::Kind::Written: break;
    }
    const qint64 kb = (outcome.bytes + 1023) / 1024;
    return Text::tr("Ergebnis : %1x%2 Pixel, %3 kB, Qualität %4")
        .arg(outcome.width)
        .arg(outcome.height)
        .arg(kb)
        .arg(outcome.quality);
}

QString longestForecastLine() {
    // Four digits a side hold every output width the settings offer; a file
    // of that size stays below 100 MB even at the highest quality.
    ExportOutcome widest;
    widest.width = 8888;
    widest.height = 8888;
    widest.bytes = 88888 * 1024;
    widest.quality = kFirstQuality;
    return forecastLine(widest);
}

ExportForecaster::ExportForecaster(InputFn inputNow, ShowFn show, QObject* parent)
    : QObject(parent), inputNow_(std::move(inputNow)), show_(std::move(show)) {
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(0);
    connect(&refreshTimer_, &QTimer::timeout, this, &ExportForecaster::takeInput);
}

ExportForecaster::~ExportForecaster() {
    // The running computation hands its result to this object.
    jobs_.cancel();
    jobs_.wait();
}

void ExportForecaster::refresh() { refreshTimer_.start(); }

bool ExportForecaster::computing() const {
    return refreshTimer_.isActive() || running_ || pending_.has_value();
}

ExportForecaster::Computed ExportForecaster::compute(const RenderFn& render,
                                                     const ExportInput& input, ExportKey madeFor) {
    Computed computed;
    computed.madeFor = std::move(madeFor);
    Result<RenderedExport> rendered = render(input);
    if (rendered.ok())
        computed.rendered = std::move(rendered).value();
    else
        computed.error = rendered.message();
    return computed;
}

void ExportForecaster::takeInput() {
    ++generation_;
    newest_ = inputNow_();
    pending_ = newest_;
    const bool hadForecast = current_.has_value();
    current_.reset();
    if (!newest_) {
        show_(QString());
        if (hadForecast)
            emit updated();
        return;
    }
    show_(forecastPending());
    if (hadForecast)
        emit updated();
    if (!running_)
        startNext();
}

void ExportForecaster::startNext() {
    if (!pending_)
        return;
    ExportInput input = std::move(*pending_);
    pending_.reset();
    const quint64 generation = generation_;
    // The picture's identity is taken here, on the thread that owns it.
    const auto job = [this, generation, render = render_, madeFor = exportKey(input),
                      input = std::move(input)](const CancelToken& token) {
        Computed computed = compute(render, input, madeFor);
        if (token.cancelled())
            return; // the forecaster is ending
        QMetaObject::invokeMethod(
            this,
            [this, generation, computed = std::move(computed)]() mutable {
                onFinished(generation, std::move(computed));
            },
            Qt::QueuedConnection);
    };
    running_ = !jobs_.post(job).cancelled();
}

void ExportForecaster::onFinished(quint64 generation, Computed computed) {
    running_ = false;
    // Only the newest request's result counts; a newer one may be waiting.
    if (generation == generation_)
        publish(std::move(computed));
    startNext();
}

const Forecast* ExportForecaster::settled() {
    if (refreshTimer_.isActive()) {
        refreshTimer_.stop();
        takeInput();
    }
    if (current_ || !newest_)
        return current();
    // Computed here instead of waiting: whatever runs now is overtaken.
    ++generation_;
    pending_.reset();
    publish(compute(render_, *newest_, exportKey(*newest_)));
    return current();
}

void ExportForecaster::publish(Computed computed) {
    if (!computed.rendered) {
        // A failing export (say an unreadable picture) forecasts nothing; the
        // save reports the failure itself.
        show_(QString());
        return;
    }
    Forecast forecast;
    forecast.line = forecastLine(computed.rendered->outcome);
    forecast.rendered = std::move(*computed.rendered);
    forecast.madeFor = std::move(computed.madeFor);
    show_(forecast.line);
    current_ = std::move(forecast);
    emit updated();
}

} // namespace triptona::output
