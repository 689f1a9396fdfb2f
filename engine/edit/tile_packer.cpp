#include "engine/edit/tile_packer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/files/byte_cursor.h"
#include "engine/files/tile_codec.h"
#include "engine/files/tile_pipeline.h"

namespace neet {

namespace {

constexpr int32_t kCodeMissing = 128;
constexpr int32_t kCodeFlat = 255;
constexpr int32_t kCodeRaw = 0;
constexpr int32_t kCodeSnappy = 2;
// Tile x, tile y and code.
constexpr size_t kEntryHeadBytes = 12;
// The packing stream grows in large steps; the kept copy is trimmed.
constexpr int kPackingStep = 1 << 20;

int64_t FloorDiv(int64_t v, int64_t n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }
int64_t CeilDiv(int64_t v, int64_t n) { return -FloorDiv(-v, n); }

// Tile columns [x0, x0 + columns) and rows [y0, y0 + rows) that a pixel
// rectangle touches, widened to the tile grid and clipped to the image's.
struct TTileRange {
  int x0 = 0;
  int y0 = 0;
  int columns = 0;
  int rows = 0;
  uint64_t Count() const { return uint64_t(columns) * uint64_t(rows); }
};

template <class Tile>
TTileRange TilesOf(const Tile& image, const NRECT* rect) {
  TTileRange range;
  if (!rect) {
    range.columns = image.TilesAcross();
    range.rows = image.TilesDown();
    return range;
  }
  const int64_t n = Tile::kTileSize;
  // 64-bit sums: a far rectangle must not wrap into the grid.
  const int64_t left = std::max<int64_t>(FloorDiv(rect->x, n), 0);
  const int64_t top = std::max<int64_t>(FloorDiv(rect->y, n), 0);
  const int64_t right = std::min<int64_t>(CeilDiv(int64_t(rect->x) + rect->w, n), image.TilesAcross());
  const int64_t bottom = std::min<int64_t>(CeilDiv(int64_t(rect->y) + rect->h, n), image.TilesDown());
  if (right <= left || bottom <= top) return range;
  range.x0 = int(left);
  range.y0 = int(top);
  range.columns = int(right - left);
  range.rows = int(bottom - top);
  return range;
}

struct TEntry {
  int32_t tx;
  int32_t ty;
  int32_t code;
  const uint8_t* data;  // value, raw or snappy bytes
  size_t length;
};

// Reads the entries of a packed stream; false at the first that is cut
// short or carries a block that is not exactly one tile.
template <class Tile>
bool ScanEntries(CByteCursor& in, uint32_t count, std::vector<TEntry>& entries) {
  using Pixel = typename Tile::PixelType;
  const size_t tileBytes = Tile::kTileBytes;
  entries.reserve(std::min<size_t>(count, in.Left() / kEntryHeadBytes));
  for (uint32_t i = 0; i < count; ++i) {
    TEntry e{};
    if (in.Left() < kEntryHeadBytes) return false;
    in.ReadI32(e.tx);
    in.ReadI32(e.ty);
    in.ReadI32(e.code);
    int32_t length = 0;
    switch (e.code) {
      case kCodeMissing:
        break;
      case kCodeFlat:
        e.length = sizeof(Pixel);
        if (!in.Take(e.length, e.data)) return false;
        break;
      case kCodeRaw:
        if (!in.ReadI32(length) || size_t(length) != tileBytes || !in.Take(tileBytes, e.data)) return false;
        e.length = tileBytes;
        break;
      case kCodeSnappy:
        if (!in.ReadI32(length) || length < 0 || size_t(length) > TileCodecRoom(tileBytes)) return false;
        e.length = size_t(length);
        if (!in.Take(e.length, e.data) || !SnappyClaimsTile(e.data, e.length, tileBytes)) return false;
        break;
      default:  // an unknown code carries nothing
        break;
    }
    in.Align4();
    entries.push_back(e);
  }
  return true;
}

}  // namespace

template <class Tile>
bool CTilePacker<Tile>::Inflate(const Tile& image, const NRECT* rect) {
  using Pixel = typename Tile::PixelType;
  m_packed = false;
  m_length = 0;
  m_stream.Free();
  const TTileRange range = TilesOf(image, rect);
  const uint64_t count = range.Count();
  const size_t tileBytes = Tile::kTileBytes;
  CBitStream packing(kPackingStep);
  if (count > UINT32_MAX || !packing.WriteDWORD(uint32_t(count))) return false;
  try {
    const auto place = [&](size_t i, int& tx, int& ty) {
      tx = range.x0 + int(i % size_t(range.columns));
      ty = range.y0 + int(i / size_t(range.columns));
    };
    const auto pack = [&](size_t i, TTileSlot& slot) {
      int tx, ty;
      place(i, tx, ty);
      const auto* tile = image.TileGet(tx, ty);
      Pixel value;
      if (!tile) {
        slot.code = kCodeMissing;
      } else if (tile->IsFlat(&value)) {
        slot.code = kCodeFlat;
        std::memcpy(slot.data, &value, sizeof value);
        slot.length = sizeof value;
      } else if (m_method == kMethodSnappy) {
        slot.code = kCodeSnappy;
        // The compressor takes working memory of its own; a producer runs
        // on a worker thread and must not throw, so a refusal fails the tile.
        try {
          slot.length = SnappyEncodeTile(TilePixelBytes(tile), tileBytes, slot.data);
        } catch (const std::bad_alloc&) {
          return;
        }
      } else {
        slot.code = int32_t(m_method);  // raw bytes go straight from the tile
      }
      slot.ok = true;
    };
    const auto write = [&](size_t i, const TTileSlot& slot) {
      if (!slot.ok) return false;
      int tx, ty;
      place(i, tx, ty);
      if (!packing.WriteDWORD(uint32_t(tx)) || !packing.WriteDWORD(uint32_t(ty)) ||
          !packing.WriteDWORD(uint32_t(slot.code)))
        return false;
      switch (slot.code) {
        case kCodeMissing:
          return true;
        case kCodeFlat:
          return packing.WriteBufferByte(slot.data, ptrdiff_t(slot.length)) && packing.WriteAlignDWORD(false);
        case kCodeSnappy:
          return packing.WriteDWORD(uint32_t(slot.length)) &&
                 packing.WriteBufferByte(slot.data, ptrdiff_t(slot.length)) && packing.WriteAlignDWORD(false);
        case kCodeRaw:
          return packing.WriteDWORD(uint32_t(tileBytes)) &&
                 packing.WriteBufferByte(TilePixelBytes(image.TileGet(tx, ty)), ptrdiff_t(tileBytes)) &&
                 packing.WriteAlignDWORD(false);
        default:
          return true;
      }
    };
    if (!RunTilePipeline(size_t(count), TileCodecRoom(tileBytes), pack, write)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }

  // One write of the whole packed length keeps the kept stream's capacity
  // within 1 KiB of it.
  if (!m_stream.WriteBufferByte(packing.Buffer(), ptrdiff_t(packing.Position()))) {
    m_stream.Free();
    return false;
  }
  m_length = packing.Position();
  m_packed = true;
  return true;
}

template <class Tile>
bool CTilePacker<Tile>::Deflate(Tile& image) const {
  using Pixel = typename Tile::PixelType;
  if (!m_packed) return false;
  const size_t tileBytes = Tile::kTileBytes;
  CByteCursor in(m_stream.Buffer(), m_length);
  uint32_t count = 0;
  if (!in.ReadU32(count)) return false;
  try {
    std::vector<TEntry> entries;
    if (!ScanEntries<Tile>(in, count, entries)) return false;

    const auto unpack = [&](size_t i, TTileSlot& slot) {
      const TEntry& e = entries[i];
      slot.ok = e.code != kCodeSnappy || SnappyDecodeTile(e.data, e.length, slot.data, tileBytes);
    };
    const auto restore = [&](size_t i, const TTileSlot& slot) {
      const TEntry& e = entries[i];
      if (e.code == kCodeMissing) {
        image.TileFree(e.tx, e.ty);
        return true;
      }
      if (!slot.ok) return false;
      auto* tile = image.TileAlloc(e.tx, e.ty);
      if (!tile) return false;
      if (e.code == kCodeFlat) {
        Pixel value;
        std::memcpy(&value, e.data, sizeof value);
        tile->Fill(value);
      } else if (e.code == kCodeRaw) {
        std::memcpy(TilePixelBytes(tile), e.data, tileBytes);
      } else if (e.code == kCodeSnappy) {
        std::memcpy(TilePixelBytes(tile), slot.data, tileBytes);
      }
      return true;
    };
    return RunTilePipeline(entries.size(), tileBytes, unpack, restore);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile1>;

}  // namespace neet
