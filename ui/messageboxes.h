#pragma once
// The program's message boxes: the Messages interface answered with real,
// modal Qt dialogs over the main window.

#include "core/messages.h"

#include <QPointer>
#include <QWidget>

namespace triptona::ui {

class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void information(const QString& text) override;
    void error(const QString& text) override;
    void generalError(const QString& text) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& preset) override;

protected:
    bool askYesNo(const QString& text, DefaultButton defaultButton) override;

private:
    QPointer<QWidget> parent_;
};

// Title of every message box: the application's name.
QString applicationTitle();

} // namespace triptona::ui
