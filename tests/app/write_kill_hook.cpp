// Linked into a copy of triptona-cli for the kill tests. With the environment
// variable TRIPTONA_TEST_KILL_AT="STEP N" the process ends at once, without
// cleaning up, as a kill would end it, the N-th time a write reaches STEP
// (the number of a triptona::WriteStep). With TRIPTONA_TEST_PAUSE_AT="STEP N"
// it stops there instead, as a slow disk would hold it: it prints "paused" on
// its error channel and goes on when its input ends.

#include "core/filewriter.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

// STEP and N of the request in variable, or nothing.
bool requested(const char* variable, int& step, int& n) {
    const QList<QByteArray> request = qgetenv(variable).split(' ');
    if (request.size() != 2)
        return false;
    step = request[0].toInt();
    n = request[1].toInt();
    return true;
}

const bool installed = [] {
    int step = 0, n = 0;
    if (requested("TRIPTONA_TEST_KILL_AT", step, n)) {
        triptona::setWriteFaultHook(
            [step, n, count = 0](triptona::WriteStep at, const QString&) mutable {
                if (int(at) == step && ++count == n)
                    std::_Exit(137);
                return 0;
            });
        return true;
    }
    if (requested("TRIPTONA_TEST_PAUSE_AT", step, n)) {
        triptona::setWriteFaultHook(
            [step, n, count = 0](triptona::WriteStep at, const QString&) mutable {
                if (int(at) == step && ++count == n) {
                    std::fputs("paused\n", stderr);
                    std::fflush(stderr);
                    while (std::getchar() != EOF) {
                    }
                }
                return 0;
            });
        return true;
    }
    return false;
}();

} // namespace
