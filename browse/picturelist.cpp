#include "picturelist.h"

#include "imaging/imaging.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace triptona::browse {

namespace {

const QStringList& extensionsOf(Listing listing) {
    static const QStringList stored{QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return listing == Listing::Stored ? stored : imaging::readableExtensions();
}

// Whether the name after its last dot is one of the listing's extensions.
bool hasListedExtension(const QString& name, Listing listing) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && extensionsOf(listing).contains(name.mid(dot + 1).toLower());
}

} // namespace

bool isListedPicture(const QFileInfo& entry, Listing listing) {
    // isFile: a regular file, or a link to one; never a folder, pipe or device.
    return entry.isFile() && hasListedExtension(entry.fileName(), listing);
}

QFileInfoList listPictureEntries(const QString& dir, Listing listing) {
    QFileInfoList listed;
    if (dir.isEmpty())
        return listed;
    const QDir folder(dir);
    if (!folder.exists())
        return listed;
    // QDir matches name filters without regard to letter case; the file test
    // below keeps folders named "*.jpg" out.
    QStringList filters;
    for (const QString& extension : extensionsOf(listing))
        filters << QStringLiteral("*.") + extension;
    const QFileInfoList entries = folder.entryInfoList(filters, QDir::Files, QDir::NoSort);
    // Sorted by name without regard to letter case, then by code point; each
    // name is taken out of its entry once, not at every comparison.
    std::vector<std::pair<QString, qsizetype>> order;
    order.reserve(static_cast<std::size_t>(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (isListedPicture(entries.at(i), listing))
            order.emplace_back(entries.at(i).fileName(), i);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    listed.reserve(static_cast<qsizetype>(order.size()));
    for (const auto& [name, i] : order)
        listed << entries.at(i);
    return listed;
}

QStringList listPictures(const QString& dir, Listing listing) {
    QStringList names;
    for (const QFileInfo& entry : listPictureEntries(dir, listing))
        names << entry.fileName();
    return names;
}

int countUnnamedPictures(const QString& dir, Listing listing) {
#ifdef Q_OS_UNIX
    if (dir.isEmpty())
        return 0;
    DIR* folder = ::opendir(QFile::encodeName(dir).constData());
    if (!folder)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        // The extension is ASCII, whatever the bytes before it.
        const qsizetype dot = name.lastIndexOf('.');
        if (dot < 0 || !hasListedExtension(QString::fromLatin1(name.mid(dot)), listing))
            continue;
        // A name Qt can name comes back as it went in.
        if (QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            ++count;
    }
    ::closedir(folder);
    return count;
#else
    Q_UNUSED(dir);
    Q_UNUSED(listing);
    return 0;
#endif
}

} // namespace triptona::browse
