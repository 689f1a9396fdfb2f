#include "engine/document/manga_engine_raster.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/blend_ops.h"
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

// A rectangle of a slice, [x0, x1) × [y0, y1).
struct SliceArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int W() const { return x1 - x0; }
  int H() const { return y1 - y0; }
};

// The part of a w × h slice that a rectangle at (x, y) of size sw × sh covers.
SliceArea Clipped(long long x, long long y, long long sw, long long sh, int w, int h) {
  SliceArea a;
  a.x0 = int(std::clamp<long long>(x, 0, w));
  a.y0 = int(std::clamp<long long>(y, 0, h));
  a.x1 = int(std::clamp<long long>(x + sw, 0, w));
  a.y1 = int(std::clamp<long long>(y + sh, 0, h));
  return a;
}

// What a tiled image drawn at (x, y) can change on a w × h slice: with a
// blend that leaves its destination alone under transparent pixels, only the
// box of its existing tiles in the slice's rows; otherwise its whole rect.
template <class Tiles>
SliceArea TileExtent(const Tiles& tiles, TBltType type, int x, int y, int w, int h) {
  const SliceArea rect = Clipped(x, y, tiles.Width(), tiles.Height(), w, h);
  if (rect.Empty() || !SkipableOp(type)) return rect;
  constexpr int kSize = Tiles::kTileSize;
  const long long top = static_cast<long long>(rect.y0) - y, bottom = static_cast<long long>(rect.y1) - y;
  const int r0 = int(top / kSize), r1 = int((bottom - 1) / kSize);
  const long long left = static_cast<long long>(rect.x0) - x, right = static_cast<long long>(rect.x1) - x;
  const int c0 = int(left / kSize), c1 = int((right - 1) / kSize);
  int found0 = INT_MAX, found1 = -1, row0 = INT_MAX, row1 = -1;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (tiles.TileGet(c, r)) {
        found0 = std::min(found0, c);
        found1 = std::max(found1, c);
        row0 = std::min(row0, r);
        row1 = std::max(row1, r);
      }
  if (found1 < 0) return SliceArea{};
  const SliceArea box = Clipped(static_cast<long long>(x) + static_cast<long long>(found0) * kSize,
                                static_cast<long long>(y) + static_cast<long long>(row0) * kSize,
                                static_cast<long long>(found1 - found0 + 1) * kSize,
                                static_cast<long long>(row1 - row0 + 1) * kSize, w, h);
  return SliceArea{std::max(box.x0, rect.x0), std::max(box.y0, rect.y0), std::min(box.x1, rect.x1),
                   std::min(box.y1, rect.y1)};
}

