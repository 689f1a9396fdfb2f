#pragma once
// The OK and Cancel buttons of the filter dialogs: OK closes with the OK
// result and is the default button, Cancel (and Escape) with the Cancel
// result; the Cancel caption is the Japanese one until the captions are
// translated.
class QPushButton;
namespace platform {
class ModalDialog;
}

struct FilterButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// OK at (x, y), Cancel 84 px to its right, each 75 × 25.
FilterButtons AddFilterButtons(platform::ModalDialog* dialog, int x, int y);
