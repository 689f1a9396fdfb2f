// PSD files: the header probes, the flat and one-channel pictures, the
// thumbnail and the layered reader into a document.
#include "engine/document/manga_engine.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_util.h"
#include "engine/files/psd_write.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// A small document of every layer kind in a folder, written by our writer.
bool WriteLayered(const std::wstring& path, bool packBits) {
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.Initialize(19, 11)) return false;
  int index = 0;
  CMangaLayer* colour = doc.AddLayer32(&index, false);
  CMangaLayer* grey = doc.AddLayer8(&index, false);
  CMangaLayer* bits = doc.AddLayer1(&index, false);
  CMangaLayer* folder = doc.AddLayerFolder(&index, false);
  if (!colour || !grey || !bits || !folder || !MakePattern(colour->Image32(), 19, 11) ||
      !MakePattern(grey->Image8(), 19, 11) || !MakePattern(bits->Image1(), 19, 11))
    return false;
  grey->SetParentID(folder->ID());
  bits->SetParentID(folder->ID());
  bits->SetName(L"線画 \U0001F58B");
  grey->SetClipping(true);
  CSavePSDInfo info;
  info.packBits = packBits;
  CImage32 thumb(4, 3);
  thumb.Fill(TBpp32{1, 2, 3, 255});
  return SavePSD(path, &doc, &info, &thumb, nullptr, nullptr);
}

// One plain layer of the kind, written flat.
bool WriteFlat(const std::wstring& path, TLayerType type) {
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.Initialize(13, 5, type)) return false;
  CMangaLayer* layer = doc.LayerAt(0);
  if (type == layerType8) return MakePattern(layer->Image8(), 13, 5) && SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr);
  return MakePattern(layer->Image1(), 13, 5) && SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr);
}

// One 3 × 2 RGB layer at (1, 1) of a 4 × 4 file with a user mask of its
// bounds, the mask channel first, and a UTF-8 name without a Unicode
// block; built byte by byte, as our writer writes no masks.
std::string MaskedLayerFile() {
  std::string b;
  auto u8 = [&](uint32_t v) { b.push_back(char(v)); };
  auto u16 = [&](uint32_t v) { u8(v >> 8), u8(v); };
  auto u32 = [&](uint32_t v) { u16(v >> 16), u16(v); };
  auto bytes = [&](const char* text, size_t n) { b.append(text, n); };
  bytes("8BPS", 4), u16(1), u32(0), u16(0), u16(3), u32(4), u32(4), u16(8), u16(3);
  u32(0), u32(0);  // colour mode data, resources
  const size_t layerSection = b.size();
  u32(0), u32(0), u16(1);  // lengths patched below; one record
  u32(1), u32(1), u32(3), u32(4), u16(5);
  const uint16_t ids[5] = {0xFFFE, 0xFFFF, 0, 1, 2};
  for (int c = 0; c < 5; ++c) u16(ids[c]), u32(2 + 6);
  bytes("8BIMnorm", 8), u8(255), u8(0), u8(0), u8(0);
  u32(4 + 20 + 4 + 8);  // extra data: mask data, blending ranges, name
  u32(20), u32(1), u32(1), u32(3), u32(4), u8(0), u8(0), u16(0);
  u32(0);
  u8(6), bytes("\xE8\x83\x8C\xE6\x99\xAF", 6), u8(0);
  for (int c = 0; c < 5; ++c) {
    u16(0);
    for (int i = 0; i < 6; ++i) u8(uint32_t(40 * i + 50 * c));
  }
  u32(0);  // global mask
  const uint32_t total = uint32_t(b.size() - layerSection - 4);
  for (int i = 0; i < 4; ++i) {
    b[layerSection + size_t(i)] = char(total >> (24 - 8 * i));
    b[layerSection + 4 + size_t(i)] = char((total - 8) >> (24 - 8 * i));
  }
  u16(0), b.append(3 * 16, '\x7F');  // merged picture
  return b;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  AddWrittenSeed(seeds, [](auto& path) { return WriteLayered(path, true); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteLayered(path, false); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteFlat(path, layerType8); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteFlat(path, layerType1); });
  seeds.push_back(MaskedLayerFile());
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  int bpp = 0;
  CPSDUtil::CheckPSDHeader(path, &bpp);
  CPSDUtil::CheckPSDGray(path);
  CImage32 colour;
  OpenPSD(path, &colour);
  CImage8 grey;
  CImage1 bits;
  OpenPSD(path, &grey, &bits);
  int w = 0, h = 0;
  OpenPSDThumb(path, &colour, &w, &h, nullptr);
  CMangaEngine doc(nullptr, nullptr);
  OpenPSD(path, &doc, true, false, nullptr);
  OpenPSD(path, &doc, false, true, nullptr);
  return 0;
}
