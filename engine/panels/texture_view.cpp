/*
 * Draws a scrolling list of textures as a grid or as named rows, finds the texture under the
 * pointer, and tiles the chosen one into a preview image. The mode, the list image's size and the
 * texture count decide the layout: UpdateScrollbar and DrawGrid store it in columns_ and rows_,
 * and OnIndex reads it back, so a hit test in a grid mode needs one of them to have run since the
 * last change. Pointer handlers and setters change indexes without redrawing; the owner calls
 * UpdateView and UpdateTexturePreview to make a change visible.
 */
#include "engine/panels/texture_view.h"

#include <algorithm>

#include "engine/base/ui_style.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "engine/image/blt_info.h"
#include "engine/image/stretch.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xffffffffu);
constexpr TBpp32 kBlack = Bpp32(0xff000000u);
constexpr TBpp32 kRed = Bpp32(0xffff0000u);
constexpr TBpp32 kGrey = Bpp32(0xff808080u);
// Background of the list and the preview; under cells; under list pictures.
constexpr TBpp32 kListGrey = Bpp32(0xffe8e8e8u);
constexpr TBpp32 kCellGrey = Bpp32(0xffe0e0e0u);
constexpr int kListChecker = 5;
constexpr int kCellChecker = 6;
constexpr int kRowChecker = 4;

constexpr int kThumbCell = 50;
constexpr int kSmallCell = 25;
constexpr int kListPictureSide = 25;
constexpr int kDetailSource = 100;
// In list mode the picture takes x 0 to 24, the detail 27 to 51, and the name starts at 60.
constexpr int kDetailX = 27;
constexpr int kNameX = 60;
constexpr int kNameDown = 6;
constexpr int kNameSize = 13;

constexpr uint8_t kFrameAlpha = 128;
constexpr uint8_t kPointedAlpha = 128;
constexpr uint8_t kActiveAlpha = 196;
constexpr uint8_t kRowActiveAlpha = 128;
constexpr uint8_t kRowPointedAlpha = 24;

// The picture at (x, y) over a checkerboard of its own size.
void DrawOverChecker(CImage32* image, int x, int y, const CImage32& picture, int cell, TBpp32 second) {
  FillPanelChecker(image, x, y, picture.Width(), picture.Height(), cell, kWhite, second);
  image->Blt(x, y, &picture, 255);
}

// Calls put(x, y, u, v) for every destination pixel with its repeated
// source pixel; nothing for an empty source.
template <class Put>
void Repeat(CImage32* destination, int sourceW, int sourceH, Put put) {
  if (!destination || sourceW < 1 || sourceH < 1) return;
  // The row wraps by remainder and the column by a counter, which spares a division per pixel: a
  // source 3 wide gives u = 0, 1, 2, 0, 1 and so on.
  for (int y = 0; y < destination->Height(); ++y) {
    const int v = y % sourceH;
    for (int x = 0, u = 0; x < destination->Width(); ++x) {
      put(x, y, u, v);
      if (++u == sourceW) u = 0;
    }
  }
}

}  // namespace

// ---- CTextureInfo ----

void CTextureInfo::UpdateListImage() {
  listPicture.Resize(kListPictureSide, kListPictureSide);
  Stretch32(&listPicture, &thumbnail, 0, 0, kListPictureSide, kListPictureSide, stretchAverage, nullptr);

  listDetail.Resize(kListPictureSide, kListPictureSide);
  if (loopImage.Width() < 1 || loopImage.Height() < 1) {
    listDetail.Fill(kWhite);
    return;
  }
  // Going through a fixed 100-pixel square keeps the reduction at 4 to 1 whatever the loop image's
  // size: one 40 pixels wide covers 10 of the 25 columns instead of being stretched across them.
  CImage32 corner(kDetailSource, kDetailSource);
  corner.Fill(TBpp32{});
  corner.Blt(0, 0, &loopImage, 0, 0, std::min(loopImage.Width(), kDetailSource),
             std::min(loopImage.Height(), kDetailSource));
  Stretch32(&listDetail, &corner, 0, 0, kListPictureSide, kListPictureSide, stretchAverage, nullptr);
}

