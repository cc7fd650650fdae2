#pragma once
// A main window in a temporary program directory, with scripted messages, no
// thumbnail cache, and the tab states it shows recorded.

#include "app/mainwindow.h"
#include "tests/support/pictures.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace triptona::test {

inline app::WindowOptions windowOptions(const QString& appDir, Messages& messages) {
    app::WindowOptions options;
    if (!appDir.isEmpty())
        options.folders = ProgramFolders::portable(appDir);
    options.messages = &messages;
    options.thumbnailCacheDir = QString();
    return options;
}

class RecordingWindow : public app::MainWindow {
public:
    explicit RecordingWindow(app::WindowOptions options = {}) : MainWindow(std::move(options)) {
        QObject::connect(&frame(), &app::WindowFrame::slotStateShown,
                         [this](Slot slot, SlotState s) { states[slot] = s; });
    }
    std::map<Slot, SlotState> states;
};

// A started window on the screen (offscreen), laid out as a user sees it.
inline void showStarted(RecordingWindow& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return !window.state().starting; }));
}

// Selects the picture of that name in a directory view.
inline void selectPicture(browse::ThumbnailView& view, const QString& name) {
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (view.thumbnails().nameAt(row) == name)
            view.selectionModel()->setCurrentIndex(view.model()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(view.selectedFileName(), name);
}

// A photo with a gradient and a dark frame so crops and scales are visible.
inline void writePhoto(const QString& path, int width, int height, QRgb tint = qRgb(200, 150, 90)) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(tint));
    g.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(Qt::black, 8));
    p.drawRect(image.rect().adjusted(4, 4, -4, -4));
    p.end();
    writeJpeg(path, image, 90);
}

// A photo of coarse random blotches (24 pixels wide, each channel on its
// own): its JPEG stays large when it is shrunk to the forum's width, so the
// size limits constrain it.
inline void writeGrainyPhoto(const QString& path, int width, int height, QRgb tint) {
    constexpr int kBlotch = 24;
    const int columns = (width + kBlotch - 1) / kBlotch;
    std::vector<QRgb> blotches(static_cast<std::size_t>(columns));
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    const auto next = [&seed](int c) {
        seed = seed * 1664525u + 1013904223u;
        return std::clamp(c + int(seed >> 24) - 128, 0, 255);
    };
    for (int y = 0; y < height; ++y) {
        if (y % kBlotch == 0)
            for (QRgb& b : blotches)
                b = qRgb(next(qRed(tint)), next(qGreen(tint)), next(qBlue(tint)));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = blotches[static_cast<std::size_t>(x / kBlotch)];
    }
    writeJpeg(path, image, 90);
}

// Program directory with the state bitmaps and a settings file naming the
// original and output directories.
struct ProgramDir {
    TempDir app;
    TempDir photos;
    QString in() const { return photos.path() + "/Originale/"; }
    QString out() const { return photos.path() + "/Ausgabe/"; }
    ProgramDir() {
        QDir().mkpath(in());
        QDir().mkpath(out());
        for (const char* name : {"notloaded.bmp", "loaded.bmp", "ready.bmp"})
            QFile::copy(QStringLiteral(TRIPTONA_BITMAP_DIR "/") + name, app.file(name));
    }
    void writeSettings(const QByteArray& extra = {}) const {
        app.write("kombi.ini", "[directories]\r\nin=" + in().toUtf8() +
                                   "\r\nout=" + out().toUtf8() + "\r\n" + extra);
    }
    QString workspace(const QString& name) const { return app.path() + "/temp/" + name; }
};

} // namespace triptona::test
