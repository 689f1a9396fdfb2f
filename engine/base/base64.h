#pragma once
// Base64 of RFC 4648 (standard alphabet, '=' padding, no line breaks).
#include <cstdint>
#include <string>
#include <vector>

namespace neet {

// 4 * ceil(count / 3) characters; empty for count <= 0.
std::string EncodeBase64(const void* data, int32_t count);

// Decodes count characters of Base64 text into out. White space (space, tab,
// CR, LF, VT, FF) is skipped. Returns false, leaving out unchanged, when fewer
// than 4 significant characters remain, when one is outside the alphabet,
// when their number is not a multiple of 4, or when '=' stands anywhere but
// in the last one or two places.
bool DecodeBase64(const char* text, int32_t count, std::vector<uint8_t>& out);

// Encodes and decodes `trials` random blocks of 0..255 bytes; true when
// every one comes back unchanged.
bool Base64Test(int trials);

}  // namespace neet
