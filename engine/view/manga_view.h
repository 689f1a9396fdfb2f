#pragma once
// CMangaView: one document as the picture of one document window. It owns
// the view state, the objects that draw the parts of the picture and the
// chain of work images, and runs the update pipeline from a changed image
// rectangle (or the whole client area) to pixels in the window.
//
// The member objects (compositor, overlays, floating selection, filter
// preview, navigation, scroll cache) each live in their own file pair and
// reach the document and the view state through their owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_sc.h"

namespace neet {

class CMangaEngine;
class CMangaViewAux;
class CMangaViewFloating;
class CMangaViewDraw;
class CMangaViewFilter;
class CMangaViewEvent;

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

  // Dirty marking (no redraw; the caller redraws afterwards): the whole
  // merged-image cache of the document, or an image rectangle of it.
  void AddDirty();
  void AddDirty(int x, int y, int w, int h);
  // Rebuilds the vector cache of layer i, or of every layer for -1.
  void UpdateCanvas(int i);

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
};

}  // namespace neet
