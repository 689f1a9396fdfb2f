/*
 * Takes the pixels lifted by the view's floating object and draws them back, moved, scaled, turned
 * or bent, into the active layer or the members of an active folder. EventLayerTransform reads the
 * geometry into one Transform, records undo, erases the source place and lets DrawSource paint.
 * Geometry arrives in document coordinates and is shifted into each layer's own by its offset. The
 * order matters: floating pixels go back before undo is recorded, undo comes before the first
 * erase, and EndTransform comes after the last read of the lifted images.
 */
#include "engine/edit/layer_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/mesh_transform.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blend_ops.h"
#include "engine/image/mipmap.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

namespace neet {

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return TruncToInt32(std::floor(v + 0.5)); }

int LevelOfZoom(double zoom) { return TransformSourceLevel(zoom); }

// With free set, corners and freeZoom place the picture; otherwise x, y, rot, zx and zy do, and za
// picks the reduced level. Corners run from the source's top left through top right and bottom
// right to bottom left, the order in which DrawSource pairs them.
struct Transform {
  bool free = false;
  bool perspective = true;
  double freeZoom = 1;
  CVector2<double> corners[4];
  double x = 0, y = 0;  // destination centre, layer coordinates
  double rot = 0, zx = 1, zy = 1, za = 1;
  CTexmapInfo info;
};

// Draws the source (with its reduced levels, when given) into the layer
// image by the transform. A reduced level is sized up to even pixels, so the
// source's own extent in it (its size times the level's scale) is what maps
// onto the transform's place: the level's full size would squeeze the
// picture and shift it toward the top left.
template <class Tile>
void DrawSource(Tile& dest, Tile* full, Tile* (*level)(void*, int), void* levels, const Transform& t) {
  if (!full || full->Width() < 1 || full->Height() < 1) return;
  // A zoom of 0.3 gives k = 1 and f = 0.5. Levels 0 and -1, or a level that cannot be had, leave f
  // at 1 and draw from the full image.
  const int k = LevelOfZoom(t.free ? t.freeZoom : t.za);
  Tile* src = k > 0 && level ? level(levels, k) : nullptr;
  const double f = src ? std::pow(0.5, k) : 1;
  if (!src) src = full;
  const double sw = full->Width() * f, sh = full->Height() * f;
  if (t.free) {
    CTexMapVertex quad;
    quad.Add(t.corners[0].x, t.corners[0].y, 0, 0);
    quad.Add(t.corners[1].x, t.corners[1].y, sw, 0);
    quad.Add(t.corners[2].x, t.corners[2].y, sw, sh);
    quad.Add(t.corners[3].x, t.corners[3].y, 0, sh);
    const int n = std::max({10, src->Width() / 64, src->Height() / 64});
    // The mesh draw below also serves when the perspective draw returns false.
    if (t.perspective && CFreeTextureTransform2<Tile, Tile>(6).Blt(&dest, src, &quad, &t.info)) return;
    CFreeTextureTransform<Tile, Tile>(n).Blt(&dest, src, &quad, &t.info);
    return;
  }
  // The level is already smaller by f, so the zoom is divided by it: 0.3 at level 1 becomes 0.6 of
  // a half-size picture, the same size on the layer.
  Texmap(&dest, TruncToInt32(t.x), TruncToInt32(t.y), t.rot, t.zx / f, t.zy / f, src, 0, 0, sw, sh, &t.info);
}

CImageTile32* FloatLevel32(void* f, int k) { return static_cast<CMangaViewFloating*>(f)->FloatingImage32(k); }
CImageTile8* FloatLevel8(void* f, int k) { return static_cast<CMangaViewFloating*>(f)->FloatingImage8(k); }

template <class Tile, class Mip>
Tile* MipLevel(void* m, int k) {
  return static_cast<Mip*>(m)->Level(k);
}

