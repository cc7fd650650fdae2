// Feeds arbitrary bytes to the probe and the decoder, as a file read from disk
// would reach them. Any crash, hang, sanitizer report or unbounded allocation
// is a finding; an error result is the expected answer to garbage.

#include "imaging/imaging.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace triptona::imaging;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const auto info = probeMemory(bytes);

    // A small cap, as libjpeg-turbo's fuzzers use, keeps every run fast.
    DecodeOptions options;
    options.maxPixels = 1 << 20;
    const auto picture = decodeMemory(bytes, options);
    if (picture.ok()) {
        // Touch every pixel so that uninitialised rows would show.
        unsigned sum = 0;
        const QImage& image = picture->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        // The probe and the decoder agree on the upright size of a JPEG, a
        // TIFF and a HEIF.
        const bool jpeg = size > 2 && data[0] == 0xFF && data[1] == 0xD8;
        const bool tiff = size > 4 && (data[0] == 'I' || data[0] == 'M') && data[1] == data[0];
        const bool heif = size > 12 && std::memcmp(data + 4, "ftyp", 4) == 0;
        if (info.ok() && (jpeg || tiff || heif) &&
            (info->width != image.width() || info->height != image.height()))
            __builtin_trap();
        static volatile unsigned sink;
        sink = sum;
    }

    // A scaled decode for thumbnails runs through other libjpeg paths, and
    // takes a HEIF's embedded thumbnail.
    options.minEdge = 16;
    (void)decodeMemory(bytes, options);
    return 0;
}
