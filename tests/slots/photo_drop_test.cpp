// Which slot a drop onto a page fills and which file a drop carries.
#include "slots/photo_drop.h"

#include "tests/support/qt_printers.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::subimages;

// dropSlot takes the shown page and the arrangement and gives the slot a drop would fill, or none.
TEST(PhotoDrop, EachSlotPageTakesItsSlotButTheSidesNotInSingleImageMode) {
    struct Case {
        Page page;
        std::optional<Slot> row, stacked, single;
    };
    // Only the three slot pages take a drop. In the Single arrangement only Middle does; Left and
    // Right take nothing.
    const Case cases[] = {
        {Page::Original, {}, {}, {}},
        {Page::Left, Slot::Left, Slot::Left, {}},
        {Page::Middle, Slot::Middle, Slot::Middle, Slot::Middle},
        {Page::Right, Slot::Right, Slot::Right, {}},
        {Page::Combined, {}, {}, {}},
        {Page::Output, {}, {}, {}},
        {Page::Settings, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        EXPECT_EQ(dropSlot(c.page, Arrangement::Row), c.row);
        EXPECT_EQ(dropSlot(c.page, Arrangement::Stacked), c.stacked);
        EXPECT_EQ(dropSlot(c.page, Arrangement::Single), c.single);
    }
}

TEST(PhotoDrop, TheDropCarriesExactlyOneLocalPhotoOfAReadableType) {
    struct Case {
        QStringList urls;
        QString photo; // empty: refused
    };
    // Accepted: a single file URL ending in jpg, jpeg, jpe, png, heic, heif, tif or tiff, in any
    // letter case, with percent-escapes decoded in the returned path. Refused: gif, bmp, txt, a
    // name that merely is "jpg", a second extension after jpg, two URLs, a non-file URL and no
    // URL.
    const Case cases[] = {
        {{"file:///fotos/a.jpg"}, "/fotos/a.jpg"},
        {{"file:///fotos/B.JPG"}, "/fotos/B.JPG"},
        {{"file:///fotos/c.jpeg"}, "/fotos/c.jpeg"},
        {{"file:///fotos/mit%20Leerzeichen.Jpeg"}, "/fotos/mit Leerzeichen.Jpeg"},
        {{"file:///fotos/d.png"}, "/fotos/d.png"},
        {{"file:///fotos/IMG_0001.HEIC"}, "/fotos/IMG_0001.HEIC"},
        {{"file:///fotos/stapel.tif"}, "/fotos/stapel.tif"},
        {{"file:///fotos/stapel.TIFF"}, "/fotos/stapel.TIFF"},
        {{"file:///fotos/alt.jpe"}, "/fotos/alt.jpe"},
        {{"file:///fotos/handy.heif"}, "/fotos/handy.heif"},
        {{"file:///fotos/fund.gif"}, ""},
        {{"file:///fotos/fund.bmp"}, ""},
        {{"file:///fotos/notiz.txt"}, ""},
        {{"file:///fotos/jpg"}, ""},
        {{"file:///fotos/e.jpg.txt"}, ""},
        {{"file:///fotos/a.jpg", "file:///fotos/b.jpg"}, ""},
        {{"https://example.org/a.jpg"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urls.join(' ').toStdString());
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& url : c.urls)
            urls << QUrl(url);
        // For the last case this sets an empty URL list.
        data.setUrls(urls);
        EXPECT_EQ(droppedPhoto(data), c.photo);
    }
    // A path as plain text is no file.
    QMimeData text;
    // The data carries text but no URLs, so no photo is found.
    text.setText("/fotos/a.jpg");
    EXPECT_EQ(droppedPhoto(text), QString());
}
