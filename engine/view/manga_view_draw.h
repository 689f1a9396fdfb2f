#pragma once
// CMangaViewDraw: composites the layer stack of the view's document into one
// 32-bit image.
//
// Coordinates: S is an image rectangle (document pixels), `level` the mip
// level it is read from (0 full size, 1 … 7 the halvings; any other level
// draws nothing from per-level images) and g = 2^−level its reduction. The
// destination holds S scaled by g (render space at mip scale); image point
// (x, y) lands on destination pixel (floor((x − S.x)·g), floor((y − S.y)·g)
// + dy). A band of a larger result passes dy = −(its first row).
//
// Slots: a composite runs in worker slot −1 (the UI thread) or 0 … 11 (band
// threads). The slot selects the layers' folder and clip buffers, their
// first-use flags and the tiled images' line caches, so composites in
// different slots share no writable state and need no locks. Workers never
// create tiles, mip levels, tones or edge images: the document keeps those
// current on the UI thread before a composite starts.
#include <array>

#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaView;
class CMangaViewDraw;

// The work of one band thread: composite `rect` at `level`/`g` into `image`
// in worker slot `band`. A stopped record does nothing (a cache hit needs no
// work); with `noOffset` the image holds the top of the result (dy 0), else
// band `band` of `count` equal bands.
struct TDrawCanvasThread {
  bool stop = false;
  int band = 0;
  int count = 12;
  CMangaView* view = nullptr;
  CImage32* image = nullptr;
  NRECT rect;
  int level = 0;
  double g = 1.0;
  bool skipVector = false;
  bool noOffset = false;
};

// Coverage of a lifted part pasted over coverage beneath, as a move of an
// 8-bit or 1-bit layer writes it: each value becomes s + d·(255 − s)/255
// (integer division), s from `over` and d the value beneath; images of the
// same size (anything else changes nothing).
void MergeCoverageOver(CImage8* under, const CImage8& over);

// Thread entry of a band: reads only its record.
void DrawCanvasThreadProc(TDrawCanvasThread* work);

class CMangaViewDraw {
 public:
  // Band threads of a whole redraw; worker slots are numbered by band, so
  // this stays 12 whatever the processor count.
  static constexpr int kBandCount = 12;

  explicit CMangaViewDraw(CMangaView* owner) : view(owner) {}
  CMangaViewDraw(const CMangaViewDraw&) = delete;
  CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

  // Background, the layers (or the ready merged image), the checkerboard and
  // the selection tint. `whole`: the caller redraws the whole client area;
  // only then are the moving part and the transform preview drawn.
  void DrawCanvas(CImage32* dest, bool whole, const NRECT& S, int level, double g, bool skipVector, int slot, int dy);
  // The onion skin and the layer stack.
  void DrawLayers(CImage32* dest, bool whole, const NRECT& S, int level, double g, bool skipVector, int slot, int dy);
  // DrawCanvas(dest, true, S, level, g, skipVector, −1, 0) split into 12
  // bands of equal height composited on worker threads.
  void DrawCanvasMT(CImage32* dest, const NRECT& S, int level, double g, bool skipVector);
  // The document's overlay images over dest (UI thread, after the layers).
  void DrawOverlay(CImage32* dest, const NRECT& S, int level, double g);

  CMangaView* view;  // the owning view, not owned
  // One image per band thread, kept between redraws.
  std::array<CImage32, kBandCount> bands;
};

}  // namespace neet
