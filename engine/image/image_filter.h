#pragma once
// Filter kinds of the plain images' Filter operations, applied to every
// pixel of a rectangle with a colour or value c.
namespace neet {

enum TFilterType : int {
  filterAnd = 0,         // pixel = pixel AND c (32-bit: all four bytes)
  filterOr = 1,          // pixel = pixel OR c
  filterXor = 2,         // pixel = pixel XOR c
  filterNot = 3,         // pixel = NOT pixel
  filterOverColor = 4,   // 32-bit: the pixel drawn over c by PixelSet; c's alpha kept
  filterDarkAlpha = 5,   // 32-bit: colour = c, alpha = ((alpha + 1) × (255 − luminance)) / 256
  filterGrey = 6,        // 32-bit: R = G = B = luminance; alpha kept
};
// Kinds above filterGrey, and 32-bit-only kinds on 8-bit images, change nothing.

}  // namespace neet
