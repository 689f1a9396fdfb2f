#pragma once
// CBrushProperty: the ten kind-specific integer settings ("slots") of a brush
// definition, with their names, ranges, defaults and the check box that
// switches each one on.
//
// Slots from `count` on are ignored by every reader. A slot whose range is
// 0..1 is a check box, on when its value is 1. Every index outside 0..9 is
// ignored by the operations that take one.
#include <array>
#include <cstdint>
#include <string>

namespace neet {

class CBrushProperty {
 public:
  static constexpr int kSlots = 10;
  using TValues = std::array<int32_t, kSlots>;
  using TTexts = std::array<std::wstring, kSlots>;

  CBrushProperty() { Clear(); }

  // count = 0 and every slot cleared.
  void Clear();
  // Slot i becomes name "name", hint "hint", value 50, range 0..100,
  // default 50, offset 0, switched by no slot (-1).
  void Clear(int i);
  // Range, default and value (= def) of slot i; offset 0, no switching slot.
  // The name and hint stay.
  void Init(int i, int min, int max, int def);
  // Every value is raised to its min, then lowered to its max (so a slot
  // whose min lies above its max ends at its max).
  void ForceValue();
  bool TypeCheck(int i) const;
  bool IsChecked(int i) const { return TypeCheck(i) && values[i] == 1; }

  int32_t count = 0;
  TTexts names;
  TTexts hints;
  TValues values{};
  TValues mins{};
  TValues maxs{};
  TValues defaults{};
  // The brush-control panel shows value + offset.
  TValues offsets{};
  // The check-box slot that switches this slot on, or -1.
  TValues enableSlots{};

 private:
  static bool Valid(int i) { return unsigned(i) < unsigned(kSlots); }
};

}  // namespace neet
