#pragma once
// TFormLayerProperty: one layer's name, opacity, blend mode, layer colour,
// draft flag, screen tone, anti-aliasing and water-colour edge, with a
// thumbnail that steers the document view.
//
// The layer window calls Initialize for a layer, keeps the layer's
// properties in SavedProp, shows the dialog, and afterwards commits (name,
// the controls through ControlToProp, the screen tone) or copies SavedProp
// back. Everything but the name and the screen tone is written into the
// active layer while the dialog is open, so the document shows each change
// at once; all of it lies in the property record, so SavedProp restores it.
//
// The swatch, the thumbnail, the colour picker and the three sliders are
// drawn on one surface under the controls; the dialog takes the mouse over
// it in client pixels and keeps it (implicit grab) until the release.
#include "engine/document/manga_layer_prop.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/panels/colour_palette.h"
#include "engine/panels/track_bar.h"

#include <QRect>
#include <array>
#include <string>

#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_order.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace neet {
class CMangaLayer;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormLayerProperty : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 479;
  static constexpr int kClientHeight = 401;
  static constexpr int kNamePresets = 14;
  // Places on the dialog surface.
  static const QRect kRectSwatch;
  static const QRect kRectPreview;
  static const QRect kRectGrad;
  static const QRect kRectAlpha;
  static const QRect kRectEffect;
  static const QRect kRectEffect2;

  explicit TFormLayerProperty(QWidget* parent = nullptr);

  // Loads the controls from the layer and renders its thumbnail; nothing
  // without an active document.
  void Initialize(neet::CMangaLayer* layer);
  // Opacity, blend mode, anti-aliasing, draft, effect and edge into prop;
  // folder picks the folder's blend list.
  void ControlToProp(neet::TMangaLayerProp& prop, bool folder) const;
  void UpdateView();
  // The picker's colour, opaque, into the active layer when it has a layer
  // colour.
  void SetActiveColor();
  // The line and type lists follow the halftone box.
  void UpdateControl();

  // The name field's text as the layer's name: one line, whatever was
  // pasted into it.
  std::wstring LayerName() const;

  static std::wstring Str(int n);
  static QString NStr(int n);

  // The layer's properties when the dialog opened; filled and used by the
  // caller.
  neet::TMangaLayerProp SavedProp;

  QLineEdit* EditName() const { return editName_; }
  QToolButton* SpeedButton() const { return speedButton_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QAction* LayerItem(int i) const { return layerItems_[size_t(i)]; }
  QComboBox* ComboBoxMode() const { return comboBoxMode_; }
  QCheckBox* CheckBoxDraft() const { return checkBoxDraft_; }
  QCheckBox* CheckBoxHalftone() const { return checkBoxHalftone_; }
  QComboBox* ComboBoxHalftoneLine() const { return comboBoxHalftoneLine_; }
  QComboBox* ComboBoxHalftoneType() const { return comboBoxHalftoneType_; }
  QComboBox* ComboBoxEffect() const { return comboBoxEffect_; }
  QComboBox* ComboBoxAA() const { return comboBoxAA_; }
  QLabel* LabelColor() const { return labelColor_; }
  QLabel* LabelR() const { return labelR_; }
  QLabel* LabelG() const { return labelG_; }
  QLabel* LabelB() const { return labelB_; }
  QLabel* LabelDensity() const { return labelDensity_; }
  QLabel* LabelAlpha() const { return labelAlpha_; }
  QLabel* LabelAA() const { return labelAA_; }
  QLabel* LabelEffect() const { return labelEffect_; }
  QLabel* LabelEffectValue() const { return labelEffectValue_; }
  QLabel* LabelEffectValue2() const { return labelEffectValue2_; }
  QLabel* LabelHalftone() const { return labelHalftone_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  platform::ImageDisplayWidget* Surface() const { return surface_; }
  const neet::CImage32& Thumb() const { return thumb_; }
  int ThumbX() const { return thumbX_; }
  int ThumbY() const { return thumbY_; }
  const neet::CMultiTrackBar& AlphaBar() const { return alphaBar_; }
  const neet::CStepTrackBar& EdgeWidthBar() const { return edgeWidthBar_; }
  const neet::CMultiTrackBar& EdgeAlphaBar() const { return edgeAlphaBar_; }
  neet::CColorPalette& Palette() { return palette_; }

  // The name presets' pop-up, captioned from the main settings.
  void SpeedButtonClick();
  void LayerItemClick(int i);

 protected:
  void OnActivate() override;
  void OnClose() override;
  bool event(QEvent* event) override;

 private:
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);
  // Ends a press held on the sliders or the picker as its release does.
  void EndDrag(int x, int y);
  void PaintBoxClick();
  void PaintBoxPreviewMouse(int x, int y);
  void ComboBoxModeSelect();
  void ComboBoxEffectSelect();
  // ControlToProp into the active layer; false without one.
  bool ApplyControls();
  // The whole opacity the slider gives the layer, which its label shows.
  uint8_t SliderAlpha() const;
  void CaptionPresets();

  neet::CColorPalette palette_;
  neet::CMultiTrackBar alphaBar_;
  neet::CStepTrackBar edgeWidthBar_;
  neet::CMultiTrackBar edgeAlphaBar_;
  neet::CImageViewWin32 surfaceImage_{kClientWidth, kClientHeight};
  neet::CImageViewWin32 swatch_;
  neet::CImageViewWin32 preview_;
  neet::CImage32 thumb_;
  int thumbX_ = 0;
  int thumbY_ = 0;
  platform::MouseOrder mouse_;
  // Where the press that is held started: 0 elsewhere, 1 the swatch,
  // 2 the preview; -1 with no button held.
  int pressArea_ = -1;

  platform::ImageDisplayWidget* surface_;
  QLineEdit* editName_;
  QToolButton* speedButton_;
  QMenu* popupMenu_;
  std::array<QAction*, kNamePresets> layerItems_{};
  QLabel* labelAlpha_;
  QComboBox* comboBoxMode_;
  QLabel* labelColor_;
  QLabel* labelR_;
  QLabel* labelG_;
  QLabel* labelB_;
  QLabel* labelDensity_;
  QLabel* labelHalftone_;
  QCheckBox* checkBoxHalftone_;
  QComboBox* comboBoxHalftoneLine_;
  QComboBox* comboBoxHalftoneType_;
  QCheckBox* checkBoxDraft_;
  QLabel* labelEffect_;
  QComboBox* comboBoxEffect_;
  QLabel* labelEffectValue_;
  QLabel* labelEffectValue2_;
  QLabel* labelAA_;
  QComboBox* comboBoxAA_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QStatusBar* statusBar_;
};
