// German is the program's own language and English a translation: the
// --lang option, the translation file kept whole, and what changes (the
// texts) and what does not (the values read from the settings lists).
#include "core/language.h"
#include "core/settings.h"
#include "tests/support/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace triptona;
using namespace triptona::test;

namespace {

QStringList placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

qsizetype leadingBlanks(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

qsizetype trailingBlanks(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == QLatin1Char(' '))
        ++n;
    return n;
}

} // namespace

TEST(Language, OptionChoosesTheLanguageAndLeavesTheRest) {
    struct Case {
        QStringList args;
        std::optional<Language> language; // nothing: an error
        QStringList rest;
    };
    const Language system = systemLanguage();
    const Case cases[] = {
        {{"prog"}, system, {"prog"}},
        {{"prog", "--lang", "en"}, Language::English, {"prog"}},
        {{"prog", "--lang", "de", "probe", "a.jpg"}, Language::German, {"prog", "probe", "a.jpg"}},
        {{"prog", "probe", "--lang=en", "a.jpg"}, Language::English, {"prog", "probe", "a.jpg"}},
        {{"prog", "--lang", "de", "--lang", "en"}, Language::English, {"prog"}}, // the last counts
        {{"prog", "--language", "en"}, system, {"prog", "--language", "en"}},
        {{"prog", "--lang", "fr"}, std::nullopt, {}},
        {{"prog", "--lang=EN"}, std::nullopt, {}},
        {{"prog", "--lang"}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList args = c.args;
        const Result<Language> language = takeLanguageOption(args);
        ASSERT_EQ(language.ok(), c.language.has_value()) << language.message().toStdString();
        if (!language) {
            EXPECT_TRUE(language.message().contains("--lang")) << language.message().toStdString();
            continue;
        }
        EXPECT_EQ(*language, *c.language);
        EXPECT_EQ(args, c.rest);
    }
}

// After lupdate reads the sources, the file must have every message
// translated, none left over, and each translation must keep what the
// program fills in or lays out: the placeholders, the line breaks, the
// blanks at either end, the access-key mark.
TEST(TranslationFile, EveryMessageTranslatedAndFillable) {
    const QList<TranslatedMessage> messages = readTranslationFile(translationFilePath());
    ASSERT_FALSE(messages.isEmpty()) << translationFilePath().toStdString();
    for (const TranslatedMessage& m : messages) {
        SCOPED_TRACE((m.context + ": " + m.source).toStdString());
        EXPECT_TRUE(m.finished);
        EXPECT_FALSE(m.translation.isEmpty());
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source));
        EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')));
        EXPECT_EQ(m.translation.count(QLatin1Char('&')), m.source.count(QLatin1Char('&')));
        EXPECT_EQ(leadingBlanks(m.translation), leadingBlanks(m.source));
        EXPECT_EQ(trailingBlanks(m.translation) > 0, trailingBlanks(m.source) > 0);
    }
}

TEST(Language, EnglishShowsTranslatedEntriesButReadsTheGermanOnes) {
    Settings settings;
    settings.outputWidthIndex = 1;
    settings.sizeLimitIndex = 0;
    const OutputLimits german = outputLimits(settings);
    ASSERT_EQ(german.maxEdge, 525);
    ASSERT_EQ(german.sizeLimitKb, 80);
    {
        LanguageScope english(Language::English);
        EXPECT_EQ(currentLanguage(), Language::English);
        EXPECT_EQ(shownEntries(sizeLimitEntries()).last(), "no limit");
        EXPECT_EQ(shownEntries(outputWidthEntries()).first(), "640 pixels (posting)");
        EXPECT_EQ(sizeLimitEntries().last(), "keine Beschränkung");
        EXPECT_EQ(outputLimits(settings), german);
        // Qt's own buttons speak English too.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    }
    EXPECT_EQ(currentLanguage(), Language::German);
    EXPECT_EQ(shownEntries(sizeLimitEntries()), sizeLimitEntries());
    // Qt's German texts where Qt has them (a Debian system; the Windows tests
    // run without them).
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    }
}
