#pragma once
// TFormCanvasSize: a new canvas size for the document without scaling its
// content. The user types the size in pixel, cm, inch or percent (each list
// acts on its own axis) and picks on a 3 × 3 grid where the old content
// stays; the preview shows the document's thumbnail and, in red, the
// outline of the new canvas. The caller loads the sizes, calls Initialize,
// shows the dialog and on OK reads WidthPixels(), HeightPixels() and
// Anchor(). The anchor and the proportion box are kept between uses.
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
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
namespace platform {
class ImageDisplayWidget;
}

class TFormCanvasSize : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormCanvasSize(QWidget* parent = nullptr);

  // Renders the target document's thumbnail into the preview; nothing
  // without a document.
  void Initialize();
  // Redraws the anchor picker and the preview with the outline.
  void UpdateView();
  // The proportion corrections at the document's proportions, when
  // CheckBoxAspect is checked.
  void AspectCorrectWidth();
  void AspectCorrectHeight();

  // The sizes in pixels the caller reads, clamped to 1..32760.
  double WidthPixels() const;
  double HeightPixels() const;
  // 0..8 in reading order: column anchor % 3, row anchor / 3.
  int Anchor() const { return anchor_; }
  void SetAnchor(int anchor) { anchor_ = anchor >= 0 && anchor <= 8 ? anchor : 4; }
  int Dpi() const;

  neet::CUnitSizeManager& Usm() { return usm_; }
  // The document shown and measured; not owned.
  neet::CMangaEngine* document = nullptr;

  const neet::CImageViewWin32& Picker() const { return picker_; }
  const neet::CImageViewWin32& Preview() const { return preview_; }
  QLineEdit* EditWidth() const { return editWidth_; }
  QLineEdit* EditHeight() const { return editHeight_; }
  QComboBox* ComboBoxX() const { return comboBoxX_; }
  QComboBox* ComboBoxY() const { return comboBoxY_; }
  QCheckBox* CheckBoxAspect() const { return checkBoxAspect_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  void OnCloseQuery(bool& canClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EditKeyUp(bool width);
  void PaintBoxMouseDown(int x, int y);

  platform::ImageDisplayWidget* paintBox2_;
  QLabel* labelDatums_;
  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelWidth_;
  QLabel* labelHeight_;
  QLineEdit* editWidth_;
  QLineEdit* editHeight_;
  QComboBox* comboBoxX_;
  QComboBox* comboBoxY_;
  QCheckBox* checkBoxAspect_;
  QStatusBar* statusBar_;
  neet::CUnitSizeManager usm_;
  neet::CImageViewWin32 picker_{60, 60};
  neet::CImage32 thumbnail_;
  neet::CImageViewWin32 preview_;
  neet::NRECT thumbnailPlace_;
  int anchor_ = 4;
};
