#pragma once
// "Vorschau (wie gespeichert)": the picture the save would store, decoded from
// the forecast's bytes and shown at its own size in a small modal window whose
// caption is the forecast line. Closed by Escape or "Schließen"; writes nothing.

#include "output/forecast.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace triptona {
class Frame;
class Messages;
} // namespace triptona

namespace triptona::output {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // At most this large on the screen; a larger picture scrolls.
    static constexpr int kMaxViewWidth = 900;
    static constexpr int kMaxViewHeight = 700;

    PreviewWindow(const imaging::Picture& picture, const QString& caption,
                  QWidget* parent = nullptr);

    // The label showing the picture at 100 %.
    QLabel* pictureLabel() const { return picture_; }
    QPushButton* closeButton() const { return close_; }

private:
    QLabel* picture_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The preview entry's handler: settles the forecast (under the busy cursor)
// and shows its picture in a PreviewWindow over parent. Without a picture it
// does nothing; when the size limit is out of reach it says so with the
// forecast line. Throws Failure when the forecast's bytes do not decode.
void showForecastPreview(ExportForecaster& forecaster, Frame& frame, Messages& messages,
                         QWidget* parent);

} // namespace triptona::output
