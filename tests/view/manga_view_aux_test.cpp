#include "engine/view/manga_view_aux.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/units.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "engine/view/manga_view_event.h"
#include "tests/view/golden_picture.h"
#include "tests/view/view_document_fixture.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using view_test::Argb;
using view_test::Picture;
using view_test::Snapshot;
using view_test::ViewDocument;

using testing_support::kGrey;

// A render-space image for the grid at render scale s, origin (0, 0).
void PrepareGrid(ViewDocument& d, double zoom, double s) {
  d.view.info->zoom = zoom;
  d.view.cz = s;
  d.view.tmpOrgX = 0;
  d.view.tmpOrgY = 0;
}

Picture GridPicture(ViewDocument& d, int w, int h) {
  CImage32 image(w, h);
  image.Fill(kGrey);
  d.view.aux->DrawGrid(&image, NRECT(0, 0, w, h), false);
  return Snapshot(image);
}

TEST(GridTest, PixelGridAtZoomSixWithEmphasis) {
  ViewDocument d(4, 3, layerType32);
  d.system.gridZoom = 2;
  PrepareGrid(d, 6.0, 6.0);
  const Picture p = GridPicture(d, 26, 20);
  // Lines 1 … 4: opacity 32, 64 (every 2nd), 32, 112 (every 4th); a black
  // line and a white one right of or below it. Column 4 lies on the image's
  // last column but one; rows reach the document's bottom (row 18).
  const std::vector<std::string> expected = {
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "aaaaaaghaaaaijaaaaghaaaakf",  //
      "bbbbbblmbbbbnobbbblmbbbbpf",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "cccccciqccccercccciqccccsf",  //
      "ddddddtoddddufddddtoddddvf",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "......ab....cd....ab....ef",  //
      "aaaaaaghaaaaijaaaaghaaaakf",  //
      "bbbbbbbbbbbbbbbbbbbbbbbbb.",  //
  };

  EXPECT_EQ(p.rows, expected);
  // Grey, then black and white lines at 32, 64 and 112 and their crossings.
  const std::vector<uint32_t> legend = {0xff808080u, 0xff6f6f6fu, 0xff8f8f8fu, 0xff5f5f5fu, 0xff9f9f9fu, 0xff474747u,
                                  0xffb7b7b7u, 0xff616161u, 0xff7d7d7du, 0xff535353u, 0xff8b8b8bu, 0xff3e3e3eu,
                                  0xff818181u, 0xff9d9d9du, 0xff737373u, 0xffabababu, 0xff5e5e5eu, 0xff6b6b6bu,
                                  0xff777777u, 0xff353535u, 0xff939393u, 0xff878787u, 0xff757575u};
  EXPECT_EQ(p.legend, legend);
}

TEST(GridTest, CentimetreGrid) {
  ViewDocument d(30, 20, layerType32);
  d.doc.SetDpi(25);  // 9.84 pixels a centimetre
  d.system.grid.unit = 1;
  PrepareGrid(d, 1.0, 1.0);
  const Picture p = GridPicture(d, 32, 22);
  std::vector<std::string> expected(22, std::string(32, '.'));
  for (int y = 0; y <= 20; ++y)
    for (int x : {9, 19, 29}) expected[size_t(y)][size_t(x)] = 'a';
  for (int y : {9, 19})
    for (int x = 0; x <= 30; ++x) expected[size_t(y)][size_t(x)] = x == 9 || x == 19 || x == 29 ? 'b' : 'a';
  EXPECT_EQ(p.rows, expected);
  ASSERT_EQ(p.legend.size(), 3u);
  EXPECT_EQ(p.legend[1], 0xff5f5f9fu) << "blue at 64";
}

