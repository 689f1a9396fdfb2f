#pragma once
// CMangaView: one document as the picture of one document window. It owns
// the view state, the objects that draw the parts of the picture and the
// chain of work images, and runs the update pipeline from a changed image
// rectangle (or the whole client area) to pixels in the window.
//
// The member objects (compositor, overlays, floating selection, filter
// preview, navigation, scroll cache) each live in their own file pair and
// reach the document and the view state through their owner.
//
// Spaces and sizes: W × H is the client size (the view image), docW × docH
// the document size. Each redraw decomposes the zoom into a mip level with
// its reduction g, a render scale cz and a residual scale mz (render_scale.h):
// the shown image rectangle S is composited at mip scale into shownImage,
// placed (and enlarged by a power of two above zoom 1) into tmpImage in
// render space, and drawn into the target by one rotating blit scaled by mz.
// Window handles are platform::ImageDisplay pointers; a null one shows
// nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_sc.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;
class CMangaSystem;
class CMangaViewAux;
class CMangaViewFloating;
class CMangaViewDraw;
class CMangaViewFilter;
class CMangaViewEvent;

// The request record of one redraw.
struct CUpdateViewState {
  // Interactive redraw while the user drags: the margin image and the scroll
  // cache may be used, vector caches are not rebuilt, free rotations are not
  // smoothed, an unrotated 1:1 result may be blitted straight, and anchors,
  // transform handles and the comic template are left out.
  bool quick = false;
  // During a rotation: no margin image, no smoothing.
  bool rotating = false;
  // With quick: render the margin image afresh at the current offset.
  bool rebase = false;
  // Full quality: vector caches rebuilt on whole redraws, smoothing allowed,
  // vector layers composited.
  bool fine = true;
  // Draw the brush snap curve over the changed client area.
  bool snapCurve = true;
  // Show the result; when false only the view images are rendered.
  bool display = true;
  // Output: the client rectangle this redraw changed.
  NRECT updated;

  // The standard requests.
  static CUpdateViewState Default() { return {}; }
  static CUpdateViewState HandScroll() { return Make(true, false, false, true, true, true); }
  static CUpdateViewState HandScrollStart() { return Make(true, false, true, true, true, true); }
  static CUpdateViewState Rotation() { return Make(true, true, false, true, true, true); }
  static CUpdateViewState DragZoom() { return Make(false, false, false, false, true, true); }
  static CUpdateViewState BeforeCurveOp() { return Make(false, false, false, true, false, false); }

 private:
  static CUpdateViewState Make(bool q, bool r, bool rb, bool f, bool s, bool d) {
    CUpdateViewState st;
    st.quick = q;
    st.rotating = r;
    st.rebase = rb;
    st.fine = f;
    st.snapCurve = s;
    st.display = d;
    return st;
  }
};

// Draws a one-pixel circle outline of radius r about (cx + 0.5, cy + 0.5)
// with PixelSetDA, leaving out the pixels that would thicken straight runs.
// Always true; nothing is drawn for a radius too small to give a sample.
bool DrawLineCircle(CImage32* image, int cx, int cy, double r, TBpp32 colour, uint8_t opacity);

class CMangaView : public CMangaViewOwner {
 public:
  CMangaView();
  virtual ~CMangaView();
  CMangaView(const CMangaView&) = delete;
  CMangaView& operator=(const CMangaView&) = delete;

  // Scroll-bar hooks: nothing here; the window-bound view drives its bars.
  virtual void InitScrollBar() {}
  virtual void ResizeScrollBar() {}
  virtual void CorrectScrollBar() {}
  virtual void EffectScrollBar() {}

  // Binds the view to a document (no redraw).
  void Initialize(CMangaEngine* document) { engine = document; }

  // ---- Sizing and memory ----

