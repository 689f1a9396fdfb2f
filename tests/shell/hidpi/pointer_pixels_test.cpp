// The pointer over a picture in screen pixels, on a scaled desktop: the pixel
// a click reports is the pixel drawn under the pointer, whatever screen pixel
// the pointer is on (this program runs at 200 % and at 150 %).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/mouse_order.h"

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

}  // namespace
