#include "engine/view/manga_view_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/mesh_transform.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

constexpr TBpp32 kCheckerLight = Bpp32(0xfff8f8f8u);
constexpr TBpp32 kCheckerDark = Bpp32(0xffe8e8e8u);
constexpr int kCheckerCell = 16;
constexpr int kMaxLevel = 7;

// floor(v) as int, clamped far outside any image so that offsets from
// documents cannot overflow a position.
int FloorInt(double v) { return int(std::clamp(std::floor(v), -1e9, 1e9)); }
int TruncInt(double v) { return int(std::clamp(v, -1e9, 1e9)); }

// The image of a mip level: level 0 the full image, 1 … 7 the reductions;
// null for any other level.
template <class Full, class Mip>
auto LevelImage(Full& full, const Mip& mip, int level) -> decltype(mip.Level(1)) {
  if (level == 0) return &full;
  return level >= 1 && level <= kMaxLevel ? mip.Level(level) : nullptr;
}

// Where one composite of S at reduction g puts image points in its
// destination band.
struct TPass {
  const NRECT& S;
  double g;
  int dy;

  // Destination position of an image point.
  int X(double ix) const { return FloorInt((ix - S.x) * g); }
  int Y(double iy) const { return FloorInt((iy - S.y) * g) + dy; }
};

// A tiled image onto a plain one at (x, y) through the pass's slot; the
// rows written are added to *changed when given.
template <class Tiles>
void DrawTiles(CBltInfo<TBpp32> info, CImage32* target, int x, int y, Tiles* tiles, int slot, NRECT* changed) {
  if (tiles == nullptr || target == nullptr) return;
  info.slot = slot;
  info.changed = NRECT();
  BltP(&info, target, x, y, *tiles, 0, 0, tiles->Width(), tiles->Height());
  if (changed != nullptr) changed->Add(info.changed);
}

// A plain image onto another at (x, y); the drawn area is added to
// *changed when given.
void DrawPlain(CBltInfo<TBpp32> info, CImage32* target, int x, int y, const CImage32* source, NRECT* changed) {
  if (source == nullptr || target == nullptr) return;
  if (BltPP(&info, target, x, y, source, 0, 0, source->Width(), source->Height()) && changed != nullptr)
    changed->Add(NRECT(x, y, source->Width(), source->Height()));
}

// A tiled coverage source copied into a plain 8-bit image at (x, y)
// (1-bit sources as 0 or 255).
template <class Tiles>
void CopyCoverage(CImage8* into, int x, int y, Tiles* tiles, int slot) {
  if (tiles == nullptr) return;
  CBltInfo<TBpp8> info;
  info.type = bltCopy;
  info.slot = slot;
  BltP(&info, into, x, y, *tiles, 0, 0, tiles->Width(), tiles->Height());
}

// The rounded pending move of a layer.
int Rounded(double v) { return FloorInt(v + 0.5); }

bool SelectionShown(const CMangaSystem* system, const CMangaViewFloating& floating) {
  if (system == nullptr || floating.TransformMode()) return false;
  return system->quickMask || (system->selectDisplay & CMangaSystem::kSelectColor) != 0;
}

