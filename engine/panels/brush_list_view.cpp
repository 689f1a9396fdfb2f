/*
 * Lays a brush list out as rows under collapsible group headers, draws it, and turns pointer input
 * into selection, folding and reordering. Counting, hit testing, row lookup and drawing each walk
 * the rows in the same order, groups first and then ungrouped brushes, so a change to the layout
 * must be made in all of them. A press records a possible drag, moves update the pointed item and
 * the travel, and the release applies the drop using what the last move left behind. Brush indices
 * are positions in the owner's list, not row numbers, and they shift when a drop reorders it.
 */
#include "engine/panels/brush_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/base/system_services.h"
#include "engine/base/ui_style.h"
#include "engine/base/vector2.h"
#include "engine/brush/brush_preview.h"
#include "engine/draw/polygon_fill.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kBlue = Bpp32(0xff0000ff);
constexpr TBpp32 kGrey = Bpp32(0xff808080);
constexpr TBpp32 kHeader = Bpp32(0xffdbdbdb);
constexpr TBpp32 kChecker = Bpp32(0xffe8e8e8);

// Opacities from 0 to 255 for blending a colour over what is already drawn, so a row's white
// ground has to be filled before its highlight.
constexpr uint8_t kActiveRow = 128;
constexpr uint8_t kPointedRow = 24;
constexpr uint8_t kPointedHeader = 12;
constexpr uint8_t kChipFrame = 128;
constexpr uint8_t kDragWash = 128;
constexpr uint8_t kDimWash = 192;
constexpr uint8_t kPreviewFrame = 128;

constexpr double kPi = 3.14159265358979323846;

// Scales a length to the interface and truncates: at a magnification of 1.5, S(20) is 30 and S(54)
// is 81.
int S(int n) { return int(n * UIMag()); }

}  // namespace

CMangaBrushListView::CMangaBrushListView() : seed(NTick()) {}

void CMangaBrushListView::Initialize(platform::ScrollBar* scrollBar, int topOffset, BrushList* list) {
  bar = scrollBar;
  top = topOffset;
  brushes = list;
}

void CMangaBrushListView::UpdateSeed() { seed = NTick(); }

int CMangaBrushListView::HL() { return S(20); }

// With 20-pixel rows this is 13. Callers compare with a strict greater-than, so a drag begins at
// 14 pixels of travel.
int CMangaBrushListView::DragThreshold() { return int(HL() * 0.65); }

int CMangaBrushListView::Count() const { return brushes ? int(brushes->size()) : 0; }

const CBrushInfo* CMangaBrushListView::Brush(int i) const {
  return i >= 0 && i < Count() ? (*brushes)[size_t(i)].get() : nullptr;
}

int CMangaBrushListView::ScrollPos() const { return bar ? bar->Position() : 0; }

// Null entries are skipped, so an index returned here refers to an existing brush. Passing −1
// collects the ungrouped ones.
std::vector<int> CMangaBrushListView::GetGroup(int g) const {
  std::vector<int> members;
  for (int i = 0; i < Count(); ++i)
    if (const CBrushInfo* b = Brush(i); b && b->group == g) members.push_back(i);
  return members;
}

// A closed group counts for its header alone. The total must agree with the rows drawn, since the
// scroll bar is fitted to it.
int CMangaBrushListView::ListNum() const {
  int rows = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    ++rows;
    if (groups[g].expand) rows += int(GetGroup(int(g)).size());
  }
  return rows + int(GetGroup(-1).size());
}

// If group 0 holds brushes 1 and 3 and brushes 0 and 2 are ungrouped, the order is 1, 3, 0, 2.
// With brush 3 active the position is 1, so the previous brush is 1 and the next is 0.
void CMangaBrushListView::GetIndexOrder(std::vector<int>& order, int* position) const {
  order.clear();
  for (size_t g = 0; g < groups.size(); ++g) {
    const std::vector<int> members = GetGroup(int(g));
    order.insert(order.end(), members.begin(), members.end());
  }
  const std::vector<int> loose = GetGroup(-1);
  order.insert(order.end(), loose.begin(), loose.end());
  if (!position) return;
  const auto it = std::find(order.begin(), order.end(), activeIndex);
  *position = activeIndex != -1 && it != order.end() ? int(it - order.begin()) : activeIndex;
}