// Clears the source place in a layer image: the selected pixels, or the
// floating rectangle without a selection.
template <class Tile>
void ClearSource(Tile& image, const CMangaLayer& layer, CImageTile8* mask, const NRECT& r) {
  CBltInfo<typename Tile::PixelType> info;
  if (mask) {
    info.type = std::is_same_v<Tile, CImageTile32> ? bltEraseAlpha : bltErase;
    BltTT(&info, image, -layer.OffsetX(), -layer.OffsetY(), *mask, 0, 0, mask->Width(), mask->Height());
    return;
  }
  const CFillInfo<typename Tile::PixelType> clear{0, 255, typename Tile::PixelType{}};
  image.Fill(&clear, r.x - layer.OffsetX(), r.y - layer.OffsetY(), r.w, r.h);
}

void ShiftCorners(Transform& t, double dx, double dy) {
  for (auto& c : t.corners) c.x += dx, c.y += dy;
}

// One member of a transformed folder: its part of the lifted copy, drawn
// back by the transform.
template <class Tile, class Mip>
void TransformMember(CMangaLayer& layer, Tile& image, const Tile& lifted, CImageTile8* mask, const NRECT& r,
                     Transform& t, bool levels) {
  Tile work;
  // Nothing has been erased yet, so a failed Resize here leaves the member as it was.
  if (!work.Resize(r.w, r.h)) return;
  CBltInfo<typename Tile::PixelType> info;
  info.type = bltOr;
  // work covers just r: with a layer offset of 20 and r.x of 50 the copy lands at -30, and its
  // first 30 columns fall outside.
  BltTT(&info, work, layer.OffsetX() - r.x, layer.OffsetY() - r.y, const_cast<Tile&>(lifted), 0, 0,
        lifted.Width(), lifted.Height());
  if (mask) {
    // The mask splits the pixels: the image loses what is selected, and work loses what is not.
    info.type = std::is_same_v<Tile, CImageTile32> ? bltEraseAlpha : bltErase;
    BltTT(&info, image, -layer.OffsetX(), -layer.OffsetY(), *mask, 0, 0, mask->Width(), mask->Height());
    info.type = std::is_same_v<Tile, CImageTile32> ? bltEraseAlphaOutside : bltEraseOutside;
    BltTT(&info, work, -r.x, -r.y, *mask, 0, 0, mask->Width(), mask->Height());
  } else {
    image.Clear();
  }
  // A 1-bit member passes void as Mip, and a void variable would not compile, hence the
  // compile-time test.
  if constexpr (!std::is_same_v<Mip, void>) {
    if (levels) {
      Mip mip;
      mip.SetSource(&work);
      if (mip.Resize()) {
        // Each level is made from the one before it, so the loop must run upwards.
        for (int k = 1; k <= 7; ++k) mip.CreateMipmap(mip.Level(k), k == 1 ? &work : mip.Level(k - 1));
        DrawSource(image, &work, &MipLevel<Tile, Mip>, &mip, t);
        return;
      }
    }
  }
  DrawSource<Tile>(image, &work, nullptr, nullptr, t);
}

}  // namespace

// The bounds are exclusive: 0.3 gives 1, 0.25 gives 2, and 0.5^7 or less gives -1, which
// DrawSource treats like 0.
int TransformSourceLevel(double zoom) {
  if (zoom > 0.5) return 0;
  for (int k = 1; k <= 6; ++k)
    if (zoom > std::pow(0.5, k + 1)) return k;
  return -1;
}

