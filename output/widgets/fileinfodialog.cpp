#include "fileinfodialog.h"

#include "core/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

bool passesCharacterRule(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString firstRefusedCharacter(const QString& text) {
    for (const char32_t u : text.toUcs4()) {
        const QString c = QString::fromUcs4(&u, 1);
        if (!passesCharacterRule(c))
            return c;
    }
    return {};
}

QString withAsciiUmlauts(const QString& text) {
    static const std::pair<QChar, const char*> kAscii[] = {
        {QChar(0xe4), "ae"}, {QChar(0xf6), "oe"}, {QChar(0xfc), "ue"}, {QChar(0xc4), "Ae"},
        {QChar(0xd6), "Oe"}, {QChar(0xdc), "Ue"}, {QChar(0xdf), "ss"}};
    QString out = text.normalized(QString::NormalizationForm_C);
    for (const auto& [umlaut, ascii] : kAscii)
        out.replace(umlaut, QLatin1String(ascii));
    // Only umlauts change: a text without any stays exactly as typed.
    return out == text.normalized(QString::NormalizationForm_C) ? text : out;
}

QString invalidCharacterMessage(const QString& field, const QString& character) {
    const QString shown = character == QStringLiteral(" ")
                              ? Text::tr("Leerzeichen")
                              : QLatin1Char('"') + character + QLatin1Char('"');
    return Text::tr("Ungültiges Zeichen %1 im Feld \"%2\" (nur \"a -> z\", \"A -> Z\", "
                    "\"0 -> 9\" und \"-\" erlaubt).")
        .arg(shown, field);
}

SpecimenField::SpecimenField(QWidget* parent) : QLineEdit(parent) {}

void SpecimenField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Entering a field leaves its text unselected (Qt selects all on Tab).
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::OtherFocusReason) {
        const int cursor = cursorPosition();
        deselect();
        setCursorPosition(cursor);
    }
}

void SpecimenField::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = selectionLength();
    QLineEdit::focusOutEvent(event);
    if (keepSelection_ && start >= 0 && length > 0)
        setSelection(start, length);
    // A message box or a popup taking the window's activation is not "leaving".
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}

