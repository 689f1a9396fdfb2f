/*
 * Maps the part of the document a view shows onto the pixel grid of the reduced level its zoom
 * selects, and copies that part of the active layer into work images. In WorkUpdate the client
 * rectangle passes through ToLevel, gains its margin, and CopyShown reads it from the full image
 * or a reduced one. The level is worked out again from the zoom wherever it is needed, so
 * levelMask and levelScale reflect the zoom of the last ShownClientFilter call. WorkClear ends the
 * preview by dropping the tiles and the mask pointer.
 */
#include "engine/view/manga_view_filter.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/view_mapping.h"

namespace neet {

namespace {

CMangaLayer* ActiveLayerOf(const CMangaView* view) {
  return view && view->engine ? view->engine->ActiveLayer() : nullptr;
}

// Copies the rectangle of a source (a layer image or one of its levels) into
// the work image, resized to the source's size, at the same position.
template <class Tile>
void CopyShown(Tile& work, Tile* source, const NRECT& r) {
  if (source == nullptr) return;
  work.Resize(source->Width(), source->Height());
  CBltInfo<typename Tile::PixelType> info;
  info.type = bltOr;
  work.Blt(&info, r.x, r.y, *source, r.x, r.y, r.w, r.h);
}

}  // namespace

int CMangaViewFilter::LevelOfZoom(double zoom, double* scale) {
  double s = 1.0;
  int level = -1;
  if (zoom > 0.5) {
    level = 0;
  } else {
    // A zoom of 0.3 exceeds 0.25 and gives level 1, scale 0.5. A zoom of exactly 0.25 fails that
    // strict test, exceeds 0.125 and gives level 2, scale 0.25. At 0.5^7 or less the loop finds
    // nothing, leaving level −1 and scale 1.
    double bound = 0.25;  // 0.5^(L+1)
    double levelScale = 0.5;
    for (int l = 1; l <= 6; ++l, bound *= 0.5, levelScale *= 0.5) {
      if (zoom > bound) {
        level = l;
        s = levelScale;
        break;
      }
    }
  }
  if (scale) *scale = s;
  return level;
}

NRECT CMangaViewFilter::ToLevel(NRECT r, double scale) const {
  const CMangaLayer* layer = ActiveLayerOf(view);
  const int ox = layer ? layer->OffsetX() : 0;
  const int oy = layer ? layer->OffsetY() : 0;
  // The spare 128 is added before scaling, so it shrinks with the level: a width of 1000 at scale
  // 0.5 becomes 564.
  return NRECT(int((r.x - ox) * scale), int((r.y - oy) * scale), int((r.w + 128) * scale),
               int((r.h + 128) * scale));
}

NRECT CMangaViewFilter::ShownClientFilter(NRECT* out) {
  NRECT r;
  if (ActiveLayerOf(view) != nullptr) {
    double scale = 1.0;
    const int level = LevelOfZoom(view->info->zoom, &scale);
    r = ToLevel(ShownClient(*view->info), scale);
    levelMask = SelectionAtLevel(level);
    levelScale = scale;
  }
  if (out) *out = r;
  return r;
}

void CMangaViewFilter::WorkUpdate() {
  CMangaLayer* layer = ActiveLayerOf(view);
  if (layer == nullptr) return;
  active = true;
  NRECT r = ShownClientFilter(nullptr);
  // Extended after the conversion, so the margin counts pixels of the level and not of the
  // document.
  r.Extend(32, 32);
  double scale = 1.0;
  // A zoom too small for any level falls back to the full-size image. LevelOfZoom leaves the scale
  // at 1 in that case, so the rectangle from ShownClientFilter is already in full-size pixels.
  const int level = std::max(LevelOfZoom(view->info->zoom, &scale), 0);
  switch (layer->Type()) {
    case layerType32:
      CopyShown(work32, level == 0 ? &layer->Image32() : layer->Mip32().Level(level), r);
      break;
    case layerType8:
      CopyShown(work8, level == 0 ? &layer->Image8() : layer->Mip8().Level(level), r);
      break;
    case layerType1:
      // Reduced 1-bit levels are grey: the 8-bit work image holds them.
      monoInWork8 = level >= 1 && layer->Mip1().Level(level) != nullptr;
      if (monoInWork8)
        CopyShown(work8, layer->Mip1().Level(level), r);
      else
        CopyShown(work1, &layer->Image1(), r);
      break;
    default:
      break;
  }
}

CImageTile8* CMangaViewFilter::SelectionAtLevel(int level) const {
  CMangaSelect* select = view->engine ? view->engine->ActiveSelect() : nullptr;
  if (select == nullptr || level < 0) return nullptr;
  return level == 0 ? &select->Mask() : select->Mip().Level(level);
}

void CMangaViewFilter::WorkClear() {
  active = false;
  levelMask = nullptr;
  work32.Clear();
  work8.Clear();
  work1.Clear();
}

uint64_t CMangaViewFilter::WorkBytes() const {
  using layer_detail::AllocatedTiles;
  // The casts make each product 64-bit before it is summed. Two 32-bit tiles and one 8-bit tile
  // give 131,072 + 16,384 = 147,456.
  uint64_t bytes = 65536 * uint64_t(AllocatedTiles(work32)) + 16384 * uint64_t(AllocatedTiles(work8)) +
                   2048 * uint64_t(AllocatedTiles(work1));
  // Looked up afresh: levelMask is only good for the preview that set it, and
  // a command that replaces the selections (Combine Layers, an undo) frees
  // what it pointed at.
  if (active && view->info != nullptr)
    if (const CImageTile8* mask = SelectionAtLevel(LevelOfZoom(view->info->zoom, nullptr)))
      bytes += 16384 * uint64_t(AllocatedTiles(*mask));
  return bytes;
}

double CMangaViewFilter::MaskOfs(int* x, int* y) const {
  double scale = 1.0;
  LevelOfZoom(view->info->zoom, &scale);
  const CMangaLayer* layer = ActiveLayerOf(view);
  if (x) *x = layer ? int(layer->OffsetX() * scale) : 0;
  if (y) *y = layer ? int(layer->OffsetY() * scale) : 0;
  return scale;
}

NRECT CMangaViewFilter::FilterRect(NRECT* out) const {
  NRECT r;
  if (ActiveLayerOf(view) != nullptr) {
    r = ShownClient(*view->info);
    const CMangaSelect* select = view->engine->ActiveSelect();
    if (select != nullptr) {
      // Bounds whole allocated tiles of the mask, so the result can be larger than the selected
      // pixels.
      const NRECT tiles = select->Mask().AllocatedRect();
      if (!tiles.IsNull()) {
        const NRECT shown = r;
        r.GetAnd(shown, tiles);
        // Nothing selected is on screen: nothing to process.
        if (r.IsNull()) {
          // Returns before ToLevel, whose 128 spare pixels would turn the empty rectangle into one
          // with an area.
          if (out) *out = r;
          return r;
        }
      }
    }
    double scale = 1.0;
    LevelOfZoom(view->info->zoom, &scale);
    r = ToLevel(r, scale);
  }
  if (out) *out = r;
  return r;
}

}  // namespace neet
