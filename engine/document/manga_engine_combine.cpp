// Merging a layer into the one below it, and flattening a folder into one
// colour layer.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// The kind pairs a merge can draw (upper onto lower); vector, text and
// folder layers never merge.
bool MergeableKinds(const CMangaLayer& upper, const CMangaLayer& lower) {
  switch (upper.Type()) {
    case layerType32: return lower.Type() == layerType32;
    case layerType8: return lower.Type() == layerType8 || lower.Type() == layerType32;
    case layerType1: return lower.TypeBitmap();
    default: return false;
  }
}

bool ClippedOrMask(const CMangaLayer& layer) { return layer.Clipping() || layer.Masking(); }

// The blend an upper layer is merged with: an alpha erase for a mask (kind
// 22 erases where it has ink, 23 where it has none), its clip blend when
// clipped, else its merge blend.
CBltInfo<TBpp32> MergeRequest(const CMangaLayer& upper) {
  CBltInfo<TBpp32> info;
  if (upper.Masking())
    info.type = upper.MaskingType() == 0 ? bltEraseAlpha : bltEraseAlphaOutside;
  else
    info.type = upper.Clipping() ? upper.ClipOp() : upper.MergeOp();
  info.alpha = upper.Alpha();
  return info;
}

// An 8-bit or 1-bit upper layer painted in its colour into a colour image of
// its size, so that it can be merged with a colour blend. False when a tile
// of it could not be had: the merge would drop that part of the ink.
template <class Tiles>
bool PaintInColour(const CMangaLayer& upper, Tiles& source, CImageTile32& painted) {
  if (!painted.Resize(source.Width(), source.Height())) return false;
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  info.colour = upper.Color();
  bool lost = false;
  BltTT(&info, painted, 0, 0, source, 0, 0, source.Width(), source.Height(), &lost);
  return !lost;
}

// The lower image's tiles that the upper one, placed at (dx, dy), may draw
// into (under each tile it has), made before anything is drawn: a tile the
// blit could not make half way would leave a half-merged layer behind the
// removed upper one. Those still empty afterwards go again, so that a merge
// leaves no more tiles than drawing would have.
template <class Dst>
class TilesUnder {
 public:
  // False, with the tiles made here gone again, when one cannot be had.
  template <class Src>
  bool Make(Dst& dst, int dx, int dy, const Src& src) {
    constexpr int kSrc = Src::kTileSize, kDst = Dst::kTileSize;
    try {
      for (int row = 0; row < src.TilesDown(); ++row)
        for (int column = 0; column < src.TilesAcross(); ++column) {
          if (!src.TileGet(column, row)) continue;
          const int64_t left = int64_t(column) * kSrc + dx, top = int64_t(row) * kSrc + dy;
          if (left + kSrc <= 0 || top + kSrc <= 0 || left >= dst.Width() || top >= dst.Height()) continue;
          const int c0 = int(std::max<int64_t>(left, 0) / kDst), r0 = int(std::max<int64_t>(top, 0) / kDst);
          const int c1 = int(std::min<int64_t>((left + kSrc - 1) / kDst, dst.TilesAcross() - 1));
          const int r1 = int(std::min<int64_t>((top + kSrc - 1) / kDst, dst.TilesDown() - 1));
          for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
              if (dst.TileGet(x, y)) continue;
              if (!dst.TileAllocNC(x, y)) {
                DropEmpty(dst);
                return false;
              }
              m_made.emplace_back(x, y);
            }
        }
      return true;
    } catch (const std::bad_alloc&) {
      DropEmpty(dst);
      return false;
    }
  }
  void DropEmpty(Dst& dst) {
    for (const auto& [column, row] : m_made) {
      const auto* tile = dst.TileGet(column, row);
      if (tile && !tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, 0)), Dst::kTileBytes))
        dst.TileFree(column, row);
    }
    m_made.clear();
  }

 private:
  std::vector<std::pair<int, int>> m_made;
};

// The upper image blitted onto the lower one whole, or (memory short)
// nothing drawn and false.
template <class Dst, class Src>
bool MergeWhole(CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, Src& src) {
  TilesUnder<Dst> tiles;
  if (!tiles.Make(dst, dx, dy, src)) return false;
  bool lost = false;
  BltTT(info, dst, dx, dy, src, 0, 0, src.Width(), src.Height(), &lost);
  tiles.DropEmpty(dst);
  return !lost;
}

}  // namespace

bool CMangaEngine::CanCombineLayer() const {
  const int i = ActiveIndex();
  if (i <= 0) return false;
  const CMangaLayer& upper = *m_layers[i];
  const CMangaLayer& lower = *m_layers[i - 1];
  if (upper.ParentID() != lower.ParentID() || upper.Locked() || lower.Locked()) return false;
  if (!MergeableKinds(upper, lower)) return false;
  if (lower.Type() != layerType32 && upper.Mode() != lower.Mode()) return false;
  if (upper.Type() == layerType32) return !ClippedOrMask(upper) || !ClippedOrMask(lower);
  return lower.Type() == layerType32 || !ClippedOrMask(upper);
}

