// Opening files for reading: regular files only, and never a wait on a FIFO.
#include "core/readfile.h"
#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace triptona {
namespace {

// make builds the path inside a fresh TempDir. opens says whether openRegularFile must succeed.
// messagePart is a piece that the failure message must contain, and is empty for cases that open.
struct OpenCase {
    const char* name;
    std::function<QString(const test::TempDir&)> make; // returns the path to open
    bool opens;
    const char* messagePart;
};

TEST(ReadFile, OnlyRegularFilesOpen) {
    using test::TempDir;
    const std::vector<OpenCase> cases = {
        {"regular file",
         [](const TempDir& d) {
             d.write("photo.jpg", "pixels");
             return d.file("photo.jpg");
         },
         true, ""},
        {"missing", [](const TempDir& d) { return d.file("nirgends.jpg"); }, false,
         "nirgends.jpg\" kann nicht geöffnet werden. Das System kann die angegebene Datei "
         "nicht finden"},
        {"folder",
         [](const TempDir& d) {
             // A folder named like a photo must be refused with the access-denied text instead of
             // being read.
             QDir().mkpath(d.file("ordner.jpg"));
             return d.file("ordner.jpg");
         },
         false, "ordner.jpg\" kann nicht geöffnet werden. Zugriff verweigert"},
        {"empty name", [](const TempDir&) { return QString(); }, false,
         "kann nicht geöffnet werden"},
#ifdef Q_OS_UNIX
        {"FIFO",
         [](const TempDir& d) {
             test::makeFifo(d.file("x.jpg"));
             return d.file("x.jpg");
         },
         false, "x.jpg\" ist keine gewöhnliche Datei."},
        {"link to a FIFO",
         [](const TempDir& d) {
             test::makeFifo(d.file("fifo"));
             // The link itself looks like a photo but leads to a FIFO, so the check has to follow
             // the link to what it points at.
             QFile::link(d.file("fifo"), d.file("link.jpg"));
             return d.file("link.jpg");
         },
         false, "link.jpg\" ist keine gewöhnliche Datei."},
        {"link to a regular file",
         [](const TempDir& d) {
             d.write("real.jpg", "pixels");
             QFile::link(d.file("real.jpg"), d.file("link.jpg"));
             return d.file("link.jpg");
         },
         true, ""},
        {"character device", [](const TempDir&) { return QStringLiteral("/dev/null"); }, false,
         "\"/dev/null\" ist keine gewöhnliche Datei."},
#endif
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own TempDir, so the two cases that create link.jpg do not collide.
        TempDir dir;
        const QString path = c.make(dir);
        // The file is read only if openRegularFile left it open; otherwise the marker "<closed>"
        // is returned. A refusal is therefore also checked to leave the file closed.
        const auto opened = [&] {
            QFile file;
            const Status status = openRegularFile(file, path);
            const bool open = file.isOpen();
            return std::pair<Status, QByteArray>(status, open ? file.readAll() : "<closed>");
        };
#ifdef Q_OS_UNIX
        // On Unix, opening a FIFO for reading can block until a writer appears. finishesWithin
        // gives up after five seconds, and the ASSERT turns a hang into a failed test.
        const auto result = test::finishesWithin(std::chrono::seconds(5), path, opened);
        ASSERT_TRUE(result.has_value());
#else
        // Without FIFOs the call runs directly, wrapped in an optional so the code below is the
        // same on every platform.
        const auto result = std::optional(opened());
#endif
        const auto& [status, content] = *result;
        EXPECT_EQ(status.ok(), c.opens) << status.message().toStdString();
        if (c.opens) {
            EXPECT_EQ(content, "pixels");
        } else {
            EXPECT_EQ(content, "<closed>");
            // Only part of the message is compared, because the system's wording follows the
            // quoted file name.
            EXPECT_TRUE(status.message().contains(QString::fromUtf8(c.messagePart)))
                << status.message().toStdString();
        }
    }
}

TEST(ReadFile, ReadsTheWholeFileOrSaysWhyNot) {
    test::TempDir dir;
    // The 300000 bytes are compared whole, so a read that stopped after a first chunk would fail
    // here.
    const QByteArray bytes(300000, 'x');
    dir.write("big.jpg", bytes);
    const Result<QByteArray> read = readRegularFile(dir.file("big.jpg"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(*read, bytes);
    // A missing file gives a failed Result whose message names the file, not an empty byte array.
    const Result<QByteArray> missing = readRegularFile(dir.file("fehlt.jpg"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains("fehlt.jpg\" kann nicht geöffnet werden"));
}

} // namespace
} // namespace triptona
