#pragma once
// A real file system that can be filled to the last byte: a small tmpfs
// mounted on a temporary folder for the lifetime of the object. Needs Linux
// and root; otherwise mounted() is false and whyNot() says why, for a skip.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace triptona::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kib = 64) {
#if defined(Q_OS_LINUX)
        if (::geteuid() != 0) {
            whyNot_ = "the tests do not run as root, so no tmpfs can be mounted";
            return;
        }
        const QByteArray where = QFile::encodeName(dir_.path());
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0) {
            whyNot_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
#else
        (void)kib;
        whyNot_ = "a small file system to fill is only made on Linux";
#endif
    }
    ~SmallFileSystem() {
#if defined(Q_OS_LINUX)
        if (mounted_) {
            EXPECT_EQ(::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH), 0);
        }
#endif
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Mounts the file system again, read-only: every change fails with EROFS.
    bool makeReadOnly() const {
#if defined(Q_OS_LINUX)
        return mounted_ && ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                                   MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
        return false;
#endif
    }
    const std::string& whyNot() const { return whyNot_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    // Writes a filler file until the file system takes no byte more.
    void fill() const {
        QFile filler(file(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

} // namespace triptona::test
