#pragma once
// CMangaViewAux: the guides painted over the canvas of one view.
#include <memory>

#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaView;
class CMangaLayer;

class CMangaViewAux {
 public:
  explicit CMangaViewAux(CMangaView* owner) : view(owner) {}
  CMangaViewAux(const CMangaViewAux&) = delete;
  CMangaViewAux& operator=(const CMangaViewAux&) = delete;

  void DrawAnchor(CMangaLayer* layer);
  void DrawAnchorLine(CImage32* image, double x0, double y0, double x1, double y1);
  void DrawAnchorRect(CImage32* image, double x, double y, bool inverted);
  void DrawAnchorMaterial(CMangaLayer* layer);
  void DrawGrid(CImage32* image, const NRECT& clip, bool flag);
  void DrawBrushSnap(CImage32* image, const NRECT& clip, bool flag);
  void DrawBrushSnapCurve(CImage32* image, const NRECT& clip, bool flag);
  void DrawComicTemplate(CImage32* image);
  // Repaints both ruler images.
  void UpdateRuler();

  CMangaView* view;  // the owning view, not owned
  // The view paints the anchors of the active vector layer only while set.
  bool anchorShow = true;
  // The rulers above and left of the canvas, sized by the view.
  std::unique_ptr<CImageViewWin32> rulerH = std::make_unique<CImageViewWin32>(1, 20);
  std::unique_ptr<CImageViewWin32> rulerV = std::make_unique<CImageViewWin32>(20, 1);
};

}  // namespace neet
