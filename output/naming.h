#pragma once
// Names of the stored pictures in the output directory and the copy that
// never overwrites: alias_genus_[species_][locality_][size_]n.jpg with the
// first free counter n.

#include "core/result.h"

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
// alias "_" middle n ".jpg".
QString storedFileName(const QString& alias, const QString& middle, int n);

// A text that becomes part of a file name must not lead outside the output
// directory, hold what a file system refuses, or hide what it holds: no "/" or
// "\", no "..", not "." alone, no control character (C0, DEL, C1), no line or
// paragraph separator (U+2028, U+2029), no direction embedding, override or
// isolate (U+202A to U+202E, U+2066 to U+2069), none of : * ? " < > |.
// Returns the problem in words (German, for the user), or an empty text when
// the part is safe.
QString fileNamePartProblem(const QString& part);

// The refusal for an unsafe alias or field; `what` names it ("Der Petrovia-Alias").
QString unsafeNameMessage(const QString& what, const QString& part, const QString& problem);

// The first n from 0 up for which outDir + storedFileName(...) does not exist.
int firstFreeNumber(const QString& outDir, const QString& alias, const QString& middle);

// Copies source into outDir under the first free name. The target is created
// exclusively (it must not exist at that instant), so a file that appears
// under the chosen name between the search and the copy is never touched: the
// next free number is taken instead. Returns the full path written (outDir
// followed by the name). On failure nothing is left behind and the message
// names the reason. beforeCreate, when set, runs just before each attempt to
// create the target (lets tests stage a competing writer).
Result<QString> copyToFreeName(const QString& source, const QString& outDir, const QString& alias,
                               const QString& middle,
                               const std::function<void(const QString&)>& beforeCreate = {});

} // namespace triptona::output