// ---- CMangaTextureView: state ----

void CMangaTextureView::Initialize(platform::ScrollBar* bar, int top, std::vector<CTextureInfo>* textures) {
  // Both pointers are kept, not owned, so the bar and the vector must outlive their use here.
  // Either may be null: without a bar the position counts as 0, and without a vector the list
  // counts as empty.
  bar_ = bar;
  top_ = top;
  textures_ = textures;
}

int CMangaTextureView::BarPos() const { return bar_ ? bar_->Position() : 0; }

void CMangaTextureView::SetMode(int mode) {
  // The grid layout is not redone here, so UpdateScrollbar should follow before the next hit test.
  if (mode >= 0 && mode <= 2) mode_ = mode;
}

void CMangaTextureView::ClearIndex() {
  pointedIndex_ = -1;
  activeIndex_ = -1;
}

void CMangaTextureView::SetActiveIndex(int i) {
  pointedIndex_ = -1;
  activeIndex_ = Valid(i) ? i : -1;
}

void CMangaTextureView::SetOnIndex(int i) {
  if (i == -1 || Valid(i)) pointedIndex_ = i;
}

// ---- Hit test and pointer ----

int CMangaTextureView::OnIndex(int x, int y) const {
  // Turns a window y into a y within the whole content: with the list 40 down and the bar at 100,
  // a pointer at y 60 gives r = 120. The sum is 64-bit so that it cannot overflow.
  const int64_t r = int64_t(y) + BarPos() - top_;
  int64_t index;
  if (mode_ == 1) {
    if (r < -(kSmallCell - 1)) return -1;
    index = r / kSmallCell;
  } else {
    const int s = mode_ == 0 ? kThumbCell : kSmallCell;
    const int64_t column = x / s, row = r / s;
    // The column test keeps a point right of the last cell from running on into the next row's
    // index. With 3 columns of 50, x 120 and r 60 give column 2, row 1 and index 5, while x 170
    // gives column 3 and no texture. The final range test handles the empty places of a short last
    // row.
    if (column >= columns_ || row >= rows_) return -1;
    index = column + int64_t(columns_) * row;
  }
  return index >= 0 && index < Count() ? int(index) : -1;
}

int64_t CMangaTextureView::OnMouseDown(int x, int y, TButtonType button) {
  const int i = OnIndex(x, y);
  if (i < 0 || button != btnLeft) return kPressNone;
  if (i == activeIndex_) return kPressActiveAgain;
  pointedIndex_ = -1;
  activeIndex_ = i;
  // Index 3 becoming active returns 0x300000001: 3 in the high half, the code 1 in the low half.
  return kPressActivated | (int64_t(i) << 32);
}

int64_t CMangaTextureView::OnMouseMove(int x, int y, TButtonType) {
  pointerX_ = x;
  pointerY_ = y;
  pointedIndex_ = OnIndex(x, y);
  return 0;
}

int64_t CMangaTextureView::OnMouseUp(int, int, TButtonType) { return 0; }

int64_t CMangaTextureView::OnResize(int listWidth, int listHeight, int previewWidth, int previewHeight) {
  // The images take their new sizes first, because the preview drawing and the scroll bar fit both
  // read them. The list image is not redrawn here.
  listImage_.Resize(listWidth, listHeight);
  previewImage_.Resize(previewWidth, previewHeight);
  UpdateTexturePreview();
  UpdateScrollbar();
  return 0;
}

void CMangaTextureView::UpdateScrollbar() {
  const int visible = listImage_.Height();
  // The grid is laid out for the list as it is now: the window fits the bar
  // right after a resize, a mode change or a new group, before it redraws.
  if (mode_ == 1) {
    FitScrollBar(bar_, Count(), kSmallCell, visible);
  } else {
    // The layout has to come before the fit, which takes rows_ from it.
    LayOutGrid();
    FitScrollBar(bar_, rows_, GridCell(), visible);
  }
  // The fit leaves a scrolling bar's position as it was, which may lie past the end once there are
  // fewer rows or a taller list.
  ForceScrollBar(bar_);
}

// ---- Drawing ----

