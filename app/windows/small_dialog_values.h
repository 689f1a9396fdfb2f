#pragma once
// The value rules of the small dialogs and of their callers, without Qt, so
// that the windows and the commands that read them share one reading of the
// typed texts. Texts are read whole in the "C" locale (neet::ParseInt32,
// neet::ParseDouble).
#include <cstdint>
#include <string>

namespace dialog_values {

// A typed whole number: an optional sign and decimal digits, the whole
// text; false (value untouched) for anything else. Beyond the int range it
// saturates instead of being refused: the sizes read with it are clamped
// to a much smaller range anyway, and "99999999999" asks for the largest.
bool ParseWholeSaturated(const std::string& text, int32_t& value);

// Make-uniform dialog: the value, 0..255, 255 when the text is no integer.
int HomoValue(const std::string& text);
// Its percentage: 100 unreadable, 0 below 0, v × 100 ÷ 255 up to 255, else 100.
int HomoPer(const std::string& text);

// The two gap texts of the frame-division dialog as the division takes
// them: whole numbers in pixels or millimetres, 0 for a text that is not
// one. The vertical text is read only when the horizontal one is a number
// (a wrong first entry voids both, so the user sees at once that the gaps
// were not taken). Gaps are kept within 0..kFrameGapMax: a negative gap
// would overlap the cells and a huge one only empties them.
struct FrameGaps {
  int horizontal = 0;
  int vertical = 0;
};
inline constexpr int kFrameGapMax = 10000;
FrameGaps ReadFrameGaps(const std::string& horizontal, const std::string& vertical);

// Move offsets in pixels are kept within ±65520 so that a typed "1e300" cm
// cannot make a layer grow without bound.
inline constexpr double kMoveLimit = 65520;
double SaturateMove(double pixels);
// A typed move offset in unit (0 pixel, 1 cm, 2 inch) at dpi: false for a
// text that is not a number, else the saturated offset in pixels.
bool ParseMoveOffset(const std::string& text, int dpi, int unit, double& pixels);

// Scale in percent typed in the zoom dialog: false for unreadable, ≤ 0 or
// non-finite values; else capped at 100000 %.
inline constexpr double kZoomMaxPercent = 100000;
bool ParseZoomPercent(const std::string& text, double& percent);

// "( 0.85 mm )": pixels at dpi in millimetres with two decimals (0 at dpi 0).
std::string MillimetreText(int pixels, int dpi);

// Rotation: an angle text in degrees as radians, negated for clockwise;
// false (angle untouched) when the text is not a number.
bool ParseRotation(const std::string& text, bool clockwise, double& radians);
// The angle in radians as degrees in the chosen direction, one decimal.
std::string RotationText(double radians, bool clockwise);

// Resolution typed in the image-size dialogs: the integer of the text; 600
// when it is no integer or not above 0 (a 0 dpi would make every cm and
// inch size 0 pixels), neet::kMaxDpi above that (tones and text would be
// re-rendered at any size stored).
inline constexpr int kDefaultDpi = 600;
int ResolutionDpi(const std::string& text);

// A size dialog's pixel double clamped to 1..32760 (NaN gives 1).
double SaturatedSide(double pixels);
// A canvas side from a size dialog's pixel double: rounded half away from
// zero, clamped to 1..32760 in double arithmetic first, so that a typed
// "1e300" or an infinity never reaches an int conversion. NaN gives 1.
int CanvasSide(double pixels);
// A typed side of 0, a negative one or one under half a pixel leaves no
// canvas: the dialogs refuse it at OK instead of giving a 1-pixel canvas.
bool SideTooSmall(double pixels);

// w × h is larger than w0 × h0, compared in 64 bits (46341² overflows int).
bool AreaGrows(int w, int h, int w0, int h0);

// The side that keeps the proportions source : other, other × (side /
// otherSide), saturated to 0..INT32_MAX; false, with out untouched, when a
// source side is below 1 (nothing to keep).
bool AspectSide(double other, double side, double otherSide, double& out);

}  // namespace dialog_values