int CMangaBrushListView::PrevIndex() const {
  if (Count() < 2) return -1;
  std::vector<int> order;
  int position = -1;
  GetIndexOrder(order, &position);
  const int p = position - 1;
  return p < 0 || size_t(p) >= order.size() ? -1 : order[size_t(p)];
}

int CMangaBrushListView::NextIndex() const {
  if (Count() < 2) return -1;
  std::vector<int> order;
  int position = -1;
  GetIndexOrder(order, &position);
  // Without an active brush the position is −1, so this becomes 0 and yields the first brush of
  // the order.
  const int p = position + 1;
  return p < 0 || size_t(p) >= order.size() ? -1 : order[size_t(p)];
}

// The meaning of i depends on onGroup: a group number while it is set, a brush index otherwise.
// Callers must keep the two in step.
int CMangaBrushListView::IndexToOrder(int i) const {
  if (i == -1) return -1;
  int row = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (onGroup && i == int(g)) return row;
    ++row;
    const std::vector<int> members = GetGroup(int(g));
    // The header row has been counted by now; the brushes of a closed group add no rows, so
    // looking one of them up ends in −1.
    if (!groups[g].expand) continue;
    for (int b : members) {
      if (!onGroup && b == i) return row;
      ++row;
    }
  }
  if (onGroup) return -1;
  for (int b : GetGroup(-1)) {
    if (b == i) return row;
    ++row;
  }
  return -1;
}

int CMangaBrushListView::GetIndex(int y, bool* isGroup) const {
  if (isGroup) *isGroup = false;
  const int R = HL();
  // Window row of the first list row. With top 100, scroll 30 and 20-pixel rows, the rows start at
  // 70, 90 and 110, so y = 112 hits the third.
  int rowTop = top - ScrollPos();
  const auto hit = [&]() { return rowTop <= y && y < rowTop + R; };
  for (size_t g = 0; g < groups.size(); ++g) {
    if (hit()) {
      if (isGroup) *isGroup = true;
      return int(g);
    }
    rowTop += R;
    if (!groups[g].expand) continue;
    for (int b : GetGroup(int(g))) {
      if (hit()) return b;
      rowTop += R;
    }
  }
  for (int b : GetGroup(-1)) {
    if (hit()) return b;
    rowTop += R;
  }
  return -1;
}

int CMangaBrushListView::OnIndex(int, int y, bool* isGroup) const { return GetIndex(y, isGroup); }

void CMangaBrushListView::SetActiveIndex(int i) {
  if (i >= 0 && i < Count()) {
    activeIndex = onIndex = i;
    UpdateBrushPreview();
  } else {
    activeIndex = onIndex = -1;
  }
}

void CMangaBrushListView::SetOnIndex(int i) {
  if (i == -1 || (i >= 0 && i < Count())) onIndex = i;
}

void CMangaBrushListView::SetOnIndexGroup(int g) {
  if (g == -1 || ValidGroup(g)) onItem = g;
}

void CMangaBrushListView::UpdateScrollbar() {
  // The fit reads the list image's height, which is why OnResize resizes the image before coming
  // here.
  FitScrollBar(bar, ListNum(), HL(), listImage.Height());
  ForceScrollBar(bar);
}

int CMangaBrushListView::OnResize(int w, int h, int pw, int ph) {
  listImage.Resize(w, h);
  previewImage.Resize(pw, ph);
  UpdateScrollbar();
  return 0;
}

void CMangaBrushListView::UpdateBrushPreview() {
  if (!previewOn) return;
  CBrushInfo* active = activeIndex >= 0 && activeIndex < Count() ? (*brushes)[size_t(activeIndex)].get() : nullptr;
  // The seed stays the same between calls until UpdateSeed replaces it. An invalid active index
  // passes a null brush.
  BrushPreview(active, &previewImage, int(seed), true, 0);
  DrawPanelFrame(&previewImage, 0, 0, std::max(previewImage.Width() - 1, 1), std::max(previewImage.Height() - 1, 1),
                 kBlack, kPreviewFrame);
}

