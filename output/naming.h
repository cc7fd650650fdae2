#pragma once
// Names of the stored pictures in the output directory and the copy that
// never overwrites: alias_genus_[species_][locality_][size_]n.jpg with the
// first free counter n.

#include "core/result.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace triptona::output {

// The specimen data typed into the file information dialog, exactly as typed.
struct SpecimenData {
    QString genus;
    QString species;
    QString locality;
    QString size;
};

// genus "_", then species "_", locality "_", size "_" for each that is not empty.
QString nameMiddle(const SpecimenData& data);
// The specimen in one line for the stored picture's description: genus and
// species separated by a blank, then locality and size after commas, each
// as typed and only when not empty ("Dactylioceras commune, Holzmaden, 5 cm").
QString specimenLine(const SpecimenData& data);
// alias "_" middle n ".jpg".
QString storedFileName(const QString& alias, const QString& middle, int n);

// A text that becomes part of a file name (alias, genus, species, locality,
// size) must not lead outside the output directory, hold what a file system
// refuses, or hide what it holds: no "/" or "\", none of : * ? " < > |, no
// control character (Unicode Cc: C0, DEL, C1), no format character (Cf, such
// as the direction controls or U+200B), no line or paragraph separator (Zl,
// Zp) and no other default-ignorable code point (U+034F, the Hangul fillers,
// the variation selectors ...). Anything else is harmless, since a part is
// never a whole name: the alias is followed by the genus and every name ends
// in ".jpg", so "Con", "Mia." or "a..b" are fine, and no name can end in a
// dot or a blank. Returns the problem in words (German, for the user), or an
// empty text when the part is safe.
QString fileNamePartProblem(const QString& part);

// The alias begins every stored name. Besides fileNamePartProblem: Windows
// takes a name whose part before its first dot is a device name (CON, PRN,
// AUX, NUL, COM0..COM9, LPT0..LPT9, also with ¹ ² ³, in any letter case,
// blanks around it ignored) for that device, so an alias with a dot must not
// begin with one: "aux.txt" would store "aux.txt_Ammonit_0.jpg", the device
// AUX. Without a dot the genus follows in the same part ("Con_Ammonit_0.jpg")
// and the name is an ordinary one. Returns the problem in words or an empty
// text.
QString aliasProblem(const QString& alias);

// The refusal for an unsafe alias or field; `what` names it ("Der Petrovia-Alias").
QString unsafeNameMessage(const QString& what, const QString& part, const QString& problem);

// The one check before a picture is stored under alias and data: refused
// (unsafeNameMessage) for the first of alias (aliasProblem), genus, species,
// locality and size (fileNamePartProblem) with a problem; success when all
// are safe. Empty fields are safe, so SpecimenData{} checks the alias alone.
Status checkSaveName(const QString& alias, const SpecimenData& data);

// The first n from 0 up for which nothing has the name outDir +
// storedFileName(...): no file, folder or link (also one whose target is
// missing: a name in use is never taken, whatever it points to).
int firstFreeNumber(const QString& outDir, const QString& alias, const QString& middle);

// Stores bytes in outDir under the first free name and returns the full path
// (outDir followed by the name). The bytes are written and synced under a
// hidden temporary name in outDir first
// (".<name>.triptona-<computer>-<pid>-<random>.tmp", never a "*.jpg"), then
// given the name in one step that fails when anything has that name: an entry
// that appears under the chosen name between the search and the store is
// never touched, the next free number is taken instead. On failure nothing is
// left behind and the message names the file and the reason. Temporaries that
// killed runs left in outDir are removed first (removeDeadTemporaries: never
// those of a save on another computer that is still writing). beforeCreate,
// when set, runs just before each attempt to take a name (lets tests stage a
// competing writer).
Result<QString> storeUnderFreeName(QByteArrayView bytes, const QString& outDir,
                                   const QString& alias, const QString& middle,
                                   const std::function<void(const QString&)>& beforeCreate = {});

} // namespace triptona::output
