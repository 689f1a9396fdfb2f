/*
 * Lifts the selected part of the active layer, or its content when nothing is selected, into a
 * floating image that can be moved or transformed. BeginMovePart and StartTransform both go
 * through CreateFloating, which sets rect, liftX and liftY, fills the floating and backup images
 * and cuts the source if asked. A move keeps its pending offset in moveX and moveY, which
 * EndMovePart reads for the paste, while CancelMovePart puts the backup back. A transform is held
 * either as offset, zoom and rotation or, in free mode, as four corners. The moveActive and
 * transformMode flags block a second lift while one is pending.
 */
#include "engine/view/manga_view_floating.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/shape.h"
#include "engine/image/blend_ops.h"
#include "engine/image/span_fill.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Blend codes of one depth: keep masks the floating image by the selection
// (pixels outside vanish, soft edges weaken); erase cuts the selection from
// the layer.
struct TDepthBlends {
  TBltType keep;
  TBltType erase;
};
constexpr TDepthBlends kBlends32{bltEraseAlphaOutside, bltEraseAlpha};
// These codes serve 1-bit images as well; ForDepth and CreateFloating pass them for layerType1.
constexpr TDepthBlends kBlends8{bltEraseOutside, bltErase};

// Calls f(image, erase blend) with the image of the layer's depth; false
// for kinds that have no single depth of pixels.
template <class F>
bool ForDepth(CMangaLayer& layer, F&& f) {
  switch (layer.Type()) {
    case layerType32:
      f(layer.Image32(), kBlends32.erase);
      return true;
    case layerType8:
      f(layer.Image8(), kBlends8.erase);
      return true;
    case layerType1:
      f(layer.Image1(), kBlends8.erase);
      return true;
    default:
      return false;
  }
}

// Another layer's image of the same depth as image.
CImageTile32& SameDepth(CMangaLayer& layer, const CImageTile32&) { return layer.Image32(); }
// The second parameter only picks the overload, and its pixels are not read. The layer must be of
// the matching type, as the folder copies are after SetType.
CImageTile8& SameDepth(CMangaLayer& layer, const CImageTile8&) { return layer.Image8(); }
CImageTile1& SameDepth(CMangaLayer& layer, const CImageTile1&) { return layer.Image1(); }

// A selection object whose mask has no allocated tiles counts as no selection, and the callers
// then work on the layer's whole content.
bool HasSelection(const CMangaSelect* select) {
  return select != nullptr && !select->Mask().AllocatedRect().IsNull();
}

bool IsEmpty(const NRECT& r) { return r.w <= 0 || r.h <= 0; }

// Grows a non-empty rectangle; an empty one stays as it is.
void Grow(NRECT& r, int dx, int dy) {
  if (!IsEmpty(r)) r.Extend(dx, dy);
}

template <class Tile>
void BlitTiles(Tile& dst, int dx, int dy, Tile& src, int sx, int sy, int w, int h, TBltType type) {
  CBltInfo<typename Tile::PixelType> info;
  info.type = type;
  dst.Blt(&info, dx, dy, src, sx, sy, w, h);
}

// The selection mask laid onto an image of any depth, mask pixel (0, 0) at
// (dx, dy) of the image.
template <class Tile>
void BlitMask(Tile& dst, int dx, int dy, CImageTile8& mask, TBltType type) {
  CBltInfo<typename Tile::PixelType> info;
  info.type = type;
  BltTT(&info, dst, dx, dy, mask, 0, 0, mask.Width(), mask.Height());
}

template <class Tile>
void FillZero(Tile& image, int x, int y, int w, int h) {
  CFillInfo<typename Tile::PixelType> info;
  info.kind = 0;
  image.Fill(&info, x, y, w, h);
}

