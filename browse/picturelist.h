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

// How many pictures in dir are left out of those lists because their name is
// not valid UTF-8: names the system holds as bytes Qt cannot name, so it
// neither lists nor opens them. Counted are names ending in ".jpg" in any
// letter case that are, or link to, files. Always 0 on Windows, whose names
// are UTF-16, and when dir names no directory.
int countUnnamedPictures(const QString& dir);

} // namespace triptona::browse
