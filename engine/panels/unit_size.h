#pragma once
// Sizes typed in dialogs: held in pixels as doubles, shown and typed in one
// of four units. The unit is the item index of the unit combo box.
//   0 pixel:   v
//   1 cm:      v × dpi / 2.54
//   2 inch:    v × dpi
//   3 percent: v / 100 × reference (the axis's pixel size that is 100 %)
// Texts have at most two decimals (DoubleToString(v, 2)): 512 px at 350 dpi
// is "3.72" cm, 600 px at 300 dpi "2" inch. A resolution of 0 shows cm and
// inch as 0 and turns typed cm and inch into 0 pixels; a reference of 0
// shows percent as 0.
#include <string>

namespace neet {

enum TSizeUnit : int { kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2, kUnitPercent = 3 };

// A value in unit converted to pixels; units outside 0..3 count as pixels.
double UnitToPixels(double value, int dpi, int unit, double reference);

// The text of a pixel size in a unit. Pixels are rounded to the nearest
// integer, halves away from zero, or truncated toward zero when truncate is
// set (the unit combo's switch shows them so); either saturates at the int
// range. Empty for a unit outside 0..3.
std::string UnitSizeText(double pixels, int dpi, int unit, double reference, bool truncate = false);

// A pixel size as a whole number of pixels: rounded, halves away from zero
// (2.5 gives 3, -2.5 gives -3), saturated at the int range.
int RoundedPixels(double pixels);

// A typed text as pixels: false, with pixels untouched, when the text is not
// a number (the whole UTF-8 text but blanks around it, "C" locale, digits,
// point and signs also full-width) or the size in pixels is not finite or
// beyond the int range.
bool ParseUnitSize(const std::string& text, int dpi, int unit, double reference, double& pixels);

}  // namespace neet