// Masks a floating image whose origin is document point (r.x, r.y): the
// mask covers the canvas only, so the parts of the image beyond the canvas
// (padding at its edge) lie outside the selection and are cleared too.
template <class Tile>
void MaskFloating(Tile& floating, const NRECT& r, CImageTile8& mask, TBltType keep) {
  BlitMask(floating, -r.x, -r.y, mask, keep);
  // With a canvas 100 wide, r.x = −2 and r.w = 106, the mask starts at column 2 of the floating
  // image. Then left is 2 and right is −2 + 106 − 100 = 4, so columns 0–1 and 102–105 are zeroed.
  const int left = std::max(0, -r.x);
  const int top = std::max(0, -r.y);
  const int right = std::max(0, r.x + r.w - mask.Width());
  const int bottom = std::max(0, r.y + r.h - mask.Height());
  if (left > 0) FillZero(floating, 0, 0, left, r.h);
  if (top > 0) FillZero(floating, 0, 0, r.w, top);
  if (right > 0) FillZero(floating, r.w - right, 0, right, r.h);
  if (bottom > 0) FillZero(floating, 0, r.h - bottom, r.w, bottom);
}

// Resizes every level for the floating image and rebuilds them all.
template <class Mip>
void RebuildReduced(Mip& reduced) {
  reduced.Resize();
  UpdateMipmapFast(reduced);
}

// The floating image of one depth from the layer's image: a copy of the
// lifted rectangle, the backup taken before the selection masks it.
template <class Tile, class Mip>
void LiftDepth(Tile& source, Tile& floating, Tile& backup, Mip& reduced, CMangaSelect* select, bool selected,
               const NRECT& r, int liftX, int liftY, TBltType keep) {
  floating.Resize(r.w, r.h);
  BlitTiles(floating, 0, 0, source, liftX, liftY, r.w, r.h, bltOr);
  // RestoreFloating writes the whole rectangle back, so the backup has to include the unselected
  // pixels that MaskFloating is about to remove from the floating image.
  backup.Copy(floating);
  if (selected) MaskFloating(floating, r, select->Mask(), keep);
  RebuildReduced(reduced);
}

// Pastes an 8-bit floating image with "over" for coverage values:
// d = s + d·(255 − s)/255, so a weaker source never lowers what is there and
// two coverages combine instead of mixing their bits.
void PasteOver8(CImageTile8& dst, int dx, int dy, CImageTile8& src) {
  TClipSize sourceSize{src.Width(), src.Height()};
  TClipSize destinationSize{dst.Width(), dst.Height()};
  TClipBltInfo c{0, 0, src.Width(), src.Height(), dx, dy};
  if (!ClipBltInfo(&sourceSize, &destinationSize, &c)) return;
  const CImageTile8::LineCache srcLine(src);
  const CImageTile8::LineCache dstLine(dst);
  TBpp8* srcCache = srcLine.Row();
  TBpp8* dstCache = dstLine.Row();
  for (int i = 0; i < c.h; ++i) {
    const int sy = c.sy + i;
    const int row = c.dy + i;
    // Source rows without tiles are skipped before the destination row is fetched, so they leave
    // the destination alone.
    if (!src.IsLineAllocated(c.sx, sy, c.w)) continue;
    const TBpp8* s = src.CachePush(srcCache, c.sx, sy, c.w);
    TBpp8* d = dst.CachePush(dstCache, c.dx, row, c.w);
    if (!s || !d) continue;
    for (int k = 0; k < c.w; ++k) {
      // The row pointers are indexed by absolute x, which is why the clipped start is added to k
      // on both sides.
      const uint32_t sv = s[c.sx + k].v;
      if (sv == 0) continue;
      TBpp8& out = d[c.dx + k];
      // With a source of 51 over 100 the result is 51 + 100·204/255 = 131. The sum cannot exceed
      // 255, so the narrowing cast loses nothing.
      out.v = uint8_t(sv + Div255(out.v * (255 - sv)));
    }
    dst.CachePop(d, c.dx, row, c.w);
  }
}

double Distance(const CVector2<double>& a, const CVector2<double>& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The document's rounding of a pending offset.
int RoundOffset(double v) { return int(std::floor(v + 0.5)); }

}  // namespace

CMangaViewFloating::CMangaViewFloating(CMangaView* owner) : view(owner) {
  // The reduced images are tied to the member images once here; later lifts only resize and
  // rebuild them.
  reduced32.SetSource(&floating32);
  reduced8.SetSource(&floating8);
  reduced1.SetSource(&floating1);
  reduced32.Resize();
  reduced8.Resize();
  reduced1.Resize();
}

CMangaViewFloating::~CMangaViewFloating() = default;

CMangaLayer* CMangaViewFloating::ActiveLayer() const {
  return view && view->engine ? view->engine->ActiveLayer() : nullptr;
}

