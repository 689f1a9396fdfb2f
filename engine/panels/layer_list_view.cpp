/*
 * Paints the layer list into an off-screen surface and maps pointer positions back to list
 * entries. Draw takes a fresh list from Entries, gathers what the rows share in a TRowContext,
 * paints each visible row into the scratch image row_ and copies it to image_ at the layer's
 * indentation. The drop marker goes on last, over the finished rows. The pointer position, hovered
 * entry and drag source are members that this code only reads, so they must be up to date before a
 * redraw.
 */
#include "engine/panels/layer_list_view.h"

#include <algorithm>

#include "engine/base/system_services.h"
#include "engine/base/ui_style.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/circle_plain.h"
#include "engine/image/image8.h"
#include "engine/image/stretch.h"
#include "engine/image/tile_blit.h"
#include "engine/panels/layer_list_text.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

constexpr TBpp32 kBackground = Bpp32(0xff808080);  // below the last row
constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kLinkedActive = Bpp32(0xff80e080);  // the active row when it is linked
constexpr TBpp32 kCheckerGrey = Bpp32(0xffe0e0e0);
constexpr TBpp32 kSwatchRim = Bpp32(0xff808080);
// Icon pixels of this colour are transparent.
constexpr TBpp32 kIconKey = Bpp32(0xff0000ff);

// Opacities.
constexpr uint8_t kActiveRow = 128;
constexpr uint8_t kHoveredRow = 24;
constexpr uint8_t kColumnFrame = 128;
constexpr uint8_t kHoverMark = 12;
constexpr uint8_t kEyeOuter = 64;
constexpr uint8_t kEyeInner = 96;
constexpr uint8_t kFolderHovered = 196;
constexpr uint8_t kIntoFolderFrame = 162;
constexpr uint8_t kDropBar = 192;

void BlitPlain(CImage32& dst, int x, int y, const CImage32* icon) {
  if (icon) dst.Blt(x, y, icon);
}

void BlitKeyed(CImage32& dst, int x, int y, const CImage32& icon, uint8_t opacity) {
  CBltInfo<TBpp32> info;
  info.type = bltColourKey;
  info.key = kIconKey;
  info.alpha = opacity;
  dst.Blt(&info, x, y, &icon);
}

}  // namespace

// What every row of one redraw shares.
struct CMangaViewLayer::TRowContext {
  const CMangaEngine* doc = nullptr;
  int W = 0;
  int H = 0;
  int thumb = 0;        // thumbnail box T
  int active = -1;      // absolute index of the active layer
  // -1 stands for no group, so it has to be ruled out before another layer's group is compared
  // with it.
  int activeGroup = -1; // its link group
  int mark = 0;         // hover mark
  int pointerEntry = -1;
};

CMangaViewLayer::CMangaViewLayer() {
  // Owned icons start empty: nothing is drawn until the owner sets them.
  draftIcon_.Free();
  lockIcon_.Free();
  clipIcon_.Free();
  folderIcon_[0].Free();
  folderIcon_[1].Free();
}

void CMangaViewLayer::Initialize(platform::ScrollBar* bar, int top) {
  bar_ = bar;
  top_ = top;
}

int CMangaViewLayer::Mag(int n) { return int(n * UIMag()); }

void CMangaViewLayer::SetLayerIcon(const CImage32* icon, int slot) {
  if (slot >= 0 && slot < kLayerIconCount) layerIcon_[slot] = icon;
}

void CMangaViewLayer::SetPinIcon(const CImage32* icon, int slot) {
  if (slot >= 0 && slot < kPinIconCount) pinIcon_[slot] = icon;
}

void CMangaViewLayer::SetDraftIcon(const CImage32& icon) {
  // Copying afresh from the owner's unscaled icon keeps repeated calls from compounding the
  // magnification.
  draftIcon_.Copy(icon);
  ResizeIcon(draftIcon_);
}

void CMangaViewLayer::SetLockIcon(const CImage32& icon) {
  lockIcon_.Copy(icon);
  ResizeIcon(lockIcon_);
}

void CMangaViewLayer::SetClipIcon(const CImage32& icon) {
  clipIcon_.Copy(icon);
  ResizeIcon(clipIcon_);
}

