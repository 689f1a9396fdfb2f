// Text: a balloon of 10 lines × 20 CJK characters at 83-pixel cells (10 pt
// at 600 dpi), anti-aliased with a 3-pixel edge and turned by 0.3 radians,
// horizontal and vertical, as the text editor previews it live; and listing
// the installed fonts at start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/document/text/font_list.h"
#include "engine/document/text/text_balloon.h"
#include "engine/image/image32.h"

namespace {

neet::CTextBalloon Balloon(bool vertical) {
  static const wchar_t kText[] = L"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で";
  const std::wstring text(kText);
  neet::CTextBalloon b;
  b.SetFont(vertical ? L"@MS Mincho" : L"MS Gothic", 128);
  b.size = 10;  // points
  b.edgePixel = 3;
  b.rotation = 0.3;
  b.vertical = vertical;
  for (int i = 0; i < 10; ++i) b.AddLine(text.substr(size_t(i) * 2, 20));
  return b;
}

void BM_UpdateImage(benchmark::State& state) {
  const neet::CTextBalloon balloon = Balloon(state.range(0) != 0);
  neet::CImage32 image;
  for (auto _ : state) benchmark::DoNotOptimize(balloon.UpdateImage(&image, 600));
  state.counters["pixels"] = double(image.Width()) * image.Height();
}
BENCHMARK(BM_UpdateImage)->Arg(0)->Arg(1)->ArgNames({"vertical"})->Unit(benchmark::kMillisecond);

void BM_ListUpFonts(benchmark::State& state) {
  for (auto _ : state) {
    neet::CFontList list;
    list.ListUpFonts(true);
    benchmark::DoNotOptimize(list.FontNum());
  }
}
BENCHMARK(BM_ListUpFonts)->Unit(benchmark::kMillisecond);

}  // namespace
