/*
 * Paints a grid of brush sizes into an image, one dot and label per cell, and highlights the cell
 * under the pointer. DoResize fits the image and widget to the list and then has UpdateView redraw
 * everything. Hovering is polled: each timer tick turns the pointer position into a cell, and
 * SetHover redraws only when that cell changes.
 */
#include "engine/base/ui_style.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/circle_plain.h"

#include "app/brushlayer/form_brush_size.h"

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

#include "app/brushlayer/brush_sizes.h"
#include "platform/qt/image_display_widget.h"

namespace {

const neet::TBpp32 kGround = neet::Bpp32(0xfff0f0f0u);
const neet::TBpp32 kCell = neet::Bpp32(0xffffffffu);
const neet::TBpp32 kDot = neet::Bpp32(0xff202020u);
const neet::TBpp32 kLabel = neet::Bpp32(0xff404040u);
constexpr int kLabelSize = 10;
constexpr double kMaxDotRadius = 15;

}  // namespace

// The list is kept by pointer, so it must outlive the popup; null counts as empty. After the list
// changes, DoResize must run again for the height to follow.
TFormBrushSize::TFormBrushSize(const std::vector<double>* list, QWidget* parent)
    : platform::HoverPopup(parent), list_(list) {
  setObjectName(QStringLiteral("FormBrushSize"));
  display_ = new platform::ImageDisplayWidget(this);
  display_->setObjectName(QStringLiteral("PaintBox"));
  // The picker hides on a press anywhere, its picture included.
  display_->setAttribute(Qt::WA_TransparentForMouseEvents);
  Timer.setInterval(50);
  connect(&Timer, &QTimer::timeout, this, &TFormBrushSize::TimerTimer);
  Timer.start();
  DoResize();
}

void TFormBrushSize::DoResize() {
  const int height = BrushSizePickerHeight(list_ ? list_->size() : 0);
  // The image keeps at least one pixel row even when the widget's height is 0.
  image_.Resize(kSizePickerWidth, std::max(height, 1));
  setFixedSize(kSizePickerWidth, height);
  display_->setGeometry(0, 0, kSizePickerWidth, height);
  UpdateView();
}

void TFormBrushSize::UpdateView() {
  image_.Fill(kGround);
  const int columns = image_.Width() / kSizeCellWidth;
  const int rows = image_.Height() / kSizeCellHeight;
  const size_t count = list_ ? list_->size() : 0;
  neet::CTextSurface32 surface(&image_);
  neet::CTextRender text;
  text.SetCharSize(kLabelSize);
  text.SetColor(kLabel);
  // Testing columns first guards the division and modulo below against zero. With 5 columns, k = 7
  // lands in column 2, row 1.
  for (size_t k = 0; columns > 0 && k < count && int(k / size_t(columns)) < rows; ++k) {
    const int c = int(k % size_t(columns)), r = int(k / size_t(columns));
    const double size = (*list_)[k];
    const int x = kSizeCellWidth / 2 + kSizeCellWidth * c;
    const bool hovered = int(k) == hover_;
    // The one-pixel inset leaves a two-pixel line of ground colour between neighbouring cells.
    image_.Fill(1 + kSizeCellWidth * c, 1 + kSizeCellHeight * r, kSizeCellWidth - 2, kSizeCellHeight - 2,
                hovered ? neet::Bpp32(neet::UIColorHighlight2()) : kCell);
    neet::CCircleInfo<neet::TBpp32> dot;
    dot.color = kDot;
    // Size is a diameter: 12 gives radius 6, while 30 and above all draw at the cap of 15.
    neet::FillCircleAA(static_cast<neet::CImage32*>(&image_), double(x), 20.0 + kSizeCellHeight * r,
                       std::min(kMaxDotRadius, size * 0.5), &dot);
    const std::wstring label = BrushSizeLabel(size);
    neet::NRECT extent;
    // This first pass only measures; the second needs the extent to centre the label and rest its
    // bottom at 48 within the cell.
    text.DrawString(&surface, label, 0, 0, &extent, false);
    text.DrawString(&surface, label, x - extent.w / 2, kSizeCellHeight * r + 48 - extent.h, &extent, true);
  }
  image_.Display(display_);
}

void TFormBrushSize::TimerTimer() {
  if (!isVisible()) return;
  const QPoint p = mapFromGlobal(PointerPos ? PointerPos() : QCursor::pos());
  // Below the drawn rows lie the candidates past the tenth row, which are
  // not shown and so cannot be picked.
  SetHover(p.y() < image_.Height() ? BrushSizePickerCell(p.x(), p.y(), image_.Width()) : -1);
}

void TFormBrushSize::SetHover(int cell) {
  // Without this exit the whole grid would be redrawn every 50 ms tick while visible.
  if (cell == hover_) return;
  hover_ = cell;
  UpdateView();
}

void TFormBrushSize::mousePressEvent(QMouseEvent* event) {
  event->accept();
  hide();
}

void TFormBrushSize::hideEvent(QHideEvent* event) {
  hover_ = -1;
  platform::HoverPopup::hideEvent(event);
}