CMangaSelect* CMangaViewFloating::ActiveSelect() const {
  return view && view->engine ? view->engine->ActiveSelect() : nullptr;
}

// Removes the lifted pixels from a raster layer, through the mask if there is a selection and as a
// plain rectangle otherwise. The rectangle case relies on rect, liftX and liftY, so CreateFloating
// must have set them first. Kinds without a single pixel depth are left alone.
void CMangaViewFloating::EraseSource(CMangaLayer* layer, CMangaSelect* select, bool selected) {
  // The mask is in document coordinates, so its origin lies at minus the layer's offset: with an
  // offset of 30, document column 50 is layer column 20.
  const int ox = -layer->OffsetX();
  const int oy = -layer->OffsetY();
  ForDepth(*layer, [&](auto& image, TBltType erase) {
    if (selected)
      BlitMask(image, ox, oy, select->Mask(), erase);
    else
      FillZero(image, liftX, liftY, rect.w, rect.h);
  });
}

// Resets the move and transform state, chooses the rectangle, copies the pixels and cuts only at
// the end, so that the floating image and the backup come from the uncut layer. Both callers pass
// the active layer.
void CMangaViewFloating::CreateFloating(CMangaLayer* layer, CMangaSelect* select, bool cut_, bool pad) {
  if (layer == nullptr) return;
  cut = cut_;
  ofsX = ofsY = 0;
  rot = 0;
  zoomX = zoomY = 1;
  freeTransform = false;
  moveX = moveY = 0;

  const bool selected = HasSelection(select);
  NRECT r;
  if (selected) {
    // Mask coordinates are already document coordinates, so no layer offset is added here, unlike
    // for the layer content below.
    r = select->Mask().AllocatedRectDetail();
  } else {
    if (layer->Type() == layerTypeFolder) {
      // Already in document coordinates.
      if (view && view->engine) r = view->engine->FolderRect();
    } else {
      // The content of a raster layer; other kinds give an empty rectangle
      // at the layer's offset.
      ForDepth(*layer, [&](auto& image, TBltType) { r = image.AllocatedRectDetail(); });
      r.x += layer->OffsetX();
      r.y += layer->OffsetY();
    }
  }
  if (IsEmpty(r)) {
    // Negative sizes become zero because the width and height go on to Resize.
    r.w = std::max(r.w, 0);
    r.h = std::max(r.h, 0);
  } else if (pad) {
    r.Extend(1, 1);
    r.Align(2);
  }
  rect = r;
  // The same corner in layer coordinates, kept for the cut and for the paste in EndMovePart.
  liftX = r.x - layer->OffsetX();
  liftY = r.y - layer->OffsetY();
  // A 1-bit image of an earlier lift must not stand for this one: the
  // reduced levels are chosen by whether it has a size.
  if (layer->Type() != layerType1) {
    floating1.Resize(0, 0);
    reduced1.Resize();
  }

  switch (layer->Type()) {
    case layerType32:
      LiftDepth(layer->Image32(), floating32, backup32, reduced32, select, selected, r, liftX, liftY, kBlends32.keep);
      break;
    case layerType8:
      LiftDepth(layer->Image8(), floating8, backup8, reduced8, select, selected, r, liftX, liftY, kBlends8.keep);
      break;
    case layerType1:
      LiftDepth(layer->Image1(), floating1, backup1, reduced1, select, selected, r, liftX, liftY, kBlends8.keep);
      break;
    case layerTypeFolder: {
      CMangaEngine* doc = view ? view->engine : nullptr;
      if (doc == nullptr) return;
      CImageTile32 flat;
      doc->Raster().RasterizeFolderForTransform(&flat, layer);
      floating32.Resize(r.w, r.h);
      // The flattened folder is in document coordinates.
      BlitTiles(floating32, 0, 0, flat, r.x, r.y, r.w, r.h, bltOr);
      if (selected) MaskFloating(floating32, r, select->Mask(), kBlends32.keep);
      RebuildReduced(reduced32);
      // Copies from an earlier lift must go, since RestoreFloating writes back whatever is in this
      // list. Without a cut the list stays empty and a folder restore changes nothing.
      folderCopies.clear();
      int first = -1, last = -1;
      // The range is looked up from the active index and not from the layer argument, so the two
      // must denote the same folder. The loop below includes both first and last.
      if (cut && !IsEmpty(r) && doc->FolderRange(doc->ActiveIndex(), &first, &last)) {
        for (int i = first; i <= last; ++i) {
          CMangaLayer* member = doc->LayerAt(i);
          if (member == nullptr) continue;
          auto copy = std::make_unique<CMangaLayer>();
          copy->SetType(member->Type());
          // RestoreFloating finds the layer to restore by this ID, so it does not depend on the
          // layer's index staying the same.
          copy->SetID(member->ID());
          // mx and my place the lifted rectangle in the member's own coordinates for the refresh,
          // while ox and oy place the mask. Each member has its own offset, so both pairs are
          // computed per member.
          const int mx = r.x - member->OffsetX();
          const int my = r.y - member->OffsetY();
          const int ox = -member->OffsetX();
          const int oy = -member->OffsetY();
          const bool bitmap = ForDepth(*member, [&](auto& image, TBltType erase) {
            // The whole member image is saved before the erase below, which without a selection
            // clears all of it and not just the rectangle.
            SameDepth(*copy, image).Copy(image);
            if (selected)
              BlitMask(image, ox, oy, select->Mask(), erase);
            else
              image.Clear();
          });
          // Members without pixels are listed too; on restore ForDepth returns false for them and
          // they are passed over.
          folderCopies.push_back(std::move(copy));
          // An emptied image may have held pixels outside the rectangle
          // (hidden or locked members): everything derived is refreshed.
          if (bitmap && !selected)
            member->OnUpdate();
          else if (bitmap)
            member->OnUpdate(mx, my, r.w, r.h);
        }
      }
      // The members were cut in the loop, so the single-layer cut at the end must not run for a
      // folder.
      return;
    }
    default:
      return;
  }
  if (cut && !IsEmpty(r)) {
    EraseSource(layer, select, selected);
    layer->OnUpdate(liftX, liftY, r.w, r.h);
  }
}

