#pragma once
// TFormObjectComic: the page template object's properties: base frame and
// finish frame in cm, bleed in mm, and a two-page spread with its offset in
// mm, with four paper templates that fill them at once. The dialog only
// moves values between its controls and a property record; the object
// window names the object and records the undo step.
#include "engine/document/vector_prop.h"

#include <string>

#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
namespace neet {
class CMangaVector;
}
namespace platform {
class UpDown;
}

class TFormObjectComic : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplates = 4;

  explicit TFormObjectComic(QWidget* parent = nullptr);

  // Fills the frames (two decimals), bleed and offset (mm, rounded half
  // away from zero and held to the up-downs' ranges) and the spread box;
  // the template selection is cleared and the name left alone.
  void GetStyle(const neet::CMangaVector* object);
  // Writes base width and height, finish width and height, spread, bleed
  // and offset, in this order, stopping at the first frame edit that does
  // not hold a number.
  void SetStyle(neet::TMangaVectorProp& prop) const;
  // Applies template index (0 .. 3) as if chosen from the list.
  void ComboBoxTemplateSelect(int index);

  static std::wstring Str(int i);
  static QString NStr(int i);

  // The spare record the object window keeps while the dialog is open.
  neet::TMangaVectorProp Spare;

  QLineEdit* EditName() const { return editName_; }
  QComboBox* ComboBoxTemplate() const { return comboBoxTemplate_; }
  QLineEdit* EditInnerWidth() const { return editInnerWidth_; }
  QLineEdit* EditInnerHeight() const { return editInnerHeight_; }
  QLineEdit* EditOuterWidth() const { return editOuterWidth_; }
  QLineEdit* EditOuterHeight() const { return editOuterHeight_; }
  QLineEdit* EditCut() const { return editCut_; }
  platform::UpDown* UpDownCut() const { return upDownCut_; }
  QCheckBox* CheckBoxOpen() const { return checkBoxOpen_; }
  QLineEdit* EditOpen() const { return editOpen_; }
  platform::UpDown* UpDownOpen() const { return upDownOpen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckBoxOpenClick();

  QLineEdit* editName_;
  QComboBox* comboBoxTemplate_;
  QLineEdit* editInnerWidth_;
  QLineEdit* editInnerHeight_;
  QLineEdit* editOuterWidth_;
  QLineEdit* editOuterHeight_;
  QLineEdit* editCut_;
  platform::UpDown* upDownCut_;
  QCheckBox* checkBoxOpen_;
  QLabel* labelOpenOffset_;
  QLineEdit* editOpen_;
  platform::UpDown* upDownOpen_;
  QLabel* labelOpenMm_;
};
