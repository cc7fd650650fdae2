#include "core/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace triptona {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Language)
};

// The English translation is built into the program (a Qt resource).
const QString kTranslationFolder = QStringLiteral(":/i18n");

std::unique_ptr<QTranslator>& programTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& qtTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

Language& current() {
    static Language language = Language::German;
    return language;
}

void drop(std::unique_ptr<QTranslator>& translator) {
    if (translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

// Installed where an application object exists; before it, only loaded (for
// textBeforeStart()).
void keep(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> translator) {
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(translator.get());
    slot = std::move(translator);
}

std::optional<Language> languageNamed(const QString& name) {
    if (name == QLatin1String("de"))
        return Language::German;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

} // namespace

Language systemLanguage() {
    // The first of the user's languages decides; "C" and "POSIX" count as English.
    const QStringList languages = QLocale::system().uiLanguages();
    const QString first = languages.isEmpty() ? QString() : languages.first();
    return QLocale(first).language() == QLocale::German ? Language::German : Language::English;
}

Result<Language> takeLanguageOption(QStringList& arguments) {
    std::optional<Language> chosen;
    for (qsizetype i = 1; i < arguments.size();) {
        const QString& a = arguments[i];
        QString value;
        qsizetype taken = 0;
        if (a == QLatin1String("--lang")) {
            if (i + 1 >= arguments.size())
                return Error{Text::tr("Die Option --lang braucht einen Wert: de oder en."),
                             ErrorKind::Failed};
            value = arguments[i + 1];
            taken = 2;
        } else if (a.startsWith(QLatin1String("--lang="))) {
            value = a.mid(7);
            taken = 1;
        } else {
            ++i;
            continue;
        }
        chosen = languageNamed(value);
        if (!chosen)
            return Error{Text::tr("Unbekannte Sprache \"%1\" für --lang: de oder en.").arg(value),
                         ErrorKind::Failed};
        arguments.remove(i, taken);
    }
    return chosen.value_or(systemLanguage());
}

void useLanguage(Language language) {
    drop(programTexts());
    drop(qtTexts());
    current() = language;
    if (language == Language::German) {
        // German number format ("0,00") and Qt's own German texts for the
        // standard buttons ("Ja", "Nein", "Abbrechen"). The portable Windows
        // folder carries them in translations/ beside the program; elsewhere
        // they are Qt's own.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto qt = std::make_unique<QTranslator>();
        QStringList dirs{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
        if (QCoreApplication::instance())
            dirs.prepend(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
        for (const QString& dir : dirs) {
            if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         dir)) {
                keep(qtTexts(), std::move(qt));
                break;
            }
        }
        return;
    }
    // English: the program's translation; Qt's own texts are English already.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto texts = std::make_unique<QTranslator>();
    if (texts->load(QStringLiteral("triptona_en"), kTranslationFolder))
        keep(programTexts(), std::move(texts));
}

QString textBeforeStart(const char* context, const char* sourceText) {
    // The loaded translation itself: while the application object is being
    // made (a platform that fails to load), it has no translators yet.
    const QString translated =
        programTexts() ? programTexts()->translate(context, sourceText) : QString();
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

Language currentLanguage() { return current(); }

} // namespace triptona
