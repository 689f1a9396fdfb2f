/*
 * Packs a vector clip record into little-endian 32-bit words and reads it back. Put and Get fix
 * the byte order, so the payload does not depend on the machine's own. The parser checks the
 * header, then the exact length, then each index.
 */
#include "app/objects/vector_clip_record.h"

#include "engine/edit/clipboard.h"

#include <utility>

namespace {

// The most objects one vector layer holds.
constexpr int32_t kLayerCapacity = 1024;

void Put(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t Get(const std::string& in, size_t at) {
  uint32_t v = 0;
  // Through uint8_t first: where char is signed, a byte of 0xff would otherwise widen to
  // 0xffffffff and overwrite the higher bytes.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  return v;
}

}  // namespace

std::string BuildVectorClipPayload(const TVectorClipRecord& record) {
  std::string out;
  out.reserve(16 + 4 * record.indices.size());
  Put(out, record.source);
  Put(out, uint32_t(record.layer));
  Put(out, uint32_t(record.count));
  Put(out, uint32_t(record.indices.size()));
  for (int32_t index : record.indices) Put(out, uint32_t(index));
  return out;
}

bool ParseVectorClipPayload(int32_t kind, const std::string& payload, TVectorClipRecord& out) {
  if (kind != neet::kClipVectorCopy && kind != neet::kClipVectorCut) return false;
  if (payload.size() < 16) return false;
  const int32_t layer = int32_t(Get(payload, 4));
  const int32_t count = int32_t(Get(payload, 8));
  const int32_t k = int32_t(Get(payload, 12));
  if (layer < 0 || count < 0 || count > kLayerCapacity || k < 0 || k > count) return false;
  // k is at most 1024 by now, so the product cannot overflow, and a match keeps the index reads
  // below inside the payload.
  if (payload.size() != 16 + 4 * size_t(k)) return false;
  TVectorClipRecord record;
  record.source = Get(payload, 0);
  record.layer = layer;
  record.count = count;
  record.indices.reserve(size_t(k));
  for (int32_t i = 0; i < k; ++i) {
    const int32_t index = int32_t(Get(payload, 16 + 4 * size_t(i)));
    if (index < 0 || index >= count) return false;
    if (!record.indices.empty() && index <= record.indices.back()) return false;
    record.indices.push_back(index);
  }
  // Assigned only after the last index has passed, so a rejected payload leaves out as it was.
  out = std::move(record);
  return true;
}