TEST(GridTest, MillimetreLinesWhenACentimetreIsWideOnScreen) {
  ViewDocument d(30, 20, layerType32);
  d.doc.SetDpi(254);  // 100 pixels a centimetre, 10 a millimetre
  d.system.grid.unit = 1;
  PrepareGrid(d, 1.5, 1.0);
  CImage32 image(40, 4);
  image.Fill(kGrey);
  d.view.aux->DrawGrid(&image, NRECT(0, 0, 40, 4), false);
  // Millimetre lines at 10, 20, 30: opacity 32 (none is a fifth).
  for (int x : {10, 20, 30}) EXPECT_EQ(Argb(image.PixelGet(x, 1)), 0xff6f6f8fu) << x;
  EXPECT_EQ(image.PixelGet(15, 1), kGrey);
}

TEST(GridTest, DegenerateStepsDrawNothing) {
  const struct {
    int unit, px, py;
    double cx, cy;
  } cases[] = {{0, 0, 0, 1, 1},
               {0, -5, -1, 1, 1},
               {1, 100, 100, 0, 0},
               {1, 100, 100, -1, -2},
               {1, 100, 100, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()},
               {1, 100, 100, 1e-12, 1e-12}};
  for (const auto& c : cases) {
    ViewDocument d(300, 200, layerType32);
    d.system.grid.unit = c.unit;
    d.system.grid.pixelX = c.px;
    d.system.grid.pixelY = c.py;
    d.system.grid.cmX = c.cx;
    d.system.grid.cmY = c.cy;
    PrepareGrid(d, 1.0, 1.0);
    const Picture p = GridPicture(d, 40, 40);
    EXPECT_EQ(p.legend.size(), 1u) << c.unit << " " << c.px << " " << c.cx;
  }
}

TEST(GridTest, EmphasisBelowOneGivesPlainPixelGrid) {
  ViewDocument d(4, 3, layerType32);
  d.system.gridZoom = 0;
  PrepareGrid(d, 6.0, 6.0);
  CImage32 image(26, 20);
  image.Fill(kGrey);
  d.view.aux->DrawGrid(&image, NRECT(0, 0, 26, 20), false);
  for (int x : {6, 12, 18, 24}) EXPECT_EQ(Argb(image.PixelGet(x, 2)), 0xff6f6f6fu) << x;
}

TEST(GridTest, HiddenWithBrushSnapOrWhenOff) {
  ViewDocument d(300, 200, layerType32);
  d.system.grid.unit = 0;
  PrepareGrid(d, 1.0, 1.0);
  d.system.skipGrid = true;
  d.align.SetBrush(alignBrushParallel);
  EXPECT_EQ(GridPicture(d, 120, 120).legend.size(), 1u);
  d.align.SetBrush(alignBrushNone);
  EXPECT_EQ(GridPicture(d, 120, 120).legend.size(), 3u) << "a row and a column at 100";
  d.system.grid.visible = false;
  EXPECT_EQ(GridPicture(d, 120, 120).legend.size(), 1u);
}

