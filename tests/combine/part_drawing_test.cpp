// Drawing the parts into the canvas on two workers gives the pixels and the
// failure the one-at-a-time composition gives.

#include "combine/part_drawing.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace triptona::test {
namespace {

// A picture with detail everywhere, so that any shift or other filter shows.
QImage textured(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 7 + y * 3 + seed * 40) % 256, (x * y + seed * 11) % 256,
                                ((x / 5) ^ (y / 3)) * 9 % 256));
    return image;
}

// The files as the composition reads them; one that cannot be read stays
// empty under its path, so drawing it fails as decoding its bytes does.
std::array<imaging::PictureFile, 3> readFiles(const std::array<QString, 3>& paths) {
    std::array<imaging::PictureFile, 3> files;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto read = imaging::readPictureFile(paths[i]);
        files[i] = read.ok() ? std::move(read).value() : imaging::PictureFile{paths[i], {}, {}};
    }
    return files;
}

// The composition as it ran one part at a time: each part decoded, reduced
// by resample or enlarged by drawing onto the whole canvas, then placed.
imaging::Picture composedOneByOne(const std::array<imaging::PictureFile, 3>& files,
                                  const combine::SlotSizes& sizes, const combine::Layout& layout) {
    imaging::Picture canvas = imaging::Picture::filled(layout.canvasWidth, layout.canvasHeight);
    for (std::size_t i = 0; i < 3; ++i) {
        const combine::PartPlacement& p = layout.parts[i];
        if (!p.present)
            continue;
        imaging::Picture part = combine::decodePart(files[i], sizes[i], p).value();
        if (part.width() <= p.width && part.height() <= p.height &&
            (part.width() != p.width || part.height() != p.height)) {
            QPainter painter(&canvas.mutableImage());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(p.x, p.y, p.width, p.height), part.image());
            continue;
        }
        part = imaging::resample(part, p.width, p.height).value();
        canvas = imaging::place(canvas, part, p.x, p.y).value();
    }
    return canvas;
}

struct Case {
    const char* name;
    std::array<QSize, 3> sizes; // empty: no slot file
    bool stacked;
    bool equalise;
    int targetHeight;
};

class PartDrawingTest : public ::testing::TestWithParam<Case> {};

TEST_P(PartDrawingTest, TwoWorkersGiveTheSamePixelsAsOneAtATime) {
    const Case& c = GetParam();
    TempDir tmp;
    std::array<QString, 3> files;
    combine::SlotSizes sizes;
    for (std::size_t i = 0; i < 3; ++i) {
        files[i] = tmp.path() + QStringLiteral("/part%1.jpg").arg(i);
        if (c.sizes[i].isEmpty())
            continue;
        writeJpeg(files[i], textured(c.sizes[i].width(), c.sizes[i].height(), int(i)), 100);
        const imaging::ProbeInfo info = imaging::probe(files[i]).value();
        sizes[i] = {true, info.width, info.height, info.plainJpeg};
    }
    const Result<combine::Layout> layout =
        c.stacked ? combine::stackedLayout(sizes)
                  : combine::rowLayout(sizes, c.equalise, c.targetHeight);
    ASSERT_TRUE(layout.ok()) << layout.message().toStdString();

    const auto read = readFiles(files);
    const imaging::Picture reference = composedOneByOne(read, sizes, *layout);
    for (int workers : {1, 2}) {
        imaging::Picture canvas =
            imaging::Picture::filled(layout->canvasWidth, layout->canvasHeight);
        const Status drawn = combine::drawParts(canvas, read, sizes, *layout, workers);
        ASSERT_TRUE(drawn.ok()) << drawn.message().toStdString();
        EXPECT_TRUE(canvas.image() == reference.image()) << "workers " << workers;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PartDrawingTest,
    ::testing::Values(
        // The tallest sets the height: the other two are enlarged.
        Case{"RowEnlarged", {QSize(300, 400), QSize(350, 380), QSize(280, 360)}, false, true, 400},
        // The midpoint: the tallest is reduced (DCT-scaled first), the lowest enlarged.
        Case{"RowReducedAndEnlarged",
             {QSize(500, 900), QSize(350, 380), QSize(280, 300)},
             false,
             true,
             600},
        // Not equalised: copied pixel for pixel and cut at the bottom edge.
        Case{"RowCut", {QSize(300, 400), QSize(), QSize(280, 500)}, false, false, 400},
        Case{"Stacked", {QSize(300, 400), QSize(900, 1500), QSize(200, 300)}, true, false, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Parts that cannot be read: the message is the one decoding the first failing
// part in slot order gives, whichever worker fails first.
TEST(PartDrawingFailure, FirstFailingPartInSlotOrderIsReported) {
    TempDir tmp;
    const QString good = tmp.path() + QStringLiteral("/good.jpg");
    const QString cut = tmp.path() + QStringLiteral("/cut.jpg");
    const QString missing = tmp.path() + QStringLiteral("/missing.jpg");
    // The sizes given to the drawing are the probed ones: every file 1600 x 1600.
    writeJpeg(good, 1600, 1600);
    // A large picture cut short: its header reads, its decoding fails late.
    const QByteArray whole = jpegOf(1600, 1600, kPlainColour, 100);
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(whole.size() * 3 / 4));
    file.close();
    const QString cutMessage = imaging::decodePictureFile(readFiles({cut, cut, cut})[0]).message();
    const QString missingMessage =
        imaging::decodePictureFile(readFiles({missing, missing, missing})[0]).message();
    ASSERT_FALSE(cutMessage.isEmpty());
    ASSERT_FALSE(missingMessage.isEmpty());
    ASSERT_NE(cutMessage, missingMessage);

    struct Failing {
        std::array<QString, 3> files;
        QString expected;
    };
    const Failing cases[] = {
        {{cut, missing, good}, cutMessage},
        {{missing, cut, good}, missingMessage},
        {{good, cut, missing}, cutMessage},
        {{good, good, missing}, missingMessage},
    };
    // Plain JPEGs are decoded in place, possibly on the second worker; the
    // others are decoded into pictures of their own on the calling thread.
    for (const bool plain : {true, false}) {
        combine::SlotSizes sizes;
        for (auto& size : sizes)
            size = {true, 1600, 1600, plain};
        const Result<combine::Layout> layout = combine::rowLayout(sizes, false, 1600);
        ASSERT_TRUE(layout.ok());
        for (const Failing& f : cases)
            for (int workers : {1, 2}) {
                imaging::Picture canvas =
                    imaging::Picture::filled(layout->canvasWidth, layout->canvasHeight);
                const Status drawn =
                    combine::drawParts(canvas, readFiles(f.files), sizes, *layout, workers);
                EXPECT_EQ(drawn.message(), f.expected)
                    << "workers " << workers << " plain " << plain;
            }
    }
}

} // namespace
} // namespace triptona::test
