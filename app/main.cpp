// Triptona: puts up to three photos of a fossil together into one picture.
#include "app/mainwindow.h"
#include "imaging/imaging.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("triptona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Triptona"));
    QApplication::setDesktopFileName(QStringLiteral("org.petrovia.Triptona"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    // The program speaks German throughout: German number format ("0,00") and
    // Qt's own German texts for the standard buttons ("Ja", "Nein", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The portable Windows folder carries them in translations\ beside the
    // program; elsewhere they are Qt's own.
    QTranslator qtTranslator;
    for (const QString& dir : {QApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                              QStringLiteral("_"), dir)) {
            QApplication::installTranslator(&qtTranslator);
            break;
        }
    }

    // Thumbnails are read on worker threads; Qt's image readers are set up here first.
    triptona::imaging::setUpReaders();

    triptona::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
