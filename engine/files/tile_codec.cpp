/*
 * Packs and unpacks single tiles with snappy or zlib, and accepts a decoded block only at the
 * exact tile size. Snappy's claimed size is checked before expansion, zlib's real output after it,
 * so a short zlib stream has already written to dst when it is refused.
 */
#include "engine/files/tile_codec.h"

#include <snappy.h>

#include <cstdint>

#include "engine/base/compression.h"

namespace neet {

namespace {
// ZlibEncode and ZlibDecode count in int32.
bool FitsInt32(size_t n) { return n <= size_t(INT32_MAX); }
}  // namespace

size_t SnappyEncodeTile(const uint8_t* src, size_t n, uint8_t* dst) {
  size_t out = 0;
  snappy::RawCompress(reinterpret_cast<const char*>(src), n, reinterpret_cast<char*>(dst), &out);
  return out;
}

bool SnappyClaimsTile(const uint8_t* src, size_t len, size_t n) {
  size_t claimed = 0;
  return src && snappy::GetUncompressedLength(reinterpret_cast<const char*>(src), len, &claimed) &&
         claimed == n;
}

bool SnappyDecodeTile(const uint8_t* src, size_t len, uint8_t* dst, size_t n) {
  // RawUncompress takes no output size, so the claim must equal n before it may write to dst.
  return SnappyClaimsTile(src, len, n) &&
         snappy::RawUncompress(reinterpret_cast<const char*>(src), len, reinterpret_cast<char*>(dst));
}

bool ZlibEncodeTile(const uint8_t* src, size_t n, uint8_t* dst, size_t& outLen) {
  outLen = 0;
  // The room is 2 * n, so an n of 1073741824 is refused although it fits int32 itself.
  if (!FitsInt32(n) || !FitsInt32(TileCodecRoom(n))) return false;
  int32_t out = 0;
  if (!ZlibEncode(src, int32_t(n), dst, out, int32_t(TileCodecRoom(n)))) return false;
  outLen = size_t(out);
  return true;
}

bool ZlibDecodeTile(const uint8_t* src, size_t len, uint8_t* dst, size_t n) {
  if (!FitsInt32(len) || !FitsInt32(n)) return false;
  int32_t out = 0;
  return ZlibDecode(src, int32_t(len), dst, out, int32_t(n)) && size_t(out) == n;
}

}  // namespace neet
