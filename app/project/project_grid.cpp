// The page grid of a project: one row of H() pixels per sheet, drawn from
// the top of the grid image scrolled by the bar's position. A row is a light
// grey band with a black outline; its pages stand as thumbnails on either
// side of the spine at cx = width / 2 (integer halves throughout): a
// left-hand page w wide at cx − 3 − w, a right-hand page at cx + 4, each
// centred on the row. Which side a page takes, who its partner is and where
// rows end all come from the pairing operations of CMangaProjectView.
//
// Captions are the page number, or "left/right" for a spread, drawn in the
// text renderer's default face (10-pixel cells, no anti-aliasing) with the
// top 10 pixels above the thumbnail's bottom: right of a right-hand page,
// left of a left-hand page by a width that grows with the digits.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/project/manga_project_view.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "engine/draw/line_draw.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"

namespace neet {

namespace {

constexpr TBpp32 kGridBack = Bpp32(0xff808080u);
constexpr TBpp32 kRowBack = Bpp32(0xffe0e0e0u);
constexpr TBpp32 kBlack = Bpp32(0xff000000u);
constexpr TBpp32 kRed = Bpp32(0xffff0000u);
constexpr TBpp32 kCaptionGrey = Bpp32(0xffa0a0a0u);

// Opacities (0-255) of what is drawn over the thumbnails.
constexpr uint8_t kHoverTint = 24;
constexpr uint8_t kCurrentFrame = 168;
constexpr uint8_t kDragHover = 96;   // the page a drag is over
constexpr uint8_t kDragSource = 128;  // the page being dragged, in its place
constexpr uint8_t kCoveredShade = 32;
constexpr uint8_t kSpineMark = 128;
constexpr uint8_t kDragShadow = 96;
constexpr uint8_t kDragLoose = 128;  // the dragged page over no page

// Caption text: the top is this far above the thumbnail's bottom edge, and
// a right-hand page's caption starts this far right of its thumbnail.
constexpr int kCaptionRise = 10;
constexpr int kCaptionGap = 5;

// Space left of a left-hand page's thumbnail for its caption: room for the
// digits of n in 10-pixel cells, twice that for the two numbers of a spread.
int CaptionRoom(int64_t n, bool spread) {
  const int room = n < 10 ? 10 : n < 100 ? 14 : 18;
  return spread ? 2 * room : room;
}

// "n", or both numbers of a spread in the order the pages stand from left
// to right.
std::wstring CaptionText(const CMangaProjectView& project, int i) {
  const std::wstring own = std::to_wstring(project.PageNumber(i));
  const int partner = project.NeighborIndex(i);
  if (partner < 0 || !project.SpreadLayer(i)) return own;
  const std::wstring other = std::to_wstring(project.PageNumber(partner));
  return project.Side(partner) == 1 ? other + L"/" + own : own + L"/" + other;
}

// Red when the page will not get the number it should (a document without
// a comic template while numbers are on, or a hidden number); grey when it
// has none by choice, which wins.
TBpp32 CaptionColour(const CMangaProjectView& project, const CMangaPage& page) {
  if (page.nombreDisabled) return kCaptionGrey;
  if ((page.Exists() && project.Nombre() && !page.hasTemplate) || page.nombrePos == 3) return kRed;
  return kBlack;
}

// A red X from 1 pixel inside the corners of the cell, 2 pixels wide: each
// diagonal again one pixel sideways when steep, one pixel down when flat.
void CrossOut(CImage32& image, const NRECT& cell) {
  const double x0 = cell.x + 1, y0 = cell.y + 1, x1 = cell.x + cell.w - 2, y1 = cell.y + cell.h - 2;
  const bool steep = cell.h > cell.w;
  const double sx = steep ? 1 : 0, sy = steep ? 0 : 1;
  for (int pass = 0; pass < 2; ++pass) {
    DrawLine<CImage32>(&image, x0 + sx * pass, y0 + sy * pass, x1 + sx * pass, y1 + sy * pass, kRed, 255);
    DrawLine<CImage32>(&image, x1 + sx * pass, y0 + sy * pass, x0 + sx * pass, y1 + sy * pass, kRed, 255);
  }
}

// Three short marks on the spine around the row centre yc, spaced by 35 %
// of the thumbnail height t.
void SpineMarks(CImage32& image, int cx, int yc, int t) {
  const int step = int(t * 0.35);
  for (int k = -1; k <= 1; ++k) image.DrawYLine(cx, yc + k * step - 3, yc + k * step + 3, kBlack, kSpineMark);
}

// The last page, in index order, whose thumbnail as last drawn holds the
// grid point, or -1.
int PageAt(const CMangaProjectView& project, int x, int y) {
  for (int i = project.PageNum() - 1; i >= 0; --i)
    if (project.Page(i)->rect.Inside(x, y)) return i;
  return -1;
}

}  // namespace

void CMangaProjectView::OnResize(int width, int height) {
  if (width > 0 && height > 0)
    grid_.Resize(width, height);
  else
    grid_.Free();
  FitScrollBar(scrollBar_, LayerNum(), h_, std::max(0, height));
  ForceScrollBar(scrollBar_);
}

void CMangaProjectView::UpdateView(platform::ImageDisplay* display) {
  const int width = grid_.Width(), height = grid_.Height();
  if (width < 1 || height < 1) return;
  grid_.Fill(kGridBack);
  const int cx = width / 2;
  const int64_t scroll = BarPos();
  const bool dragging = mouse_.dragging;
  CTextSurface32 surface(&grid_);
  CTextRender text;
  CImage32 thumb;

  for (int i = 0; i < PageNum(); ++i) {
    CMangaPage& page = pages_[size_t(i)];
    page.rect.SetNull();
    const int row = LayerPos(i);
    const int64_t top = int64_t(row) * h_ - scroll;
    if (top >= height || top + h_ <= 0 || !GetPageThumb(i, thumb)) continue;
    const int y = int(top), yc = y + h_ / 2;
    if (i == 0 || LayerPos(i - 1) != row) {
      grid_.Fill(0, y, width, h_, kRowBack);
      DrawPanelFrame(&grid_, 0, y, width - 1, h_ - 1, kBlack, 255);
    }

    const int w = thumb.Width(), t = thumb.Height();
    const bool left = Side(i) == 1;
    const NRECT cell(left ? cx - 3 - w : cx + 4, yc - t / 2, w, t);
    uint8_t opacity = 255;
    if (dragging && i == mouse_.dragSource)
      opacity = kDragSource;
    else if (dragging && i == mouse_.hover)
      opacity = kDragHover;
    grid_.Blt(cell.x, cell.y, &thumb, opacity);

    if (i == current_) {
      DrawPanelFrame(&grid_, cell.x - 1, cell.y - 1, w + 1, t + 1, kRed, kCurrentFrame);
      DrawPanelFrame(&grid_, cell.x - 2, cell.y - 2, w + 3, t + 3, kRed, kCurrentFrame);
    } else if (!dragging && i == mouse_.hover) {
      grid_.Fill(cell.x, cell.y, w, t, kRed, kHoverTint);
    }
    const CMangaPage* partner = Page(NeighborIndex(i));
    const bool covered = !page.spread && partner && partner->spread;
    if (covered) {
      grid_.Fill(cell.x, cell.y, w, t, kBlack, kCoveredShade);
      CrossOut(grid_, cell);
    }
    page.rect = cell;

    if (!covered) {
      const int64_t n = PageNumber(i);
      const int captionX = left ? cell.x - CaptionRoom(n, page.spread) : cell.x + w + kCaptionGap;
      NRECT drawn;
      text.SetColor(CaptionColour(*this, page));
      text.DrawString(&surface, CaptionText(*this, i), captionX, cell.y + t - kCaptionRise, &drawn, true);
    }
    // A page with an odd number ends its row.
    if ((PageNumber(i) & 1) != 0) SpineMarks(grid_, cx, yc, t);
  }

  // The dragged page follows the mouse: over a page with a shadow, over
  // no page half transparent.
  if (dragging && mouse_.hover != mouse_.dragSource && GetPageThumb(mouse_.dragSource, thumb)) {
    const int w = thumb.Width(), t = thumb.Height();
    const int x = mouse_.x - w / 2, y = mouse_.y - t / 2;
    if (mouse_.hover != -1) {
      grid_.Fill(x + 3, y + 3, w, t, kBlack, kDragShadow);
      grid_.Blt(x, y, &thumb, 255);
    } else {
      grid_.Blt(x, y, &thumb, kDragLoose);
    }
  }
  if (display) grid_.Display(display, 0, top_);
}

void CMangaProjectView::OnMouseDown(platform::ImageDisplay* display, int x, int y) {
  mouse_.pressX = x;
  mouse_.pressY = y - top_;
  mouse_.down = true;
  // The wheel or the bar may have moved the pages since the last move: the
  // press takes the page drawn under it now.
  mouse_.x = mouse_.pressX;
  mouse_.y = mouse_.pressY;
  mouse_.hover = PageAt(*this, mouse_.x, mouse_.y);
  if (mouse_.hover != -1) {
    current_ = mouse_.hover;
    mouse_.dragSource = mouse_.hover;
  }
  UpdateView(display);
}

void CMangaProjectView::OnMouseMove(int x, int y) {
  mouse_.x = x;
  mouse_.y = y - top_;
  if (mouse_.doubleClicked) {
    mouse_.doubleClicked = false;
    mouse_.dragging = false;
    mouse_.dragSource = -1;
  }
  mouse_.hover = PageAt(*this, mouse_.x, mouse_.y);
  if (mouse_.dragSource != -1 && mouse_.hover != mouse_.dragSource) mouse_.dragging = true;
}

void CMangaProjectView::OnMouseUp(bool* moved) {
  bool changed = false;
  // As for the press: the drop goes to the page under the pointer now.
  if (mouse_.dragging) mouse_.hover = PageAt(*this, mouse_.x, mouse_.y);
  if (mouse_.dragging && mouse_.hover != -1 && mouse_.hover != mouse_.dragSource)
    changed = Move(mouse_.dragSource, mouse_.hover);
  if (moved) *moved = changed;
  mouse_.dragSource = -1;
  mouse_.dragging = false;
  mouse_.down = false;
}

int CMangaProjectView::OnDoubleClick() {
  mouse_.doubleClicked = true;
  return mouse_.hover;
}

}  // namespace neet
