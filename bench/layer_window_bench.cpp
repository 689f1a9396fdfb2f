// The layer window's refresh after an update word 0xAA0 (re-laid out, its
// controls and status line reloaded) with a document of 1024 layers shown
// in a 300 × 800 list, as after every command that changes the layer
// count. Goal: under 5 ms.
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/brushlayer/form_layer.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "tests/support/fake_shell.h"

namespace {

// Times three refresh calls of the layer form on Qt's offscreen platform. Document fills an engine
// with layers and gives access to it, its view and its undo, leaving the window operations empty;
// a fake shell exposes it through the global MainForm. The form lives in an inner scope, so it is
// destroyed before MainForm is cleared and before the shell and document go.
class Document : public DocumentWindow {
 public:
  Document() {
    doc.Initialize(256, 256);
    // Adds until the engine reports no room, so the engine's own limit sets the count, which the
    // "layers" counter reports.
    int index = 0;
    while (doc.CanAddLayer()) doc.AddLayer32(&index, false);
    view.Initialize(&doc);
  }
  neet::CMangaEngine* Engine() override { return &doc; }
  neet::CMangaView* View() override { return &view; }
  neet::CMangaUndo* Undo() override { return &undo; }
  bool ViewApplied() const override { return true; }
  void UpdateView() override {}
  void FormResize() override {}
  void ResizeScrollBars() override {}
  void ShowLayerPreview(int) override {}

  // Stays above doc, which takes its address: members are built in this order and destroyed in
  // reverse.
  neet::CMangaSystem system;
  neet::CMangaEngine doc{nullptr, &system};
  neet::CMangaView view;
  neet::CMangaUndo undo;
};


void BM_LayerWindowRefresh1024(benchmark::State& state) {
  Document document;
  FakeShell shell;
  shell.document = &document;
  MainForm = &shell;
  {
    TFormLayer form(nullptr);
    form.FormCreate(neet::CConfigFile{});
    form.resize(300 + 17, 800 + TFormLayer::kPanelHeight + 22 + 19 + 24);
    form.show();
    // Handles the pending show and resize events now, so their cost stays out of the first
    // iteration.
    QApplication::processEvents();
    for (auto _ : state) {
      form.FormResize();
      form.UpdateControl();
      form.UpdateStatus();
    }
    state.counters["layers"] = document.doc.LayerNum();
  }
  MainForm = nullptr;
}
BENCHMARK(BM_LayerWindowRefresh1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
