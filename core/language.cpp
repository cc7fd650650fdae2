#include "core/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace triptona {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Language)
};

// The English translation is built into the program (a Qt resource).
const QString kTranslationFolder = QStringLiteral(":/i18n");

// The translators of the language loaded last, and whether they are
// installed (they are only loaded while no application object exists).
struct Loaded {
    std::optional<Language> language;
    std::unique_ptr<QTranslator> programTexts;
    std::unique_ptr<QTranslator> qtTexts;
    bool installed = false;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

void install(Loaded& state) {
    if (state.installed || !QCoreApplication::instance())
        return;
    for (QTranslator* translator : {state.programTexts.get(), state.qtTexts.get()})
        if (translator)
            QCoreApplication::installTranslator(translator);
    state.installed = true;
}

void unload(Loaded& state) {
    if (state.installed && QCoreApplication::instance()) {
        for (QTranslator* translator : {state.programTexts.get(), state.qtTexts.get()})
            if (translator)
                QCoreApplication::removeTranslator(translator);
    }
    state = Loaded{};
}

std::optional<Language> languageNamed(const QString& name) {
    if (name == QLatin1String("de"))
        return Language::German;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

// What the --lang options of arguments say, all of them taken out: the
// language of the last good one, and the first wrong one.
struct LanguageOption {
    std::optional<Language> language;
    bool wrong = false;
    bool missing = false; // "--lang" at the end, without a value
    QString value;        // the wrong value
};

LanguageOption takeLanguageOptions(QStringList& arguments) {
    LanguageOption option;
    for (qsizetype i = 1; i < arguments.size();) {
        const QString& a = arguments[i];
        std::optional<QString> value;
        qsizetype taken = 1;
        if (a == QLatin1String("--lang")) {
            if (i + 1 < arguments.size()) {
                value = arguments[i + 1];
                taken = 2;
            }
        } else if (a.startsWith(QLatin1String("--lang="))) {
            value = a.mid(7);
        } else {
            ++i;
            continue;
        }
        const std::optional<Language> named = value ? languageNamed(*value) : std::nullopt;
        if (named) {
            option.language = named;
        } else if (!option.wrong) {
            option.wrong = true;
            option.missing = !value;
            option.value = value.value_or(QString());
        }
        arguments.remove(i, taken);
    }
    return option;
}

// The error of a wrong option, worded in the language in use.
Error wrongOption(const LanguageOption& option) {
    return Error{
        option.missing
            ? Text::tr("Die Option --lang braucht einen Wert: de oder en.")
            : Text::tr("Unbekannte Sprache \"%1\" für --lang: de oder en.").arg(option.value),
        ErrorKind::Failed};
}

} // namespace

Language systemLanguage() {
    // The first of the user's languages decides; "C" and "POSIX" count as English.
    const QStringList languages = QLocale::system().uiLanguages();
    const QString first = languages.isEmpty() ? QString() : languages.first();
    return QLocale(first).language() == QLocale::German ? Language::German : Language::English;
}

Result<Language> takeLanguageOption(QStringList& arguments) {
    const LanguageOption option = takeLanguageOptions(arguments);
    if (option.wrong)
        return wrongOption(option);
    return option.language.value_or(systemLanguage());
}

Status useLanguageOf(QStringList& arguments) {
    const LanguageOption option = takeLanguageOptions(arguments);
    useLanguage(!option.wrong && option.language ? *option.language : systemLanguage());
    if (option.wrong)
        return wrongOption(option);
    return Status::success();
}

void useLanguage(Language language) {
    Loaded& state = loaded();
    // Loaded already (before the application object existed): installed now.
    if (state.language == language) {
        install(state);
        return;
    }
    unload(state);
    state.language = language;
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
                state.qtTexts = std::move(qt);
                break;
            }
        }
    } else {
        // English: the program's translation; Qt's own texts are English already.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto texts = std::make_unique<QTranslator>();
        if (texts->load(QStringLiteral("triptona_en"), kTranslationFolder))
            state.programTexts = std::move(texts);
    }
    install(state);
}

QString textBeforeStart(const char* context, const char* sourceText) {
    // The loaded translation itself: while the application object is being
    // made (a platform that fails to load), it has no translators yet.
    const QTranslator* texts = loaded().programTexts.get();
    const QString translated = texts ? texts->translate(context, sourceText) : QString();
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

Language currentLanguage() { return loaded().language.value_or(Language::German); }

} // namespace triptona
