#pragma once
// Controls of the settings page: a text field with a folder chooser, and a
// list whose "nothing chosen" state shows the first entry's text.

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace triptona::ui {

// A directory text field with an 18 pixel browse button at its right end. A
// text counts when the user has finished it (Enter, leaving the field, a folder
// chosen) or the program sets it, never while it is being typed: a path typed
// letter by letter passes through texts that name other folders.
class DirectoryEdit : public QWidget {
    Q_OBJECT
public:
    // The folder chooser: given the parent and the current text, the chosen
    // folder or an empty text when cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;

    explicit DirectoryEdit(QWidget* parent = nullptr);

    QString text() const { return edit_->text(); }
    // Sets the text and takes it; textCommitted follows when it differs from
    // the text taken last.
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* browseButton() const { return button_; }

    // Takes back the text taken last: the field shows the one before it
    // again, without textCommitted (a refused text).
    void undoCommit();

    // Replaces the system's folder chooser (titled "Select Directory").
    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
    // What the browse button does: asks the chooser and takes a chosen folder.
    void browse();

signals:
    // A finished text that differs from the one taken before.
    void textCommitted(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the field's text when it differs from the last one taken.
    void commit();

    QLineEdit* edit_;
    QToolButton* button_;
    FolderChooser chooser_;
    QString committed_;
    QString previous_; // taken before committed_
};

// A fixed list. It may start with no entry chosen (currentIndex() == -1)
// while showing the first entry's text as a placeholder.
class SettingsComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SettingsComboBox(const QStringList& entries, QWidget* parent = nullptr);
    // The text of the chosen entry; empty while none is chosen.
    QString selectedText() const { return currentIndex() < 0 ? QString() : currentText(); }
    // Nothing chosen, the first entry's text shown.
    void showNoSelection();
};

} // namespace triptona::ui
