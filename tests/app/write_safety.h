#pragma once
// Small files for the write-safety tests: pictures made in code, whole-file
// reads and writes that bypass the program's writer, folder listings.

#include "imaging/imaging.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace triptona::test {

inline QByteArray jpegOf(int width, int height, QRgb colour) {
    return imaging::encode(imaging::Picture::filled(width, height, colour)).value();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry of folder, hidden ones and links too.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace triptona::test
