#include "engine/files/packed_tile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/files/byte_cursor.h"
#include "engine/files/tile_codec.h"
#include "engine/files/tile_pipeline.h"

namespace neet {

namespace {

constexpr uint32_t kTileEdge = 128;
constexpr int32_t kCodecZlib = 0;
constexpr int32_t kCodecSnappy = 1;
// Column, row, codec and L.
constexpr size_t kRecordHeaderBytes = 16;

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

template <class Tile>
bool InGrid(const Tile& image, int32_t column, int32_t row) {
  return unsigned(column) < unsigned(image.TilesAcross()) && unsigned(row) < unsigned(image.TilesDown());
}

// Bytes of one row-stream record's pixels: the width rounded up to 64.
template <class Tile>
size_t RowStreamBytes(int width) {
  const size_t padded = (size_t(width) + 63) / 64 * 64;
  return padded * Tile::kRowBytes / Tile::kTileSize;
}

// A buffer covering every tile column of a row and one more, zeroed.
template <class Tile>
std::unique_ptr<uint8_t[]> RowBuffer(const Tile& image) {
  const size_t bytes = size_t(image.TilesAcross() + 1) * Tile::kRowBytes;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]());
}

template <class Tile>
using TTileRecord = typename CTileStreamDecode<Tile>::TRecord;

// Checks the records of a tile stream after its count and edge; false at
// the first that is cut short, runs past the end, lies outside the grid or
// holds a snappy block of another size than a tile.
template <class Tile>
bool ScanTileRecords(const Tile& image, CByteCursor& in, uint32_t count, std::vector<TTileRecord<Tile>>& records) {
  records.reserve(std::min<size_t>(count, in.Left() / kRecordHeaderBytes));
  for (uint32_t i = 0; i < count; ++i) {
    if (in.Left() < kRecordHeaderBytes) return false;
    TTileRecord<Tile> r{};
    int32_t length = 0;
    in.ReadI32(r.column);
    in.ReadI32(r.row);
    in.ReadI32(r.codec);
    in.ReadI32(length);
    if (length < 0 || !in.Take(size_t(length), r.data)) return false;
    if (!InGrid(image, r.column, r.row)) return false;
    r.length = size_t(length);
    if (r.codec == kCodecSnappy && !SnappyClaimsTile(r.data, r.length, Tile::kTileBytes)) return false;
    in.Align4();
    records.push_back(r);
  }
  return true;
}

// True when every record names a tile the image lacks and no other
// record's: each tile then has one writer and nothing to keep.
template <class Tile>
bool RecordsFillNewTiles(const Tile& image, const std::vector<TTileRecord<Tile>>& records) {
  std::vector<bool> named(size_t(image.TilesAcross()) * size_t(image.TilesDown()));
  for (const TTileRecord<Tile>& r : records) {
    const size_t at = size_t(r.column) + size_t(r.row) * size_t(image.TilesAcross());
    if (named[at] || image.TileGet(r.column, r.row)) return false;
    named[at] = true;
  }
  return true;
}

}  // namespace

// The records are decoded straight into new tiles (see RecordsFillNewTiles):
// each worker makes the tiles of its records, left uncleared because the
// decode writes every byte, so that making them and their page faults are
// spread over the workers too. On damage the tiles from the first bad
// record on are deleted again, as the record-by-record path leaves them.
template <class Tile>
typename CTileStreamDecode<Tile>::TReady CTileStreamDecode<Tile>::Prepare(Tile& image, const uint8_t* data,
                                                                          size_t length,
                                                                          const TTileStreamVisit<Tile>* visit) {
  static_assert(Tile::kTileSize == int(kTileEdge));
  m_records.clear();
  if (length == 0) return TReady::done;
  CByteCursor in(data, length);
  uint32_t count = 0;
  if (!in.ReadU32(count)) return TReady::failed;
  if (count == 0) return TReady::done;
  uint32_t edge = 0;
  if (!in.ReadU32(edge) || edge != kTileEdge) return TReady::failed;
  try {
    if (!ScanTileRecords(image, in, count, m_records)) return TReady::failed;
    if (!RecordsFillNewTiles(image, m_records)) return TReady::other;
    if (visit) {
      std::vector<std::pair<int32_t, int32_t>> places;
      places.reserve(m_records.size());
      for (const TRecord& r : m_records) places.emplace_back(r.column, r.row);
      if (!visit->begin(places)) visit = nullptr;
    }
  } catch (const std::bad_alloc&) {
    return TReady::failed;
  }
  m_image = &image;
  m_visit = visit;
  m_firstBad.store(m_records.size());
  if (m_records.empty()) return TReady::done;
  // The grid is made on this thread, with the first record's tile.
  if (!image.TileAllocUnclearedNC(m_records[0].column, m_records[0].row)) return TReady::failed;
  return TReady::records;
}

