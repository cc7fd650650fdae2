// Every writer of the program on a real full file system: the old file keeps
// its bytes, no temporary is left behind, and the user reads why, in German,
// with the file named once.

#include "tests/app/write_safety.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include "combine/compose_command.h"
#include "core/filewriter.h"
#include "core/settings.h"
#include "imaging/imaging.h"
#include "output/commands.h"
#include "slots/crop_command.h"

#include <QDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace triptona {
namespace {

using test::jpegOf;
using test::readFile;
using test::SmallFileSystem;
using test::TempDir;
using test::writeFile;

const QString kDiskFull = QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger.");

struct Outcome {
    bool ok;
    QString message;
};

using Command = int (*)(const QStringList&, QTextStream&, QTextStream&);

Outcome runCli(Command command, const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = command(args, o, e);
    o.flush();
    e.flush();
    return {rc == 0, err};
}

// Runs every writer into root (made full by fill) and checks what it left.
void everyWriterKeepsTheOldFileAndSaysWhy(const QString& root, const std::function<void()>& fill) {
    TempDir inputs;
    const QString left = inputs.file("links.jpg");
    const QString middle = inputs.file("mitte.jpg");
    writeFile(left, jpegOf(100, 80, qRgb(200, 40, 40)));
    writeFile(middle, jpegOf(120, 80, qRgb(40, 200, 40)));
    const QDir disk(root);
    disk.mkdir("gespeichert");

    const struct {
        const char* name;
        QString target; // the file the user knows
        QByteArray old; // what it holds before
        std::function<Outcome(const QString&)> write;
    } cases[] = {
        {"settings", disk.filePath("kombi.ini"), "[THB]\r\nsize=2\r\n",
         [](const QString& target) {
             const Status s = SettingsStore(target).writeInt(keys::kThb, keys::kSize, 1);
             return Outcome{s.ok(), s.message()};
         }},
        {"encodeToFile", disk.filePath("links.jpg"), jpegOf(30, 20, qRgb(1, 2, 3)),
         [](const QString& target) {
             const Status s =
                 imaging::encodeToFile(imaging::Picture::filled(64, 48, qRgb(9, 9, 9)), target);
             return Outcome{s.ok(), s.message()};
         }},
        {"cli export", disk.filePath("export.jpg"), jpegOf(30, 20, qRgb(4, 5, 6)),
         [&](const QString& target) {
             return runCli(output::runExportCommand,
                           {middle, "--edge", "640", "--limit", "0", "--out", target});
         }},
        {"cli crop", disk.filePath("crop.jpg"), jpegOf(30, 20, qRgb(7, 8, 9)),
         [&](const QString& target) {
             return runCli(subimages::runCropCommand,
                           {middle, "--rect", "0,0,60,40", "--out", target});
         }},
        {"cli compose", disk.filePath("kombi.jpg"), jpegOf(30, 20, qRgb(10, 11, 12)),
         [&](const QString& target) {
             return runCli(combine::runComposeCommand,
                           {"--left", left, "--middle", middle, "--adapt", "no", "--max-edge", "50",
                            "--yes", "--out", target});
         }},
        // The user's file of a save is the name it would have got.
        {"cli save",
         disk.filePath("gespeichert/Mia_Ammonit_1.jpg"),
         {},
         [&](const QString& target) {
             return runCli(output::runSaveCommand,
                           {middle, "--outdir", QFileInfo(target).absolutePath(), "--alias", "Mia",
                            "--genus", "Ammonit", "--edge", "640", "--limit", "0"});
         }},
    };
    const QByteArray stored = jpegOf(30, 20, qRgb(13, 14, 15));
    writeFile(disk.filePath("gespeichert/Mia_Ammonit_0.jpg"), stored);
    for (const auto& c : cases)
        if (!c.old.isEmpty())
            writeFile(c.target, c.old);
    const auto everything = [&] {
        return test::entries(disk.path()) + test::entries(disk.filePath("gespeichert"));
    };
    fill();
    const QStringList before = everything();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(); // again: a writer before may have freed space by losing a file
        const Outcome outcome = c.write(c.target);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.contains(kDiskFull)) << outcome.message.toStdString();
        EXPECT_EQ(outcome.message.count(QFileInfo(c.target).fileName()), 1)
            << outcome.message.toStdString();
        if (!c.old.isEmpty()) {
            const QByteArray now = readFile(c.target);
            EXPECT_TRUE(now == c.old) << now.size() << " bytes, not the old " << c.old.size();
        } else {
            EXPECT_FALSE(QFileInfo::exists(c.target));
        }
        EXPECT_EQ(everything(), before); // nothing added, not even a temporary
    }
    EXPECT_TRUE(readFile(disk.filePath("gespeichert/Mia_Ammonit_0.jpg")) == stored);
}

TEST(WriteFailure, FullFileSystem) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    everyWriterKeepsTheOldFileAndSaysWhy(disk.path(), [&] { disk.fill(); });
}

// The same everywhere: every write into the folder fails with "no space"
// half way through.
TEST(WriteFailure, InjectedNoSpace) {
    TempDir dir;
    std::optional<test::WriteFault> full;
    everyWriterKeepsTheOldFileAndSaysWhy(
        dir.path(), [&] { full.emplace(WriteStep::Write, ENOSPC, dir.path()); });
}

} // namespace
} // namespace triptona
