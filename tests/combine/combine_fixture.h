#pragma once
// A workspace in a temporary folder with fakes for the main window's parts, so
// that the combination runs as on the combined-image page with scripted answers.

#include "combine/combiner.h"
#include "imaging/imaging.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace triptona::test {

// What the combination asks of the views: the combined document's display
// requests, and the slots whose views are to drop their pictures.
struct ViewRequests {
    explicit ViewRequests(combine::CombinedDocument& document) {
        QObject::connect(&document, &combine::CombinedDocument::fitModeRequested,
                         [this](bool fit) { fitModes.push_back(fit); });
        QObject::connect(&document, &combine::CombinedDocument::repaintRequested,
                         [this] { ++repaints; });
    }
    combine::Combiner::SlotDeletedFn slotDeleted() {
        return [this](Slot slot) { cleared.push_back(slot); };
    }

    std::vector<bool> fitModes;
    int repaints = 0;
    std::vector<Slot> cleared;
};

// A small JPEG whose frame header claims claimedW x claimedH: the header
// alone passes for a huge picture.
inline void writeJpegClaiming(const QString& path, int claimedW, int claimedH) {
    Result<QByteArray> jpeg = imaging::encode(imaging::Picture::filled(64, 64));
    ASSERT_TRUE(jpeg.ok());
    QByteArray bytes = *jpeg;
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    bytes[sof + 5] = char(claimedH >> 8), bytes[sof + 6] = char(claimedH & 0xFF);
    bytes[sof + 7] = char(claimedW >> 8), bytes[sof + 8] = char(claimedW & 0xFF);
    ASSERT_TRUE(imaging::writeFileAtomically(path, bytes).ok());
}

class CombineTest : public ::testing::Test, public Harness {
protected:
    CombineTest() : Harness(Page::Combined) {
        state.folders = ProgramFolders::portable(tmp.path());
        state.starting = false;
        state.settings.alwaysEqualiseHeights = false;
        chooseArrangement(state.settings, Arrangement::Row);
        QDir().mkpath(workspacePath(state.folders.workDir, QString()));
    }

    // Writes a slot file of one colour.
    void writeSlot(Slot slot, int w, int h, QRgb colour = qRgb(128, 128, 128)) {
        writeJpeg(state.slotFile(slot), w, h, colour, 100);
    }

    imaging::ProbeInfo combinedSize() const {
        Result<imaging::ProbeInfo> info = imaging::probe(state.combinedFile());
        EXPECT_TRUE(info.ok()) << info.message().toStdString();
        return info.ok() ? *info : imaging::ProbeInfo{};
    }
    // Runs what opening the combined-image page runs, as one handler.
    void openCombinedPage() {
        runHandler(messages, [&] { combiner.combineOnPageOpen(maxEdge); });
    }

    TempDir tmp;
    int maxEdge = 640;                  // the output's longest side the width check uses
    combine::CombinedDocument document; // the picture the view would show
    ViewRequests views{document};
    combine::CombineState result;
    combine::Combiner combiner{context, document, result, views.slotDeleted()};
};

// True when the colours differ by at most tolerance in every channel (JPEG).
inline bool near(QRgb a, QRgb b, int tolerance = 12) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace triptona::test
