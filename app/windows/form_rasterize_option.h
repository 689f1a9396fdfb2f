#pragma once
// TFormRasterizeOption: how a document is flattened into one picture for
// the merge, new-document and copy commands: depth, the treatment of layer
// colours and screen tones, and an optional size the picture is fitted
// into. The caller prepares it for the document (PrepareForDocument), shows
// it and reads the controls after OK (FitSize for the size). The size texts
// are kept in "RasterizeOption" / "Width", "Height", written at every close
// when both are whole numbers.
#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
namespace neet {
class CConfigFile;
class CMangaEngine;
}

class TFormRasterizeOption : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 222;
  static constexpr int kClientHeight = 258;
  static constexpr const char* kSection = "RasterizeOption";

  explicit TFormRasterizeOption(QWidget* parent = nullptr);

  // Fills the depth list and reads the kept size; the store is where the
  // size is written at every close (not owned, may be null).
  void FormCreate(neet::CConfigFile* store);
  // Writes both size texts when both are whole numbers; else nothing.
  void SaveConfig();
  // The size group is enabled exactly while the resize box is checked.
  void UpdateControl();
  // Depth preselected from the colours the document uses; the halftone and
  // colour boxes enabled only when the document has screen tones or
  // coloured 1- and 8-bit layers.
  void PrepareForDocument(const neet::CMangaEngine& document);
  // The size to fit into when the resize box is checked and both texts are
  // whole numbers, each clamped to 1..32760; false otherwise.
  bool FitSize(int& width, int& height) const;

  QLabel* LabelDepth = nullptr;
  QComboBox* ComboBoxBpp = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QCheckBox* CheckBoxResize = nullptr;
  QGroupBox* GroupBox = nullptr;
  QLabel* LabelWidth = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLabel* LabelWidthPx = nullptr;
  QLabel* LabelHeight = nullptr;
  QLineEdit* EditHeight = nullptr;
  QLabel* LabelHeightPx = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void OnActivate() override { FocusOk(); }
  void OnClose() override { SaveConfig(); }

 private:
  // The two depths of the message table, item 0 selected.
  void FillDepths();
  neet::CConfigFile* store_ = nullptr;
};
