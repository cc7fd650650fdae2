// A second process for the lock tests: takes the lock of the folder named by
// its one argument, prints "taken" or "refused", and keeps the lock until its
// input ends or it is killed.
#include "core/folderlock.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    const triptona::FolderLock lock = triptona::lockFolder(args[1]);
    std::puts(lock.outcome == triptona::FolderLockOutcome::Taken ? "taken" : "refused");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
