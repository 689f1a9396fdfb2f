/*
 * Turns bytes into Base64 text and back. Encoding packs three bytes at a time into a 24-bit number
 * and looks up four characters. Decoding first reduces the whole text to 6-bit values, then checks
 * count and padding, and only then rebuilds bytes. The round-trip test sends random blocks through
 * both.
 */
#include "engine/base/base64.h"

#include "engine/base/byte_buffer.h"
#include "platform/os/random.h"

namespace neet {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 6-bit value of a Base64 character, -1 for any other.
int SextetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string EncodeBase64(const void* data, int32_t count) {
  if (count <= 0 || data == nullptr) return std::string();
  const auto* p = static_cast<const uint8_t*>(data);
  CStringMerge text;
  char group[4];
  int32_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    group[0] = kAlphabet[v >> 18];
    group[1] = kAlphabet[(v >> 12) & 63];
    group[2] = kAlphabet[(v >> 6) & 63];
    group[3] = kAlphabet[v & 63];
    text.Add(group, 4);
  }
  const int32_t rest = count - i;
  if (rest > 0) {
    // One or two bytes remain, and the missing ones count as zero bits. The single byte 0x4D gives
    // v = 0x4D0000, so indices 19 and 16 and the text "TQ==".
    const uint32_t v = (uint32_t{p[i]} << 16) | (rest == 2 ? uint32_t{p[i + 1]} << 8 : 0);
    group[0] = kAlphabet[v >> 18];
    group[1] = kAlphabet[(v >> 12) & 63];
    group[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    group[3] = '=';
    text.Add(group, 4);
  }
  return std::string(text.c_str(), static_cast<size_t>(text.Length()));
}

bool DecodeBase64(const char* text, int32_t count, std::vector<uint8_t>& out) {
  if (text == nullptr || count < 4) return false;
  // Significant characters: the alphabet's values, and -2 for '='.
  std::vector<int8_t> values;
  values.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const char c = text[i];
    if (IsSpace(c)) continue;
    const int v = c == '=' ? -2 : SextetValue(c);
    if (v == -1) return false;
    values.push_back(static_cast<int8_t>(v));
  }
  const size_t n = values.size();
  if (n < 4 || n % 4 != 0) return false;
  size_t padding = 0;
  // A '=' in the place before last counts as padding only when the last place is '=' too;
  // otherwise the loop below meets it and refuses the text.
  if (values[n - 1] == -2) padding = values[n - 2] == -2 ? 2 : 1;
  for (size_t i = 0; i < n - padding; ++i) {
    if (values[i] == -2) return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(n / 4 * 3);
  for (size_t i = 0; i < n; i += 4) {
    uint32_t v = 0;
    // Padding enters as zero bits, so each group yields three bytes and the surplus is cut after
    // the loop: "TQ==" gives 4D 00 00, then loses two.
    for (size_t k = 0; k < 4; ++k) v = (v << 6) | static_cast<uint32_t>(values[i + k] < 0 ? 0 : values[i + k]);
    bytes.push_back(static_cast<uint8_t>(v >> 16));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
  }
  bytes.resize(bytes.size() - padding);
  out = std::move(bytes);
  return true;
}

bool Base64Test(int trials) {
  std::vector<uint8_t> input;
  std::vector<uint8_t> decoded;
  for (int t = 0; t < trials; ++t) {
    input.resize(static_cast<size_t>(Rand() % 256));
    for (uint8_t& b : input) b = static_cast<uint8_t>(Rand());
    const std::string text = EncodeBase64(input.data(), static_cast<int32_t>(input.size()));
    decoded.clear();
    // An empty block encodes to empty text, which DecodeBase64 refuses as too short, so it is
    // compared with the cleared vector instead.
    if (!input.empty() &&
        !DecodeBase64(text.data(), static_cast<int32_t>(text.size()), decoded)) {
      return false;
    }
    if (decoded != input) return false;
  }
  return true;
}

}  // namespace neet