// A two-page spread with no spine on a small page: boxes of bleed, trim and
// inner frame per page, centre crosses, crop marks; at the spine only the
// two centre marks.
TEST(ComicTemplateTest, SpreadWithoutSpine) {
  ViewDocument d(60, 30, layerType32);
  d.doc.SetDpi(25);
  d.SetClient(60, 30);
  CMangaComicGuide& g = d.doc.ComicGuide();
  g.spread = true;
  g.nuritashi = 0.3;
  g.outerWidth = 1.5;
  g.outerHeight = 1.5;
  g.innerWidth = 1.0;
  g.innerHeight = 1.0;
  g.spineWidth = 0;
  CImage32 image(60, 30);
  image.Fill(Bpp32(0xffffffffu));
  d.view.aux->DrawComicTemplate(&image);
  const Picture p = Snapshot(image);
  // a: crop marks, black, two pixels wide; b: guide lines; c, d, e: where
  // guide lines cross or run twice.
  const std::vector<std::string> expected = {
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      ".......aaaaaaabaabbbbbaabbbbbaabbbbbbaabbbbbaabaaaaaa.......",  //
      ".......aaaaaa................bb................aaaaaa.......",  //
      "............b................bb................b............",  //
      ".......aaaaaa..cbbbbbbbbbbbbbdcbbbbbbbbbbbbbc..aaaaaa.......",  //
      ".......aaaaaa..b.............eb.............b..aaaaaa.......",  //
      "............b..b.............eb.............b..b............",  //
      "............b..b.cbbbbcbbbbc.eb.cbbbbcbbbbc.b..b............",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      ".......aaaaaa..b.cbbbbcbbbbc.eb.cbbbbcbbbbc.b..aaaaaa.......",  //
      ".......aaaaaa..b.b....b....b.eb.b....b....b.b..aaaaaa.......",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      "............b..b.b....b....b.eb.b....b....b.b..b............",  //
      "............b..b.cbbbbcbbbbc.eb.cbbbbcbbbbc.b..b............",  //
      "............b..b.............eb.............b..b............",  //
      "............b..b.............eb.............b..b............",  //
      ".......aaaaaa..cbbbbbbbbbbbbbdcbbbbbbbbbbbbbc..aaaaaa.......",  //
      ".......aaaaaa................bb................aaaaaa.......",  //
      "............b................bb................b............",  //
      ".......aaaaaaabaabbbbbaabbbbbaabbbbbbaabbbbbaabaaaaaa.......",  //
      ".......aaaaaaa.aa.....aa.....aa......aa.....aa.aaaaaa.......",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
      "............aa.aa.....aa.....aa......aa.....aa.aa...........",  //
  };
  EXPECT_EQ(p.rows, expected);
  EXPECT_EQ(p.legend, (std::vector<uint32_t>{0xffffffffu, 0xff000000u, 0xff76e8e8u, 0xff56e3e3u, 0xff4de2e2u,
                                              0xff4fe2e2u}));
}

// A guide from a hand-edited file may be far larger than any screen: its
// sides still cross the window where they lie, and ends far outside it do
// not wrap round to the other side.
TEST(ComicTemplateTest, HugeGuideKeepsItsSidesOnScreen) {
  ViewDocument d(60, 30, layerType32);
  d.doc.SetDpi(25);
  d.SetClient(60, 30);
  CMangaComicGuide& g = d.doc.ComicGuide();
  g.nuritashi = 0;
  g.outerWidth = 1.5;
  g.innerWidth = 0;
  for (double height : {1.0e9, 1.0e12, 1.0e300}) {
    g.outerHeight = height;
    CImage32 image(60, 30);
    image.Fill(Bpp32(0xffffffffu));
    d.view.aux->DrawComicTemplate(&image);
    // The trim box's left and right sides: columns 22 and 37 from top to
    // bottom.
    for (int y = 0; y < 30; ++y) {
      EXPECT_NE(image.PixelGet(22, y).Value(), 0xffffffffu) << height << " row " << y;
      EXPECT_NE(image.PixelGet(37, y).Value(), 0xffffffffu) << height << " row " << y;
    }
  }
}

// Label text as wide as the program's ruler font draws it: 7 pixels a
// character, the bold 0 one wider.
int RulerLabelWidth(int centimetres) {
  return centimetres == 0 ? 8 : int(std::to_string(centimetres).size()) * 7;
}

TEST(RulerTest, HundredMillimetresAtFullSizeLabelEveryCentimetre) {
  std::vector<TRulerTick> ticks;
  std::vector<TRulerLabel> labels;
  // 10 pixels a millimetre, document edge at client x 25.
  RulerMarks(25, 100, 100, false, 1100, RulerLabelWidth, ticks, labels);
  std::vector<TRulerLabel> expected;
  for (int cm = 0; cm <= 10; ++cm) expected.push_back({25 + 100 * cm, cm, cm == 0});
  EXPECT_EQ(labels, expected) << "the way back does not label the edge again";
  // Every millimetre gets a tick: 14 long, 9 at the half centimetre, 4 at
  // the centimetre; doubled every 10 cm.
  ASSERT_GE(ticks.size(), 101u);
  EXPECT_EQ(ticks[0], (TRulerTick{25, 4, true}));
  EXPECT_EQ(ticks[1], (TRulerTick{35, 14, false}));
  EXPECT_EQ(ticks[5], (TRulerTick{75, 9, false}));
  EXPECT_EQ(ticks[10], (TRulerTick{125, 4, false}));
  EXPECT_EQ(ticks[100], (TRulerTick{1025, 4, true}));
}

