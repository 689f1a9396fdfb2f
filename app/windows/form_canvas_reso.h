#pragma once
// TFormCanvasReso: a new pixel size and resolution for the whole document
// (target kind 0, image resample) or for the active layer (kind 1, layer
// stretch). Width and height are typed in pixel, cm, inch or percent; a unit
// picked in either list applies to both. The dialog changes nothing: its
// caller loads the sizes (with the update guard set), shows it and on OK
// reads WidthPixels(), HeightPixels() and Dpi().
#include "engine/panels/qt/unit_size_manager.h"

#include "app/windows/value_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;

namespace neet {
class CMangaEngine;
}

class TFormCanvasReso : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormCanvasReso(QWidget* parent = nullptr);

  // Kept for the caller's protocol; the dialog has nothing to prepare.
  void Initialize() {}
  // The callers' loading: the document, both units pixel at w × h (which
  // become the percent references) with the guard set, the kind, the
  // caption, the document's resolution in EditDpi (editable for kind 0
  // only), then Initialize.
  void Prepare(neet::CMangaEngine* target, int targetKind, int w, int h, const QString& caption);
  // The resolution in EditDpi: 600 when it is no integer or not above 0,
  // neet::kMaxDpi above that.
  int Dpi() const;
  // The proportion corrections: the other side follows at the source's
  // proportions when CheckBoxAspect is checked and the guard is clear.
  void AspectCorrectWidth();
  void AspectCorrectHeight();

  // The sizes in pixels the caller reads, clamped to 1..32760 (still
  // doubles: the caller rounds them).
  double WidthPixels() const;
  double HeightPixels() const;

  neet::CUnitSizeManager& Usm() { return usm_; }
  // Set while the caller loads the sizes: the corrections wait.
  bool updating = false;
  // 0 the whole document, 1 its active layer.
  int kind = 0;
  // The document whose proportions are kept; not owned.
  neet::CMangaEngine* document = nullptr;

  QLineEdit* EditWidth() const { return editWidth_; }
  QLineEdit* EditHeight() const { return editHeight_; }
  QLineEdit* EditDpi() const { return editDpi_; }
  QComboBox* ComboBoxX() const { return comboBoxX_; }
  QComboBox* ComboBoxY() const { return comboBoxY_; }
  QCheckBox* CheckBoxAspect() const { return checkBoxAspect_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  void OnCloseQuery(bool& canClose) override;

 private:
  // The source's width and height in pixels: the active layer's image for
  // kind 1, else the canvas; false without a document (or layer).
  bool SourceSize(int& w, int& h) const;
  void EditWidthKeyUp();
  void EditHeightKeyUp();
  void EditDpiKeyUp();
  // A unit picked in one list: both lists take it, both edits show it.
  void SelectUnit(bool fromX);

  QLabel* labelWidth_;
  QLabel* labelHeight_;
  QLineEdit* editWidth_;
  QComboBox* comboBoxX_;
  QLineEdit* editHeight_;
  QComboBox* comboBoxY_;
  QCheckBox* checkBoxAspect_;
  QLabel* labelReso_;
  QLabel* label3_;
  QLineEdit* editDpi_;
  QStatusBar* statusBar_;
  neet::CUnitSizeManager usm_;
};

// A unit list of the size dialogs at (x, y): "pixel", "cm", "inch", "%"
// (the item index is the unit).
QComboBox* UnitSizeCombo(QWidget* parent, const char* name, int x, int y);

// The question before a canvas or layer grows: "Proceed to expand?", a blank
// line and "<width> px * <height> px", with OK and Cancel; true on OK.
bool ConfirmCanvasEnlarge(QWidget* owner, int width, int height);

// OK of a size dialog with a side that rounds below one pixel: tells the
// user the sizes allowed and returns true (the dialog stays open).
bool RefuseCanvasSides(QWidget* owner, double width, double height);
