// Every blend code of the span blitters over 4096 × 4096 pixels, row by row,
// for the pairings that compositing and drawing use most: 32 onto 32, 8 onto
// 32, 1 onto 32 and 8 onto 8. Code 0 of 32 onto 32 is a block copy and marks
// the memory bandwidth the other codes are measured against.
//
// Sources look like layers: runs of transparent, opaque and translucent
// pixels (or empty, full and partial coverage); destinations are random with
// the same mix of alphas. Each benchmark starts from a fresh destination.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/image/blend_ops.h"
#include "engine/image/blend_spans.h"
#include "engine/image/mode_spans.h"
#include "engine/image/span_blit.h"
#include "platform/os/random.h"

namespace {

using neet::TBpp1;
using neet::TBpp32;
using neet::TBpp8;

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

// 0 empty, 1 full, 2 partial, in runs of 1..64 pixels.
template <class Make>
void Runs(size_t n, Make make) {
  for (size_t i = 0; i < n;) {
    const int style = neet::Rand() % 3;
    const int run = 1 + neet::Rand() % 64;
    for (int k = 0; k < run && i < n; ++k, ++i) make(i, style);
  }
}
uint8_t Level(int style) { return style == 0 ? 0 : style == 1 ? 255 : uint8_t(1 + neet::Rand() % 254); }

const std::vector<TBpp32>& Image32(uint32_t seed) {
  static std::vector<TBpp32> images[2];
  std::vector<TBpp32>& img = images[seed & 1];
  if (img.empty()) {
    neet::Srand(seed);
    img.resize(kPixels);
    Runs(kPixels, [&](size_t i, int style) {
      img[i] = TBpp32{uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(neet::Rand()), Level(style)};
    });
  }
  return img;
}
const std::vector<TBpp8>& Image8(uint32_t seed) {
  static std::vector<TBpp8> images[2];
  std::vector<TBpp8>& img = images[seed & 1];
  if (img.empty()) {
    neet::Srand(seed);
    img.resize(kPixels);
    Runs(kPixels, [&](size_t i, int style) { img[i] = Level(style); });
  }
  return img;
}
const std::vector<TBpp1>& Image1() {
  static std::vector<TBpp1> img;
  if (img.empty()) {
    neet::Srand(3);
    img.resize(kPixels / 8);
    Runs(img.size(), [&](size_t i, int style) { img[i] = style == 0 ? 0 : style == 1 ? 255 : neet::Rand() & 255; });
  }
  return img;
}

template <class P>
const std::vector<P>& Source();
template <>
const std::vector<TBpp32>& Source() { return Image32(0); }
template <>
const std::vector<TBpp8>& Source() { return Image8(0); }
template <>
const std::vector<TBpp1>& Source() { return Image1(); }
template <class P>
const std::vector<P>& Destination();
template <>
const std::vector<TBpp32>& Destination() { return Image32(1); }
template <>
const std::vector<TBpp8>& Destination() { return Image8(1); }

// Pixels (1-bit: bytes) from the start of row y.
template <class P>
size_t RowOffset(int y) {
  return std::is_same_v<P, TBpp1> ? size_t(y) * kSide / 8 : size_t(y) * kSide;
}

// Lays the whole source onto the destination, one span per row, and counts
// pixels and bytes (source read, destination read and written).
// The destination is put back before each run (untimed): blends such as 28
// raise the destination alpha, and a destination that has turned opaque
// after a few runs would measure another path.
template <class D, class S>
void BlitAll(benchmark::State& state, const neet::CBltInfo<D>& info, const std::vector<S>& src, std::vector<D>& dst) {
  const std::vector<D> fresh = dst;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(fresh.begin(), fresh.end(), dst.begin());
    state.ResumeTiming();
    for (int y = 0; y < kSide; ++y)
      neet::Blt(&info, src.data() + RowOffset<S>(y), 0, dst.data() + RowOffset<D>(y), 0, kSide);
    benchmark::ClobberMemory();
  }
  const int64_t srcBytes = std::is_same_v<S, TBpp1> ? int64_t(kPixels / 8) : int64_t(kPixels * sizeof(S));
  state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
  state.SetBytesProcessed(state.iterations() * (srcBytes + 2 * int64_t(kPixels * sizeof(D))));
}

