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
    triptona::useLanguage(triptona::systemLanguage());
    QStringList arguments = QApplication::arguments();
    const triptona::Result<triptona::Language> language = triptona::takeLanguageOption(arguments);
    if (!language)
        std::fprintf(stderr, "triptona: %s\n", qPrintable(language.message()));
    else if (*language != triptona::currentLanguage())
        triptona::useLanguage(*language);

    // Thumbnails are read on worker threads; Qt's image readers are set up here first.
    triptona::imaging::setUpReaders();

    triptona::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
