#pragma once
// The two directory views as the program uses them: filling with the busy
// cursor, the picture click that shows a size in the status bar, the thumbnail
// size of both views, the popup entries of the original-directory view, and
// what happens after the original directory changes.

#include "originalviewmenu.h"
#include "thumbnailview.h"

#include "core/frame.h"

#include <QObject>
#include <QPointer>

namespace triptona::browse {

class DirectoryViews : public QObject {
    Q_OBJECT
public:
    // Creates the original view "thblist1" (with its menu and hint) and the
    // output view "thblist2" without a parent widget; the main window puts
    // them onto their pages, which then own them (views never placed are
    // deleted here). Both use cache.
    explicit DirectoryViews(AppContext& context,
                            const ThumbnailCache& cache = ThumbnailCache::standard(),
                            QObject* parent = nullptr);
    ~DirectoryViews() override;

    ThumbnailView& originalView() { return *original_; }
    ThumbnailView& outputView() { return *output_; }
    OriginalViewMenu& originalViewMenu() { return *menu_; }
    // Fill a view from inDir / outDir with the busy cursor; returns the
    // number of listed pictures.
    int fillOriginalView();
    int fillOutputView();
    // Lists the original view's folder again, keeping the selection and the
    // thumbnails already made; no message, no page switch. The view does the
    // same by itself when pictures come or go in its folder, and on F5.
    void refreshOriginalView();

    // After a change of the original directory (only while dirsValid): fill the
    // original view; with pictures, switch to its page and select the first
    // one; else "Keine Bilder in diesem Verzeichnis gefunden." and stay.
    void showOriginalDirectory();

    // Picture click handlers: the selected picture's size in panel 1 and the
    // no-value forms in panels 2 and 3; nothing when nothing is selected. A
    // file that cannot be probed ends the handler with the imaging message.
    void onOriginalViewClicked();
    void onOutputViewClicked();

    // Cell edge of both views (100..300 pixels), without refilling them.
    void setThumbnailEdge(int edge);
    // "in linkes Teilbild laden" and "in rechtes Teilbild laden" on or off.
    void setSideEntriesEnabled(bool enabled);

    // The status bar's note on pictures the views leave out because their
    // names are not valid UTF-8, short and in detail; empty when there are none.
    static QString unnamedPicturesNote(int inOriginal, int inOutput);
    static QString unnamedPicturesDetail(int inOriginal, int inOutput);

private:
    void showSizeOfSelected(const ThumbnailView& view);
    void updateNote();

    AppContext& context_;
    QPointer<ThumbnailView> original_;
    QPointer<ThumbnailView> output_;
    QPointer<OriginalViewMenu> menu_;
};

} // namespace triptona::browse
