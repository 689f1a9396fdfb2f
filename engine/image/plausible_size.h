#pragma once
// How large an image a reader accepts for the data it was given. A header
// of a few bytes can claim gigapixels, but the pixels have to come from the
// data, and every format has a best ratio of pixels to bytes. A reader sizes
// no image that claims more pixels than its data could hold at perByte
// pixels per byte, a ratio chosen well beyond the format's real best; small
// images pass whatever their data, since they cost little and formats can
// describe a plain area in a few bytes.
#include <cstdint>

namespace neet {

// Images of up to 4 Mpixels (16 MB at 32 bits) pass whatever their data.
inline constexpr uint64_t kAlwaysPlausiblePixels = uint64_t(1) << 22;

inline bool PlausiblePixels(uint64_t pixels, uint64_t dataBytes, uint64_t perByte) noexcept {
  return pixels <= kAlwaysPlausiblePixels || (pixels + perByte - 1) / perByte <= dataBytes;
}

}  // namespace neet
