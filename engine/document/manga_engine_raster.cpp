#include "engine/document/manga_engine_raster.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueBlack = Bpp32(0xff000000u);
constexpr TBpp32 kOpaqueWhite = Bpp32(0xffffffffu);

// A tiled layer image onto a slice at (x, y), in slice coordinates.
template <class Tiles>
void DrawTiles(const CBltInfo<TBpp32>& setting, CImage32* target, int x, int y, Tiles& tiles) {
  CBltInfo<TBpp32> info = setting;
  BltP(&info, target, x, y, tiles, 0, 0, tiles.Width(), tiles.Height());
}

// The kinds whose pixels a folder transform carries.
bool TransformKind(TLayerType type) {
  return type == layerType1 || type == layerType8 || type == layerType32 || type == layerTypeFolder;
}

// The visible objects of a vector layer rendered at the slice's origin into
// the scratch image (sized to the target, cleared), which is then drawn onto
// the target with the layer's setting. Nothing when the scratch cannot be
// allocated.
void DrawVectors(CMangaLayer& layer, const CRasterizeOption& option, int x0, int y0, CImage32& scratch,
                 const CBltInfo<TBpp32>& setting, CImage32* target) {
  const int w = target->Width(), h = target->Height();
  if (scratch.Width() != w || scratch.Height() != h) {
    if (!scratch.Resize(w, h) || scratch.Width() != w || scratch.Height() != h) return;
  }
  scratch.Fill(TBpp32{});
  CRenderVectorInfo request;
  request.originX = x0;
  request.originY = y0;
  request.scaleX = 1;
  request.scaleY = 1;
  request.aaMode = int32_t(layer.AA());
  request.finalOutput = !option.showGuides;
  request.hideText = option.skipText;
  CMangaLayer::VectorList& objects = layer.Vectors();
  for (int k = 0; k < objects.count(); ++k)
    if (objects[k]->prop.visible) objects[k]->RenderObject(&scratch, &request);
  CBltInfo<TBpp32> info = setting;
  BltPP(&info, target, 0, 0, &scratch, 0, 0, w, h);
}

}  // namespace

TBpp32 IgnoredColor(TBpp32 c) { return ARGB2Y(c) < 128 ? kOpaqueBlack : kOpaqueWhite; }

TBpp32 OverWhite(TBpp32 c) {
  TBpp32 out = kOpaqueWhite;
  PixelSet(&out, &c, 255);
  return out;
}

void CMangaEngineRaster::RasterizeSlice(CImage32* image, const CRasterizeOption* option, int slice, int x) {
  if (image == nullptr || option == nullptr || image->Width() < 1 || image->Height() < 1) return;
  CMangaEngine& doc = *m_document;
  const int w = image->Width();
  const int h = image->Height();
  // Slices lie within a canvas of at most 32760 rows; anything further is
  // clamped so that positions stay in range.
  const int x0 = std::clamp(x, -(1 << 20), 1 << 20);
  const int y0 = int(-std::clamp<long long>(static_cast<long long>(slice) * h, -(1 << 20), 1 << 20));

  image->Fill(option->background);
  doc.InitFirstFolder(0);
  const CMangaEngineAnimation& animation = doc.Animation();
  const bool frameFilter = option->folderId == -1 && animation.On();

  for (int i = 0; i < doc.LayerNum(); ++i) {
    CMangaLayer* layer = doc.LayerAt(i);
    const TLayerRole role = LayerRole(doc, i);
    if (role.skip) continue;
    bool visible = role.visible;
    const TLayerType type = layer->Type();
    if (option->folderId != -1 && type != layerTypeFolder && !doc.BelongFolder(i, option->folderId)) visible = false;

    CImage32* destination = PassDestination(doc, role, image, w, h, 0);
    if (destination == nullptr) continue;
    CImage32* clip = PassClipBuffer(doc, i, role, w, h, 0);

    TBpp32 colour = layer->Color();
    if (option->contrastColor) colour = IgnoredColor(colour);
    if (option->blackColor) colour = kOpaqueBlack;

    const CBltInfo<TBpp32> setting = LayerSetting(*layer, role.mode, role.opacity, colour);
    CImage32* target = role.mode == drawModeNormal ? destination : clip;

    bool drawable = option->drawDraft || !doc.LayerDraft(i);
    if (frameFilter) {
      if (!animation.LayerVisible(i)) visible = false;
    } else if (option->forTransform) {
      drawable = true;
      if (!TransformKind(type)) visible = false;
    }

    if (visible && drawable && target != nullptr) {
      int px = layer->OffsetX() + x0;
      int py = layer->OffsetY() + y0;
      if (type == layerTypeText) {
        px += layer->TextOffsetX();
        py += layer->TextOffsetY();
      }
      if (layer->Type32()) {
        if (type != layerTypeText || !option->skipText)
          if (CImageTile32* pixels = layer->Img32View(0)) DrawTiles(setting, target, px, py, *pixels);
      } else if (type == layerType1 ||
                 (type == layerType8 && layer->HalftoneType() != halftoneNone && !option->ignoreHalftone)) {
        DrawTiles(setting, target, px, py, layer->Image1());
      } else if (type == layerType8) {
        DrawTiles(setting, target, px, py, layer->Image8());
      } else if (type == layerTypeVector && layer->VectorVisible()) {
        DrawVectors(*layer, *option, x0, y0, m_vectorScratch, setting, target);
      }
      if (layer->Materials().Exists())
        if (CImageTile32* materials = layer->Materials().Level(0)) DrawTiles(setting, target, x0, y0, *materials);
      if (type == layerTypeFolder && !layer->FirstFolder(0)) {
        CBltInfo<TBpp32> info = setting;
        BltPP(&info, target, 0, 0, layer->FolderBuffer(0), 0, 0, w, h);
      }
    }

    PassMergeClip(doc, role, destination, 0);
  }

  CMangaEngineOverlay& overlays = doc.Overlay();
  CBltInfo<TBpp32> over;
  over.type = bltNormalDA;
  over.alpha = 255;
  for (int k = 0; k < overlays.OverlayNum(); ++k) {
    COverlayImage* overlay = overlays.Overlay(k);
    DrawTiles(over, image, overlay->X() + x0, overlay->Y() + y0, overlay->Image());
  }
}

