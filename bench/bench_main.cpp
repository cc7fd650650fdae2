// triptona-bench: runs one imaging operation the way the program runs it, so
// that bench/rows/*.sh can time it against a peer tool doing the same work.
//
//   triptona-bench decode FILE   decode to a picture in memory, nothing written
//   triptona-bench probe FILE    read the size from the header

#include "imaging/imaging.h"

#include <cstdio>
#include <cstring>

using namespace triptona::imaging;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: triptona-bench decode|probe FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "decode") == 0) {
        const auto picture = decode(path);
        if (!picture.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(picture.message()));
            return 1;
        }
        std::printf("%dx%d\n", picture->width(), picture->height());
        return 0;
    }
    if (std::strcmp(argv[1], "probe") == 0) {
        const auto info = probe(path);
        if (!info.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(info.message()));
            return 1;
        }
        std::printf("%dx%d %lld\n", info->width, info->height, static_cast<long long>(info->bytes));
        return 0;
    }
    std::fprintf(stderr, "unknown operation %s\n", argv[1]);
    return 2;
}