template <class Tile>
void CTileStreamDecode<Tile>::DecodeRecord(size_t i) {
  if (i >= m_firstBad.load(std::memory_order_relaxed)) return;
  const TRecord& r = m_records[i];
  auto* tile = m_image->TileAllocUnclearedNC(r.column, r.row);
  bool ok = tile != nullptr;
  if (ok) {
    uint8_t* pixels = TilePixelBytes(tile);
    if (r.codec == kCodecZlib)
      ok = ZlibDecodeTile(r.data, r.length, pixels, Tile::kTileBytes);
    else if (r.codec == kCodecSnappy)
      ok = SnappyDecodeTile(r.data, r.length, pixels, Tile::kTileBytes);
    else
      std::memset(pixels, 0, Tile::kTileBytes);  // an unknown codec only creates its tile
  }
  if (ok) {
    if (m_visit) m_visit->tile(r.column, r.row, *tile);
    return;
  }
  size_t seen = m_firstBad.load(std::memory_order_relaxed);
  while (i < seen && !m_firstBad.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
  }
}

template <class Tile>
bool CTileStreamDecode<Tile>::Finish() {
  const size_t kept = m_firstBad.load();
  for (size_t i = kept; i < m_records.size(); ++i) m_image->TileFree(m_records[i].column, m_records[i].row);
  return kept == m_records.size();
}

