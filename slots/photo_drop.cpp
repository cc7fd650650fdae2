/*
 * Turns a drop target into a slot and a drag's MIME data into one readable local photo path, as
 * plain checks with no side effects.
 */
#include "photo_drop.h"

#include "imaging/imaging.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace triptona::subimages {

std::optional<Slot> dropSlot(Page page, Arrangement arrangement) {
    const bool single = arrangement == Arrangement::Single;
    switch (page) {
    case Page::Left: return single ? std::nullopt : std::optional(Slot::Left);
    case Page::Middle: return Slot::Middle;
    case Page::Right: return single ? std::nullopt : std::optional(Slot::Right);
    // Pages other than the three slot pages take no photo.
    default: return std::nullopt;
    }
}

QString droppedPhoto(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    // Several URLs are refused rather than taking the first.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    if (!imaging::readableExtensions().contains(QFileInfo(path).suffix().toLower()))
        return {};
    return path;
}

} // namespace triptona::subimages
