// Changing a layer's pixel kind (32-bit colour, 8-bit coverage, 1-bit) by
// fixed rules, and the whole-layer filters that make a colour layer opaque
// or a coloured ink, or burn a screen tone into its values.
#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_busy.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer_halftone.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueBlack = Bpp32(0xff000000u);

// Calls visit(x, y, pixel) for every pixel inside the image that lies in an
// existing tile, row by row; progress after each row.
template <class Tiles, class Visit>
void ForEachTilePixel(const Tiles& image, ProgressCallback callback, Visit&& visit) {
  constexpr int T = Tiles::kTileSize;
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    const int row = y / T;
    for (int c = 0; c < image.TilesAcross(); ++c) {
      const auto* tile = image.TileGet(c, row);
      if (tile == nullptr) continue;
      const int x1 = std::min(width, c * T + T);
      for (int x = c * T; x < x1; ++x) visit(x, y, tile->PixelGetNC(x - c * T, y - row * T));
    }
    CallbackPercent(callback, y, height);
  }
}

// Calls filter(pixel&) for every pixel of every tile of a colour image, each
// tile created first (a missing one holds transparent black); progress per
// row of tiles. With whole, a filter that gives a transparent pixel colour,
// every tile is made before any pixel changes, and a tile that cannot be
// made (memory runs out) leaves the image as it was and gives false, since
// the missing tiles would otherwise stay as holes; without, a tile that
// cannot be made is passed over (it stays transparent, as the filter would
// leave it).
template <class Filter>
bool FilterEveryPixel(CImageTile32& image, ProgressCallback callback, bool whole, Filter&& filter) {
  if (whole) {
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c)
        if (image.TileAlloc(c, r) == nullptr) {
          image.Optimize();
          return false;
        }
  }
  for (int r = 0; r < image.TilesDown(); ++r) {
    for (int c = 0; c < image.TilesAcross(); ++c) {
      CImage32* tile = image.TileAlloc(c, r);
      if (tile == nullptr) continue;
      for (int y = 0; y < tile->Height(); ++y)
        for (int x = 0; x < tile->Width(); ++x) filter(*tile->PixelAddressNC(x, y));
    }
    CallbackStep(callback, r, image.TilesDown());
  }
  return true;
}


// The images of a kind emptied with their reduced levels; an 8-bit layer's
// screen tone lives in the bit image and goes with it.
void ClearKind(CMangaLayer& layer, TLayerType type) {
  switch (type) {
    case layerType32:
    case layerTypeText:
      layer.Image32().Clear();
      layer.Mip32().Clear();
      break;
    case layerType8:
      layer.Image8().Clear();
      layer.Mip8().Clear();
      layer.Image1().Clear();
      layer.Mip1().Clear();
      break;
    case layerType1:
      layer.Image1().Clear();
      layer.Mip1().Clear();
      break;
    default: break;
  }
}

}  // namespace

// ---- The three kinds ----

void CMangaEngine::ConvertLayerTo1bpp(CMangaLayer* layer, ProgressCallback callback) {
  if (layer == nullptr || layer->Type() == layerType1) return;
  CBusyScope busy(*this);
  const TLayerType from = layer->Type();
  CImageTile1 bits;
  // A dot whose tile cannot be made (memory runs out) would leave a hole:
  // the layer then stays as it was.
  bool lost = false;
  if (from == layerType32) {
    const CImageTile32& source = layer->Image32();
    if (!bits.Resize(source.Width(), source.Height())) return;
    ForEachTilePixel(source, callback, [&bits, &lost](int x, int y, TBpp32 p) {
      if (p.a != 0 && ARGB2Y(OverWhite(p)) < 128) bits.PixelSet(x, y, TBpp1(1), &lost);
    });
  } else if (from == layerType8) {
    const CImageTile8& source = layer->Image8();
    if (!bits.Resize(source.Width(), source.Height())) return;
    const CHalftoneData& tone = layer->Halftone();
    if (layer->HalftoneType() != halftoneNone && tone.HasCells()) {
      // The dots at the same phase as the displayed tone.
      int px = 0, py = 0;
      GetHalftoneOffset(tone, layer->OffsetX(), layer->OffsetY(), px, py);
      ForEachTilePixel(source, callback, [&](int x, int y, TBpp8 v) {
        if (v.v != 0 && (tone.DitherPixel(x + px, y + py, v.v).v & 1)) bits.PixelSet(x, y, TBpp1(1), &lost);
      });
    } else {
      ForEachTilePixel(source, callback, [&bits, &lost](int x, int y, TBpp8 v) {
        if (v.v >= 128) bits.PixelSet(x, y, TBpp1(1), &lost);
      });
    }
  } else if (!bits.Resize(std::max(layer->Width(), 1), std::max(layer->Height(), 1))) {
    return;
  }
  if (lost) return;
  ClearKind(*layer, from);
  layer->Image1() = std::move(bits);
  layer->SetType(layerType1);
  UpdateCopy();
  layer->Mip1().Resize();
  layer->OnUpdate();
  layer->Materials().Convert1bpp();
  layer->Materials().Update();
}

