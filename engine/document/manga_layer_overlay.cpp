/*
 * Keeps a layer's list of placed pictures and frames and paints them, in table order, into one
 * layer-sized image with mipmap levels for the view. New entries get their placement and kind from
 * Insert; a picture's pixels and its own levels must be ready before the redraw, because DrawImage
 * may use a reduced level as its source. Trim and Resolution edit the placements and repaint
 * through Update, so pictures are resampled from their stored pixels and not from an earlier
 * painting. UpdateMoving repaints just part of this state, which stays out of step until Update
 * runs.
 */
#include "engine/document/manga_layer_overlay.h"

#include <cmath>
#include <cstdint>

#include "engine/base/arith.h"
#include "engine/base/units.h"
#include "engine/draw/mesh_transform.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/draw/shape.h"
#include "engine/draw/texmap.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image_filter.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueBlack{0, 0, 0, 255};

// The mipmap level (0 the full size) that a reduction to `scale` is drawn
// from: the smallest k >= 1 with scale > 0.5^(k+1), at most `levels`, or 0
// above 0.5.
int LevelForScale(double scale, int levels) {
  if (scale > 0.5) return 0;
  // bound holds 0.5^(k+1). A scale of 0.3 exceeds 0.25 and stays at level 1; 0.25 itself does not
  // and goes to level 2; 0.1 fails 0.25 and 0.125 and stops at level 3, above 0.0625.
  int k = 1;
  double bound = 0.25;
  // The k test ends the loop for a zero scale. The negated comparison is also true for NaN, which
  // therefore ends at `levels`.
  while (k < levels && !(scale > bound)) {
    ++k;
    bound *= 0.5;
  }
  return k;
}

}  // namespace

CMangaLayerOverlay::CMangaLayerOverlay() {
  m_image.Resize(0, 0);
  // The levels are tied to m_image as their source, so the source has to be set before the levels
  // are sized from it.
  m_mipmap.SetSource(&m_image);
  m_mipmap.Resize();
}

CMangaLayerOverlayData* CMangaLayerOverlay::Insert(int pos, const CMangaLayerOverlayProp& prop, int32_t kind) {
  CMangaLayerOverlayData* m = m_materials.add(pos);
  if (!m) return nullptr;
  m->SetPlacement(prop);
  m->kind = kind;
  return m;
}

