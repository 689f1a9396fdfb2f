#pragma once
// The screen-tone controls shared by the layer property and halftone
// dialogs and by the layer window that opens them: a check box "Apply", a
// type list (0 dot, 1 row lines, 2 column lines) and an editable line-count
// field, and the layer's halftone type and ruling they stand for.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/draw/halftone.h"

struct THalftoneChoice {
  neet::THalftoneType type = neet::halftoneNone;
  int32_t lines = 0;
};

struct THalftoneControls {
  bool checked = false;
  int typeIndex = 0;
  std::wstring lineText;
};

// Unchecked: type 0; checked: index 2 → column lines, 1 → row lines,
// anything else → dots. The ruling is the line text as a whole decimal
// integer (surrounding blanks allowed); checked, text that is not one gives
// no choice at all, so the caller keeps the screen it has. Unchecked, the
// screen goes whatever the disabled field holds: its ruling is then the
// layer's own (keptLines) when the text is not a number.
std::optional<THalftoneChoice> HalftoneFromControls(bool checked, int typeIndex, const std::wstring& lineText,
                                                    int32_t keptLines);

// The controls for a layer's screen: checked for every type but 0, the
// ruling in decimal, index 2 for column lines, 1 for row lines, else 0.
THalftoneControls HalftoneToControls(neet::THalftoneType type, int32_t lines);
