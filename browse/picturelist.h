#pragma once
// Which entries of a folder the directory views list: files whose names end
// in ".jpg" in any letter case. Folders are never listed, even when their name
// ends in ".jpg"; ".jpeg" and other pictures are not listed either.

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace triptona::browse {

// True when the entry is a listed picture.
bool isListedPicture(const QFileInfo& entry);

// The listed pictures in dir, sorted by file name without regard to letter
// case; empty when dir names no directory.
QFileInfoList listPictureEntries(const QString& dir);
// Their names, with extension.
QStringList listPictures(const QString& dir);

} // namespace triptona::browse
