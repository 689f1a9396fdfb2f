// The object window's panel over raster layers: captions, the screen-tone
// band, hover frames, the reduced-image level and its bounded cost on
// layers of extreme proportions, and narrow panels.
#include <gtest/gtest.h>

#include "tests/support/language_scope.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/panels/object_list_view.h"
#include "engine/view/manga_view.h"
#include "tests/document/flatten_support.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

// A document of w × h holding one painted layer of the kind, active, shown
// in a panel of pw × ph.
struct RasterScene {
  RasterScene(TLayerType kind, int w, int h, int pw = 300, int ph = 400) {
    EXPECT_TRUE(doc.Initialize(w, h));
    layer = testing_flatten::Append(doc, kind, 1);
    testing_flatten::Paint(layer, w, h, kind == layerType32 ? 0xff204080u : 0xffffffffu);
    layer->OnUpdate();
    doc.SetActive(0);
    view.Initialize(&doc);
    panel.OnResize(nullptr, &view, pw, ph);
  }
  void Move(int x, int y) { panel.OnMouseMove(nullptr, &view, x, y); }
  TBpp32 At(int x, int y) const { return panel.Image().PixelGet(x, y); }

  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
  CMangaLayer* layer = nullptr;
  CMangaViewObject panel;
};

bool Reddish(TBpp32 p) { return p.r > p.g + 40 && p.r > p.b + 40; }

TEST(RasterInfoText, Captions) {
  LanguageScope english(ML_ENGLISH);
  CDither dither;
  dither.SetHalftoneInfo(60, 600);
  dither.SetType(ditherHalftone);
  EXPECT_EQ(CMangaViewObject::BinarizationTitle(&dither), L"Binarization Setting (60L)");
  dither.SetType(ditherBayer);
  EXPECT_EQ(CMangaViewObject::BinarizationTitle(&dither), L"Binarization Setting");
  EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneNone, 60), L"Halftone / None");
  EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneCircle, 60), L"Halftone / Circle (60L)");
  EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneXLine, 85), L"Halftone / XLine (85L)");
  EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneYLine, 5), L"Halftone / YLine (5L)");
}

TEST(RasterInfoText, HalftoneCaptionsSpeakTheInterfaceLanguage) {
  struct Case {
    int language;
    const wchar_t* none;
    const wchar_t* circle;
  } cases[] = {
      {ML_JAPANESE, L"網点 / なし", L"網点 / 網点 (60L)"},
      {ML_CHINESE, L"网点 / 禁用", L"网点 / 网点 (60L)"},
  };
  for (const Case& c : cases) {
    LanguageScope language(c.language);
    EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneNone, 60), c.none);
    EXPECT_EQ(CMangaViewObject::HalftoneCaption(halftoneCircle, 60), c.circle);
  }
}

// The histogram boxes' captions follow the interface language: the caption
// rows of a colour layer's panel differ between English and the others.
TEST(RasterInfoView, HistogramCaptionsFollowTheLanguage) {
  const auto captionRows = [](int language) {
    LanguageScope scope(language);
    RasterScene s(layerType32, 64, 64);
    std::vector<uint32_t> rows;
    for (int y : {3, 73})
      for (int dy = 0; dy < 12; ++dy)
        for (int x = 3; x < 120; ++x) rows.push_back(s.At(x, y + dy).Value());
    return rows;
  };
  const std::vector<uint32_t> english = captionRows(ML_ENGLISH);
  for (int language : {ML_JAPANESE, ML_CHINESE}) {
    const std::vector<uint32_t> other = captionRows(language);
    // Each caption on its own: the overall one, then the RGB one.
    const size_t half = english.size() / 2;
    EXPECT_FALSE(std::equal(english.begin(), english.begin() + half, other.begin())) << language;
    EXPECT_FALSE(std::equal(english.begin() + half, english.end(), other.begin() + half)) << language;
  }
}

TEST(RasterInfoView, ScreenToneBand) {
  // Near the right edge the ramp is black; the band under a tone's caption
  // keeps that corner light.
  RasterScene plain(layerType8, 64, 64);
  EXPECT_EQ(plain.panel.ShownKind(), CMangaViewObject::shownRaster);
  EXPECT_LT(plain.At(296, 80).r, 40);
  RasterScene tone(layerType8, 64, 64);
  tone.layer->SetHalftone(halftoneCircle, 60, true);
  tone.panel.Draw(&tone.view);
  EXPECT_GT(tone.At(296, 80).r, 200);
  EXPECT_LT(tone.At(296, 100).r, 40) << "below the band the dots are dense";
}

TEST(RasterInfoView, HoverFrameFollowsTheBox) {
  RasterScene s(layerType8, 64, 64);
  s.Move(150, 69);
  EXPECT_EQ(s.panel.HoveredBox(1), 0);
  EXPECT_TRUE(Reddish(s.At(150, 1)));
  EXPECT_FALSE(Reddish(s.At(150, 71)));
  s.Move(150, 70);
  EXPECT_EQ(s.panel.HoveredBox(1), 1);
  EXPECT_FALSE(Reddish(s.At(150, 1)));
  EXPECT_TRUE(Reddish(s.At(150, 71)));
  s.Move(300, 70);  // right of the panel
  EXPECT_EQ(s.panel.HoveredBox(1), -1);
  EXPECT_FALSE(Reddish(s.At(150, 71)));

  RasterScene bits(layerType1, 64, 64);
  bits.Move(150, 100);
  EXPECT_EQ(bits.panel.HoveredBox(0), -1) << "a 1-bit layer has one box";
  bits.Move(150, 10);
  EXPECT_EQ(bits.panel.HoveredBox(0), 0);
  EXPECT_TRUE(Reddish(bits.At(150, 0)));
}

