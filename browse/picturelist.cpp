#include "picturelist.h"

#include <QDir>

#include <algorithm>

namespace triptona::browse {

bool isListedPicture(const QFileInfo& entry) {
    return entry.isFile() && entry.fileName().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

QFileInfoList listPictureEntries(const QString& dir) {
    QFileInfoList listed;
    if (dir.isEmpty())
        return listed;
    const QDir folder(dir);
    if (!folder.exists())
        return listed;
    // QDir matches name filters without regard to letter case; the file test
    // below keeps folders named "*.jpg" out.
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::NoSort);
    listed.reserve(entries.size());
    for (const QFileInfo& entry : entries)
        if (isListedPicture(entry))
            listed << entry;
    std::sort(listed.begin(), listed.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int c = QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.fileName() < b.fileName();
    });
    return listed;
}

QStringList listPictures(const QString& dir) {
    QStringList names;
    for (const QFileInfo& entry : listPictureEntries(dir))
        names << entry.fileName();
    return names;
}

} // namespace triptona::browse
