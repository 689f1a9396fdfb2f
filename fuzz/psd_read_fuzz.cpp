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

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  AddWrittenSeed(seeds, [](auto& path) { return WriteLayered(path, true); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteLayered(path, false); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteFlat(path, layerType8); });
  AddWrittenSeed(seeds, [](auto& path) { return WriteFlat(path, layerType1); });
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
