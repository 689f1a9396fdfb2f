/*
 * Sets the window flags and attributes that let the popup appear without activating or taking
 * focus.
 */
#include "platform/qt/hover_popup.h"

namespace platform {

HoverPopup::HoverPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace platform
