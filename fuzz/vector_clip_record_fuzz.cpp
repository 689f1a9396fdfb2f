// The vector clipboard record from any bytes: the first four are the
// record's kind, the rest its payload. A payload that is taken must be
// exactly what the builder writes for what was read, with its indices
// strictly ascending below the recorded count.
#include "app/objects/vector_clip_record.h"
#include "engine/edit/clipboard.h"
#include "fuzz/fuzz_target.h"

namespace {

std::string Kind(int32_t kind) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(char((uint32_t(kind) >> (8 * i)) & 0xff));
  return out;
}

}  // namespace

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  TVectorClipRecord record;
  record.source = 0x12345678u;
  record.layer = 1;
  record.count = 6;
  record.indices = {0, 2, 5};
  std::vector<std::string> seeds;
  seeds.push_back(Kind(kClipVectorCopy) + BuildVectorClipPayload(record));
  seeds.push_back(Kind(kClipVectorCut) + BuildVectorClipPayload(record));
  record.indices.clear();
  seeds.push_back(Kind(kClipVectorCopy) + BuildVectorClipPayload(record));
  record.indices = {3, 3};
  seeds.push_back(Kind(kClipVectorCut) + BuildVectorClipPayload(record));
  seeds.push_back(Kind(kClipOwnBitmap));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t kind = 0;
  for (int i = 0; i < 4; ++i) kind |= uint32_t(data[i]) << (8 * i);
  const std::string payload(reinterpret_cast<const char*>(data) + 4, size - 4);
  TVectorClipRecord record;
  if (!ParseVectorClipPayload(int32_t(kind), payload, record)) return 0;
  if (BuildVectorClipPayload(record) != payload) __builtin_trap();
  if (record.layer < 0 || record.count < 0 || record.count > 1024) __builtin_trap();
  if (record.indices.size() > size_t(record.count)) __builtin_trap();
  for (size_t i = 0; i < record.indices.size(); ++i) {
    if (record.indices[i] < 0 || record.indices[i] >= record.count) __builtin_trap();
    if (i > 0 && record.indices[i] <= record.indices[i - 1]) __builtin_trap();
  }
  return 0;
}
