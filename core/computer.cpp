/*
 * Names this computer for file names: thisComputer gathers the host name and machine id,
 * processIdSpace adds the Linux process-id namespace, and computerTagOf hashes all three into a
 * short hex tag, which computerTag makes once per process.
 */
#include "computer.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace triptona {

Computer thisComputer() {
#if defined(Q_OS_WIN)
    const QString hostName = qEnvironmentVariable("COMPUTERNAME");
#else
    const QString hostName = QSysInfo::machineHostName();
#endif
    return {hostName, QSysInfo::machineUniqueId()};
}

QByteArray processIdSpace() {
#if defined(Q_OS_LINUX)
    char link[64] = {};
    // readlink writes no terminating zero, so n is the length used; a failure (-1) or an empty
    // link gives an empty space, as on other systems.
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (n > 0)
        return QByteArray(link, n);
#endif
    return {};
}

QString computerTagOf(const Computer& computer, const QByteArray& idSpace) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part with its length: no two different triples give the same bytes.
    for (const QByteArray& part : {computer.hostName.toUtf8(), computer.machineId, idSpace}) {
        // The length prefixes separate the parts: "ab" then "c" hashes "2:ab1:c", while "a" then
        // "bc" hashes "1:a2:bc".
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    // SHA-256 gives 64 hex characters; the first 10 are kept, which is 40 bits.
    return QString::fromLatin1(hash.result().toHex().left(kComputerTagLength));
}

const QString& computerTag() {
    // A function-local static: computed on the first call only, and its initialisation is safe
    // from any thread.
    static const QString tag = computerTagOf(thisComputer(), processIdSpace());
    return tag;
}

} // namespace triptona
