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
// the owner's data added later keeps them.
TEST(ScaleData, WrittenAndReadBack) {
    const QByteArray jpeg = markedJpeg();
    EXPECT_TRUE(readScales(jpeg, 48, 32).empty());
    const PartScales parts{{QRect(0, 0, 20, 32), 12.345678901234567},
                           {QRect(20, 0, 28, 16), 0},
                           {QRect(20, 16, 28, 16), 0.5}};
    const auto tagged = withScales(jpeg, parts);
    ASSERT_TRUE(tagged.ok()) << tagged.message().toStdString();
    EXPECT_EQ(readScales(*tagged, 48, 32), parts);
    EXPECT_EQ(decodeMemory(*tagged)->image(), decodeMemory(jpeg)->image());
    const auto owned = withOwnerData(*tagged, {"(c) Mia", "Mia", {}});
    EXPECT_EQ(readScales(*owned, 48, 32), parts);
    // Written anew: replaced, and removed by none calibrated.
    const PartScales one{{QRect(0, 0, 48, 32), 7.5}};
    EXPECT_EQ(readScales(*withScales(*owned, one), 48, 32), one);
    EXPECT_EQ(calibrationOf(one, 48, 32), 7.5);
    EXPECT_EQ(calibrationOf(one, 32, 48), 0);
    EXPECT_EQ(calibrationOf(parts, 48, 32), 0);
    EXPECT_TRUE(readScales(*withScales(*owned, {{QRect(0, 0, 48, 32), 0}}), 48, 32).empty());
    EXPECT_EQ(test::metadataOf(*withScales(*owned, {}))["Exif.Image.Artist"], "Mia");
    EXPECT_TRUE(readScales(QByteArray("not a picture"), 48, 32).empty());
}

// Entries the program would not write are dropped one by one: the picture is
// read, and the part they describe gets no bar.
TEST(ScaleData, ForgedEntriesAreDroppedEachOnItsOwn) {
    const QByteArray jpeg = markedJpeg(); // 48 x 32
    const PartScale good{QRect(0, 0, 10, 10), 5};
    const struct {
        const char* name;
        std::string entry;
    } forged[] = {
        {"four numbers", "0 0 10 10"},
        {"six numbers", "0 0 10 10 5 1"},
        {"negative size", "0 0 -10 10 5"},
        {"negative place", "-1 0 10 10 5"},
        {"empty rectangle", "0 0 0 0 10"},
        {"no height", "0 0 10 0 10"},
        {"beyond the right edge", "40 0 10 10 5"},
        {"beyond the bottom", "0 30 10 10 5"},
        {"left plus width past int", "2147483600 0 2000 10 5"},
        {"enormous", "0 0 2000000000 10 5"},
        {"past 64 bits", "0 0 99999999999999999999 10 5"},
        {"not a number", "0 0 10 10 fünf"},
        {"infinite", "0 0 10 10 inf"},
        {"not a number at all", "0 0 10 10 nan"},
        {"negative scale", "0 0 10 10 -5"},
        {"beyond a million", "0 0 10 10 2e6"},
        {"below a ten-thousandth", "0 0 10 10 0.00009"},
        {"a denormal", "0 0 10 10 1e-310"},
        {"1e-306", "0 0 10 10 1e-306"},
        {"1e-12", "0 0 10 10 1e-12"},
    };
    for (const auto& f : forged) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(readScales(test::withRawScaleEntries(jpeg, {f.entry}), 48, 32).empty());
        EXPECT_EQ(readScales(test::withRawScaleEntries(jpeg, {f.entry, "0 0 10 10 5"}), 48, 32),
                  PartScales{good});
    }
    // The ends of the range and the whole picture are kept; blanks are no fault.
    EXPECT_EQ(readScales(test::withRawScaleEntries(
                             jpeg, {" 1 2  3 4 2.5 ", "0 0 48 32 0.0001", "38 22 10 10 1000000"}),
                         48, 32),
              (PartScales{{QRect(1, 2, 3, 4), 2.5},
                          {QRect(0, 0, 48, 32), 0.0001},
                          {QRect(38, 22, 10, 10), 1e6}}));
}

// The program's property under its prefix but another namespace is not its
// own: it is not read, and reading such a file leaves the prefix to the
// program for what it writes next.
TEST(ScaleData, AForeignNamespaceIsNotOurs) {
    const QByteArray jpeg = markedJpeg();
    const auto packet = [](const char* uri) {
        return std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                           "<rdf:Description rdf:about=\"\" xmlns:triptona=\"") +
               uri +
               "\"><triptona:Parts><rdf:Seq><rdf:li>0 0 10 10 5</rdf:li></rdf:Seq>"
               "</triptona:Parts></rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    const QByteArray foreign = test::withXmpPacket(jpeg, packet("https://example.org/other/"));
    EXPECT_TRUE(readScales(foreign, 48, 32).empty());
    const PartScales ours{{QRect(0, 0, 10, 10), 5}};
    // The same property in the program's namespace under another prefix is read.
    std::string renamed = packet("https://petrovia.org/ns/triptona/1.0/");
    for (std::size_t at; (at = renamed.find("triptona:")) != std::string::npos;)
        renamed.replace(at, 9, "own:");
    renamed.replace(renamed.find("xmlns:triptona="), 15, "xmlns:own=");
    EXPECT_EQ(readScales(test::withXmpPacket(jpeg, renamed), 48, 32), ours);
    // Written into the foreign file: the foreign entry is gone, ours stands
    // under the program's namespace.
    const auto tagged = withScales(foreign, {{QRect(0, 0, 20, 20), 7}});
    ASSERT_TRUE(tagged.ok()) << tagged.message().toStdString();
    EXPECT_EQ(readScales(*tagged, 48, 32), (PartScales{{QRect(0, 0, 20, 20), 7}}));
    EXPECT_NE(QByteArray(*tagged).indexOf("https://petrovia.org/ns/triptona/1.0/"), -1);
    EXPECT_EQ(QByteArray(*tagged).indexOf("https://example.org/other/"), -1);
}

} // namespace
} // namespace triptona::imaging
