/*
 * Builds the popup menu with entries in a fixed order: three load entries, a divider, then the
 * new-combination entry. Each entry gets an object name so it can be found by name.
 * setSideEntriesEnabled switches only the left and right load entries and leaves the middle one
 * and the new-combination entry as they are.
 */
#include "originalviewmenu.h"
#include <QCoreApplication>

namespace {

struct Text {
    // Gives tr() the translation context Browse, so the entry texts are looked up under Browse
    // rather than under this helper struct's name.
    Q_DECLARE_TR_FUNCTIONS(Browse)
};

} // namespace

namespace triptona::browse {

namespace {
QAction* addEntry(QMenu* menu, const QString& text, const char* objectName) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    return action;
}
} // namespace

OriginalViewMenu::OriginalViewMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("AdvPopupMenu2"));
    loadLeft_ = addEntry(this, Text::tr("in linkes Teilbild laden"), "inlinkesTeilbildladen1");
    loadMiddle_ =
        addEntry(this, Text::tr("in mittleres Teilbild laden"), "inmittleresTeilbildladen1");
    loadRight_ = addEntry(this, Text::tr("in rechtes Teilbild laden"), "inrechtesTeilbildladen1");
    // A divider line, not an entry the pointer or the keys can select.
    divider_ = addSeparator();
    divider_->setObjectName(QStringLiteral("N1"));
    newCombined_ = addEntry(this, Text::tr("neues Kombibild anlegen"), "neuesKombibildanlegen1");
}

void OriginalViewMenu::setSideEntriesEnabled(bool enabled) {
    loadLeft_->setEnabled(enabled);
    loadRight_->setEnabled(enabled);
}

} // namespace triptona::browse
