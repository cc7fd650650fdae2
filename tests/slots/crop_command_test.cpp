#include "slot_pictures.h"
#include "slots/crop.h"
#include "slots/crop_command.h"
#include "tests/support/temp_dir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace triptona;

namespace {
struct CliRun {
    int code;
    QString out, err;
};
CliRun crop(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = subimages::runCropCommand(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}
} // namespace

TEST(CropCommand, CutsTheRectangleAtFullResolution) {
    test::TempDir dir;
    const QString in = dir.file("in.png");
    ASSERT_TRUE(test::positionPicture(600, 500).image().save(in, "PNG"));
    const QString out = dir.file("out.jpg");

    const CliRun ok = crop({in, "--rect", "40,80,240,380", "--out", out});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    auto back = imaging::decode(out);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->image().size(), QSize(200, 300));
    const QRgb centre = back->image().pixel(100, 150);
    EXPECT_NEAR(qRed(centre), 140, 4);
    EXPECT_NEAR(qGreen(centre), 230, 4);

    // Dragged the other way round and beyond the edge: ordered and clipped.
    const CliRun clipped = crop({in, "--rect", "700,600,500,400", "--out", out});
    EXPECT_EQ(clipped.code, 0) << clipped.err.toStdString();
    EXPECT_EQ(imaging::probe(out)->width, 100);
    EXPECT_EQ(imaging::probe(out)->height, 100);
}

TEST(CropCommand, RefusesWhatItCannotDo) {
    test::TempDir dir;
    const QString in = dir.file("in.png");
    ASSERT_TRUE(test::positionPicture(60, 50).image().save(in, "PNG"));
    EXPECT_EQ(crop({in, "--rect", "1,2,3", "--out", dir.file("o.jpg")}).code, 2);
    EXPECT_EQ(crop({in, "--out", dir.file("o.jpg")}).code, 2);
    EXPECT_EQ(crop({in, "--rect", "100,100,200,200", "--out", dir.file("o.jpg")}).code, 3);
    EXPECT_EQ(crop({dir.file("missing.jpg"), "--rect", "0,0,5,5", "--out", dir.file("o.jpg")}).code,
              1);
    EXPECT_FALSE(QFileInfo::exists(dir.file("o.jpg")));
}

TEST(CropPicture, LargeAndSmallPartsHoldTheSamePixelsAsACopy) {
    struct Case {
        subimages::CropRect rect;
    };
    const Case cases[] = {
        {{20, 10, 380, 290, 360, 280}},    // most of the picture: shares the pixels
        {{26, 26, 60, 60, 33, 33}},        // small, size one less than right - left: copied
        {{399, 299, 100, 50, -299, -249}}, // dragged upwards and to the left
    };
    for (const Case& c : cases) {
        imaging::Picture source = test::positionPicture(400, 300);
        auto part = subimages::cropPicture(source, c.rect);
        ASSERT_TRUE(part.ok());
        const auto r = subimages::normalisedToPicture(c.rect, QSize(400, 300));
        auto copy =
            imaging::copyRect(source, r->width, r->height, r->left, r->top, r->right, r->bottom);
        ASSERT_TRUE(copy.ok());
        // Changing and then dropping the source leaves the part as it was.
        source.mutableImage().fill(Qt::black);
        source = imaging::Picture();
        EXPECT_EQ(part->image(), copy->image()) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(part->image().pixel(0, 0), test::positionColour(r->left, r->top));
    }
}

// The result's size is checked before anything is allocated, and a part is
// shared with the photo only where it lies inside it: a rectangle whose size
// exceeds its clipped corners is copied, white beyond the photo.
TEST(CropPicture, ResultSizeIsCheckedAndNothingIsReadBeyondThePhoto) {
    const imaging::Picture source = test::positionPicture(40, 30);
    const auto huge = subimages::cropPicture(source, {0, 0, 20, 20, 20000, 20000});
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().kind, ErrorKind::Failed);
    EXPECT_EQ(huge.message(),
              "Der Ausschnitt wäre zu groß (20000 x 20000 Pixel; höchstens 268 Megapixel).");

    const auto wide = subimages::cropPicture(source, {0, 0, 20, 20, 60, 20});
    ASSERT_TRUE(wide.ok());
    const QImage& image = wide->image();
    ASSERT_EQ(image.size(), QSize(60, 20));
    EXPECT_EQ(image.pixel(5, 5), test::positionColour(5, 5));
    EXPECT_EQ(image.pixel(25, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 19), qRgb(255, 255, 255));
}
