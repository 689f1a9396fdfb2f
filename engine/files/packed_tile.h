#pragma once
// The two byte streams that carry the pixels of a tiled image (128 × 128
// tiles, 32-, 8- or 1-bit) inside one entry of a document's chunk file. All
// integers are 32-bit little-endian. Tile pixel bytes are those the tiles
// store: 32-bit B, G, R, A (65536 bytes a tile); 8-bit one byte (16384);
// 1-bit eight pixels a byte, pixel x in bit x mod 8 (2048), rows top down.
//
// Tile stream (bitmap layers; GetPackedTile2 / ExtractPackedTile2):
//   count N of tile records; when N is 0 the stream ends here (4 bytes)
//   edge, always 128
//   N records in row-major tile order, each starting at a multiple of 4:
//     column, row, codec (0 zlib, 1 snappy raw), L, L bytes of the whole
//     compressed tile, 0x00 up to the next multiple of 4
// Only allocated tiles have a record; every record of a stream has the same
// codec.
//
// Row stream (material and vector-object images; GetPackedTile /
// ExtractRowStream), no header and no count:
//   per row y (increasing) that crosses an allocated tile: y, then the row
//   from x = 0 over W' pixels, W' = width rounded up to a multiple of 64
//   (W' × 4, W' or W' / 8 bytes). Absent tiles give zero pixels.
// The stream holds neither width nor height: the reader gets them from the
// element that names the entry. An image without tiles gives 0 bytes.
//
// Compressing and decompressing run on every core; the bytes written are
// those of a single-threaded run.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/image/bit_stream.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Largest width or height ExtractRowStream accepts: the project's largest
// side of an image read from a file.
constexpr int kRowStreamMaxSide = 100000;

// Appends the tile stream of the image at out's cursor: codec 0 (zlib,
// default level) for every tile when zlib is true, else codec 1 (snappy).
// False when a tile does not compress or out cannot grow; what was
// appended then is not a stream to keep.
template <class Tile>
bool GetPackedTile2(const Tile& image, CBitStream* out, bool zlib);

// Where a stream goes piece by piece, in order; false stops the stream.
using ByteSink = std::function<bool(const void* bytes, size_t n)>;

// The same stream handed to out a whole record at a time (the count and
// edge first), so that it can go to a file without a copy in memory. False
// when a tile does not compress or out refuses a piece.
template <class Tile>
bool GetPackedTile2(const Tile& image, const ByteSink& out, bool zlib);

// Reads a tile stream of length bytes into the image, which the caller has
// sized: each record's tile is created (zeroed) or reused and overwritten.
// A record with another codec only creates its tile. True for length 0 or
// N = 0 (nothing changes) and after the N-th record; bytes after it are
// ignored. False, before any tile changes, when the stream is shorter than
// its records, the edge is not 128, L is negative or runs past the end, a
// tile lies outside the grid, or a snappy block does not claim exactly the
// tile's bytes. False, with the records before it kept, when a block does
// not expand to exactly the tile's bytes or a tile cannot be created.
// Never reads outside [data, data + length).
template <class Tile>
bool ExtractPackedTile2(Tile& image, const uint8_t* data, size_t length);

// Work on each tile of a tile stream while it is fresh from its decode, in
// the cache, instead of in a pass over the whole image afterwards. Used
// only when the records are decoded straight into new tiles side by side:
// begin is then called on the calling thread with the place (column, row)
// of every record, after the records are checked and before any decode,
// and may decline (false); when it accepts, tile is called on the worker
// that decoded a record, right after, once per record, for different
// records on different threads at once.
template <class Tile>
struct TTileStreamVisit {
  std::function<bool(const std::vector<std::pair<int32_t, int32_t>>& places)> begin;
  std::function<void(int32_t column, int32_t row, const typename Tile::ImageType& tile)> tile;
};

// ExtractPackedTile2 with a visit of the decoded tiles (see above); null
// visits nothing. When it returns false, tiles may have been visited that
// the image no longer holds.
template <class Tile>
bool ExtractPackedTile2(Tile& image, const uint8_t* data, size_t length, const TTileStreamVisit<Tile>* visit);

// A tile stream checked and laid out for decoding straight into new tiles
// one record at a time, so that the records of many streams can share one
// pass over the workers (ExtractPackedTile2 is Prepare, DecodeRecord for
// every record, then Finish).
template <class Tile>
class CTileStreamDecode {
 public:
  enum class TReady {
    done,    // nothing to decode: ExtractPackedTile2 gives true, no tile changes
    failed,  // ExtractPackedTile2 gives false before any tile changes
    other,   // a record names a tile the image holds or another record's
    records  // Count() records wait for DecodeRecord
  };
  // Checks the stream as ExtractPackedTile2 does and, when every record
  // makes a new tile, calls visit's begin and makes the first record's
  // tile (and with it the grid); image and visit must outlive Finish.
  TReady Prepare(Tile& image, const uint8_t* data, size_t length, const TTileStreamVisit<Tile>* visit);
  size_t Count() const { return m_records.size(); }
  // Decodes record i into its new tile and visits it; records on different
  // threads at once. Records after a record that failed may be skipped.
  void DecodeRecord(size_t i);
  // Once every record is decoded, on one thread: deletes the tiles from
  // the first record that failed on, as the record-by-record read leaves
  // them; true when none failed.
  bool Finish();

  struct TRecord {
    int32_t column;
    int32_t row;
    int32_t codec;
    const uint8_t* data;
    size_t length;
  };
  const std::vector<TRecord>& Records() const { return m_records; }

 private:
  Tile* m_image = nullptr;
  const TTileStreamVisit<Tile>* m_visit = nullptr;
  std::vector<TRecord> m_records;
  std::atomic<size_t> m_firstBad{0};
};

// Appends the row stream of the image at out's cursor. False only when out
// cannot grow.
template <class Tile>
bool GetPackedTile(Tile& image, CBitStream* out);

// Reads a row stream of length bytes: the image is first resized to width ×
// height with no tiles, then each record's row is written over the width,
// creating a tile only for a 128-pixel segment holding a non-zero pixel.
// Records whose row lies outside 0 … height − 1 are skipped. False when the
// size is negative or above kRowStreamMaxSide, the image cannot be sized,
// or the bytes end inside a record (the rows before it stay). Never reads
// outside [data, data + length).
template <class Tile>
bool ExtractRowStream(Tile& image, int width, int height, const uint8_t* data, size_t length);

}  // namespace neet