TEST(RasterInfoView, ReducedLevelRule) {
  struct Case {
    int w0, h0, W;
    int level;
  } cases[] = {
      {4000, 3000, 200, 4},  // level 5 is the first that fits
      {200, 300, 200, 0},    // fits at level 1 already
      {1, 32760, 200, 6},
      {30000, 100, 200, -1},  // still 234 wide at level 7
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMangaViewObject::ReducedLevel(c.w0, c.h0, c.W, int(1.5 * c.W)), c.level) << c.w0 << "x" << c.h0;
}

TEST(RasterInfoView, ReducedImageIsDrawn) {
  RasterScene s(layerType32, 4000, 3000, 200, 400);
  // 4000 × 3000 scaled to 200 × 150 from y 145: the layer's blue-ish colour.
  const TBpp32 p = s.At(100, 145 + 75);
  EXPECT_EQ(p.b, 0x80);
  EXPECT_EQ(p.r, 0x20);
  EXPECT_EQ(s.At(100, 145 + 151).Value(), 0xff808080u) << "below the picture";
}

// A 1 × 32760 layer scaled to 200 wide would be 200 × 102,400 pixels:
// only the rows the panel shows are made.
TEST(RasterInfoView, TallLayersKeepAllocationBounded) {
  struct Case {
    TLayerType kind;
    int w;
  } cases[] = {{layerType1, 1}, {layerType1, 40}, {layerType8, 1}, {layerType8, 40}, {layerType32, 1}, {layerType32, 40}};
  for (const Case& c : cases) {
    RasterScene s(c.kind, c.w, 32760, 200, 400);
    testing_support::AllocationProbe probe;
    s.Move(100, 300);
    EXPECT_LT(probe.Largest(), size_t(2) << 20) << c.kind << " " << c.w;
    // The picture is drawn: the ink darkens the checkerboard (0xe8, 0xf8)
    // just below the boxes (a one-pixel column reduced 64 times is too faint
    // to see).
    const int y0 = c.kind == layerType1 ? 75 : 145;
    if (c.w > 1) {
      EXPECT_LT(s.At(20, y0 + 20).r, 0xd0) << c.kind << " " << c.w;
    }
  }
}

// A large 1-bit layer without reduced levels is scaled from the full image
// (through bit counts of blocks): ink where the layer has it, ground where
// it has none, coverage in between.
TEST(RasterInfoView, FullBitImageWithoutLevels) {
  RasterScene s(layerType1, 6400, 640, 200, 400);
  CImageTile1& bits = s.layer->Image1();
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 6400; ++x) bits.PixelSet(x, y, Bpp1(x < 3200 || (x >= 4800 && (x + y) % 2 == 0) ? 1 : 0));
  s.layer->Mip1().FreeMipmap();
  s.panel.Draw(&s.view);
  EXPECT_EQ(s.At(50, 85).Value(), 0xff000000u);
  EXPECT_GE(s.At(125, 85).r, 0xe8);
  EXPECT_NEAR(s.At(175, 85).r, 0xf0 / 2, 8) << "half the pixels inked";
  EXPECT_EQ(s.At(100, 75 + 21).Value(), 0xff808080u) << "20 rows high";
}

// A panel narrower than the 256 levels still shows every level that holds
// pixels: a layer of one grey, or of one colour, keeps its bars.
TEST(RasterInfoView, HistogramsKeepEveryLevelInNarrowPanels) {
  // Runs of bar columns in row y, inside the box frame.
  auto runs = [](const RasterScene& s, int y, int width, auto isBar) {
    int n = 0;
    bool inside = false;
    for (int x = 1; x < width - 1; ++x) {
      const bool bar = isBar(s.At(x, y));
      n += bar && !inside;
      inside = bar;
    }
    return n;
  };
  auto grey = [](TBpp32 p) { return p.r > 100 && p.r < 200; };
  auto only = [](int channel) {
    return [channel](TBpp32 p) {
      const int c[3] = {p.r, p.g, p.b};
      for (int i = 0; i < 3; ++i)
        if ((c[i] > 180) != (i == channel)) return false;
      return true;
    };
  };
  for (int width : {300, 200, 150, 40}) {
    SCOPED_TRACE(width);
    RasterScene full(layerType8, 64, 64, width, 400);  // every pixel at 255
    full.layer->UpdateHistogram();
    full.panel.Draw(&full.view);
    EXPECT_EQ(runs(full, 60, width, grey), 1);

    RasterScene colour(layerType32, 64, 64, width, 400);  // 0x20, 0x40, 0x80
    colour.layer->UpdateHistogram();
    colour.panel.Draw(&colour.view);
    EXPECT_EQ(runs(colour, 60, width, grey), 3);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(runs(colour, 70 + 60, width, only(channel)), 1) << "channel " << channel;
  }
}

TEST(RasterInfoView, NarrowPanelDrawsNoBoxes) {
  for (TLayerType kind : {layerType1, layerType8, layerType32}) {
    RasterScene s(kind, 64, 64, 8, 300);
    s.Move(4, 30);
    EXPECT_EQ(s.At(4, 30).Value(), 0xff808080u) << kind;
  }
}

TEST(RasterInfoView, FoldersAndTextLayersLeaveTheGround) {
  for (TLayerType kind : {layerTypeFolder, layerTypeText}) {
    RasterScene s(kind, 64, 64);
    EXPECT_EQ(s.panel.ShownKind(), CMangaViewObject::shownRaster);
    EXPECT_EQ(s.At(150, 30).Value(), 0xff808080u);
    EXPECT_EQ(s.At(150, 200).Value(), 0xff808080u);
  }
}

}  // namespace
}  // namespace neet