// Undoes the cut by copying the backup over the lifted rectangle, or for a folder by copying back
// each saved member image. Anything drawn inside the rectangle since the lift is overwritten. It
// must run before ClearFloatingData, which empties the backups.
void CMangaViewFloating::RestoreFloating(CMangaLayer* layer) {
  if (layer == nullptr) return;
  // Computed from the layer's present offset and not from liftX, so the pixels return to the same
  // document position.
  const int x = rect.x - layer->OffsetX();
  const int y = rect.y - layer->OffsetY();
  switch (layer->Type()) {
    case layerType32:
      BlitTiles(layer->Image32(), x, y, backup32, 0, 0, backup32.Width(), backup32.Height(), bltCopy);
      break;
    case layerType8:
      BlitTiles(layer->Image8(), x, y, backup8, 0, 0, backup8.Width(), backup8.Height(), bltCopy);
      break;
    case layerType1:
      BlitTiles(layer->Image1(), x, y, backup1, 0, 0, backup1.Width(), backup1.Height(), bltCopy);
      break;
    case layerTypeFolder: {
      CMangaEngine* doc = view ? view->engine : nullptr;
      if (doc == nullptr) return;
      for (const auto& copy : folderCopies) {
        for (int i = 0; i < doc->LayerNum(); ++i) {
          CMangaLayer* target = doc->LayerAt(i);
          if (target->ID() != copy->ID()) continue;
          // Restores the full image of the member, so the refresh covers the whole layer and not
          // only the lifted rectangle.
          if (ForDepth(*target, [&](auto& image, TBltType) { image.Copy(SameDepth(*copy, image)); }))
            target->OnUpdate();
        }
      }
      return;
    }
    default:
      return;
  }
  if (!IsEmpty(rect)) layer->OnUpdate(x, y, rect.w, rect.h);
}

// Drops the pixels and the mode flags but leaves rect, the pending offset and the transform
// values, which stay readable until the next CreateFloating resets them.
void CMangaViewFloating::ClearFloatingData() {
  floating32.Clear();
  floating8.Clear();
  floating1.Clear();
  backup32.Clear();
  backup8.Clear();
  backup1.Clear();
  reduced32.Clear();
  reduced8.Clear();
  reduced1.Clear();
  folderCopies.clear();
  moveActive = false;
  transformMode = false;
}

