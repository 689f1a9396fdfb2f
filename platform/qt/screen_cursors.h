#pragma once
// The screen cursors: the program's own cursors (32 × 32 pictures with hot
// spots, resources/pictures/cursor_<name>.png, hot spots in hotspots.txt),
// loaded once at start into a table by number, 5 to 66 (7 and 59 unused).
// The document window maps the input hub's cursor values onto them.
#include <QCursor>

namespace platform {

constexpr int kFirstScreenCursor = 5;
constexpr int kLastScreenCursor = 66;

// Loads the table; numbers whose picture is missing keep the arrow.
void LoadScreenCursors();
// The cursor of a number; the arrow for an unassigned or unknown number.
QCursor ScreenCursor(int number);
// The picture name of a number ("brush" for 5), null when unassigned.
const char* ScreenCursorName(int number);

}  // namespace platform
