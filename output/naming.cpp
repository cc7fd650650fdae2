#include "naming.h"

#include "core/filewriter.h"
#include "core/workspace.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

QString nameMiddle(const SpecimenData& data) {
    QString middle = data.genus + QLatin1Char('_');
    for (const QString* part : {&data.species, &data.locality, &data.size})
        if (!part->isEmpty())
            middle += *part + QLatin1Char('_');
    return middle;
}

QString specimenLine(const SpecimenData& data) {
    QString line = data.genus;
    const auto append = [&line](const QString& separator, const QString& part) {
        if (part.isEmpty())
            return;
        if (!line.isEmpty())
            line += separator;
        line += part;
    };
    append(QStringLiteral(" "), data.species);
    append(QStringLiteral(", "), data.locality);
    append(QStringLiteral(", "), data.size);
    return line;
}

QString storedFileName(const QString& alias, const QString& middle, int n) {
    return alias + QLatin1Char('_') + middle + QString::number(n) + QStringLiteral(".jpg");
}

namespace {

// Unicode's default-ignorable code points (DerivedCoreProperties.txt,
// Default_Ignorable_Code_Point): shown as nothing where they are not
// understood. Most are format characters (Cf) and caught as such; the table
// holds them all, so none depends on the Unicode version Qt carries.
bool isDefaultIgnorable(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

QString codePoint(char32_t c) {
    return QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString fileNamePartProblem(const QString& part) {
    for (const QChar c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return Text::tr("enthält ein Verzeichnistrennzeichen (\"%1\")").arg(c);
    }
    for (const char32_t c : part.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // C0 and C1 control codes and DEL.
        if (category == QChar::Other_Control)
            return Text::tr("enthält ein Steuerzeichen (Code %1)").arg(c);
        // Format characters and the line and paragraph separators change how
        // the text around them is shown without showing themselves:
        // "Mia\u202Egpj.exe" reads as "Miaexe.jpg", "Mia\u200B" as "Mia".
        if (category == QChar::Other_Format || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return Text::tr("enthält ein unsichtbares Steuerzeichen (U+%1)").arg(codePoint(c));
        if (isDefaultIgnorable(c))
            return Text::tr("enthält ein unsichtbares Zeichen (U+%1)").arg(codePoint(c));
        if (c < 0x80 && QStringLiteral(":*?\"<>|").contains(QChar(c)))
            return Text::tr("enthält das in Dateinamen unzulässige Zeichen \"%1\"").arg(QChar(c));
    }
    return {};
}

QString aliasProblem(const QString& alias) {
    if (QString problem = fileNamePartProblem(alias); !problem.isEmpty())
        return problem;
    if (!alias.contains(QLatin1Char('.')))
        return {};
    const QString stem = alias.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                        QStringLiteral("AUX"), QStringLiteral("NUL")};
    // COM and LPT with a digit, also a superscript one (Windows counts ¹ ² ³).
    const bool numbered =
        stem.size() == 4 && QStringLiteral("0123456789\u00B9\u00B2\u00B3").contains(stem.at(3)) &&
        (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")));
    if (devices.contains(stem) || numbered)
        return Text::tr("macht den Namen unter Windows zum Gerät \"%1\"").arg(stem);
    return {};
}

QString unsafeNameMessage(const QString& what, const QString& part, const QString& problem) {
    return Text::tr("%1 \"%2\" %3.\nDas Bild wurde nicht gespeichert.").arg(what, part, problem);
}

Status checkSaveName(const QString& alias, const SpecimenData& data) {
    const std::pair<QString, const QString*> parts[] = {
        {Text::tr("Der Petrovia-Alias"), &alias}, {Text::tr("Die Gattung"), &data.genus},
        {Text::tr("Die Art"), &data.species},     {Text::tr("Der Fundort"), &data.locality},
        {Text::tr("Die Größe"), &data.size},
    };
    for (const auto& [what, text] : parts) {
        const QString problem = text == &alias ? aliasProblem(alias) : fileNamePartProblem(*text);
        if (!problem.isEmpty())
            return refusal(unsafeNameMessage(what, *text, problem));
    }
    return Status::success();
}

int firstFreeNumber(const QString& outDir, const QString& alias, const QString& middle) {
    int n = 0;
    while (entryExists(outDir + storedFileName(alias, middle, n)))
        ++n;
    return n;
}

Result<QString> storeUnderFreeName(QByteArrayView bytes, const QString& outDir,
                                   const QString& alias, const QString& middle,
                                   const std::function<void(const QString&)>& beforeCreate) {
    removeDeadTemporaries(outDir);
    int n = firstFreeNumber(outDir, alias, middle);
    // Complete and on disk before it gets any name a user could see.
    StagedFile staged(outDir, storedFileName(alias, middle, n), bytes);
    if (!staged.ok())
        return Error{
            writeFailedMessage(outDir + storedFileName(alias, middle, n), staged.status().error())};
    // Each lost race moves on by at least one number; the bound only stops a
    // file system that keeps claiming names exist without showing them.
    for (int attempts = 0; attempts < 10000; ++attempts) {
        const QString target = outDir + storedFileName(alias, middle, n);
        if (beforeCreate)
            beforeCreate(target);
        const Status published = staged.publishAsNew(target);
        if (published)
            return target;
        if (published.systemError() != EEXIST)
            return Error{writeFailedMessage(target, published.error())};
        // Someone else took this name since the search: never replace it.
        n = std::max(n + 1, firstFreeNumber(outDir, alias, middle));
    }
    return Error{Text::tr("%1: kein freier Dateiname gefunden").arg(outDir)};
}

} // namespace triptona::output
