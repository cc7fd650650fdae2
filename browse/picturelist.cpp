#include "picturelist.h"

#include <QDir>

#include <algorithm>

namespace triptona::browse {

bool isListedPicture(const QFileInfo& entry) {
    return entry.isFile() && entry.fileName().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

QStringList listPictures(const QString& dir) {
    QStringList names;
    if (dir.isEmpty())
        return names;
    const QDir folder(dir);
    if (!folder.exists())
        return names;
    // QDir matches name filters without regard to letter case; the file test
    // below keeps folders named "*.jpg" out.
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::NoSort);
    names.reserve(entries.size());
    for (const QFileInfo& entry : entries)
        if (isListedPicture(entry))
            names << entry.fileName();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace triptona::browse
