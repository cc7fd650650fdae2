// The file information dialog on the offscreen platform: layout, character
// rule on leaving a field, the checks of "speichern", "Abbruch", Escape.

#include "tests/support/scripted_messages.h"

#include "output/widgets/fileinfodialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace triptona::output {
namespace {

using test::ScriptedMessages;

// Fixture that gives each test a new dialog with alias "Mia", shown and made the active window,
// over a ScriptedMessages that records each message the dialog reports so tests can read them
// through shown and texts_of.
class DialogTest : public ::testing::Test {
protected:
    // Focus checks, Tab presses and key clicks only work once the window is active, so SetUp stops
    // the test with a failure if activation never comes.
    void SetUp() override {
        dialog = std::make_unique<FileInfoDialog>(messages);
        dialog->setAlias("Mia");
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Types text into a field that has the focus, then presses Tab.
    void typeAndLeave(SpecimenField* field, const QString& text) {
        // Focus goes in first so that the Tab below makes the field lose focus, which is when the
        // dialog applies its umlaut conversion and character rule.
        field->setFocus(Qt::OtherFocusReason);
        field->clear();
        field->insert(text); // keyClicks cannot type umlauts
        // Tab goes to whatever widget holds the focus at that moment rather than to the field, so
        // the key follows the real focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // Declared before dialog, so it is built first and destroyed after it, and it outlives the
    // dialog that was given it.
    ScriptedMessages messages;
    std::unique_ptr<FileInfoDialog> dialog;
};

// The expected rectangles are exact pixel values, so any change to the dialog's layout must update
// these numbers together with it.
TEST_F(DialogTest, WindowAndControls) {
    EXPECT_EQ(dialog->objectName(), "TForm3");
    EXPECT_EQ(dialog->windowTitle(), "Dateiinformationen");
    EXPECT_EQ(dialog->frameGeometry().size(), QSize(419, 263));
    // The frame is compared with the screen's available area; two pixels of Manhattan distance
    // allow for halving odd sizes, for example 419 / 2 = 209.5.
    const QPoint offCentre =
        dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // CustomizeWindowHint is what lets Qt drop the default title-bar buttons, so the two checks
    // above depend on it.
    EXPECT_TRUE(dialog->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(dialog->isModal());

    // The genus field starts at x 146 while the other fields start at 148; the values are pinned
    // exactly as they are.
    EXPECT_EQ(dialog->genusField()->geometry(), QRect(146, 38, 217, 21));
    EXPECT_EQ(dialog->speciesField()->geometry(), QRect(148, 71, 217, 21));
    EXPECT_EQ(dialog->localityField()->geometry(), QRect(148, 104, 217, 21));
    EXPECT_EQ(dialog->sizeField()->geometry(), QRect(148, 138, 217, 21));
    EXPECT_EQ(dialog->saveButton()->geometry(), QRect(58, 186, 91, 25));
    EXPECT_EQ(dialog->cancelButton()->geometry(), QRect(266, 186, 91, 25));
    EXPECT_EQ(dialog->saveButton()->text(), "speichern");
    EXPECT_EQ(dialog->cancelButton()->text(), "Abbruch");
    EXPECT_TRUE(dialog->saveButton()->isDefault());
    EXPECT_EQ(dialog->saveButton()->iconSize(), QSize(18, 18));
    // The save icon must also provide a pixmap for the disabled mode at the 18 by 18 size set
    // above.
    EXPECT_FALSE(dialog->saveButton()->icon().pixmap(18, 18, QIcon::Disabled).isNull());

    // Collects the text of every label in any order, so the test only checks that each caption
    // exists, including its trailing " : ".
    const auto captions = dialog->findChildren<QLabel*>();
    QStringList texts;
    for (auto* l : captions)
        texts << l->text();
    for (const char* t : {"Petrovia-Alias : ", "Gattung : ", "Art (optional) : ", "Fundort : ",
                          "Größe in cm (optional) : "})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Each caption stands left of its field.
    auto* genusLabel = dialog->findChild<QLabel*>("AdvLUEdit1Label");
    ASSERT_TRUE(genusLabel);
    // The caption ends left of the genus field's x of 146 and shares its vertical centre.
    EXPECT_LT(genusLabel->geometry().right(), 146);
    EXPECT_EQ(genusLabel->geometry().center().y(), dialog->genusField()->geometry().center().y());

    EXPECT_EQ(dialog->aliasLine()->text(), "Mia");
    EXPECT_EQ(dialog->aliasLine()->pos(), QPoint(150, 14));
    // The genus field has the focus as soon as the dialog is shown.
    EXPECT_EQ(QApplication::focusWidget(), dialog->genusField());

    // Tab order: genus, species, locality, size, speichern, Abbruch.
    QWidget* expected[] = {dialog->speciesField(), dialog->localityField(), dialog->sizeField(),
                           dialog->saveButton(),   dialog->cancelButton(),  dialog->genusField()};
    // The array starts at species because focus starts in genus; its last entry checks that a
    // sixth Tab from Abbruch wraps back to genus.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Tabbing through empty fields raises no refusal, since an empty text passes the rule.
    EXPECT_TRUE(messages.shown.empty());
}

// Until setAlias is called the line shows "..."; an empty alias is shown as empty text, not as
// dots.
TEST(DialogAlias, LineReadsDotsUntilSetAndMayBeEmpty) {
    ScriptedMessages messages;
    FileInfoDialog dialog(messages);
    EXPECT_EQ(dialog.aliasLine()->text(), "...");
    dialog.setAlias("");
    EXPECT_EQ(dialog.aliasLine()->text(), "");
}

// Letters a to z and A to Z, digits and the hyphen pass, and so does an empty text; space,
// umlauts, ß, comma, underscore and slash fail, because this function does not convert umlauts.
TEST(CharacterRule, Table) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"Ammonites", true}, {"Harpoceras-falciferum", true}, {"35", true},
        {"", true},          {"Ammonites sp.", false},        {"Göttingen", false},
        {"3,5", false},      {"Stein_bruch", false},          {"Straße", false},
        {"a/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(passesCharacterRule(QString::fromUtf8(c.text)), c.passes) << c.text;
}

// On leaving a field, umlauts and ß are first written as ae, oe, ue and ss, and only then is the
// rule applied; a refusal names the first bad character and keeps the converted text, as
// "Bad-Duerkheim_Sued" shows.
TEST_F(DialogTest, LeavingAFieldWritesUmlautsTheAsciiWayAndNamesARefusal) {
    const struct {
        SpecimenField* field;
        const char* typed;
        const char* shown; // the field's text after leaving it
        const char* told;  // the refusal, or nothing
    } cases[] = {
        {dialog->localityField(), "Göttingen", "Goettingen", nullptr},
        {dialog->localityField(), "Go\u0308ttingen", "Goettingen", nullptr}, // decomposed ö
        {dialog->genusField(), "ÄÖÜäöüß", "AeOeUeaeoeuess", nullptr},
        {dialog->speciesField(), "Harpoceras-falciferum", "Harpoceras-falciferum", nullptr},
        {dialog->sizeField(), "35", "35", nullptr},
        {dialog->genusField(), "", "", nullptr},
        {dialog->genusField(), "Ammonites sp.", "Ammonites sp.",
         "Ungültiges Zeichen Leerzeichen im Feld \"Gattung\" (nur \"a -> z\", \"A -> Z\", "
         "\"0 -> 9\" und \"-\" erlaubt)."},
        {dialog->localityField(), "Bad-Dürkheim_Süd", "Bad-Duerkheim_Sued",
         "Ungültiges Zeichen \"_\" im Feld \"Fundort\" (nur \"a -> z\", \"A -> Z\", "
         "\"0 -> 9\" und \"-\" erlaubt)."},
        {dialog->sizeField(), "3,5", "3,5",
         "Ungültiges Zeichen \",\" im Feld \"Größe\" (nur \"a -> z\", \"A -> Z\", "
         "\"0 -> 9\" und \"-\" erlaubt)."},
        {dialog->speciesField(), "Cidaris🦔", "Cidaris🦔",
         "Ungültiges Zeichen \"🦔\" im Feld \"Art\" (nur \"a -> z\", \"A -> Z\", "
         "\"0 -> 9\" und \"-\" erlaubt)."},
        {dialog->localityField(), "Mézières", "Mézières",
         "Ungültiges Zeichen \"é\" im Feld \"Fundort\" (nur \"a -> z\", \"A -> Z\", "
         "\"0 -> 9\" und \"-\" erlaubt)."},
    };
    for (const auto& c : cases) {
        // Each case starts with no recorded messages, so the exact single-message comparison below
        // holds.
        messages.clear();
        typeAndLeave(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.told) {
            EXPECT_EQ(messages.texts_of("information"), QStringList{QString::fromUtf8(c.told)})
                << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), c.field) << c.typed; // back to correct it
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.typed;
            // An accepted text lets the Tab carry the focus on to the next widget.
            EXPECT_NE(QApplication::focusWidget(), c.field) << c.typed;
        }
        // Empties the field so its text does not carry into the next case.
        c.field->clear();
    }
}

// Return in the species field saves; genus and locality are filled so the save checks pass, and
// data() returns converted text even for locality, which was set without the field ever being
// left.
TEST_F(DialogTest, EnterWritesUmlautsTheAsciiWayInEveryField) {
    dialog->genusField()->setText(QString::fromUtf8("Ammonit"));
    dialog->localityField()->setText(QString::fromUtf8("Göttingen"));
    dialog->speciesField()->setFocus(Qt::OtherFocusReason);
    dialog->speciesField()->insert(QString::fromUtf8("rüdigeri"));
    QTest::keyClick(dialog->speciesField(), Qt::Key_Return);
    EXPECT_TRUE(dialog->confirmed());
    EXPECT_EQ(dialog->data().species, "ruedigeri");
    EXPECT_EQ(dialog->data().locality, "Goettingen");
}

// Clicking Abbruch takes focus out of genus, which triggers the refusal; that click then has no
// effect, so the dialog stays open and focus returns to genus.
TEST_F(DialogTest, ClickOnAButtonAfterARefusalDoesNothing) {
    dialog->genusField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(dialog->genusField(), "Ammonites sp.");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts_of("information").size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->genusField());

