#pragma once
// Makes the program's file writer fail at one step while the object lives.

#include "core/filewriter.h"

#include <QString>

namespace triptona::test {

class WriteFault {
public:
    // Every write (or, with folder, every write into folder or below it)
    // fails at step with the errno value error.
    WriteFault(WriteStep step, int error, const QString& folder = {}) {
        setWriteFaultHook([=](WriteStep at, const QString& into) {
            return at == step && into.startsWith(folder) ? error : 0;
        });
    }
    ~WriteFault() { setWriteFaultHook({}); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

} // namespace triptona::test
