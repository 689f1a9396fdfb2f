// TIFF files: the reader into plain images and into the tiled images of a
// new document.
#include "engine/files/tiff_files.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// Appends v in the byte order.
void Put(std::string& out, uint32_t v, int bytes, bool bigEndian) {
  // The cast to char keeps the low eight bits of each shift, so 42 in two bytes becomes 00 2A in
  // big-endian order and 2A 00 in little-endian.
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

// A 3 × 4 8-bit BlackIsZero image in two strips stored in reverse, in
// either byte order, with its resolution in centimetres.
std::string TwoStrips(bool bigEndian) {
  std::string file = bigEndian ? "MM" : "II";
  Put(file, 42, 2, bigEndian);
  Put(file, 8 + 12 + 2, 4, bigEndian);  // the directory follows the pixels
  file += std::string("\x40\x50\x60\x70\x80\x90", 6);  // rows 2 and 3
  file += std::string("\x10\x20\x30\x31\x32\x33", 6);  // rows 0 and 1
  file += std::string(2, '\0');
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  // The directory starts at 22 and takes a 2-byte count, twelve 12-byte entries and a 4-byte link,
  // so the values too large for an entry start at 172. Adding or removing an entry changes this
  // sum and the count written below.
  const uint32_t offsetsAt = 22 + 2 + 12 * 12 + 4;
  // TIFF wants the entries in ascending tag order.
  const Entry entries[] = {{256, 3, 1, 3},          {257, 4, 1, 4},         {258, 3, 1, 8},
                           {259, 3, 1, 1},          {262, 3, 1, 1},         {273, 4, 2, offsetsAt},
                           {277, 3, 1, 1},          {278, 3, 1, 2},         {279, 4, 2, offsetsAt + 8},
                           {282, 5, 1, offsetsAt + 16}, {283, 5, 1, offsetsAt + 16}, {296, 3, 1, 3}};
  Put(file, 12, 2, bigEndian);
  for (const Entry& e : entries) {
    Put(file, e.tag, 2, bigEndian);
    Put(file, e.type, 2, bigEndian);
    Put(file, e.count, 4, bigEndian);
    // A single 16-bit value sits at the start of the 4-byte field. In big-endian order a width of
    // 3 must be 00 03 00 00; written as one 32-bit number it would read as 0.
    if (e.type == 3 && e.count == 1) {
      Put(file, e.value, 2, bigEndian);
      Put(file, 0, 2, bigEndian);
    } else {
      Put(file, e.value, 4, bigEndian);
    }
  }
  // A zero link ends the chain of directories.
  Put(file, 0, 4, bigEndian);
  // At 172 the strip offsets put rows 0 and 1 at byte 14 and rows 2 and 3 at byte 8; at 180 come
  // their lengths, 6 bytes each; at 188 the resolution, 11811/100 = 118.11 per centimetre, about
  // 300 dpi.
  for (uint32_t v : {14u, 8u, 6u, 6u, 11811u, 100u}) Put(file, v, 4, bigEndian);
  return file;
}


}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  if (MakePattern(colour, 11, 6))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveTiff24(&colour, 300, path, nullptr); });
  if (MakePattern(grey, 9, 5))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveTiff8(&grey, 72, path, nullptr); });
  // A row of 19 one-bit pixels ends partway through its third byte.
  if (MakePattern(mono, 19, 4))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveTiff1(&mono, 600, path, nullptr); });
  seeds.push_back(TwoStrips(false));
  seeds.push_back(TwoStrips(true));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  int dpi = 0, depth = 0;
  CImage32 plain32;
  CImage8 plain8;
  CImage1 plain1;
  // The result is ignored because arbitrary bytes may be refused; the target looks only for
  // crashes and sanitizer reports.
  OpenTiff(&plain32, &plain8, &plain1, &dpi, &depth, path, nullptr);
  CImageTile32 tiled32;
  CImageTile8 tiled8;
  CImageTile1 tiled1;
  OpenTiff(&tiled32, &tiled8, &tiled1, &dpi, &depth, path, nullptr);
  return 0;
}