    // Corrected, the same click cancels.
    dialog->genusField()->setText("Ammonites");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->confirmed());
}

// Real modal message boxes, closed as soon as they are up.
class BoxMessages : public ScriptedMessages {
public:
    // Records the text as the base class does, then shows a real blocking box; the timer runs
    // inside the box's event loop and accepts it after about 10 ms, so the test does not hang.
    void information(const QString& text) override {
        ScriptedMessages::information(text);
        // The timer lives on the stack and exists only while the box is open.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        closer.start(10);
        QMessageBox::information(nullptr, "Triptona", text);
    }
};

// Same refusal during a click, but with a real modal box running its own event loop in the middle
// of the mouse press and release.
TEST(DialogWithRealBoxes, RefusalDuringAClickKeepsTheDialogOpen) {
    BoxMessages messages;
    FileInfoDialog dialog(messages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.genusField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(dialog.genusField(), "Ammonites sp.");
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts_of("information"),
              QStringList{invalidCharacterMessage("Gattung", " ")});
    EXPECT_TRUE(dialog.isVisible());
    // The focus the dialog gets back when it is active again (the offscreen
    // platform does not reactivate it after the box by itself).
    EXPECT_EQ(dialog.focusWidget(), dialog.genusField());
    // The box must not leave Abbruch looking pressed after the click was interrupted.
    EXPECT_FALSE(dialog.cancelButton()->isDown());
}

