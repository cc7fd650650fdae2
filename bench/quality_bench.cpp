// triptona-quality-bench: the best search's two chroma choices on one picture
// at forum size, for measuring which to take (bench/rows/55-quality.sh).
//
//   triptona-quality-bench PICTURE LIMIT_KB OUT_DIR
// writes OUT_DIR/full.jpg (4:4:4) and OUT_DIR/half.jpg (4:2:0), each the
// highest quality whose file fits, and prints "full Q BYTES" and "half Q BYTES".

#include "imaging/imaging.h"
#include "output/export.h"

#include <QFile>

#include <cstdio>

using namespace triptona;

namespace {

int searchWith(const imaging::Picture& picture, int limitKb, imaging::Chroma chroma,
               const QString& out) {
    const auto found = output::highestFitting(picture, limitKb, chroma);
    QFile file(out);
    if (!found.ok() || !found->fits || !file.open(QIODevice::WriteOnly) ||
        file.write(found->jpeg) != found->jpeg.size())
        return 1;
    std::printf("%s %d %lld\n", chroma == imaging::Chroma::Full ? "full" : "half", found->quality,
                static_cast<long long>(found->jpeg.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: triptona-quality-bench PICTURE LIMIT_KB OUT_DIR\n");
        return 2;
    }
    const auto picture = imaging::decode(QString::fromLocal8Bit(argv[1]));
    if (!picture.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(picture.message()));
        return 1;
    }
    const int limitKb = std::atoi(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    return searchWith(*picture, limitKb, imaging::Chroma::Full, dir + "/full.jpg") |
           searchWith(*picture, limitKb, imaging::Chroma::Half, dir + "/half.jpg");
}
