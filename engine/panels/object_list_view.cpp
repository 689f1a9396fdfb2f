/*
 * Composes the panel picture for the active layer and maps list pixels back to object indexes.
 * Draw chooses between object rows and raster information. For rows, UpdateViewVector has DrawRow
 * paint one row at a time into the shared row_ buffer and blends it into image_ before the next
 * row overwrites it. Hover and drop place are worked out anew at each drawing from the stored
 * pointer, press and scroll values, so those have to be up to date before a redraw.
 */
#include "engine/panels/object_list_view.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/base/system_services.h"
#include "engine/base/ui_style.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/circle_plain.h"
#include "engine/image/tile_blit.h"
#include "engine/panels/object_list_text.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

constexpr TBpp32 kGround = Bpp32(0xff808080);  // panel ground and swatch rims
constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kCheckerGrey = Bpp32(0xffe0e0e0);

// Opacities.
constexpr uint8_t kSelectedRow = 64;
constexpr uint8_t kCurrentRow = 128;
constexpr uint8_t kHoveredRow = 24;
constexpr uint8_t kColumnFrame = 128;
constexpr uint8_t kEyeOuter = 64;
constexpr uint8_t kEyeInner = 96;
constexpr uint8_t kColumnTint = 12;
constexpr uint8_t kDraggedRow = 64;
constexpr uint8_t kCutRow = 196;
// Rows between the dragged row and its drop place open by this much.
constexpr int kDragShift = 10;

// Drops the stored alpha, so that a half-transparent object still shows its plain colour in the
// swatch and the thumbnail.
TBpp32 Opaque(TBpp32 c) {
  c.a = 255;
  return c;
}

// A swatch: an 8 × 8 square of the colour in a 10 × 10 grey square at (x, y).
void Swatch(CImage32& row, int x, int y, TBpp32 colour) {
  row.Fill(x, y, 10, 10, kGround);
  row.Fill(x + 1, y + 1, 8, 8, Opaque(colour));
}

}  // namespace

void CMangaViewObject::SetLayerIcon(const CImage32* icon, int slot) {
  if (slot >= 0 && slot < kIconSlots) icons_[slot] = icon;
}

CMangaViewObject::Objects* CMangaViewObject::ActiveObjects(CMangaView* view) {
  return view && view->engine ? view->engine->ActiveVectors() : nullptr;
}

void CMangaViewObject::UpdateView(platform::ImageDisplay* window, CMangaView* view) {
  Draw(view);
  if (window) image_.Display(window, 0, 0);
}

// The kind is reset first, so the early return without a document leaves shownNothing. A document
// without an active layer still counts as shownRaster, with only the ground drawn.
void CMangaViewObject::Draw(CMangaView* view) {
  shownKind_ = shownNothing;
  image_.Fill(kGround);
  if (!view || !view->engine) return;
  const CMangaEngine& doc = *view->engine;
  if (const Objects* objects = doc.ActiveVectors()) {
    UpdateViewVector(objects);
    shownKind_ = shownObjects;
    return;
  }
  static const CDither kDefaultDither;
  const CDither* dither = doc.System() ? &doc.System()->Dither() : &kDefaultDither;
  if (const CMangaLayer* layer = doc.ActiveLayer()) UpdateViewBitmap(layer, dither);
  shownKind_ = shownRaster;
}

// The steps build on each other: the bar is fitted to the new height before the kept position is
// set, and the drawing comes last because row places are read from the bar.
void CMangaViewObject::OnResize(platform::ImageDisplay* window, CMangaView* view, int width, int height) {
  image_.Resize(width, height);
  const Objects* objects = ActiveObjects(view);
  FitScrollBar(bar_, objects ? objects->count() : 0, kRowHeight, height);
  if (view && view->engine)
    if (const CMangaLayer* layer = view->engine->ActiveLayer()) ForceSetScrollBar(bar_, layer->ListScroll());
  UpdateView(window, view);
}

int CMangaViewObject::ObjectAtListY(const Objects* objects, int ly) {
  const int n = objects ? objects->count() : 0;
  // Division truncates towards zero, so without this test list pixels −39 to −1 would count as row
  // 0.
  if (ly < 0) return -1;
  const int row = ly / kRowHeight;
  // With 3 objects, list pixel 85 is in row 2 and gives object 0; pixel 120 is in row 3 and gives
  // −1.
  return row < n ? n - 1 - row : -1;
}

