#pragma once
// TFormProjectWeb: the project's export of its pages as PNG or JPEG
// pictures for the web. It asks for the largest width and height (equal
// when the aspect box is ticked), the depth, the format, the page range and
// four options, and only collects them; the project window prepares it and
// reads it after OK. The largest size and the aspect box are kept in
// "ProjectWebWindow" ("ExportWidth", "ExportHeight", "ExportSquare").
#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace neet {
class CConfigFile;
}
namespace platform {
class UpDown;
}

class TFormProjectWeb : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 213;
  static constexpr int kClientHeight = 355;
  static constexpr int kMaxSide = 5000;
  static constexpr const char* kSection = "ProjectWebWindow";

  explicit TFormProjectWeb(QWidget* parent = nullptr);

  // Fills the depth list and reads the kept size and aspect box.
  void FormCreate(const neet::CConfigFile& store);
  // The size when both texts are whole numbers (else neither), and the box.
  void SaveConfig(neet::CConfigFile& store) const;
  // A width typed or chosen: above 5000 it becomes 5000, and with the
  // aspect box ticked the height follows. HeightChanged the other way.
  void WidthChanged();
  void HeightChanged();
  // Ticking the box copies a whole-number width into the height.
  void CheckBoxAspectClick();
  // JPEG is always 32-bit colour: the depth is set and locked.
  void ComboBoxFormatSelect();
  // The project window's preparation: page numbers firstPage ..
  // firstPage + pageCount − 1, the page-number box only when the project
  // prints them, 8-bit grey PNG.
  void PrepareForProject(int firstPage, int pageCount, bool nombre);
  // The largest size to export, each 1..5000; false when a text is not a
  // whole number (the export does not run then).
  bool MaxSize(int& width, int& height) const;

  QLabel* LabelWidth = nullptr;
  QComboBox* ComboBoxWidth = nullptr;
  QLabel* LabelWidth2 = nullptr;
  QLabel* LabelHeight = nullptr;
  QComboBox* ComboBoxHeight = nullptr;
  QLabel* LabelHeight2 = nullptr;
  QCheckBox* CheckBoxAspect = nullptr;
  QLabel* LabelDepth = nullptr;
  QComboBox* ComboBoxBpp = nullptr;
  QLabel* LabelFormat = nullptr;
  QComboBox* ComboBoxFormat = nullptr;
  QGroupBox* GroupBoxRange = nullptr;
  QLineEdit* EditBegin = nullptr;
  platform::UpDown* UpDownBegin = nullptr;
  QLabel* LabelKara = nullptr;
  QLineEdit* EditTo = nullptr;
  platform::UpDown* UpDownTo = nullptr;
  QCheckBox* CheckBoxCut = nullptr;
  QCheckBox* CheckBoxNombre = nullptr;
  QCheckBox* CheckBoxIgnoreHalftone = nullptr;
  QCheckBox* CheckBoxIgnoreLayercolor = nullptr;

 protected:
  void OnActivate() override;

 private:
  // One side changed: capped, and mirrored into the other when equal sides
  // are asked for.
  void SideChanged(QComboBox* side, QComboBox* other);
};