void CMangaViewLayer::SetFolderIcon(const CImage32& icon, int slot) {
  if (slot != 0 && slot != 1) return;
  folderIcon_[slot].Copy(icon);
  ResizeIcon(folderIcon_[slot]);
}

void CMangaViewLayer::ResizeIcon(CImage32& icon) {
  const double mag = UIMag();
  if (mag == 1.0 || icon.Width() <= 0 || icon.Height() <= 0) return;
  // The unscaled pixels are kept aside because Resize changes the very image that Stretch32 then
  // fills.
  const CImage32 copy(icon);
  if (!icon.Resize(int(icon.Width() * mag), int(icon.Height() * mag))) return;
  Stretch32(&icon, &copy, 0, 0, icon.Width(), icon.Height(), stretchAverage, nullptr);
}

void CMangaViewLayer::LayerList(CMangaView* view, std::vector<CMangaLayer*>& layers, std::vector<int>& indices) {
  if (view && view->engine) view->engine->UILayerList(layers, indices);
}

int CMangaViewLayer::ScrollPos() const { return bar_ ? bar_->Position() : 0; }

// At magnification 1, a clipping layer inside two folders starts at 2 * 20 + 10 = 50.
int CMangaViewLayer::ContentEdge(const CMangaEngine& doc, int i, int* depth, bool* clipOrMask) {
  bool indented = false;
  const int d = doc.LayerIndent(i, &indented);
  if (depth) *depth = d;
  if (clipOrMask) *clipOrMask = indented;
  return d * INDENT_X() + (indented ? CLIP_W() : 0);
}

// Without a document both vectors stay empty, so a count above 0 also guarantees that doc is set.
CMangaViewLayer::TEntries CMangaViewLayer::Entries(CMangaView* view) {
  TEntries list;
  list.doc = view ? view->engine : nullptr;
  LayerList(view, list.layers, list.indices);
  return list;
}

// The 0 returned for a negative position is also the bottom layer's index, so callers have to rule
// out "no entry" themselves.
int CMangaViewLayer::TEntries::Abs(int i) const {
  if (!doc || i < 0) return 0;
  return i < Count() ? indices[size_t(i)] : doc->LayerNum();
}

// Only the vertical position counts. With rows 40 high, scroll position 60 and the pointer at y =
// 30, list pixel 90 lies in row 2 at offset 10; of 5 entries that is entry 2. Below the last row
// the result is -1 although *rowOffset has been written; outside the surface it is left untouched.
int CMangaViewLayer::EntryAtPointer(const TEntries& list, int* rowOffset) const {
  const int y = pointerY_;
  if (y < 0 || y >= image_.Height()) return -1;
  const int h = std::max(H(), 1);
  const int a = y + ScrollPos();
  if (a < 0) return -1;
  if (rowOffset) *rowOffset = a % h;
  const int row = a / h;
  return row < list.Count() ? list.Count() - 1 - row : -1;
}

int CMangaViewLayer::CurrentPos(CMangaView* view, int* rowOffset) const {
  return EntryAtPointer(Entries(view), rowOffset);
}

int CMangaViewLayer::AbsIndex(CMangaView* view, int i) const { return Entries(view).Abs(i); }

// A layer hidden in a closed folder is absent from the list and yields its size, so check the
// result against both ends before using it as a subscript.
int CMangaViewLayer::UIIndex(const std::vector<int>& indices, int absolute) {
  if (indices.empty() || absolute < 0) return -1;
  return int(std::find(indices.begin(), indices.end(), absolute) - indices.begin());
}

int CMangaViewLayer::HoverMark(const TEntries& list) const {
  if (!list.doc || hovered_ < 0 || hovered_ >= list.Count()) return 0;
  const CMangaLayer* layer = list.layers[size_t(hovered_)];
  if (!layer) return 0;
  // The columns move with the indentation: at magnification 1 and depth 1 the visibility column
  // covers x = 20 to 39, the link column 40 to 55 and the folder toggle 56 to 96.
  const int L = ContentEdge(*list.doc, list.indices[size_t(hovered_)]);
  const int x = pointerX_;
  const int eye = L + VISIBLE_W(), link = eye + LINK_W(), folder = link + FOLDER_W();
  if (x >= L && x < eye) return IsKeydown(platform::VK_SHIFT) ? 2 : 1;
  if (x >= eye && x < link) return 4;
  if (layer->Type() == layerTypeFolder && x >= link && x < folder) return 3;
  return 0;
}

