// Linked into a copy of triptona-cli for the kill tests. With the environment
// variable TRIPTONA_TEST_KILL_AT="STEP N" the process ends at once, without
// cleaning up, as a kill would end it, the N-th time a write reaches STEP
// (the number of a triptona::WriteStep).

#include "core/filewriter.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

namespace {

const bool installed = [] {
    const QList<QByteArray> request = qgetenv("TRIPTONA_TEST_KILL_AT").split(' ');
    if (request.size() != 2)
        return false;
    const int step = request[0].toInt();
    const int n = request[1].toInt();
    triptona::setWriteFaultHook(
        [step, n, count = 0](triptona::WriteStep at, const QString&) mutable {
            if (int(at) == step && ++count == n)
                std::_Exit(137);
            return 0;
        });
    return true;
}();

} // namespace
