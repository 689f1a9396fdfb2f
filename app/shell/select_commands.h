#pragma once
// The Select menu's commands that reshape or use the active selection:
// each runs one selection edit on the active document window (the edit
// pushes its own undo record and refuses while the edit lock is held),
// then lays the window out again. Without a document window, or when the
// dialog is cancelled, nothing changes.

// The amount dialog, captioned for the command, then expand, contract or
// blur by its amount in pixels.
void SelectExtend();
void SelectShrink();
void SelectBlur();
// The border dialog, then the band along the selection edge in the
// foreground colour.
void SelectFillBorder();
// The selection replaced by its bounding rectangle.
void SelectRectize();
// The layer's coverage as the selection (add: added to it).
void SelectImportLayer(int index, bool add);
// Every pixel of exactly the foreground colour.
void SelectForeColor();
