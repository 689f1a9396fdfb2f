#pragma once
// Noise filter: random offsets per pixel of 32-, 8- and 1-bit tiled images,
// reproducible from the stored noise seed.
//
// Every call seeds the project generator (neet::Srand) with the low 32 bits
// of the seed and draws with neet::Rand over the pixels of info->rect inside
// the image, rows in order; m = max(1, floor(amount)) and h = m / 2:
//   32-bit: a pixel with alpha above 0 gets draw mod m − h added to R, G and
//           B (mode 1, one draw) or one draw per channel in the order R, G, B
//           (mode 0); other pixels and other modes draw nothing and stay;
//   8-bit:  every pixel gets draw mod m − h (so empty areas get the positive
//           half of the noise);
//   1-bit:  every pixel flips when draw mod 256 < clamp(floor(amount), 1, 128).
// Channels are kept within 0..255. Draws do not depend on the mask: at mask
// value M below 255 a 32- or 8-bit pixel becomes (new M + source (255 − M)) /
// 255 per channel, and a 1-bit pixel changes only where M >= 128. True;
// false only when memory for a row buffer runs out.
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet {

// The seed of the following noise calls (0 until set).
void NoiseSeed(uint64_t seed);

bool Noise(const CFilterInfo* info, CImageTile32* image, double amount, int mode);
bool Noise(const CFilterInfo* info, CImageTile8* image, double amount);
bool Noise(const CFilterInfo* info, CImageTile1* image, double amount);
// From source into destination (the same size).
bool Noise(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double amount, int mode);
bool Noise(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double amount);
bool Noise(const CFilterInfo* info, CImageTile1* source, CImageTile1* destination, double amount);

}  // namespace neet
