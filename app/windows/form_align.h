#pragma once
// TFormAlign: the snap bar. It owns the one snap state every document engine
// points to, so a choice applies to all open documents. Page 0 chooses the
// brush snap (modes 1..7 in seven 18-pixel cells after the "off" cell), page
// 1 the shape snap (grid, centimetre and millimetre rulers in cells 1..3);
// the page follows the current tool. The button starts the definition of
// the current brush snap on the canvas.
#include <string>

#include "engine/document/manga_align.h"
#include "engine/image/image_view.h"
#include "platform/qt/tool_window.h"

class QToolButton;

namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormAlign : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kCell = 18;   // side of one cell, pixels
  static constexpr int kCells = 7;   // cells of the strip
  static constexpr uint8_t kDim = 64;  // opacity of the white and black washes

  explicit TFormAlign(QWidget* mainWindow);

  // Reads section "AlignWindow" (or takes the default place), loads the
  // icons and paints.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  void InitWindowPos();

  void UpdateControl();
  void UpdateView();
  // Shows the page the current tool snaps with; a tool that snaps neither
  // way keeps the page.
  void UpdateSnapView();
  void BeginSetting();

  // The cell (1..7) under strip position x, 0 outside the strip.
  static int CellAt(int x);
  // Dims the cell at (x, y) of image.
  static void Off(neet::CImage32* image, int x, int y);

  static std::wstring Str(int n);
  static QString NStr(int n);

  neet::CMangaAlign* Align() { return &align_; }
  int Page() const { return page_; }
  QToolButton* SpeedButtonBrush() const { return speedButtonBrush_; }
  const neet::CImageViewWin32& OffImage() const { return imageOff_; }
  const neet::CImageViewWin32& StripImage() const { return imageStrip_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PaintBoxBrushOffMouseDown();
  void PaintBoxBrushMouseDown(int x);
  void SpeedButtonBrushClick();
  // The name of the current choice of the current page.
  std::wstring ChoiceName() const;

  neet::CMangaAlign align_;
  neet::CImage32 brushIcons_[kCells + 1];  // off, then modes 1..7
  neet::CImage32 shapeIcons_[4];           // off, grid, cm, mm
  neet::CImageViewWin32 imageOff_{kCell, kCell};
  neet::CImageViewWin32 imageStrip_{kCell * kCells, kCell};
  int page_ = 0;

  QToolButton* speedButtonBrush_;
  platform::ImageDisplayWidget* paintBoxBrushOff_;
  platform::ImageDisplayWidget* paintBoxBrush_;
};
