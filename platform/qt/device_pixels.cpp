/*
 * Converts points, sizes and rectangles between logical and device pixels. Points round to the
 * nearest pixel and covers round outward, both through Floor and Ceil. The functions that take a
 * widget map through its top-level window, then subtract or add the widget's own rounded device
 * start, so pointer and picture count from the same pixel.
 */
#include "platform/qt/device_pixels.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Products of a logical value and a fractional ratio come out a hair off a
// whole number (101 × 1.5 = 151.49999…): within this they count as whole.
constexpr double kSlack = 1e-6;

int Floor(double v) { return int(std::floor(v + kSlack)); }
int Ceil(double v) { return int(std::ceil(v - kSlack)); }

}  // namespace

qreal PixelRatio(const QWidget* widget) {
  const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
  // The result is used as a divisor, so it must stay above zero.
  return ratio > 0 ? ratio : 1.0;
}

// Rounds both edges and subtracts, so neighbours meet without a gap: at 1.5 a width of 1 gives 2
// pixels at x 0 (0 to 2) but 1 at x 1 (2 to 3).
QSize DeviceSizeAt(QPoint at, QSize logical, qreal ratio) {
  const QPoint start = ToDevice(QPointF(at), ratio);
  const QPoint end = ToDevice(QPointF(at + QPoint(logical.width(), logical.height())), ratio);
  return QSize(std::max(0, end.x() - start.x()), std::max(0, end.y() - start.y()));
}

QPointF ToDeviceF(QPointF logical, qreal ratio) { return logical * ratio; }

// Halves go up, also below zero: 7.5 becomes 8, -7.5 becomes -7.
QPoint ToDevice(QPointF logical, qreal ratio) {
  return QPoint(Floor(logical.x() * ratio + 0.5), Floor(logical.y() * ratio + 0.5));
}

QPoint ToLogical(QPoint device, qreal ratio) {
  return QPoint(Floor(device.x() / ratio + 0.5), Floor(device.y() / ratio + 0.5));
}

// Device x 1, width 1 at 1.5 spans 0.67 to 1.33, so the cover is 0 to 2.
QRect LogicalCover(const QRect& device, qreal ratio) {
  if (device.isEmpty()) return QRect();
  const int left = Floor(device.x() / ratio), top = Floor(device.y() / ratio);
  const int right = Ceil((device.x() + device.width()) / ratio);
  const int bottom = Ceil((device.y() + device.height()) / ratio);
  return QRect(left, top, right - left, bottom - top);
}

QRect DeviceCover(const QRect& logical, qreal ratio) {
  if (logical.isEmpty()) return QRect();
  const int left = Floor(logical.x() * ratio), top = Floor(logical.y() * ratio);
  const int right = Ceil((logical.x() + logical.width()) * ratio);
  const int bottom = Ceil((logical.y() + logical.height()) * ratio);
  return QRect(left, top, right - left, bottom - top);
}

QPoint DeviceInWidget(QPointF inWindow, QPoint widgetInWindow, qreal ratio) {
  return ToDevice(inWindow, ratio) - ToDevice(QPointF(widgetInWindow), ratio);
}

QPointF DeviceInWidgetF(QPointF inWindow, QPoint widgetInWindow, qreal ratio) {
  return ToDeviceF(inWindow, ratio) - QPointF(ToDevice(QPointF(widgetInWindow), ratio));
}

// The widget must not be null here, though PixelRatio accepts that.
QPoint DevicePointAt(const QWidget* widget, QPoint global) {
  const QWidget* window = widget->window();
  return DeviceInWidget(window->mapFromGlobal(QPointF(global)), widget->mapTo(window, QPoint(0, 0)), PixelRatio(widget));
}

QPointF DevicePointAtF(const QWidget* widget, QPointF global) {
  const QWidget* window = widget->window();
  return DeviceInWidgetF(window->mapFromGlobal(global), widget->mapTo(window, QPoint(0, 0)), PixelRatio(widget));
}

QPoint LogicalPixelOf(const QSinglePointEvent& event) {
  const QPointF local = event.position(), scene = event.scenePosition();
  // The widget's place in its window is whole logical pixels; the rounding
  // of the widget's position is under half a pixel.
  const QPointF offset(std::floor(scene.x() - local.x() + 0.5), std::floor(scene.y() - local.y() + 0.5));
  // At 200 %, scene 10.5 with local 6 (rounded from 5.5) gives offset 5, so exact is 5.5 and the
  // pixel 5, not 6.
  const QPointF exact = scene - offset;
  return QPoint(Floor(exact.x()), Floor(exact.y()));
}

QPoint GlobalAt(const QWidget* widget, QPoint device) {
  const QWidget* window = widget->window();
  const qreal ratio = PixelRatio(widget);
  // The start is added before dividing: at 1.5 a widget 5 in starts at 8, so device pixel 1 is 9 /
  // 1.5 = 6 in the window.
  const QPoint start = ToDevice(QPointF(widget->mapTo(window, QPoint(0, 0))), ratio);
  return window->mapToGlobal(ToLogical(device + start, ratio));
}

}  // namespace platform
