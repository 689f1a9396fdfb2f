#pragma once
// TFormNewProject: the page setup of a multi-page project. File > New
// Project shows it with the page count enabled (InitTemplate first: the
// professional comic page in cm); the project window's settings command
// shows a project's setup (GetSetting) with the page count disabled. On OK
// the caller writes the dialog into the project with SetSetting. It keeps
// no settings between runs; between uses the controls keep their values.
//
// The page size is stored as the user typed it, in the unit of each axis;
// the size manager's pixels only feed the status line. A resolution change
// keeps the physical size of cm and inch axes.
//
// OK is refused, with a message, while the page count (when enabled) is not
// a whole number from 1 to 9999, the first page number is not a whole
// number, a size text is not a number, a side would be outside 1..32760
// pixels or the resolution outside 1..9600.
#include "engine/panels/qt/unit_size_manager.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace neet {
class CMangaProjectView;
}

class TFormNewProject : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxPages = 9999;

  explicit TFormNewProject(QWidget* parent = nullptr);

  // Both units cm, the professional comic page ("25.8" × "36.4"), preset 0.
  // Page count, first page, binding side, page numbers, resolution and
  // layer kind keep what the dialog last showed.
  void InitTemplate();
  // Shows the project's page setup, binding side and page-number flag.
  void GetSetting(const neet::CMangaProjectView& project);
  // Writes the dialog into the project, the page count (a new list of
  // blank pages) only with flag. False, the project untouched, when OK
  // would refuse the dialog's texts: a project never keeps pages or values
  // of an earlier one because a text did not parse.
  bool SetSetting(bool flag, neet::CMangaProjectView& project) const;
  // The message OK shows for the texts, empty when they are accepted; the
  // page count counts only with flag.
  std::wstring CheckSetting(bool flag) const;
  // Both axes in cm from the texts at the dialog's resolution; nothing when
  // one of them does not parse.
  void UpdateUSM(const QString& width, const QString& height);
  void UpdateStatusCaption();
  int PageDir() const;
  bool Nombre() const;
  // The texts of the comic paper rows 0-3; other rows leave them.
  static void GetTemplateSize(QString& width, QString& height, int row);

  const neet::CUnitSizeManager& SizeManager() const { return usm_; }
  QString StatusText() const;

  QGroupBox* GroupBoxProject;
  QLabel* LabelPageNum;
  QComboBox* ComboBoxPageNum;
  QLabel* LabelPageBegin;
  QComboBox* ComboBoxPageBegin;
  QComboBox* ComboBoxFeed;
  QCheckBox* CheckBoxNombre;
  QGroupBox* GroupBoxPage;
  QLabel* LabelWidth;
  QLabel* LabelHeight;
  QLabel* LabelType;
  QLabel* LabelReso;
  QLabel* LabelLayer;
  QLineEdit* EditWidth;
  QLineEdit* EditHeight;
  QComboBox* ComboBoxX;
  QComboBox* ComboBoxY;
  QComboBox* ComboBoxType;
  QComboBox* ComboBoxDpi;
  QComboBox* ComboBoxLayer;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;
  QStatusBar* StatusBar;

 protected:
  void OnCloseQuery(bool& canClose) override;

 private:
  bool Dpi(int& dpi) const;
  void EditKeyUp(bool width);
  void ComboBoxTypeSelect();
  void UpdateDpi();

  neet::CUnitSizeManager usm_;
  QLabel* statusLabel_;
};
