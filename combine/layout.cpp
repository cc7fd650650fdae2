#include "layout.h"

#include <algorithm>
#include <cmath>

namespace triptona::combine {

namespace {
constexpr int kLeft = 0;
constexpr int kMiddle = 1;
constexpr int kRight = 2;
} // namespace

Preflight preflight(const SlotSizes& sizes, Arrangement arrangement, int maxEdge) {
    Preflight p;
    const SlotSize& left = sizes[kLeft];
    const SlotSize& middle = sizes[kMiddle];
    const SlotSize& right = sizes[kRight];
    // A missing slot counts as 0 by 0, whatever the caller put into its size.
    const int lw = left.present ? left.width : 0;
    const int mw = middle.present ? middle.width : 0;
    const int rw = right.present ? right.width : 0;

    p.LeftPartWidth = lw;
    p.TotalWidth = arrangement == Arrangement::Row ? lw + mw + rw : mw + std::max(lw, rw);

    bool any = false;
    for (const SlotSize& s : sizes) {
        if (!s.present)
            continue;
        p.MaxHeight = any ? std::max(p.MaxHeight, s.height) : s.height;
        p.MinHeight = any ? std::min(p.MinHeight, s.height) : s.height;
        any = true;
    }
    p.heightDifference = p.MaxHeight - p.MinHeight;

    p.widthRefused = p.TotalWidth < maxEdge + kWidthMargin;
    if (arrangement == Arrangement::Row) {
        // Formed in extended precision: 0.33L * 1000 is exactly 330 there, while
        // 0.33L * 1200 lies just above 396, so neither difference asks.
        const long double allowed = kHeightShare * static_cast<long double>(p.MaxHeight);
        p.asksHeight = static_cast<long double>(p.heightDifference) > allowed;
        p.TargetHeight = p.heightDifference <= kMaxHeightTolerance
                             ? p.MaxHeight
                             : p.MinHeight + p.heightDifference / 2; // positive: rounds down
    } else {
        p.TargetHeight = p.MaxHeight;
    }
    return p;
}

QString widthRefusalText(int totalWidth, int maxEdge) {
    return QStringLiteral("Gesamtbildbreite (") + QString::number(totalWidth) +
           QStringLiteral(" Pixel) geringer als eingestellte Ausgabebreite (") +
           QString::number(maxEdge) + QStringLiteral(").");
}

QString heightQuestionText(int heightDifference) {
    return QStringLiteral("Der Bildhöhenunterschied (") + QString::number(heightDifference) +
           QStringLiteral(" Pixel; mehr als 30%) ist sehr groß.\nBilder trotzdem") +
           QStringLiteral(" kombinieren ?");
}

QString equaliseQuestionText() {
    return QStringLiteral("Bildhöhe unterschiedlich, soll sie angepasst werden ?");
}

QString deletionQuestionText() {
    return QStringLiteral(
        "Kombinationsbild erstellt,\nsollen die Teilbilder jetzt gelöscht werden ?");
}

QString noSubImagesText() {
    return QStringLiteral("Keine Teilbilder gefunden.");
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
    // T / h first, then times w, in extended precision; nearbyint rounds in the
    // current rounding mode, which is to nearest with ties to even unless
    // someone changed it, and it never is changed in this program.
    const long double factor = static_cast<long double>(targetHeight) / static_cast<long double>(h);
    const long double exact = factor * static_cast<long double>(w);
    return {static_cast<int>(std::nearbyint(exact)), targetHeight, true};
}

Layout rowLayout(const SlotSizes& sizes, bool equalise, int targetHeight) {
    Layout layout;
    layout.canvasHeight = targetHeight;
    int x = 0;
    for (int i = kLeft; i <= kRight; ++i) {
        const SlotSize& s = sizes[static_cast<std::size_t>(i)];
        PartPlacement& part = layout.parts[static_cast<std::size_t>(i)];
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
        x += part.width;
    }
    // Every present part is on the canvas, the right one too when a slot
    // before it is empty.
    layout.canvasWidth = x;
    layout.LeftPartWidth = layout.parts[kLeft].width;
    return layout;
}

int decodeMinEdge(const SlotSize& source, const PartPlacement& part) {
    // The part keeps its proportions, so its smaller side decides.
    if (part.width < source.width && part.height < source.height)
        return std::min(part.width, part.height);
    return 0;
}

Layout stackedLayout(const SlotSizes& sizes) {
    Layout layout;
    layout.canvasHeight = kFullHeight;
    const bool shareColumn = sizes[kLeft].present && sizes[kRight].present;
    const int columnHeight = shareColumn ? kHalfHeight : kFullHeight;

    auto scaled = [](const SlotSize& s, int target) {
        PartPlacement part;
        part.present = true;
        const ScaledSize size = scaleToHeight(s.width, s.height, target, target);
        part.width = size.width;
        part.height = size.height;
        part.resample = size.resample;
        return part;
    };

    PartPlacement& left = layout.parts[kLeft];
    PartPlacement& right = layout.parts[kRight];
    PartPlacement& middle = layout.parts[kMiddle];
    if (sizes[kLeft].present)
        left = scaled(sizes[kLeft], columnHeight);
    if (sizes[kRight].present) {
        right = scaled(sizes[kRight], columnHeight);
        // Below the left part when they share the column; alone it fills it.
        right.y = shareColumn ? left.height : 0;
    }
    const int column = std::max(left.width, right.width);
    if (sizes[kMiddle].present) {
        middle = scaled(sizes[kMiddle], kFullHeight);
        middle.x = column;
    }
    layout.canvasWidth = column + middle.width;
    layout.LeftPartWidth = middle.present ? column : 0;
    return layout;
}

} // namespace triptona::combine
