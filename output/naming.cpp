#include "naming.h"

#include "core/readfile.h"
#include "core/workspace.h"

#include <QFile>

namespace triptona::output {

QString nameMiddle(const SpecimenData& data) {
    QString middle = data.genus + QLatin1Char('_');
    for (const QString* part : {&data.species, &data.locality, &data.size})
        if (!part->isEmpty())
            middle += *part + QLatin1Char('_');
    return middle;
}

QString storedFileName(const QString& alias, const QString& middle, int n) {
    return alias + QLatin1Char('_') + middle + QString::number(n) + QStringLiteral(".jpg");
}

QString fileNamePartProblem(const QString& part) {
    for (const QChar c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("enthält ein Verzeichnistrennzeichen (\"%1\")").arg(c);
    }
    if (part.contains(QLatin1String("..")))
        return QStringLiteral("enthält \"..\"");
    // "." alone is the folder itself (".." and longer runs of dots are caught above).
    if (part == QLatin1String("."))
        return QStringLiteral("ist nur ein Punkt");
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        // C0 and C1 control codes and DEL.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return QStringLiteral("enthält ein Steuerzeichen (Code %1)").arg(u);
        // Line and paragraph separators and the direction embeddings, overrides
        // and isolates change how the text around them is shown without showing
        // themselves: "Mia\u202Egpj.exe" reads as "Miaexe.jpg".
        if (u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            return QStringLiteral("enthält ein unsichtbares Steuerzeichen (U+%1)")
                .arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (QStringLiteral(":*?\"<>|").contains(c))
            return QStringLiteral("enthält das in Dateinamen unzulässige Zeichen \"%1\"").arg(c);
    }
    return {};
}

QString unsafeNameMessage(const QString& what, const QString& part, const QString& problem) {
    return QStringLiteral("%1 \"%2\" %3.\nDas Bild wurde nicht gespeichert.")
        .arg(what, part, problem);
}

int firstFreeNumber(const QString& outDir, const QString& alias, const QString& middle) {
    int n = 0;
    while (fileExists(outDir + storedFileName(alias, middle, n)))
        ++n;
    return n;
}

Result<QString> copyToFreeName(const QString& source, const QString& outDir, const QString& alias,
                               const QString& middle,
                               const std::function<void(const QString&)>& beforeCreate) {
    // Only a regular file is read: a FIFO in its place would block the copy.
    const Result<QByteArray> read = readRegularFile(source);
    if (!read.ok())
        return read.error();
    const QByteArray& bytes = *read;

    int n = firstFreeNumber(outDir, alias, middle);
    // Each lost race moves on by at least one number; the bound only stops a
    // file system that keeps claiming names exist without showing them.
    for (int attempts = 0; attempts < 10000; ++attempts) {
        const QString target = outDir + storedFileName(alias, middle, n);
        if (beforeCreate)
            beforeCreate(target);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (fileExists(target)) {
                // Someone else took this name since the search: never overwrite.
                n = std::max(n + 1, firstFreeNumber(outDir, alias, middle));
                continue;
            }
            return Error{QStringLiteral("%1: %2").arg(target, out.errorString())};
        }
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            const QString reason = out.errorString();
            out.close();
            out.remove(); // ours alone: created exclusively above
            return Error{QStringLiteral("%1: %2").arg(target, reason)};
        }
        out.close();
        if (out.error() != QFileDevice::NoError) {
            const QString reason = out.errorString();
            out.remove();
            return Error{QStringLiteral("%1: %2").arg(target, reason)};
        }
        return target;
    }
    return Error{QStringLiteral("%1: kein freier Dateiname gefunden").arg(outDir)};
}

} // namespace triptona::output
