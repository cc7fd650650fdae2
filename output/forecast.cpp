#include "forecast.h"

#include <QtConcurrent/QtConcurrentRun>

namespace triptona::output {

namespace {
QString sizePart(const ExportOutcome& outcome) {
    return QStringLiteral("Ergebnis : %1x%2 Pixel, ").arg(outcome.width).arg(outcome.height);
}
} // namespace

QString forecastLine(const ExportOutcome& outcome) {
    switch (outcome.kind) {
    case ExportOutcome::Kind::NoPicture: return {};
    case ExportOutcome::Kind::LimitUnreachable:
        return sizePart(outcome) + QStringLiteral("Grenze nicht erreichbar");
    case ExportOutcome::Kind::Written: break;
    }
    const qint64 kb = (outcome.bytes + 1023) / 1024;
    return sizePart(outcome) + QStringLiteral("%1 kB, Qualität %2").arg(kb).arg(outcome.quality);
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
    // One computation at a time: an overtaken one is not worth a second core.
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &ExportForecaster::onFinished);
}

ExportForecaster::~ExportForecaster() {
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    pool_.waitForDone();
}

void ExportForecaster::refresh() { refreshTimer_.start(); }

bool ExportForecaster::computing() const {
    return refreshTimer_.isActive() || watcher_.isRunning() || pending_.has_value();
}

ExportForecaster::Job ExportForecaster::run(const RenderFn& render, ExportInput input) {
    Job job;
    Result<RenderedExport> rendered = render(input);
    if (rendered.ok())
        job.rendered = std::move(rendered).value();
    else
        job.error = rendered.message();
    job.input = std::move(input);
    return job;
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
    show_(kForecastPending);
    if (hadForecast)
        emit updated();
    if (!watcher_.isRunning())
        startNext();
}

void ExportForecaster::startNext() {
    if (!pending_)
        return;
    ExportInput input = std::move(*pending_);
    pending_.reset();
    runningGeneration_ = generation_;
    watcher_.setFuture(
        QtConcurrent::run(&pool_, &ExportForecaster::run, render_, std::move(input)));
}

void ExportForecaster::onFinished() {
    // Only the newest request's result counts; a newer one may be waiting.
    if (runningGeneration_ == generation_ && !watcher_.future().isCanceled())
        publish(watcher_.result());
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
    publish(run(render_, *newest_));
    return current();
}

void ExportForecaster::publish(Job job) {
    if (!job.rendered) {
        // A failing export (say an unreadable picture) forecasts nothing; the
        // save reports the failure itself.
        show_(QString());
        return;
    }
    Forecast forecast;
    forecast.line = forecastLine(job.rendered->outcome);
    forecast.rendered = std::move(*job.rendered);
    forecast.input = std::move(job.input);
    show_(forecast.line);
    current_ = std::move(forecast);
    emit updated();
}

} // namespace triptona::output
