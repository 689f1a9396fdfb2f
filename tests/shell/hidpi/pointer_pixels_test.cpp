// The pointer over a picture in screen pixels, on a scaled desktop: the pixel
// a click reports is the pixel drawn under the pointer, whatever screen pixel
// the pointer is on (this program runs at 200 % and at 150 %).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/tablet_filter.h"

namespace {

// A widget's pixels start at the device pixel nearest its logical top-left.
TEST(DeviceInWidget, CountsFromWhereThePictureStarts) {
  struct Case {
    qreal ratio;
    QPoint offset;    // the widget's top-left in its window, logical
    QPoint native;    // a screen pixel of the window
    QPoint expected;  // the widget's pixel there
  };
  for (const Case& c : {Case{1.5, {5, 56}, {400, 400}, {392, 316}}, Case{1.5, {5, 57}, {401, 402}, {393, 316}},
                        Case{1.5, {7, 55}, {402, 84}, {391, 1}}, Case{2, {5, 56}, {401, 113}, {391, 1}},
                        Case{1, {5, 56}, {5, 56}, {0, 0}}, Case{1.25, {3, 3}, {4, 4}, {0, 0}}}) {
    const QPointF inWindow(c.native.x() / c.ratio, c.native.y() / c.ratio);
    EXPECT_EQ(platform::DeviceInWidget(inWindow, c.offset, c.ratio), c.expected) << c.ratio << " " << c.native.x();
    EXPECT_EQ(platform::DeviceInWidgetF(inWindow, c.offset, c.ratio), QPointF(c.expected)) << c.ratio;
  }
}

// A picture area placed as the canvas is in its window (5 logical pixels in,
// which is 7.5 screen pixels at 150 %), pressed the way Qt on X11 delivers a
// press: the widget's position rounded to whole logical pixels, the
// window's exact. A mark shown at the pixel the press reports must be drawn
// on the very screen pixel pressed.
TEST(ScaledPointer, APressReportsThePixelDrawnUnderIt) {
  QWidget window;
  window.resize(300, 200);
  auto* area = new platform::ImageDisplayWidget(&window);
  area->setGeometry(5, 56, 200, 120);
  area->SetDevicePixels(true);
  window.show();
  const qreal ratio = area->devicePixelRatioF();
  ASSERT_GT(ratio, 1.0);

  QPoint reported;
  platform::MouseOrder order;
  platform::MouseHandlers handlers;
  handlers.down = [&](int x, int y, neet::TButtonType) { reported = QPoint(x, y); };
  order.SetHandlers(handlers);
  order.SetDevicePixelsOf(area);

  const QSize size = area->ClientSize();
  std::vector<uint32_t> white(size_t(size.width()) * size.height(), 0xffffffffu);
  const uint32_t black = 0xff000000u;
  const platform::PixelSource mark{reinterpret_cast<const uint8_t*>(&black), 1, 1};
  // Six screen pixels in a row and a column: every remainder of 2 and 3.
  for (int i = 0; i < 6; ++i) {
    const QPoint native(60 + i, 150 + (i * 7) % 6);
    const QPointF inWindow(native.x() / ratio, native.y() / ratio);
    const QPointF local = QPointF(inWindow.toPoint() - area->pos());
    QMouseEvent press(QEvent::MouseButtonPress, local, inWindow, area->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    order.Handle(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, inWindow, area->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    order.Handle(&release);

    area->Show({reinterpret_cast<const uint8_t*>(white.data()), size.width(), size.height()},
               {0, 0, 0, 0, size.width(), size.height()});
    area->Show(mark, {reported.x(), reported.y(), 0, 0, 1, 1});
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(shown.pixel(native), qRgb(0, 0, 0))
        << "pressed screen pixel " << native.x() << "," << native.y() << ", reported " << reported.x() << ","
        << reported.y();
  }
}

// A picture area 5 logical pixels into its window (7.5 screen pixels at
// 150 %, where its picture starts at screen pixel 8).
class ScaledArea : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setGeometry(100, 50, 300, 200);
    area = new platform::ImageDisplayWidget(&window);
    area->setGeometry(5, 56, 200, 120);
    area->SetDevicePixels(true);
    window.show();
    ratio = area->devicePixelRatioF();
    ASSERT_GT(ratio, 1.0);
  }
  // The window's exact place of a screen pixel (counted from the window).
  QPointF InWindow(QPoint native) const { return QPointF(native) / ratio; }
  // The area's pixel drawn on that screen pixel.
  QPoint AreaPixel(QPoint native) const {
    return native - platform::ToDevice(QPointF(area->mapTo(&window, QPoint(0, 0))), ratio);
  }

  QWidget window;
  platform::ImageDisplayWidget* area = nullptr;
  qreal ratio = 1;
};

// A menu opened at a pixel of the picture opens at the logical pixel
// nearest that pixel's corner, not up to a logical pixel beside it.
TEST_F(ScaledArea, WhatOpensAtAPixelOpensAtTheNearestLogicalPixel) {
  for (int x = 0; x < 6; ++x) {
    const QPoint pixel(x, 2 * x + 1);
    const QPointF exact = window.mapToGlobal(
        QPointF(pixel + platform::ToDevice(QPointF(area->mapTo(&window, QPoint(0, 0))), ratio)) / ratio);
    const QPointF opened = QPointF(platform::GlobalAt(area, pixel));
    EXPECT_LE(std::abs(opened.x() - exact.x()), 0.5 + 1e-9) << "pixel " << x;
    EXPECT_LE(std::abs(opened.y() - exact.y()), 0.5 + 1e-9) << "pixel " << x;
  }
}

// Asked between events (the pointer-inside check, a press ended without its
// release), the pointer is the screen pixel the last move was on while it
// stays there; once it has moved, where the cursor is.
TEST_F(ScaledArea, ThePointerNowIsThePixelTheLastMoveWasOn) {
  platform::MouseOrder order;
  order.SetDevicePixelsOf(area);
  for (int i = 0; i < 6; ++i) {
    const QPoint native(60 + i, 150 + (i * 5) % 6);
    const QPointF inWindow = InWindow(native);
    const QPointF global = window.mapToGlobal(inWindow);
    // The cursor as Qt reports it: at whole logical pixels.
    QCursor::setPos(global.toPoint());
    QApplication::processEvents();
    const QPointF local = QPointF(inWindow.toPoint() - area->pos());
    QMouseEvent move(QEvent::MouseMove, local, inWindow, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    order.Handle(&move);
    EXPECT_EQ(order.PointerNow(), AreaPixel(native)) << "screen pixel " << native.x() << "," << native.y();
  }
  // Moved on without an event here: the cursor's place.
  QCursor::setPos(window.mapToGlobal(QPoint(150, 120)));
  QApplication::processEvents();
  EXPECT_EQ(order.PointerNow(), platform::DevicePointAt(area, window.mapToGlobal(QPoint(150, 120))));
}

// The pen's place comes from its place in the window: the window's global
// place is whole logical pixels, a third of one off the screen's pixels when
// the window sits at an odd screen pixel at 150 %.
TEST_F(ScaledArea, ThePenMeetsThePixelUnderItsTip) {
  platform::TabletFilter filter;
  QPointF client(-1, -1);
  filter.setSink(area, [&client](const platform::TabletMessage&, QPointF at) { client = at; });
  static const QPointingDevice* pen = new QPointingDevice(
      QStringLiteral("pen"), 4799, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  for (int i = 0; i < 6; ++i) {
    const QPoint native(80 + i, 90 + i);
    const QPointF inWindow = InWindow(native) + QPointF(0.25, 0.4) / ratio;
    const QPointF skew(-1.0 / 3, 1.0 / 3);
    const QPointF global = window.mapToGlobal(inWindow) + skew;
    QTabletEvent event(QEvent::TabletMove, pen, inWindow, global, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::NoButton, Qt::LeftButton);
    filter(window.windowHandle(), &event);
    const QPointF want = QPointF(AreaPixel(native)) + QPointF(0.25, 0.4);
    EXPECT_NEAR(client.x(), want.x(), 1e-6) << "screen pixel " << native.x();
    EXPECT_NEAR(client.y(), want.y(), 1e-6) << "screen pixel " << native.y();
  }
}

// An owner-drawn panel draws in logical pixels, which the screen stretches;
// a press on any screen pixel reports the logical pixel shown on it, the
// right half of a pixel at 200 % included. Each pixel of the panel's
// picture is coloured after its own place.
TEST_F(ScaledArea, APanelReportsThePixelItShowsUnderThePointer) {
  auto* panel = new platform::ImageDisplayWidget(&window);
  panel->setGeometry(5, 5, 100, 40);
  panel->show();
  const QSize size = panel->ClientSize();
  ASSERT_EQ(size, QSize(100, 40));
  std::vector<uint32_t> placed(size_t(size.width()) * size.height());
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) placed[size_t(y) * size.width() + x] = 0xff000000u | x << 16 | y << 8;
  panel->Show({reinterpret_cast<const uint8_t*>(placed.data()), size.width(), size.height()},
              {0, 0, 0, 0, size.width(), size.height()});
  const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

  QPoint reported(-1, -1);
  platform::MouseOrder order;
  platform::MouseHandlers handlers;
  handlers.down = [&](int x, int y, neet::TButtonType) { reported = QPoint(x, y); };
  order.SetHandlers(handlers);
  const QPoint start = platform::ToDevice(QPointF(panel->pos()), ratio);
  for (int i = 1; i < 13; ++i) {
    const QPoint native = start + QPoint(i, i + 30);
    const QRgb colour = shown.pixel(native);
    const QPoint want(qRed(colour), qGreen(colour));
    const QPointF inWindow = InWindow(native);
    const QPointF local = QPointF(inWindow.toPoint() - panel->pos());
    QMouseEvent press(QEvent::MouseButtonPress, local, inWindow, panel->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(platform::LogicalPixelOf(press), want) << "screen pixel " << native.x() << "," << native.y();
    order.Handle(&press);
    EXPECT_EQ(reported, want) << "screen pixel " << native.x() << "," << native.y();
    QMouseEvent release(QEvent::MouseButtonRelease, local, inWindow, panel->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    order.Handle(&release);
  }
}

}  // namespace
