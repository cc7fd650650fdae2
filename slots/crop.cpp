#include "crop.h"

namespace triptona::subimages {

std::optional<Result<imaging::Picture>> cropPicture(const imaging::Picture& picture,
                                                    const CropRect& rect) {
    if (picture.isEmpty())
        return Result<imaging::Picture>(Error{imaging::kEmptyImageMessage});
    const auto r = normalisedToPicture(rect, QSize(picture.width(), picture.height()));
    if (!r)
        return std::nullopt;
    return imaging::copyRect(picture, r->width, r->height, r->left, r->top, r->right, r->bottom);
}

Status writeSlotJpeg(const imaging::Picture& picture, const QString& path) {
    if (picture.isEmpty())
        return Error{imaging::kEmptyImageMessage};
    return imaging::encodeToFile(picture, path, imaging::EncodeOptions{100, 0});
}

} // namespace triptona::subimages
