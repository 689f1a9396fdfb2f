#pragma once
// The canvas sizes used most recently, offered by the new-canvas window and
// kept in "style.xml" in the settings folder:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Styles>
//     <Style width="21" height="29.7" widthUnit="cm" heightUnit="cm" dpi="600"/>
//   </Styles>
//
// One "Style" per preset, most recent first. Sizes are in the general number
// format (six significant digits, no trailing zeros); units are "cm", "inch"
// or "pixel".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace neet {

// One preset: a canvas size in its own units and a resolution.
struct TMangaStyle {
  double width = 0.0;
  double height = 0.0;
  int32_t widthUnit = 0;   // 0 pixel, 1 centimetre, 2 inch
  int32_t heightUnit = 0;
  int32_t dpi = 0;
};

class CMangaStyles {
 public:
  static constexpr size_t kMaxStyles = 32;

  // Equal presets: widths and heights each differ by less than 0.01, and
  // units and dpi are the same.
  static bool SameStyle(const TMangaStyle& a, const TMangaStyle& b);

  // Puts style at the front. An equal preset is replaced by it (taking its
  // exact values) and false returned; otherwise true, and the oldest preset
  // falls off when the list already holds kMaxStyles.
  bool Add(const TMangaStyle& style);
  // Removes the preset at index; an index out of range is ignored.
  void Remove(int32_t index);

  // Appends the presets of the file until the list holds kMaxStyles. A
  // missing attribute gives dpi 600, size 512 and unit pixel; a preset with
  // a size or dpi that is not a number, a size not above 0 or a dpi below 1
  // is left out. False, with the list unchanged, for a missing, unreadable
  // or malformed file or one whose root is not "Styles".
  bool Open(const std::wstring& path);
  // Replaces the file at path atomically; false, with the old file kept, when
  // it cannot be written.
  bool Save(const std::wstring& path) const;

  // Most recent first.
  const std::vector<TMangaStyle>& Styles() const { return styles_; }

 private:
  bool Read(const std::wstring& path);

  std::vector<TMangaStyle> styles_;
};

}  // namespace neet
