#include "layout.h"

#include "core/numbers.h"
#include "imaging/imaging.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Combine)
};

} // namespace

namespace triptona::combine {

namespace {
constexpr int kLeft = 0;
constexpr int kMiddle = 1;
constexpr int kRight = 2;

// a + b for sizes (both >= 0), held at the largest qint64 instead of wrapping.
qint64 plus(qint64 a, qint64 b) {
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

Slot slotAt(std::size_t i) { return static_cast<Slot>(i); }

// A layout before its sizes are checked: everything in 64 bits.
struct WidePart {
    bool present = false;
    qint64 width = 0, height = 0;
    bool resample = false;
    qint64 x = 0, y = 0;
};
struct WideLayout {
    std::array<WidePart, 3> parts;
    qint64 canvasWidth = 0, canvasHeight = 0;
    qint64 leftPartWidth = 0;
};

// The first present slot whose picture exceeds the cap, as its refusal.
QString decodedSizeRefusal(const SlotSizes& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const SlotSize& s = sizes[i];
        if (s.present && !imaging::fitsPixelCap(s.width, s.height))
            return partTooLargeText(slotAt(i), s.width, s.height);
    }
    return {};
}

// The layout in int once every part (as decoded and as scaled) and the canvas
// are within the cap; then every size and position fits an int.
Result<Layout> checked(const SlotSizes& sizes, const WideLayout& wide) {
    if (const QString refusal = decodedSizeRefusal(sizes); !refusal.isEmpty())
        return Error{refusal};
    for (std::size_t i = 0; i < wide.parts.size(); ++i) {
        const WidePart& part = wide.parts[i];
        if (part.present && !imaging::fitsPixelCap(part.width, part.height))
            return Error{scaledPartTooLargeText(slotAt(i), part.width, part.height)};
    }
    if (!imaging::fitsPixelCap(wide.canvasWidth, wide.canvasHeight))
        return Error{canvasTooLargeText(wide.canvasWidth, wide.canvasHeight)};
    Layout layout;
    for (std::size_t i = 0; i < wide.parts.size(); ++i) {
        const WidePart& from = wide.parts[i];
        layout.parts[i] = {
            from.present,  static_cast<int>(from.width), static_cast<int>(from.height),
            from.resample, static_cast<int>(from.x),     static_cast<int>(from.y)};
    }
    layout.canvasWidth = static_cast<int>(wide.canvasWidth);
    layout.canvasHeight = static_cast<int>(wide.canvasHeight);
    layout.leftPartWidth = static_cast<int>(wide.leftPartWidth);
    return layout;
}

// One of three whole sentences, for the left, the middle and the right view.
QString forSlot(Slot slot, const QString& left, const QString& middle, const QString& right) {
    return slot == Slot::Left ? left : slot == Slot::Middle ? middle : right;
}
} // namespace

Preflight preflight(const SlotSizes& sizes, Arrangement arrangement, int maxEdge) {
    Preflight p;
    // Beyond the cap nothing can be combined; the sums below then stay in int.
    p.sizeRefusal = decodedSizeRefusal(sizes);
    if (!p.sizeRefusal.isEmpty())
        return p;
    const SlotSize& left = sizes[kLeft];
    const SlotSize& middle = sizes[kMiddle];
    const SlotSize& right = sizes[kRight];
    // A missing slot counts as 0 by 0, whatever the caller put into its size.
    const int lw = left.present ? left.width : 0;
    const int mw = middle.present ? middle.width : 0;
    const int rw = right.present ? right.width : 0;

    p.leftPartWidth = lw;
    p.totalWidth = arrangement == Arrangement::Row ? lw + mw + rw : mw + std::max(lw, rw);

    bool any = false;
    for (const SlotSize& s : sizes) {
        if (!s.present)
            continue;
        p.maxHeight = any ? std::max(p.maxHeight, s.height) : s.height;
        p.minHeight = any ? std::min(p.minHeight, s.height) : s.height;
        any = true;
    }
    p.heightDifference = p.maxHeight - p.minHeight;

    p.widthRefused = p.totalWidth < maxEdge + kWidthMargin;
    if (arrangement == Arrangement::Row) {
        // Formed in extended precision: 0.33L * 1000 is exactly 330 there, while
        // 0.33L * 1200 lies just above 396, so neither difference asks.
        const long double allowed = kHeightShare * static_cast<long double>(p.maxHeight);
        p.asksHeight = static_cast<long double>(p.heightDifference) > allowed;
        p.targetHeight = p.heightDifference <= kMaxHeightTolerance
                             ? p.maxHeight
                             : p.minHeight + p.heightDifference / 2; // positive: rounds down
    } else {
        p.targetHeight = p.maxHeight;
    }
    return p;
}

QString widthRefusalText(int totalWidth, int maxEdge) {
    return Text::tr("Gesamtbildbreite (%1 Pixel) geringer als eingestellte Ausgabebreite (%2).")
        .arg(totalWidth)
        .arg(maxEdge);
}

QString heightQuestionText(int heightDifference) {
    return Text::tr("Der Bildhöhenunterschied (%1 Pixel; mehr als 30%) ist sehr groß.\nBilder "
                    "trotzdem kombinieren ?")
        .arg(heightDifference);
}

QString equaliseQuestionText() {
    return Text::tr("Bildhöhe unterschiedlich, soll sie angepasst werden ?");
}

QString deletionQuestionText() {
    return Text::tr("Kombinationsbild erstellt,\nsollen die Teilbilder jetzt gelöscht werden ?");
}

QString noSubImagesText() { return Text::tr("Keine Teilbilder gefunden."); }

QString partTooLargeText(Slot slot, qint64 width, qint64 height) {
    return forSlot(slot, Text::tr("Das linke Teilbild ist zu groß (%1)."),
                   Text::tr("Das mittlere Teilbild ist zu groß (%1)."),
                   Text::tr("Das rechte Teilbild ist zu groß (%1)."))
        .arg(imaging::sizeBeyondCapText(width, height));
}

QString scaledPartTooLargeText(Slot slot, qint64 width, qint64 height) {
    return forSlot(slot, Text::tr("Das linke Teilbild wäre skaliert zu groß (%1)."),
                   Text::tr("Das mittlere Teilbild wäre skaliert zu groß (%1)."),
                   Text::tr("Das rechte Teilbild wäre skaliert zu groß (%1)."))
        .arg(imaging::sizeBeyondCapText(width, height));
}

QString canvasTooLargeText(qint64 width, qint64 height) {
    return Text::tr("Das kombinierte Bild wäre zu groß (%1).")
        .arg(imaging::sizeBeyondCapText(width, height));
}

EqualiseStep equaliseStep(int heightDifference, bool adapt) {
    if (heightDifference <= kEqualiseThreshold)
        return EqualiseStep::Keep;
    return adapt ? EqualiseStep::Equalise : EqualiseStep::Ask;
}

ScaledSize scaleToHeight(int width, int height, int targetHeight, int zeroHeightAssumed) {
    const int w = width == 0 ? kZeroWidthAssumed : width;
    const int h = height == 0 ? zeroHeightAssumed : height;
    if (h == targetHeight)
        return {width, height, false};
    // T / h first, then times w, in extended precision; a half goes to the even side.
    const long double factor = static_cast<long double>(targetHeight) / static_cast<long double>(h);
    const long double exact = factor * static_cast<long double>(w);
    return {roundHalfEven(exact), targetHeight, true};
}

Result<Layout> rowLayout(const SlotSizes& sizes, bool equalise, int targetHeight) {
    WideLayout layout;
    layout.canvasHeight = targetHeight;
    qint64 x = 0;
    for (int i = kLeft; i <= kRight; ++i) {
        const SlotSize& s = sizes[static_cast<std::size_t>(i)];
        WidePart& part = layout.parts[static_cast<std::size_t>(i)];
        if (!s.present)
            continue;
        part.present = true;
        if (equalise) {
            const ScaledSize scaled = scaleToHeight(s.width, s.height, targetHeight, kFullHeight);
            part.width = scaled.width;
            part.height = scaled.height;
            part.resample = scaled.resample;
        } else {
            part.width = s.width;
            part.height = s.height;
        }
        part.x = x;
        part.y = 0;
        x = plus(x, part.width);
    }
    // Every present part is on the canvas, the right one too when a slot
    // before it is empty.
    layout.canvasWidth = x;
    layout.leftPartWidth = layout.parts[kLeft].width;
    return checked(sizes, layout);
}

int decodeMinEdge(const SlotSize& source, const PartPlacement& part) {
    // The part keeps its proportions, so its smaller side decides.
    if (part.width < source.width && part.height < source.height)
        return std::min(part.width, part.height);
    return 0;
}

Result<Layout> stackedLayout(const SlotSizes& sizes) {
    WideLayout layout;
    layout.canvasHeight = kFullHeight;
    const bool shareColumn = sizes[kLeft].present && sizes[kRight].present;
    const int columnHeight = shareColumn ? kHalfHeight : kFullHeight;

    auto scaled = [](const SlotSize& s, int target) {
        WidePart part;
        part.present = true;
        const ScaledSize size = scaleToHeight(s.width, s.height, target, target);
        part.width = size.width;
        part.height = size.height;
        part.resample = size.resample;
        return part;
    };

    WidePart& left = layout.parts[kLeft];
    WidePart& right = layout.parts[kRight];
    WidePart& middle = layout.parts[kMiddle];
    if (sizes[kLeft].present)
        left = scaled(sizes[kLeft], columnHeight);
    if (sizes[kRight].present) {
        right = scaled(sizes[kRight], columnHeight);
        // Below the left part when they share the column; alone it fills it.
        right.y = shareColumn ? left.height : 0;
    }
    const qint64 column = std::max(left.width, right.width);
    if (sizes[kMiddle].present) {
        middle = scaled(sizes[kMiddle], kFullHeight);
        middle.x = column;
    }
    layout.canvasWidth = plus(column, middle.width);
    layout.leftPartWidth = middle.present ? column : 0;
    return checked(sizes, layout);
}

} // namespace triptona::combine
