#include "export.h"
#include "exportinput.h"

#include "core/filewriter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// This gives tr() in the Output translation context to the free functions below.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

// A zero width or height counts as edge, so a side without a probed value never causes a reduction
// by itself. For example, 4000 x 3000 at edge 640 gives factor 640/4000 = 0.16, width 640 and
// height 0.16 × 3000 = 480.
Reduction reductionFor(int width, int height, int edge) {
    Reduction r;
    const int w = width == 0 ? edge : width;
    const int h = height == 0 ? edge : height;
    r.width = w;
    r.height = h;
    if (w <= edge && h <= edge)
        return r;
    r.reduce = true;
    // Quotient first, in extended precision, then the product, then the rounding.
    if (h < w) {
        r.factor = static_cast<long double>(edge) / static_cast<long double>(w);
        r.width = edge;
        // Round half to even: for 1000 x 626 at edge 640, 0.64 × 626 = 400.64 becomes 401, and an
        // exact .5 goes to the even neighbour.
        r.height = static_cast<int>(roundHalfEven(r.factor * static_cast<long double>(h)));
    } else if (h > w) {
        r.factor = static_cast<long double>(edge) / static_cast<long double>(h);
        r.width = static_cast<int>(roundHalfEven(r.factor * static_cast<long double>(w)));
        r.height = edge;
    } else {
        // A square picture has both sides set to edge exactly, with no rounding.
        r.factor = static_cast<long double>(edge) / static_cast<long double>(w);
        r.width = edge;
        r.height = edge;
    }
    // A sliver (say 10000 x 3) would round to nothing; keep one pixel row.
    r.width = std::max(r.width, 1);
    r.height = std::max(r.height, 1);
    return r;
}

// The anchor is scaled from the unreduced picture into the reduced one and kStampOffsetX is added;
// y counts up from the bottom edge. For example, factor 0.16 and anchor 2000 give x = 320 +
// kStampOffsetX.
QPoint stampPosition(long double factor, int anchorX, int newHeight) {
    const auto x = roundHalfEven(factor * static_cast<long double>(anchorX)) + kStampOffsetX;
    return {static_cast<int>(x), newHeight - kStampOffsetFromBottom};
}

// x is pulled left so the text ends at the right edge, and it never goes below 0. For example, x
// 600, text 100 and picture 640 give 540; a text wider than the picture starts at 0.
int stampXWithin(int x, int textWidth, int pictureWidth) {
    return std::max(0, std::min(x, pictureWidth - textWidth));
}

// These are the step search's options: quality, kExportSmoothing, and imaging::kExportMark as the
// JPEG comment.
imaging::EncodeOptions exportEncodeOptions(int quality) {
    return {.quality = quality,
            .smoothing = kExportSmoothing,
            .comment = QByteArray(imaging::kExportMark)};
}

// These are the highest-fitting search's options: the same mark, but with the given chroma,
// optimised coding and no smoothing.
imaging::EncodeOptions exportEncodeOptions(int quality, imaging::Chroma chroma) {
    imaging::EncodeOptions options = exportEncodeOptions(quality);
    options.chroma = chroma;
    options.optimizeCoding = true;
    options.smoothing = 0;
    return options;
}

