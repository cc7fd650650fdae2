// Triptona: puts up to three photos of a fossil together into one picture.
#include "app/mainwindow.h"
#include "core/language.h"
#include "imaging/imaging.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("triptona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Triptona"));
    QApplication::setDesktopFileName(QStringLiteral("org.petrovia.Triptona"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    // German or English: the system's language, or --lang de|en. An unknown
    // --lang value is reported (in the system's language), and that is used.
    QStringList arguments = QApplication::arguments();
    if (const triptona::Status language = triptona::useLanguageOf(arguments); !language)
        std::fprintf(stderr, "triptona: %s\n", qPrintable(language.message()));

    // Thumbnails are read on worker threads; Qt's image readers are set up here first.
    triptona::imaging::setUpReaders();

    triptona::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