void CMangaViewLayer::OnResize(CMangaView* view, int width, int height) {
  image_.Resize(width, height);
  FitScrollBar(bar_, Entries(view).Count(), H(), height);
  ForceScrollBar(bar_);
}

void CMangaViewLayer::UpdateView(platform::ImageDisplay* window, CMangaView* view) {
  Draw(view);
  image_.Display(window, 0, top_);
}

void CMangaViewLayer::Draw(CMangaView* view) {
  // Filled before the early return, so that a view without a document shows plain background
  // instead of the previous list.
  image_.Fill(kBackground);
  const TEntries list = Entries(view);
  const int n = list.Count();
  if (n == 0) return;
  const CMangaEngine& doc = *list.doc;

  TRowContext c;
  c.doc = &doc;
  c.W = image_.Width();
  // Kept at 1 or more because the first visible row is found by dividing by it.
  c.H = std::max(H(), 1);
  c.active = doc.ActiveIndex();
  c.activeGroup = doc.ActiveLayer() ? doc.ActiveLayer()->Group() : -1;
  c.thumb = doc.System() ? doc.System()->LayerThumb() : CMangaSystem::kDefaultLayerThumb;
  c.mark = HoverMark(list);
  c.pointerEntry = EntryAtPointer(list, nullptr);

  // The scratch row is as wide as the surface even for indented layers. Copied to x = L, its last
  // L pixels fall outside, which is why DrawRow subtracts L from whatever it aligns to the right.
  if (row_.Width() != c.W || row_.Height() != c.H) row_.Resize(c.W, c.H);
  const int scroll = ScrollPos();
  // Only rows that overlap the surface: row r spans r·H − scroll .. + H.
  const int first = std::max(0, scroll / c.H);
  for (int r = first; r < n; ++r) {
    // With rows 40 high and scroll position 60, drawing starts at row 1 with Y = -20, so its upper
    // half is cut off. Of 5 entries this row shows entry 3.
    const int Y = r * c.H - scroll;
    if (Y >= image_.Height()) break;
    if (Y + c.H <= 0) continue;
    const int entry = n - 1 - r;
    const CMangaLayer* layer = list.layers[size_t(entry)];
    if (!layer) continue;
    const int absolute = list.indices[size_t(entry)];
    int depth = 0;
    bool clipOrMask = false;
    const int L = ContentEdge(doc, absolute, &depth, &clipOrMask);
    DrawRow(c, *layer, entry, absolute, L);
    image_.Blt(L, Y, &row_);
    // The clip mark belongs in the gap left of the content edge, outside the copied row, so it is
    // drawn on the surface itself. At depth 1 and magnification 1 it starts at x = 5 + 20 - 5 =
    // 20, while the content starts at 30.
    if (clipOrMask) {
      CBltInfo<TBpp32> multiply;
      multiply.type = bltMul;
      image_.Blt(&multiply, Mag(5) + depth * INDENT_X() - CLIP_W() / 2, Y + Mag(18), &clipIcon_);
    }
  }
  DrawDropMarker(view, list, scroll);
}