namespace {

// The encoding at these options, finished.
Result<QByteArray> encodeFinished(const imaging::Picture& picture,
                                  const imaging::EncodeOptions& options, const Finish& finish) {
    // A finish, when given, post-processes the encoded bytes, so every size compared against the
    // limit is the size of the finished file.
    auto bytes = imaging::encode(picture, options);
    if (!bytes.ok() || !finish)
        return bytes;
    return finish(std::move(bytes).value());
}

// The search tries kFirstQuality and goes down by kQualityStep, stopping at the first file within
// limitKb × 1024 bytes; limit 0 takes the first quality. If nothing fits, quality and
// smallestBytes describe the last and lowest attempt, and fits stays false.
Result<QualityChoice> stepSearch(const imaging::Picture& picture, int limitKb,
                                 const Finish& finish) {
    QualityChoice choice;
    // The limit is widened to qint64 before multiplying, because limitKb may be as large as
    // INT_MAX.
    const qint64 bound = qint64(limitKb) * 1024;
    for (int q = kFirstQuality; q >= kLowestQuality; q -= kQualityStep) {
        // Always from the uncompressed picture: lower qualities never stack losses.
        auto bytes = encodeFinished(picture, exportEncodeOptions(q), finish);
        if (!bytes.ok())
            return bytes.error();
        choice.quality = q;
        choice.smallestBytes = bytes->size();
        if (limitKb == 0 || bytes->size() <= bound) {
            choice.fits = true;
            choice.jpeg = std::move(bytes).value();
            return choice;
        }
    }
    return choice;
}

Result<QualityChoice> bestSearch(const imaging::Picture& picture, int limitKb,
                                 const Finish& finish) {
    // Full chroma is searched first. Its result stands if it fits at kFullChromaFrom or above,
    // where chromaFor would choose full chroma anyway; otherwise half chroma is searched.
    if (limitKb == 0) {
        // No limit: quality 90 as designed, with the better tables.
        auto bytes = encodeFinished(
            picture, exportEncodeOptions(kFirstQuality, chromaFor(kFirstQuality)), finish);
        if (!bytes.ok())
            return bytes.error();
        QualityChoice choice{true, kFirstQuality, std::move(bytes).value(), 0,
                             chromaFor(kFirstQuality)};
        choice.smallestBytes = choice.jpeg.size();
        return choice;
    }
    auto full = highestFitting(picture, limitKb, imaging::Chroma::Full, finish);
    if (!full.ok() || (full->fits && full->quality >= kFullChromaFrom))
        return full;
    auto half = highestFitting(picture, limitKb, imaging::Chroma::Half, finish);
    if (half.ok() && !half->fits && full->fits)
        return full; // cannot happen with real encoders; never give up a fitting file
    return half;
}

} // namespace

imaging::Chroma chromaFor(int quality) {
    return quality >= kFullChromaFrom ? imaging::Chroma::Full : imaging::Chroma::Half;
}

// lo always names an encoded quality that fits (or 0: none yet), hi one that
// does not (or 101). At the end hi = lo + 1, so the file stored fits and the
// next higher quality's file was seen not to, whatever the sizes in between did.
// At forum size most pictures land between 85 and 100: those are tried first
// (95, then 100 or 85), which halves the encodings for them.
Result<QualityChoice> highestFittingWith(const EncodeAt& encodeAt, qint64 bound) {
    // For example, when qualities up to 88 fit, the encodings are 95 (too big), 85 (fits), 90, 87,
    // 88 and 89, ending with lo 88 and hi 89.
    QualityChoice choice;
    int lo = 0, hi = 101;
    const auto next = [&lo, &hi] {
        for (const int guess : {95, 100, 85})
            if (guess > lo && guess < hi)
                return guess;
        return (lo + hi) / 2;
    };
    while (hi - lo > 1) {
        const int q = next();
        auto bytes = encodeAt(q);
        if (!bytes.ok())
            return bytes.error();
        if (bytes->size() <= bound) {
            lo = q;
            choice.jpeg = std::move(bytes).value();
        } else {
            hi = q;
            choice.smallestBytes = bytes->size();
        }
    }
    // If nothing fits, lo stays 0, the quality is reported as 1, and smallestBytes keeps the size
    // of the last file that was too big. Because hi only falls, that file is the lowest quality
    // tried.
    choice.fits = lo > 0;
    choice.quality = choice.fits ? lo : 1;
    if (choice.fits)
        choice.smallestBytes = choice.jpeg.size();
    return choice;
}

Result<QualityChoice> highestFitting(const imaging::Picture& picture, int limitKb,
                                     imaging::Chroma chroma, const Finish& finish) {
    // The bound is computed in qint64, as in stepSearch.
    auto choice = highestFittingWith(
        [&](int q) { return encodeFinished(picture, exportEncodeOptions(q, chroma), finish); },
        qint64(limitKb) * 1024);
    if (choice.ok())
        choice->chroma = chroma;
    return choice;
}

