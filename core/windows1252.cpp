/*
 * Converts between Windows-1252 bytes and QString through one 32-entry table for the bytes
 * 0x80..0x9F; every other byte stands for the code point of the same value. Encoding searches that
 * table in reverse, and the fit test is a round trip through both directions.
 */
#include "windows1252.h"

#include <array>

namespace triptona {

namespace {

// The characters of 0x80..0x9F; the undefined bytes map to themselves.
constexpr std::array<char16_t, 32> kHighLetters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr char kSubstitute = 0x1A;

char encodeOne(char16_t c) {
    // ASCII and 0xA0..0xFF are the same in both directions, so only the other characters need the
    // linear search over the 32 table entries.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighLetters.size(); ++i)
        if (kHighLetters[i] == c)
            return static_cast<char>(0x80 + i);
    return kSubstitute;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kHighLetters[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray encodeWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character: one substitute.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(encodeOne(c.unicode()));
    }
    return bytes;
}

bool fitsWindows1252(const QString& text) {
    // A lacking character encodes as 0x1A and decodes as U+001A, so the texts differ; a surrogate
    // pair also shortens the result. A text that already holds U+001A encodes as 0x1A and still
    // fits.
    return decodeWindows1252(encodeWindows1252(text)) == text;
}

} // namespace triptona
