#pragma once
// The pager's pages as the window shows them: each page's design name (its
// objectName) and tab caption, in tab order.

#include "core/frame.h"

#include <QtGlobal>

#include <array>

namespace triptona::ui {

struct PageInfo {
    Page page;
    const char* objectName; // e.g. "AdvOfficePage6"
    const char* caption;    // UTF-8, trailing blanks kept; German, shown translated
};

// Tab order from left to right; the captions carry their trailing blanks.
inline constexpr std::array<PageInfo, kPageCount> kPages{{
    {Page::Original, "AdvOfficePage1",
     QT_TRANSLATE_NOOP("Window", "Übersicht Originalverzeichnis ")},
    {Page::Left, "AdvOfficePage6", QT_TRANSLATE_NOOP("Window", "linkes Teilbild  ")},
    {Page::Middle, "AdvOfficePage3", QT_TRANSLATE_NOOP("Window", "mittleres Teilbild  ")},
    {Page::Right, "AdvOfficePage4", QT_TRANSLATE_NOOP("Window", "rechtes Teilbild  ")},
    {Page::Combined, "AdvOfficePage7", QT_TRANSLATE_NOOP("Window", "kombiniertes Bild ")},
    {Page::Output, "AdvOfficePage2", QT_TRANSLATE_NOOP("Window", "Übersicht Ausgabeverzeichnis")},
    {Page::Settings, "AdvOfficePage5", QT_TRANSLATE_NOOP("Window", "Einstellungen")},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kPages.size(); ++i)
            if (kPages[i].page != static_cast<Page>(i))
                return false;
        return true;
    }(),
    "kPages lists the pages in the order of Page");

} // namespace triptona::ui
