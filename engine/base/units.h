#pragma once
// Lengths, resolutions and bitmap row sizes.
// Lengths are doubles; resolutions are dots per inch (dpi) unless a name says
// pixels per metre (PPM).
#include <cstdint>

namespace neet {

double Inch2Pixel(double inch, int32_t dpi);
// inch * dpi truncated toward zero (saturating at the int32_t range).
int32_t Inch2PixelI(double inch, int32_t dpi);
double Cm2Pixel(double cm, int32_t dpi);
// dpi * cm / 2.54 truncated toward zero (saturating).
int32_t Cm2PixelI(double cm, int32_t dpi);
// 0 when dpi is 0.
double Pixel2Inch(double pixels, int32_t dpi);
double Pixel2Cm(double pixels, int32_t dpi);
double Inch2Cm(double inch);
double Cm2Inch(double cm);
// Rounded to the nearest integer, halves away from zero: 3780 ppm <-> 96 dpi
// (saturating at the int32_t range).
int32_t PPM2dpi(int32_t ppm);
int32_t dpi2PPM(int32_t dpi);

// Row of `bits` bits (width * bits per pixel): bytes is the row padded to a
// multiple of 4 bytes, padBits the bits missing to the next multiple of 32.
void AlignLineDWORD(int32_t bits, int32_t& bytes, int32_t& padBits);
// The same for 2-byte (16-bit) alignment.
void AlignLineWORD(int32_t bits, int32_t& bytes, int32_t& padBits);

// The largest side of a canvas, pixels.
inline constexpr int32_t kMaxCanvasSide = 32760;

// Clamps a canvas size into 1..kMaxCanvasSide in each direction.
void ForceResolution(int32_t& x, int32_t& y);

// The resolutions a user may give a document (new documents, resolution
// dialogs). Far above any printer: beyond it every screen-tone rebuild
// would run at its largest cell for nothing. What file readers accept is
// their own bound.
inline constexpr int32_t kMinDpi = 1;
inline constexpr int32_t kMaxDpi = 9600;

}  // namespace neet