int CMangaViewObject::CurrentPos(const Objects* objects) const {
  // Tested before the scroll is added; otherwise a pointer outside the panel could hit a row that
  // is scrolled out of sight.
  if (pointerY_ < 0 || pointerY_ >= image_.Height()) return -1;
  return ObjectAtListY(objects, pointerY_ + ScrollPos());
}

int CMangaViewObject::DragPos(const Objects* objects) const {
  // Only a drag armed on this very table, still holding what it held.
  if (dragSource_ == -1 || !objects || objects->count() != pressCount_) return -1;
  if (CurrentPos(objects) == dragSource_) return -1;
  if (pointerY_ < 0 || pointerY_ >= image_.Height()) return -1;
  // Distance and direction in list pixels: after the list scrolled under
  // the drag, the pointer's place in the panel says nothing about where it
  // is from the pressed row.
  const int64_t listY = int64_t(pointerY_) + ScrollPos(), pressListY = int64_t(pressY_) + pressScroll_;
  if (std::llabs(listY - pressListY) < kDragThreshold) return -1;
  // Half a row back toward the press: the drop place changes once the
  // pointer is halfway into the next row.
  const int64_t probe = listY + (listY < pressListY ? kDragThreshold : -kDragThreshold);
  // Clamped while still 64 bits wide, so the narrowing to int cannot wrap round to another row.
  return ObjectAtListY(objects, int(std::clamp<int64_t>(probe, INT_MIN, INT_MAX)));
}

void CMangaViewObject::UpdateViewVector(const Objects* objects) {
  const int n = objects ? objects->count() : 0;
  if (n == 0) return;
  const int W = image_.Width(), H = image_.Height();
  const int hovered = CurrentPos(objects);
  const int d = DragPos(objects);
  const int s = dragSource_;
  int column = 0;
  // 0 outside the visibility column, 1 in it, 2 in it with Shift held. DrawRow tints the hovered
  // row for 1 and the other rows for 2.
  if (pointerX_ >= 0 && pointerX_ < kVisibilityWidth) column = IsKeydown(platform::VK_SHIFT) ? 2 : 1;
  // The press makes the dragged object current: over its own place no drag
  // shows yet.
  const bool dragShown = d != -1 && d != objects->current() && s != -1;

  if (row_.Width() != W || row_.Height() != kRowHeight) row_.Resize(W, kRowHeight);
  const int scroll = ScrollPos();
  for (int r = 0; r < n; ++r) {
    const int i = n - 1 - r;
    int offset = 0;
    if (dragShown) {
      // A higher index lies higher in the panel. Dragging object 1 to place 3 moves the rows of
      // objects 1 to 3 down by 10 pixels, which opens a gap above object 3; a drag the other way
      // moves the rows up and opens it below the drop place.
      if (d > s && i >= s && i <= d) offset = kDragShift;
      if (d < s && i >= d && i <= s) offset = -kDragShift;
    }
    const int Y = kRowHeight * r - scroll + offset;
    // The dragged row is composed even when it is scrolled out of sight, because dragImage_ is
    // copied from it.
    if ((Y + kRowHeight <= 0 || Y >= H) && i != s) continue;
    const CMangaVector* object = objects->at(i);
    if (!object) continue;
    DrawRow(*objects, i, W, hovered, column);
    const bool dragged = dragShown && i == s;
    if (dragged) dragImage_.Copy(row_);
    // Being cut wins over being dragged when the opacity of the row in the list is chosen; the
    // copy under the pointer is not affected.
    if (object->prop.cut)
      image_.Blt(0, Y, &row_, kCutRow);
    else if (dragged)
      image_.Blt(0, Y, &row_, kDraggedRow);
    else
      image_.Blt(0, Y, &row_);
  }
  // Drawn after the rows so that it lies on top of them. It follows the pointer sideways from x =
  // 50, and the 20 pixels centre the 40-pixel row on the pointer.
  if (dragShown) image_.Blt(pointerX_ - pressX_ + 50, pointerY_ - 20, &dragImage_);
}