Result<QualityChoice> chooseQuality(const imaging::Picture& picture, int limitKb,
                                    QualitySearch search, const Finish& finish) {
    if (search == QualitySearch::Steps)
        return stepSearch(picture, limitKb, finish);
    return bestSearch(picture, limitKb, finish);
}

// The steps run in this order: check the reduced size against the pixel cap, reduce, stamp, draw
// the scale bars, then choose the quality. Only a reduced picture is stamped; one already within
// the edge keeps its pixels apart from the bars.
Result<RenderedExport> renderExport(const imaging::Picture& picture, int probedWidth,
                                    int probedHeight, const ExportParams& params) {
    RenderedExport rendered;
    ExportOutcome& outcome = rendered.outcome;
    const Reduction reduction = reductionFor(probedWidth, probedHeight, params.edge);
    if (reduction.reduce && !imaging::fitsPixelCap(reduction.width, reduction.height))
        return Error{Text::tr("Das Ausgabebild wäre zu groß (%1).")
                         .arg(imaging::sizeBeyondCapText(reduction.width, reduction.height))};
    imaging::Picture result = picture;
    QRect stampBox;
    if (reduction.reduce) {
        // NoPicture comes back as an outcome, not an error, so each caller words its own message.
        if (picture.isEmpty()) {
            outcome.kind = ExportOutcome::Kind::NoPicture;
            return rendered;
        }
        auto resampled = imaging::resample(picture, reduction.width, reduction.height);
        if (!resampled.ok())
            return resampled.error();
        result = std::move(resampled).value();
        if (!params.copyright.isEmpty()) {
            QPoint at = stampPosition(reduction.factor, params.anchorX, reduction.height);
            // An anchor from another picture, or a long text, would put the
            // copyright partly or wholly beside the picture.
            const Result<QSize> stampSize = imaging::textSize(params.copyright);
            if (!stampSize.ok())
                return stampSize.error();
            at.setX(stampXWithin(at.x(), stampSize->width(), result.width()));
            auto stamped = imaging::drawText(result, at.x(), at.y(), params.copyright);
            if (!stamped.ok())
                return stamped.error();
            result = std::move(stamped).value();
            // stampBox is passed to placeScaleBars; it stays an empty rectangle when nothing was
            // stamped.
            stampBox = QRect(at, *stampSize);
        }
        outcome.reduced = true;
    }
    if (!params.scales.empty() && !result.isEmpty()) {
        // The scale data belong to the probed size, so after a reduction they are resized to the
        // result's size.
        const PartScales parts = reduction.reduce
                                     ? resizedScales(params.scales, probedWidth, probedHeight,
                                                     result.width(), result.height())
                                     : params.scales;
        Status measured;
        // The measuring callback cannot return an error, so a failure is stored in measured and an
        // empty size is returned. It is checked once placement is done.
        outcome.bars = placeScaleBars(parts, stampBox, [&measured](const QString& label) {
            const Result<QSize> size = imaging::textSize(label);
            if (!size.ok()) {
                measured = size.error();
                return QSize();
            }
            return *size;
        });
        if (!measured.ok())
            return measured.error();
        std::vector<imaging::ScaleBarShape> shapes;
        for (const ScaleBar& bar : outcome.bars)
            shapes.push_back(bar.shape);
        if (!shapes.empty()) {
            auto drawn = imaging::drawScaleBars(result, shapes);
            if (!drawn.ok())
                return drawn.error();
            result = std::move(drawn).value();
        }
    }
    outcome.width = result.width();
    outcome.height = result.height();

    // No finish is passed, so these bytes do not yet hold owner data.
    auto choice = chooseQuality(result, params.limitKb, params.search);
    if (!choice.ok())
        return choice.error();
    outcome.quality = choice->quality;
    // When nothing fits, the outcome keeps the smallest size reached for the message, and jpeg and
    // picture stay empty.
    if (!choice->fits) {
        outcome.kind = ExportOutcome::Kind::LimitUnreachable;
        outcome.bytes = choice->smallestBytes;
        return rendered;
    }
    outcome.bytes = choice->jpeg.size();
    rendered.jpeg = std::move(choice->jpeg);
    rendered.picture = std::move(result);
    return rendered;
}

