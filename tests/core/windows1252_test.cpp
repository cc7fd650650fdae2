// The Windows-1252 table kombi.ini is read and written with.
#include "core/windows1252.h"

#include <gtest/gtest.h>

using namespace triptona;

namespace {

// What Windows (and ICU) give for 0x80..0x9F: 27 letters and the five
// undefined bytes as the control codes of the same value.
const char16_t kExpectedHigh[32] = {
    u'€', 0x81, u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0x8D, u'Ž', 0x8F,
    0x90, u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0x9D, u'ž', u'Ÿ',
};

} // namespace

TEST(Windows1252, EveryByteIsOneCharacterAndComesBackAsItself) {
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString text = decodeWindows1252(QByteArrayView(&byte, 1));
        ASSERT_EQ(text.size(), 1) << b;
        const char16_t expected = b >= 0x80 && b < 0xA0 ? kExpectedHigh[b - 0x80] : char16_t(b);
        EXPECT_EQ(text.at(0).unicode(), expected) << "byte " << b;
        EXPECT_EQ(encodeWindows1252(text), QByteArray(1, byte)) << "byte " << b;
    }
}

TEST(Windows1252, CharactersTheCodePageLacksBecomeOneSubstituteEach) {
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("Größe € – Ω 😀 x")),
              QByteArray("Gr\xF6\xDF"
                         "e \x80 \x96 \x1A \x1A x"));
    // A surrogate without its partner is one character the code page lacks.
    const QChar lone[] = {QChar(0xD83D), QChar(u'a')};
    EXPECT_EQ(encodeWindows1252(QString(lone, 2)), QByteArray("\x1A"
                                                              "a"));
    EXPECT_EQ(decodeWindows1252(QByteArrayView("M\xFCller \x84"
                                               "Ammonit\x93")),
              QString::fromUtf8("Müller „Ammonit“"));
}