// Paints object i into row_, which must already be W wide, and i must name an object that is not
// null. Later steps cover earlier ones: ground, highlights, visibility column, thumbnail, texts,
// outer frame, swatches.
void CMangaViewObject::DrawRow(const Objects& objects, int i, int W, int hovered, int column) {
  const CMangaVector& o = *objects[i];
  const TMangaVectorProp& p = o.prop;
  const bool current = i == objects.current();
  row_.Fill(kWhite);

  const TBpp32 highlight = Bpp32(UIColorHighlight());
  const int bodyW = W - kVisibilityWidth;
  if (objects.selected(i)) row_.Fill(kVisibilityWidth, 0, bodyW, kRowHeight, highlight, kSelectedRow);
  // Laid over the selection tint, so a row that is both selected and current comes out stronger
  // than either alone.
  if (current) row_.Fill(kVisibilityWidth, 0, bodyW, kRowHeight, highlight, kCurrentRow);
  // The hover tint stays away while a drag source is set and while the pointer is in the
  // visibility column, where the red tint marks the rows instead.
  if (i == hoveredObject_ && dragSource_ == -1 && column == 0)
    row_.Fill(kVisibilityWidth, 0, bodyW, kRowHeight, highlight, kHoveredRow);

  DrawPanelFrame(&row_, 0, 0, kVisibilityWidth - 1, kRowHeight - 1, kBlack, kColumnFrame);
  if (p.visible) {
    CCircleInfo<TBpp32> disc;
    disc.color = kBlack;
    disc.alpha = kEyeOuter;
    FillCircleAA(&row_, 10, 20, 5, &disc);
    disc.color = kWhite;
    disc.alpha = kEyeInner;
    FillCircleAA(&row_, 10, 20, 2.5, &disc);
  }
  // Which objects a press in the column would switch.
  if ((column == 1 && i == hovered) || (column == 2 && i != hovered))
    row_.Fill(0, 0, kVisibilityWidth, kRowHeight, kRed, kColumnTint);

  // Thumbnail centred on (42, 20).
  const bool full = o.ThumbBpp() == 32;
  const int tw = full ? o.thumb32.Width() : o.thumb8.Width();
  const int th = full ? o.thumb32.Height() : o.thumb8.Height();
  if (tw > 0 && th > 0) {
    // A thumbnail of 30 × 21 starts at (27, 10).
    const int tx = 42 - tw / 2, ty = 20 - th / 2;
    row_.FillChecker(tx, ty, tw, th, kWhite, kCheckerGrey, 8, 0, 0);
    CBltInfo<TBpp32> info;
    info.type = bltNormal;
    if (full) {
      BltPP(&info, &row_, tx, ty, &o.thumb32, 0, 0, tw, th);
    } else {
      // An 8-bit thumbnail has no colours of its own, so it is painted in the object's colour.
      info.colour = Opaque(p.color);
      BltPP(&info, &row_, tx, ty, &o.thumb8, 0, 0, tw, th);
    }
    DrawPanelFrame(&row_, tx, ty, std::max(tw - 1, 1), std::max(th - 1, 1), kBlack, kColumnFrame);
  }

  const int slot = ObjectKindIconSlot(p.type);
  if (slot >= 0 && icons_[slot]) row_.Blt(72, 4, icons_[slot]);
  CTextSurface32 surface(&row_);
  CTextRender text;
  NRECT out;
  text.SetColor(kBlack);
  text.SetCharSize(10);
  text.DrawString(&surface, ObjectKindText(o), 87, 4, &out, true);
  text.SetCharSize(12);
  // Set only after the kind line is drawn, so bold marks just the name of the current object.
  text.SetBold(current);
  text.DrawString(&surface, ObjectNameText(o), 72, 20, &out, true);

  DrawPanelFrame(&row_, 0, 0, std::max(W - 1, 1), kRowHeight - 1, kBlack, 255);

  if (p.type != vectorTypeImage && p.type != vectorTypeComic && p.type != vectorType3D) {
    // The edge swatch goes first, 3 pixels up and to the left, so that the colour swatch overlaps
    // it and leaves its top and left sides showing.
    if (p.type == vectorTypeText && o.balloon.edgePixel != 0) Swatch(row_, W - 17, 23, o.balloon.edgeColor);
    Swatch(row_, W - 14, 26, p.color);
  }
}

}  // namespace neet