bool CMangaEngine::CombineLower(int i) {
  CMangaLayer* upperLayer = m_layers.at(i);
  CMangaLayer* lowerLayer = m_layers.at(i - 1);
  // A pair no branch below draws would lose the upper layer's content.
  if (upperLayer == nullptr || lowerLayer == nullptr || !MergeableKinds(*upperLayer, *lowerLayer)) return false;
  CMangaLayer& upper = *upperLayer;
  CMangaLayer& lower = *lowerLayer;
  const int dx = int(int64_t(upper.OffsetX()) - lower.OffsetX());
  const int dy = int(int64_t(upper.OffsetY()) - lower.OffsetY());
  CBltInfo<TBpp32> merge = MergeRequest(upper);

  // Nothing is drawn until the whole upper image can be: a merge short of
  // memory leaves both layers as they were and says so.
  switch (upper.Type()) {
    case layerType32: {
      // With a water-colour edge on the upper layer only, its edge image is
      // what shows and what is kept.
      CImageTile32* source = lower.EffectTypeWc() ? &upper.Image32() : upper.Img32View(0);
      if (source == nullptr) source = &upper.Image32();
      CImageTile32 withMaterials;
      if (upper.Materials().Exists()) {
        if (!withMaterials.Copy(*source)) return false;
        if (CImageTile32* materials = upper.Materials().Level(0)) {
          CBltInfo<TBpp32> over;
          over.type = bltNormalDA;
          bool lost = false;
          BltTT(&over, withMaterials, -upper.OffsetX(), -upper.OffsetY(), *materials, 0, 0, materials->Width(),
                materials->Height(), &lost);
          if (lost) return false;
        }
        source = &withMaterials;
      }
      if (!MergeWhole(&merge, lower.Image32(), dx, dy, *source)) return false;
      break;
    }
    case layerType8: {
      CImageTile8& source = upper.Image8();
      if (lower.Type() == layerType8) {
        CBltInfo<TBpp8> paint;
        paint.type = bltPaint;
        paint.alpha = upper.Alpha();
        paint.colour = TBpp8(255);
        if (!MergeWhole(&paint, lower.Image8(), dx, dy, source)) return false;
      } else {
        CImageTile32 painted;
        if (!PaintInColour(upper, source, painted) || !MergeWhole(&merge, lower.Image32(), dx, dy, painted))
          return false;
      }
      break;
    }
    case layerType1: {
      CImageTile1& source = upper.Image1();
      if (lower.Type() == layerType1) {
        CBltInfo<TBpp1> set;
        set.type = bltOr;
        if (!MergeWhole(&set, lower.Image1(), dx, dy, source)) return false;
      } else if (lower.Type() == layerType8) {
        CBltInfo<TBpp8> set;
        set.type = bltOr;
        if (!MergeWhole(&set, lower.Image8(), dx, dy, source)) return false;
      } else {
        CImageTile32 painted;
        if (!PaintInColour(upper, source, painted) || !MergeWhole(&merge, lower.Image32(), dx, dy, painted))
          return false;
      }
      break;
    }
    default: return false;
  }

  lower.OnUpdate();
  m_layers.erase(i);
  if (!m_layers.empty()) SetActive(i - 1);
  Edit();
  return true;
}

bool CMangaEngine::CanCombineFolder() const {
  int first = -1, last = -1;
  return LayerNum() < kMaxLayers && FolderRange(ActiveIndex(), &first, &last);
}

bool CMangaEngine::CombineFolder() {
  CMangaLayer* folder = ActiveLayer();
  if (folder == nullptr || folder->Type() != layerTypeFolder || m_layers.full()) return false;
  const std::wstring name = folder->Name();
  const int parentId = folder->ParentID();
  const TLayerMode mode = folder->Mode();
  // A hidden or draft folder stays so as one layer, its drawings kept.
  const bool visible = folder->Visible();
  const bool draft = folder->Draft();
  int index = ActiveIndex();

  // Flattened before anything changes: a folder that could not be
  // flattened whole (memory ran out) stays as it is.
  CImageTile32 flat;
  if (!m_raster->RasterizeFolder(&flat, folder)) return false;

  CMangaLayer* layer = AddLayer32(&index, false, false);
  if (layer == nullptr) return false;
  const int id = layer->ID();
  // Both are the document's size: the tiles are handed over, not copied.
  layer->Image32() = std::move(flat);
  layer->SetOffset(0, 0);
  layer->OnUpdate();
  layer->ResizeThumb();
  layer->UpdateThumb();
  layer->SetParentID(parentId);
  layer->SetMode(mode);
  layer->SetVisible(visible);
  layer->SetDraft(draft);
  // Clipped to the layer below it or masking it, the folder hands that part
  // to the layer made of it, or the drawings would spill over or stop
  // erasing; and its link, so that the layers it moved with keep moving
  // with it.
  layer->TakeClipPartOf(*folder);
  layer->SetGroup(folder->Group());

  SetActiveByID(folder->ID());
  RemoveLayer(ActiveIndex());
  SetActiveByID(id);
  if (CMangaLayer* result = FindLayerByID(id)) result->SetName(name);
  Edit();
  return true;
}

}  // namespace neet
