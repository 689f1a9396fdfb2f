#pragma once
// Conversions between TBpp32 colours and the HSV and HLS models, and simple
// colour predicates. Only the red, green and blue bytes are read or written;
// the alpha byte is never touched.
//
// Ranges: floating point: hue in degrees 0 <= h < 360, −1 for a grey colour;
// saturation, value and lightness 0..1. Integer: hue in tenths of a degree
// 0..3599, −1 for grey; saturation 0..1000; value 0..255. Channels computed
// from a model are truncated and kept within 0..255.
#include "engine/image/pixel.h"

namespace neet {

// Always true.
bool RGB2HSV(TBpp32 colour, double* hue, double* saturation, double* value);
// Saturation 0 gives the grey of the value when hue is −1 and fails (false,
// colour untouched) for any other hue. A hue of exactly 360 counts as 0; a
// hue outside 0..360 with saturation above 0 gives black.
bool HSV2RGB(double hue, double saturation, double value, TBpp32* colour);
// Integer forms; both always true. Divisions truncate toward zero.
bool RGB2HSV_INT(TBpp32 colour, int* hue, int* saturation, int* value);
bool HSV2RGB_INT(int hue, int saturation, int value, TBpp32* colour);
// Always true.
bool RGB2HLS(TBpp32 colour, double* hue, double* lightness, double* saturation);
// One channel of HLS2RGB for the hue of that channel (degrees, wrapped once).
double HLSValue(double low, double high, double hue);
// Saturation 0: grey of the lightness when hue is −1, else false with the
// colour untouched.
bool HLS2RGB(double hue, double lightness, double saturation, TBpp32* colour);

// Red, green and blue all 0 / all 255 / either; alpha ignored.
inline bool IsBlack(TBpp32 c) { return c.r == 0 && c.g == 0 && c.b == 0; }
inline bool IsWhite(TBpp32 c) { return c.r == 255 && c.g == 255 && c.b == 255; }
inline bool IsBH(TBpp32 c) { return IsBlack(c) || IsWhite(c); }
// True when every one of the count pixels has red = green = blue.
bool IsGrayscale(const TBpp32* pixels, int count);

}  // namespace neet