  // Client size w × h: rulers (w × 20, 20 × h), view image and cache,
  // margin image and scroll-cache slots. Sizes below 1 are kept in
  // clientW/H but give 1-pixel images.
  void ResizeView(int w, int h);
  // Returns the client size and shrinks every work image to 1 × 1 so that a
  // save has the memory; ArrangeHeapAfterSave sizes them again.
  void ArrangeHeapBeforeSave(int& w, int& h);
  void ArrangeHeapAfterSave(int w, int h) { ResizeView(w, h); }
  // Bytes held by the work images, the filter preview and the scroll cache.
  uint64_t Size() const;
  // Forgets the margin origin: the next quick redraw renders afresh.
  void ResetMargin() { marginX = marginY = kMarginUnset; }

  // ---- Dirty marking (no redraw) ----

  void AddDirty();
  void AddDirty(int x, int y, int w, int h);
  void DisposeScrollCache();
  void DisposeScrollCache(int x, int y, int w, int h);
  // Rebuilds the vector cache of layer i, or of every layer for −1.
  void UpdateCanvas(int i);
  void UpdateVectorCache(int i);

  // ---- Redraw and display ----

  // Nothing without a document; while the document is busy only shows the
  // last picture again; otherwise a whole redraw with the request.
  void UpdateView(platform::ImageDisplay* hwnd);
  void UpdateView(platform::ImageDisplay* hwnd, CUpdateViewState& state);
  // Redraws the image rectangle (x, y, w, h), or the whole client area when
  // all four are 0. Nothing without a document.
  void UpdateViewPart(platform::ImageDisplay* hwnd, int x, int y, int w, int h, CUpdateViewState& state);
  void UpdateViewDirty(platform::ImageDisplay* hwnd);
  void UpdateViewRot(platform::ImageDisplay* hwnd);
  // Renders without showing and without the snap curve, leaving a clean
  // viewCache for a curve tool.
  void UpdateViewBeforeCurveOp(platform::ImageDisplay* hwnd);
  void UpdateViewCache();
  void UpdateViewSnapCurve(platform::ImageDisplay* hwnd);
  void DisplayView(platform::ImageDisplay* hwnd);
  void DisplayAll(platform::ImageDisplay* hwnd);
  void PushDisplay(platform::ImageDisplay* hwnd, const CImageViewWin32* image);
  void PushDisplay(platform::ImageDisplay* hwnd, const CImageViewWin32* image, int x, int y, int w, int h);
  void DrawRulerAll();
  void UpdateViewRuler(platform::ImageDisplay* hwnd);
  static bool IsAll(int x, int y, int w, int h) { return x == 0 && y == 0 && w == 0 && h == 0; }

  // ---- Brush cursor ----

  void SetCursorInside(bool inside) {
    cursorInside = inside;
    cursorRect.SetNull();
  }
  bool CursorInside() const { return cursorInside; }
  // Prepares the ring for a brush of d client pixels; d outside 2..511
  // switches the cursor off.
  void UpdateBrushCursor(int d);
  static void DrawBrushCursor(CImage32* image, int cx, int cy, double r);
  // Draws the cursor at the pointer over viewCache and shows it; twin adds a
  // half-transparent copy (dx, dy) image pixels away.
  void DisplayBrushSize(platform::ImageDisplay* hwnd, bool incremental, bool twin, double dx, double dy);
  // Brush-size preview: the ring of a brush of `size` image pixels at the
  // centre of the picture.
  void DisplayBrushSize(platform::ImageDisplay* hwnd, double size);

  // ---- Mapping (full mapping with rotation and mirror) ----

  void ClientToImage(double cx, double cy, double& ix, double& iy) const;
  void ImageToClient(double ix, double iy, double& cx, double& cy) const;
  void GetViewCenter(double& ix, double& iy) const;
  void SetViewCenter(double ix, double iy);
  void SetViewCenter();
  void SetViewAt(double ix, double iy, double cx, double cy);
  NRECT ShownClient() const;
  NRECT ImageToViewRange(int x, int y, int w, int h, bool rotated, double scale) const;
  static void ImageToView(double ix, double iy, double scale, const NRECT& rect, double& vx, double& vy);

  // ---- Pipeline stages ----

