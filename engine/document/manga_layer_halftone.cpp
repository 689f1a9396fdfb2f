#include "engine/document/manga_layer_halftone.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/draw/halftone_thresholds.h"
#include "engine/image/rect.h"
#include "engine/image/span_fill.h"
#include "platform/os/workers.h"

namespace neet {
namespace {

constexpr int kTile = CImageTile8::kTileSize;

int Phase(int64_t offset, int period) {
  if (offset >= 0 || period <= 0) return 0;
  const int64_t rest = (-offset) % period;
  return rest == 0 ? 0 : int(period - rest);
}

// The thresholds pay for their building when the pixels to dither are many
// more than the steps it takes: whole refreshes, not a dab's few tiles.
bool WorthThresholds(const CHalftoneData& cells, size_t tiles) {
  return CHalftoneThresholds::BuildCost(cells) * 2 <= tiles * size_t(kTile) * size_t(kTile);
}

// Tile rows through the thresholds: a row is a compare of its levels with
// the thresholds' row, 16 to 64 pixels at a time. Every threshold is at
// least 1, so empty rows come out empty without a test of their own, which
// would read each row twice.
void RenderTileByThresholds(const CHalftoneThresholds& thresholds, CImage1& toneTile, const CImage8& greyTile,
                            int x0, int y0, TSimdLevel simd) {
  const TBpp8* grey = greyTile.PixelAddressNC(0, 0);
  TBpp1* bits = toneTile.PixelAddressY(0);
  thresholds.DitherBlock(x0, y0, kTile, kTile, grey, greyTile.PixelAddressNC(0, 1) - grey, bits,
                         toneTile.PixelAddressY(1) - bits, simd);
}

struct TToneJob {
  CImage1* tone;
  const CImage8* grey;
  int column;
  int row;
};

}  // namespace

void GetHalftoneOffset(const CHalftoneData& cells, int offsetX, int offsetY, int& px, int& py) {
  const int doubling = cells.Type() == halftoneCircle ? 2 : 1;
  px = Phase(offsetX, cells.CellWidth() * doubling);
  py = Phase(offsetY, cells.CellHeight() * doubling);
}

void UpdateHalftone_Tile(const CHalftoneData& cells, CImage1& toneTile, const CImage8& greyTile, int column,
                         int row, int offsetX, int offsetY) {
  int px = 0, py = 0;
  GetHalftoneOffset(cells, offsetX, offsetY, px, py);
  const int x0 = px + kTile * column;
  const int y0 = py + kTile * row;
  uint8_t ink[kTile];
  for (int j = 0; j < kTile; ++j) {
    TBpp1* bits = toneTile.PixelAddressY(j);
    // Levels 0 and 255 are fixed whatever the cells; an empty row is all
    // of most tiles.
    const TBpp8* grey = greyTile.PixelAddressNC(0, j);
    if (!tile_detail::AnyNonZero(&grey->v, kTile)) {
      std::memset(bits, 0, kTile / 8);
      continue;
    }
    cells.DitherRow(x0, y0 + j, grey, kTile, ink);
    for (int bx = 0; bx < kTile / 8; ++bx) {
      uint8_t byte = 0;
      for (int b = 0; b < 8; ++b) byte = uint8_t(byte | (ink[bx * 8 + b] << b));
      bits[bx] = TBpp1(byte);
    }
  }
}

bool UpdateHalftone(const CHalftoneData& cells, CImageTile1& tone, const CImageTile8& grey, int x, int y, int w,
                    int h, int offsetX, int offsetY) {
  TClipSize size{grey.Width(), grey.Height()};
  TClipFillInfo clip{x, y, w, h};
  if (!ClipFillInfo(&size, &clip)) return false;
  NRECT r(clip.x, clip.y, clip.w, clip.h);
  r.Align(kTile);

  // Tone tiles are created here, on the calling thread.
  std::vector<TToneJob> jobs;
  for (int row = r.y / kTile; row < (r.y + r.h) / kTile; ++row)
    for (int column = r.x / kTile; column < (r.x + r.w) / kTile; ++column) {
      const CImage8* greyTile = grey.TileGet(column, row);
      if (!greyTile) {
        tone.TileFree(column, row);
        continue;
      }
      if (CImage1* toneTile = tone.TileAlloc(column, row)) jobs.push_back({toneTile, greyTile, column, row});
    }
  if (jobs.empty()) return true;

  CHalftoneThresholds thresholds;
  if (WorthThresholds(cells, jobs.size())) thresholds.Build(cells);
  int px = 0, py = 0;
  GetHalftoneOffset(cells, offsetX, offsetY, px, py);
  const TSimdLevel simd = BestSimdLevel();
  const int workers = int(std::min<size_t>(jobs.size(), kHalftoneWorkers));
  platform::RunBands(workers, [&](int slot) {
    for (size_t i = size_t(slot); i < jobs.size(); i += kHalftoneWorkers) {
      const TToneJob& job = jobs[i];
      if (thresholds.Empty())
        UpdateHalftone_Tile(cells, *job.tone, *job.grey, job.column, job.row, offsetX, offsetY);
      else
        RenderTileByThresholds(thresholds, *job.tone, *job.grey, px + kTile * job.column, py + kTile * job.row, simd);
    }
  });
  return true;
}

}  // namespace neet
