#pragma once
// Compression of one tile's pixel bytes, shared by the tile streams of
// documents (packed_tile.h) and the undo tile packer. The decoders accept a
// block only when it expands to exactly the tile's bytes, so no block,
// however forged, writes past the tile or leaves part of it stale.
#include <cstddef>
#include <cstdint>

namespace neet {

// The pixel bytes of one tile (a CImage32, CImage8 or CImage1), row after
// row: the block the codecs work on.
template <class TImage>
const uint8_t* TilePixelBytes(const TImage* tile) {
  return reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, 0));
}
template <class TImage>
uint8_t* TilePixelBytes(TImage* tile) {
  return reinterpret_cast<uint8_t*>(tile->PixelAddress(0, 0));
}

// Room that any compressed tile of n bytes fits in, for both codecs: twice
// the tile, above snappy's and zlib's worst case for every tile size here.
constexpr size_t TileCodecRoom(size_t n) { return 2 * n; }

// snappy raw format of n bytes into dst (TileCodecRoom(n) bytes); returns
// the compressed length.
size_t SnappyEncodeTile(const uint8_t* src, size_t n, uint8_t* dst);
// True when the block of len bytes claims exactly n expanded bytes (cheap:
// reads only its length header).
bool SnappyClaimsTile(const uint8_t* src, size_t len, size_t n);
// Expands the block into dst (n bytes); false unless it claims exactly n
// bytes and expands without error.
bool SnappyDecodeTile(const uint8_t* src, size_t len, uint8_t* dst, size_t n);

// zlib stream (default level, finished) of n bytes into dst
// (TileCodecRoom(n) bytes); false when compression fails. The length goes
// to outLen.
bool ZlibEncodeTile(const uint8_t* src, size_t n, uint8_t* dst, size_t& outLen);
// Expands one complete zlib stream into dst; false unless it yields exactly
// n bytes.
bool ZlibDecodeTile(const uint8_t* src, size_t len, uint8_t* dst, size_t n);

}  // namespace neet
