// Questions about a document's pixels that change nothing but caches: the
// flattened colour at a point, which layers show a pixel there, and whole
// flattened rows for the flood fill.
#include <algorithm>
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueWhite = Bpp32(0xffffffffu);
// RasterizeTile draws nothing unless its image is exactly 128 × 128, so this size and the tile
// size of m_mergedPixels have to stay in step with it.
constexpr int kTile = 128;
// Rows flattened per row-cache miss.
constexpr int kBandRows = 64;

// The options of the point and row queries: a transparent background with
// screen tones drawn from their grey values.
CRasterizeOption PlainOption() {
  CRasterizeOption option;
  option.ignoreHalftone = true;
  return option;
}


// The pixel the layer shows at canvas (x, y), by its kind and materials.
bool ShowsPixel(CMangaLayer& layer, int x, int y, int canvasW) {
  // Materials lie in canvas coordinates and the flattening draws them without the layer's offset,
  // so they are tested at (x, y) before the offset is taken off.
  if (layer.Materials().Exists())
    if (const CImageTile32* materials = layer.Materials().Level(0))
      if (materials->PixelGet(x, y).a > 0) return true;
  // The subtraction is done in 64 bits because a far offset could overflow an int; a position that
  // no longer fits one counts as showing nothing.
  const int64_t lx = int64_t(x) - layer.OffsetX(), ly = int64_t(y) - layer.OffsetY();
  const auto inside = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  switch (layer.Type()) {
    case layerType32: return inside(lx) && inside(ly) && layer.Image32().PixelGet(int(lx), int(ly)).a > 0;
    case layerType8: return inside(lx) && inside(ly) && layer.Image8().PixelGet(int(lx), int(ly)).v > 0;
    case layerType1: return inside(lx) && inside(ly) && (layer.Image1().PixelGet(int(lx), int(ly)).v & 1);
    // Text pixels sit in the 32-bit image, moved by the text offset on top of the layer offset,
    // the same sum the flattening uses.
    case layerTypeText: {
      const int64_t tx = lx - layer.TextOffsetX(), ty = ly - layer.TextOffsetY();
      return inside(tx) && inside(ty) && layer.Image32().PixelGet(int(tx), int(ty)).a > 0;
    }
    case layerTypeVector: {
      // The objects drawn into one row of the canvas width.
      CImage32 row;
      if (!row.Resize(canvasW, 1)) return false;
      row.Fill(TBpp32{});
      CRenderVectorInfo info;
      info.originX = 0;
      // Moves canvas row y onto row 0 of the one-row image: for y = 300 the origin is -300.
      // Columns are not shifted, so x indexes the row directly.
      info.originY = -double(y);
      info.scaleX = 1;
      info.scaleY = 1;
      info.aaMode = layer.AA();
      info.finalOutput = true;
      for (int k = 0; k < layer.Vectors().count(); ++k) {
        CMangaVector* object = layer.Vectors().at(k);
        if (object->prop.visible) object->RenderObject(&row, &info);
      }
      return row.PixelGet(x, 0).a > 0;
    }
    // Other kinds, folders among them, can show a pixel only through the materials tested at the
    // top.
    default: return false;
  }
}

}  // namespace

// Answers from the 128 × 128 tile cache and flattens the whole tile on a miss. Canvas point (300,
// 130) is pixel (44, 2) of the tile in column 2, row 1. A kept tile goes on answering until it is
// dropped, as ClearCache does, so it does not follow later edits by itself. Points outside the
// canvas are transparent.
TBpp32 CMangaEngine::PixelGet(int x, int y) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return TBpp32{};
  const int column = x / kTile, row = y / kTile;
  if (const CImage32* tile = m_mergedPixels.TileGet(column, row)) return tile->PixelGetNC(x % kTile, y % kTile);
  CImage32 scratch;
  if (!scratch.Resize(kTile, kTile)) return TBpp32{};
  const CRasterizeOption option = PlainOption();
  m_raster->RasterizeTile(&scratch, &option, column, row);
  // The tile is kept even when transparent: a missing tile means "not
  // flattened yet".
  if (CImage32* tile = m_mergedPixels.TileAlloc(column, row)) tile->Copy(scratch);
  // Read from the scratch image, not the cache, so a tile that could not be allocated costs only
  // another flattening next time.
  return scratch.PixelGetNC(x % kTile, y % kTile);
}

// Flattens row y afresh on each call and bypasses the tile cache, whose tiles are made with
// PlainOption alone and would not reflect black, hideDraft or the background.
TBpp32 CMangaEngine::PixelGetDetail(int x, int y, bool black, bool hideDraft) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kOpaqueWhite;
  CImage32 row;
  if (!row.Resize(Width(), 1)) return kOpaqueWhite;
  CRasterizeOption option = PlainOption();
  // With the checkerboard on, the background stays transparent and OverWhite puts white beneath
  // the result at the end.
  option.background = CheckerBG() ? TBpp32{} : BGColor();
  option.blackColor = black;
  option.drawDraft = !hideDraft;
  // A slice starts at its number times the image height; the image is one row high, so slice y is
  // canvas row y.
  m_raster->RasterizeSlice(&row, &option, y, 0);
  return OverWhite(row.PixelGetNC(x, 0));
}