TBpp32 CMangaBrushListView::ThumbColor(TBrushType type) {
  switch (type) {
    case brushPen: return Bpp32(0xff303030);
    case brushErase: return Bpp32(0xffffffff);
    case brushWC: return Bpp32(0xff83e6ff);
    case brushAir: return Bpp32(0xffd0d0d0);
    case brushEdge: return Bpp32(0xff1bbb00);
    case brushBlur: return Bpp32(0xffffb4fe);
    case brushPattern: return Bpp32(0xffffac00);
    case brushProgram: return Bpp32(0xffff3a3a);
    case brushBitmap: return Bpp32(0xffeee323);
    case brushScatter: return Bpp32(0xff3a59f8);
    case brushScatterWC: return Bpp32(0xffbe22ff);
    case brushFinger: return Bpp32(0xffffe4cf);
    case brushBitmapWC: return Bpp32(0xffc6ed74);
    default: return Bpp32(0xffffffff);
  }
}

std::wstring CMangaBrushListView::SizeText(double size) {
  // Truncating before the comparison keeps the decimal for 99.5, while 100.5 is shown as 100.
  if (std::trunc(size) > 99.0) return IntToStringN(TruncToInt32(size));
  return DoubleToStringN(size, 1);
}

std::wstring CMangaBrushListView::NameText(const CBrushInfo& brush) {
  std::wstring text = brush.name;
  if (brush.type == brushProgram) text += L" [" + GetFileName(brush.scriptFile) + L"]";
  if (brush.UseBitmapFile()) text += L" [" + GetFileName(brush.bitmapFile) + L"]";
  return text;
}

void CMangaBrushListView::DrawTriangle(CImage32* image, double cx, double cy, double r, double angle, int opacity) {
  if (!image) return;
  std::vector<CVector2<double>> corners;
  // The corners lie a third of a turn apart. Image rows grow downward, so the cosine is
  // subtracted: angle 0 puts the first corner at (cx, cy − r).
  for (double b : {angle, angle + 2.0943951023931953, angle + 4.1887902047863905})
    corners.push_back({cx + r * std::sin(b), cy - r * std::cos(b)});
  CPolygonInfo info;
  info.antiAlias = true;
  info.overSample = true;
  // Clamped before narrowing, because a value such as 256 would otherwise wrap to 0.
  FillPolygon(image, corners, kBlack, uint8_t(std::clamp(opacity, 0, 255)), &info);
}

bool CMangaBrushListView::DrawList(CImageViewWin32* image, int x, int y, const CBrushInfo* brush, bool active,
                                   bool pointed) {
  if (!image || !brush) return false;
  const int W = image->Width(), R = HL();
  // A partly visible row is still drawn: at 20-pixel rows, y = −20 is skipped but y = −19 shows
  // its last pixel line.
  if (y + R <= 0 || y >= image->Height() || x >= W) return false;
  image->Fill(x, y, W, R, kWhite);
  const TBpp32 highlight = Bpp32(UIColorHighlight());
  if (active)
    image->Fill(x, y, W - x, R, highlight, kActiveRow);
  else if (pointed)
    image->Fill(x, y, W - x, R, highlight, kPointedRow);
  DrawPanelFrame(image, x, y, std::max(W - x - 1, 1), std::max(R, 1), kGrey, 255);

  // Centres the colour chip in a square at the row's left end. For R = 20, h is 10 and k is 14,
  // leaving 3 pixels on each side.
  const int h = R / 2, k = int(R * 0.7);
  const int cx = x + h - k / 2, cy = y + h - k / 2;
  TBpp32 chip = ThumbColor(brush->type);
  image->Fill(cx, cy, k, k, chip);
  DrawPanelFrame(image, cx, cy, std::max(k - 1, 1), std::max(k - 1, 1), kBlack, kChipFrame);

  const int size = (R / 3) * 2;
  // The size turns red while the brush's current size differs from its stored R.
  texts_.Draw(image, SizeText(brush->curR), x + S(22), y + 4, size, active, brush->curR != brush->R ? kRed : kBlack);
  texts_.Draw(image, NameText(*brush), x + S(54), y + 4, size, active, kBlack);
  return true;
}