// The floating pixels of a transform mapped into `scratch` (cleared, of the
// target's size).
template <class Src>
void MapTransform(CMangaViewFloating& floating, const TPass& pass, CImage32* scratch, Src* src, TBpp32 colour) {
  if (src == nullptr || src->Width() < 1 || src->Height() < 1) return;
  CTexmapInfo info;
  info.color = colour;
  info.alpha = 255;
  const NRECT rect = floating.FloatingRect();
  if (!floating.TransformFree()) {
    const int cx = TruncInt((rect.x + rect.w * 0.5 + std::floor(floating.TransformOfsX() + 0.5) - pass.S.x) * pass.g);
    const int cy =
        TruncInt((rect.y + rect.h * 0.5 + std::floor(floating.TransformOfsY() + 0.5) - pass.S.y) * pass.g) + pass.dy;
    Texmap(scratch, cx, cy, floating.TransformRot(), floating.TransformZoomX(), floating.TransformZoomY(), src, 0, 0,
           src->Width(), src->Height(), &info);
    return;
  }
  const double w = src->Width();
  const double h = src->Height();
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  CTexMapVertex quad;
  for (int k = 0; k < 4; ++k) {
    const CVector2<double>* v = floating.TransformV(k);
    // The corner in this destination: image point to pixel at scale g.
    const double vx = v->x * pass.g - pass.S.x * pass.g;
    const double vy = v->y * pass.g - pass.S.y * pass.g;
    quad.Add(vx, vy + pass.dy, corners[k][0], corners[k][1]);
  }
  if (floating.Perspective()) {
    CFreeTextureTransform2<CImage32, Src> perspective(3);
    if (perspective.Blt(scratch, src, &quad, &info)) return;
  }
  CFreeTextureTransform<CImage32, Src> mesh(10);
  mesh.Blt(scratch, src, &quad, &info);
}

}  // namespace

void MergeCoverageOver(CImage8* under, const CImage8& over) {
  if (under == nullptr || under->Width() != over.Width() || under->Height() != over.Height()) return;
  for (int y = 0; y < under->Height(); ++y) {
    TBpp8* d = under->PixelAddressNC(0, y);
    const TBpp8* s = over.PixelAddressNC(0, y);
    for (int x = 0; x < under->Width(); ++x)
      if (s[x].v != 0) d[x].v = uint8_t(s[x].v + d[x].v * (255 - s[x].v) / 255);
  }
}

void DrawCanvasThreadProc(TDrawCanvasThread* work) {
  if (work == nullptr || work->stop || work->view == nullptr || work->image == nullptr) return;
  const int dy = work->noOffset ? 0 : -work->band * work->image->Height();
  work->view->draw->DrawCanvas(work->image, true, work->rect, work->level, work->g, work->skipVector, work->band, dy);
}

void CMangaViewDraw::DrawCanvas(CImage32* dest, bool whole, const NRECT& S, int level, double g, bool skipVector,
                                int slot, int dy) {
  if (dest == nullptr || view == nullptr || view->engine == nullptr) return;
  CMangaEngine& doc = *view->engine;
  const bool checker = doc.CheckerBG();
  dest->Fill(checker ? TBpp32{} : doc.BGColor());

  CMangaEngineMerged& merged = doc.Merged();
  if (merged.MergedReady()) {
    CBltInfo<TBpp32> info;
    info.type = bltNormalDA;
    info.alpha = 255;
    DrawTiles(info, dest, FloorInt(-S.x * g), FloorInt(-S.y * g) + dy, LevelImage(merged.Image(), merged, level),
              slot, nullptr);
  } else {
    DrawLayers(dest, whole, S, level, g, skipVector, slot, dy);
  }

  if (checker)
    dest->MergeChecker(kCheckerLight, kCheckerDark, kCheckerCell, FloorInt(-S.x * g), FloorInt(dy - S.y * g));

  const CMangaSystem* system = doc.System();
  CMangaSelect* select = doc.ActiveSelect();
  // A mask without any allocated tile selects nothing: no tint (TileCount
  // is the size of the tile grid, allocated or not).
  if (select == nullptr || select->Mask().AllocatedRect().IsNull() || !SelectionShown(system, *view->floating))
    return;
  CBltInfo<TBpp32> tint;
  if (system->quickMask) {
    tint.type = bltNormal;
    tint.colour = system->quickMaskColor;
    tint.alpha = system->quickMaskAlpha;
  } else {
    tint.type = bltPaintOutside;
    tint.colour = system->selectColor;
    tint.alpha = system->selectAlpha;
  }
  DrawTiles(tint, dest, FloorInt(-S.x * g), FloorInt(-S.y * g) + dy, LevelImage(select->Mask(), select->Mip(), level),
            slot, nullptr);
}

