#pragma once
// CMangaViewDraw: composites the layer stack of the view's document.
#include "engine/image/image32.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaView;

class CMangaViewDraw {
 public:
  explicit CMangaViewDraw(CMangaView* owner) : view(owner) {}
  CMangaViewDraw(const CMangaViewDraw&) = delete;
  CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

  // Composites the image rectangle S at mip level `level` (reduction g) into
  // dest, whose row 0 holds result row −dy; slot −1 is the UI thread.
  void DrawCanvas(CImage32* dest, bool whole, const NRECT& S, int level, double g, bool skipVector, int slot,
                  int dy);
  // DrawCanvas of the whole of dest on worker threads.
  void DrawCanvasMT(CImage32* dest, const NRECT& S, int level, double g, bool skipVector);
  // The document's overlay images over dest.
  void DrawOverlay(CImage32* dest, const NRECT& S, int level, double g);

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
