#pragma once
// The program in another language for one test, and a finder for German words
// in what an English window shows.

#include "core/language.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace triptona::test {

// Speaks language while it lives; German, as the program speaks it, after.
class LanguageScope {
public:
    explicit LanguageScope(Language language) { useLanguage(language); }
    ~LanguageScope() { useLanguage(Language::German); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

// One message of the translation file.
struct TranslatedMessage {
    QString context;
    QString source;
    QString translation;
    bool finished = false; // neither unfinished nor vanished nor obsolete
};

// Every message of the .ts file at path; empty when it cannot be read.
QList<TranslatedMessage> readTranslationFile(const QString& path);

// The words (four letters or more) that occur in the program's German texts
// but in none of their English translations: "Teilbild", "Ausschnitt",
// "Verzeichnis" ... An English window that shows one of them shows German.
class GermanWords {
public:
    explicit GermanWords(const QList<TranslatedMessage>& messages);
    // The German words in text (and any word with an umlaut or ß).
    QStringList in(const QString& text) const;
    qsizetype size() const { return words_.size(); }

private:
    QSet<QString> words_;
};

// The translation file of the source tree.
inline QString translationFilePath() { return QStringLiteral(TRIPTONA_TS_FILE); }

} // namespace triptona::test
