// The owner's data written into a JPEG in memory: read back as photo
// managers read it, with nothing of the picture changed.

#include "imaging/imaging.h"
#include "imaging/metadata.h"
#include "tests/support/metadata.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace triptona::imaging {
namespace {

QByteArray markedJpeg() {
    const auto bytes = encode(Picture::filled(48, 32, qRgb(120, 90, 60)),
                              {.quality = 90, .comment = QByteArray(kExportMark)});
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : QByteArray();
}

TEST(OwnerData, WrittenAsExifAndXmpAndReadBack) {
    const struct {
        const char* name;
        OwnerData owner;
    } cases[] = {
        {"umlauts", {"© Jürgen Müller", "Jürgen", "Dactylioceras commune, Holzmaden, 5 cm"}},
        // Texts exiv2 would otherwise parse: a language prefix, XML's own characters.
        {"look like syntax",
         {"lang=de <Rechte> & \"mehr\"", "type=Bag a", "lang=\"en\" Ammonit <5 cm>"}},
        {"copyright alone", {"(c) Mia", {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = markedJpeg();
        const auto tagged = withOwnerData(jpeg, c.owner);
        ASSERT_TRUE(tagged.ok()) << tagged.message().toStdString();
        auto read = test::metadataOf(*tagged);
        const auto expect = [&](const std::string& key, const QString& text, bool langAlt) {
            if (text.isEmpty()) {
                EXPECT_EQ(read.count(key), 0u) << key;
                return;
            }
            const std::string value = text.toStdString();
            EXPECT_EQ(read[key], langAlt ? "lang=\"x-default\" " + value : value) << key;
        };
        expect("Exif.Image.Copyright", c.owner.copyright, false);
        expect("Exif.Image.Artist", c.owner.artist, false);
        expect("Xmp.dc.rights", c.owner.copyright, true);
        expect("Xmp.dc.creator", c.owner.artist, false);
        expect("Xmp.dc.description", c.owner.description, true);

        // The picture and the program's mark stay; the XMP packet carries no
        // padding: the data costs little more than its text.
        const auto info = probeMemory(*tagged);
        ASSERT_TRUE(info.ok());
        EXPECT_TRUE(info->exportMark);
        EXPECT_EQ(decodeMemory(*tagged)->image(), decodeMemory(jpeg)->image());
        const qint64 text =
            (c.owner.copyright.toUtf8().size() + c.owner.artist.toUtf8().size()) * 2 +
            c.owner.description.toUtf8().size();
        EXPECT_LT(tagged->size() - jpeg.size(), text + 1200);
    }
}

TEST(OwnerData, EmptyDataLeavesTheBytesAndOtherFilesAreRefused) {
    const QByteArray jpeg = markedJpeg();
    EXPECT_EQ(*withOwnerData(jpeg, {}), jpeg);
    for (const QByteArray& notJpeg :
         {QByteArray("not a picture at all"), jpeg.left(20), QByteArray()}) {
        const auto tagged = withOwnerData(notJpeg, {"(c) Mia", "Mia", {}});
        ASSERT_FALSE(tagged.ok());
        EXPECT_TRUE(tagged.message().startsWith("Copyright, Alias und Angaben"))
            << tagged.message().toStdString();
    }
}

// The scales of a picture's parts survive the trip through the file, and
// the owner's data added later keeps them; entries the program would not
// write are not trusted.
TEST(ScaleData, WrittenAndReadBack) {
    const QByteArray jpeg = markedJpeg();
    EXPECT_TRUE(readScales(jpeg).empty());
    const PartScales parts{{QRect(0, 0, 20, 32), 12.345678901234567},
                           {QRect(20, 0, 28, 16), 0},
                           {QRect(20, 16, 28, 16), 0.5}};
    const auto tagged = withScales(jpeg, parts);
    ASSERT_TRUE(tagged.ok()) << tagged.message().toStdString();
    EXPECT_EQ(readScales(*tagged), parts);
    EXPECT_EQ(decodeMemory(*tagged)->image(), decodeMemory(jpeg)->image());
    const auto owned = withOwnerData(*tagged, {"(c) Mia", "Mia", {}});
    EXPECT_EQ(readScales(*owned), parts);
    // Written anew: replaced, and removed by none calibrated.
    const PartScales one{{QRect(0, 0, 48, 32), 7.5}};
    EXPECT_EQ(readScales(*withScales(*owned, one)), one);
    EXPECT_EQ(calibrationOf(one, 48, 32), 7.5);
    EXPECT_EQ(calibrationOf(one, 32, 48), 0);
    EXPECT_EQ(calibrationOf(parts, 48, 32), 0);
    EXPECT_TRUE(readScales(*withScales(*owned, {{QRect(0, 0, 48, 32), 0}})).empty());
    EXPECT_EQ(test::metadataOf(*withScales(*owned, {}))["Exif.Image.Artist"], "Mia");

    const struct {
        const char* name;
        std::vector<std::string> entries;
    } untrusted[] = {
        {"four numbers", {"0 0 10 10"}},
        {"six numbers", {"0 0 10 10 5 1"}},
        {"negative size", {"0 0 -10 10 5"}},
        {"enormous", {"0 0 2000000000 10 5"}},
        {"not a number", {"0 0 10 10 fünf"}},
        {"infinite", {"0 0 10 10 inf"}},
        {"beyond a million", {"0 0 10 10 2e6"}},
        {"one good, one bad", {"0 0 10 10 5", "10 0 10 10 x"}},
    };
    for (const auto& u : untrusted) {
        SCOPED_TRACE(u.name);
        EXPECT_TRUE(readScales(test::withRawScaleEntries(jpeg, u.entries)).empty());
    }
    EXPECT_EQ(readScales(test::withRawScaleEntries(jpeg, {" 1 2  3 4 2.5 "})),
              (PartScales{{QRect(1, 2, 3, 4), 2.5}}));
    EXPECT_TRUE(readScales(QByteArray("not a picture")).empty());
}

} // namespace
} // namespace triptona::imaging