void CMangaLayerOverlay::Discard(CMangaLayerOverlayData* m) {
  for (int i = m_materials.count() - 1; i >= 0; --i)
    if (m_materials[i] == m) {
      // The flags and the objects are parallel tables: both must lose the same index, and the
      // selection is put right after that.
      m_materials.flags.erase(i);
      m_materials.objects.erase(i);
      m_materials.select_adjust();
      return;
    }
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddImg(int pos, const CImage32& picture,
                                                   const CMangaLayerOverlayProp& prop, bool redraw) {
  CMangaLayerOverlayData* m = Insert(pos, prop, CMangaLayerOverlayData::kindImage);
  if (!m) return nullptr;
  // A failed copy takes the entry out again, so a null result leaves no picture without pixels in
  // the list.
  if (!m->image.Copy(&picture)) {
    Discard(m);
    return nullptr;
  }
  // The levels come before the redraw, since a material reduced to half size or less is drawn from
  // them.
  m->UpdateMipmap();
  if (redraw) Update();
  return m;
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddImg(const CImage32& picture, const CMangaLayerOverlayProp& prop,
                                                   bool redraw) {
  return AddImg(-1, picture, prop, redraw);
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddImg(const CImageTile32& picture, const CMangaLayerOverlayProp& prop,
                                                   bool redraw) {
  CMangaLayerOverlayData* m = Insert(-1, prop, CMangaLayerOverlayData::kindImage);
  if (!m) return nullptr;
  if (!m->image.Copy(picture)) {
    Discard(m);
    return nullptr;
  }
  m->UpdateMipmap();
  if (redraw) Update();
  return m;
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddFrame(int pos, const CMangaLayerOverlayProp& prop, bool rect,
                                                     bool redraw) {
  // A frame has no pixels to copy, so a full table is the failure handled here and nothing has to
  // be discarded.
  CMangaLayerOverlayData* m =
      Insert(pos, prop, rect ? CMangaLayerOverlayData::kindFrameRect : CMangaLayerOverlayData::kindFramePoly);
  if (m && redraw) Update();
  return m;
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddFrame(const CMangaLayerOverlayProp& prop, bool rect, bool redraw) {
  return AddFrame(-1, prop, rect, redraw);
}

bool CMangaLayerOverlay::Copy(const CMangaLayerOverlay& other) {
  // Without this test, copying a list onto itself would clear the source before reading it.
  if (&other == this) return true;
  m_materials.clear();
  bool copied = true;
  for (int i = 0; i < other.m_materials.count() && copied; ++i) {
    const CMangaLayerOverlayData* source = other.m_materials[i];
    CMangaLayerOverlayData* m = m_materials.add(-1);
    if (!m) {
      copied = false;
      break;
    }
    m->CopyPlacement(*source);
    // Frames are complete once their placement and kind are copied; the steps below concern
    // pixels.
    if (source->kind != CMangaLayerOverlayData::kindImage) continue;
    if (!m->image.Copy(source->image)) {
      Discard(m);
      copied = false;
      break;
    }
    // The finished levels are taken over instead of being computed again from the picture.
    m->mipmap.Copy(source->mipmap);
  }
  // Resize stands first in the && so that it runs even after a failed copy; the materials that did
  // arrive are then drawn at the new size.
  copied = Resize(other.Width(), other.Height()) && copied;
  Update();
  return copied;
}

bool CMangaLayerOverlay::Resize(int w, int h) {
  const bool sized = m_image.Resize(w, h);
  // The levels are resized even when the image could not be, so they follow whatever size it now
  // has; `sized` carries the first result into the return value.
  return m_mipmap.Resize() && sized;
}

void CMangaLayerOverlay::Update() {
  m_image.Clear();
  // Painting in rising index order puts later materials on top. The hit tests below walk the table
  // backwards to match this.
  for (int i = 0; i < m_materials.count(); ++i) {
    CMangaLayerOverlayData* m = m_materials[i];
    switch (m->kind) {
      case CMangaLayerOverlayData::kindImage:
        DrawImage(m);
        break;
      case CMangaLayerOverlayData::kindFrameRect:
        DrawFrameRect(m);
        break;
      case CMangaLayerOverlayData::kindFramePoly:
        DrawFramePoly(m);
        break;
      default:
        break;
    }
  }
  // The levels are derived from the finished painting, so this has to follow the last draw.
  UpdateMipmapFast(m_mipmap);
}

void CMangaLayerOverlay::Clear() {
  m_materials.clear();
  Update();
}

void CMangaLayerOverlay::Trim(int dx, int dy, int w, int h) {
  for (int i = 0; i < m_materials.count(); ++i) {
    CMangaLayerOverlayData* m = m_materials[i];
    // The fields of all three kinds are moved without testing the kind. Cutting 10 columns off the
    // left passes dx = -10, and a centre at x = 50 goes to 40.
    m->x += dx;
    m->y += dy;
    m->x0 += dx;
    m->y0 += dy;
    m->x1 += dx;
    m->y1 += dy;
    for (auto& p : m->points) p += CVector2<double>(dx, dy);
  }
  Resize(w, h);
  Update();
}

void CMangaLayerOverlay::Resolution(double sx, double sy) {
  for (int i = 0; i < m_materials.count(); ++i) {
    CMangaLayerOverlayData* m = m_materials[i];
    m->x *= sx;
    m->y *= sy;
    m->mulx *= sx;
    m->muly *= sy;
    m->x0 *= sx;
    m->x1 *= sx;
    m->y0 *= sy;
    m->y1 *= sy;
    for (auto& p : m->points) p.Set(p.x * sx, p.y * sy);
  }
  // The new size is worked out from the current image, so it must be read before Resize. A width
  // of 101 at sx = 0.5 gives 50.5, rounded to 51.
  int32_t w = TruncToInt32(std::round(Width() * sx));
  int32_t h = TruncToInt32(std::round(Height() * sy));
  ForceResolution(w, h);
  Resize(w, h);
  Update();
}

void CMangaLayerOverlay::DrawImage(CMangaLayerOverlayData* m) {
  if (!m) return;
  int ix = 0, iy = 0;
  // A centre that is out of range or NaN has no usable pixel position, so the material is skipped.
  if (!m->DrawnCentre(ix, iy)) return;
  if (m->IsNormal()) {
    CBltInfo<TBpp32> info;
    info.type = bltNormalDA;
    info.alpha = 255;
    // Half the size is an integer division: a picture 5 wide centred at pixel 10 starts at column
    // 8.
    m_image.Blt(&info, ix - m->image.Width() / 2, iy - m->image.Height() / 2, m->image, 0, 0, m->image.Width(),
                m->image.Height());
    return;
  }
  // A mirrored axis (negative scale) reduces as much as an unmirrored one.
  const int k = LevelForScale((std::fabs(m->mulx) + std::fabs(m->muly)) * 0.5, kLevels);
  const CImageTile32* source = k == 0 ? &m->image : m->mipmap.Level(k);
  if (!source) return;
  // Level k is 2^-k of the full size, so dividing the scales by f makes up for the smaller source.
  // Scales of 0.3 choose level 1, f is 0.5, and the half-size picture is drawn at 0.6.
  const double f = std::ldexp(1.0, -k);
  CTexmapInfo info;
  info.color = kOpaqueBlack;
  info.alpha = 255;
  info.sampling = 1;
  Texmap(&m_image, ix, iy, m->rot, m->mulx / f, m->muly / f, source, 0, 0, source->Width(), source->Height(), &info);
}

void CMangaLayerOverlay::DrawFrame(CMangaLayerOverlayData* m, const std::vector<CVector2<double>>& outline) {
  // The band consists of outlines built from the frame's corners and its width fw. Filled
  // together, they leave the middle open; the covered case fills a single outline, so no hole is
  // cut.
  CShape2 band;
  band.Frame(outline, m->fw, true);
  CPolygonInfo info;
  // A border that meets itself in the middle fills the whole frame.
  if (FrameFillsInside(band.outlines))
    FillPolygon_(&m_image, band.outlines[1], m->color, 255, &info);
  else
    FillPolygon_(&m_image, band.outlines, m->color, 255, &info);
}

void CMangaLayerOverlay::DrawFrameRect(CMangaLayerOverlayData* m) {
  if (!m) return;
  // The corners go round the rectangle; taken row by row, the outline would cross itself.
  DrawFrame(m, {{m->x0, m->y0}, {m->x1, m->y0}, {m->x1, m->y1}, {m->x0, m->y1}});
}

void CMangaLayerOverlay::DrawFramePoly(CMangaLayerOverlayData* m) {
  if (!m) return;
  DrawFrame(m, m->points);
}

void CMangaLayerOverlay::UpdateMoving(double zoom) {
  const int b = LevelForScale(zoom, kLevels);
  CImageTile32* target = m_mipmap.Level(b);
  if (!target) return;
  // Positions and scales shrink with the target level. Zoom 0.2 picks level 2, so f is 0.25: a
  // centre at x = 400 lands at 100 and a scale of 0.8 becomes 0.2. The source remains the
  // full-size picture.
  const double f = std::ldexp(1.0, -b);
  target->Clear();
  CTexmapInfo info;
  info.color = kOpaqueBlack;
  info.alpha = 255;
  info.sampling = 0;
  for (int i = 0; i < m_materials.count(); ++i) {
    const CMangaLayerOverlayData* m = m_materials[i];
    if (m->kind != CMangaLayerOverlayData::kindImage) continue;
    Texmap(target, TruncToInt32(m->x * f), TruncToInt32(m->y * f), m->rot, m->mulx * f, m->muly * f, &m->image, 0, 0,
           m->image.Width(), m->image.Height(), &info);
  }
  // The next smaller level is rebuilt from the one just drawn; the last level has none below it.
  // The other levels keep their earlier contents.
  if (b < kLevels) m_mipmap.CreateMipmap(m_mipmap.Level(b + 1), target);
}

bool CMangaLayerOverlay::ExistsFrame() const {
  for (int i = 0; i < m_materials.count(); ++i)
    if (m_materials[i]->kind == CMangaLayerOverlayData::kindFrameRect ||
        m_materials[i]->kind == CMangaLayerOverlayData::kindFramePoly)
      return true;
  return false;
}

bool CMangaLayerOverlay::IsInside(int px, int py, int* index) const {
  for (int i = m_materials.count() - 1; i >= 0; --i)
    if (m_materials[i]->IsInside(px, py)) {
      if (index) *index = i;
      return true;
    }
  if (index) *index = -1;
  return false;
}

TBpp32 CMangaLayerOverlay::GetPixel(int px, int py, int* index) const {
  // Starts as a zero pixel, which is the answer for an empty list.
  TBpp32 pixel{};
  for (int i = m_materials.count() - 1; i >= 0; --i) {
    pixel = m_materials[i]->GetPixel(px, py);
    // Transparent pixels let the search go on to the material below, unlike IsInside, which stops
    // at the first outline holding the point.
    if (pixel.a != 0) {
      if (index) *index = i;
      return pixel;
    }
  }
  if (index) *index = -1;
  return pixel;
}

bool CMangaLayerOverlay::CanResetMul() const {
  // With no current material the lookup yields null, which the return line turns into false.
  const CMangaLayerOverlayData* m = m_materials.at(m_materials.current());
  return m && (m->mulx != 1.0 || m->muly != 1.0);
}

bool CMangaLayerOverlay::CanResetRot() const {
  const CMangaLayerOverlayData* m = m_materials.at(m_materials.current());
  return m && m->rot != 0.0;
}

void CMangaLayerOverlay::ConvertGrey() {
  for (int i = 0; i < m_materials.count(); ++i) {
    CMangaLayerOverlayData* m = m_materials[i];
    if (m->kind != CMangaLayerOverlayData::kindImage) continue;
    for (int r = 0; r < m->image.TilesDown(); ++r)
      for (int c = 0; c < m->image.TilesAcross(); ++c)
        if (CImage32* tile = m->image.TileGet(c, r)) tile->Filter(filterGrey, TBpp32{});
    // Without this the reduced levels would keep their colours, and a shrunken material would
    // still be drawn in colour.
    m->UpdateMipmap();
  }
}

size_t CMangaLayerOverlay::Size() const {
  size_t bytes = 0;
  // Counts what the materials hold; the layer-sized material image and its levels are left out.
  for (int i = 0; i < m_materials.count(); ++i) bytes += m_materials[i]->Size();
  return bytes;
}

}  // namespace neet