template <class Tile>
bool GetPackedTile2(const Tile& image, const ByteSink& out, bool zlib) {
  static_assert(Tile::kTileSize == int(kTileEdge));
  try {
    struct TPlace {
      int32_t column;
      int32_t row;
      const typename Tile::ImageType* tile;
    };
    std::vector<TPlace> places;
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c)
        if (const auto* tile = image.TileGet(c, r)) places.push_back({c, r, tile});

    uint8_t head[8];
    PutU32(head, uint32_t(places.size()));
    PutU32(head + 4, kTileEdge);
    if (places.empty()) return out(head, 4);
    if (!out(head, 8)) return false;

    // Each worker writes its whole record, header and padding included,
    // into its slot, so that the consumer hands on one block per tile.
    const size_t tileBytes = Tile::kTileBytes;
    const int32_t codec = zlib ? kCodecZlib : kCodecSnappy;
    const auto compress = [&](size_t i, TTileSlot& slot) {
      const uint8_t* pixels = TilePixelBytes(places[i].tile);
      uint8_t* body = slot.data + kRecordHeaderBytes;
      size_t length = 0;
      if (zlib) {
        if (!ZlibEncodeTile(pixels, tileBytes, body, length)) return;
      } else {
        length = SnappyEncodeTile(pixels, tileBytes, body);
      }
      PutU32(slot.data, uint32_t(places[i].column));
      PutU32(slot.data + 4, uint32_t(places[i].row));
      PutU32(slot.data + 8, uint32_t(codec));
      PutU32(slot.data + 12, uint32_t(length));
      const size_t padded = (length + 3) & ~size_t(3);
      std::memset(body + length, 0, padded - length);
      slot.length = kRecordHeaderBytes + padded;
      slot.ok = true;
    };
    const auto write = [&](size_t, const TTileSlot& slot) { return slot.ok && out(slot.data, slot.length); };
    return RunTilePipeline(places.size(), kRecordHeaderBytes + TileCodecRoom(tileBytes) + 3, compress, write);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

template <class Tile>
bool GetPackedTile2(const Tile& image, CBitStream* out, bool zlib) {
  if (!out) return false;
  return GetPackedTile2(
      image, [out](const void* bytes, size_t n) { return out->WriteBufferByte(bytes, ptrdiff_t(n)); }, zlib);
}

template <class Tile>
bool ExtractPackedTile2(Tile& image, const uint8_t* data, size_t length) {
  return ExtractPackedTile2<Tile>(image, data, length, nullptr);
}

template <class Tile>
bool ExtractPackedTile2(Tile& image, const uint8_t* data, size_t length, const TTileStreamVisit<Tile>* visit) {
  CTileStreamDecode<Tile> decode;
  switch (decode.Prepare(image, data, length, visit)) {
    case CTileStreamDecode<Tile>::TReady::done: return true;
    case CTileStreamDecode<Tile>::TReady::failed: return false;
    case CTileStreamDecode<Tile>::TReady::records:
      // A few tiles a worker at least, so that small images stay on one thread.
      RunItems(decode.Count(), 8, [&](size_t i) { decode.DecodeRecord(i); });
      return decode.Finish();
    case CTileStreamDecode<Tile>::TReady::other: break;
  }
  try {
    const std::vector<TTileRecord<Tile>>& records = decode.Records();
    const size_t tileBytes = Tile::kTileBytes;
    const auto expand = [&](size_t i, TTileSlot& slot) {
      const TTileRecord<Tile>& r = records[i];
      if (r.codec == kCodecZlib)
        slot.ok = ZlibDecodeTile(r.data, r.length, slot.data, tileBytes);
      else if (r.codec == kCodecSnappy)
        slot.ok = SnappyDecodeTile(r.data, r.length, slot.data, tileBytes);
      else
        slot.ok = true;  // an unknown codec only creates its tile
    };
    const auto store = [&](size_t i, const TTileSlot& slot) {
      const TTileRecord<Tile>& r = records[i];
      if (!slot.ok) return false;
      auto* tile = image.TileAlloc(r.column, r.row);
      if (!tile) return false;
      if (r.codec == kCodecZlib || r.codec == kCodecSnappy)
        std::memcpy(TilePixelBytes(tile), slot.data, tileBytes);
      return true;
    };
    return RunTilePipeline(records.size(), tileBytes, expand, store);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

template <class Tile>
bool GetPackedTile(Tile& image, CBitStream* out) {
  if (!out) return false;
  if (!image.TilesAcross() || !image.TilesDown()) return true;
  const std::unique_ptr<uint8_t[]> row = RowBuffer(image);
  if (!row) return false;
  auto* cache = reinterpret_cast<typename Tile::PixelType*>(row.get());
  const int width = image.Width();
  const size_t rowBytes = RowStreamBytes<Tile>(width);
  for (int y = 0; y < image.Height(); ++y) {
    if (!image.IsLineAllocated(0, y, width)) continue;
    image.CachePush(cache, 0, y, width);
    if (!out->WriteDWORD(uint32_t(y)) || !out->WriteBufferByte(row.get(), ptrdiff_t(rowBytes))) return false;
  }
  return true;
}

template <class Tile>
bool ExtractRowStream(Tile& image, int width, int height, const uint8_t* data, size_t length) {
  if (width < 0 || height < 0 || width > kRowStreamMaxSide || height > kRowStreamMaxSide) return false;
  if (!image.Resize(width, height)) return false;
  if (length == 0) return true;
  const std::unique_ptr<uint8_t[]> row = RowBuffer(image);
  if (!row) return false;
  const auto* cache = reinterpret_cast<const typename Tile::PixelType*>(row.get());
  const size_t rowBytes = RowStreamBytes<Tile>(width);
  CByteCursor in(data, length);
  while (in.Left() > 0) {
    int32_t y = 0;
    const uint8_t* pixels = nullptr;
    if (!in.ReadI32(y) || !in.Take(rowBytes, pixels)) return false;
    if (y < 0 || y >= height || width == 0) continue;
    std::memcpy(row.get(), pixels, rowBytes);
    image.CachePop(cache, 0, y, width);
  }
  return true;
}

#define ZARNIP_PACKED_TILE_INSTANCES(Tile)                               \
  template bool GetPackedTile2<Tile>(const Tile&, CBitStream*, bool);    \
  template bool GetPackedTile2<Tile>(const Tile&, const ByteSink&, bool); \
  template bool ExtractPackedTile2<Tile>(Tile&, const uint8_t*, size_t); \
  template bool ExtractPackedTile2<Tile>(Tile&, const uint8_t*, size_t, const TTileStreamVisit<Tile>*); \
  template bool GetPackedTile<Tile>(Tile&, CBitStream*);                 \
  template bool ExtractRowStream<Tile>(Tile&, int, int, const uint8_t*, size_t); \
  template class CTileStreamDecode<Tile>;

ZARNIP_PACKED_TILE_INSTANCES(CImageTile32)
ZARNIP_PACKED_TILE_INSTANCES(CImageTile8)
ZARNIP_PACKED_TILE_INSTANCES(CImageTile1)

#undef ZARNIP_PACKED_TILE_INSTANCES

}  // namespace neet