void CMangaViewFloating::BeginMovePart(bool cut_) {
  CMangaLayer* layer = ActiveLayer();
  // A second lift during a pending one would replace the backup with a copy of the already cut
  // layer, and cancelling could no longer bring the pixels back.
  if (layer == nullptr || moveActive || transformMode) return;
  CreateFloating(layer, ActiveSelect(), cut_, false);
  moveActive = true;
}

// When constrained, only the larger of the two offsets survives: with moveX = 3 and moveY = −8
// this gives 0 and MovePartOfsY gives −8. The comparison is strict, so equal sizes such as 5 and 5
// keep both and the move stays diagonal.
double CMangaViewFloating::MovePartOfsX(bool constrain) const {
  return constrain && std::fabs(moveY) > std::fabs(moveX) ? 0.0 : moveX;
}

double CMangaViewFloating::MovePartOfsY(bool constrain) const {
  return constrain && std::fabs(moveX) > std::fabs(moveY) ? 0.0 : moveY;
}

// The area touched by the pending move, in layer coordinates, or in document coordinates when
// layer is null.
NRECT CMangaViewFloating::RangeMovePart(const CMangaLayer* layer, bool constrain) const {
  NRECT r = rect;
  if (layer != nullptr) {
    r.x -= layer->OffsetX();
    r.y -= layer->OffsetY();
  }
  const double dx = MovePartOfsX(constrain);
  const double dy = MovePartOfsY(constrain);
  // After a cut both the hole and the new position have to be covered, so the rectangle grows by
  // the distance. Without a cut the source is unchanged and shifting the rectangle is enough.
  if (cut) {
    Grow(r, int(std::fabs(dx)), int(std::fabs(dy)));
  } else {
    r.x += int(dx);
    r.y += int(dy);
  }
  // The offsets above are truncated while EndMovePart rounds, so 7.6 counts as 7 here and 8 there;
  // the extra pixels cover the difference.
  Grow(r, 2, 2);
  return r;
}

void CMangaViewFloating::EndMovePart() {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return;
  const bool shift = view->engine->IsShiftKeyDown();
  // The same constraint as MovePartOfsX, but decided by the Shift key at the moment the move ends,
  // and rounded to whole pixels because the paste is not resampled.
  const int dx = shift && std::fabs(moveY) > std::fabs(moveX) ? 0 : RoundOffset(moveX);
  const int dy = shift && std::fabs(moveX) > std::fabs(moveY) ? 0 : RoundOffset(moveY);
  if (dx != 0 || dy != 0) {
    CMangaSelect* select = ActiveSelect();
    const bool selected = HasSelection(select);
    // In layer coordinates: a lift from column 20 moved by 7.6 lands at column 28.
    const int x = liftX + dx;
    const int y = liftY + dy;
    const bool bitmap = layer->TypeBitmap();
    if (cut && bitmap && !IsEmpty(rect)) EraseSource(layer, select, selected);
    switch (layer->Type()) {
      case layerType32:
        BlitTiles(layer->Image32(), x, y, floating32, 0, 0, floating32.Width(), floating32.Height(), bltNormalDA);
        break;
      case layerType8:
        PasteOver8(layer->Image8(), x, y, floating8);
        break;
      case layerType1:
        BlitTiles(layer->Image1(), x, y, floating1, 0, 0, floating1.Width(), floating1.Height(), bltOr);
        break;
      default:
        break;
    }
  }
  ClearFloatingData();
}

// Restores first and clears second, since clearing empties the backups. The active layer is looked
// up again here, so it must still be the one that was lifted.
void CMangaViewFloating::CancelMovePart() {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return;
  RestoreFloating(layer);
  ClearFloatingData();
}

// Transforms lift with both the cut and the padding. False means that nothing was lifted, which
// keeps BeginTransformFree from overwriting the corners of a pending transform.
bool CMangaViewFloating::StartTransform() {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr || moveActive || transformMode) return false;
  CreateFloating(layer, ActiveSelect(), true, true);
  transformMode = true;
  return true;
}

void CMangaViewFloating::BeginTransform() { StartTransform(); }

