#pragma once
// The decisions behind dropping a photo onto a slot's tab or page: which slot
// a page stands for and which file a drop carries. Plain values in and out;
// the main window's drop handling asks them on every drag move.

#include "core/frame.h"
#include "core/settings.h"

#include <optional>

class QMimeData;

namespace triptona::subimages {

// The slot a photo dropped onto page goes into: the slot of a slot page, none
// for the other pages. In single-image mode only the middle slot takes a
// photo, as only its load entry is enabled there.
std::optional<Slot> dropSlot(Page page, Arrangement arrangement);

// The full local path of the one photo a drag carries: exactly one URL, a
// local file whose extension is one the program reads (imaging's
// readableExtensions, any letter case). Empty
// for no URL, several URLs, a remote URL or another file type. Looks at the
// name only; a file that cannot be read is reported by the load.
QString droppedPhoto(const QMimeData& data);

} // namespace triptona::subimages