void CMangaTextureView::UpdateView(platform::ImageDisplay* window) {
  Draw();
  listImage_.Display(window, 0, top_);
}

void CMangaTextureView::Draw() {
  FillPanelChecker(&listImage_, 0, 0, listImage_.Width(), listImage_.Height(), kListChecker, kWhite, kListGrey);
  // The owner may have shortened the vector since these indexes were set. They are dropped before
  // drawing because DrawGrid places its frames from them without a check of its own.
  if (activeIndex_ >= Count()) activeIndex_ = -1;
  if (pointedIndex_ >= Count()) pointedIndex_ = -1;
  if (mode_ == 1)
    DrawList();
  else
    DrawGrid(mode_ == 0);
}

void CMangaTextureView::DrawThumb(CImage32* image, int x, int y, const CTextureInfo* texture) {
  DrawOverChecker(image, x, y, texture->thumbnail, kCellChecker, kCellGrey);
}

void CMangaTextureView::DrawThumbPart(CImage32* image, int x, int y, const CTextureInfo* texture) {
  DrawOverChecker(image, x, y, texture->listDetail, kCellChecker, kCellGrey);
  DrawPanelFrame(image, x, y, kSmallCell, kSmallCell, kBlack, kFrameAlpha);
}

int CMangaTextureView::GridCell() const { return mode_ == 0 ? kThumbCell : kSmallCell; }

// A line ends after a cell at x when x + 2 × cell ≥ width, so every line
// holds max(1, ⌈width / cell⌉ − 1) cells; fewer textures make one short
// line. An empty list still counts one row.
void CMangaTextureView::LayOutGrid() {
  const int cell = GridCell(), count = Count();
  const int width = std::max(listImage_.Width(), 0);
  // At cell 25 a width of 160 rounds up to 7 cells, less one gives 6. A width of 30 at cell 50
  // would give 0, so the lower limit of 1 keeps a narrow or zero-width list usable.
  const int perLine = std::max(1, (width + cell - 1) / cell - 1);
  columns_ = std::min(count, perLine);
  // Rounded up so that a short last line counts: 7 textures in 3 columns take 3 rows.
  rows_ = columns_ > 0 ? (count + columns_ - 1) / columns_ : 1;
}

void CMangaTextureView::DrawGrid(bool thumbnails) {
  LayOutGrid();
  const int cell = GridCell(), scroll = BarPos(), count = Count();
  // columns_ is 0 only for an empty list. These divisions are not reached then, since the loop
  // does not run and Draw has set both indexes to −1.
  const auto cellX = [&](int i) { return i % columns_ * cell; };
  const auto cellY = [&](int i) { return i / columns_ * cell - scroll; };
  for (int i = 0; i < count; ++i) {
    const CTextureInfo* texture = &(*textures_)[i];
    if (thumbnails)
      DrawThumb(&listImage_, cellX(i), cellY(i), texture);
    else
      DrawThumbPart(&listImage_, cellX(i), cellY(i), texture);
  }

  // A frame's far lines lie at its start plus the given size, so cell − 1 puts them on the cell's
  // own last pixels. The frames come after the whole loop so that no neighbouring cell is painted
  // over them.
  const int edge = cell - 1;
  if (pointedIndex_ >= 0)
    DrawPanelFrame(&listImage_, cellX(pointedIndex_), cellY(pointedIndex_), edge, edge, kRed, kPointedAlpha);
  if (activeIndex_ >= 0) {
    const int x = cellX(activeIndex_), y = cellY(activeIndex_);
    DrawPanelFrame(&listImage_, x, y, edge, edge, kRed, kActiveAlpha);
    // A second frame one pixel further in makes the active border two pixels thick, which sets it
    // apart from the single line of the pointed cell.
    DrawPanelFrame(&listImage_, x + 1, y + 1, edge - 2, edge - 2, kRed, kActiveAlpha);
  }
}

