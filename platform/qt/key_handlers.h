#pragma once
// A control's OnKeyDown and OnKeyUp, with the key's virtual-key code
// (key_map.h). OnKeyDown runs before the control handles the press, so a
// handler may act on the state the key is about to change (a list's
// selection). OnKeyUp runs on the release, when an edit's text already
// holds what the press typed; the releases of a held key's auto-repeat
// pairs are skipped (form_input.h), so a held key gives one key-up. For an
// editable list, watch its lineEdit(): that is where the keys arrive.
#include <QWidget>
#include <cstdint>
#include <functional>

namespace platform {

using KeyHandler = std::function<void(uint16_t key, Qt::KeyboardModifiers modifiers)>;

// The handlers live as long as the control. Null controls or handlers are
// ignored.
void OnKeyDown(QWidget* control, KeyHandler handler);
void OnKeyUp(QWidget* control, KeyHandler handler);

}  // namespace platform
