/*
 * Allocates RGB32 picture buffers, giving large ones on Linux memory aligned to huge pages. Also
 * words the error for a picture that could not be allocated.
 */
#include "imaging/picture_memory.h"

#include <QCoreApplication>

#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging::detail {

bool hugePagesWanted() {
    // Only the value 0 turns huge pages off, and the static keeps the first answer for the whole
    // process.
    static const bool wanted = qEnvironmentVariable("TRIPTONA_HUGE_PAGES") != QLatin1String("0");
    return wanted;
}

QImage pictureBuffer(int width, int height) {
#if defined(Q_OS_LINUX)
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytesPerLine = size_t(width) * 4;
    const size_t bytes = bytesPerLine * size_t(height);
    // Only buffers of at least 8 MiB (four 2 MiB pages) take this path.
    if (bytes >= 4 * kHugePage && hugePagesWanted()) {
        // Rounds up to whole pages: 30 MiB stays 15 pages, and 30 MiB plus one byte becomes 16.
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
        if (!memory)
            return {};
        madvise(memory, rounded, MADV_HUGEPAGE); // a hint; without it plain pages serve
        // The cleanup function frees the aligned memory once the last copy of the image is gone.
        return QImage(
            static_cast<uchar*>(memory), width, height, qsizetype(bytesPerLine),
            QImage::Format_RGB32, [](void* p) { std::free(p); }, memory);
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

Error outOfMemory(qint64 width, qint64 height) {
    return Error{Text::tr("%1 für %2 x %3 Pixel").arg(noMemoryText()).arg(width).arg(height)};
}

} // namespace triptona::imaging::detail
