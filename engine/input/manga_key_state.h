#pragma once
// CMangaKeyState: what the held keys of a key sequence mean to the tools.
// Every predicate but AtClearPoints asks for an exact set: it holds only when
// the held keys are exactly the named ones, so Shift with an unrelated letter
// means nothing and Shift+Ctrl is "invert" only.
//
// KeyModeFor picks the input hub's key mode from them:
// 0 none, 1 hand move, 2 hand rotate, 3 pen size, 6 zoom in, 7 zoom out,
// 8 colour pick, 9 stamp origin, 10 straight brush, 11 layer pick.
#include "engine/input/key_sequence.h"

namespace neet {

class CMangaKeyState {
 public:
  explicit CMangaKeyState(const CKeySequence* sequence) : m_keys(sequence) {}

  bool OnSelectAdd() const;      // Shift
  bool OnSelectSub() const;      // Ctrl
  bool OnSelectInv() const;      // Shift+Ctrl
  bool OnSelectable() const;     // nothing, Shift, Ctrl or Shift+Ctrl
  bool OnSelectNew() const;      // neither Shift, Ctrl nor Shift+Ctrl
  bool OnPenSize() const;        // Alt+Ctrl
  bool OnEraser() const;         // Z
  bool OnActive() const;         // A
  bool OnHandMove() const;       // Space
  bool OnHandRot() const;        // Muhenkan, Space+Shift or Space+Alt
  bool OnSpoit() const;          // Alt
  bool OnStampGet() const;       // Alt
  bool OnZoomIn() const;         // Space+Ctrl
  bool OnZoomOut() const;        // Space+Ctrl+Alt
  bool OnStraightBrush() const;  // Shift
  // Esc is down now by the window system's key state, whatever is held here.
  static bool AtClearPoints();

 private:
  const CKeySequence* m_keys;  // the hub's, not owned
};

// The key mode of the held keys for the current tool (stampTool: the stamp
// tool is chosen) and pointer (pointerInView: inside the canvas view).
int KeyModeFor(const CKeySequence& sequence, bool stampTool, bool pointerInView);

}  // namespace neet