TEST(RulerTest, OverNineHundredNinetyNineMillimetresLabelEveryTenCentimetres) {
  std::vector<TRulerTick> ticks;
  std::vector<TRulerLabel> labels;
  RulerMarks(24, 12, 1200, false, 2000, RulerLabelWidth, ticks, labels);
  std::vector<int> cms;
  for (const auto& l : labels) cms.push_back(l.centimetres);
  EXPECT_EQ(cms, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
  // Below 50 pixels a centimetre only whole centimetres get ticks.
  for (const auto& t : ticks) EXPECT_EQ(t.pos % 12, 0) << t.pos;
}

TEST(RulerTest, MirroredMarksRunLeftAndSmallScalesHaveNoLabels) {
  std::vector<TRulerTick> ticks;
  std::vector<TRulerLabel> labels;
  RulerMarks(500, 100, 30, true, 1000, RulerLabelWidth, ticks, labels);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[1], (TRulerLabel{400, 1, false})) << "1 cm lies left of the edge";
  RulerMarks(0, 11, 30, false, 1000, RulerLabelWidth, ticks, labels);
  EXPECT_TRUE(labels.empty());
}

TEST(RulerTest, OnlyMarksOnTheRulerAreKept) {
  std::vector<TRulerTick> ticks;
  std::vector<TRulerLabel> labels;
  RulerMarks(-300, 100, 999, false, 500, RulerLabelWidth, ticks, labels);
  ASSERT_FALSE(ticks.empty());
  EXPECT_LE(ticks.size(), 52u);
  for (const auto& t : ticks) EXPECT_TRUE(t.pos >= -2 && t.pos <= 502) << t.pos;
  ASSERT_FALSE(labels.empty());
  // 3 cm lies at client x 0, under the corner box; the text of 8 cm would
  // start past the far end.
  EXPECT_EQ(labels.front().centimetres, 4);
  EXPECT_EQ(labels.back().centimetres, 7);
}

// On either side of the document's edge the ruler counts away from 0, and
// at every zoom step, in every unit and either way round the labels stand
// at their ticks, each place once, their texts apart and wholly on the
// ruler.
TEST(RulerTest, LabelsNeverRepeatOrRunIntoEachOther) {
  CMangaSystem settings;
  struct Case {
    int dpi;
    int millimetres;  // the ruler's length: picks the label unit
    int extentScale;  // 1 along the horizontal ruler, 0 along the vertical
  };
  const Case cases[] = {{350, 85, 1}, {350, 85, 0}, {600, 400, 1}, {72, 2400, 1}, {350, 2400, 0}, {350, 12000, 1}};
  for (const Case& c : cases) {
    auto extent = [&](int cm) { return c.extentScale != 0 ? RulerLabelWidth(cm) : 14; };
    for (double zoom : settings.ZoomLadder()) {
      const double pc = Cm2Pixel(1.0, c.dpi) * zoom;
      for (bool mirror : {false, true}) {
        for (double origin : {97.0, 333.5, -1234.0, 2000.0}) {
          std::vector<TRulerTick> ticks;
          std::vector<TRulerLabel> labels;
          const int length = 1300;
          RulerMarks(origin, pc, c.millimetres, mirror, length, extent, ticks, labels);
          std::vector<TRulerLabel> sorted = labels;
          std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.pos < b.pos; });
          const std::string where = "dpi " + std::to_string(c.dpi) + " mm " + std::to_string(c.millimetres) +
                                    " zoom " + std::to_string(zoom) + (mirror ? " mirrored" : "") + " origin " +
                                    std::to_string(origin);
          std::set<int> seen;
          for (size_t i = 0; i < sorted.size(); ++i) {
            const TRulerLabel& l = sorted[i];
            EXPECT_TRUE(seen.insert(l.centimetres).second) << where << ": " << l.centimetres << " twice";
            const double s = mirror ? -l.centimetres : l.centimetres;
            EXPECT_EQ(l.pos, int(std::floor(origin + s * 10 * pc / 10))) << where << ": " << l.centimetres;
            EXPECT_GE(l.pos + 2, CMangaViewAux::kRulerSize) << where;
            EXPECT_LE(l.pos + 2 + extent(l.centimetres), length) << where;
            if (i > 0) {
              const TRulerLabel& prev = sorted[i - 1];
              EXPECT_GT(l.pos + 2, prev.pos + 2 + extent(prev.centimetres)) << where << ": " << prev.centimetres
                                                                             << " runs into " << l.centimetres;
            }
          }
        }
      }
    }
  }
}

