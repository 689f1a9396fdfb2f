// The canvas on a scaled desktop (this program runs with QT_SCALE_FACTOR set,
// at 2 and at 1.5): at 100 % one image pixel is one screen pixel, and the
// mouse, the pen and the click menu all meet the image where the pointer is.
#include "app/shell/mdi_child.h"

#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/tiled_image.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QScreen>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <vector>

#include "app/shell/main_form.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/screen_cursors.h"
#include "tests/shell/canvas_input_fixture.h"

namespace {

// The box around the pixels a stroke changed.
QRect ChangedBox(const neet::CMangaLayer& layer, const std::vector<uint32_t>& before) {
  const neet::CImageTile32& image = layer.Image32();
  QRect box;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.PixelGet(x, y).Value() != before[size_t(y) * image.Width() + x]) box |= QRect(x, y, 1, 1);
  return box;
}

class CanvasPixelsTest : public CanvasInputFixture {
 public:
  CanvasPixelsTest() : CanvasInputFixture(4) { pen.answer = platform::MessageResult::Cancel; }

  void Open(int width, int height) { OpenDocument(width, height); }
  platform::ImageDisplayWidget* Canvas() { return child->CanvasWidget; }
  qreal Ratio() { return Canvas()->devicePixelRatioF(); }
  // The canvas's place in the screen pixels of its window: a widget's
  // picture runs from the screen pixel nearest its logical left edge to the
  // one nearest its right edge.
  QRect OnScreen() {
    const QRect logical(Canvas()->mapTo(Canvas()->window(), QPoint(0, 0)), Canvas()->size());
    const auto nearest = [this](int v) { return int(std::floor(v * Ratio() + 0.5)); };
    const int left = nearest(logical.left()), top = nearest(logical.top());
    return QRect(left, top, nearest(logical.left() + logical.width()) - left,
                 nearest(logical.top() + logical.height()) - top);
  }
  // The logical point over image pixel (ix, iy) of a centred document at
  // 100 %, worked out from the screen's own pixels: the image's centre at
  // the centre of those the canvas shows.
  QPointF Over(int ix, int iy) {
    const QSize shown = OnScreen().size();
    const double dx = ix + 0.5 - child->Core()->Width() * 0.5 + shown.width() * 0.5;
    const double dy = iy + 0.5 - child->Core()->Height() * 0.5 + shown.height() * 0.5;
    return QPointF(dx / Ratio(), dy / Ratio());
  }
  void Mouse(QEvent::Type type, QPointF p, Qt::MouseButton button) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, p, Canvas()->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &event);
  }
  void Pen(QEvent::Type type, QPointF p, double pressure) { SendPen(form, Canvas(), type, p, pressure); }

  PenServices pen;
};

TEST_F(CanvasPixelsTest, TheProgramRunsScaled) { EXPECT_GT(qApp->devicePixelRatio(), 1.0); }

// The view is as large as the screen pixels the canvas shows in its window,
// and each of its pixels is one screen pixel, the last column and row
// included, wherever the document window stands (at 150 % every other
// logical place starts the canvas on a half screen pixel): a dot of one image
// pixel stays one screen pixel, unblurred.
TEST_F(CanvasPixelsTest, AtHundredPercentEachImagePixelIsOneScreenPixel) {
  Open(3000, 3000);
  QWidget* frame = child->parentWidget();
  const QPoint place = frame->pos();
  for (const QPoint& moved : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
    frame->move(place + moved);
    // The move's paint, then the view sized after it.
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect screen = OnScreen();
    const std::string where = std::to_string(screen.x()) + "," + std::to_string(screen.y());
    ASSERT_EQ(child->ViewVcl().ClientWidth(), screen.width()) << where;
    ASSERT_EQ(child->ViewVcl().ClientHeight(), screen.height()) << where;

    // A black dot of one pixel at the view's centre and at its last column
    // and row, on white.
    neet::CImage32 dotted(*child->View()->viewImage);
    ASSERT_EQ(dotted.Width(), screen.width());
    ASSERT_EQ(dotted.Height(), screen.height());
    const QPoint dots[] = {{screen.width() / 2, screen.height() / 2}, {screen.width() - 1, screen.height() / 3},
                           {screen.width() / 3, screen.height() - 1}};
    for (const QPoint& dot : dots) dotted.PixelSet(dot.x(), dot.y(), neet::Bpp32(0xff000000));
    Canvas()->Show({reinterpret_cast<const uint8_t*>(dotted.PixelAddress(0, 0)), dotted.Width(), dotted.Height()},
                   {0, 0, 0, 0, dotted.Width(), dotted.Height()});

    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differ = 0, black = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QRgb pixel = shown.pixel(screen.topLeft() + QPoint(x, y));
        differ += pixel != (dotted.PixelGet(x, y).Value() | 0xff000000u);
        black += pixel == qRgb(0, 0, 0);
      }
    EXPECT_EQ(differ, 0) << where;
    EXPECT_EQ(black, 3) << where;
  }
}

