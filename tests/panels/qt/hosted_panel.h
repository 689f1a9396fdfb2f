#pragma once
// Driving a panel host as the user does: mouse events sent to its picture
// area, and the pixels it shows read back.
#include <QApplication>
#include <QMouseEvent>
#include <cstdint>
#include <vector>

#include "platform/qt/panel_widget.h"

namespace neet {

// A left-button press, move (no button) or release at (x, y) of the area.
inline void SendPanelMouse(platform::PanelWidget& panel, QEvent::Type type, int x, int y) {
  const QPointF local(x, y);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, local, panel.Display()->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(panel.Display(), &event);
}

// The pixel (x, y) the area shows, as 0xAARRGGBB.
inline uint32_t PanelShown(platform::PanelWidget& panel, int x, int y) {
  const int w = x + 1, h = y + 1;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  panel.Display()->Read(pixels.data(), w, h);
  const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace neet