namespace {

// An 18 x 18 button picture with its greyed twin for the disabled state.
QIcon buttonIcon(bool confirm) {
    auto draw = [confirm](QColor colour) {
        QPixmap pixmap(18, 18);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (confirm) {
            QPainterPath tick;
            tick.moveTo(3.5, 9.5);
            tick.lineTo(7.5, 13.5);
            tick.lineTo(14.5, 4.5);
            p.drawPath(tick);
        } else {
            p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
        }
        return pixmap;
    };
    QIcon icon;
    icon.addPixmap(draw(confirm ? QColor(0, 128, 0) : QColor(192, 0, 0)), QIcon::Normal);
    icon.addPixmap(draw(QColor(160, 160, 160)), QIcon::Disabled);
    return icon;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        bool confirm, int left, int top) {
    auto* button = new QPushButton(buttonIcon(confirm), caption, parent);
    button->setObjectName(objectName);
    button->setIconSize(QSize(18, 18));
    button->setGeometry(left, top, 91, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

FileInfoDialog::FileInfoDialog(Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      messages_(messages) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(Text::tr("Dateiinformationen"));
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    auto* aliasCaption = new QLabel(Text::tr("Petrovia-Alias : "), this);
    aliasCaption->setObjectName(QStringLiteral("Label1"));
    aliasCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right edge at 144 as designed; grows to the left when the font in use
    // (Tahoma may be missing) needs more room than 81 x 13.
    const QFontMetrics metrics(font);
    const int captionWidth = std::max(81, metrics.horizontalAdvance(aliasCaption->text()) + 2);
    const int captionHeight = std::max(13, metrics.height());
    aliasCaption->setGeometry(144 - captionWidth, 14, captionWidth, captionHeight);

    aliasLine_ = new QLabel(QStringLiteral("..."), this);
    aliasLine_->setObjectName(QStringLiteral("Label2"));
    aliasLine_->move(150, 14);
    aliasLine_->adjustSize();

    genus_ = addField(QStringLiteral("AdvLUEdit1"), Text::tr("Gattung : "), 146, 38);
    species_ = addField(QStringLiteral("AdvLUEdit2"), Text::tr("Art (optional) : "), 148, 71);
    locality_ = addField(QStringLiteral("AdvLUEdit3"), Text::tr("Fundort : "), 148, 104);
    size_ = addField(QStringLiteral("AdvLUEdit4"), Text::tr("Größe in cm (optional) : "), 148, 138);
    genus_->setKeepSelection(true);

    save_ = makeButton(this, QStringLiteral("BitBtn1"), Text::tr("speichern"), true, 58, 186);
    cancel_ = makeButton(this, QStringLiteral("BitBtn2"), Text::tr("Abbruch"), false, 266, 186);
    // Enter in a field means "speichern"; on a focused button it means that
    // button, so Enter on "Abbruch" cancels.
    save_->setDefault(true);
    save_->setAutoDefault(true);
    cancel_->setAutoDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { onSaveClicked(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    // A click that takes the focus from a field whose text is refused does not
    // reach the button.
    save_->installEventFilter(this);
    cancel_->installEventFilter(this);

    setTabOrder(genus_, species_);
    setTabOrder(species_, locality_);
    setTabOrder(locality_, size_);
    setTabOrder(size_, save_);
    setTabOrder(save_, cancel_);

    // Client size for a usual frame (4 px borders, 30 px caption); corrected
    // to the real frame once the window system has one.
    setFixedSize(kOuterWidth - 8, kOuterHeight - 34);
    genus_->setFocus(Qt::OtherFocusReason);
}

SpecimenField* FileInfoDialog::addField(const QString& objectName, const QString& caption, int left,
                                        int top) {
    auto* field = new SpecimenField(this);
    field->setObjectName(objectName);
    field->setGeometry(left, top, 217, 21);
    auto* label = new QLabel(caption, this);
    label->setObjectName(objectName + QStringLiteral("Label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = QFontMetrics(font()).horizontalAdvance(caption) + 2;
    label->setGeometry(left - 3 - width, top, width, 21);
    label->setBuddy(field);
    connect(field, &SpecimenField::left, this, [this, field] { fieldExit(field); });
    return field;
}

void FileInfoDialog::setAlias(const QString& alias) {
    aliasLine_->setText(alias);
    aliasLine_->adjustSize();
}

SpecimenData FileInfoDialog::data() const {
    return {genus_->text(), species_->text(), locality_->text(), size_->text()};
}

QString FileInfoDialog::fieldName(const SpecimenField* field) const {
    if (field == genus_)
        return Text::tr("Gattung");
    if (field == species_)
        return Text::tr("Art");
    if (field == locality_)
        return Text::tr("Fundort");
    return Text::tr("Größe");
}

void FileInfoDialog::fieldExit(SpecimenField* field) {
    // Names stay ASCII, but "Göttingen" need not be typed again: it becomes
    // "Goettingen" before the user's eyes.
    const QString ascii = withAsciiUmlauts(field->text());
    if (ascii != field->text())
        field->setText(ascii);
    const QString refused = firstRefusedCharacter(field->text());
    refused_ = !refused.isEmpty();
    if (!refused_)
        return;
    messages_.information(invalidCharacterMessage(fieldName(field), refused));
    field->setFocus(Qt::OtherFocusReason);
}

void FileInfoDialog::onSaveClicked() {
    // Enter saves from the field being typed in, which was never left: its
    // umlauts are written the ASCII way here (the rest of the rule is not
    // applied to it, as before).
    for (SpecimenField* field : {genus_, species_, locality_, size_}) {
        const QString ascii = withAsciiUmlauts(field->text());
        if (ascii != field->text())
            field->setText(ascii);
    }
    if (genus_->text().isEmpty()) {
        messages_.information(noGenusMessage());
        genus_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (locality_->text().isEmpty()) {
        messages_.information(noLocalityMessage());
        locality_->setFocus(Qt::OtherFocusReason);
        return;
    }
    confirmed_ = true;
    accept();
}

void FileInfoDialog::onCancelClicked() {
    confirmed_ = false;
    reject();
}

void FileInfoDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is "Abbruch", as in every dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        onCancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FileInfoDialog::closeEvent(QCloseEvent* event) {
    // Closed by the window system (no close box, but a window manager may
    // still offer it): that is a cancel, never a confirmation.
    confirmed_ = false;
    QDialog::closeEvent(event);
}

void FileInfoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() >= 0 && frame.height() >= 0)
        setFixedSize(kOuterWidth - frame.width(), kOuterHeight - frame.height());
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kOuterWidth / 2, kOuterHeight / 2));
    }
    genus_->setFocus(Qt::OtherFocusReason);
}

bool FileInfoDialog::eventFilter(QObject* watched, QEvent* event) {
    // The press that moved the focus out of a field arrives here after the
    // field's rule ran; when the rule refused, the button's action must not happen.
    if ((watched == save_ || watched == cancel_) &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        refused_) {
        refused_ = false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

FileInfoAnswer askFileInfo(Messages& messages, const QString& alias, QWidget* parent) {
    FileInfoDialog dialog(messages, parent);
    dialog.setAlias(alias);
    dialog.exec();
    return {dialog.confirmed(), dialog.data()};
}

} // namespace triptona::output