// Advances y even for rows that the single-row overload rejects as outside the image, so later
// rows keep their places.
void CMangaBrushListView::DrawList(CImageViewWin32* image, int group, int& y) {
  const int R = HL();
  const int x = group == -1 ? 0 : S(20);
  for (int b : GetGroup(group)) {
    DrawList(image, x, y, Brush(b), b == activeIndex, b == onIndex);
    y += R;
  }
}

void CMangaBrushListView::UpdateViewList(platform::ImageDisplay* window, bool dim) {
  CImageViewWin32& image = listImage;
  const int W = image.Width(), R = HL();
  FillPanelChecker(&image, 0, 0, W, image.Height(), 4, kWhite, kChecker);
  const int scroll = ScrollPos();
  // Surface coordinates leave out top, which is added only when the image is displayed; GetIndex
  // works in window rows and includes it.
  int y = -scroll;
  for (size_t g = 0; g < groups.size(); ++g) {
    const std::vector<int> members = GetGroup(int(g));
    const bool open = groups[g].expand;
    // Rows above and below the surface are skipped; their brushes still
    // advance y.
    if (y + R > 0 && y < image.Height()) {
      image.Fill(0, y, W, R, kHeader);
      if (onGroup && onItem == int(g)) image.Fill(0, y, W, R, kRed, kPointedHeader);
      // The triangle points down for an open group and right for a closed one; it is faint when
      // the group has no brushes.
      DrawTriangle(&image, R / 2, y + R / 2, R / 4, open ? kPi : kPi / 2, members.empty() ? 32 : 255);
      DrawPanelFrame(&image, 0, y, std::max(W - 1, 1), std::max(R, 1), kGrey, 255);
      texts_.Draw(&image, groups[g].name, S(24), y + 4, (R / 3) * 2, false, kBlack);
    }
    y += R;
    if (!open) continue;
    for (int b : members) {
      DrawList(&image, S(20), y, Brush(b), b == activeIndex, b == onIndex);
      y += R;
    }
  }
  // Continues from the y left by the groups, which puts the ungrouped brushes directly below them.
  DrawList(&image, -1, y);

  const bool target = onIndex != -1 || (onGroup && onItem != -1);
  if (dragging && target) {
    // The list is washed out while the pointer is over anything but the dragged brush's own row.
    // This comes before the dragged row is drawn, so that row stays at full strength.
    if (dragIndex != onIndex) image.Fill(kWhite, kDragWash);
    // IndexToOrder also consults onGroup, which OnMouseMove sets together with onIndex and onItem,
    // so the number is read as the right kind.
    const int k = onIndex != -1 ? IndexToOrder(onIndex) : IndexToOrder(onItem);
    const CBrushInfo* dragged = Brush(dragIndex);
    if (dragDistance > DragThreshold() && dragged && k != -1) {
      const int x0 = dragged->group != -1 ? S(20) : 0;
      // The dragged row is painted over the target's row: row 3 with 20-pixel rows and a scroll of
      // 30 lands at surface row 30.
      const int yk = k * R - scroll;
      DrawList(&image, x0, yk, dragged, true, false);
      DrawPanelFrame(&image, x0, yk, std::max(W - 1, 1), std::max(R - 1, 1), kBlue, 255);
      DrawPanelFrame(&image, x0 + 1, yk + 1, std::max(W - 3, 1), std::max(R - 3, 1), kBlue, 255);
    }
  }
  // Drawn last so that it covers the drag feedback as well.
  if (dim) image.Fill(kWhite, kDimWash);
  image.Display(window, 0, top);
}

