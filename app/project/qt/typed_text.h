#pragma once
// What the user types into an edit of the page dialogs, followed as it
// comes: the sizes, resolutions, names and counts that OK takes.
#include <functional>

class QLineEdit;

// handler runs on every key-up, as the dialogs follow the keys, and on
// every change the user makes that no key-up may follow before OK: a
// paste, or the last key still held when Enter is pressed. Never for text
// the program sets.
void OnTyped(QLineEdit* edit, std::function<void()> handler);
