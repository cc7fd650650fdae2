#pragma once
// Small files for the write-safety tests: whole-file reads and writes that
// bypass the program's writer, folder listings (pictures: support/pictures.h).

#include "tests/support/pictures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace triptona::test {

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A temporary of the writer: hidden, never a picture's name.
inline bool isTemporary(const QString& name) {
    return name.startsWith('.') && name.endsWith(".tmp");
}

// Every entry of folder, hidden ones and links too.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace triptona::test
