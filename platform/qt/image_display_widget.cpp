#include "platform/qt/image_display_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace platform {

ImageDisplayWidget::ImageDisplayWidget(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted from the backing image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageDisplayWidget::FitBacking() {
  if (backing_.size() == size()) return;
  QImage grown(size(), QImage::Format_RGB32);
  grown.fill(palette().color(QPalette::Window));
  if (!backing_.isNull()) {
    QPainter painter(&grown);
    painter.drawImage(0, 0, backing_);
  }
  backing_ = std::move(grown);
}

void ImageDisplayWidget::Show(const PixelSource& source, const CopyArea& requested) {
  if (!source.pixels) return;
  FitBacking();
  CopyArea a = requested;
  if (!ClipCopyArea(a, source.width, source.height, backing_.width(), backing_.height())) return;
  const size_t sourceStride = size_t(source.width) * 4;
  for (int row = 0; row < a.h; ++row) {
    const uint8_t* from = source.pixels + size_t(a.sy + row) * sourceStride + size_t(a.sx) * 4;
    auto* to = reinterpret_cast<uint32_t*>(backing_.scanLine(a.y + row)) + a.x;
    std::memcpy(to, from, size_t(a.w) * 4);
    // The backing format holds 0xFFRRGGBB: the colour bytes as they came,
    // alpha replaced.
    for (int i = 0; i < a.w; ++i) to[i] |= 0xFF000000u;
  }
  repaint(a.x, a.y, a.w, a.h);
}

void ImageDisplayWidget::Read(uint8_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return;
  FitBacking();
  const size_t stride = size_t(width) * 4;
  const int copyW = std::min(width, backing_.width());
  for (int row = 0; row < height; ++row) {
    auto* to = reinterpret_cast<uint32_t*>(pixels + size_t(row) * stride);
    int done = 0;
    if (row < backing_.height()) {
      std::memcpy(to, backing_.constScanLine(row), size_t(copyW) * 4);
      done = copyW;
    }
    std::fill(to + done, to + width, 0xFF000000u);
  }
}

void ImageDisplayWidget::Plot(const int32_t* xy, size_t n, uint32_t rgb) {
  if (!xy || n == 0) return;
  FitBacking();
  const int w = backing_.width(), h = backing_.height();
  const uint32_t pixel = 0xFF000000u | rgb;
  int left = w, top = h, right = -1, bottom = -1;
  for (size_t i = 0; i < n; ++i) {
    const int32_t x = xy[2 * i], y = xy[2 * i + 1];
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    reinterpret_cast<uint32_t*>(backing_.scanLine(y))[x] = pixel;
    left = std::min(left, int(x));
    right = std::max(right, int(x));
    top = std::min(top, int(y));
    bottom = std::max(bottom, int(y));
  }
  if (right >= 0) repaint(left, top, right - left + 1, bottom - top + 1);
}

void ImageDisplayWidget::paintEvent(QPaintEvent* event) {
  FitBacking();
  QPainter painter(this);
  const QRect r = event->rect();
  painter.drawImage(r.topLeft(), backing_, r);
}

}  // namespace platform
