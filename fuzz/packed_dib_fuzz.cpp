// Packed DIBs from another program: where the colour table and the pixel
// rows lie. The bits must lie inside the block with all rows.
#include "engine/image/packed_dib.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

// A 40-byte header (or a longer one with the masks inside) and its rows.
std::string Handmade(uint32_t headerSize, int bits, uint32_t compression, uint32_t colours, size_t rest) {
  std::string b;
  Put(b, headerSize, 4);
  Put(b, 3, 4);
  Put(b, 2, 4);
  Put(b, 1, 2);
  Put(b, uint32_t(bits), 2);
  Put(b, compression, 4);
  for (int i = 0; i < 3; ++i) Put(b, 0, 4);
  Put(b, colours, 4);
  Put(b, 0, 4);
  for (uint32_t mask : {0xf800u, 0x07e0u, 0x001fu, 0u}) Put(b, mask, 4);
  b.resize(headerSize + 12 + rest, '\0');
  return b;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  return {Handmade(40, 8, 0, 4, 16 + 8), Handmade(40, 16, 3, 0, 16), Handmade(56, 32, 3, 0, 24),
          Handmade(124, 16, 3, 0, 16), Handmade(40, 8, 1, 0, 1024 + 8)};
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  if (DibNumPals(data, size) > 256) __builtin_trap();
  bool is565 = false;
  const uint8_t* bits = DibBits(data, size, &is565);
  if (bits && (bits < data || bits >= data + size)) __builtin_trap();
  return 0;
}
