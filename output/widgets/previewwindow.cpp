/*
 * Builds the modal preview dialog and its handler. The picture sits unscaled in a label inside a
 * scroll area. The area's minimum size fits the picture but is capped at the class's maximum view
 * size. A single close button rejects the dialog. showForecastPreview settles the forecast under a
 * busy cursor, then either shows the forecast line as a message or decodes the forecast's bytes
 * and runs the dialog.
 */
#include "previewwindow.h"

#include "core/frame.h"
#include "core/messages.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

PreviewWindow::PreviewWindow(const imaging::Picture& picture, const QString& caption,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(caption);
    setModal(true);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("PreviewPicture"));
    // 100 %: one picture pixel per screen pixel, never scaled to the label.
    picture_->setPixmap(QPixmap::fromImage(picture.image()));
    picture_->setFixedSize(picture.width(), picture.height());
    auto* area = new QScrollArea(this);
    area->setWidget(picture_);
    area->setAlignment(Qt::AlignCenter);
    // The frame is counted on both sides. A 300×200 picture with a 1-pixel frame asks for 302×202;
    // a 1200-pixel-wide one is capped at 900 and scrolls instead.
    const int frame = 2 * area->frameWidth();
    area->setMinimumSize(std::min(picture.width() + frame, kMaxViewWidth),
                         std::min(picture.height() + frame, kMaxViewHeight));

    close_ = new QPushButton(Text::tr("Schließen"), this);
    close_->setObjectName(QStringLiteral("PreviewClose"));
    close_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    // RejectRole sends the click through rejected() to reject(), so the button and Escape close
    // the window the same way.
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area);
    layout->addWidget(buttons);
}

void showForecastPreview(ExportForecaster& forecaster, Frame& frame, Messages& messages,
                         QWidget* parent) {
    // The busy cursor lives only inside this lambda, so it is gone before any message box or the
    // window opens.
    const Forecast* forecast = [&] {
        BusyCursor busy(frame);
        return forecaster.settled();
    }();
    if (!forecast)
        return;
    // A settled forecast without bytes has no stored picture to show, so its line is shown as a
    // message instead.
    if (forecast->rendered.jpeg.isEmpty()) {
        messages.information(forecast->line);
        return;
    }
    const imaging::Picture stored = must(imaging::decodeMemory(forecast->rendered.jpeg));
    PreviewWindow window(stored, forecast->line, parent);
    window.exec();
}

} // namespace triptona::output
