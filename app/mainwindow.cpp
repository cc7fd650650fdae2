#include "mainwindow.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Window)
};

} // namespace

namespace triptona::app {

QString MainWindow::windowCaption() {
    // Product, version and edition, the maker's notice far to the right.
    //: Glossary of the English translation: Teilbild = view (linkes, mittleres,
    //: rechtes Teilbild = left, middle, right view); Ausschnitt = crop; kombiniertes
    //: Bild, Kombibild = combined picture; Übersicht = overview; Verzeichnis =
    //: folder; Original - Verzeichnis = originals folder; Ausgabe - Verzeichnis =
    //: output folder; Gattung = genus; Art = species; Fundort = locality; Größe
    //: (of a specimen) = size; Maßstab = scale (Maßstabsbalken = scale bar);
    //: Miniaturbild, Thumbnail = thumbnail; Größengrenze, Größenbeschränkung = size
    //: limit; Ausgabebreite = output width; Stempel = stamp; Farbprofil = colour
    //: profile; Pixel = pixels. British spelling (colour). Petrovia, Posting and the
    //: forum's own names stay as they are.
    return Text::tr("Triptona 1.0 (Petrovia-Edition)") + QString(40, QLatin1Char(' ')) +
           Text::tr("© Triptona-Entwickler, frei für Mitglieder der Petrovia-Gemeinschaft");
}

MainWindow::MainWindow(WindowOptions options)
    : foldersOverride_(std::move(options.folders)),
      ownMessages_(options.messages ? nullptr : std::make_unique<ui::MessageBoxes>(this)),
      messages_(options.messages ? options.messages : ownMessages_.get()),
      statusBar_(new ui::StatusBar(this)),
      frame_(new WindowFrame(state_, this)), context_{state_, *messages_, *statusBar_, *frame_} {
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
    setCentralWidget(frame_->pager());
    connect(frame_->pager(), &QTabWidget::currentChanged, this, [this] {
        if (!building_)
            runHandler(*messages_, [this] { onPageChanged(); });
    });
    buildSubsystems(options);
    building_ = false;
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!activated_) {
        activated_ = true;
        // After the window is visible, so the start-up's messages appear over it.
        QTimer::singleShot(0, this, [this] { runHandler(*messages_, [this] { startUp(); }); });
    }
}

} // namespace triptona::app
