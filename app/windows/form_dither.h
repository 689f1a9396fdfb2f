#pragma once
// TFormDither: the binarization settings. It picks the style of the one
// shared dither (engine-wide settings) and, for the halftone style, the
// screen ruling in lines per inch; DitherUpdate rebuilds the dither's tables
// for a document's resolution whenever that may have changed.
#include <string>

#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace neet {
class CMangaEngine;
}

class TFormDither : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormDither(QWidget* parent = nullptr);

  // Brings the shared dither in line with the selected style and the
  // document's resolution; without force a current halftone is kept.
  void DitherUpdate(neet::CMangaEngine* engine, bool force);
  // The whole property command of a 1-bit layer: shows the dialog with the
  // dither's current style and ruling and, on OK, stores the ruling and
  // rebuilds. Returns the modal result.
  int Execute(neet::CMangaEngine* engine);

  // Entry n of the style names.
  static std::wstring Str(int n);
  static QString NStr(int n);

  QComboBox* ComboBoxStyle() const { return comboBoxStyle_; }
  QComboBox* ComboBoxHalftoneLine() const { return comboBoxHalftoneLine_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

 protected:
  void OnActivate() override;

 private:
  void ComboBoxStyleChange();

  QLabel* labelStyle_;
  QComboBox* comboBoxStyle_;
  QComboBox* comboBoxHalftoneLine_;
  QLabel* labelLine_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QStatusBar* statusBar_;
};
