#pragma once
// Device pixels of a widget. Qt gives sizes and positions in logical pixels,
// which a scaled desktop (200 %, 150 %) stretches over more screen pixels;
// the canvas works in the screen's own pixels, so that at 100 % one image
// pixel is one screen pixel. These are the only conversions between the two:
// the canvas's picture, its pointer positions and everything placed back on
// the screen at a canvas point go through them.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

class QSinglePointEvent;
class QWidget;

namespace platform {

// Screen pixels per logical pixel of the widget's screen (1 without a widget).
qreal PixelRatio(const QWidget* widget);

// The device pixels a widget's picture shows at a logical place of its
// window (at, its top-left): from the device pixel nearest its left edge to
// the one nearest its right edge. At 150 % a widget 5 logical pixels in and
// 201 wide covers screen pixels 7.5 to 309: its picture starts at 8, the
// screen shows it up to 308, and a 302nd column would never be seen.
QSize DeviceSizeAt(QPoint at, QSize logical, qreal ratio);
// A logical position in device pixels, sub-pixel kept.
QPointF ToDeviceF(QPointF logical, qreal ratio);
// The same at the nearest whole pixel.
QPoint ToDevice(QPointF logical, qreal ratio);
// A device point as a logical one, at the nearest whole logical pixel.
QPoint ToLogical(QPoint device, qreal ratio);
// The logical rectangle that covers a device rectangle.
QRect LogicalCover(const QRect& device, qreal ratio);
// The device rectangle that covers a logical rectangle.
QRect DeviceCover(const QRect& logical, qreal ratio);

// The widget's device pixel under a point of its top-level window, both in
// the window's logical pixels (widgetInWindow: the widget's top-left). A
// widget's picture starts at the device pixel nearest its logical top-left:
// at 150 % a widget 5 logical pixels in starts at device pixel 8, not 7.5,
// so its pixels are counted from there, or the pointer would meet the
// picture one pixel beside the pixel it is over.
QPoint DeviceInWidget(QPointF inWindow, QPoint widgetInWindow, qreal ratio);
// The same with the sub-pixel kept (a pen's position).
QPointF DeviceInWidgetF(QPointF inWindow, QPoint widgetInWindow, qreal ratio);
// The widget's device pixel under a global logical position (QCursor::pos()),
// and the same with the sub-pixel kept.
QPoint DevicePointAt(const QWidget* widget, QPoint global);
QPointF DevicePointAtF(const QWidget* widget, QPointF global);
// The widget's logical pixel under a mouse event's pointer: the pixel its
// picture shows on the screen pixel the pointer is on. Qt on X11 hands a
// widget its event position rounded to the nearest whole logical pixel, so
// at 200 % the right half of every pixel reported the next one (at 150 % one
// screen pixel in three); the position in the window keeps the screen pixel,
// and the pixel is the one that position lies in.
QPoint LogicalPixelOf(const QSinglePointEvent& event);
// The global logical position nearest the top-left of the widget's device
// pixel: where something opens at a point of the picture (a menu).
QPoint GlobalAt(const QWidget* widget, QPoint device);

}  // namespace platform
