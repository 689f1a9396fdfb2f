// Drawing vector objects into a 1920 × 1080 view: a pressure stroke across
// the view of 2000 points, and of 50000 and 65536 (the most a file may hold
// for one object), whose redraw should grow with its points, and an 8000 × 6000 placed image at scale 0.3
// (from mipmap level 1), 1.0 (unscaled) and 1.7 (stretched).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"

namespace {

using neet::CMangaVector;
using neet::CRenderVectorInfo;

constexpr int kViewW = 1920, kViewH = 1080;

void BM_RenderStroke(benchmark::State& state) {
  neet::CMangaDocumentBase doc;
  doc.SetCanvasSize(kViewW, kViewH);
  CMangaVector v;
  v.SetParent(&doc);
  std::vector<neet::CStrokePoint> pts;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    const double t = i / double(count - 1);
    pts.push_back({40 + t * 1840, 540 + 400 * std::sin(t * 18), 0.5 + 0.5 * std::sin(t * 40)});
  }
  v.SetStroke(pts, 12, 0.2, true);
  v.prop.aa = true;
  neet::CImage32 target(kViewW, kViewH);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1;
  for (auto _ : state) {
    target.Fill(neet::TBpp32{});
    // A stroke new to the view each time: its outline is built, not kept.
    v.strokeOutlineOf.valid = false;
    v.RenderObject(&target, &info);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderStroke)
    ->ArgName("points")
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Built once: 8000 × 6000 of soft colour bands with a tile-sized pattern.
CMangaVector& BigImage(neet::CMangaDocumentBase& doc) {
  static std::unique_ptr<CMangaVector> v;
  if (!v) {
    neet::CImageTile32 image;
    image.Resize(8000, 6000);
    for (int y = 0; y < 6000; ++y)
      for (int x = 0; x < 8000; ++x)
        image.PixelSet(x, y, neet::TBpp32{uint8_t(x / 32), uint8_t(y / 24), uint8_t((x ^ y) & 255), 255});
    v = std::make_unique<CMangaVector>();
    v->SetParent(&doc);
    v->SetImg32(image, neet::vectorTypeImage);
  }
  v->SetParent(&doc);
  return *v;
}

void BM_RenderImage(benchmark::State& state) {
  neet::CMangaDocumentBase doc;
  doc.SetCanvasSize(8000, 6000);
  CMangaVector& v = BigImage(doc);
  neet::CImage32 target(kViewW, kViewH);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = double(state.range(0)) / 10;
  // Scrolled into the image so that the whole view is covered.
  info.originX = -500 * info.scaleX;
  info.originY = -500 * info.scaleY;
  for (auto _ : state) {
    target.Fill(neet::TBpp32{});
    v.RenderObject(&target, &info);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}
BENCHMARK(BM_RenderImage)->Arg(3)->Arg(10)->Arg(17)->ArgName("scale_x10")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
