// The text editor's preview step: the dialog written into a text object
// (SetStyle with text) and the object rendered (UpdateText), for 20 lines
// of 20 CJK characters at 24 pt on a 600 dpi document with an edge of 4
// pixels. Goal: at most 150 ms, so that the preview lands within 0.65 s of
// the last keystroke (it waits 0.5 s for the typing to stop).
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/font_list.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "app/objects/form_object_text.h"
#include "bench/page_layers.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/up_down.h"

namespace {

void BM_TextPreview(benchmark::State& state) {
  neet::CMangaSystem system;
  neet::CMangaEngine doc(nullptr, &system);
  doc.Initialize(4000, 4000);
  doc.SetDpi(600);
  neet::CMangaLayer* layer = bench_page::Append(doc, neet::layerTypeVector, 1, -1);
  neet::CMangaVector* object = doc.AddVector(layer, -1);
  object->SetText(L"text");
  neet::CFontList fonts;
  neet::CFontRecord record;
  record.faceName = L"MS Gothic";
  record.charset = 128;
  fonts.AddFont(record.faceName, record);

  TFormObjectText form;
  form.SetFontList(&fonts);
  form.UpdateFontList();
  form.ComboBoxFont()->setCurrentIndex(0);
  form.ComboBoxSize()->setEditText(QStringLiteral("24"));
  form.CheckBoxAA()->setChecked(true);
  form.CheckBoxEdge()->setChecked(true);
  form.UpDownEdge()->SetPosition(4);
  std::vector<std::wstring> lines;
  const std::wstring kana = L"あいうえお漢字かきくけこ日本語さしすせそ";
  for (int i = 0; i < 20; ++i) lines.push_back(kana.substr(size_t(i % 3)) + kana.substr(0, size_t(i % 3)));
  form.Memo()->SetLines(lines);
  for (auto _ : state) {
    form.SetStyle(object, true);
    benchmark::DoNotOptimize(neet::UpdateText(object, object->balloon));
  }
  state.counters["width"] = object->image32.Width();
  state.counters["height"] = object->image32.Height();
}

// The balloon alone, rendered into a plain image.
void BM_TextBalloonImage(benchmark::State& state) {
  neet::CTextBalloon balloon;
  balloon.SetFont(L"MS Gothic", 128);
  balloon.size = 24;
  balloon.edgePixel = 4;
  const std::wstring kana = L"あいうえお漢字かきくけこ日本語さしすせそ";
  for (int i = 0; i < 20; ++i) balloon.AddLine(kana);
  for (auto _ : state) {
    neet::CImage32 image;
    benchmark::DoNotOptimize(balloon.UpdateImage(&image, 600));
  }
}
BENCHMARK(BM_TextBalloonImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
