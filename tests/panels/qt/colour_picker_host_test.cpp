// The colour picker hosted in a panel: mouse events on the picture area
// drive the picker in its client pixels, and what it shows is the colour it
// reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "engine/panels/colour_palette.h"
#include "platform/qt/panel_widget.h"

namespace neet {
namespace {

// Sends Qt mouse events through the panel's callbacks into the picker, so the host's coordinates
// and buttons are tested along with it. The callbacks reach the picker through this; it is
// declared before the panel, so the panel is destroyed first.
struct HostedPicker : ::testing::Test {
  HostedPicker() {
    platform::PanelCallbacks c;
    c.resize = [this](int w, int h) { picker.OnResize(w, h); };
    c.down = [this](int x, int y, TButtonType b) {
      held = b;
      picker.OnMouseDown(x, y, b);
    };
    // The move callback carries no button, so the one stored at the press is passed on, or zero
    // after a release.
    c.move = [this](int x, int y) { picker.OnMouseMove(x, y, held); };
    c.up = [this](int x, int y, TButtonType b) {
      held = TButtonType(0);
      picker.OnMouseUp(x, y, b);
    };
    panel.SetCallbacks(c);
    panel.resize(224, 100);
    // Showing the panel and draining the event queue lets the resize callback lay out the picker
    // before a test reads its rectangles.
    panel.show();
    QApplication::processEvents();
  }

  void Mouse(QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    const bool press = type == QEvent::MouseButtonPress;
    QMouseEvent event(type, local, panel.Display()->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      press || (type == QEvent::MouseMove && dragging) ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel.Display(), &event);
  }
  void Drag(int x0, int y0, int x1, int y1) {
    Mouse(QEvent::MouseMove, x0, y0);
    Mouse(QEvent::MouseButtonPress, x0, y0);
    // Set only between press and release, so that just the moves in between report the left button
    // as held.
    dragging = true;
    Mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
    Mouse(QEvent::MouseMove, x1, y1);
    dragging = false;
    Mouse(QEvent::MouseButtonRelease, x1, y1);
  }
  // The colour under the current marker in the rendered square.
  TBpp32 AtMarker() const {
    const int slot = picker.CurrentSlot();
    return picker.Gradient().PixelGet(picker.MarkerX(slot), picker.MarkerY(slot));
  }

  CColorPalette picker;
  platform::PanelWidget panel;
  TButtonType held = TButtonType(0);
  bool dragging = false;
};

TEST_F(HostedPicker, DragsInTheSquareThenOnTheHueBarChangeTheColour) {
  const NRECT square = picker.GradientRect();
  const NRECT bar = picker.HueBarRect();
  ASSERT_GT(square.w, 0);
  ASSERT_GT(bar.w, 0);
  picker.InitColor();
  const TBpp32 before = picker.GetColor();

  Drag(square.x + 5, square.y + square.h - 5, square.x + square.w * 3 / 4, square.y + square.h / 4);
  const TBpp32 inSquare = picker.GetColor();
  EXPECT_NE(inSquare.Value(), before.Value());
  EXPECT_EQ(inSquare.Value(), AtMarker().Value());

  // Turning the hue of a grey changes nothing, so this step needs the saturated colour left by the
  // first drag. The marker pixel matches again only if the square is rendered for the new hue.
  Drag(bar.x + bar.w / 2, bar.y + 2, bar.x + bar.w / 2, bar.y + bar.h / 2);
  const TBpp32 afterHue = picker.GetColor();
  EXPECT_NE(afterHue.Value(), inSquare.Value());
  EXPECT_EQ(afterHue.Value(), AtMarker().Value());
}

}  // namespace
}  // namespace neet
