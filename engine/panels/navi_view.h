#pragma once
// CMangaNaviView: the navigator panel. It shows the whole document reduced
// and centred in the panel, with a red frame around what the document
// window shows (turned with the view when the view is turned). A left drag
// centres the document view on the point under the pointer; a right drag
// zooms it about the point that was at its centre when the drag began. The
// view moves themselves are the input hub's (OnNaviMouseMove, OnNaviZoom,
// OnNaviMouseUp).
//
// Names: V is the navigator image (Vw × Vh), drawn in the window below a
// tool bar of `toolBarHeight` pixels; P is the document's navigator preview
// (Pw × Ph), placed at (ox, oy) = (Vw / 2 − Pw / 2, Vh / 2 − Ph / 2) with
// integer halves; sx = Pw / canvas width and sy = Ph / canvas height.
//
// The reduced image belongs to the document: OnResize sizes and renders it;
// the owning window re-renders it with Draw when the merged image reports a
// dirty rectangle. A panel whose image has no room for the preview (no
// height below the tool bar, or a canvas so long that the fitted preview has
// a side of 0) shows no preview and no frame, and a left drag there moves
// nothing. UI thread only.
#include <cstdint>

#include "engine/3d/pointer_button.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;
class CMangaView;

class CMangaNaviView {
 public:
  // Previews of at most this many pixels are always scaled smoothly.
  static constexpr int64_t kSmoothPixels = 102400;

  void Initialize(int toolBarHeight) { toolBarHeight_ = toolBarHeight; }
  void SetBGColor(TBpp32 colour) { background_ = colour; }

  // Sizes the navigator image to width × (height − tool bar) with a view
  // with a document (width × height without: nothing else then), fits the
  // canvas into it, sizes the document's previews, renders the document on
  // white (checkerboard documents) or on its background colour, reduces the
  // render into the navigator preview and clears the merged image's dirty
  // rectangle.
  void OnResize(CMangaView* view, int width, int height, bool smooth);
  // Draws the background, the preview and the view frame and shows the
  // image at (0, tool bar) of the window. Without a document only the
  // background, at (0, 0); while the document is busy nothing is shown.
  void UpdateView(platform::ImageDisplay* window, CMangaView* view);

  // Pointer events in the navigator window's client pixels; hub is the
  // active document window's input hub (null: none) and canvasWindow its
  // canvas. The hub's view is the one moved and framed.
  void OnMouseDown(platform::ImageDisplay* window, platform::ImageDisplay* canvasWindow, CMangaEvent* hub, int x,
                   int y, TButtonType button);
  void OnMouseMove(platform::ImageDisplay* window, platform::ImageDisplay* canvasWindow, CMangaEvent* hub, int x,
                   int y, TButtonType button);
  void OnMouseUp(platform::ImageDisplay* window, platform::ImageDisplay* canvasWindow, CMangaEvent* hub, int x,
                 int y, TButtonType button);

  // Scales the whole source over the whole target: area average when the
  // target has at most kSmoothPixels pixels or smooth is asked, else the
  // nearest-pixel stretch.
  static void Draw(CImage32* target, const CImage32* source, bool smooth);

  // (ox, oy); (0, 0) without a document.
  void NaviImgPos(CMangaView* view, int* x, int* y) const;
  // Navigator image point to document point; (0, 0) without a document or
  // preview.
  void ClientToImage(CMangaView* view, int x, int y, double* ix, double* iy) const;
  // Document point (at the view's zoom) to navigator image point,
  // truncated and saturated; (0, 0) without a document or preview.
  void ImageToClient(CMangaView* view, int ix, int iy, int* x, int* y) const;

  const CImageViewWin32& Image() const { return image_; }
  CImageViewWin32& SecondImage() { return secondImage_; }
  int ToolBarHeight() const { return toolBarHeight_; }
  bool Dragging() const { return dragging_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  int RememberedX() const { return rememberedX_; }
  int RememberedY() const { return rememberedY_; }
  // The preview has pixels to show and to map pointer positions through.
  bool HasPreview() const { return !fitEmpty_; }

 private:
  // The bound document's preview scales; false without a document or with
  // an empty preview.
  bool Scales(CMangaView* view, double* sx, double* sy) const;
  // The scales and the preview's place (ox, oy); false as Scales.
  bool Mapping(CMangaView* view, double* sx, double* sy, int* ox, int* oy) const;
  void DrawFrame(CMangaView* view, int ox, int oy, double sx, double sy);

  int toolBarHeight_ = 0;
  CImageViewWin32 image_;
  CImageViewWin32 secondImage_;  // kept for the owner; never drawn here
  int rememberedX_ = 0;
  int rememberedY_ = 0;
  int zoomPointerY_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool dragging_ = false;
  bool fitEmpty_ = true;
  TBpp32 background_ = Bpp32(0xff808080u);
};

}  // namespace neet
