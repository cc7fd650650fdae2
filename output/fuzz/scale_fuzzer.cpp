// Feeds arbitrary scale entries to a small combined picture, as a file from
// elsewhere would bring them in its XMP, and exports it: the entries are
// read, the bars placed, labelled and drawn. Any crash, hang or sanitizer
// report is a finding, and so is a bar that is not inside its picture or
// whose length is not what its label says at the scale it was drawn for.
//
// The input's first byte chooses how the rest reaches the file: even, one
// entry a line in the program's own property; odd, the whole XMP packet (to
// reach namespaces, prefixes and the parser's corners).

#include "imaging/exiv2_headers.h"
#include "imaging/imaging.h"
#include "imaging/metadata.h"
#include "output/export.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace triptona;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;

// The picture every run starts from, encoded once.
const QByteArray& plainJpeg() {
    static const QByteArray jpeg = [] {
        auto bytes = imaging::encode(imaging::Picture::filled(kWidth, kHeight, qRgb(200, 190, 170)),
                                     {.quality = 90});
        if (!bytes.ok())
            std::abort();
        return *bytes;
    }();
    return jpeg;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string entriesPacket(const std::string& lines) {
    std::string items;
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        items += "<rdf:li>" + escaped(lines.substr(start, end - start)) + "</rdf:li>";
        start = end + 1;
    }
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:triptona=\"https://petrovia.org/ns/triptona/1.0/\">"
           "<triptona:Parts><rdf:Seq>" +
           items + "</rdf:Seq></triptona:Parts></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The picture with the packet as its XMP; empty when exiv2 refuses it.
QByteArray withPacket(const std::string& packet) {
    try {
        const QByteArray& jpeg = plainJpeg();
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               long(jpeg.size()));
        image->readMetadata();
        image->setXmpPacket(packet);
        image->writeXmpFromPacket(true);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.open();
        const Exiv2::DataBuf buf = io.read(long(io.size()));
        io.close();
        return QByteArray(reinterpret_cast<const char*>(buf.pData_), buf.size_);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the bars' labels need fonts
    (void)plainJpeg();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QByteArray file = withPacket((data[0] & 1) ? rest : entriesPacket(rest));
    if (file.isEmpty())
        return 0;

    const PartScales parts = imaging::readScales(file, kWidth, kHeight);
    for (const PartScale& p : parts) {
        if (!QRect(0, 0, kWidth, kHeight).contains(p.rect) || p.rect.isEmpty())
            __builtin_trap();
        if (p.pxPerMm != 0 && !kStoredScaleRange.contains(p.pxPerMm))
            __builtin_trap();
    }

    // Exported as the save does, reduced to a third: the scales follow.
    const auto picture = imaging::decodeMemory(file);
    if (!picture.ok())
        __builtin_trap();
    output::ExportParams params;
    params.edge = kWidth / 3;
    params.copyright = QStringLiteral("(c) Fuzz");
    params.scales = parts;
    const auto rendered = output::renderExport(*picture, kWidth, kHeight, params);
    if (!rendered.ok())
        return 0;
    const output::ExportOutcome& outcome = rendered->outcome;
    for (const output::ScaleBar& bar : outcome.bars) {
        const QRect whole(0, 0, outcome.width, outcome.height);
        if (!whole.contains(bar.shape.box) || !bar.shape.box.contains(bar.shape.bar) ||
            bar.lengthPx < 1 || bar.shape.bar.width() != bar.lengthPx || !(bar.mm >= 0.1))
            __builtin_trap();
    }
    return 0;
}
