#include "windowframe.h"

#include "imaging/imaging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QVBoxLayout>

namespace triptona::app {

WindowFrame::WindowFrame(const SharedState& state, QWidget* window)
    : QObject(window), state_(state), pager_(new QTabWidget(window)) {
    pager_->setObjectName(QStringLiteral("advofficepager1"));
    pager_->setMovable(false);
    pager_->setDocumentMode(true);
    pager_->setIconSize(QSize(16, 16));
    for (std::size_t i = 0; i < ui::kPages.size(); ++i) {
        auto* page = new QWidget(pager_);
        page->setObjectName(QLatin1String(ui::kPages[i].objectName));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        page->installEventFilter(this);
        pages_[i] = page;
        pager_->addTab(page, QCoreApplication::translate("Window", ui::kPages[i].caption));
    }
    // At creation the pager shows the settings page.
    pager_->setCurrentIndex(static_cast<int>(Page::Settings));
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    // The pager lays out only the page it shows. The hidden pages and their
    // content (one widget filling each page) take the shown page's size as
    // well, so that a slot view is fitted into the size it really has even
    // while its page is hidden: a load fits before its page is shown, a
    // restore at start without showing it.
    if (event->type() == QEvent::Resize && watched == pager_->currentWidget()) {
        const QWidget* shown = pager_->currentWidget();
        for (QWidget* hidden : pages_) {
            if (hidden == shown)
                continue;
            hidden->setGeometry(shown->geometry());
            for (int i = 0; i < hidden->layout()->count(); ++i)
                if (QWidget* content = hidden->layout()->itemAt(i)->widget())
                    content->setGeometry(hidden->rect());
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowFrame::showSlotState(Slot slot, SlotState slotState) {
    const QString path = state_.stateBitmapFile(slotState);
    // A missing or unreadable bitmap leaves the tab without a picture. Read
    // through the imaging layer: only a regular file, its size checked.
    QIcon icon;
    if (!state_.folders.dataDir.isEmpty()) {
        const Result<imaging::Picture> bitmap = imaging::decodeBitmap(path);
        if (bitmap.ok())
            icon = QIcon(QPixmap::fromImage(bitmap->image()));
    }
    pager_->setTabIcon(static_cast<int>(pageOf(slot)), icon);
    emit slotStateShown(slot, slotState);
}

void WindowFrame::activatePage(Page page) { pager_->setCurrentIndex(static_cast<int>(page)); }

Page WindowFrame::activePage() const { return static_cast<Page>(pager_->currentIndex()); }

void WindowFrame::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void WindowFrame::processEvents() { QCoreApplication::processEvents(); }

} // namespace triptona::app
