#pragma once
// A script-brush stroke fed sample by sample as the brush events feed it, for
// the brush-script benchmarks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"

namespace bench_script {

// A script written to the system's temporary folder as "zarnip_bench_" +
// name + ".bs", removed again with the object.
class ScriptFile {
 public:
  ScriptFile(const std::string& name, std::string_view text)
      : path_(std::filesystem::temp_directory_path() / ("zarnip_bench_" + name + ".bs")) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScriptFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  std::wstring Path() const { return path_.wstring(); }

 private:
  std::filesystem::path path_;
};

// The benchmark loop: each iteration empties the layer and the stroke
// (untimed), adds count samples, sample(k, point) setting x, y and pressure,
// updating the engine after each accepted one, and ends with the script's
// closing call. One item is one sample; a script error skips the benchmark.
template <class Sample>
void RunScriptStrokes(benchmark::State& state, neet::CMangaBrush& engine, neet::CBrushStroke& stroke,
                      neet::CStrokeBuffers& buffers, neet::CMangaBrushUpdateInfo& info, int count, Sample sample) {
  for (auto _ : state) {
    state.PauseTiming();
    buffers.RestartStroke();
    stroke.Clear();
    state.ResumeTiming();
    engine.SetType(neet::brushProgram);
    neet::BindStrokeTarget(engine, &stroke, buffers);
    neet::TStrokePoint last{};
    for (int k = 0; k < count; ++k) {
      neet::TStrokePoint p;
      neet::InitStrokePoint(p);
      sample(k, p);
      neet::NRECT rect;
      if (stroke.Add(p, 1.0, true, false)) engine.Update(&stroke, &rect, &info, true);
      last = p;
    }
    engine.LastProgram(&stroke, last.x, last.y, last.pressure);
  }
  if (!engine.scriptError.empty()) state.SkipWithError(engine.scriptError.c_str());
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace bench_script
