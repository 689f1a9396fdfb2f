#pragma once
// Opaque colours (and the clear pixel) that tests paint with and look for.
#include "engine/image/pixel.h"

namespace testing_support {

inline constexpr neet::TBpp32 kBlack = neet::Bpp32(0xff000000u);
inline constexpr neet::TBpp32 kWhite = neet::Bpp32(0xffffffffu);
inline constexpr neet::TBpp32 kRed = neet::Bpp32(0xffff0000u);
inline constexpr neet::TBpp32 kGreen = neet::Bpp32(0xff00ff00u);
inline constexpr neet::TBpp32 kBlue = neet::Bpp32(0xff0000ffu);
inline constexpr neet::TBpp32 kGrey = neet::Bpp32(0xff808080u);
inline constexpr neet::TBpp32 kClear{0, 0, 0, 0};

}  // namespace testing_support