void CMangaEngine::ConvertLayerTo8bpp(CMangaLayer* layer, bool useColour, ProgressCallback callback) {
  if (layer == nullptr || layer->Type() == layerType8) return;
  CBusyScope busy(*this);
  const TLayerType from = layer->Type();
  CImageTile8 grey;
  // As above: a value whose tile cannot be made leaves the layer as it was.
  bool lost = false;
  TBpp32 layerColour = layer->Color();
  if (from == layerType32) {
    const CImageTile32& source = layer->Image32();
    if (!grey.Resize(source.Width(), source.Height())) return;
    ForEachTilePixel(source, callback, [&grey, &lost](int x, int y, TBpp32 p) {
      const int luminance = ARGB2Y(p);
      if (p.a == 0 || luminance == 255) return;
      TBpp8 value(0);
      const TBpp8 ink(uint8_t(255 - luminance));
      neet::PixelSet(&value, &ink, p.a);
      grey.PixelSet(x, y, value, &lost);
    });
  } else if (from == layerType1) {
    const CImageTile1& source = layer->Image1();
    if (!grey.Resize(source.Width(), source.Height())) return;
    uint8_t value = 255;
    if (useColour) {
      value = uint8_t(255 - ARGB2Y(layer->Color()));
      layerColour = kOpaqueBlack;
    }
    ForEachTilePixel(source, callback, [&grey, &lost, value](int x, int y, TBpp1 b) {
      if (b.v & 1) grey.PixelSet(x, y, TBpp8(value), &lost);
    });
  } else if (!grey.Resize(std::max(layer->Width(), 1), std::max(layer->Height(), 1))) {
    return;
  }
  if (lost) return;
  if (layerColour != layer->Color()) layer->SetColor(layerColour);
  ClearKind(*layer, from);
  layer->Image8() = std::move(grey);
  layer->SetType(layerType8);
  UpdateCopy();
  layer->Mip8().Resize();
  layer->Mip8().Clear();
  // The tone image and cells of a remembered tone setting, for the grey
  // image's size.
  layer->SetHalftone();
  layer->OnUpdate();
  layer->Materials().Convert8bpp();
  layer->Materials().Update();
}

void CMangaEngine::ConvertLayerTo32bpp(CMangaLayer* layer, ProgressCallback callback) {
  if (layer == nullptr || layer->Type() == layerType32) return;
  CBusyScope busy(*this);
  const TLayerType from = layer->Type();
  CImageTile32 colour;
  bool resizeThumb = false;
  // As above: a pixel whose tile cannot be made leaves the layer as it was.
  bool lost = false;
  switch (from) {
    case layerType8: {
      const CImageTile8& source = layer->Image8();
      if (!colour.Resize(source.Width(), source.Height())) return;
      const TBpp32 ink = layer->Color();
      ForEachTilePixel(source, callback, [&colour, &lost, ink](int x, int y, TBpp8 v) {
        if (v.v == 0) return;
        TBpp32 p{};
        neet::PixelSetDA(&p, &ink, v.v);
        colour.PixelSet(x, y, p, &lost);
      });
      break;
    }
    case layerType1: {
      const CImageTile1& source = layer->Image1();
      if (!colour.Resize(source.Width(), source.Height())) return;
      const TBpp32 ink = layer->Color();
      ForEachTilePixel(source, callback, [&colour, &lost, ink](int x, int y, TBpp1 b) {
        if (b.v & 1) colour.PixelSet(x, y, ink, &lost);
      });
      break;
    }
    case layerTypeText: {
      // The text image at its place on a canvas-sized image.
      if (!colour.Resize(Width(), Height())) return;
      CImageTile32& text = layer->Image32();
      CBltInfo<TBpp32> info;
      info.type = bltNormalDA;
      BltTT(&info, colour, int(int64_t(layer->OffsetX()) + layer->TextOffsetX()),
            int(int64_t(layer->OffsetY()) + layer->TextOffsetY()), text, 0, 0, text.Width(), text.Height(), &lost);
      if (lost) return;
      layer->SetOffset(0, 0);
      resizeThumb = true;
      break;
    }
    case layerTypeVector:
      // The objects become pixels, so that the layer keeps showing them.
      // Objects only partly drawn for want of memory are not traded for
      // their pixels: the layer stays a vector layer.
      if (!colour.Resize(Width(), Height()) || !layer->RenderObjects(&colour, callback)) return;
      layer->SetOffset(0, 0);
      resizeThumb = true;
      break;
    default:
      if (!colour.Resize(std::max(layer->Width(), 1), std::max(layer->Height(), 1))) return;
      break;
  }
  if (lost) return;
  colour.Optimize();
  ClearKind(*layer, from);
  layer->Image32() = std::move(colour);
  layer->SetType(layerType32);
  layer->SetStoredSize(layer->Image32().Width(), layer->Image32().Height());
  UpdateCopy();
  layer->Mip32().Resize();
  layer->Mip32().Clear();
  if (resizeThumb) layer->ResizeThumb();
  layer->OnUpdate();
}

