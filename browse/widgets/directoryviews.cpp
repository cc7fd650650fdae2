#include "directoryviews.h"

#include "imaging/imaging.h"
#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Browse)
};

} // namespace

namespace triptona::browse {

DirectoryViews::DirectoryViews(AppContext& context, const ThumbnailCache& cache, QObject* parent)
    : QObject(parent), context_(context), original_(new ThumbnailView(QStringLiteral("thblist1"))),
      output_(new ThumbnailView(QStringLiteral("thblist2"))),
      menu_(new OriginalViewMenu(original_)) {
    original_->setThumbnailCache(cache);
    output_->setThumbnailCache(cache);
    // The output directory holds what the program stores: JPEGs.
    output_->setListing(Listing::Stored);
    original_->setToolTip(Text::tr("rechte Maustaste für Optionen-Menü"));
    original_->setPopupMenu(menu_);
    // Its photos can be dragged onto a slot's tab or page.
    original_->setPicturesDraggable(true);
    // Photos copied into the folder while the program runs appear by themselves.
    original_->setWatchesFolder(true);
    const int edge = thumbnailEdge(context_.state.settings.thumbnailSizeIndex);
    original_->setThumbnailEdge(edge);
    output_->setThumbnailEdge(edge);
    connect(original_, &ThumbnailView::pictureClicked, this,
            [this] { runHandler(context_.messages, [this] { onOriginalViewClicked(); }); });
    connect(output_, &ThumbnailView::pictureClicked, this,
            [this] { runHandler(context_.messages, [this] { onOutputViewClicked(); }); });
    // Every fill, also the refresh on F5 or a change in the folder.
    connect(original_, &ThumbnailView::refilled, this, &DirectoryViews::updateNote);
    connect(output_, &ThumbnailView::refilled, this, &DirectoryViews::updateNote);
}

QString DirectoryViews::unnamedPicturesNote(int inOriginal, int inOutput) {
    const int count = inOriginal + inOutput;
    if (count == 0)
        return {};
    return count == 1
               ? Text::tr("1 Bild nicht angezeigt (Dateiname kein gültiges UTF-8)")
               : Text::tr("%1 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)").arg(count);
}

QString DirectoryViews::unnamedPicturesDetail(int inOriginal, int inOutput) {
    const auto sentence = [](int count, const QString& folder) {
        if (count == 0)
            return QString();
        return count == 1 ? Text::tr("1 Bild im %1 wird nicht angezeigt, da sein Dateiname "
                                     "kein gültiges UTF-8 ist.")
                                .arg(folder)
                          : Text::tr("%1 Bilder im %2 werden nicht angezeigt, da ihr "
                                     "Dateiname kein gültiges UTF-8 ist.")
                                .arg(count)
                                .arg(folder);
    };
    const QStringList sentences{sentence(inOriginal, Text::tr("Original - Verzeichnis")),
                                sentence(inOutput, Text::tr("Ausgabe - Verzeichnis"))};
    QStringList said;
    for (const QString& s : sentences)
        if (!s.isEmpty())
            said << s;
    return said.join(QLatin1Char(' '));
}

void DirectoryViews::updateNote() {
    const int inOriginal = original_->unnamedPictureCount();
    const int inOutput = output_->unnamedPictureCount();
    context_.status.setNote(unnamedPicturesNote(inOriginal, inOutput),
                            unnamedPicturesDetail(inOriginal, inOutput));
}

DirectoryViews::~DirectoryViews() {
    // Views on a page belong to the page; the menu belongs to the original view.
    if (original_ && !original_->parentWidget())
        delete original_;
    if (output_ && !output_->parentWidget())
        delete output_;
}

int DirectoryViews::fillOriginalView() {
    BusyCursor busy(context_.frame);
    original_->fill(context_.state.inDir);
    return original_->pictureCount();
}

int DirectoryViews::fillOutputView() {
    BusyCursor busy(context_.frame);
    output_->fill(context_.state.outDir);
    return output_->pictureCount();
}

void DirectoryViews::refreshOriginalView() { original_->refresh(); }

void DirectoryViews::showOriginalDirectory() {
    if (fillOriginalView() > 0) {
        context_.frame.activatePage(Page::Original);
        original_->selectFirstPicture();
    } else {
        context_.messages.information(Text::tr("Keine Bilder in diesem Verzeichnis gefunden."));
    }
}

void DirectoryViews::showSizeOfSelected(const ThumbnailView& view) {
    // The view's own folder: it may have kept its previous folder when the
    // directory text names no directory.
    const QString path = view.selectedFilePath();
    if (path.isEmpty())
        return;
    // A header that cannot be read ends the click with the message naming
    // the file; the status bar keeps its texts.
    const imaging::ProbeInfo info = must(imaging::probe(path));
    context_.status.showPictureSize(info.width, info.height);
}

void DirectoryViews::onOriginalViewClicked() { showSizeOfSelected(*original_); }
void DirectoryViews::onOutputViewClicked() { showSizeOfSelected(*output_); }

void DirectoryViews::setThumbnailEdge(int edge) {
    original_->setThumbnailEdge(edge);
    output_->setThumbnailEdge(edge);
}

void DirectoryViews::setSideEntriesEnabled(bool enabled) { menu_->setSideEntriesEnabled(enabled); }

} // namespace triptona::browse