  // The image rectangle to composite, from the client area (fromClient) or
  // from the given corners, clamped to the document. False when nothing of
  // the document is visible.
  bool UVShownCoord(int* x0, int* y0, int* x1, int* y1, double ox, double oy, bool fromClient);
  void UVResizeViewTmp(const CImage32* target, double residual, double angle);
  void UVDrawShown(const NRECT& S, int level, double g, bool wholeRedraw, bool partial, CUpdateViewState& state);
  void UVDrawShownNS(const NRECT& S, int level, double g, bool wholeRedraw, CUpdateViewState& state);
  void UVDrawShownSC(const NRECT& S, int level, double g, CUpdateViewState& state);
  void UVShownToTmp(const NRECT& S, double ox, double oy, bool wholeRedraw, CUpdateViewState& state);
  void UVTmpToDest(CImage32* target, int x, int y, int w, int h, CUpdateViewState& state);
  void UVPostProcess(platform::ImageDisplay* hwnd, int x, int y, int w, int h, CUpdateViewState& state,
                     CImage32* target);
  bool IsAA(double residual, double angle, const CUpdateViewState& state) const;
  static bool RotAA(double angle);

  // CMangaViewOwner.
  int ClientWidth() const override { return clientW; }
  int ClientHeight() const override { return clientH; }
  int ViewImageWidth() const override;
  int ViewImageHeight() const override;
  int DocWidth() const override;
  int DocHeight() const override;
  const std::vector<double>& ZoomLadder() const override;

  // Render scale and residual scale of the last redraw.
  double cz = 1.0;
  double mz = 1.0;
  // Where image point (0, 0) lies in the image the render-space overlays
  // are being drawn into.
  double tmpOrgX = 0;
  double tmpOrgY = 0;
  // Image position of the top-left pixel of every vector layer's cache.
  int32_t vecOrgX = 0;
  int32_t vecOrgY = 0;
  // Offset of the sub-image handed to the overlay painters.
  int32_t tmpOfsX = 0;
  int32_t tmpOfsY = 0;
  // Set while Ctrl is held with a brush tool: the snap mark is drawn.
  bool markFlag = false;

  CMangaEngine* engine = nullptr;  // not owned
  std::unique_ptr<CMangaViewInfo> info;
  std::unique_ptr<CMangaViewAux> aux;
  std::unique_ptr<CMangaViewFloating> floating;
  std::unique_ptr<CMangaViewDraw> draw;
  std::unique_ptr<CMangaViewFilter> filter;
  std::unique_ptr<CMangaViewEvent> event;
  CMangaViewSC sc;

  // The finished picture, client size.
  std::unique_ptr<CImageViewWin32> viewImage;
  // Render-space picture of the shown area before the final stretch.
  std::unique_ptr<CImage32> tmpImage;
  // Copy of the last finished picture: the base for cursor, ants and snap
  // curve drawn without a redraw.
  std::unique_ptr<CImageViewWin32> viewCache;
  // viewCache holds the picture without the snap curve that a curve drag
  // redraws the curve over at each step: overlays must then leave it as it
  // is, or the curve's earlier places come back with them.
  bool curveBaseInCache = false;
  // The composited layers of the shown rectangle at mip-level scale.
  CImage32 shownImage;
  int32_t clientW = 1;
  int32_t clientH = 1;
  bool vertexDrag = false;
  int32_t dragVertex = -1;
  // Pre-rendered surround for fast scrolling, and the offset it was
  // rendered at (kMarginUnset: none).
  static constexpr int32_t kMarginUnset = -10000000;
  std::unique_ptr<CImageViewWin32> marginImage;
  int32_t marginX = kMarginUnset;
  int32_t marginY = kMarginUnset;
  // The brush-size cursor and where it was last drawn.
  CImage32 cursorImage;
  bool cursorInside = true;
  NRECT cursorRect{};
  bool cursorOn = false;

 // True when the rulers are shown over the client image's top and left.
  bool RulerOn() const;

 private:
  const CMangaSystem* System() const;
  // Refreshes the ruler images and their corner box; false with rulers off.
  bool PrepareRulers();
  void BlitMargin(double sx, double sy);
  void DrawRenderOverlays(CImage32* image, const NRECT& area, bool quick);
  void DrawTransformHandles();
};

}  // namespace neet
