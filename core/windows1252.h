#pragma once
// Windows-1252, the code page kombi.ini is stored in: Latin-1 plus 27 letters
// in 0x80..0x9F (the euro sign, typographic quotes and dashes, Š, Œ, Ž, Ÿ ...).
// A table of its own, the same on every platform: Qt's Windows build has no
// ICU to ask for the code page.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace triptona {

// Every byte is a character; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control codes of the same value.
QString decodeWindows1252(QByteArrayView bytes);

// A character the code page lacks becomes 0x1A (the substitute character),
// once per character, also for one outside the Basic Multilingual Plane.
QByteArray encodeWindows1252(const QString& text);

// True when every character of text has a byte in the code page.
bool fitsWindows1252(const QString& text);

} // namespace triptona
