#pragma once
// Which entries of a folder the directory views list. The original-directory
// view lists every picture type the program reads (imaging's
// readableExtensions: ".jpg", ".jpeg", ".jpe", ".heic", ".heif", ".tif",
// ".tiff", ".png" in any letter case), the output view the JPEGs the program
// stores (".jpg" and ".jpeg"). Only files are listed, or links to files:
// never folders, even when their name ends in ".jpg", nor pipes or devices.

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace triptona::browse {

enum class Listing {
    Originals, // the photos to load: every type the program reads
    Stored,    // the stored pictures: JPEGs
};

// True when the entry is a listed picture.
bool isListedPicture(const QFileInfo& entry, Listing listing = Listing::Originals);

// The listed pictures in dir, sorted by file name without regard to letter
// case; empty when dir names no directory.
QFileInfoList listPictureEntries(const QString& dir, Listing listing = Listing::Originals);
// Their names, with extension.
QStringList listPictures(const QString& dir, Listing listing = Listing::Originals);

// How many pictures in dir are left out of those lists because their name is
// not valid UTF-8: names the system holds as bytes Qt cannot name, so it
// neither lists nor opens them. Counted are names with the listing's
// extensions that are, or link to, files. Always 0 on Windows, whose names
// are UTF-16, and when dir names no directory.
int countUnnamedPictures(const QString& dir, Listing listing = Listing::Originals);

} // namespace triptona::browse
