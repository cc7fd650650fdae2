#include "mainwindow.h"

#include "imaging/imaging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace triptona::app {

QString MainWindow::windowCaption() {
    // Product, version and edition, the maker's notice far to the right.
    return QStringLiteral("Triptona 1.0 (Petrovia-Edition)") + QString(40, QLatin1Char(' ')) +
           QStringLiteral("© Triptona-Entwickler, frei für Mitglieder der Petrovia-Gemeinschaft");
}

MainWindow::MainWindow(WindowOptions options)
    : foldersOverride_(std::move(options.folders)),
      ownMessages_(options.messages ? nullptr : std::make_unique<ui::MessageBoxes>(this)),
      messages_(options.messages ? options.messages : ownMessages_.get()),
      statusBar_(new ui::StatusBar(this)), context_{state_, *messages_, *statusBar_, *this} {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowCaption());
    // Tahoma 8 pt where the system has it, else the system's own face at 8 pt:
    // the pages are laid out for that size.
    QFont windowFont = font();
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        windowFont.setFamily(QStringLiteral("Tahoma"));
    windowFont.setPointSize(8);
    setFont(windowFont);
    resize(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), QSize(1024, 768));
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    setStatusBar(statusBar_);
    buildPages();
    buildSubsystems(options);
    building_ = false;
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPages() {
    pager_ = new QTabWidget(this);
    pager_->setObjectName(QStringLiteral("advofficepager1"));
    pager_->setMovable(false);
    pager_->setDocumentMode(true);
    pager_->setIconSize(QSize(16, 16));
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        auto* page = new QWidget(pager_);
        page->setObjectName(QLatin1String(kPages[i].objectName));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        page->installEventFilter(this);
        pages_[i] = page;
        pager_->addTab(page, QString::fromUtf8(kPages[i].caption));
    }
    setCentralWidget(pager_);
    // At creation the pager shows the settings page.
    pager_->setCurrentIndex(static_cast<int>(Page::Settings));
    connect(pager_, &QTabWidget::currentChanged, this, [this] {
        if (!building_)
            runHandler(*messages_, [this] { onPageChanged(); });
    });
}

QWidget* MainWindow::page(Page page) const { return pages_[static_cast<std::size_t>(page)]; }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The pager lays out only the page it shows. The hidden pages and their
    // content (one widget filling each page) take the shown page's size as
    // well, so that a slot view is fitted into the size it really has even
    // while its page is hidden: a load fits before its page is shown, a
    // restore at start without showing it.
    if (event->type() == QEvent::Resize && pager_ && watched == pager_->currentWidget()) {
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
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showSlotState(Slot slot, SlotState slotState) {
    const QString path = state_.stateBitmapFile(slotState);
    // A missing or unreadable bitmap leaves the tab without a picture. Read
    // through the imaging layer: only a regular file, its size checked.
    QIcon icon;
    if (!state_.folders.dataDir.isEmpty()) {
        const Result<imaging::Picture> bitmap = imaging::decode(path);
        if (bitmap.ok())
            icon = QIcon(QPixmap::fromImage(bitmap->image()));
    }
    pager_->setTabIcon(static_cast<int>(pageOf(slot)), icon);
}

void MainWindow::activatePage(Page page) { pager_->setCurrentIndex(static_cast<int>(page)); }

Page MainWindow::activePage() const { return static_cast<Page>(pager_->currentIndex()); }

void MainWindow::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void MainWindow::processEvents() { QCoreApplication::processEvents(); }

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!activated_) {
        activated_ = true;
        // After the window is visible, so the start-up's messages appear over it.
        QTimer::singleShot(0, this, [this] { runHandler(*messages_, [this] { startUp(); }); });
    }
}

} // namespace triptona::app