TBpp32 CMangaEngine::PixelGetBucketProtect(int x, int y) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return TBpp32{};
  // Only the one pixel is flattened: the pointer asks on every move.
  CImage32 pixel;
  if (!pixel.Resize(1, 1)) return TBpp32{};
  CRasterizeOption option = PlainOption();
  option.background = kOpaqueWhite;
  // Layer colours become plain black or white by their brightness (below 128 is black) before they
  // are blended over the white background.
  option.contrastColor = true;
  // The shift of -x brings canvas column x to column 0: for (40, 7) slice 7 is drawn 40 pixels to
  // the left, leaving the wanted pixel in the 1 × 1 image.
  m_raster->RasterizeSlice(&pixel, &option, y, -x);
  return pixel.PixelGetNC(0, 0);
}

// Blends one source pixel into dst with the function for the mode. A mode without a case, such as
// layerModeThrough, leaves dst as it was.
void CMangaEngine::PixelSet(TLayerMode mode, TBpp32* dst, const TBpp32* src, uint8_t opacity) {
  if (dst == nullptr || src == nullptr) return;
  switch (mode) {
    case layerModeNormal: PixelSetDA(dst, src, opacity); break;
    case layerModeMul: PixelSetMulDA(dst, src, opacity); break;
    case layerModeAdd: PixelSetAddDA(dst, src, opacity); break;
    case layerModeInverse: PixelSetInvDA(dst, src, opacity); break;
    case layerModeOverlay: PixelSetOverlayDA(dst, src, opacity); break;
    case layerModeScreen: PixelSetScreenDA(dst, src, opacity); break;
    case layerModeLight: PixelSetLightDA(dst, src, opacity); break;
    case layerModeDark: PixelSetDarkDA(dst, src, opacity); break;
    case layerModeDiff: PixelSetDiffDA(dst, src, opacity); break;
    case layerModeDodge: PixelSetDodgeDA(dst, src, opacity); break;
    case layerModeBurn: PixelSetBurnDA(dst, src, opacity); break;
    default: break;
  }
}

// Blends the layers at one point from the bottom up, directly from their images, without the
// rasterizer or the caches. Only 32-, 8- and 1-bit layers contribute. Outside the canvas the bare
// background comes back, transparent under a checkerboard, without the final blend over white.
TBpp32 CMangaEngine::PixelGetB(int x, int y) const {
  TBpp32 accumulator = CheckerBG() ? TBpp32{} : BGColor();
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return accumulator;
  for (int i = 0; i < LayerNum(); ++i) {
    const CMangaLayer& layer = *m_layers[i];
    if (!LayerVisible(i)) continue;
    if (m_animation->On() && !m_animation->LayerVisible(i)) continue;
    if (layer.Masking() || layer.Alpha() == 0) continue;
    const int64_t lx = int64_t(x) - layer.OffsetX(), ly = int64_t(y) - layer.OffsetY();
    if (lx < INT32_MIN || lx > INT32_MAX || ly < INT32_MIN || ly > INT32_MAX) continue;
    const int alpha = layer.Alpha();
    // The coverage is the whole opacity: the pixel is blended as opaque.
    switch (layer.Type()) {
      case layerType32: {
        TBpp32 pixel = layer.Image32().PixelGet(int(lx), int(ly));
        // Pixel alpha times layer alpha, scaled back by 255 below: 128 and 128 give 16384, hence
        // opacity 64. Products up to 254 would round down to 0 and are skipped.
        const int cover = pixel.a * alpha;
        if (pixel.a == 0 || cover <= 254) break;
        pixel.a = 255;
        PixelSet(layer.Mode(), &accumulator, &pixel, uint8_t(cover / 255));
        break;
      }
      case layerType8: {
        const int cover = layer.Image8().PixelGet(int(lx), int(ly)).v * alpha;
        if (cover <= 254) break;
        const TBpp32 colour = layer.Color();
        PixelSet(layer.Mode(), &accumulator, &colour, uint8_t(cover / 255));
        break;
      }
      case layerType1: {
        if (!(layer.Image1().PixelGet(int(lx), int(ly)).v & 1)) break;
        const TBpp32 colour = layer.Color();
        PixelSet(layer.Mode(), &accumulator, &colour, uint8_t(alpha));
        break;
      }
      default: break;
    }
  }
  return OverWhite(accumulator);
}

// Reads the active layer's image at x and y as given, with no layer offset taken off. When is32
// comes back false, the transparent result says nothing about the layer.
TBpp32 CMangaEngine::PixelGetFromLayer(int x, int y, bool& is32) const {
  const CMangaLayer* layer = ActiveLayer();
  is32 = layer != nullptr && layer->Type() == layerType32;
  if (!is32) return TBpp32{};
  const TBpp32 pixel = layer->Image32().PixelGet(x, y);
  // A fully transparent pixel reads as opaque white; a partly transparent one keeps its own alpha.
  return pixel.a == 0 ? kOpaqueWhite : pixel;
}