// ---- Whole-layer filters of the active layer ----

bool CMangaEngine::ConvertLayerDisableAlpha(ProgressCallback callback) {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr || layer->Type() != layerType32) return true;
  CBusyScope busy(*this);
  if (!FilterEveryPixel(layer->Image32(), callback, true, [](TBpp32& p) { p = OverWhite(p); })) return false;
  UpdateCopy();
  layer->Mip32().Resize();
  layer->Mip32().Clear();
  layer->OnUpdate();
  return true;
}

void CMangaEngine::ConvertLayerBright(TBpp32 colour, ProgressCallback callback) {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr || layer->Type() != layerType32) return;
  CBusyScope busy(*this);
  FilterEveryPixel(layer->Image32(), callback, false, [colour](TBpp32& p) {
    const int alpha = ((p.a + 1) * (255 - ARGB2Y(p))) / 256;
    p = colour;
    p.a = uint8_t(alpha);
  });
  layer->Image32().Optimize();
  UpdateCopy();
  layer->Mip32().Resize();
  layer->Mip32().Clear();
  layer->OnUpdate();
}

void CMangaEngine::ConvertFixHalftone(ProgressCallback callback) {
  CMangaLayer* layer = ActiveLayer();
  // Without a tone every value below 255 would be wiped out.
  if (layer == nullptr || layer->Type() != layerType8 || layer->HalftoneType() == halftoneNone ||
      !layer->Halftone().HasCells())
    return;
  CBusyScope busy(*this);
  const CHalftoneData& tone = layer->Halftone();
  int px = 0, py = 0;
  GetHalftoneOffset(tone, layer->OffsetX(), layer->OffsetY(), px, py);
  CImageTile8& grey = layer->Image8();
  constexpr int T = CImageTile8::kTileSize;
  for (int r = 0; r < grey.TilesDown(); ++r) {
    for (int c = 0; c < grey.TilesAcross(); ++c) {
      CImage8* tile = grey.TileGet(c, r);
      if (tile == nullptr) continue;
      for (int y = 0; y < tile->Height(); ++y)
        for (int x = 0; x < tile->Width(); ++x) {
          TBpp8& v = *tile->PixelAddressNC(x, y);
          if (v.v == 0) continue;
          const bool dot = tone.DitherPixel(c * T + x + px, r * T + y + py, v.v).v & 1;
          v.v = dot ? 255 : 0;
        }
    }
    CallbackStep(callback, r, grey.TilesDown());
  }
  grey.Optimize();
  UpdateCopy();
  layer->SetHalftone(halftoneNone, layer->HalftoneLine(), true);
  layer->OnUpdate();
}

// ---- Whole document ----

int CMangaEngine::ForceColorLayer() {
  CBusyScope busy(*this);
  for (int i = 0; i < LayerNum(); ++i)
    if (m_layers[i]->Type() != layerTypeFolder) ConvertLayerTo32bpp(m_layers[i], nullptr);
  return LayerNum();
}

int CMangaEngine::ForceGrayLayer() {
  CBusyScope busy(*this);
  for (int i = 0; i < LayerNum(); ++i) {
    CMangaLayer* layer = m_layers[i];
    switch (layer->Type()) {
      case layerType8:
        layer->SetHalftone(halftoneNone, 60, true);
        layer->OnUpdate();
        break;
      case layerType1: ConvertLayerTo8bpp(layer, false, nullptr); break;
      case layerTypeVector: ConvertLayerTo32bpp(layer, nullptr); break;
      default: break;
    }
  }
  return LayerNum();
}

}  // namespace neet
