#pragma once
// The language the program speaks. German is the program's own (every text
// is written in German in the code); English is a translation loaded at the
// start. The system's user-interface language decides, --lang de|en overrides.

#include "core/result.h"

#include <QString>
#include <QStringList>

namespace triptona {

enum class Language { German, English };

// The system's user-interface language: German for any German locale
// (de_DE, de_AT, de_CH ...), English for every other.
Language systemLanguage();

// Takes "--lang de", "--lang en" or "--lang=de|en" out of arguments (the
// program's name, arguments[0], is never taken) and gives the language it
// names; without the option, the system's. An unknown or missing value is
// an error, worded in the language in use.
Result<Language> takeLanguageOption(QStringList& arguments);

// Takes the --lang option out of arguments as takeLanguageOption() does and
// makes the language it names the program's (useLanguage()); without it, or
// with an unknown value, the system's. The error is worded in that language.
Status useLanguageOf(QStringList& arguments);

// Makes language the program's: its texts, Qt's own (standard buttons,
// dialogs) and the number format. A later call replaces the earlier one.
// Called before the application object exists, it only loads the texts for
// textBeforeStart(); called again once the object exists, it installs them
// (without loading them again).
void useLanguage(Language language);

// A text in the language of the last useLanguage(), also before and while
// the application object is made (a message of a failed start).
QString textBeforeStart(const char* context, const char* sourceText);

// The language made the program's by useLanguage(); German before any call.
Language currentLanguage();

} // namespace triptona