// Save checks genus first and then locality; each missing value shows its own message, focuses its
// field and keeps the dialog open, and species may stay empty.
TEST_F(DialogTest, SaveChecksGenusThenLocality) {
    dialog->saveButton()->click();
    EXPECT_EQ(messages.texts_of("information"), QStringList{noGenusMessage()});
    EXPECT_EQ(QApplication::focusWidget(), dialog->genusField());
    EXPECT_TRUE(dialog->isVisible());

    messages.clear();
    dialog->genusField()->setText("Ammonit");
    dialog->saveButton()->click();
    EXPECT_EQ(messages.texts_of("information"), QStringList{noLocalityMessage()});
    EXPECT_EQ(QApplication::focusWidget(), dialog->localityField());
    EXPECT_TRUE(dialog->isVisible());

    messages.clear();
    dialog->localityField()->setText("Steinbruch");
    dialog->saveButton()->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->confirmed());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const SpecimenData d = dialog->data();
    EXPECT_EQ(d.genus, "Ammonit");
    EXPECT_EQ(d.locality, "Steinbruch");
    EXPECT_EQ(d.species, "");
}

// The rule runs on leaving a field, not on Enter, so a text that would be refused is saved
// unchanged from the field still being edited.
TEST_F(DialogTest, EnterSavesWithoutTheRuleOnTheFieldBeingEdited) {
    dialog->localityField()->setText("Steinbruch");
    dialog->genusField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(dialog->genusField(), "Ammonites sp.");
    QTest::keyClick(dialog->genusField(), Qt::Key_Return);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialog->confirmed());
    EXPECT_EQ(dialog->data().genus, "Ammonites sp.");
}

