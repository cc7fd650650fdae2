#include "imaging/picture_memory.h"

#include <algorithm>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace triptona::imaging::detail {

QImage pictureBuffer(int width, int height) {
#if defined(Q_OS_LINUX)
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytesPerLine = size_t(width) * 4;
    const size_t bytes = bytesPerLine * size_t(height);
    if (bytes >= 4 * kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
        if (!memory)
            return {};
        madvise(memory, rounded, MADV_HUGEPAGE); // a hint; without it plain pages serve
        return QImage(
            static_cast<uchar*>(memory), width, height, qsizetype(bytesPerLine),
            QImage::Format_RGB32, [](void* p) { std::free(p); }, memory);
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

Error outOfMemory(qint64 width, qint64 height) {
    return Error{QStringLiteral("%1 für %2 x %3 Pixel").arg(noMemoryText()).arg(width).arg(height)};
}

std::thread prefaultInBackground(QImage& image) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (image.sizeInBytes() >= (qsizetype(16) << 20)) {
        uchar* base = image.bits();
        const size_t total = size_t(image.sizeInBytes());
        return std::thread([base, total] {
            constexpr size_t kStep = size_t(2) << 20;
            for (size_t at = 0; at < total; at += kStep)
                madvise(base + at, std::min(kStep, total - at), MADV_POPULATE_WRITE);
        });
    }
#endif
    (void)image;
    return {};
}

} // namespace triptona::imaging::detail
