// Region operations on 4096 × 4096 tiled images: the flood fill of a maze
// (one corridor region winding through the whole image), the grow and
// shrink of a blotchy mask by 1, 8 and 32 pixels, and a linear and a radial
// gradient over a whole colour layer.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/draw/flood_fill.h"
#include "engine/draw/gradient.h"
#include "engine/draw/mask_grow.h"
#include "engine/image/tiled_image.h"

namespace {

using namespace neet;

constexpr int kSide = 4096;

// A perfect maze of 3-pixel corridors and 1-pixel walls (cells 4 pixels
// apart), carved by a depth-first walk: every corridor pixel is one region.
template <class Tiled, class Pixel>
void Maze(Tiled& img, Pixel wall, Pixel path) {
  // 4096 / 4 gives 1024 cells a side. Cell n opens pixels 4n + 1 to 4n + 3 and leaves 4n as wall,
  // so the last cell, 1023, opens 4093 to 4095 and reaches the image edge with no wall behind it.
  constexpr int kPitch = 4;
  const int cells = kSide / kPitch;
  img.Resize(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) img.PixelSet(x, y, wall);
  auto open = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) img.PixelSet(x, y, path);
  };
  std::vector<uint8_t> seen(size_t(cells) * cells, 0);
  // The walk keeps its own stack because a path can run through a large share of the 1,048,576
  // cells, too deep for recursion.
  std::vector<std::pair<int, int>> stack{{0, 0}};
  seen[0] = 1;
  open(1, 1, 3, 3);
  // The fixed seed carves the same maze in each run, which keeps timings comparable.
  std::mt19937 rng(1);
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    int options[4], count = 0;
    for (int k = 0; k < 4; ++k) {
      const int nx = cx + dx[k], ny = cy + dy[k];
      // The range tests come first, so seen is not indexed outside the grid.
      if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[size_t(ny) * cells + nx]) options[count++] = k;
    }
    // A dead end steps back to the previous cell; the walk ends once the first cell has no
    // unvisited neighbour left.
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int k = options[rng() % unsigned(count)];
    const int nx = cx + dx[k], ny = cy + dy[k];
    // Marking a cell as it is pushed means it is entered once, so the corridors form a tree
    // without loops.
    seen[size_t(ny) * cells + nx] = 1;
    // Going from cell (2, 5) to (3, 5) opens x 13 to 15, y 21 to 23 here; the next call then opens
    // the wall at x 12 over the same three rows.
    open(nx * kPitch + 1, ny * kPitch + 1, 3, 3);
    // The wall between the two cells.
    open(std::min(cx, nx) * kPitch + 1 + (dx[k] != 0 ? 3 : 0), std::min(cy, ny) * kPitch + 1 + (dy[k] != 0 ? 3 : 0),
         dx[k] != 0 ? 1 : 3, dy[k] != 0 ? 1 : 3);
    stack.emplace_back(nx, ny);
  }
}

void BM_FloodFillMaze8(benchmark::State& state) {
  static CImageTile8 maze;
  // The library may call this function several times to settle the iteration count, so the maze is
  // kept and built only while its width is still 0.
  if (maze.Width() == 0) Maze(maze, TBpp8(255), TBpp8(0));
  CImageTile8 mask;
  for (auto _ : state) {
    mask.Resize(kSide, kSide);
    // The mask is emptied inside the timed loop, so each fill starts afresh and the reset is part
    // of the result.
    mask.Clear();
    // The seed (1, 1) is the first open pixel of cell 0; (0, 0) is wall.
    benchmark::DoNotOptimize(FillBucket(maze, mask, 1, 1, 255, nullptr));
  }
  // Counts the whole image, though the corridors take up only about three quarters of it: 12 of
  // each 16 pixels.
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_FloodFillMaze8)->Unit(benchmark::kMillisecond);

void BM_FloodFillMaze32(benchmark::State& state) {
  static CImageTile32 maze;
  if (maze.Width() == 0) Maze(maze, Bpp32(0xff000000), Bpp32(0xffffffff));
  CImageTile8 mask;
  for (auto _ : state) {
    mask.Resize(kSide, kSide);
    mask.Clear();
    benchmark::DoNotOptimize(FillBucket32(maze, mask, 1, 1, 255, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_FloodFillMaze32)->Unit(benchmark::kMillisecond);

// Random discs covering about half of the image.
const CImageTile8& Blotches() {
  static CImageTile8 img = [] {
    CImageTile8 m;
    m.Resize(kSide, kSide);
    std::mt19937 rng(2);
    for (int i = 0; i < 400; ++i) {
      // Radii run from 20 to 169 and centres may lie near an edge, so the loops below clamp each
      // disc's box to the image.
      const int cx = int(rng() % kSide), cy = int(rng() % kSide), r = 20 + int(rng() % 150);
      for (int y = std::max(0, cy - r); y < std::min(kSide, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(kSide, cx + r); ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) m.PixelSet(x, y, 255);
    }
    return m;
  }();
  return img;
}

void BM_Extend(benchmark::State& state) {
  CImageTile8 img;
  for (auto _ : state) {
    state.PauseTiming();
    // Extend works in place, so each pass needs a fresh copy; otherwise the mask would keep
    // growing and later passes would time a different shape.
    img.Copy(Blotches());
    state.ResumeTiming();
    benchmark::DoNotOptimize(Extend(&img, int(state.range(0)), nullptr));
  }
}
BENCHMARK(BM_Extend)->ArgName("n")->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Shrink(benchmark::State& state) {
  CImageTile8 img;
  for (auto _ : state) {
    state.PauseTiming();
    img.Copy(Blotches());
    state.ResumeTiming();
    benchmark::DoNotOptimize(Shrink(&img, int(state.range(0)), nullptr));
  }
}
BENCHMARK(BM_Shrink)->ArgName("n")->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Gradient(benchmark::State& state) {
  // The benchmark argument is the enum value itself, as registered below.
  const auto type = TGradationType(state.range(0));
  CImageTile32 layer;
  layer.Resize(kSide, kSide);
  const TBpp32 c0 = Bpp32(0xff204080), c1 = Bpp32(0xfff0e0a0);
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawGrad(layer, nullptr, nullptr, 300, 500, c0, 0, 3800, 3300, c1, 0, 0, 0, type,
                                      gradationClamp, gradationForeBack, false, nullptr));
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_Gradient)->ArgName("type")->Arg(gradationLinear)->Arg(gradationCircle)->Unit(benchmark::kMillisecond);

}  // namespace
