#pragma once
// Shared pieces of the slot tests: the main window's slot parts in memory
// (three documents and the views showing them), and pictures made in code.

#include "slot_pictures.h"
#include "slots/slot_document.h"
#include "slots/widgets/slot_controller.h"
#include "slots/widgets/slot_view.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <memory>
#include <vector>

namespace triptona::test {

// What the main window gives the slot controller.
class FakeHost {
public:
    FakeHost() {
        for (Slot s : kAllSlots)
            views[std::size_t(index(s))].reset(subimages::createSlotView(documents[s]));
    }
    subimages::SlotView& slotView(Slot slot) { return *views[std::size_t(index(slot))]; }
    subimages::SlotController::Parts parts() {
        return {documents,
                {views[0].get(), views[1].get(), views[2].get()},
                [this] { return selected; },
                [this] { ++combinedCleared; }};
    }

    subimages::SlotDocuments documents;
    std::array<std::unique_ptr<subimages::SlotView>, 3> views;
    QString selected; // full path, as the original-directory view gives it
    int combinedCleared = 0;
};

// Everything a controller test needs, with the workspace in a temporary folder.
struct SlotWorld : Harness {
    SlotWorld() : Harness(Page::Original) {
        state.folders = ProgramFolders::portable(dir.path());
        state.inDir = dir.dirText() + QStringLiteral("fotos/");
        QDir().mkpath(dir.path() + QStringLiteral("/temp"));
        QDir().mkpath(dir.path() + QStringLiteral("/fotos"));
        state.starting = false;
        state.dirsValid = true;
    }
    subimages::SlotView& view(Slot s) { return host.slotView(s); }
    subimages::SlotDocument& doc(Slot s) { return host.documents[s]; }
    QString photo(const QString& name) const { return state.inDir + name; }
    const subimages::CropSelection& crop() const { return controller.cropSelection(); }

    TempDir dir;
    FakeHost host;
    subimages::SlotController controller{context, host.parts()};
};

} // namespace triptona::test
