#pragma once
// CTilePacker: the pixels of a tiled image, or of the tiles that one
// rectangle of it touches, packed into memory for an undo record. Inflate
// captures them, Deflate restores them (the names read backwards to the
// usual sense, as with every snapshot class of the undo history). The
// stream never leaves memory.
//
// Stream (32-bit little-endian integers; "pad" is zero bytes up to the next
// multiple of 4):
//   count: entries that follow = tile columns × tile rows of the packed
//          rectangle widened to the tile grid and clipped to it
//   per entry, tile rows top down, columns left to right:
//     tile x, tile y, code:
//       128  missing tile; nothing follows
//       255  flat tile: its one pixel value (4 bytes B, G, R, A for 32-bit,
//            1 byte for 8- and 1-bit), pad
//       0    raw: L = tile bytes, the tile's L bytes, pad
//       2    snappy: C, the snappy raw format of the tile's bytes, pad
// A tile that is neither missing nor flat takes the packer's method as its
// code; a method other than 0 and 2 writes the code alone.
//
// Restoring is tile for tile: a tile missing when packed is deleted again,
// every other entry's tile is created when missing and overwritten, and
// tiles outside the packed rectangle are not touched.
//
// Size() is the memory an undo record is charged: the capacity of the kept
// stream, which is filled in one write after packing, so it is the packed
// length rounded up to the next multiple of 1024 strictly above it.
//
// Packing and unpacking use every core; the stream is the same as a
// single-threaded one. Instances exist for the three tiled images.
#include <cstddef>
#include <cstdint>

#include "engine/image/bit_stream.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

template <class Tile>
class CTilePacker {
 public:
  static constexpr int32_t kMethodRaw = 0;
  static constexpr int32_t kMethodSnappy = 2;

  explicit CTilePacker(int32_t method = kMethodSnappy) : m_method(method) {}

  // Packs every tile that rect (image pixels; null for the whole image)
  // touches within the grid. False, with nothing packed, when memory runs
  // out.
  bool Inflate(const Tile& image, const NRECT* rect);
  // Writes the packed tiles back into the image. False when nothing was
  // packed (the image is untouched), or when the stream is damaged: an
  // entry that is cut short, names a tile outside the grid where it needs
  // one, or carries a block that is not exactly one tile (raw length other
  // than the tile's bytes, snappy block longer than twice the tile or not
  // expanding to exactly its bytes). Damage found before any tile changes
  // leaves the image untouched; otherwise the entries before the bad one
  // stay restored and none after it is.
  bool Deflate(Tile& image) const;

  bool IsPacked() const noexcept { return m_packed; }
  int64_t Method() const noexcept { return m_method; }
  // Capacity of the kept stream.
  size_t Size() const noexcept { return m_stream.Size(); }
  // Bytes of the packed stream.
  size_t Length() const noexcept { return m_length; }
  const uint8_t* Data() const noexcept { return m_stream.Buffer(); }
  uint8_t* Data() noexcept { return m_stream.Buffer(); }

 private:
  bool m_packed = false;
  int64_t m_method;
  CBitStream m_stream{1024};
  size_t m_length = 0;
};

extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace neet