void CMangaViewDraw::DrawLayers(CImage32* dest, bool whole, const NRECT& S, int level, double g, bool skipVector,
                                int slot, int dy) {
  if (dest == nullptr || view == nullptr || view->engine == nullptr) return;
  CMangaEngine& doc = *view->engine;
  const TPass pass{S, g, dy};
  const int w = dest->Width();
  const int h = dest->Height();
  CMangaViewFloating& floating = *view->floating;
  CMangaViewFilter& filter = *view->filter;
  const bool moving = floating.MoveActive();
  const bool transforming = floating.TransformMode();
  const bool filtering = filter.Active();

  CMangaEngineAnimation& animation = doc.Animation();
  if (animation.On()) {
    CBltInfo<TBpp32> onion;
    onion.type = bltNormalDA;
    onion.alpha = uint8_t(CMangaEngineAnimation::Alpha());
    onion.colour = CMangaEngineAnimation::ColorPrev();
    DrawTiles(onion, dest, pass.X(0), pass.Y(0), LevelImage(animation.PrevImage(), animation.PrevMip(), level), slot,
              nullptr);
    onion.colour = CMangaEngineAnimation::ColorNext();
    DrawTiles(onion, dest, pass.X(0), pass.Y(0), LevelImage(animation.NextImage(), animation.NextMip(), level), slot,
              nullptr);
  }

  // The corners of an ordinary transform follow its parameters; they are
  // stored on the UI thread (DrawCanvasMT does it before the bands start).
  if (whole && slot < 0 && transforming && !floating.TransformFree()) floating.StoreTransformV();

  doc.InitFirstFolder(slot);
  const int active = doc.ActiveIndex();
  for (int i = 0; i < doc.LayerNum(); ++i) {
    CMangaLayer* layer = doc.LayerAt(i);
    const TLayerRole role = LayerRole(doc, i);
    if (role.skip) continue;
    CImage32* destination = PassDestination(doc, role, dest, w, h, slot);
    if (destination == nullptr) continue;
    CImage32* clip = PassClipBuffer(doc, i, role, w, h, slot);
    NRECT* clipDirty = nullptr;
    if (clip != nullptr) {
      clipDirty = doc.LayerAt(role.clipBase)->DirtyRect(slot);
      if (role.mode == drawModeBase && role.clipBase == i) clipDirty->SetNull();
    }
    CImage32* target = role.mode == drawModeNormal ? destination : clip;
    // Only the base's own draws widen the group's dirty area: clipped layers
    // and masks change pixels only where the base put some.
    NRECT* changed = role.mode == drawModeBase ? clipDirty : nullptr;

    bool visible = role.visible;
    if (animation.On() && !animation.LayerVisible(i)) visible = false;
    const TLayerType type = layer->Type();
    const bool isActive = i == active;

    int ox = layer->OffsetX() + Rounded(layer->MovingX());
    int oy = layer->OffsetY() + Rounded(layer->MovingY());
    if (type == layerTypeText) {
      ox += layer->TextOffsetX();
      oy += layer->TextOffsetY();
    }

    const TBpp32 colour = layer->Color();
    // Every layer, masks too, at its opacity folded through the pass-through
    // folders above it, as the flattening draws it.
    CBltInfo<TBpp32> setting = LayerSetting(*layer, role.mode, role.opacity, colour);
    if (role.mode == drawModeMask && isActive && (moving || transforming) && layer->MaskingType() == 1)
      setting.type = bltNormalDA;
    const CBltInfo<TBpp32> merge = LayerSetting(*layer, drawModeNormal, role.opacity, colour);

    // Monochrome content (1-bit layers and screen-toned 8-bit layers). A
    // screen-toned layer whose part is being moved shows its grey, as under
    // a transform: the lifted grey has no dots until the move writes it.
    const bool grey8 = type == layerType8 && (layer->HalftoneType() == halftoneNone || filtering || transforming ||
                                              (moving && isActive));
    const bool mono = type == layerType1 || (type == layerType8 && !grey8);

    const bool moveHere = whole && moving && isActive && target != nullptr;
    const NRECT floatRect = moveHere ? floating.FloatingRect() : NRECT();
    int fx = 0;
    int fy = 0;
    if (moveHere) {
      // The floating rectangle is in document coordinates already: the
      // layer's offset is in it, and adding it again would show the part
      // away from where the move writes it.
      const bool shift = doc.IsShiftKeyDown();
      fx = TruncInt((floatRect.x - S.x + std::floor(floating.MovePartOfsX(shift) + 0.5)) * g);
      fy = TruncInt((floatRect.y - S.y + std::floor(floating.MovePartOfsY(shift) + 0.5)) * g) + dy;
    }
    // Grey and monochrome content under a move: the layer and the lifted
    // part are first combined into one coverage image, exactly as the move
    // writes them, and drawn once (drawing them one over the other would
    // differ at partial opacity and in the other blend modes).
    const bool combined = moveHere && (grey8 || mono);

    if (combined) {
      CImage8 cover;
      CImage8 lifted;
      if (cover.Resize(w, h) && lifted.Resize(w, h)) {
        cover.Fill(TBpp8(0));
        lifted.Fill(TBpp8(0));
        const int px = pass.X(ox);
        const int py = pass.Y(oy);
        if (grey8) {
          if (visible) CopyCoverage(&cover, px, py, LevelImage(layer->Image8(), layer->Mip8(), level), slot);
          CopyCoverage(&lifted, fx, fy, LevelImage(floating.floating8, floating.reduced8, level), slot);
        } else if (level == 0) {
          if (visible) CopyCoverage(&cover, px, py, &layer->Image1(), slot);
          CopyCoverage(&lifted, fx, fy, floating.FloatingImage1(), slot);
        } else {
          if (visible) CopyCoverage(&cover, px, py, level <= kMaxLevel ? layer->Mip1().Level(level) : nullptr, slot);
          CopyCoverage(&lifted, fx, fy, level <= kMaxLevel ? floating.reduced1.Level(level) : nullptr, slot);
        }
        MergeCoverageOver(&cover, lifted);
        CBltInfo<TBpp32> info = setting;
        if (BltPP(&info, target, 0, 0, &cover, 0, 0, w, h) && changed != nullptr) changed->Add(NRECT(0, 0, w, h));
      }
    } else if (visible && target != nullptr) {
      const int px = pass.X(ox);
      const int py = pass.Y(oy);
      if (layer->Type32()) {
        CImageTile32* source = filtering && isActive ? &filter.Work32() : layer->Img32View(level);
        if (level >= 0 && level <= kMaxLevel) DrawTiles(setting, target, px, py, source, slot, changed);
      } else if (grey8) {
        CImageTile8* source = filtering && isActive && level >= 0 && level <= kMaxLevel
                                  ? &filter.Work8()
                                  : LevelImage(layer->Image8(), layer->Mip8(), level);
        DrawTiles(setting, target, px, py, source, slot, changed);
      } else if (mono) {
        CImageTile8* reduced = level >= 1 && level <= kMaxLevel ? layer->Mip1().Level(level) : nullptr;
        if (reduced != nullptr) {
          DrawTiles(setting, target, px, py, filtering && isActive ? &filter.Work8() : reduced, slot, changed);
        } else if (level == 0 || g == 1.0) {
          DrawTiles(setting, target, px, py, filtering && isActive ? &filter.Work1() : &layer->Image1(), slot,
                    changed);
        }
      } else if (type == layerTypeVector && !skipVector) {
        DrawPlain(setting, target, pass.X(view->vecOrgX), pass.Y(view->vecOrgY), &layer->ViewImage(), changed);
      }
    }

    // The lifted pixels of a colour layer's move, over the layer.
    if (moveHere && !combined) {
      CImage32 scratch;
      CImage32* into = target;
      if (role.mode != drawModeNormal) {
        into = scratch.Resize(w, h) ? &scratch : nullptr;
        if (into != nullptr) into->Fill(TBpp32{});
      }
      if (into != nullptr) {
        DrawTiles(merge, into, fx, fy, floating.FloatingImage32(level), slot, changed);
        if (into == &scratch) DrawPlain(setting, target, 0, 0, &scratch, changed);
      }
    }

    // The transform preview replaces the active layer's lifted pixels.
    if (whole && transforming && isActive && target != nullptr) {
      CImage32 scratch;
      if (scratch.Resize(w, h)) {
        scratch.Fill(TBpp32{});
        if (layer->Type32() || type == layerTypeFolder)
          MapTransform(floating, pass, &scratch, floating.FloatingImage32(level), colour);
        else if (mono && level == 0)
          MapTransform(floating, pass, &scratch, floating.FloatingImage1(), colour);
        else if (mono)
          MapTransform(floating, pass, &scratch, level <= kMaxLevel ? floating.reduced1.Level(level) : nullptr, colour);
        else
          MapTransform(floating, pass, &scratch, LevelImage(floating.floating8, floating.reduced8, level), colour);
        DrawPlain(role.mode == drawModeNormal ? merge : setting, target, 0, 0, &scratch, changed);
      }
    }

    if (visible && target != nullptr && layer->Materials().Exists())
      DrawTiles(setting, target, pass.X(0), pass.Y(0), layer->Materials().Level(level), slot, changed);

    if (visible && target != nullptr && type == layerTypeFolder && !layer->FirstFolder(slot))
      DrawPlain(setting, target, 0, 0, layer->FolderBuffer(slot), changed);

    if (role.mergeBase >= 0) {
      CMangaLayer* base = doc.LayerAt(role.mergeBase);
      PassMergeClip(doc, role, destination, slot, base->DirtyRect(slot));
    }
  }
}

