// Base64 text: decoding, and encoding what was decoded, which must give
// the same bytes back.
#include <climits>

#include "engine/base/base64.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds = {"", "QQ==", "QUI=", "QUJD", "QU\r\nJD RA==", "////", "A==="};
  std::string bytes;
  // Covers every byte value once.
  for (int i = 0; i < 256; ++i) bytes.push_back(char(i));
  seeds.push_back(EncodeBase64(bytes.data(), int32_t(bytes.size())));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  // Keeps the casts of the size to int32_t in range.
  if (size > size_t(INT_MAX) / 2) return 0;
  std::vector<uint8_t> decoded;
  if (!DecodeBase64(reinterpret_cast<const char*>(data), int32_t(size), decoded)) return 0;
  const std::string again = EncodeBase64(decoded.data(), int32_t(decoded.size()));
  std::vector<uint8_t> back;
  // Bytes are compared and not texts, because an accepted input may contain line breaks that the
  // encoder need not reproduce. Failing to decode the encoder's own output traps as well.
  if (!DecodeBase64(again.data(), int32_t(again.size()), back) || back != decoded) __builtin_trap();
  return 0;
}
