#pragma once
// Every test works in its own temporary directory, never in the user's folders.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace triptona::test {

class TempDir {
public:
    TempDir() { EXPECT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.path(); }
    // Path of a file inside, with its folders created.
    QString file(const QString& relative) const {
        const QString p = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        return p;
    }
    // The directory text with a trailing delimiter, as the program keeps directories.
    QString dirText() const { return dir_.path() + QLatin1Char('/'); }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile f(dir_.filePath(relative));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};

// Makes a folder the process's working directory while it lives, for tests of
// relative paths; the previous one comes back afterwards.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(path));
    }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString previous_;
};

} // namespace triptona::test