// Labels are measured in the ruler's own font. Across the 20-pixel vertical
// ruler a label of four or five digits (a canvas over 10 m) would run past
// its edge; it stands one digit under another instead, and every label
// still reads its whole number along the horizontal ruler.
TEST(RulerTest, LabelsReadWholeOnBothRulers) {
  CImage32 image(200, 200);
  CTextSurface32 surface(&image);
  CTextRender text;
  text.SetCharSize(12);
  int threeDigitHeight = 0;
  for (const int cm : {0, 7, 35, 300, -999, 1000, 1150, -3276, 32760}) {
    SCOPED_TRACE(cm);
    const NRECT across = DrawRulerLabel(text, &surface, cm, true, 1, 0, false);
    EXPECT_GE(across.x, 0);
    EXPECT_LE(across.x + across.w, CMangaViewAux::kRulerSize);
    const NRECT along = DrawRulerLabel(text, &surface, cm, false, 0, 1, false);
    NRECT line;
    text.SetBold(cm == 0);
    text.DrawString(&surface, std::to_wstring(std::abs(cm)), 0, 1, &line, false);
    EXPECT_TRUE(along.Same(line)) << "one line along the horizontal ruler";
    if (cm == -999) threeDigitHeight = across.h;
    if (std::abs(cm) >= 1000) EXPECT_GT(across.h, threeDigitHeight) << "written downward";
  }
}

TEST(RulerTest, UpdateRulerPaintsTicksAndThePointer) {
  ViewDocument d(1000, 500, layerType32);
  d.doc.SetDpi(254);
  d.SetClient(1000, 500);
  d.view.info->SetView(0, 0);
  auto& aux = *d.view.aux;
  aux.rulerH->Resize(1000, 20);
  aux.rulerV->Resize(20, 500);
  d.view.event->mouseX = 333;
  d.view.event->mouseY = 222;
  aux.UpdateRuler();
  const CImage32& h = *aux.rulerH;
  EXPECT_EQ(Argb(h.PixelGet(500, 19)), 0xff000000u) << "base line";
  EXPECT_EQ(Argb(h.PixelGet(530, 15)), 0xff000000u) << "millimetre tick";
  EXPECT_EQ(Argb(h.PixelGet(530, 13)), 0xffffffffu);
  EXPECT_EQ(Argb(h.PixelGet(550, 10)), 0xff000000u) << "half-centimetre tick";
  EXPECT_EQ(Argb(h.PixelGet(333, 16)), 0xffff7f7fu) << "pointer marker at 128";
  const CImage32& v = *aux.rulerV;
  EXPECT_EQ(Argb(v.PixelGet(15, 260)), 0xff000000u);
  EXPECT_EQ(Argb(v.PixelGet(5, 222)), 0xffff7f7fu);

  aux.rulersBlank = 1;
  aux.UpdateRuler();
  EXPECT_EQ(Snapshot(*aux.rulerH).legend, std::vector<uint32_t>{0xffffffffu});

  aux.rulersBlank = 0;
  d.view.info->mirrorX = -1;
  aux.UpdateRuler();
  EXPECT_EQ(Argb(aux.rulerH->PixelGet(995, 16)), 0xff000000u) << "mirrored: black background";
  EXPECT_EQ(Argb(aux.rulerV->PixelGet(3, 495)), 0xffffffffu);
}

