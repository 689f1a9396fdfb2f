// Chunk containers: the reader over a loaded block (copied out and viewed
// in place) and the one that reads a file header by header.
#include <memory>

#include "engine/base/chunk_container.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

const char* const kNames[] = {"first", "second", "empty", ""};

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const std::string text = "chunk bytes, stored and compressed: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  AddWrittenSeed(seeds, [&text](auto& path) {
    CPackerEncode encoder;
    return encoder.Open(path) && encoder.AddData(text.data(), int32_t(text.size()), "first", 0) &&
           encoder.AddData(text.data(), int32_t(text.size()), "second", 1) && encoder.AddData("", 0, "empty", 1) &&
           encoder.Save();
  });
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  CPackerDecode decoder;
  TPackerHeader header;
  std::unique_ptr<uint8_t[]> payload;
  if (size > 0 && decoder.OpenMem(data, size)) {
    for (const char* name : fuzz::kNames) {
      decoder.Get(name, header, payload);
      // The in-place view must lie wholly inside the loaded block.
      const uint8_t* bytes = nullptr;
      if (decoder.View(name, header, &bytes) && bytes) {
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < header.storedSize; ++i) sum = uint8_t(sum + bytes[i]);
      }
    }
    decoder.Intact();
    decoder.SetOffset(int32_t(size % 7));
    decoder.Get("second", header, payload);
    decoder.Intact();
  }
  const std::wstring path = fuzz::InputFile(data, size);
  if (!path.empty()) {
    for (const char* name : fuzz::kNames) CPackerDecode::GetDirect(path, 0, name, header, payload);
  }
  return 0;
}
