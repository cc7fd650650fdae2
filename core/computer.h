#pragma once
// The computer this program runs on, named the same way wherever the program
// leaves a sign of a running process in a folder that other computers may see
// too (a network folder): the folder lock and the temporaries of the writer.
// A process id means something only where it was given out; a process that
// cannot be found here may well run on another computer.

#include <QByteArray>
#include <QString>

namespace triptona {

// How many characters a computer tag has.
inline constexpr int kComputerTagLength = 10;

// A computer as QLockFile records it in a lock file.
struct Computer {
    QString hostName;     // COMPUTERNAME on Windows, the host name elsewhere
    QByteArray machineId; // QSysInfo::machineUniqueId(); empty where the system has none
};

// This computer.
Computer thisComputer();

// Where process ids are given out: on Linux the process-id namespace (two
// containers on one computer each count from 1), elsewhere empty.
QByteArray processIdSpace();

// The tag that names computer and the process-id space idSpace in file
// names: kComputerTagLength characters 0-9 and a-f, the start of a hash of
// both, so that any host name (with characters no file name may hold, or of
// any length) gives a short name that is safe on every file system, and the
// same on every run. Two computers get the same tag by chance once in 2^40.
QString computerTagOf(const Computer& computer, const QByteArray& idSpace);

// The tag of this computer and this process's id space, made once.
const QString& computerTag();

} // namespace triptona