TEST(AnchorTest, HandleSquaresAndInversion) {
  ViewDocument d(100, 100, layerTypeVector);
  d.SetClient(100, 100);
  d.view.viewImage->Fill(kGrey);
  CMangaVector object;
  object.prop.type = vectorTypePolygon;
  object.anchors = {{50, 50}};
  d.view.aux->DrawAnchor(&object, false);
  const Picture one = Snapshot(*d.view.viewImage);
  EXPECT_EQ(one.legend, (std::vector<uint32_t>{0xff808080u, 0xff000000u, 0xffffffffu})) << "no line";
  EXPECT_EQ(one.rows[48].substr(46, 8), "..aaaaaa");
  EXPECT_EQ(one.rows[49].substr(46, 8), "..abbbba");
  EXPECT_EQ(one.rows[53].substr(46, 8), "..aaaaaa");

  d.view.viewImage->Fill(kGrey);
  d.view.aux->DrawAnchor(&object, true);
  EXPECT_EQ(Argb(d.view.viewImage->PixelGet(48, 48)), 0xffffffffu) << "inverted: white outside";
  EXPECT_EQ(Argb(d.view.viewImage->PixelGet(50, 50)), 0xff000000u);
}

TEST(MaterialTest, NoValidActiveMaterialDrawsOutlinesOnly) {
  ViewDocument d(200, 200, layerType32);
  d.SetClient(200, 200);
  d.view.viewImage->Fill(kGrey);
  CMangaLayerOverlayProp prop;
  prop.x0 = 50;
  prop.y0 = 50;
  prop.x1 = 150;
  prop.y1 = 120;
  auto& materials = d.Layer().Materials();
  ASSERT_NE(materials.AddFrame(prop, true, false), nullptr);
  MangaTool().SetPath();
  materials.Materials().objects.set_current(7);
  d.view.aux->DrawAnchorMaterial(&d.Layer());
  EXPECT_TRUE(d.view.aux->iconBar.IsNull());
  EXPECT_NE(d.view.viewImage->PixelGet(100, 50), kGrey) << "outline drawn";
  EXPECT_EQ(d.view.viewImage->PixelGet(100, 130), kGrey) << "no icon bar";

  materials.Materials().objects.set_current(0);
  d.view.aux->DrawAnchorMaterial(&d.Layer());
  EXPECT_FALSE(d.view.aux->iconBar.IsNull());
  EXPECT_EQ(d.view.aux->iconBar.w, 150);
  MangaTool().SetBrushNormal();
}

// The bar is only where it is drawn: once another tool is chosen, or the
// materials are gone, its place takes the tool's own cursor and presses.
TEST(MaterialTest, TheIconBarGoesWithTheHandles) {
  const struct Case {
    const char* name;
    void (*change)(CMangaLayerOverlay&);
  } cases[] = {{"another tool", [](CMangaLayerOverlay&) { MangaTool().SetBrushNormal(); }},
               {"materials gone", [](CMangaLayerOverlay& m) { m.Clear(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewDocument d(200, 200, layerType32);
    d.SetClient(200, 200);
    CMangaLayerOverlayProp prop;
    auto& materials = d.Layer().Materials();
    ASSERT_NE(materials.AddFrame(prop, true, false), nullptr);
    MangaTool().SetPath();
    d.view.aux->DrawAnchorMaterial(&d.Layer());
    ASSERT_FALSE(d.view.aux->iconBar.IsNull());
    c.change(materials);
    d.view.aux->DrawAnchorMaterial(&d.Layer());
    EXPECT_TRUE(d.view.aux->iconBar.IsNull());
    MangaTool().SetBrushNormal();
  }
}

}  // namespace
}  // namespace neet
