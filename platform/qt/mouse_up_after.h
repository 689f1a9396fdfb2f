#pragma once
// A control's OnMouseUp that runs after the control has handled the release:
// a check box has toggled by then and the handler sees its new state (an
// event filter runs before the control and would see it inverted).
#include <QPoint>
#include <QWidget>
#include <functional>

namespace platform {

using MouseUpHandler = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)>;

// Queues handler after every mouse-button release on the control, with the
// release's button, modifiers and position in the control. The handler lives
// as long as the control; it is dropped when the control goes first.
void OnMouseUpAfter(QWidget* control, MouseUpHandler handler);

}  // namespace platform