void CMangaEngineRaster::RasterizeTile(CImage32* image, const CRasterizeOption* option, int col, int row) {
  if (image == nullptr || image->Width() != 128 || image->Height() != 128) return;
  RasterizeSlice(image, option, row, -col * 128);
}

bool CMangaEngineRaster::Rasterize(CImage32* image, const CRasterizeOption* option, ProgressCallback callback) {
  CEventLockScope lock;
  if (!lock.Held() || image == nullptr || option == nullptr) return false;
  CImage32 scratch;
  if (!scratch.Resize(image->Width(), kSliceHeight)) return false;
  const int slices = image->Height() / kSliceHeight;
  for (int i = 0; i <= slices; ++i) {
    // A slice wholly below the image (height a multiple of 256) would be
    // clipped away entirely.
    if (i * kSliceHeight < image->Height()) {
      RasterizeSlice(&scratch, option, i, 0);
      image->Blt(0, i * kSliceHeight, &scratch);
    }
    CallbackStep(callback, i, slices);
  }
  return true;
}

template <class Tiles>
bool CMangaEngineRaster::RasterizeBands(Tiles* tiles, const CRasterizeOption* option, int y, int h,
                                        ProgressCallback callback, bool locked) {
  std::optional<CEventLockScope> lock;
  if (locked && !lock.emplace().Held()) return false;
  if (tiles == nullptr || option == nullptr) return false;
  CImage32 scratch;
  if (!scratch.Resize(tiles->Width(), kSliceHeight)) return false;
  CBltInfo<typename Tiles::PixelType> info;
  info.type = std::is_same_v<typename Tiles::PixelType, TBpp32> ? bltOr : bltInk;
  const int slices = tiles->Height() / kSliceHeight;
  const long long end = static_cast<long long>(y) + h;
  for (int i = 0; i <= slices; ++i) {
    const int top = i * kSliceHeight;
    if (locked) CallbackStep(callback, i, slices);
    if (top + kSliceHeight < y || top >= end || top >= tiles->Height()) continue;
    scratch.Fill(TBpp32{});
    RasterizeSlice(&scratch, option, i, 0);
    BltT(&info, *tiles, 0, top, &scratch, 0, 0, scratch.Width(), kSliceHeight);
    const NRECT band(0, top, tiles->Width(), kSliceHeight);
    tiles->Optimize(&band);
  }
  return true;
}

bool CMangaEngineRaster::Rasterize(CImageTile32* tiles, const CRasterizeOption* option, int y, int h,
                                   ProgressCallback callback) {
  return RasterizeBands(tiles, option, y, h, callback, true);
}

bool CMangaEngineRaster::Rasterize(CImageTile8* tiles, const CRasterizeOption* option, int y, int h,
                                   ProgressCallback callback) {
  return RasterizeBands(tiles, option, y, h, callback, true);
}

void CMangaEngineRaster::Rasterize(CImageTile32* tiles, const CRasterizeOption* option) {
  if (tiles != nullptr) RasterizeBands(tiles, option, 0, tiles->Height(), nullptr, false);
}

bool CMangaEngineRaster::RasterizePrint(CImageTile32* tiles, int slice, const CRasterizeOption* option) {
  if (tiles == nullptr || option == nullptr) return false;
  const int width = m_document->Width();
  tiles->Resize(width, kSliceHeight);
  CImage32 scratch;
  if (scratch.Resize(width, kSliceHeight)) {
    scratch.Fill(TBpp32{});
    RasterizeSlice(&scratch, option, slice, 0);
    CBltInfo<TBpp32> info;
    info.type = bltCopy;
    BltT(&info, *tiles, 0, 0, &scratch, 0, 0, width, kSliceHeight);
    tiles->Optimize();
  }
  return static_cast<long long>(m_document->Height()) >= static_cast<long long>(kSliceHeight) * slice;
}

void CMangaEngineRaster::RasterizeFolder(CImageTile32* tiles, CMangaLayer* layer) {
  if (tiles == nullptr || layer == nullptr) return;
  tiles->Resize(m_document->Width(), m_document->Height());
  CBltInfo<TBpp32> info;
  switch (layer->Type()) {
    case layerTypeFolder: {
      CRasterizeOption option;
      option.folderId = layer->ID();
      Rasterize(tiles, &option);
      return;
    }
    case layerType1:
      info.type = bltOr;
      info.colour = kOpaqueBlack;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image1(), 0, 0, layer->Image1().Width(),
            layer->Image1().Height());
      return;
    case layerType8:
      info.type = bltNormalDA;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image8(), 0, 0, layer->Image8().Width(),
            layer->Image8().Height());
      return;
    case layerType32:
      info.type = bltOr;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image32(), 0, 0, layer->Image32().Width(),
            layer->Image32().Height());
      return;
    default:
      return;
  }
}

void CMangaEngineRaster::RasterizeFolderForTransform(CImageTile32* tiles, CMangaLayer* layer) {
  if (tiles == nullptr || layer == nullptr || layer->Type() != layerTypeFolder) return;
  tiles->Resize(m_document->Width(), m_document->Height());
  CRasterizeOption option;
  option.folderId = layer->ID();
  option.forTransform = true;
  Rasterize(tiles, &option);
}

}  // namespace neet
