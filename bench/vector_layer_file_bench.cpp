// The vector-layer file: writing and reading a layer of 1024 strokes of 1000
// points each (3 million numbers in the point lists), as XML in memory.
#include <benchmark/benchmark.h>

#include <string>

#include <tinyxml2.h>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/files/vector_layer_file.h"

namespace neet {
namespace {

constexpr int kStrokes = 1024;
constexpr int kPoints = 1000;

// The layer is handed the address of the document beside it. Members are destroyed in reverse
// order, so the layer goes before its owner.
struct StrokeLayer {
  CMangaDocumentBase doc;
  CMangaLayer layer;
  StrokeLayer() {
    layer.SetType(layerTypeVector);
    layer.SetOwner(&doc);
  }
};

// Hand-drawn strokes: fractional positions and pressures.
void Fill(StrokeLayer& f) {
  // One buffer serves all strokes, since each pass overwrites every point. Stroke 2, point 150
  // gives x 62, y 910.5 and pressure 0.5.
  std::vector<CStrokePoint> points(kPoints);
  for (int s = 0; s < kStrokes; ++s) {
    for (int i = 0; i < kPoints; ++i)
      points[size_t(i)] = CStrokePoint{s * 3.25 + i * 0.37, 1000 - i * 0.61 + s, (i % 100) / 100.0};
    CMangaVector* v = f.layer.Vectors().add();
    v->SetParent(&f.doc);
    v->SetStroke(points, 4, 0.2, true);
  }
}

std::string Xml(const StrokeLayer& f) {
  tinyxml2::XMLDocument doc;
  SaveVectorLayer(4096, 4096, &f.layer, doc, false);
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // Returning a string copies the text before the printer that owns it is destroyed.
  return printer.CStr();
}

void BM_SaveVectorLayerStrokes(benchmark::State& state) {
  StrokeLayer f;
  Fill(f);
  for (auto _ : state) {
    // A fresh XML tree per pass stops output piling up. Building and freeing the tree is timed,
    // printing it as text is not.
    tinyxml2::XMLDocument doc;
    benchmark::DoNotOptimize(SaveVectorLayer(4096, 4096, &f.layer, doc, false));
  }
  state.SetItemsProcessed(state.iterations() * kStrokes * kPoints);
}
BENCHMARK(BM_SaveVectorLayerStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenVectorLayerStrokes(benchmark::State& state) {
  StrokeLayer source;
  Fill(source);
  const std::string xml = Xml(source);
  tinyxml2::XMLDocument doc;
  // Parsed once outside the loop, so the timing covers turning the XML tree into strokes, not
  // reading text.
  doc.Parse(xml.c_str(), xml.size());
  for (auto _ : state) {
    // Each pass loads into an empty layer, whose set-up and destruction count in the time.
    StrokeLayer f;
    benchmark::DoNotOptimize(OpenVectorLayer(&f.layer, doc, nullptr, nullptr));
  }
  // An item is one stroke point, 1,024,000 per pass.
  state.SetItemsProcessed(state.iterations() * kStrokes * kPoints);
  state.counters["XML MiB"] = double(xml.size()) / (1 << 20);
}
BENCHMARK(BM_OpenVectorLayerStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace neet
