// The slot document on its own: loading, the undo history that follows every
// change of the picture, the budget the three slots share, the saved mark,
// and the slot file read once.
#include "slots/slot_document.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace triptona;
using namespace triptona::subimages;

namespace {
imaging::Picture plain(int w, int h, QRgb colour = qRgb(120, 100, 80)) {
    return imaging::Picture::filled(w, h, colour);
}
} // namespace

TEST(SlotDocument, LoadKeepsThePictureWhenTheFileIsMissingOrBroken) {
    test::TempDir dir;
    const QString good = dir.file("a.jpg");
    test::writeJpeg(good, 300, 200);
    const char broken[] = "\xff\xd8\xff\xe0 not really a jpeg";
    dir.write("broken.jpg", QByteArray(broken, sizeof broken - 1));
    dir.write("png-named.jpg", [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(40, 30, QImage::Format_RGB32).save(&buffer, "PNG");
        return bytes;
    }());

    SlotDocuments documents;
    SlotDocument& doc = documents[Slot::Left];
    QSignalSpy changed(&doc, &SlotDocument::pictureChanged);
    ASSERT_TRUE(doc.load(good).ok());
    EXPECT_EQ(doc.picture().width(), 300);
    EXPECT_EQ(doc.source(), good);
    EXPECT_EQ(changed.size(), 1);
    // A failure says why and names the file; picture and source stay.
    for (const char* name : {"missing.jpg", "broken.jpg"}) {
        const Status loaded = doc.load(dir.file(name));
        EXPECT_FALSE(loaded.ok()) << name;
        EXPECT_TRUE(loaded.message().contains(QDir::toNativeSeparators(dir.file(name))))
            << loaded.message().toStdString();
        EXPECT_EQ(doc.picture().width(), 300) << name;
        EXPECT_EQ(doc.source(), good) << name;
    }
    EXPECT_EQ(changed.size(), 1);
    // Decoded by content, not by name.
    EXPECT_TRUE(doc.load(dir.file("png-named.jpg")).ok());
    EXPECT_EQ(doc.picture().width(), 40);
    EXPECT_EQ(documents[Slot::Middle].picture().width(), 0); // the other slots stay
}

TEST(SlotDocument, OperationsWithoutAPictureSayInputImageIsEmpty) {
    test::TempDir dir;
    SlotDocuments documents;
    SlotDocument& doc = documents[Slot::Right];
    EXPECT_EQ(doc.turn(90).message(), "Input image is empty");
    EXPECT_EQ(doc.crop({0, 0, 5, 5, 5, 5}).message(), "Input image is empty");
    EXPECT_EQ(doc.save(dir.file("x.jpg")).message(), "Input image is empty");
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.jpg")));
    EXPECT_EQ(doc.undo().error().kind, ErrorKind::Refused);
    EXPECT_EQ(doc.state(dir.file("x.jpg")), SlotState::NotLoaded);
}

