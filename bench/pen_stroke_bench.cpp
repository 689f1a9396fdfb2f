// A pen stroke on a document layer, one dab per iteration with the layer's
// per-update bookkeeping: the anti-aliased dab (radius 20, a dab every tenth
// of the radius along lines across the layer) into a 4096 × 4096 32-bit layer
// that holds painted content in every tile, then the stroke refresh of the
// dab's rectangle (mip levels, edge effect) and the document's dirty
// rectangle. Every tile exists beforehand, so first touches of memory are not
// timed.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/circle_threads.h"

namespace {

using namespace neet;

constexpr int kSide = 4096;

TBpp32 Painted(int x, int y) {
  return TBpp32{uint8_t(x / 64 * 40), uint8_t(y / 8), uint8_t((x + y) / 24), uint8_t(128 + (x / 80 + y / 80) % 128)};
}

// Dab i of radius r on the stroke path (a dab every tenth of the radius
// along lines 3 r apart): its centre and the rectangle it touches.
struct TDab {
  double x, y;
  int left, top, side;
};
TDab DabAt(int i, double r) {
  const int perLine = int((kSide - 4 * r) / (0.1 * r));
  const int line = (i / perLine) % int(kSide / (3 * r));
  const double x = 2 * r + (i % perLine) * 0.1 * r, y = 2 * r + line * 3 * r + 0.37;
  return TDab{x, y, int(std::floor(x - r)) - 1, int(std::floor(y - r)) - 1, int(2 * r) + 3};
}

// A document of one layer of the type, every pixel set by paint(layer, x, y)
// and its levels built.
template <class Paint>
CMangaLayer* PaintedLayer(CMangaEngine& doc, TLayerType type, Paint paint) {
  doc.Initialize(kSide, kSide, type);
  CMangaLayer* layer = doc.LayerAt(0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) paint(*layer, x, y);
  layer->OnUpdate();
  return layer;
}
void Paint32(CMangaLayer& layer, int x, int y) { layer.Image32().PixelSet(x, y, Painted(x, y)); }

void BM_PenStrokeDab32(benchmark::State& state) {
  const double r = double(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType32, Paint32);
  CCircleInfo<TBpp32> info;
  info.color = TBpp32{30, 60, 90, 255};
  info.alpha = 200;
  int i = 0;
  for (auto _ : state) {
    const TDab dab = DabAt(i, r);
    FillCircleAA32_Auto(&layer->Image32(), nullptr, 0, 0, dab.x, dab.y, r, &info);
    layer->OnUpdateBrush(dab.left, dab.top, dab.side, dab.side);
    doc.Merged().AddDirty(dab.left, dab.top, dab.side, dab.side);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeDab32)->ArgName("radius")->Arg(5)->Arg(20)->Arg(60)->MinWarmUpTime(0.2);

// The yardstick: libmypaint (opened at run time where it is installed) drawing
// the same stroke into its own fixed tiled surface of the same size, filled
// beforehand with the same content (premultiplied 15-bit, its own format):
// per dab an atomic section around one dab, whose closing renders the dab
// and reports the dirty rectangle. The dab is a round pen of the same radius
// and opacity whose hardness leaves the same one-pixel soft rim our
// anti-aliasing draws. libmypaint renders tiles of a dab on OpenMP workers
// (set OMP_NUM_THREADS=1 for one thread as our fills below radius 100).
struct TMyPaint {
  // The library's tile request, field for field.
  struct TTileRequest {
    int tx, ty;
    int readonly;
    uint16_t* buffer;
    void* context;
    int threadId;
    int mipmapLevel;
  };
  struct TRectangle {
    int x, y, width, height;
  };
  using New = void* (*)(int, int);
  using Unref = void (*)(void*);
  using DrawDab = int (*)(void*, float, float, float, float, float, float, float, float, float, float, float, float,
                          float);
  using Atomic = void (*)(void*);
  using EndAtomic = void (*)(void*, TRectangle*);
  using RequestInit = void (*)(TTileRequest*, int, int, int, int);
  using Request = void (*)(void*, TTileRequest*);
  New create = nullptr;
  Unref unref = nullptr;
  DrawDab drawDab = nullptr;
  Atomic begin = nullptr;
  EndAtomic end = nullptr;
  RequestInit requestInit = nullptr;
  Request requestStart = nullptr;
  Request requestEnd = nullptr;

  static const TMyPaint* Get() {
    static const TMyPaint mypaint = [] {
      TMyPaint p;
      void* lib = dlopen("libmypaint-1.5.so.1", RTLD_NOW);
      if (!lib) lib = dlopen("libmypaint.so", RTLD_NOW);
      if (lib) {
        p.create = reinterpret_cast<New>(dlsym(lib, "mypaint_fixed_tiled_surface_new"));
        p.unref = reinterpret_cast<Unref>(dlsym(lib, "mypaint_surface_unref"));
        p.drawDab = reinterpret_cast<DrawDab>(dlsym(lib, "mypaint_surface_draw_dab"));
        p.begin = reinterpret_cast<Atomic>(dlsym(lib, "mypaint_surface_begin_atomic"));
        p.end = reinterpret_cast<EndAtomic>(dlsym(lib, "mypaint_surface_end_atomic"));
        p.requestInit = reinterpret_cast<RequestInit>(dlsym(lib, "mypaint_tile_request_init"));
        p.requestStart = reinterpret_cast<Request>(dlsym(lib, "mypaint_tiled_surface_tile_request_start"));
        p.requestEnd = reinterpret_cast<Request>(dlsym(lib, "mypaint_tiled_surface_tile_request_end"));
      }
      return p;
    }();
    const TMyPaint& p = mypaint;
    return p.create && p.unref && p.drawDab && p.begin && p.end && p.requestInit && p.requestStart && p.requestEnd
               ? &mypaint
               : nullptr;
  }

  // A kSide × kSide surface holding Painted() premultiplied in 1/32768.
  void* PaintedSurface() const {
    void* surface = create(kSide, kSide);
    if (!surface) return nullptr;
    constexpr int kTile = 64;
    for (int ty = 0; ty < kSide / kTile; ++ty)
      for (int tx = 0; tx < kSide / kTile; ++tx) {
        TTileRequest request;
        requestInit(&request, 0, tx, ty, 0);
        requestStart(surface, &request);
        if (request.buffer)
          for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
              const TBpp32 p = Painted(tx * kTile + x, ty * kTile + y);
              uint16_t* q = request.buffer + 4 * (y * kTile + x);
              auto fix = [&](uint8_t c) { return uint16_t((uint32_t(c) * p.a * 32768 + 32512) / 65025); };
              q[0] = fix(p.r), q[1] = fix(p.g), q[2] = fix(p.b), q[3] = uint16_t((p.a * 32768 + 127) / 255);
            }
        requestEnd(surface, &request);
      }
    return surface;
  }
};

void BM_MyPaintStrokeDab(benchmark::State& state) {
  const TMyPaint* mypaint = TMyPaint::Get();
  if (!mypaint) {
    state.SkipWithError("libmypaint is not installed");
    return;
  }
  const double r = double(state.range(0));
  static void* const surface = mypaint->PaintedSurface();
  if (!surface) {
    state.SkipWithError("no libmypaint surface");
    return;
  }
  // Our pen's colour and opacity (TBpp32{30, 60, 90, 255} at 200).
  const float red = 90 / 255.f, green = 60 / 255.f, blue = 30 / 255.f, opaque = 200 / 255.f;
  // The opacity falls from full to none over the last pixel of the radius.
  const float hardness = float(std::max(0.0, 1 - 1 / r) * std::max(0.0, 1 - 1 / r));
  int i = 0;
  for (auto _ : state) {
    const TDab dab = DabAt(i, r);
    TMyPaint::TRectangle dirty{};
    mypaint->begin(surface);
    mypaint->drawDab(surface, float(dab.x), float(dab.y), float(r), red, green, blue, opaque, hardness, 1.f, 1.f, 0.f,
                     0.f, 0.f);
    mypaint->end(surface, &dirty);
    if (dirty.width <= 0) {
      state.SkipWithError("libmypaint drew nothing");
      break;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MyPaintStrokeDab)->ArgName("radius")->Arg(5)->Arg(20)->Arg(60)->MinWarmUpTime(0.2);

// The bookkeeping alone, per dab of radius 20 on the same path: the stroke
// refresh and the dirty rectangle, and with "frame" 16 the view at zoom 0.25
// reading level 2 after every 16 dabs (a frame's worth of a fast stroke).
void BM_PenStrokeBookkeeping32(benchmark::State& state) {
  constexpr double r = 20;
  const int frame = int(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType32, Paint32);
  int i = 0;
  for (auto _ : state) {
    const auto [x, y, left, top, side] = DabAt(i, r);
    layer->OnUpdateBrush(left, top, side, side);
    doc.Merged().AddDirty(left, top, side, side);
    if (frame > 0 && ++i % frame == 0) benchmark::DoNotOptimize(layer->Mip32().Level(2));
    if (frame == 0) ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeBookkeeping32)->ArgName("frame")->Arg(0)->Arg(16)->MinWarmUpTime(0.2);

// The same bookkeeping on a 1-bit layer (screen-tone dots in every tile):
// "frame" as above, and -1 for rebuilding the dab's rectangle on every level
// at once (Update with a rectangle, the form that marks nothing stale).
void BM_PenStrokeBookkeeping1(benchmark::State& state) {
  constexpr double r = 20;
  const int frame = int(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType1, [](CMangaLayer& l, int x, int y) {
    l.Image1().PixelSet(x, y, TBpp1(uint8_t((x % 6 < 3) != (y % 6 < 3))));
  });
  int i = 0;
  for (auto _ : state) {
    const auto [x, y, left, top, side] = DabAt(i, r);
    if (frame < 0)
      layer->Mip1().Update(left, top, side, side, CMangaLayer::kMipLevels);
    else
      layer->OnUpdateBrush(left, top, side, side);
    doc.Merged().AddDirty(left, top, side, side);
    if (frame > 0 && ++i % frame == 0) benchmark::DoNotOptimize(layer->Mip1().Level(2));
    if (frame <= 0) ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeBookkeeping1)->ArgName("frame")->Arg(-1)->Arg(0)->Arg(16)->MinWarmUpTime(0.2);

}  // namespace
