/*
 * Changes tones by replacing channel values with entries of 256-byte tables. The named filters
 * build their tables on the stack and pass them to FilterTable, which uses them before they go out
 * of scope. For 32-bit images the three tables mostly travel in a TableOp given to ApplyPixelOp,
 * while the 8-bit paths loop over pixels here and share TableAt for the masked blend. The
 * rectangle forms go pixel by pixel; the CFilterInfo forms go tile by tile.
 */
#include "engine/draw/tone_filter.h"

#include <algorithm>

#include "engine/draw/filter_tile_walk.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

// Holds the caller's three tables by pointer without copying them, so they must outlive the call
// that uses the op. Neither method changes the pixel's alpha on its own account.
struct TableOp {
  const uint8_t* red;
  const uint8_t* green;
  const uint8_t* blue;

  void Plain(TBpp32& p) const {
    p.r = red[p.r];
    p.g = green[p.g];
    p.b = blue[p.b];
  }
  void Masked(TBpp32& p, int m) const {
    // The fields are given in the order blue, green, red, alpha. Carrying the pixel's own alpha
    // makes PixelSet weight the mapped colour by it as well as by m.
    const TBpp32 mapped{blue[p.b], green[p.g], red[p.r], p.a};
    PixelSet(&p, &mapped, uint8_t(m));
  }
};

// The 8-bit table at mask value m: the entry, or the truncated blend.
inline uint8_t TableAt(const uint8_t* table, uint8_t v, int m) {
  // The shortcut at 255 equals what the blend would give, and m = 0 would return v. For v = 100
  // with entry 200, m = 128 gives (25600 + 12700) / 255 = 150.
  return m == 255 ? table[v] : uint8_t((table[v] * m + v * (255 - m)) / 255);
}

}  // namespace

void TableTransform(CImage32* image, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  ApplyPixelOp(image, TableOp{red, green, blue});
}

void TableTransform(CImage32* image, const CImage8* mask, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue) {
  ApplyPixelOp(image, mask, TableOp{red, green, blue});
}

void TableTransform(CImage8* image, const uint8_t* table) {
  if (!image) return;
  for (int y = 0; y < image->Height(); ++y) {
    TBpp8* row = image->PixelAddressNC(0, y);
    for (int x = 0; x < image->Width(); ++x) row[x].v = table[row[x].v];
  }
}

void TableTransform(CImage8* image, const CImage8* mask, const uint8_t* table) {
  if (!image) return;
  if (!mask) return TableTransform(image, table);
  for (int y = 0; y < image->Height(); ++y) {
    TBpp8* row = image->PixelAddressNC(0, y);
    for (int x = 0; x < image->Width(); ++x) {
      const int m = mask->PixelGet(x, y).v;
      if (m != 0) row[x].v = TableAt(table, row[x].v, m);
    }
  }
}

void TableTransform(CImageTile32* image, int x, int y, int w, int h, CImageTile8* mask, int maskX, int maskY,
                    const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  if (!image) return;
  const TableOp op{red, green, blue};
  // The end is summed in 64 bits because y + h can exceed int for a large rectangle. The start is
  // cut to 0, so the tile shifts below see no negative position.
  for (int py = std::max(y, 0); py < std::min<long long>(static_cast<long long>(y) + h, image->Height()); ++py)
    for (int px = std::max(x, 0); px < std::min<long long>(static_cast<long long>(x) + w, image->Width()); ++px) {
      const int m = mask ? mask->PixelGet(px + maskX, py + maskY).v : 255;
      // Tiles are 128 pixels wide: px = 300 lies in tile 2 at local column 44.
      CImage32* tile = image->TileGet(px >> 7, py >> 7);
      if (m == 0 || !tile) continue;
      TBpp32& p = *tile->PixelAddressNC(px & 127, py & 127);
      if (p.a != 0) op.Masked(p, m);
    }
}

void TableTransform(CImageTile8* image, int x, int y, int w, int h, CImageTile8* mask, int maskX, int maskY,
                    const uint8_t* table) {
  if (!image) return;
  for (int py = std::max(y, 0); py < std::min<long long>(static_cast<long long>(y) + h, image->Height()); ++py)
    for (int px = std::max(x, 0); px < std::min<long long>(static_cast<long long>(x) + w, image->Width()); ++px) {
      const int m = mask ? mask->PixelGet(px + maskX, py + maskY).v : 255;
      // Going through PixelGet and PixelSet instead of a tile pointer lets pixels in missing tiles
      // take part, read as 0.
      if (m != 0) image->PixelSet(px, py, TBpp8(TableAt(table, image->PixelGet(px, py).v, m)));
    }
}

