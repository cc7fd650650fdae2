#include "thumbscommand.h"

#include "picturelist.h"
#include "thumbnailcache.h"
#include "thumbnailloader.h"

#include "core/filewriter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <optional>

namespace triptona::browse {

namespace {

struct ThumbsArgs {
    QString dir;
    QString outDir;
    int size = 0;
};

std::optional<ThumbsArgs> parse(const QStringList& args, QTextStream& err) {
    ThumbsArgs parsed;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--size") || a == QLatin1String("--out")) && i + 1 < args.size()) {
            const QString value = args.at(++i);
            if (a == QLatin1String("--out")) {
                parsed.outDir = value;
            } else {
                bool ok = false;
                parsed.size = value.toInt(&ok);
                if (!ok || parsed.size < 1 || parsed.size > 4096) {
                    err << "thumbs: --size wants a pixel edge from 1 to 4096\n";
                    return std::nullopt;
                }
            }
        } else if (!a.startsWith(QLatin1String("--")) && parsed.dir.isEmpty()) {
            parsed.dir = a;
        } else {
            err << "thumbs: unexpected argument " << a << '\n';
            return std::nullopt;
        }
    }
    if (parsed.dir.isEmpty() || parsed.size == 0) {
        err << "usage: triptona-cli thumbs DIR --size N [--out DIR2]\n";
        return std::nullopt;
    }
    if (!QFileInfo(parsed.dir).isDir()) {
        err << "thumbs: " << parsed.dir << " is no directory\n";
        return std::nullopt;
    }
    if (!parsed.outDir.isEmpty() && !QDir().mkpath(parsed.outDir)) {
        err << "thumbs: cannot create " << parsed.outDir << '\n';
        return std::nullopt;
    }
    return parsed;
}

} // namespace

int runThumbsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const std::optional<ThumbsArgs> parsed = parse(args, err);
    if (!parsed)
        return 2;
    const QDir dir(parsed->dir);
    const QStringList names = listPictures(dir.absolutePath());
    QStringList paths;
    for (const QString& name : names)
        paths << dir.absoluteFilePath(name);

    int made = 0;
    int failed = 0;
    ThumbnailLoader loader; // no cache: every thumbnail is made from its picture
    QEventLoop loop;
    QObject::connect(&loader, &ThumbnailLoader::thumbnailReady,
                     [&](int index, const QImage& image, const QString& failure) {
                         const QString& name = names.at(index);
                         if (image.isNull()) {
                             err << name << ": " << failure << '\n';
                             ++failed;
                             return;
                         }
                         if (!parsed->outDir.isEmpty()) {
                             const QString target = QDir(parsed->outDir).filePath(
                                 QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
                             const QByteArray png = encodePng(image);
                             const Status written =
                                 png.isEmpty()
                                     ? Status(Error{target + QStringLiteral(": kein PNG erzeugt")})
                                     : writeFileAtomically(target, png);
                             if (!written.ok()) {
                                 err << written.message() << '\n';
                                 ++failed;
                                 return;
                             }
                         }
                         ++made;
                     });
    QObject::connect(&loader, &ThumbnailLoader::finished, &loop, &QEventLoop::quit);
    if (!paths.isEmpty()) {
        loader.request(paths, parsed->size);
        loop.exec();
    }
    out << made << '\n';
    out.flush();
    err.flush();
    return failed == 0 ? 0 : 1;
}

} // namespace triptona::browse
