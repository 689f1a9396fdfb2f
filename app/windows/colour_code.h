#pragma once
// Colour codes as the colour window shows and reads them, kept apart from
// the window so they can be tested without a display.
//
// A code is six hexadecimal digits, two per channel, red first ("1A2B3C" is
// red 26, green 43, blue 60). Text taken from the clipboard is accepted when
// it has 6 characters, or 7 of which the first (usually '#', but any) is
// dropped, and the six left are all hexadecimal digits in either case.
#include <string>

#include "engine/image/pixel.h"

// The colour's red, green and blue as six upper-case hexadecimal digits,
// without '#'. Alpha is not written.
std::wstring RGBStr(neet::TBpp32 colour);

// Reads clipboard text as a code. True when it is one: red, green and blue
// of *colour are set (alpha is left as it was) and *shown gets '#' and the
// six digits as they were typed. False leaves both unchanged.
bool ReadColourCode(const std::wstring& text, neet::TBpp32* colour, std::wstring* shown);

// The ink density caption of a grey, "[ d % ]" with d = (255 − v) × 100 / 255
// truncated; empty unless red, green and blue are equal.
std::wstring DensityStr(neet::TBpp32 colour);
