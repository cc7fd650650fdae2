#include "imaging/content_bounds.h"

#include <cstring>
#include <limits>

namespace triptona::imaging::detail {

namespace {

// a * b for non-negative a and b; the largest qint64 where that would overflow.
qint64 times(qint64 a, qint64 b) {
    if (a != 0 && b > std::numeric_limits<qint64>::max() / a)
        return std::numeric_limits<qint64>::max();
    return a * b;
}

} // namespace

bool canHold(QByteArrayView head, qint64 length, QSize size) {
    if (size.isEmpty() || !head.startsWith("\x89PNG\r\n\x1a\n") || head.size() < 26 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return true;
    // Samples per pixel by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int depth = uchar(head[24]);
    const int type = uchar(head[25]);
    const int channels = type < 7 ? kChannels[type] : 0;
    if (channels == 0)
        return true; // Qt refuses it
    // Deflate gives at most 1032 bytes for one: a 258-byte match in two bits.
    const qint64 rawBits = times(times(size.width(), size.height()), qint64(depth) * channels);
    return rawBits <= times(length, 8 * 1032);
}

} // namespace triptona::imaging::detail
