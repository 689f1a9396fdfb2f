/*
 * Translates between the screen-tone controls and a layer's halftone type and line count, without
 * any window; for dot and line screens the two directions undo each other.
 */
#include "app/brushlayer/layer_halftone_choice.h"

#include "engine/base/number_strings.h"

namespace {

std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  const size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<THalftoneChoice> HalftoneFromControls(bool checked, int typeIndex, const std::wstring& lineText,
                                                    int32_t keptLines) {
  const std::wstring trimmed = Trimmed(lineText);
  int32_t lines = 0;
  // With keptLines 60, the text "abc" gives no choice when checked, but type none with 60 lines
  // when unchecked.
  if (!neet::ParseTypedInt32(std::wstring_view(trimmed), lines)) {
    if (checked) return std::nullopt;
    lines = keptLines;
  }
  THalftoneChoice choice;
  choice.lines = lines;
  if (!checked)
    choice.type = neet::halftoneNone;
  else if (typeIndex == 2)
    choice.type = neet::halftoneYLine;
  else if (typeIndex == 1)
    choice.type = neet::halftoneXLine;
  else
    choice.type = neet::halftoneCircle;
  return choice;
}

THalftoneControls HalftoneToControls(neet::THalftoneType type, int32_t lines) {
  THalftoneControls controls;
  controls.checked = type != neet::halftoneNone;
  controls.lineText = std::to_wstring(lines);
  // No screen also gives index 0, so only the check box tells it from dots.
  controls.typeIndex = type == neet::halftoneYLine ? 2 : type == neet::halftoneXLine ? 1 : 0;
  return controls;
}
