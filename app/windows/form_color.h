#pragma once
// TFormColor: the colour window. It shows the HSV picker (bar or wheel
// layout), the foreground/background swatch pair, the transparent-colour
// swatch, the drawing colour's channels, its hexadecimal code and, for a
// grey, its ink density; it edits the one drawing state of the main window.
//
// The three paint areas only show images and let the mouse through: the
// window takes every press, move and release in client pixels and decides
// by rectangle (left and top edges inside, right and bottom outside) whether
// it is meant for the swatch pair, the transparent swatch or the picker.
// The picker's current slot always stands for the drawing colour: swapping
// the drawing colours swaps the slot too.
//
// Swapping or resetting the colours is refused while a brush stroke is being
// drawn on the active document, so a stroke never changes colour mid-way.
#include <string>

#include "engine/image/image_view.h"
#include "engine/panels/colour_palette.h"
#include "platform/qt/form_input.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/tool_window.h"

class QAction;
class QLabel;
class QMenu;

namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormColor : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 196;
  static constexpr int kClientHeight = 159;

  explicit TFormColor(QWidget* mainWindow);

  // Reads section "ColorWindow" (or takes the default place), lays the
  // picker out and resets the colours to black and white.
  void FormCreate(const neet::CConfigFile& store);
  void InitWindowPos();
  // Applies the picker type (0 bar, 1 wheel) stored in Type.
  void ReflectType();
  void SaveConfig(neet::CConfigFile& store) const;

  void UpdateView();
  void UpdateCaption();
  // Moves the picker to the drawing colour after another window changed
  // it; clearPalette clears the palette window's marks first (false keeps
  // the entry the user just picked there marked).
  void OnSpoit() { OnSpoit2(true); }
  void OnSpoit2(bool clearPalette);
  // Black and white again, unless a stroke is being drawn.
  void Init();
  // Swaps the drawing colours and the picker's slot, unless a stroke is
  // being drawn.
  void SwapForeBG();
  // The drawing colour becomes the picker's colour.
  void UpdateColor();
  void UpdatePaletteView(bool clearPalette);

  // Fills the clipboard menu's captions from the drawing colour and the
  // clipboard's text, then pops it up at the pointer.
  void LabelRGBMouseUp();

  int Type = 0;  // picker type: 0 bar, 1 wheel
  neet::CColorPalette& Palette() { return palette_; }
  const neet::CImageViewWin32& SwatchImage() const { return imageC_; }
  const neet::CImageViewWin32& TransparentImage() const { return imageT_; }
  neet::TBpp32 ClipboardColour() const { return clipboardColour_; }
  QLabel* LabelR() const { return labelR_; }
  QLabel* LabelG() const { return labelG_; }
  QLabel* LabelB() const { return labelB_; }
  QLabel* LabelRGB() const { return labelRGB_; }
  QLabel* LabelDensity() const { return labelDensity_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QAction* CopyItem() const { return copyItem_; }
  QAction* CopySharpItem() const { return copySharpItem_; }
  QAction* SetItem() const { return setItem_; }
  QRect PaintBoxRect() const;
  QRect PaintBoxCRect() const;
  QRect PaintBoxTRect() const;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnFirstShow() override;

 private:
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);
  void FormResize();
  // Swaps the drawing colours and the picker's slot (the caller checks for
  // a stroke).
  void SwapColours();
  // While the picker is dragged: its colour becomes the drawing colour.
  void PickColour();
  void CopyItemClick();
  void CopySharpItemClick();
  void SetItemClick();
  // Lays PaintBox out for the client size (anchored on all four sides).
  void LayoutPaintBox();

  neet::CColorPalette palette_;
  neet::CImageViewWin32 imageC_{35, 35};
  neet::CImageViewWin32 imageT_{35, 25};
  neet::TBpp32 clipboardColour_{0, 0, 0, 0};
  bool created_ = false;     // FormCreate has laid the picker out
  bool pickedHere_ = false;  // the drawing colour was picked in the picker
  int held_ = 0;             // buttons held over the window (TButtonType bits)
  platform::MouseOrder mouse_;
  platform::WheelSteps wheel_;

  platform::ImageDisplayWidget* paintBoxC_;
  platform::ImageDisplayWidget* paintBoxT_;
  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelR_;
  QLabel* labelG_;
  QLabel* labelB_;
  QLabel* labelRGB_;
  QLabel* labelDensity_;
  QMenu* popupMenu_;
  QAction* copyItem_;
  QAction* copySharpItem_;
  QAction* setItem_;
};