// A stroke with the mouse and one with the pen along the same screen line
// paint along the image line under the pointer.
TEST_F(CanvasPixelsTest, MouseAndPenPaintUnderThePointer) {
  Open(400, 300);
  ASSERT_TRUE(form.Tablet);
  form.Tablet->Initialize(nullptr, 0);
  ASSERT_TRUE(form.Tablet->Opened());
  struct Case {
    const char* name;
    bool pen;
    int ix, iy;
  };
  const int r = int(form.Control().normalBrush.curR);
  for (const Case& c : {Case{"mouse", false, 120, 90}, Case{"pen", true, 120, 90}, Case{"mouse", false, 300, 200},
                        Case{"pen", true, 300, 200}}) {
    SCOPED_TRACE(c.name);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    const std::vector<uint32_t> before = LayerPixels(layer);
    const auto step = [&](QEvent::Type pen, QEvent::Type mouse, int dx) {
      if (c.pen)
        Pen(pen, Over(c.ix + dx, c.iy), 1.0);
      else
        Mouse(mouse, Over(c.ix + dx, c.iy), Qt::LeftButton);
    };
    step(QEvent::TabletPress, QEvent::MouseButtonPress, -20);
    for (int dx = -18; dx <= 20; dx += 2) step(QEvent::TabletMove, QEvent::MouseMove, dx);
    step(QEvent::TabletRelease, QEvent::MouseButtonRelease, 20);
    const QRect box = ChangedBox(layer, before);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.contains(c.ix, c.iy)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    EXPECT_TRUE(QRect(c.ix - 20 - r - 2, c.iy - r - 2, 40 + 2 * r + 5, 2 * r + 5).contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
  }
}

// A right click opens its menu at the pointer, not at the device-pixel
// number taken as a screen place.
TEST_F(CanvasPixelsTest, AClickMenuOpensAtThePointer) {
  Open(400, 300);
  const QPointF at = Over(300, 220);
  // Where the pointer is at the click: the new document window may still
  // settle its layout (the canvas a few pixels up) while the menu is open.
  const QPoint pointer = Canvas()->mapToGlobal(at).toPoint();
  QPoint opened(-1, -1);
  QObject call;
  QTimer::singleShot(50, &call, [&opened] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = popup->pos();
      popup->close();
    }
  });
  Mouse(QEvent::MouseButtonPress, at, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton);
  QApplication::processEvents();
  // A menu near a screen edge may be moved inside the screen; this one fits.
  EXPECT_LE((opened - pointer).manhattanLength(), 2) << opened.x() << "," << opened.y();
}

}  // namespace

namespace {

// Moved from a 200 % screen to a 100 % one (this runs only where the program
// has both: the two-screen run), the view takes the new count of screen
// pixels, and the mouse paints under the pointer there.
TEST_F(CanvasPixelsTest, MovedToAScreenOfAnotherScaleTheViewFollows) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
    GTEST_SKIP() << "needs two screens of different scales";
  Open(400, 300);
  form.windowHandle()->setScreen(screens[1]);
  QApplication::processEvents();
  ASSERT_EQ(Ratio(), screens[1]->devicePixelRatio());
  EXPECT_EQ(child->ViewVcl().ClientWidth(), OnScreen().width());
  EXPECT_EQ(child->ViewVcl().ClientHeight(), OnScreen().height());

  neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
  const std::vector<uint32_t> before = LayerPixels(layer);
  Mouse(QEvent::MouseButtonPress, Over(200, 150), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Over(200, 150), Qt::LeftButton);
  const QRect box = ChangedBox(layer, before);
  EXPECT_TRUE(box.contains(200, 150)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
}

}  // namespace

namespace {

// The tip of a tool's pointer picture stays on the point that draws: the
// twice-size picture of a scaled screen has its hot spot twice as far in.
TEST(ScaledScreenCursors, HotSpotsFollowThePictureSize) {
  platform::LoadScreenCursors();
  struct Case {
    int number;
    QPoint hot;  // at 100 %, from the picture script
  };
  for (const Case& c : {Case{5, {2, 30}}, Case{6, {4, 28}}, Case{8, {8, 8}}, Case{17, {2, 30}}}) {
    const QCursor cursor = platform::ScreenCursor(c.number);
    const qreal scale = cursor.pixmap().devicePixelRatio();
    EXPECT_EQ(scale, 2.0) << c.number;
    EXPECT_EQ(cursor.hotSpot(), c.hot * scale) << c.number;
  }
}

}  // namespace