void CMangaViewLayer::DrawRow(const TRowContext& c, const CMangaLayer& layer, int entry, int absolute, int L) {
  const int W = c.W, H = c.H;
  const int eyeW = VISIBLE_W(), linkW = LINK_W();
  const bool active = absolute == c.active;
  // The image still holds the row painted before, so it is cleared completely first.
  row_.Fill(kWhite);

  const TBpp32 highlight = Bpp32(UIColorHighlight());
  // Both tints start at eyeW and leave the visibility column white. The hover tint is held back
  // during a drag and while the pointer is on a column or folder toggle that has its own hover
  // mark.
  if (active)
    row_.Fill(eyeW, 0, W - eyeW, H, c.activeGroup != -1 ? kLinkedActive : highlight, kActiveRow);
  else if (entry == hovered_ && dragSource_ == -1 && c.mark == 0)
    row_.Fill(eyeW, 0, W - eyeW, H, highlight, kHoveredRow);

  if (layer.Visible()) {
    CCircleInfo<TBpp32> disc;
    disc.color = kBlack;
    disc.alpha = kEyeOuter;
    FillCircleAA(&row_, eyeW / 2, H / 2, 5 * UIMag(), &disc);
    disc.color = kWhite;
    disc.alpha = kEyeInner;
    FillCircleAA(&row_, eyeW / 2, H / 2, 2.5 * UIMag(), &disc);
  }
  DrawPanelFrame(&row_, 0, 0, std::max(eyeW - 1, 1), std::max(H - 1, 1), kBlack, kColumnFrame);

  // Without the -1 test, an active layer outside any group would make all other ungrouped layers
  // look linked to it.
  const bool linked = active || (c.activeGroup != -1 && layer.Group() == c.activeGroup);
  BlitPlain(row_, eyeW, 0, pinIcon_[linked ? 0 : 1]);
  DrawPanelFrame(&row_, eyeW - 1, 0, linkW + 1, std::max(H - 1, 1), kBlack, kColumnFrame);

  const bool pointerRow = entry == c.pointerEntry;
  // Mark 1 tints the visibility column of the pointer's row; mark 2, with Shift held, tints it in
  // the other rows instead.
  if ((c.mark == 1 && pointerRow) || (c.mark == 2 && !pointerRow)) row_.Fill(0, 0, eyeW, H, kRed, kHoverMark);
  // The link column is tinted only where the document would accept the link, and not on the active
  // layer itself.
  if (c.mark == 4 && pointerRow && !active && c.doc->CanSetGroup(absolute))
    row_.Fill(eyeW, 0, linkW, H, kRed, kHoverMark);

  DrawThumbnail(c, layer, entry == hovered_ && c.mark == 3);
  DrawTexts(c, layer, active);

  DrawPanelFrame(&row_, 0, 0, std::max(W - L - 1, 1), std::max(H - 1, 1), kBlack, 255);

  if ((layer.Type() == layerType1 || layer.Type() == layerType8) && layer.Color() != kBlack) {
    const int k = CLIP_W();
    // With W = 300, L = 50 and magnification 1 this is 236, which lands at surface x = 286 and
    // leaves 4 pixels to the right of the 10-pixel swatch.
    const int xs = W - 4 - k - L;
    row_.Fill(xs - 1, H - k - 5, k + 2, k + 2, kSwatchRim);
    TBpp32 swatch = layer.Color();
    // The swatch is made opaque so that the rim colour filled beneath it cannot show through.
    swatch.a = 255;
    row_.Fill(xs, H - k - 4, k, k, swatch);
  }
  if (layer.Draft()) BlitPlain(row_, W - Mag(15) - L, int(2 * UIMag()), &draftIcon_);
  // The lock starts inside the link column and reaches over its right border, so it has to follow
  // the column and the thumbnail.
  if (layer.Locked()) BlitKeyed(row_, eyeW + linkW - Mag(3), Mag(14), lockIcon_, 255);
}

void CMangaViewLayer::DrawThumbnail(const TRowContext& c, const CMangaLayer& layer, bool hoverFolder) {
  const int H = c.H;
  const int cell = VISIBLE_W() + LINK_W();
  if (layer.Type() == layerTypeFolder) {
    const CImage32& icon = folderIcon_[layer.OpenFolder() ? 0 : 1];
    BlitKeyed(row_, cell, H / 2 - icon.Height() / 2, icon, hoverFolder ? kFolderHovered : 255);
    return;
  }
  const CImage32& thumb = layer.Thumb();
  const int tw = thumb.Width(), th = thumb.Height();
  // Centres the thumbnail in a square of row height that begins 2 pixels after the link column. At
  // magnification 1 a 30-pixel-wide one gets x = 36 + 2 + 20 - 15 = 43.
  const int x = cell + 2 + H / 2 - tw / 2, y = H / 2 - th / 2;
  row_.FillChecker(x, y, tw, th, kWhite, kCheckerGrey, 8, 0, 0);
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  // These two types take their pixels from Thumb8 and their colour from the layer, but the
  // position and size still come from Thumb().
  if (layer.Type() == layerType1 || layer.Type() == layerType8) {
    info.colour = layer.Color();
    BltPP(&info, &row_, x, y, &layer.Thumb8(), 0, 0, tw, th);
  } else {
    BltPP(&info, &row_, x, y, &thumb, 0, 0, tw, th);
  }
  DrawPanelFrame(&row_, x, y, std::max(tw - 1, 1), std::max(th - 1, 1), kBlack, kColumnFrame);
}

