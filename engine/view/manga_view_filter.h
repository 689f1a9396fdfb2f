#pragma once
// CMangaViewFilter: the filter preview work area of one view.
//
// While a filter dialog is open its preview runs on copies of the part of
// the active layer that is on screen, taken from the reduced level that the
// current zoom shows, with a margin of 32 pixels of that level; the
// compositor draws the active layer from these work images while the area
// is active. Each work image has the size of the level it was copied from
// and the same pixel grid; only the copied rectangle is filled.
//
// Level choice from the view zoom z: level 0 (scale 1) when z > 0.5, else
// the smallest level L of 1 … 6 with z > 0.5^(L+1) (scale 0.5^L); below that
// no level (scale 1, no level mask). Rectangles are in the active layer's
// coordinates at the level, converted by truncation toward zero.
//
// Without an active layer the operations have no effect and give empty
// rectangles. UI thread only; the compositor's workers read the work images
// while the UI thread waits.
#include <cstdint>

#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaView;

class CMangaViewFilter {
 public:
  explicit CMangaViewFilter(CMangaView* owner) : view(owner) {}
  CMangaViewFilter(const CMangaViewFilter&) = delete;
  CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

  // The shown part of the document at the current level (sizes with 128 to
  // spare); sets the level mask and the level scale.
  NRECT ShownClientFilter(NRECT* out);
  // Copies the shown part with a 32-pixel margin into the work image of the
  // active layer's kind and makes the area active.
  void WorkUpdate();
  // Inactive, and every tile of the work images deleted (sizes kept).
  void WorkClear();
  // The active layer's offset at the current level; returns the level scale.
  double MaskOfs(int* x, int* y) const;
  // The part of the shown area a filter must process: within the
  // selection's tiles when it has any. Level mask and scale stay.
  NRECT FilterRect(NRECT* out) const;

  // Bytes held by the work images: 65,536 per allocated 32-bit tile, 16,384
  // per 8-bit tile, 2,048 per 1-bit tile and 16,384 per tile of the mask.
  uint64_t WorkBytes() const;

  // What the compositor reads: whether the work images stand in for the
  // active layer, and the images.
  bool Active() const { return active; }
  CImageTile32& Work32() { return work32; }
  CImageTile8& Work8() { return work8; }
  CImageTile1& Work1() { return work1; }

  // The level of a zoom (−1: none) and its scale.
  static int LevelOfZoom(double zoom, double* scale);

  CMangaView* view;  // the owning view, not owned
  CImageTile32 work32;
  // 8-bit layers, and 1-bit layers shown at a reduced level.
  CImageTile8 work8;
  // 1-bit layers shown at full resolution.
  CImageTile1 work1;
  // The active selection's mask at the current level (not owned), or null.
  CImageTile8* levelMask = nullptr;
  double levelScale = 1.0;
  // The work images stand in for the active layer.
  bool active = false;
  // The last WorkUpdate copied a 1-bit layer's reduced level into work8
  // (else a 1-bit layer's work image is work1).
  bool monoInWork8 = false;

 private:
  // The image rectangle in the active layer's coordinates at the level.
  NRECT ToLevel(NRECT r, double scale) const;
  // The active selection's mask at a level (0 full size), or null.
  CImageTile8* SelectionAtLevel(int level) const;
};

}  // namespace neet