CMangaBrushListView::TResult CMangaBrushListView::OnMouseDown(int x, int y, TButtonType button) {
  if (doubleClick) {
    doubleClick = false;
    return {0, 0};
  }
  // Travel is measured per press, and the stored pointer position is the base for the first move's
  // difference.
  dragDistance = 0;
  pointerX = x;
  pointerY = y;
  bool isGroup = false;
  const int i = GetIndex(y, &isGroup);
  if (i == -1) return {0, 0};
  if (isGroup) {
    // A left press toggles the group, but an empty one keeps its state. The scroll bar is refitted
    // on release.
    if (button == btnLeft && !GetGroup(i).empty()) groups[size_t(i)].expand = !groups[size_t(i)].expand;
    return {0, 0};
  }
  if (button != btnLeft && button != btnRight) return {0, 0};
  TResult result{0, 0};
  // A right press, or a left press on the brush already active, reports no change yet still arms a
  // drag below.
  if (button == btnLeft && i != activeIndex) {
    onIndex = activeIndex = i;
    UpdateBrushPreview();
    result = {1, i};
  }
  dragging = true;
  dragIndex = i;
  dragList_ = brushes;
  dragCount_ = brushes->size();
  // Held weakly, so the drag does not keep a brush alive that the owner removes meanwhile.
  dragEntry_ = (*brushes)[size_t(i)];
  return result;
}

int CMangaBrushListView::OnMouseMove(int x, int y, TButtonType) {
  // Adds up vertical movement in both directions: 10 pixels down and 10 back up count as 20.
  // Horizontal movement does not count.
  dragDistance += std::abs(y - pointerY);
  pointerX = x;
  pointerY = y;
  bool isGroup = false;
  const int i = GetIndex(y, &isGroup);
  onIndex = isGroup ? -1 : i;
  onItem = i;
  onGroup = isGroup;
  return 0;
}

// Guards the release against edits made to the list during the drag. The entry must still sit at
// the same index, so a reordering that moved it cancels the drop even when the count is unchanged.
bool CMangaBrushListView::DragStillValid() const {
  if (!brushes || brushes != dragList_ || brushes->size() != dragCount_) return false;
  if (dragIndex < 0 || dragIndex >= Count()) return false;
  const std::shared_ptr<CBrushInfo> entry = dragEntry_.lock();
  return entry && entry == (*brushes)[size_t(dragIndex)];
}

// The release position is ignored; the target is whatever the last OnMouseMove recorded.
CMangaBrushListView::TResult CMangaBrushListView::OnMouseUp(int, int, TButtonType) {
  TResult result{0, 0};
  if (dragging && dragDistance > DragThreshold() && DragStillValid()) {
    const int s = dragIndex;
    const int t = onIndex;
    BrushList& list = *brushes;
    if (onGroup && ValidGroup(onItem)) {
      // Dropping on a header changes only the group. The brush keeps its list position and
      // therefore appears among the members in list order, and the active index stays valid.
      list[size_t(s)]->group = onItem;
      groups[size_t(onItem)].expand = true;
    } else if (t >= 0 && t < Count() && t != s) {
      // Must precede the rotation, after which s and t refer to different entries.
      list[size_t(s)]->group = list[size_t(t)]->group;
      // The entry itself moves: whoever holds it (the drawing state) keeps
      // drawing with the same brush.
      if (t < s)
        std::rotate(list.begin() + t, list.begin() + s, list.begin() + s + 1);
      else
        std::rotate(list.begin() + s, list.begin() + s + 1, list.begin() + t + 1);
      // In both directions the dragged brush ends at t. From A B C D, moving 3 to 1 gives A D B C,
      // and moving 0 to 2 gives B C A D. It becomes the active brush, even if a right-button drag
      // moved it.
      activeIndex = onIndex = t;
      UpdateBrushPreview();
      result = {1, t};
    }
  }
  dragging = false;
  dragIndex = -1;
  dragList_ = nullptr;
  dragEntry_.reset();
  // Runs on each release, because the press may have toggled a group or the drop may have opened
  // one, changing the row count.
  UpdateScrollbar();
  return result;
}

}  // namespace neet