void CMangaViewFloating::BeginTransformFree() {
  if (!StartTransform()) return;
  // Set after the lift because CreateFloating resets the flag; the corners also need the new rect
  // and the neutral zoom and rotation.
  freeTransform = true;
  StoreTransformV();
}

bool CMangaViewFloating::TransformEnabled() const {
  // Exact comparison works because CreateFloating assigns these same neutral values. Free mode
  // counts as enabled even if no corner has moved.
  return ofsX != 0 || ofsY != 0 || rot != 0 || zoomX != 1 || zoomY != 1 || freeTransform;
}

// Turns offset, zoom and rotation into corners: each is scaled about the centre, rotated, then
// moved. The order is top left, top right, bottom right, bottom left before rotation. An untouched
// rect at (10, 20) sized 40 by 20 has its centre at (30, 30) and gives (10, 20), (50, 20), (50,
// 40), (10, 40).
void CMangaViewFloating::StoreTransformV() {
  // Whole-number halves: an odd width of 11 would place the corners only 10 apart.
  const int hw = rect.w / 2;
  const int hh = rect.h / 2;
  const double c = std::cos(rot);
  const double s = std::sin(rot);
  const double mx = rect.x + hw + ofsX;
  const double my = rect.y + hh + ofsY;
  const double unrotated[4][2] = {{double(-hw), double(-hh)}, {double(hw), double(-hh)},
                                  {double(hw), double(hh)}, {double(-hw), double(hh)}};
  for (int i = 0; i < 4; ++i) {
    const double x = unrotated[i][0] * zoomX;
    const double y = unrotated[i][1] * zoomY;
    corners[i].Set(x * c - y * s + mx, x * s + y * c + my);
  }
}

// The mean of the four corners, which stays defined when they have been dragged out of a
// rectangle.
void CMangaViewFloating::TransformVCenter(double* x, double* y) const {
  double sx = 0, sy = 0;
  for (const auto& v : corners) {
    sx += v.x;
    sy += v.y;
  }
  if (x) *x = sx / 4;
  if (y) *y = sy / 4;
}

// Turns the stored corners in place about (cx, cy), so successive calls add up. The rot value is
// not changed.
void CMangaViewFloating::TransformVRotate(double cx, double cy, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (auto& v : corners) {
    const double x = v.x - cx;
    const double y = v.y - cy;
    v.Set(x * c - y * s + cx, x * s + y * c + cy);
  }
}

void CMangaViewFloating::SetTransformRot(double angle) {
  if (angle < 0) angle += kTwoPi;
  // A separate test and not an else: a tiny negative angle plus a full turn can round to exactly
  // kTwoPi, which this brings back to 0. Only one turn is corrected each way, so the input should
  // lie between −kTwoPi and twice kTwoPi.
  if (angle >= kTwoPi) angle -= kTwoPi;
  rot = angle;
}

// Average length of the two diagonals relative to the lifted rectangle's diagonal. For a 30 by 40
// rect the base is 50, so diagonals of 100 and 100 give 2. An empty rect or fully collapsed
// corners give 1, which avoids a division by zero and a zero factor.
double CMangaViewFloating::TransformFreeZoom() const {
  const double d = std::sqrt(double(rect.w) * rect.w + double(rect.h) * rect.h);
  if (d == 0) return 1;
  const double m = (Distance(corners[0], corners[2]) + Distance(corners[1], corners[3])) * 0.5;
  return m == 0 ? 1 : m / d;
}

void CMangaViewFloating::GetTransformAnchor8(std::vector<CVector2<double>>& out) const {
  // The offset is rounded to whole pixels as in RoundOffset, so the anchors move in pixel steps: x
  // = 10, width 40 and an offset of 2.6 give a centre of 33.
  const double cx = rect.x + rect.w * 0.5 + std::floor(ofsX + 0.5);
  const double cy = rect.y + rect.h * 0.5 + std::floor(ofsY + 0.5);
  CShape shape;
  shape.Rect8(cx, cy, rect.w * zoomX, rect.h * zoomY, rot);
  out = std::move(shape.points);
}

// Replaces the contents of out with the free-mode corners in their stored order, so index i in out
// is corner i.
void CMangaViewFloating::GetTransformAnchor4(std::vector<CVector2<double>>& out) const {
  out.assign(std::begin(corners), std::end(corners));
}

}  // namespace neet
