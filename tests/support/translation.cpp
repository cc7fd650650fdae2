/*
 * Reads a Qt Linguist .ts file into messages and derives the words that German sources use but no
 * English translation does. readTranslationFile walks the XML once and carries the last context
 * name into each message after it. GermanWords builds its word set from that list. in() then scans
 * a text for words of that set or for words with an umlaut or ß.
 */
#include "translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace triptona::test {

namespace {

QStringList wordsOf(const QString& text) {
    // Only runs of four or more letters count, lowercased: "Neuer Ordner!" gives "neuer" and
    // "ordner", and "ab" gives nothing.
    static const QRegularExpression word(QStringLiteral("\\p{L}{4,}"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured().toLower();
    return words;
}

bool hasGermanLetter(const QString& word) {
    static const QRegularExpression letters(QStringLiteral("[äöüÄÖÜß]"));
    return word.contains(letters);
}

} // namespace

QList<TranslatedMessage> readTranslationFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TranslatedMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    TranslatedMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A name element sets the context of every message after it, up to the next name.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // The fields start empty; the message is added only when its translation element is
            // read, so a message without one is dropped.
            message = TranslatedMessage{context, {}, {}, false};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Any type attribute, such as unfinished, vanished or obsolete, marks the message as
            // not finished.
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    // A parse error anywhere drops everything read so far, the same result as a file that cannot
    // be opened.
    if (xml.hasError())
        return {};
    return messages;
}

GermanWords::GermanWords(const QList<TranslatedMessage>& messages) {
    // Every translation's words are gathered first, so a word found in any English text is left
    // out for every source.
    QSet<QString> english;
    for (const TranslatedMessage& m : messages)
        for (const QString& w : wordsOf(m.translation))
            english.insert(w);
    for (const TranslatedMessage& m : messages)
        for (const QString& w : wordsOf(m.source))
            if (!english.contains(w))
                words_.insert(w);
}

QStringList GermanWords::in(const QString& text) const {
    QStringList found;
    // Here words of any length match. Only those in the set (four letters or more) or those with
    // an umlaut or ß are reported, so a short "für" is still caught, and in its original case.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (words_.contains(w.toLower()) || hasGermanLetter(w))
            found << w;
    }
    return found;
}

} // namespace triptona::test
