#pragma once
// The file information dialog "Dateiinformationen" (objectName "TForm3"):
// asks for the specimen's genus, species, locality and size before a save,
// shows the member's alias, and says whether the user confirmed.

#include "output/naming.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;

namespace triptona {
class Messages;
}

namespace triptona::output {

// True when every character is an ASCII letter, a digit or "-" (empty passes).
bool passesCharacterRule(const QString& text);
// The first character the rule refuses (a whole character, also beyond the
// 16-bit range); empty when the text passes.
QString firstRefusedCharacter(const QString& text);
// German umlauts and "ß" written the ASCII way: "Göttingen" -> "Goettingen",
// "Straße" -> "Strasse"; composed first, so a decomposed umlaut counts too.
// Every other character stays as it is.
QString withAsciiUmlauts(const QString& text);
// The refusal naming the field (its caption without the colon) and the
// character, which a blank would hide: "Ungültiges Zeichen \"?\" im Feld
// \"Fundort\" (nur ... erlaubt)."
QString invalidCharacterMessage(const QString& field, const QString& character);
inline QString noGenusMessage() {
    return QCoreApplication::translate("Output", "Keine Gattung angegeben.");
}
inline QString noLocalityMessage() {
    return QCoreApplication::translate("Output", "Kein Fundort angegeben.");
}

// A single-line field that does not select its text when entered by Tab,
// optionally keeps its selection when it loses the focus, and reports when the
// focus moves elsewhere inside the window.
class SpecimenField : public QLineEdit {
    Q_OBJECT
public:
    explicit SpecimenField(QWidget* parent = nullptr);
    void setKeepSelection(bool keep) { keepSelection_ = keep; }

signals:
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool keepSelection_ = false;
};

class FileInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Outer size of the window, frame included.
    static constexpr int kOuterWidth = 419;
    static constexpr int kOuterHeight = 263;

    FileInfoDialog(Messages& messages, QWidget* parent = nullptr);

    // Puts the alias into the alias line (which reads "..." until then).
    void setAlias(const QString& alias);

    // After the dialog has closed: confirmed only through "speichern".
    bool confirmed() const { return confirmed_; }
    SpecimenData data() const;

    SpecimenField* genusField() const { return genus_; }
    SpecimenField* speciesField() const { return species_; }
    SpecimenField* localityField() const { return locality_; }
    SpecimenField* sizeField() const { return size_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* aliasLine() const { return aliasLine_; }

    // The handlers, public so that tests can drive them directly.
    void onSaveClicked();   // "speichern"
    void onCancelClicked(); // "Abbruch"
    // The character rule for a field the focus has just left: umlauts are
    // written the ASCII way in the field, anything else refused is said.
    void fieldExit(SpecimenField* field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpecimenField* addField(const QString& objectName, const QString& caption, int left, int top);
    // The field's name as its caption says it ("Gattung", "Art", ...).
    QString fieldName(const SpecimenField* field) const;

    Messages& messages_;
    QLabel* aliasLine_ = nullptr;
    SpecimenField* genus_ = nullptr;
    SpecimenField* species_ = nullptr;
    SpecimenField* locality_ = nullptr;
    SpecimenField* size_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool confirmed_ = false;
    bool placed_ = false;
    bool refused_ = false; // the last field left refused its text
};

// What the save command gets back from the dialog.
struct FileInfoAnswer {
    bool confirmed = false;
    SpecimenData data;
};

// Creates the dialog, puts the alias in, shows it modally and returns its answer.
FileInfoAnswer askFileInfo(Messages& messages, const QString& alias, QWidget* parent);

} // namespace triptona::output