void CMangaViewLayer::DrawTexts(const TRowContext& c, const CMangaLayer& layer, bool active) {
  // Uses the common thumbnail box rather than this layer's own thumbnail, so the texts of all rows
  // begin at the same distance from their content edge.
  const int tx = c.thumb + VISIBLE_W() + LINK_W() + Mag(14);
  const int size = H() / 3;
  CTextSurface32 surface(&row_);
  CTextRender text;
  text.SetColor(kBlack);
  text.SetCharSize(size);
  text.SetBold(active);
  NRECT out;
  // Only what reaches into the row is drawn: a name pasted as a whole page
  // would otherwise be laid out glyph by glyph on every redraw, at every
  // pointer move over the list.
  const auto draw = [&](const std::wstring& line, int x, int y) {
    text.DrawStringWithin(&surface, line, x, y, int64_t(row_.Width()) - x, &out);
  };
  if (!detailView_) {
    draw(LayerCompactText(layer), tx, Mag(13));
    return;
  }
  draw(LayerDetailLine1(layer), tx, Mag(6));

  const int y2 = Mag(18) + Mag(6);
  int kind = -1;
  switch (layer.Type()) {
    case layerType32: kind = iconColour; break;
    case layerType8: kind = iconGrey; break;
    case layerType1: kind = iconMono; break;
    case layerTypeVector: kind = iconVector; break;
    case layerTypeText: kind = iconText; break;
    default: break;
  }
  if (kind >= 0) BlitPlain(row_, tx, y2, layerIcon_[kind]);
  // Drawn at the same place as the kind icon, so it must come second for the mask icon to end up
  // on top.
  if (layer.Masking()) BlitPlain(row_, tx, y2, layerIcon_[layer.MaskingType() == 1 ? iconMaskInverted : iconMask]);
  // The kind icon is 11 pixels wide at any magnification: 18 unscaled.
  const int x2 = layer.Type() == layerTypeFolder ? tx : tx + 18;
  // Truncated again after the division by 3: a 40-pixel row gives size 13, and 13 * 0.9 = 11.7
  // becomes 11.
  text.SetCharSize(int(size * 0.9));
  text.SetBold(false);
  draw(LayerDetailLine2(layer), x2, y2 + 1);
}

void CMangaViewLayer::DrawDropMarker(CMangaView* view, const TEntries& list, int scroll) {
  bool into = false;
  const int p = InsertPosIn(view, list, &into);
  if (p == -1) return;
  const int n = list.Count();
  // The marker shows what the release would do: the same target.
  int parent = -1;
  const int t = DropTarget(list, p, into, &parent);
  bool blocked = true;
  const bool allowed = CanInsert(view, t, dragSource_, &blocked);
  // A drop into a folder counts even when CanInsert refuses the plain insertion, but blocked rules
  // out both.
  if (!(into || allowed) || blocked) return;
  const int w = image_.Width(), h = std::max(H(), 1);
  // With 5 entries, p = 3, rows 40 high and no scrolling, a drop into the folder frames row 1 from
  // y = 40. A plain drop puts a 4-pixel bar at y = 78, across the boundary at 80. For p = 5 the
  // bar starts at -2, so only its lower half is visible.
  if (parent != -1) {
    const int y0 = (n - 1 - p) * h - scroll;
    DrawPanelFrame(&image_, 0, y0, std::max(w - 1, 1), std::max(h - 1, 1), kRed, kIntoFolderFrame);
    DrawPanelFrame(&image_, 1, y0 + 1, std::max(w - 2, 2) - 1, std::max(h - 3, 1), kRed, kIntoFolderFrame);
  } else {
    // The boundary below entry p's row.
    image_.Fill(0, (n - p) * h - scroll - 2, w, 4, kRed, kDropBar);
  }
}

}  // namespace neet