// state.range(0): blend code; state.range(1): opacity.
template <class D, class S>
void BM_Blt(benchmark::State& state) {
  const std::vector<S>& src = Source<S>();
  std::vector<D> dst = Destination<D>();
  neet::CBltInfo<D> info;
  info.type = neet::TBltType(state.range(0));
  info.alpha = uint8_t(state.range(1));
  if constexpr (std::is_same_v<D, TBpp32>) {
    info.colour = neet::Bpp32(0xff3060c0u);
    info.key = neet::Bpp32(0xff000000u);
    info.palette = Image32(1).data();
  } else {
    info.colour = 200;
    info.key = 255;
  }
  BlitAll(state, info, src, dst);
}

// The codes each pairing acts on (span_blit.h); the others return at once
// and would measure nothing.
template <class D, class S>
std::vector<int> ActedOn() {
  if constexpr (std::is_same_v<D, TBpp8>)
    return {0, 1, 2, 4, 5, 6, 7, 17, 25, 27};
  else if constexpr (std::is_same_v<S, TBpp32>)
    return {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 22, 23, 25, 28,
            29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
  else if constexpr (std::is_same_v<S, TBpp8>)
    return {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 22, 23, 24, 26, 28,
            29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
  else
    return {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
}

// A warm-up run first, so that the first touch of the 64 MiB destination
// (page faults) is not timed.
void Timing(benchmark::internal::Benchmark* b) { b->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond); }

template <class D, class S>
void EveryCode(benchmark::internal::Benchmark* b) {
  b->ArgNames({"code", "alpha"});
  for (int code : ActedOn<D, S>()) b->Args({code, 255});
  b->Args({neet::bltNormal, 128});
  b->Args({neet::bltNormalDA, 128});
  Timing(b);
}

BENCHMARK_TEMPLATE(BM_Blt, TBpp32, TBpp32)->Apply(EveryCode<TBpp32, TBpp32>);
BENCHMARK_TEMPLATE(BM_Blt, TBpp32, TBpp8)->Apply(EveryCode<TBpp32, TBpp8>);
BENCHMARK_TEMPLATE(BM_Blt, TBpp32, TBpp1)->Apply(EveryCode<TBpp32, TBpp1>);
BENCHMARK_TEMPLATE(BM_Blt, TBpp8, TBpp8)->Apply(EveryCode<TBpp8, TBpp8>);

// The normal blend of 32 onto 32 at full opacity by source content, to set
// against the block copy (code 0): state.range(0) is 0 for sources that are
// all transparent, 1 all opaque, 2 all translucent (every pixel computed).
void BM_NormalByContent(benchmark::State& state) {
  const int style = int(state.range(0));
  std::vector<TBpp32> src(kPixels);
  neet::Srand(4);
  for (TBpp32& p : src) p = TBpp32{uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(neet::Rand()), Level(style)};
  std::vector<TBpp32> dst = Destination<TBpp32>();
  neet::CBltInfo<TBpp32> info;
  info.type = neet::bltNormal;
  BlitAll(state, info, src, dst);
}
BENCHMARK(BM_NormalByContent)->ArgName("content")->DenseRange(0, 2)->Apply(Timing);

// Codes 6 and 28 of 32 onto 32 where every pixel of both images has a random
// alpha (1..254), so no group of pixels takes a shortcut: state.range(0) is
// the code, state.range(1) the opacity.
void BM_RandomAlpha(benchmark::State& state) {
  std::vector<TBpp32> src(kPixels), dst(kPixels);
  neet::Srand(5);
  auto random = [] {
    return TBpp32{uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(1 + neet::Rand() % 254)};
  };
  for (TBpp32& p : src) p = random();
  for (TBpp32& p : dst) p = random();
  neet::CBltInfo<TBpp32> info;
  info.type = neet::TBltType(state.range(0));
  info.alpha = uint8_t(state.range(1));
  BlitAll(state, info, src, dst);
}
BENCHMARK(BM_RandomAlpha)
    ->ArgNames({"code", "alpha"})
    ->Args({neet::bltNormal, 255})
    ->Args({neet::bltNormalDA, 255})
    ->Args({neet::bltNormalDA, 128})
    ->Apply(Timing);

// Code 28 of src onto dst (put back to fresh, untimed, before each run) over
// rows × 4096 pixels, row by row through the span kernel at level
// state.range(0) and opacity state.range(1).
void LevelRows(benchmark::State& state, const std::vector<TBpp32>& src, const std::vector<TBpp32>& fresh,
               std::vector<TBpp32>& dst, int rows) {
  const auto level = neet::TSimdLevel(state.range(0));
  const auto a = uint8_t(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(fresh.begin(), fresh.end(), dst.begin());
    state.ResumeTiming();
    for (int y = 0; y < rows; ++y)
      neet::NormalDASpan32(src.data() + size_t(y) * kSide, dst.data() + size_t(y) * kSide, kSide, a, level);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(rows) * kSide);
}

// Code 28 with random alphas as above over rows × 4096 pixels, straight
// through its span kernel at one vector level (state.range(0): 1 SSE2,
// 2 AVX2, 3 AVX-512; state.range(1) the opacity): what processors without
// AVX-512 run.
void RandomAlphaRows(benchmark::State& state, int rows) {
  const size_t pixels = size_t(rows) * kSide;
  std::vector<TBpp32> src(pixels), fresh(pixels), dst(pixels);
  neet::Srand(5);
  auto random = [] {
    return TBpp32{uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(1 + neet::Rand() % 254)};
  };
  for (TBpp32& p : src) p = random();
  for (TBpp32& p : fresh) p = random();
  LevelRows(state, src, fresh, dst, rows);
}
void BM_RandomAlphaLevel(benchmark::State& state) { RandomAlphaRows(state, kSide); }
BENCHMARK(BM_RandomAlphaLevel)
    ->ArgNames({"level", "alpha"})
    ->Args({1, 255})
    ->Args({1, 128})
    ->Args({2, 255})
    ->Args({2, 128})
    ->Args({3, 255})
    ->Apply(Timing);

// Code 28 over the layer-like images of BM_Blt (runs of transparent, opaque
// and translucent pixels), straight through its span kernel at one vector
// level (state.range(0): 1 SSE2, 2 AVX2, 3 AVX-512; state.range(1) the
// opacity): the groups that take the shortcuts for uniform alphas, against
// which any change to those shortcuts is weighed.
void BM_LayerRunsLevel(benchmark::State& state) {
  std::vector<TBpp32> dst = Destination<TBpp32>();
  LevelRows(state, Source<TBpp32>(), Destination<TBpp32>(), dst, kSide);
}
BENCHMARK(BM_LayerRunsLevel)->ArgNames({"level", "alpha"})->ArgsProduct({{1, 2, 3}, {255, 128}})->Apply(Timing);

// The same over runs of 256..4095 pixels, as painted layers hold them over
// whole rows: the uniform groups' shortcuts are taken run after run, so the
// branches that pick them cost little against the blends they spare.
std::vector<TBpp32> LongRuns(uint32_t seed) {
  std::vector<TBpp32> img(kPixels);
  neet::Srand(seed);
  for (size_t i = 0; i < kPixels;) {
    const int style = neet::Rand() % 3;
    const int run = 256 + neet::Rand() % 3840;
    for (int k = 0; k < run && i < kPixels; ++k, ++i)
      img[i] = TBpp32{uint8_t(neet::Rand()), uint8_t(neet::Rand()), uint8_t(neet::Rand()), Level(style)};
  }
  return img;
}
void BM_LongRunsLevel(benchmark::State& state) {
  const std::vector<TBpp32> src = LongRuns(7), fresh = LongRuns(8);
  std::vector<TBpp32> dst = fresh;
  LevelRows(state, src, fresh, dst, kSide);
}
BENCHMARK(BM_LongRunsLevel)->ArgNames({"level", "alpha"})->ArgsProduct({{1, 2, 3}, {255, 128}})->Apply(Timing);

// The premultiplied over-composite of the system's pixman library (opened at
// run time where it is installed) on the same random alphas as
// BM_RandomAlphaLevel, the yardstick for code 28: state.range(0) is the
// opacity (a solid mask below 255). Pixman picks its own vector level.
struct TPixman {
  using Create = void* (*)(uint32_t, int, int, uint32_t*, int);
  using Solid = void* (*)(const uint16_t*);
  using Composite = void (*)(int, void*, void*, void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t);
  using Unref = int (*)(void*);
  Create create = nullptr;
  Solid solid = nullptr;
  Composite composite = nullptr;
  Unref unref = nullptr;

  static const TPixman* Get() {
    static const TPixman pixman = [] {
      TPixman p;
      if (void* lib = dlopen("libpixman-1.so.0", RTLD_NOW)) {
        p.create = reinterpret_cast<Create>(dlsym(lib, "pixman_image_create_bits"));
        p.solid = reinterpret_cast<Solid>(dlsym(lib, "pixman_image_create_solid_fill"));
        p.composite = reinterpret_cast<Composite>(dlsym(lib, "pixman_image_composite32"));
        p.unref = reinterpret_cast<Unref>(dlsym(lib, "pixman_image_unref"));
      }
      return p;
    }();
    return pixman.create && pixman.solid && pixman.composite && pixman.unref ? &pixman : nullptr;
  }
};

// Pixman's over on rows × 4096 pixels (state.range(0) the opacity).
void PixmanOverRows(benchmark::State& state, int rows) {
  const TPixman* pixman = TPixman::Get();
  if (!pixman) {
    state.SkipWithError("libpixman-1.so.0 is not installed");
    return;
  }
  constexpr uint32_t kArgb32 = 0x20028888u;  // a8r8g8b8
  constexpr int kOver = 3;
  const size_t pixels = size_t(rows) * kSide;
  std::vector<uint32_t> src(pixels), fresh(pixels), dst(pixels);
  neet::Srand(5);
  auto random = [] {
    // Premultiplied: every colour at most its alpha.
    const uint32_t a = 1 + neet::Rand() % 254;
    auto c = [a] { return uint32_t(neet::Rand()) % (a + 1); };
    return a << 24 | c() << 16 | c() << 8 | c();
  };
  for (uint32_t& p : src) p = random();
  for (uint32_t& p : fresh) p = random();
  void* s = pixman->create(kArgb32, kSide, rows, src.data(), kSide * 4);
  void* d = pixman->create(kArgb32, kSide, rows, dst.data(), kSide * 4);
  const auto a = uint16_t(state.range(0) * 257);
  const uint16_t colour[4] = {a, a, a, a};
  void* mask = state.range(0) == 255 ? nullptr : pixman->solid(colour);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(fresh.begin(), fresh.end(), dst.begin());
    state.ResumeTiming();
    pixman->composite(kOver, s, mask, d, 0, 0, 0, 0, 0, 0, kSide, rows);
    benchmark::ClobberMemory();
  }
  if (mask) pixman->unref(mask);
  pixman->unref(d);
  pixman->unref(s);
  state.SetItemsProcessed(state.iterations() * int64_t(pixels));
}
void BM_PixmanOver(benchmark::State& state) { PixmanOverRows(state, kSide); }
BENCHMARK(BM_PixmanOver)->ArgName("alpha")->Arg(255)->Arg(128)->Apply(Timing);

// The layer blend modes of 32 onto 32 over layer-like rows, straight through
// their span kernels at one vector level (0 the per-pixel form, 1 SSE2,
// 2 AVX2, 3 AVX-512): state.range(0) is the code, state.range(1) the level.
void BM_ModeLevel(benchmark::State& state) {
  const std::vector<TBpp32>& src = Source<TBpp32>();
  std::vector<TBpp32> dst = Destination<TBpp32>();
  const std::vector<TBpp32> fresh = dst;
  const auto type = neet::TBltType(state.range(0));
  const auto level = neet::TSimdLevel(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(fresh.begin(), fresh.end(), dst.begin());
    state.ResumeTiming();
    for (int y = 0; y < kSide; ++y)
      neet::ModeSpan32(type, src.data() + size_t(y) * kSide, dst.data() + size_t(y) * kSide, kSide, 200, level);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_ModeLevel)
    ->ArgNames({"code", "level"})
    ->ArgsProduct({{neet::bltMul, neet::bltOverlay, neet::bltMulDA, neet::bltOverlayDA, neet::bltInverseDA,
                    neet::bltDodgeDA},
                   {0, 1, 2, 3}})
    ->Apply(Timing);

// The layer blend modes of a grey layer (coverage of one colour) onto 32-bit
// layer-like rows, straight through their span kernels at one vector level
// (0 the per-pixel form, 1 SSE2, 2 AVX2, 3 AVX-512): state.range(0) is the
// code, state.range(1) the level.
void BM_GreyModeLevel(benchmark::State& state) {
  const std::vector<TBpp8>& src = Source<TBpp8>();
  std::vector<TBpp32> dst = Destination<TBpp32>();
  const std::vector<TBpp32> fresh = dst;
  const auto type = neet::TBltType(state.range(0));
  const auto level = neet::TSimdLevel(state.range(1));
  const TBpp32 colour = neet::Bpp32(0xff3060c0u);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(fresh.begin(), fresh.end(), dst.begin());
    state.ResumeTiming();
    for (int y = 0; y < kSide; ++y)
      neet::GreyModeSpan(type, src.data() + size_t(y) * kSide, colour, dst.data() + size_t(y) * kSide, kSide, 200,
                         level);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_GreyModeLevel)
    ->ArgNames({"code", "level"})
    ->ArgsProduct({{neet::bltMul, neet::bltScreen, neet::bltMulDA, neet::bltOverlayDA}, {0, 1, 2, 3}})
    ->Apply(Timing);

// Code 28 and pixman's over on random alphas as in BM_RandomAlphaLevel and
// BM_PixmanOver, but over 32 rows of 4096 pixels (512 KiB an image) that
// stay in the processor's caches (the destination put back untimed before
// each run): the arithmetic alone, without the memory traffic of the
// 4096 × 4096 images, so that a ratio to pixman can be split into compute and
// bandwidth. Fewer rows would time mostly the pausing of the clock.
// BM_RandomAlphaInCache: state.range(0) the level (1 SSE2, 2 AVX2,
// 3 AVX-512), state.range(1) the opacity. BM_PixmanOverInCache:
// state.range(0) the opacity.
constexpr int kCachedRows = 32;

void BM_RandomAlphaInCache(benchmark::State& state) { RandomAlphaRows(state, kCachedRows); }
BENCHMARK(BM_RandomAlphaInCache)
    ->ArgNames({"level", "alpha"})
    ->ArgsProduct({{1, 2, 3}, {255, 128}})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMicrosecond);

void BM_PixmanOverInCache(benchmark::State& state) { PixmanOverRows(state, kCachedRows); }
BENCHMARK(BM_PixmanOverInCache)->ArgName("alpha")->Arg(255)->Arg(128)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

}  // namespace
