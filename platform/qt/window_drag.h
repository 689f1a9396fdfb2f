#pragma once
// Moving a frameless window with the mouse: the window manager's own move
// when it offers one (startSystemMove), else the window follows the global
// cursor from the press until the buttons are released. Called from the
// press that starts the drag.
class QWidget;

namespace platform {

void StartWindowDrag(QWidget* window);

}  // namespace platform
