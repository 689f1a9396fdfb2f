#pragma once
// The payload of the clipboard record of copied or cut vector objects
// (kinds kClipVectorCopy and kClipVectorCut of engine/edit/clipboard.h).
// The objects stay in their document; the record names them:
//
//   offset 0        source window's clipboard id   uint32 little-endian
//   offset 4        source layer index             int32
//   offset 8        objects of that layer at copy   int32
//   offset 12       k, the selected objects         int32
//   offset 16 + 4i  index of the i-th, ascending    int32, i = 0 .. k-1
//
// Any program may put bytes of this type on the clipboard, so the parser
// takes nothing on trust: the size must be exactly 16 + 4k, k at most the
// recorded object count, the count within a layer's capacity and every
// index strictly ascending within the count (a repeat would paste one
// object twice and delete it twice).
#include <cstdint>
#include <string>
#include <vector>

struct TVectorClipRecord {
  uint32_t source = 0;
  int32_t layer = -1;
  int32_t count = 0;
  std::vector<int32_t> indices;
};

// The payload bytes of record (indices written as given).
std::string BuildVectorClipPayload(const TVectorClipRecord& record);
// True, filling out, when kind is a vector copy or cut and the payload is
// valid as described above; false leaves out unspecified.
bool ParseVectorClipPayload(int32_t kind, const std::string& payload, TVectorClipRecord& out);
