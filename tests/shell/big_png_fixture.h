#pragma once
// A PNG file whose header promises a large RGBA picture, with enough (empty)
// image data that the size is plausible for its length: the header opens,
// decoding it would need the whole picture's memory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_fixture {

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

inline std::string BigPng(uint32_t w, uint32_t h, uint32_t dataBytes) {
  const std::string ihdr = "IHDR" + Be32(w) + Be32(h) + std::string{8, 6, 0, 0, 0};
  return "\x89PNG\r\n\x1a\n" + Be32(13) + ihdr + Be32(Crc32(ihdr)) + Be32(dataBytes) + "IDAT" +
         std::string(dataBytes, '\0') + Be32(0);
}

inline void WriteBigPngHeader(const std::filesystem::path& path, uint32_t w, uint32_t h, uint32_t dataBytes) {
  std::ofstream(path, std::ios::binary) << BigPng(w, h, dataBytes);
}

}  // namespace test_fixture