void FilterTable(const CFilterInfo* info, CImageTile32* image, const uint8_t* red, const uint8_t* green,
                 const uint8_t* blue) {
  ApplyPixelOp(info, image, TableOp{red, green, blue});
}

void FilterTable(const CFilterInfo* info, CImageTile8* image, const uint8_t* table) {
  if (!info || !image) return;
  const FilterTileRange range(&info->rect);
  // One row of mask values for one tile, refilled by FilterMaskSpan for each ly.
  uint8_t mask[128];
  range.ForEach(*image, [&](int column, int row, int index) {
    CImage8* tile = image->TileGet(column, row);
    // A missing tile reads 0 and stays 0 when the table keeps 0.
    if (!tile && table[0] == 0) return;
    // When no tile can be made, this one is left out and the walk goes on.
    if (!tile && !(tile = image->TileAlloc(column, row))) return;
    CallbackPercent(info->callback, index, range.Total());
    for (int ly = 0; ly < 128; ++ly) {
      TBpp8* p = tile->PixelAddressNC(0, ly);
      if (!info->mask) {
        // Without a mask the whole tile is mapped, including any pixels outside info->rect, which
        // here only picks the tiles.
        for (int lx = 0; lx < 128; ++lx) p[lx].v = table[p[lx].v];
        continue;
      }
      FilterMaskSpan(info, column * 128, row * 128 + ly, 128, mask);
      for (int lx = 0; lx < 128; ++lx)
        if (mask[lx] != 0) p[lx].v = TableAt(table, p[lx].v, mask[lx]);
    }
  });
  // Runs after the walk, because a table that maps values to 0 can leave whole tiles empty.
  image->Optimize();
}

void FilterLevel(const CFilterInfo* info, CImageTile32* image, const TLevelTableInfo* red, const TLevelTableInfo* green,
                 const TLevelTableInfo* blue) {
  uint8_t r[256], g[256], b[256];
  MakeLevelTable(r, red);
  MakeLevelTable(g, green);
  MakeLevelTable(b, blue);
  FilterTable(info, image, r, g, b);
}

void FilterLevel(const CFilterInfo* info, CImageTile8* image, const TLevelTableInfo* level, const TLevelTableInfo*,
                 const TLevelTableInfo*) {
  uint8_t table[256];
  MakeLevelTable(table, level);
  FilterTable(info, image, table);
}

void FilterPoster(const CFilterInfo* info, CImageTile32* image, int levels) {
  uint8_t table[256];
  MakePosterTable(table, levels);
  // One table for all three channels keeps grey pixels grey.
  FilterTable(info, image, table, table, table);
}

void FilterPoster(const CFilterInfo* info, CImageTile8* image, int levels) {
  uint8_t table[256];
  MakePosterTable(table, levels);
  FilterTable(info, image, table);
}

void FilterMul(const CFilterInfo* info, CImageTile32* image, int redPercent, int greenPercent, int bluePercent) {
  uint8_t r[256], g[256], b[256];
  // 100 leaves a channel unchanged; higher values brighten it until entries stop at 255.
  MakeMulTable(r, redPercent);
  MakeMulTable(g, greenPercent);
  MakeMulTable(b, bluePercent);
  FilterTable(info, image, r, g, b);
}

void FilterCurve(const CFilterInfo* info, CImageTile32* image, const double* red, const double* green,
                 const double* blue) {
  uint8_t r[256], g[256], b[256];
  MakeCurveTable(r, red);
  MakeCurveTable(g, green);
  MakeCurveTable(b, blue);
  FilterTable(info, image, r, g, b);
}

void FilterCurve(const CFilterInfo* info, CImageTile8* image, const double* curve) {
  uint8_t table[256];
  MakeCurveTable(table, curve);
  FilterTable(info, image, table);
}

void FilterHomogen(const CFilterInfo* info, CImageTile8* image, uint8_t value) {
  uint8_t table[256];
  // Keeping entry 0 at 0 also makes FilterTable skip missing tiles; otherwise empty areas would be
  // filled with value.
  table[0] = 0;
  for (int v = 1; v < 256; ++v) table[v] = value;
  FilterTable(info, image, table);
}

}  // namespace neet
