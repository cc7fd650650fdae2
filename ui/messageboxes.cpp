/*
 * Shows the program's messages as modal Qt dialogs over a stored parent widget: information and
 * errors with a single Ok button, yes/no questions, and a text prompt. Most titles are the
 * application's display name. The confirmation and error boxes use translated titles of their own.
 */
#include "messageboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

struct Text {
    // Gives this file tr() in the Messages translation context.
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

} // namespace

namespace triptona::ui {

QString applicationTitle() {
    const QString name = QApplication::applicationDisplayName();
    // Falls back to the fixed name when no display name has been set.
    return name.isEmpty() ? QStringLiteral("Triptona") : name;
}

void MessageBoxes::information(const QString& text) {
    QMessageBox::information(parent_, applicationTitle(), text, QMessageBox::Ok);
}

bool MessageBoxes::askYesNo(const QString& text, DefaultButton defaultButton) {
    QMessageBox box(QMessageBox::Question, Text::tr("Bestätigung"), text,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(defaultButton == DefaultButton::No ? QMessageBox::No : QMessageBox::Yes);
    // Escape counts as No, whichever button is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxes::error(const QString& text) {
    QMessageBox::critical(parent_, Text::tr("Fehler"), text, QMessageBox::Ok);
}

void MessageBoxes::generalError(const QString& text) {
    QMessageBox::critical(parent_, applicationTitle(), withFinalStop(text), QMessageBox::Ok);
}

std::optional<QString> MessageBoxes::askText(const QString& caption, const QString& prompt,
                                             const QString& preset) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, preset, &ok);
    // Cancelling gives nullopt, while an accepted empty entry comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace triptona::ui
