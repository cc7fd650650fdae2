#pragma once
// The crop and the save of a slot picture, shared by the slot document and
// the command line.

#include "core/result.h"
#include "imaging/imaging.h"
#include "slot_geometry.h"

#include <optional>

namespace triptona::subimages {

// The crop of a slot picture as a selection takes it: the rectangle ordered
// and clipped, then copied at full resolution. Refused when the rectangle
// covers no pixel of the picture ("Das Rechteck liegt außerhalb des Bildes
// (WxH)"); failed, before anything is allocated, when the result's size
// exceeds the pixel cap.
Result<imaging::Picture> cropPicture(const imaging::Picture& picture, const CropRect& rect);

// Writes a slot picture: JPEG quality 100, smoothing 0, replacing the file;
// with its calibration (pixels per mm) in its metadata when one is given.
Status writeSlotJpeg(const imaging::Picture& picture, const QString& path, double pxPerMm = 0);

// The calibration a slot file's bytes carry for its picture of width x
// height (imaging::calibrationOf); 0 without one.
double slotCalibration(QByteArrayView bytes, int width, int height);

} // namespace triptona::subimages
