#pragma once
// TFormEnv: the environment settings: files written beside a saved document
// (thumbnail, text, backup), palette-set and layer-name lists, frame-division
// gaps, navigator quality, the document lock, the tail switch, the view
// rotation step, drag zoom and the right-button eyedropper. It holds no
// settings: Execute copies them in, shows the dialog and copies them back
// on OK. The dialog itself only keeps dependent controls enabled and refuses
// folder names that would not make a folder of their own.
#include <array>

#include "app/windows/value_dialog.h"

class CMainConfig;
class QComboBox;
class QGroupBox;
class QStatusBar;
class QTabWidget;

namespace neet {
class CLockInfo;
class CMangaSystem;
}  // namespace neet
namespace platform {
class UpDown;
}

class TFormEnv : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormEnv(QWidget* parent = nullptr);

  // Fills the controls from the settings (the lock controls enabled only
  // when no document is open), shows the dialog and, on OK, stores every
  // control back. ThumbWidth keeps its value for a text that is not a
  // number and is clamped to 1..2048 otherwise; a rotation step outside the
  // list keeps the stored one. Returns the modal result.
  int Execute(CMainConfig& config, neet::CMangaSystem& system, neet::CLockInfo& lock, bool documentOpen);

  // Enabling of the dependent controls and the two folder-name checks.
  void UpdateControl();

  QTabWidget* PageControl() const { return pageControl_; }
  QCheckBox* CheckBoxThumb() const { return checkBoxThumb_; }
  QCheckBox* CheckBoxThumbFolder() const { return checkBoxThumbFolder_; }
  QLineEdit* EditFolderThumb() const { return editFolderThumb_; }
  QComboBox* ComboBoxLong() const { return comboBoxLong_; }
  QCheckBox* CheckBoxText() const { return checkBoxText_; }
  QCheckBox* CheckBoxBackup() const { return checkBoxBackup_; }
  QLineEdit* EditFolderBackup() const { return editFolderBackup_; }
  QLineEdit* EditPalette(int i) const { return editPalette_[i]; }
  QPushButton* ButtonLabelInit() const { return buttonLabelInit_; }
  QLineEdit* EditLayer(int i) const { return editLayer_[i]; }
  QLineEdit* EditFrameMarginX() const { return editFrameMarginX_; }
  QLineEdit* EditFrameMarginY() const { return editFrameMarginY_; }
  QComboBox* ComboBoxFrameMarginUnit() const { return comboBoxFrameMarginUnit_; }
  QCheckBox* CheckBoxSkipGrid() const { return checkBoxSkipGrid_; }
  QCheckBox* CheckBoxNavi() const { return checkBoxNavi_; }
  QCheckBox* CheckBoxLock() const { return checkBoxLock_; }
  QLabel* LabelLockUser() const { return labelLockUser_; }
  QLineEdit* EditLockUser() const { return editLockUser_; }
  QComboBox* ComboBoxTail() const { return comboBoxTail_; }
  QComboBox* ComboBoxRotDeg() const { return comboBoxRotDeg_; }
  QComboBox* ComboBoxDragType() const { return comboBoxDragType_; }
  QComboBox* ComboBoxDragDir() const { return comboBoxDragDir_; }
  QCheckBox* CheckBoxRightSpoit() const { return checkBoxRightSpoit_; }
  QStatusBar* StatusBar() const { return statusBar_; }

  // A folder name that makes a folder of its own beside the document: a
  // bare file name, and not one that names the document's folder or its
  // parent ("." and ".." or only dots and blanks).
  static bool IsGoodFolderName(const QString& name);

 protected:
  void OnActivate() override;

 private:
  void BuildSave(QWidget* page);
  void BuildGroup(QWidget* page);
  void BuildLayer(QWidget* page);
  void BuildOther(QWidget* page);
  void BuildOther2(QWidget* page);
  void CheckBoxThumbFolderClick();
  void ButtonLabelInitClick();

  QTabWidget* pageControl_;
  QCheckBox* checkBoxThumb_;
  QCheckBox* checkBoxThumbFolder_;
  QLineEdit* editFolderThumb_;
  QComboBox* comboBoxLong_;
  QCheckBox* checkBoxText_;
  QCheckBox* checkBoxBackup_;
  QLineEdit* editFolderBackup_;
  std::array<QLineEdit*, 6> editPalette_{};
  QPushButton* buttonLabelInit_;
  std::array<QLineEdit*, 14> editLayer_{};
  QLineEdit* editFrameMarginX_;
  QLineEdit* editFrameMarginY_;
  platform::UpDown* upDownFrameMarginX_;
  platform::UpDown* upDownFrameMarginY_;
  QComboBox* comboBoxFrameMarginUnit_;
  QCheckBox* checkBoxSkipGrid_;
  QCheckBox* checkBoxNavi_;
  QCheckBox* checkBoxLock_;
  QLabel* labelLockUser_;
  QLineEdit* editLockUser_;
  QComboBox* comboBoxTail_;
  QComboBox* comboBoxRotDeg_;
  QComboBox* comboBoxDragType_;
  QComboBox* comboBoxDragDir_;
  QCheckBox* checkBoxRightSpoit_;
  QStatusBar* statusBar_;
};