bool CMangaEngine::PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& layers) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
  // Indices are appended to whatever the caller's list already holds, topmost layer first, so
  // success is judged by growth and not by the list being non-empty.
  const size_t before = layers.size();
  for (int i = LayerNum() - 1; i >= 0; --i) {
    CMangaLayer& layer = *m_layers[i];
    if (!LayerVisible(i) || (skipDraft && LayerDraft(i))) continue;
    if (layer.Masking() || layer.Alpha() == 0) continue;
    // A clipped layer can show only where its base does, so the base must be visible and have a
    // pixel here too; without a base the layer is passed over.
    if (layer.Clipping()) {
      bool found = false;
      const int base = BaseLayer(i, &found);
      if (!found || base < 0) continue;
      CMangaLayer& baseLayer = *m_layers[base];
      if (!baseLayer.Visible() || !ShowsPixel(baseLayer, x, y, Width())) continue;
    }
    if (ShowsPixel(layer, x, y, Width())) layers.push_back(i);
  }
  return layers.size() > before;
}

void CMangaEngine::GetOverlay3D(const NRECT& src, const NRECT& dst, CImage32& image) const {
  if (dst.w <= 0 || dst.h <= 0 || !image.Resize(dst.w, dst.h)) return;
  for (int i = 0; i < dst.h; ++i)
    for (int j = 0; j < dst.w; ++j) {
      // Nearest sampling, multiplied in 64 bits before dividing: with src.x = 5, src.w = 100 and
      // dst.w = 50, column 10 reads canvas column 25. Samples that fall off the canvas get the
      // background from PixelGetB.
      const int64_t sx = src.x + int64_t(j) * src.w / dst.w;
      const int64_t sy = src.y + int64_t(i) * src.h / dst.h;
      image.PixelSetNC(j, i, PixelGetB(int(sx), int(sy)));
    }
}

// Returns Width() pixels owned by the engine: a cached row, or the shared fallback row, which the
// next call that falls back overwrites. Null means a row outside the canvas, a selection asked for
// when there is none, or no fallback buffer to use.
const TBpp32* CMangaEngine::CacheLine(int y, bool withSelection) {
  if (y < 0 || y >= Height()) return nullptr;
  CMangaSelect* select = ActiveSelect();
  if (withSelection && select == nullptr) return nullptr;
  // Rows are kept by y alone, with any selection already mixed in, so calls that differ in
  // withSelection need a ClearCache between them.
  if (size_t(y) < m_rowCache.size() && m_rowCache[size_t(y)]) return m_rowCache[size_t(y)].get();

  const int width = Width();
  const CRasterizeOption option = PlainOption();
  CBltInfo<TBpp32> toward;
  toward.type = bltTowardGrey;
  const auto applySelection = [&](CImage32& rows, int top) {
    // The mask is read from row top on, which lines it up with the canvas rows held in the image.
    if (withSelection)
      BltP(&toward, &rows, 0, 0, select->Mask(), 0, top, rows.Width(), rows.Height());
  };

  CImage32 band;
  if (band.Resize(width, kBandRows)) {
    // Rounds down to the start of the band: y = 150 gives top 128 and slice 2, so rows 128 to 191
    // are flattened together.
    const int top = y / kBandRows * kBandRows;
    m_raster->RasterizeSlice(&band, &option, y / kBandRows, 0);
    applySelection(band, top);
    const int end = std::min(top + kBandRows, Height());
    for (int row = top; row < end; ++row) {
      // A row already cached is left alone, which keeps pointers handed out earlier valid.
      if (size_t(row) >= m_rowCache.size() || m_rowCache[size_t(row)]) continue;
      std::unique_ptr<TBpp32[]> line(new (std::nothrow) TBpp32[size_t(width)]);
      // One failed row does not stop the band; the others are still kept.
      if (!line) continue;
      std::copy_n(band.PixelAddressNC(0, row - top), width, line.get());
      m_rowCache[size_t(row)] = std::move(line);
    }
    if (size_t(y) < m_rowCache.size() && m_rowCache[size_t(y)]) return m_rowCache[size_t(y)].get();
    // Row y could not be kept: the fallback row answers with its pixels.
    if (m_rowFallback) std::copy_n(band.PixelAddressNC(0, y - top), width, m_rowFallback.get());
    return m_rowFallback.get();
  }

  // No memory for a band: row y alone into the fallback row.
  if (!m_rowFallback) return nullptr;
  CImage32 single;
  if (single.Resize(width, 1)) {
    m_raster->RasterizeSlice(&single, &option, y, 0);
    applySelection(single, y);
    std::copy_n(single.PixelAddressNC(0, 0), width, m_rowFallback.get());
  } else {
    // Without memory for even one row, the caller gets a transparent row instead of null.
    std::fill_n(m_rowFallback.get(), width, TBpp32{});
  }
  return m_rowFallback.get();
}

// Frees the cached rows, so pointers obtained from CacheLine must not be used afterwards. The row
// table keeps its length, because CacheLine stores nothing beyond its end.
void CMangaEngine::ClearCache() {
  for (auto& row : m_rowCache) row.reset();
  m_mergedPixels.Clear();
}

}  // namespace neet