void CMangaViewDraw::DrawCanvasMT(CImage32* dest, const NRECT& S, int level, double g, bool skipVector) {
  if (dest == nullptr || view == nullptr || view->engine == nullptr) return;
  const int b = (dest->Height() + kBandCount - 1) / kBandCount;
  bool sized = b > 0;
  for (CImage32& band : bands) sized = sized && band.Resize(dest->Width(), b) && band.Height() == b;
  if (!sized) {
    DrawCanvas(dest, true, S, level, g, skipVector, -1, 0);
    return;
  }
  // Shared state a band would otherwise write: the transform corners are
  // stored once here, before the bands read them.
  if (view->floating->TransformMode() && !view->floating->TransformFree()) view->floating->StoreTransformV();
  std::array<TDrawCanvasThread, kBandCount> work;
  for (int i = 0; i < kBandCount; ++i) {
    TDrawCanvasThread& record = work[size_t(i)];
    record.band = i;
    record.count = kBandCount;
    record.view = view;
    record.image = &bands[size_t(i)];
    record.rect = S;
    record.level = level;
    record.g = g;
    record.skipVector = skipVector;
    // Bands wholly below dest would be clipped away.
    record.stop = i * b >= dest->Height();
  }
  // Each band lays itself into its own rows of dest as soon as it is drawn,
  // so that the copies run side by side as well.
  platform::RunBands(kBandCount, [&](int i) {
    DrawCanvasThreadProc(&work[size_t(i)]);
    if (!work[size_t(i)].stop) dest->Blt(0, i * b, &bands[size_t(i)]);
  });
}

void CMangaViewDraw::DrawOverlay(CImage32* dest, const NRECT& S, int level, double g) {
  if (dest == nullptr || view == nullptr || view->engine == nullptr) return;
  CMangaEngineOverlay& overlays = view->engine->Overlay();
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  info.alpha = 255;
  for (int k = 0; k < overlays.OverlayNum(); ++k) {
    COverlayImage* overlay = overlays.Overlay(k);
    if (overlay == nullptr) continue;
    DrawTiles(info, dest, FloorInt((overlay->X() - S.x) * g), FloorInt((overlay->Y() - S.y) * g),
              LevelImage(overlay->Image(), *overlay, level), -1, nullptr);
  }
}

}  // namespace neet
