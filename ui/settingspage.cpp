/*
 * Builds the settings page at fixed design coordinates rather than with layouts. Each control is
 * placed by place(), given a tooltip and, for most, a right-aligned caption from addCaption that
 * sits just left of it and is marked with a dynamic property, which captionOf() uses to find it
 * again. The three arrangement buttons form one exclusive group, the three check boxes take focus
 * only by click, and an explicit tab order chains the rest. The initial states set here are the
 * page's defaults as built; a framed rich-text notice fills the lower right.
 */
#include "settingspage.h"

#include "arrangementpictures.h"

#include "core/settings.h"

#include <QButtonGroup>
#include <QCoreApplication>

#include <algorithm>

namespace {

// Same translation context as the settings controller, so both files' texts share one section of
// the catalogue.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

} // namespace

namespace triptona::ui {

namespace {

// Places a control at its design position and width. The height is the
// control's own; a text that needs more room than the design width (fonts
// differ from system to system) widens the control rather than being cut.
template <class W> W* place(W* widget, int x, int y, int width, const char* objectName) {
    // The size hint is read here, so a control's text must be set before it is placed; a design
    // width of 97 with a hint of 120 gives 120.
    widget->setObjectName(QLatin1String(objectName));
    widget->setGeometry(x, y, std::max(width, widget->sizeHint().width()),
                        widget->sizeHint().height());
    return widget;
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    const QString arrangementHint = Text::tr("Darstellung des kombinierten Bildes");

    // Each caption is added after its control is placed, since addCaption takes its position and
    // height from the control's geometry.
    originalDir_ = place(new DirectoryEdit(this), 190, 40, 713, "AdvDirectoryEdit1");
    originalDir_->setToolTip(Text::tr(
        "Das Ausgangsverzeichnis in dem die Originale für die Bearbeitung gespeichert sind"));
    addCaption(originalDir_, Text::tr("Original - Verzeichnis : "));

    outputDir_ = place(new DirectoryEdit(this), 190, 80, 713, "AdvDirectoryEdit2");
    outputDir_->setToolTip(Text::tr(
        "Das Ausgabeverzeichnis in dem die bearbeiteten Bilder gespeichert werden sollen"));
    addCaption(outputDir_, Text::tr("Ausgabe - Verzeichnis : "));

    thumbnailSize_ = place(new SettingsComboBox(shownEntries(thumbnailSizeEntries()), this), 190,
                           121, 97, "AdvComboBox1");
    // Index 0 selects the first entry as the page's default thumbnail size.
    thumbnailSize_->setCurrentIndex(0);
    thumbnailSize_->setToolTip(Text::tr(
        "bestimmt die Größe für die Vorschaubilder des Original-, bzw. Ausgabeverzeichnis"));
    addCaption(thumbnailSize_, Text::tr("Thumbnail Größe : "));

    alias_ = place(new QLineEdit(this), 190, 232, 151, "AdvLUEdit2");
    alias_->setToolTip(Text::tr("Ihr Login-Name (Benutzername) auf der Petrovia-Webseite"));
    addCaption(alias_, Text::tr("Petrovia-Alias : "));

    copyright_ = place(new QLineEdit(this), 190, 272, 385, "AdvLUEdit1");
    copyright_->setToolTip(
        Text::tr("Optionale Copyrightangabe die in die bearbeiteten Bilder eingefügt wird"));
    addCaption(copyright_, Text::tr("Copyrightangabe im Bild : "));
    copyrightNote_ = place(new QLabel(this), 585, 275, 400, "copyrightNote");
    copyrightNote_->setStyleSheet(QStringLiteral("color: #b00000"));
    copyrightNote_->hide();

    // The arrangement buttons carry their text left of the circle.
    rowArrangement_ =
        place(new QRadioButton(Text::tr("Bilderanordnung :"), this), 92, 384, 113, "RadioButton1");
    // RightToLeft mirrors the button so its text comes before the circle.
    rowArrangement_->setLayoutDirection(Qt::RightToLeft);
    rowArrangement_->setChecked(true);
    rowArrangement_->setToolTip(arrangementHint);

    rowPicture_ = place(new QLabel(this), 226, 380, 41, "Image1");
    // The picture is made for the screen's pixel ratio; setFixedSize then overrides the height
    // place() took from the size hint, giving exactly 41 by 24.
    rowPicture_->setPixmap(arrangementPicture1(devicePixelRatioF()));
    rowPicture_->setFixedSize(41, 24);
    rowPicture_->setToolTip(arrangementHint);

    stackedArrangement_ =
        place(new QRadioButton(QStringLiteral(" "), this), 304, 384, 49, "RadioButton2");
    stackedArrangement_->setLayoutDirection(Qt::RightToLeft);
    stackedArrangement_->setToolTip(arrangementHint);

    stackedPicture_ = place(new QLabel(this), 376, 380, 33, "Image2");
    stackedPicture_->setPixmap(arrangementPicture2(devicePixelRatioF()));
    stackedPicture_->setFixedSize(33, 24);
    stackedPicture_->setToolTip(arrangementHint);

    singleImage_ = place(new QRadioButton(Text::tr("nur 1 Bild verarbeiten"), this), 464, 384, 137,
                         "RadioButton3");
    singleImage_->setToolTip(arrangementHint);

    // One group: exactly one of the three is checked.
    auto* group = new QButtonGroup(this);
    group->addButton(rowArrangement_);
    group->addButton(stackedArrangement_);
    group->addButton(singleImage_);

    explanation_ = place(
        new QLabel(
            Text::tr("(1=linkes Teilbild;  2=mittleres Teilbild;  3=rechtes Teilbild, optional)"),
            this),
        202, 408, 323, "Label1");

    adaptHeight_ =
        place(new QCheckBox(Text::tr("immer Höhe ausgleichen"), this), 190, 444, 153, "CheckBox1");
    // Checked as built, like the scale box; the quality box starts unchecked, as a check box does
    // by default.
    adaptHeight_->setChecked(true);
    adaptHeight_->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    adaptHeight_->setToolTip(
        Text::tr("Unterschiedliche Höhe bei Teilbildern wird automatisch ausgeglichen"));

    outputWidth_ = place(new SettingsComboBox(shownEntries(outputWidthEntries()), this), 190, 480,
                         145, "AdvComboBox2");
    outputWidth_->showNoSelection();
    outputWidth_->setToolTip(Text::tr("Ausgabeformat des kombinierten Bildes"));
    addCaption(outputWidth_, Text::tr("max. Ausgabebreite/höhe : "));

    sizeLimit_ = place(new SettingsComboBox(shownEntries(sizeLimitEntries()), this), 190, 520, 145,
                       "AdvComboBox3");
    sizeLimit_->showNoSelection();
    sizeLimit_->setToolTip(
        Text::tr("rechnet das kombinierte Bild automatisch auf die gewählte Größe herunter"));
    addCaption(sizeLimit_, Text::tr("max. Ausgabegröße (kB) : "));

    qualitySteps_ = place(new QCheckBox(Text::tr("Qualität in Fünferschritten suchen"), this), 190,
                          552, 230, "CheckBox2");
    qualitySteps_->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key, as the height box
    qualitySteps_->setToolTip(Text::tr(
        "sucht die JPEG-Qualität wie früher: erst 90, dann in Fünferschritten abwärts, bis "
        "das Bild in die Größe passt.\nOhne Haken wird die beste Qualität gesucht, die passt."));

    drawScale_ =
        place(new QCheckBox(Text::tr("Maßstab einzeichnen"), this), 190, 576, 230, "CheckBox3");
    drawScale_->setChecked(true);
    drawScale_->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key, as the height box
    drawScale_->setToolTip(Text::tr("zeichnet für jedes Teilbild mit festgelegtem Maßstab einen "
                                    "Maßstabsbalken in das gespeicherte Bild"));

    // Placed by hand rather than by place(): the word-wrapped rich-text label gets a fixed box of
    // 389 by 305 instead of its size hint.
    notice_ = new QLabel(noticeText(), this);
    notice_->setObjectName(QStringLiteral("HTMLabel1"));
    notice_->setGeometry(618, 368, 389, 305);
    notice_->setTextFormat(Qt::RichText);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    notice_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    notice_->setLineWidth(2);
    notice_->setMargin(8);
    // Without automatic fill the palette's Window colour would not be painted behind the text.
    notice_->setAutoFillBackground(true);
    QPalette silver = notice_->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    silver.setColor(QPalette::WindowText, Qt::black);
    notice_->setPalette(silver);

    // Keyboard order; the height box is left out (click focus only).
    QWidget::setTabOrder(originalDir_->lineEdit(), outputDir_->lineEdit());
    QWidget::setTabOrder(outputDir_->lineEdit(), thumbnailSize_);
    QWidget::setTabOrder(thumbnailSize_, alias_);
    QWidget::setTabOrder(alias_, copyright_);
    QWidget::setTabOrder(copyright_, rowArrangement_);
    QWidget::setTabOrder(rowArrangement_, stackedArrangement_);
    QWidget::setTabOrder(stackedArrangement_, singleImage_);
    QWidget::setTabOrder(singleImage_, outputWidth_);
    QWidget::setTabOrder(outputWidth_, sizeLimit_);

    // Holds the hand-placed notice: it ends at x = 618 + 389 = 1007 and y = 368 + 305 = 673,
    // inside 1010 by 680.
    setMinimumSize(1010, 680);
}

// Width comes from the caption's own size hint and its right edge lies 4 pixels left of the
// control, at the control's y and height; a 120 pixel caption for a control at x = 190 starts at
// 66. The buddy link and the property tie the caption to its control.
QLabel* SettingsPage::addCaption(QWidget* control, const QString& text) {
    auto* caption = new QLabel(text, this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(control);
    const int width = caption->sizeHint().width();
    const QRect at = control->geometry();
    caption->setGeometry(at.x() - 4 - width, at.y(), width, at.height());
    caption->setProperty("captionOf", QVariant::fromValue<QObject*>(control));
    return caption;
}

QLabel* SettingsPage::captionOf(const QWidget* control) const {
    // Searches all QLabel children, nested ones too, for the one whose caption mark points at
    // control; nullptr when none has it, as for controls placed without addCaption.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("captionOf").value<QObject*>() == control)
            return label;
    return nullptr;
}

QString SettingsPage::noticeText() {
    // Rich text for the notice panel, translated as one piece, so a translation has to keep its
    // markup.
    return Text::tr("<h3 style='margin-bottom:2px'>Triptona 1.0</h3>"
                    "<p style='margin-top:0'><b>Petrovia-Edition</b></p>"
                    "<p>Setzt bis zu drei Ansichten eines Fossils zu einem Bild zusammen, "
                    "das den Vorgaben von Forum und Galerie der Petrovia entspricht.</p>"
                    "<p><b>Hinweis des Herstellers:</b> Triptona wurde von Sammlern für Sammler "
                    "geschrieben und wird ohne Gewähr bereitgestellt. Für verlorene oder "
                    "beschädigte Bilder wird keine Haftung übernommen; bitte arbeiten Sie nur "
                    "mit Kopien Ihrer Originale.</p>"
                    "<p><b>Nutzungsbedingungen:</b> Triptona ist freie Software unter der GNU "
                    "General Public License, Version 3 oder später: Mitglieder dürfen es frei "
                    "nutzen, weitergeben und verändern, ohne jede Gewährleistung. Die Rechte an "
                    "den bearbeiteten Bildern bleiben bei ihren Urhebern.</p>");
}

} // namespace triptona::ui