void CMangaTextureView::DrawList() {
  const int width = listImage_.Width(), height = listImage_.Height(), scroll = BarPos();
  const TBpp32 highlight = Bpp32(UIColorHighlight());
  CTextSurface32 surface(&listImage_);
  CTextRender text;
  text.SetCharSize(kNameSize);
  text.SetColor(kBlack);
  for (int i = 0; i < Count(); ++i) {
    const int64_t t64 = int64_t(kSmallCell) * i - scroll;
    // Rows wholly above the image are skipped, and the first one below it ends the loop, since
    // positions grow with i. At scroll 60, row 1 spans −35 to −11 and is skipped; row 2 starts at
    // −10 and is drawn in part. After both tests the position fits an int.
    if (t64 + kSmallCell <= 0) continue;
    if (t64 >= height) break;
    const int t = int(t64);
    listImage_.Fill(0, t, width, kSmallCell, kWhite);
    if (i == activeIndex_)
      listImage_.Fill(0, t, width, kSmallCell, highlight, kRowActiveAlpha);
    else if (i == pointedIndex_)
      listImage_.Fill(0, t, width, kSmallCell, highlight, kRowPointedAlpha);

    const CTextureInfo& texture = (*textures_)[i];
    DrawOverChecker(&listImage_, 0, t, texture.listPicture, kRowChecker, kListGrey);
    DrawOverChecker(&listImage_, kDetailX, t, texture.listDetail, kRowChecker, kListGrey);
    DrawPanelFrame(&listImage_, kDetailX, t, kSmallCell - 1, kSmallCell - 1, kBlack, kFrameAlpha);

    // One renderer serves all rows, so the weight has to be set again for each.
    text.SetBold(i == activeIndex_);
    NRECT out;
    text.DrawString(&surface, texture.name, kNameX, t + kNameDown, &out, true);

    // The bottom line lies on the next row's first pixel row; that row's
    // white fill covers it again, so only the last row keeps it.
    DrawPanelFrame(&listImage_, 0, t, width - 1, kSmallCell, kGrey, 255);
  }
}

void CMangaTextureView::UpdateTexturePreview() {
  // This can run without a Draw before it, as from OnResize, so the active index is checked here
  // as well.
  if (activeIndex_ >= Count()) activeIndex_ = -1;
  FillPanelChecker(&previewImage_, 0, 0, previewImage_.Width(), previewImage_.Height(), kListChecker, kWhite,
                   kListGrey);
  if (activeIndex_ >= 0) GetLoopImg(&previewImage_, &(*textures_)[activeIndex_].loopImage);
  DrawPanelFrame(&previewImage_, 0, 0, previewImage_.Width() - 1, previewImage_.Height() - 1, kBlack, kFrameAlpha);
}

// ---- Repeating a texture ----

void CMangaTextureView::GetLoopImg(CImage32* destination, const CImage32* source) {
  // Besides having nothing to draw, an empty source would give the loops below a step of 0 and
  // they would never end.
  if (!destination || !source || source->Width() < 1 || source->Height() < 1) return;
  // Whole copies of the source, clipped by the blit at the right and bottom.
  // The blend counts the destination's alpha: the library's tiled picture
  // starts transparent, and a blend that keeps the destination's alpha left
  // it invisible in the preview box and the list.
  CBltInfo<TBpp32> blend;
  blend.type = bltNormalDA;
  blend.alpha = 255;
  for (int y = 0; y < destination->Height(); y += source->Height())
    for (int x = 0; x < destination->Width(); x += source->Width()) destination->Blt(&blend, x, y, source);
}

void CMangaTextureView::GetLoopImg(CImage32* destination, const CImage8* source) {
  if (!source) return;
  Repeat(destination, source->Width(), source->Height(), [&](int x, int y, int u, int v) {
    const uint8_t a = source->PixelGetNC(u, v);
    // The source value serves as the opacity of black, so a value of 0 leaves the destination
    // pixel alone.
    if (a) destination->PixelSet(x, y, kBlack, a);
  });
}

void CMangaTextureView::GetLoopImg(CImage32* destination, const CImage1* source) {
  if (!source) return;
  Repeat(destination, source->Width(), source->Height(), [&](int x, int y, int u, int v) {
    if (source->PixelGetNC(u, v)) destination->PixelSetNC(x, y, kBlack);
  });
}

}  // namespace neet