SliceArea Union(const SliceArea& a, const SliceArea& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return SliceArea{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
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

  // Draft flags through the folders, from the top down: a parent above its
  // member (as in every well-formed table) passes its own flag on, so deep
  // nesting does not walk every chain again; any other layer asks the
  // document.
  const size_t n = size_t(std::max(doc.LayerNum(), 0));
  std::vector<char> draft(n), draftAbove(n);
  if (!option->drawDraft) {
    // The lowest index holding each ID.
    std::unordered_map<int, int> indexOf;
    for (int i = int(n) - 1; i >= 0; --i) indexOf[doc.LayerAt(i)->ID()] = i;
    for (int i = int(n) - 1; i >= 0; --i) {
      const CMangaLayer* layer = doc.LayerAt(i);
      const auto found = layer->ParentID() == -1 ? indexOf.end() : indexOf.find(layer->ParentID());
      const int parent = found == indexOf.end() ? -1 : found->second;
      if (parent > i) {
        draftAbove[size_t(i)] = doc.LayerAt(parent)->Draft() || draftAbove[size_t(parent)];
        draft[size_t(i)] = layer->Draft() || draftAbove[size_t(i)];
      } else {
        draft[size_t(i)] = doc.LayerDraft(i);
        draftAbove[size_t(i)] = parent >= 0 && draft[size_t(i)];
      }
    }
  }

  // A folder rendered on its own gives its content as it is composed inside
  // it: the layer made of it (merge, rasterize) goes back into the folders
  // that enclose it, which apply their visibility, opacity and blend there.
  // Applied here too, a hidden enclosing folder would give nothing and a
  // half-opaque one would count twice. The enclosing folders pass the
  // content on untouched instead.
  std::vector<char> enclosing(n);
  std::unordered_set<int> enclosingIds;
  // The folder rendered on its own, for the transform too.
  int self = -1;
  if (option->folderId != -1)
    for (int i = 0; i < int(n) && self < 0; ++i)
      if (doc.LayerAt(i)->ID() == option->folderId && doc.LayerAt(i)->Type() == layerTypeFolder) self = i;
  const int target = option->forTransform ? -1 : self;
  if (target >= 0) {
    for (int i = 0; i < int(n); ++i) {
      const CMangaLayer* layer = doc.LayerAt(i);
      if (layer->Type() != layerTypeFolder || i == target || !doc.BelongFolder(target, layer->ID())) continue;
      enclosing[size_t(i)] = 1;
      enclosingIds.insert(layer->ID());
    }
  }
  // Visibility and opacity of a layer of the rendered folder through the
  // pass-through folders up to, not into, the enclosing ones. The folder's
  // own hidden flag does not empty it, as a hidden layer's pixels are still
  // its pixels: whoever makes a layer of it carries the flag over.
  auto ownShow = [&](const CMangaLayer& layer, bool& visible, int& opacity) {
    visible = layer.ID() == option->folderId || layer.Visible();
    opacity = layer.Alpha();
    const CMangaLayer* folder = doc.FindLayerByID(layer.ParentID());
    for (size_t steps = 0; folder != nullptr && steps < n; ++steps) {
      if (enclosingIds.count(folder->ID()) != 0 || folder->Mode() != layerModeThrough) break;
      opacity = opacity * folder->Alpha() / 255;
      if (!folder->Visible() && folder->ID() != option->folderId) visible = false;
      folder = doc.FindLayerByID(folder->ParentID());
    }
  };
  // Its draft flag through the folders inside the rendered one; the
  // folder's own flag, like its hidden flag, goes to the layer made of it.
  auto ownDraft = [&](const CMangaLayer& layer) {
    if (layer.ID() == option->folderId) return false;
    bool draft = layer.Draft();
    const CMangaLayer* folder = doc.FindLayerByID(layer.ParentID());
    for (size_t steps = 0; !draft && folder != nullptr && steps < n; ++steps) {
      if (folder->ID() == option->folderId) break;
      draft = folder->Draft();
      folder = doc.FindLayerByID(folder->ParentID());
    }
    return draft;
  };

  // What layer i does in this slice.
  struct Step {
    CMangaLayer* layer = nullptr;
    TLayerRole role;
    TLayerType type = layerTypeFolder;
    bool draws = false;
    CBltInfo<TBpp32> setting;
    int px = 0, py = 0;
  };
  auto stepOf = [&](int i) {
    Step st;
    st.layer = doc.LayerAt(i);
    st.role = LayerRole(doc, i);
    if (i == self) {
      // Its content, whatever part the folder itself plays below it: clipped
      // to a base or erasing as a mask, it would draw onto a base that is
      // not rendered here and give nothing. The layer made of it plays that
      // part in its place.
      TLayerRole role;
      role.visible = st.layer->Visible();
      role.opacity = st.layer->Alpha();
      role.folder = doc.FolderIndexThrough(i, &role.visible, &role.opacity);
      st.role = role;
    }
    const bool passOn = enclosing[size_t(i)] != 0;
    bool isDraft = !passOn && draft[size_t(i)];
    if (passOn) {
      // Shown, whole and in place, whatever clipping it takes part in.
      TLayerRole role;
      bool shown = true;
      int opacity = 255;
      role.folder = doc.FolderIndexThrough(i, &shown, &opacity);
      role.visible = true;
      role.opacity = 255;
      st.role = role;
    } else if (target >= 0 && !st.role.skip && (i == target || doc.BelongFolder(i, option->folderId))) {
      ownShow(*st.layer, st.role.visible, st.role.opacity);
      isDraft = ownDraft(*st.layer);
    }
    if (st.role.skip) return st;
    CMangaLayer* layer = st.layer;
    bool visible = st.role.visible;
    st.type = layer->Type();
    const TLayerType type = st.type;
    if (option->folderId != -1 && type != layerTypeFolder && !doc.BelongFolder(i, option->folderId)) visible = false;
    TBpp32 colour = layer->Color();
    if (option->contrastColor) colour = IgnoredColor(colour);
    if (option->blackColor) colour = kOpaqueBlack;
    st.setting = LayerSetting(*layer, st.role.mode, st.role.opacity, colour);
    if (passOn) st.setting.type = MergeOp(layerModeNormal);
    bool drawable = option->drawDraft || !isDraft;
    if (frameFilter) {
      if (!animation.LayerVisible(i)) visible = false;
    } else if (option->forTransform) {
      drawable = true;
      if (!TransformKind(type)) visible = false;
    }
    st.draws = visible && drawable;
    st.px = layer->OffsetX() + x0;
    st.py = layer->OffsetY() + y0;
    if (type == layerTypeText) {
      st.px += layer->TextOffsetX();
      st.py += layer->TextOffsetY();
    }
    return st;
  };
  // The tiled pixels layer draws (null for none).
  auto pixelsOf = [&](const Step& st, auto&& use) {
    CMangaLayer* layer = st.layer;
    if (layer->Type32()) {
      if (st.type != layerTypeText || !option->skipText)
        if (CImageTile32* pixels = layer->Img32View(0)) use(*pixels);
    } else if (st.type == layerType1 ||
               (st.type == layerType8 && layer->HalftoneType() != halftoneNone && !option->ignoreHalftone)) {
      use(layer->Image1());
    } else if (st.type == layerType8) {
      use(layer->Image8());
    }
  };

  // Each folder is composed in a buffer covering only what its members draw
  // in this slice (the box around their tiles, folders and clipping groups),
  // so a folder costs what its content covers, however deep the nesting.
  // A first pass measures those areas, bottom up as members come before
  // their folder; over-measuring only costs time.
  std::vector<Step> steps(n);
  for (size_t i = 0; i < n; ++i) steps[i] = stepOf(int(i));
  std::vector<SliceArea> areas(n);
  std::vector<char> used(n);
  const SliceArea whole{0, 0, w, h};
  for (int i = 0; i < int(n); ++i) {
    const Step& st = steps[size_t(i)];
    if (st.role.skip) continue;
    // A folder whose blend changes what lies under transparent pixels is
    // composed over the whole slice, wherever it draws.
    if (st.type == layerTypeFolder && used[size_t(i)] && st.draws && !SkipableOp(st.setting.type))
      areas[size_t(i)] = whole;
    if (st.role.folder < 0) continue;
    used[size_t(st.role.folder)] = 1;
    SliceArea& area = areas[size_t(st.role.folder)];
    if (st.draws && st.role.mode == drawModeNormal) {
      pixelsOf(st, [&](auto& tiles) { area = Union(area, TileExtent(tiles, st.setting.type, st.px, st.py, w, h)); });
      if (st.type == layerTypeVector && st.layer->VectorVisible()) area = whole;
      if (st.layer->Materials().Exists())
        if (CImageTile32* materials = st.layer->Materials().Level(0))
          area = Union(area, TileExtent(*materials, st.setting.type, x0, y0, w, h));
      if (st.type == layerTypeFolder && used[size_t(i)]) area = Union(area, areas[size_t(i)]);
    }
    // Clipping groups are merged over the whole slice.
    if (st.role.mergeBase >= 0) area = whole;
  }

  for (int i = 0; i < int(n); ++i) {
    const Step& st = steps[size_t(i)];
    if (st.role.skip) continue;
    CMangaLayer* layer = st.layer;
    const TLayerRole& role = st.role;
    const TLayerType type = st.type;

    // The destination and where slice pixel (0, 0) lies on it.
    CImage32* destination = image;
    int ox = 0, oy = 0;
    if (role.folder >= 0) {
      CMangaLayer* folder = doc.LayerAt(role.folder);
      destination = folder->FolderBuffer(0);
      if (destination == nullptr) continue;
      const SliceArea& area = areas[size_t(role.folder)];
      if (folder->FirstFolder(0)) {
        // The area sits at the buffer's top left. A buffer large enough is
        // kept from slice to slice, except that one covering the whole slice
        // is exactly its size (vector layers and clipping groups draw over
        // all of it).
        const int bw = std::max(area.W(), 1), bh = std::max(area.H(), 1);
        const bool exact = area.W() == w && area.H() == h;
        const bool fits = exact ? destination->Width() == bw && destination->Height() == bh
                                : destination->Width() >= bw && destination->Height() >= bh;
        if (!fits && (!destination->Resize(bw, bh) || destination->Width() != bw || destination->Height() != bh))
          continue;
        destination->Fill(0, 0, bw, bh, TBpp32{});
        folder->SetFirstFolder(false, 0);
      }
      ox = area.x0;
      oy = area.y0;
    }
    CImage32* clip = PassClipBuffer(doc, i, role, w, h, 0);
    const bool normal = role.mode == drawModeNormal;
    CImage32* target = normal ? destination : clip;
    // Clip buffers cover the whole slice.
    const int tx = normal ? ox : 0, ty = normal ? oy : 0;

    if (st.draws && target != nullptr) {
      pixelsOf(st, [&](auto& tiles) { DrawTiles(st.setting, target, st.px - tx, st.py - ty, tiles); });
      if (type == layerTypeVector && layer->VectorVisible())
        DrawVectors(*layer, *option, x0, y0, m_vectorScratch, st.setting, target);
      if (layer->Materials().Exists())
        if (CImageTile32* materials = layer->Materials().Level(0))
          DrawTiles(st.setting, target, x0 - tx, y0 - ty, *materials);
      if (type == layerTypeFolder && !layer->FirstFolder(0)) {
        const SliceArea& drawn = areas[size_t(i)];
        if (!drawn.Empty()) {
          CBltInfo<TBpp32> info = st.setting;
          BltPP(&info, target, drawn.x0 - tx, drawn.y0 - ty, layer->FolderBuffer(0), 0, 0, drawn.W(), drawn.H());
        }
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
    // A band with tiles that could not be made would leave a hole that
    // looks like transparency: the flattening has failed.
    bool lost = false;
    BltT(&info, *tiles, 0, top, &scratch, 0, 0, scratch.Width(), kSliceHeight, &lost);
    if (lost) return false;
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

bool CMangaEngineRaster::Rasterize(CImageTile32* tiles, const CRasterizeOption* option) {
  return tiles != nullptr && RasterizeBands(tiles, option, 0, tiles->Height(), nullptr, false);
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

bool CMangaEngineRaster::RasterizeFolder(CImageTile32* tiles, CMangaLayer* layer) {
  if (tiles == nullptr || layer == nullptr) return false;
  if (!tiles->Resize(m_document->Width(), m_document->Height())) return false;
  bool lost = false;
  CBltInfo<TBpp32> info;
  switch (layer->Type()) {
    case layerTypeFolder: {
      CRasterizeOption option;
      option.folderId = layer->ID();
      return Rasterize(tiles, &option);
    }
    case layerType1:
      info.type = bltOr;
      info.colour = kOpaqueBlack;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image1(), 0, 0, layer->Image1().Width(),
            layer->Image1().Height(), &lost);
      return !lost;
    case layerType8:
      info.type = bltNormalDA;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image8(), 0, 0, layer->Image8().Width(),
            layer->Image8().Height(), &lost);
      return !lost;
    case layerType32:
      info.type = bltOr;
      BltTT(&info, *tiles, layer->OffsetX(), layer->OffsetY(), layer->Image32(), 0, 0, layer->Image32().Width(),
            layer->Image32().Height(), &lost);
      return !lost;
    // A frame drawn as vector objects or as a text is its drawing too: an
    // exported frame or an onion skin of it must not come out blank.
    case layerTypeVector: return layer->RenderObjects(tiles, nullptr);
    case layerTypeText:
      info.type = bltOr;
      BltTT(&info, *tiles, layer->OffsetX() + layer->TextOffsetX(), layer->OffsetY() + layer->TextOffsetY(),
            layer->Image32(), 0, 0, layer->Image32().Width(), layer->Image32().Height(), &lost);
      return !lost;
    default:
      return true;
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