// Enter on a button the focus reached by Tab is that button; back in a field,
// Enter is "speichern" again.
TEST_F(DialogTest, EnterOnAFocusedButtonActivatesThatButton) {
    dialog->genusField()->setText("Ammonit");
    dialog->localityField()->setText("Steinbruch");
    dialog->sizeField()->setFocus(Qt::OtherFocusReason);
    // Two Tabs move focus from size to speichern and then to Abbruch.
    QTest::keyClick(dialog->sizeField(), Qt::Key_Tab);
    QTest::keyClick(dialog->saveButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cancelButton());
    // With Abbruch focused, Return rejects instead of saving, and no save check runs.
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.shown.empty());
}

// Once focus is back in a field after visiting Abbruch, Enter saves again; the keypad Enter key is
// used here.
TEST_F(DialogTest, EnterInAFieldAfterVisitingAbbruchStillSaves) {
    dialog->genusField()->setText("Ammonit");
    dialog->localityField()->setText("Steinbruch");
    dialog->cancelButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cancelButton());
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab); // round to the genus field
    ASSERT_EQ(QApplication::focusWidget(), dialog->genusField());
    QTest::keyClick(dialog->genusField(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->confirmed());
}

// Abbruch closes even with locality missing and shows no check message.
TEST_F(DialogTest, CancelWhateverIsMissing) {
    dialog->genusField()->setText("Ammonit");
    dialog->cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_TRUE(messages.shown.empty());
}

// Escape rejects like Abbruch: not confirmed, result Rejected, no messages.
TEST_F(DialogTest, EscapeAndTheWindowSystemCancelLikeAbbruch) {
    dialog->genusField()->setText("Ammonit");
    dialog->localityField()->setText("Steinbruch");
    dialog->genusField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(dialog->genusField(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.shown.empty());

    // Closed by the window system, even after a refused text.
    dialog->show();
    dialog->genusField()->setText("Ammonites sp.");
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Leaving genus by Tab keeps its selection, here the first four characters "Ammo".
TEST_F(DialogTest, GenusKeepsItsSelectionWhenLeft) {
    dialog->genusField()->setText("Ammonit");
    dialog->genusField()->setFocus(Qt::OtherFocusReason);
    dialog->genusField()->setSelection(0, 4);
    QTest::keyClick(dialog->genusField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->speciesField());
    EXPECT_EQ(dialog->genusField()->selectedText(), "Ammo");
}

// QLineEdit normally selects all text when it gains focus by Tab; this test requires the species
// field to keep its text unselected.
TEST_F(DialogTest, EnteringAFieldByTabDoesNotSelectItsText) {
    dialog->speciesField()->setText("Harpoceras");
    dialog->genusField()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(dialog->genusField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->speciesField());
    EXPECT_FALSE(dialog->speciesField()->hasSelectedText());
}

} // namespace
} // namespace triptona::output
