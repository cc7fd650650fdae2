#pragma once
// The page "Einstellungen": every setting of the program at a fixed place.
// The controls only show and take values; SettingsController does the rest.

#include "settingswidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace triptona::ui {

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // The controls; each keeps its design name as objectName ("AdvDirectoryEdit1", ...).
    DirectoryEdit* originalDirEdit() const { return originalDir_; } // original directory
    DirectoryEdit* outputDirEdit() const { return outputDir_; }     // output directory
    SettingsComboBox* thumbnailSizeList() const { return thumbnailSize_; }
    QLineEdit* aliasEdit() const { return alias_; }
    QLineEdit* copyrightEdit() const { return copyright_; }
    // Beside the copyright: shown while the line is too long to be taken.
    QLabel* copyrightNote() const { return copyrightNote_; }
    QRadioButton* rowArrangementButton() const { return rowArrangement_; }
    QLabel* rowPicture() const { return rowPicture_; }
    QRadioButton* stackedArrangementButton() const { return stackedArrangement_; }
    QLabel* stackedPicture() const { return stackedPicture_; }
    QRadioButton* singleImageButton() const { return singleImage_; }
    QLabel* explanationLabel() const { return explanation_; }
    QCheckBox* adaptHeightBox() const { return adaptHeight_; }
    QCheckBox* qualityStepsBox() const { return qualitySteps_; }
    QCheckBox* drawScaleBox() const { return drawScale_; }
    SettingsComboBox* outputWidthList() const { return outputWidth_; }
    SettingsComboBox* sizeLimitList() const { return sizeLimit_; }
    QLabel* noticeLabel() const { return notice_; }

    // The caption label standing left of an edit or list (nullptr for others).
    QLabel* captionOf(const QWidget* control) const;

    // The rich text of the notice panel.
    static QString noticeText();

private:
    QLabel* addCaption(QWidget* control, const QString& text);

    DirectoryEdit* originalDir_;
    DirectoryEdit* outputDir_;
    SettingsComboBox* thumbnailSize_;
    QLineEdit* alias_;
    QLineEdit* copyright_;
    QLabel* copyrightNote_;
    QRadioButton* rowArrangement_;
    QLabel* rowPicture_;
    QRadioButton* stackedArrangement_;
    QLabel* stackedPicture_;
    QRadioButton* singleImage_;
    QLabel* explanation_;
    QCheckBox* adaptHeight_;
    QCheckBox* qualitySteps_;
    QCheckBox* drawScale_;
    SettingsComboBox* outputWidth_;
    SettingsComboBox* sizeLimit_;
    QLabel* notice_;
};

} // namespace triptona::ui
