// The single-file document: the whole input is the file.
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/zri_memory.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_thumb.h"
#include "engine/image/image32.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  // The seed is a saved 140 × 90 document with a pattern in its first layer; if creating the
  // document or filling that layer fails, nothing is saved.
  AddWrittenSeed(seeds, [](const std::wstring& path) {
    CMangaEngine doc(nullptr, nullptr);
    if (!doc.Initialize(140, 90, layerType1) || !MakePattern(doc.LayerAt(0)->Image1(), 140, 90)) return false;
    return SaveZRPProject(&doc, path, false, nullptr);
  });
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  // The result is not used, so a file that this check rejects still reaches the readers below, and
  // each must cope with malformed input itself.
  IsValidZRPFile(path);
  CMangaEngine doc(nullptr, nullptr);
  CZRIOpenInfo info;
  OpenZRPProject(&doc, path, nullptr, &info, nullptr);
  CImage32 thumb;
  int w = 0, h = 0;
  // Works from the path, not from the document opened above, so a failed open does not stop it.
  OpenZRPThumb(&thumb, path, &w, &h);
  CZRIDocumentInfo summary;
  OpenZRPDocumentInfo(path, &summary);
  TZRIMemory need;
  ReadZRPMemory(path, &need);
  return 0;
}
