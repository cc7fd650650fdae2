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

    DirectoryEdit* AdvDirectoryEdit1() const { return originalDir_; } // original directory
    DirectoryEdit* AdvDirectoryEdit2() const { return outputDir_; }   // output directory
    SettingsComboBox* AdvComboBox1() const { return thumbnailSize_; }
    QLineEdit* AdvLUEdit2() const { return alias_; }
    QLineEdit* AdvLUEdit1() const { return copyright_; }
    QRadioButton* RadioButton1() const { return rowArrangement_; }
    QLabel* Image1() const { return picture1_; }
    QRadioButton* RadioButton2() const { return stackedArrangement_; }
    QLabel* Image2() const { return picture2_; }
    QRadioButton* RadioButton3() const { return singleImage_; }
    QLabel* Label1() const { return explanation_; }
    QCheckBox* CheckBox1() const { return adaptHeight_; }
    SettingsComboBox* AdvComboBox2() const { return outputWidth_; }
    SettingsComboBox* AdvComboBox3() const { return sizeLimit_; }
    QLabel* HTMLabel1() const { return notice_; }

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
    QRadioButton* rowArrangement_;
    QLabel* picture1_;
    QRadioButton* stackedArrangement_;
    QLabel* picture2_;
    QRadioButton* singleImage_;
    QLabel* explanation_;
    QCheckBox* adaptHeight_;
    SettingsComboBox* outputWidth_;
    SettingsComboBox* sizeLimit_;
    QLabel* notice_;
};

} // namespace triptona::ui