// The history is told of every change: whatever replaces the picture ends its
// steps, even a picture that is the very one shown (same pixels, same cache
// key), which a history comparing pictures would take for no change at all.
TEST(SlotDocument, APictureReplacedInAnyWayEndsTheSteps) {
    test::TempDir dir;
    test::writeJpeg(dir.file("a.jpg"), 120, 80);
    struct Case {
        const char* name;
        std::function<void(SlotDocument&)> replace;
        bool samePicture; // the picture shown afterwards is the one shown before
    };
    const Case cases[] = {
        {"the picture shown, put again", [](SlotDocument& d) { d.setPicture(d.picture()); }, true},
        {"reload of the file", [](SlotDocument& d) { ASSERT_TRUE(d.load(d.source()).ok()); },
         false},
        {"cleared, then the same picture back",
         [](SlotDocument& d) {
             const imaging::Picture shown = d.picture();
             d.clear();
             d.setPicture(shown);
         },
         true},
        {"steps forgotten", [](SlotDocument& d) { d.clearHistory(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotDocuments documents;
        SlotDocument& doc = documents[Slot::Middle];
        ASSERT_TRUE(doc.load(dir.file("a.jpg")).ok());
        ASSERT_TRUE(doc.turn(90).value());
        ASSERT_TRUE(doc.turn(12.5).value());
        ASSERT_TRUE(doc.undo().ok());
        ASSERT_TRUE(doc.canUndo() && doc.canRedo());
        const qint64 key = doc.picture().image().cacheKey();

        QSignalSpy history(&doc, &SlotDocument::historyChanged);
        c.replace(doc);
        EXPECT_GE(history.size(), 1);
        EXPECT_FALSE(doc.canUndo());
        EXPECT_FALSE(doc.canRedo());
        EXPECT_EQ(doc.undoSteps() + doc.redoSteps(), 0);
        EXPECT_EQ(doc.undo().error().kind, ErrorKind::Refused);
        EXPECT_EQ(doc.redo().error().kind, ErrorKind::Refused);
        EXPECT_EQ(doc.picture().image().cacheKey() == key, c.samePicture);
        EXPECT_EQ(documents.undoBudget().heldBytes(), 0);
    }
}

TEST(SlotDocument, StepsAreUndoneAndRedoneWithTheirKind) {
    SlotDocuments documents;
    SlotDocument& doc = documents[Slot::Left];
    doc.setPicture(plain(400, 300));
    QSignalSpy changes(&doc, &SlotDocument::pictureChanged);
    const auto lastChange = [&] { return changes.last()[0].value<PictureChange>(); };

    ASSERT_TRUE(doc.turn(-90).value());
    EXPECT_EQ(lastChange(), PictureChange::Turned);
    EXPECT_EQ(doc.pictureSize(), QSize(300, 400));
    ASSERT_TRUE(doc.crop({10, 20, 210, 320, 200, 300}).value());
    EXPECT_EQ(lastChange(), PictureChange::Replaced);
    EXPECT_EQ(doc.pictureSize(), QSize(200, 300));
    // A rectangle beside the picture and a whole turn change nothing.
    EXPECT_FALSE(doc.crop({500, 500, 600, 600, 100, 100}).value());
    EXPECT_FALSE(doc.turn(360).value());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(doc.undoSteps(), 2);

    EXPECT_EQ(doc.undo().value(), StepKind::Crop);
    EXPECT_EQ(lastChange(), PictureChange::Replaced);
    EXPECT_EQ(doc.pictureSize(), QSize(300, 400));
    EXPECT_EQ(doc.undo().value(), StepKind::Turn);
    EXPECT_EQ(lastChange(), PictureChange::Turned);
    EXPECT_EQ(doc.pictureSize(), QSize(400, 300));
    EXPECT_EQ(doc.undo().error().kind, ErrorKind::Refused);
    EXPECT_EQ(doc.redo().value(), StepKind::Turn);
    EXPECT_EQ(doc.redo().value(), StepKind::Crop);
    EXPECT_EQ(doc.pictureSize(), QSize(200, 300));
    EXPECT_FALSE(doc.canRedo());
}

TEST(SlotDocument, TheBudgetOverTheThreeSlotsDropsTheOldestStepOfAny) {
    // A turn by an angle keeps the picture it replaced; each slot starts with
    // a picture of the same size, so the budget holds exactly two of them.
    const qint64 one = plain(200, 200).image().sizeInBytes();
    SlotDocuments documents(2 * one + one / 2);
    for (Slot slot : kAllSlots)
        documents[slot].setPicture(plain(200, 200));
    QSignalSpy leftChanged(&documents[Slot::Left], &SlotDocument::historyChanged);
    QSignalSpy rightChanged(&documents[Slot::Right], &SlotDocument::historyChanged);

    ASSERT_TRUE(documents[Slot::Left].turn(1).value()); // oldest
    ASSERT_TRUE(documents[Slot::Right].turn(1).value());
    EXPECT_EQ(documents.undoBudget().heldBytes(), 2 * one);
    EXPECT_EQ(leftChanged.size(), 1);
    // A third picture: the oldest step, the left slot's, goes, and the left
    // document says so.
    ASSERT_TRUE(documents[Slot::Middle].turn(1).value());
    EXPECT_EQ(documents[Slot::Left].undoSteps(), 0);
    EXPECT_EQ(documents[Slot::Right].undoSteps(), 1);
    EXPECT_EQ(documents[Slot::Middle].undoSteps(), 1);
    EXPECT_EQ(leftChanged.size(), 2);
    EXPECT_FALSE(documents[Slot::Left].canUndo());
    EXPECT_EQ(documents.undoBudget().heldBytes(), 2 * one);

    // A smaller budget drops at once: the right slot's step is the oldest.
    documents.undoBudget().setByteCap(one);
    EXPECT_EQ(documents[Slot::Right].undoSteps(), 0);
    EXPECT_EQ(documents[Slot::Middle].undoSteps(), 1);
    EXPECT_EQ(rightChanged.size(), 2);
    EXPECT_LE(documents.undoBudget().heldBytes(), one);
    // Undone, the middle slot shows its first picture again, which costs
    // nothing while shown; the turned one kept for the redo is larger than
    // the budget and goes at once.
    ASSERT_TRUE(documents[Slot::Middle].undo().ok());
    EXPECT_EQ(documents[Slot::Middle].pictureSize(), QSize(200, 200));
    EXPECT_EQ(documents[Slot::Middle].redoSteps(), 0);
    EXPECT_EQ(documents.undoBudget().heldBytes(), 0);
}

// A slot's scale: kept by crops, turns, undo and redo, written with the slot
// file and read back from it, ended by another picture.
TEST(SlotDocument, TheCalibrationStaysWithThePictureAndItsFile) {
    test::TempDir dir;
    const QString photo = dir.file("foto.jpg");
    test::writeJpeg(photo, 300, 200);
    SlotDocuments documents;
    SlotDocument& doc = documents[Slot::Left];
    QSignalSpy changed(&doc, &SlotDocument::calibrationChanged);
    ASSERT_TRUE(doc.load(photo).ok());
    EXPECT_EQ(doc.calibration(), 0);
    doc.setCalibration(12.5);
    EXPECT_EQ(changed.size(), 1);

    ASSERT_TRUE(doc.crop({10, 10, 210, 160}).ok());
    ASSERT_TRUE(doc.turn(90).ok());
    ASSERT_TRUE(doc.turn(12.5).ok());
    ASSERT_TRUE(doc.undo().ok());
    ASSERT_TRUE(doc.undo().ok());
    ASSERT_TRUE(doc.redo().ok());
    EXPECT_EQ(doc.calibration(), 12.5);

    // Saved with the slot file, read back with it; a change of the scale
    // alone makes the slot differ from its file.
    const QString slotFile = dir.file("links.jpg");
    ASSERT_TRUE(doc.save(slotFile).ok());
    EXPECT_EQ(doc.state(slotFile), SlotState::Ready);
    doc.setCalibration(10);
    EXPECT_EQ(doc.state(slotFile), SlotState::Loaded);
    doc.setCalibration(12.5);
    EXPECT_EQ(doc.state(slotFile), SlotState::Ready);
    SlotDocument& other = documents[Slot::Right];
    ASSERT_TRUE(other.load(slotFile).ok());
    EXPECT_EQ(other.calibration(), 12.5);
    const auto read = imaging::readPictureFile(slotFile);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(documents[Slot::Middle].load(*read).ok());
    EXPECT_EQ(documents[Slot::Middle].calibration(), 12.5);

    // Another photo, a picture set from elsewhere or a clear end it.
    for (const std::function<void()>& replace : std::vector<std::function<void()>>{
             [&] { ASSERT_TRUE(other.load(photo).ok()); }, [&] { other.setPicture(plain(20, 20)); },
             [&] { other.clear(); }}) {
        ASSERT_TRUE(other.load(slotFile).ok());
        replace();
        EXPECT_EQ(other.calibration(), 0);
    }
    // A file without one, and one whose scale is for another size, give none.
    doc.setCalibration(0);
    ASSERT_TRUE(doc.save(slotFile).ok());
    ASSERT_TRUE(other.load(slotFile).ok());
    EXPECT_EQ(other.calibration(), 0);
}

TEST(PictureFile, IsReadOnceAndWordedAsTheFileReadersWordIt) {
    test::TempDir dir;
    test::writeJpeg(dir.file("good.jpg"), 64, 48);
    const QByteArray whole = dir.read("good.jpg");
    dir.write("half.jpg", whole.left(whole.size() / 2));
    dir.write("text.jpg", "kein Bild");
    dir.write("empty.jpg", "");
    QDir().mkpath(dir.file("folder.jpg"));
    for (const char* name :
         {"good.jpg", "missing.jpg", "half.jpg", "text.jpg", "empty.jpg", "folder.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = dir.file(QString::fromLatin1(name));
        const Result<imaging::ProbeInfo> probed = imaging::probe(path);
        const Result<imaging::PictureFile> read = imaging::readPictureFile(path);
        ASSERT_EQ(read.ok(), probed.ok()) << read.message().toStdString();
        if (!probed.ok()) {
            EXPECT_EQ(read.message(), probed.message());
            continue;
        }
        EXPECT_EQ(read->path, path);
        EXPECT_EQ(read->bytes, dir.read(QString::fromLatin1(name)));
        EXPECT_EQ(QSize(read->info.width, read->info.height), QSize(probed->width, probed->height));
        EXPECT_EQ(read->info.bytes, probed->bytes);

        const Result<imaging::Picture> decoded = imaging::decode(path);
        const Result<imaging::Picture> fromBytes = imaging::decodePictureFile(*read);
        ASSERT_EQ(fromBytes.ok(), decoded.ok());
        if (decoded.ok())
            EXPECT_EQ(fromBytes->image(), decoded->image());
        else
            EXPECT_EQ(fromBytes.message(), decoded.message());
    }
}