// The cheap path comes first: the data are added to the chosen file. Only if that file then
// exceeds the limit is the quality searched again from the kept picture, with addOwner as the
// finish.
Result<RenderedExport> withOwnerData(RenderedExport rendered, const imaging::OwnerData& owner,
                                     const ExportParams& params) {
    if (rendered.outcome.kind != ExportOutcome::Kind::Written || owner.isEmpty())
        return rendered;
    const Finish addOwner = [&](QByteArray jpeg) { return imaging::withOwnerData(jpeg, owner); };
    auto tagged = addOwner(rendered.jpeg);
    if (!tagged.ok())
        return tagged.error();
    if (params.limitKb == 0 || tagged->size() <= qint64(params.limitKb) * 1024) {
        rendered.jpeg = std::move(tagged).value();
        rendered.outcome.bytes = rendered.jpeg.size();
        return rendered;
    }
    // The data took the room the picture had left: the quality is found
    // again, on files that hold the data.
    auto choice = chooseQuality(rendered.picture, params.limitKb, params.search, addOwner);
    if (!choice.ok())
        return choice.error();
    rendered.outcome.quality = choice->quality;
    if (!choice->fits) {
        rendered.outcome.kind = ExportOutcome::Kind::LimitUnreachable;
        rendered.outcome.bytes = choice->smallestBytes;
        // When nothing fits, jpeg and picture are cleared, as in renderExport's unreachable case.
        rendered.jpeg.clear();
        rendered.picture = {};
        return rendered;
    }
    rendered.jpeg = std::move(choice->jpeg);
    rendered.outcome.bytes = rendered.jpeg.size();
    return rendered;
}

// The picture is compared by its image cache key and size, together with the probed size and all
// parameters, so a change to any of them makes exportKey differ.
ExportKey exportKey(const ExportInput& input) {
    return {input.picture.image().cacheKey(),
            input.picture.width(),
            input.picture.height(),
            input.probedWidth,
            input.probedHeight,
            input.params};
}

Result<RenderedExport> renderExport(const ExportInput& input, const MadeExport* earlier) {
    // A matching earlier render is returned as it is, without encoding again.
    if (earlier && earlier->madeFor == exportKey(input))
        return earlier->rendered;
    return renderExport(input.picture, input.probedWidth, input.probedHeight, input.params);
}

Result<RenderedExport> exportPicture(const ExportInput& input, const QString& targetPath,
                                     const MadeExport* earlier, const imaging::OwnerData& owner) {
    auto made = renderExport(input, earlier);
    if (!made.ok())
        return made;
    // Owner data are added even to a reused render, since the key does not include them.
    auto rendered = withOwnerData(std::move(made).value(), owner, input.params);
    if (!rendered.ok() || rendered->outcome.kind != ExportOutcome::Kind::Written)
        return rendered;
    // One write of the winning bytes: the file is exactly what writing each
    // quality in turn would have left, and never half written.
    const Status written = writeFileAtomically(targetPath, rendered->jpeg);
    if (!written.ok())
        return Error{written.message()};
    return rendered;
}

QString limitUnreachableMessage(int limitKb, const ExportOutcome& outcome) {
    // The size is rounded up, so 81921 bytes are reported as 81 kB and a size just over the limit
    // never shows as equal to it.
    const qint64 smallestKb = (outcome.bytes + 1023) / 1024;
    return Text::tr("Die Größenbeschränkung von %1 kB kann nicht eingehalten werden "
                    "(kleinste erreichte Größe: %2 kB bei Qualität %3).\n"
                    "Das Bild wurde nicht gespeichert.")
        .arg(limitKb)
        .arg(smallestKb)
        .arg(outcome.quality);
}

} // namespace triptona::output
