/*
 * Runs the thumbs command. It checks the arguments against kThumbsSyntax, checks the directory,
 * creates the output folder, lists the pictures and feeds their paths to a ThumbnailLoader that
 * has no cache. It then waits in a local event loop until the loader's finished signal. Each
 * result is handled on this thread: it is counted, reported on err, or encoded and written under a
 * name that thumbnailFileNames() chose in advance, at the same index as its picture.
 */
#include "thumbscommand.h"

#include "picturelist.h"
#include "thumbnailcache.h"
#include "thumbnailloader.h"

#include "core/cli.h"
#include "core/filewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Browse)
};

} // namespace

namespace triptona::browse {

const CliSyntax kThumbsSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "thumbs VERZEICHNIS --size N [--out ZIEL]"),
    .summary = QT_TRANSLATE_NOOP(
        "Cli", "Macht die Miniaturbilder eines Verzeichnisses wie die Übersichten"),
    .help = {{QT_TRANSLATE_NOOP("Cli", "VERZEICHNIS"),
              QT_TRANSLATE_NOOP("Cli", "das Verzeichnis; gelesen werden seine .jpg-Dateien")},
             {QT_TRANSLATE_NOOP("Cli", "--size N"),
              QT_TRANSLATE_NOOP("Cli",
                                "Kantenlänge der Miniaturbilder in Bildpunkten, 1 bis 4096")},
             {QT_TRANSLATE_NOOP("Cli", "--out ZIEL"),
              QT_TRANSLATE_NOOP("Cli",
                                "Verzeichnis, in das jedes Miniaturbild als NAME.png geschrieben "
                                "wird (es wird angelegt); heißen Bilder bis auf Groß- und "
                                "Kleinschreibung gleich, erhalten die späteren NAME (2).png, "
                                "NAME (3).png ...; ohne Angabe werden sie nur erzeugt")}},
    .output =
        QT_TRANSLATE_NOOP("Cli", "die Zahl der erzeugten Miniaturbilder. Ein Bild, das sich nicht "
                                 "lesen lässt, wird auf der Fehlerausgabe gemeldet (Code 1)."),
    .values = {QStringLiteral("size"), QStringLiteral("out")},
    .required = {QStringLiteral("size")},
    .positional = QT_TRANSLATE_NOOP("Cli", "VERZEICHNIS")};

// Example: "b.jpg", "B.JPG", "b (2).jpg" give "b.png", then "B (3).png" ("b (2).png" is the third
// picture's own name), then "b (2).png".
QStringList thumbnailFileNames(const QStringList& pictureNames) {
    const auto key = [](const QString& name) { return name.toCaseFolded(); };
    QStringList natural;
    QSet<QString> taken;
    for (const QString& name : pictureNames) {
        natural << QFileInfo(name).completeBaseName();
        // Every picture's plain name is reserved before any number is chosen, so a numbered name
        // never takes the name a later picture gets by itself.
        taken.insert(key(natural.last() + QStringLiteral(".png")));
    }
    QStringList given;
    QSet<QString> first;
    for (const QString& base : natural) {
        if (!first.contains(key(base))) {
            first.insert(key(base));
            given << base + QStringLiteral(".png");
            continue;
        }
        QString name;
        for (int n = 2;; ++n) {
            name = QStringLiteral("%1 (%2).png").arg(base).arg(n);
            if (!taken.contains(key(name)))
                break;
        }
        // Reserved, so a third picture with the same base moves on to the next number.
        taken.insert(key(name));
        given << name;
    }
    return given;
}

int runThumbsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs cli = parseCli(args, kThumbsSyntax, out, err);
    // parseCli has already written help or the usage error; its stop value becomes the exit
    // status.
    if (cli.stop)
        return exitStatus(*cli.stop);
    const std::optional<int> size =
        intOption(cli, kThumbsSyntax, QStringLiteral("size"), 1, 4096, err);
    if (!size)
        return exitStatus(ExitCode::Usage);
    const QString dirPath = cli.positional.first();
    const QString outDir = cli.value(QStringLiteral("out"));
    if (!QFileInfo(dirPath).isDir())
        return cliFailure(Error{Text::tr("thumbs: %1 ist kein Verzeichnis").arg(dirPath)}, err);
    // The folder is made before any thumbnail work, so a folder that cannot be created fails at
    // once. Without --out nothing is created.
    if (const Status made = outDir.isEmpty() ? Status() : makeFolders(outDir); !made)
        return cliFailure(
            Error{
                Text::tr("thumbs: %1 kann nicht angelegt werden. %2").arg(outDir, made.message())},
            err);
    const QDir dir(dirPath);
    // names, paths and pngNames share indices, because the loader reports each result by its index
    // in paths.
    const QStringList names = listPictures(dir.absolutePath());
    QStringList paths;
    for (const QString& name : names)
        paths << dir.absoluteFilePath(name);
    const QStringList pngNames = thumbnailFileNames(names);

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
                         if (!outDir.isEmpty()) {
                             const QString target = QDir(outDir).filePath(pngNames.at(index));
                             const QByteArray png = encodePng(image);
                             // encodePng() returns empty when it cannot encode; that becomes an
                             // error naming the target file.
                             const Status written =
                                 png.isEmpty()
                                     ? Status(Error{Text::tr("%1: kein PNG erzeugt").arg(target)})
                                     : writeFileAtomically(target, png);
                             if (!written.ok()) {
                                 err << written.message() << '\n';
                                 ++failed;
                                 return;
                             }
                         }
                         ++made;
                     });
    // finished comes once every job of the request has delivered, so the loop ends after the last
    // result has been handled.
    QObject::connect(&loader, &ThumbnailLoader::finished, &loop, &QEventLoop::quit);
    // With no pictures, finished would never come, so the loop is skipped and 0 is printed.
    if (!paths.isEmpty()) {
        loader.request(paths, *size);
        loop.exec();
    }
    out << made << '\n';
    out.flush();
    err.flush();
    // A read failure or a write failure both give the failed status, even when other thumbnails
    // were made.
    return exitStatus(failed == 0 ? ExitCode::Done : ExitCode::Failed);
}

} // namespace triptona::browse