int32_t EventLayerTransform(EditHub* hub, int sampling) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaView* view = hub ? hub->View() : nullptr;
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer || !view || !view->floating) return 0;
  CMangaViewFloating& floating = *view->floating;
  const int index = document->ActiveIndex();
  CMangaSelect* select = document->ActiveSelect();
  CImageTile8* mask = select && !select->Mask().AllocatedRect().IsNull() ? &select->Mask() : nullptr;
  const NRECT r = floating.FloatingRect();
  Transform t;
  t.free = floating.TransformFree();
  t.perspective = floating.Perspective();
  t.freeZoom = floating.TransformFreeZoom();
  for (int i = 0; i < 4; ++i) t.corners[i] = *floating.TransformV(i);
  t.rot = floating.TransformRot();
  t.zx = floating.TransformZoomX();
  t.zy = floating.TransformZoomY();
  t.za = (t.zx + t.zy) * 0.5;
  t.info.color = TBpp32{0, 0, 0, 255};
  t.info.alpha = 255;
  t.info.sampling = sampling;
  // Only the centre takes this offset, rounded to whole pixels; free corners are used as they
  // come.
  const int rx = Round(floating.TransformOfsX()), ry = Round(floating.TransformOfsY());
  // The lifted pixels go back first, so undo records the layer with them in place, and an
  // unchanged transform leaves by the return below without a step.
  floating.RestoreFloating(layer);
  if (!floating.TransformEnabled()) {
    floating.EndTransform();
    return 0;
  }
  const double cx = r.x + r.w * 0.5, cy = r.y + r.h * 0.5;
  CMangaUndo* undo = hub->Undo();
  if (layer->Type() != layerTypeFolder) {
    ShiftCorners(t, -layer->OffsetX(), -layer->OffsetY());
    // r.x = 100 and r.w = 50 put the centre at 125; with a layer offset of 10 and rx = 5 it
    // becomes 120 in the layer.
    t.x = cx - layer->OffsetX() + rx;
    t.y = cy - layer->OffsetY() + ry;
    const TLayerType type = layer->Type();
    if (type == layerType1 || type == layerType8 || type == layerType32) {
      if (undo) undo->PushUndoLayer(layer, index, "Layer Transform");
      if (type == layerType32) {
        ClearSource(layer->Image32(), *layer, mask, r);
        DrawSource(layer->Image32(), floating.FloatingImage32(0), &FloatLevel32, &floating, t);
      } else if (type == layerType8) {
        ClearSource(layer->Image8(), *layer, mask, r);
        DrawSource(layer->Image8(), floating.FloatingImage8(0), &FloatLevel8, &floating, t);
      } else {
        ClearSource(layer->Image1(), *layer, mask, r);
        t.info.sampling = 0;
        DrawSource<CImageTile1>(layer->Image1(), floating.FloatingImage1(), nullptr, nullptr, t);
      }
      // A move by nothing fits the images to content and canvas again and rebuilds what derives
      // from them.
      layer->Move(0, 0);
    }
  } else {
    int first = -1, last = -1;
    // One lifted copy per layer of the range, or nothing is changed: a
    // half-transformed folder would be worse than none.
    if (!document->FolderRange(index, &first, &last) ||
        floating.folderCopies.size() != size_t(last - first + 1)) {
      floating.EndTransform();
      return 0;
    }
    if (undo) undo->PushUndoRange(*document, first, last, "Layer Transform");
    for (int j = first; j <= last; ++j) {
      CMangaLayer* member = document->LayerAt(j);
      if (!member || !document->LayerVisible(j) || document->LayerLocked(j)) continue;
      // Move at the end of the round may change the member's offset, so the values used for the
      // shift are kept and the same ones taken back; otherwise the next member would get displaced
      // corners.
      const int ofsx = member->OffsetX(), ofsy = member->OffsetY();
      ShiftCorners(t, -ofsx, -ofsy);
      const CMangaLayer& copy = *floating.folderCopies[size_t(j - first)];
      t.x = cx - member->OffsetX() + rx;
      t.y = cy - member->OffsetY() + ry;
      switch (member->Type()) {
        case layerType32:
          TransformMember<CImageTile32, CMipmapTile<CImageTile32, 7>>(*member, member->Image32(), copy.Image32(),
                                                                       mask, r, t, true);
          break;
        case layerType8:
          TransformMember<CImageTile8, CMipmapTile<CImageTile8, 7>>(*member, member->Image8(), copy.Image8(), mask,
                                                                     r, t, true);
          break;
        case layerType1:
          TransformMember<CImageTile1, void>(*member, member->Image1(), copy.Image1(), mask, r, t, false);
          break;
        default: break;
      }
      if (member->Type() == layerType1 || member->Type() == layerType8 || member->Type() == layerType32) {
        member->Move(0, 0);
        member->OnUpdate();
      }
      ShiftCorners(t, ofsx, ofsy);
    }
  }
  CMangaAfter::LayerEdit(view, layer);
  // Last, because the floating images and folder copies were read up to here.
  floating.EndTransform();
  return kUpdateLayerMove;
}

}  // namespace neet
