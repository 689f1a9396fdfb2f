/*
 * Keeps a backing image in step with the widget and moves 32-bit pixels between it and the
 * callers' buffers. There is no resize handler: Show, Read, Plot and painting each call FitBacking
 * first, so a new size or screen ratio is picked up at the next use. Coordinates stay in backing
 * pixels until a repaint, which needs them converted to logical ones.
 */
#include "platform/qt/image_display_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/qt/device_pixels.h"

namespace platform {

ImageDisplayWidget::ImageDisplayWidget(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted from the backing image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageDisplayWidget::SetDevicePixels(bool on) {
  // Set before FitBacking, which reads the flag through ClientSize and Ratio.
  devicePixels_ = on;
  FitBacking();
  update();
}

qreal ImageDisplayWidget::Ratio() const { return devicePixels_ ? PixelRatio(this) : 1.0; }

QSize ImageDisplayWidget::ClientSize() const {
  if (!devicePixels_) return size();
  return DeviceSizeAt(mapTo(window(), QPoint(0, 0)), size(), Ratio());
}

void ImageDisplayWidget::FitBacking() {
  const QSize want = ClientSize();
  const qreal ratio = Ratio();
  // The ratio is compared too, since it can change while the pixel size stays the same.
  if (backing_.size() == want && backing_.devicePixelRatio() == ratio) return;
  QImage grown(want, QImage::Format_RGB32);
  grown.fill(palette().color(QPalette::Window));
  // Kept pixel for pixel: a painter would scale by the images' ratios.
  const int keepW = std::min(backing_.width(), want.width());
  for (int row = 0; row < std::min(backing_.height(), want.height()); ++row)
    std::memcpy(grown.scanLine(row), backing_.constScanLine(row), size_t(keepW) * 4);
  grown.setDevicePixelRatio(ratio);
  backing_ = std::move(grown);
}

void ImageDisplayWidget::Show(const PixelSource& source, const CopyArea& requested) {
  if (!source.pixels) return;
  FitBacking();
  CopyArea a = requested;
  // The copy loop has no bounds checks of its own and relies on this clipping against both images.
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
  repaint(LogicalCover(QRect(a.x, a.y, a.w, a.h), Ratio()));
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
    // What lies outside the backing image reads as opaque black: with width 10 and a backing 8
    // wide, pixels 8 and 9 are filled, and rows below the backing are filled whole.
    std::fill(to + done, to + width, 0xFF000000u);
  }
}

void ImageDisplayWidget::Plot(const int32_t* xy, size_t n, uint32_t rgb) {
  if (!xy || n == 0) return;
  FitBacking();
  const int w = backing_.width(), h = backing_.height();
  const uint32_t pixel = 0xFF000000u | rgb;
  // Starts as an inside-out box, so the first point inside sets all four edges; right stays -1
  // when every point is outside, and nothing is repainted.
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
  if (right >= 0) repaint(LogicalCover(QRect(left, top, right - left + 1, bottom - top + 1), Ratio()));
}

void ImageDisplayWidget::paintEvent(QPaintEvent* event) {
  FitBacking();
  QPainter painter(this);
  const qreal ratio = Ratio();
  // The backing pixels under the logical rectangle, drawn one to one onto
  // the screen's pixels.
  const QRect source = DeviceCover(event->rect(), ratio) & backing_.rect();
  if (source.isEmpty()) return;
  // Fractional on purpose: at ratio 1.5, source x 4 and width 6 give 2.67 and 4.0, which the
  // painter scales back to exactly 4 and 6. Rounding to whole logical pixels would shift or
  // stretch the picture.
  const QRectF target(source.x() / ratio, source.y() / ratio, source.width() / ratio, source.height() / ratio);
  painter.drawImage(target, backing_, QRectF(source));
}

}  // namespace platform
