// The texture chooser: line ends per mode, hit tests, the press result,
// modes, repeating textures, the preview and the list pictures.
#include "engine/panels/texture_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace {

constexpr uint32_t kRed = 0xffff0000u;

std::vector<CTextureInfo> Textures(int n) {
  std::vector<CTextureInfo> v(n);
  for (int i = 0; i < n; ++i) {
    v[i].name = L"t" + std::to_wstring(i);
    v[i].thumbnail.Resize(50, 50);
    v[i].thumbnail.Fill(Bpp32(0xff000000u | uint32_t(i) << 16));
    v[i].loopImage.Resize(16, 8);
    v[i].loopImage.Fill(Bpp32(kRed));
    v[i].UpdateListImage();
  }
  return v;
}

void Lay(CMangaTextureView& view, std::vector<CTextureInfo>* set, int mode, int width, int top = 0) {
  view.Initialize(nullptr, top, set);
  view.SetMode(mode);
  view.OnResize(width, 200, 40, 40);
  view.Draw();
}

TEST(TextureView, LineEndsPerMode) {
  struct Case {
    int mode, width, textures, columns, rows;
  } cases[] = {
      {0, 160, 7, 3, 3},  // a third cell ends at 150, inside 160
      {0, 150, 7, 2, 4},  // a third cell would end on the edge
      {0, 150, 2, 2, 1},  // a line end after the last texture adds no row
      {0, 400, 3, 3, 1},  // no line end: one line of every texture
      {2, 80, 7, 3, 3},   // catalogue: x + 50 < width
      {2, 75, 7, 2, 4},
  };
  for (const Case& c : cases) {
    auto set = Textures(c.textures);
    CMangaTextureView view;
    Lay(view, &set, c.mode, c.width);
    EXPECT_EQ(view.Columns(), c.columns) << c.mode << " " << c.width;
    EXPECT_EQ(view.Rows(), c.rows) << c.mode << " " << c.width;
  }
}

TEST(TextureView, HitTestPerMode) {
  auto set = Textures(7);
  CMangaTextureView view;
  struct Case {
    int mode, x, y, index;
  } cases[] = {
      {0, 60, 10 + 55, 4},   // column 1, row 1 of 3 columns
      {0, 160, 10 + 5, -1},  // right of the last column
      {0, 10, 10 + 160, -1}, // below the last row
      {2, 30, 10 + 5, 1},    // catalogue at 160: 6 columns
      {2, 5, 10 + 30, 6},
      {2, 30, 10 + 30, -1},
      {1, 500, 10 + 30, 1},  // list: x is not read
      {1, -40, 10 + 30, 1},
      {1, 0, 10 - 20, 0},    // up to 24 above the list still hits row 0
      {1, 0, 10 - 25, -1},
      {1, 0, 10 + 7 * 25, -1},
  };
  for (const Case& c : cases) {
    Lay(view, &set, c.mode, 160, 10);
    EXPECT_EQ(view.OnIndex(c.x, c.y), c.index) << c.mode << " " << c.x << "," << c.y;
  }
}

TEST(TextureView, PressChoosesThenAsksForPaste) {
  auto set = Textures(5);
  CMangaTextureView view;
  Lay(view, &set, 0, 160);
  view.OnMouseMove(60, 60, btnLeft);
  EXPECT_EQ(view.PointedIndex(), 4);
  EXPECT_EQ(view.OnMouseDown(60, 60, btnLeft), 1 | (int64_t(4) << 32));
  EXPECT_EQ(view.ActiveIndex(), 4);
  EXPECT_EQ(view.PointedIndex(), -1);
  EXPECT_EQ(view.OnMouseDown(60, 60, btnLeft), 2);
  EXPECT_EQ(view.ActiveIndex(), 4);
  EXPECT_EQ(view.OnMouseDown(10, 10, btnRight), 0);  // only the left button chooses
  EXPECT_EQ(view.OnMouseDown(155, 10, btnLeft), 0);  // outside every cell
  EXPECT_EQ(view.ActiveIndex(), 4);
  EXPECT_EQ(view.OnMouseUp(10, 10, btnLeft), 0);
}

TEST(TextureView, ModesOutsideRangeIgnored) {
  CMangaTextureView view;
  view.SetMode(2);
  view.SetMode(3);
  view.SetMode(-1);
  EXPECT_EQ(view.Mode(), 2);
}

TEST(TextureView, IndexesStayInsideTheSet) {
  auto set = Textures(3);
  CMangaTextureView view;
  Lay(view, &set, 1, 160);
  view.SetActiveIndex(5);
  EXPECT_EQ(view.ActiveIndex(), -1);
  view.SetOnIndex(1);
  view.SetOnIndex(7);
  EXPECT_EQ(view.PointedIndex(), 1);
  view.SetActiveIndex(2);
  set.resize(1);
  view.UpdateTexturePreview();
  EXPECT_EQ(view.ActiveIndex(), -1);
}

TEST(TextureView, ScrollBarFitsRowsOfMode) {
  auto set = Textures(30);
  FakeScrollBar bar;
  CMangaTextureView view;
  view.Initialize(&bar, 0, &set);
  view.SetMode(1);
  view.OnResize(160, 200, 40, 40);
  EXPECT_EQ(bar.Max(), 30 * 25);
  view.SetMode(0);
  view.Draw();
  view.UpdateScrollbar();
  EXPECT_EQ(bar.Max(), 10 * 50);
}

// The window fits the bar on a resize, a mode change or a new group and
// only then redraws: the fit must follow the layout the list is about to
// get, not the one last drawn.
TEST(TextureView, ScrollBarFitsTheNewLayoutBeforeTheRedraw) {
  auto set = Textures(30);
  FakeScrollBar bar;
  CMangaTextureView view;
  view.Initialize(&bar, 0, &set);
  struct Step {
    const char* what;
    int mode, count, width;
    bool enabled;
    int max;
  } steps[] = {
      {"first fit, nothing drawn yet", 0, 30, 160, true, 10 * 50},
      {"normal to catalogue: 6 a line, 5 rows fit", 2, 30, 160, false, 10 * 50},
      {"narrower normal list: 2 a line", 0, 30, 110, true, 15 * 50},
      {"a group of 3", 0, 3, 110, false, 15 * 50},
      {"a group of 40 in catalogue: 4 a line", 2, 40, 110, true, 10 * 25},
  };
  for (const Step& s : steps) {
    set.resize(size_t(s.count));
    view.SetMode(s.mode);
    view.OnResize(s.width, 200, 40, 40);
    EXPECT_EQ(bar.Enabled(), s.enabled) << s.what;
    EXPECT_EQ(bar.Max(), s.max) << s.what;
    if (!s.enabled) {
      EXPECT_EQ(bar.Position(), 0) << s.what;
    }
    const int columns = view.Columns(), rows = view.Rows();
    view.Draw();
    EXPECT_EQ(view.Columns(), columns) << s.what;
    EXPECT_EQ(view.Rows(), rows) << s.what;
  }
}

// Repeating: 1-bit sets only the set bits, 8-bit blends black by the
// value, an empty source changes nothing.
TEST(TextureView, LoopImageRepeatsSource) {
  CImage1 bits(8, 8);
  bits.Fill(TBpp1(0));
  bits.PixelSet(2, 3, TBpp1(1));
  CImage32 target(256, 128);
  target.Fill(Bpp32(0xffffffffu));
  CMangaTextureView::GetLoopImg(&target, &bits);
  int black = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x)
      if (target.PixelGet(x, y).Value() == 0xff000000u) {
        ++black;
        EXPECT_TRUE(x % 8 == 2 && y % 8 == 3) << x << "," << y;
      }
  EXPECT_EQ(black, 32 * 16);

  CImage8 grey(3, 3);
  grey.Fill(TBpp8(0));
  grey.PixelSet(1, 1, TBpp8(255));
  CImage32 g(9, 9);
  g.Fill(Bpp32(0xffffffffu));
  CMangaTextureView::GetLoopImg(&g, &grey);
  EXPECT_EQ(g.PixelGet(7, 4).Value(), 0xff000000u);
  EXPECT_EQ(g.PixelGet(6, 4).Value(), 0xffffffffu);

  CImage32 colour(5, 7);
  colour.Fill(Bpp32(kRed));
  CImage32 c(12, 12);
  c.Fill(Bpp32(0xffffffffu));
  CMangaTextureView::GetLoopImg(&c, &colour);
  EXPECT_TRUE(c.IsFlat(Bpp32(kRed)));
  // Over transparent black (the library's tiled picture starts so) the
  // source comes out as it is, its opacity included.
  CImage32 half(2, 2);
  half.Fill(Bpp32(0x80204060u));
  for (CImage32* source : {&colour, &half}) {
    CImage32 clear(12, 12);
    clear.Fill(Bpp32(0));
    CMangaTextureView::GetLoopImg(&clear, source);
    EXPECT_TRUE(clear.IsFlat(source->PixelGet(0, 0))) << std::hex << clear.PixelGet(7, 7).Value();
  }

  CImage32 empty;
  empty.Free();
  CImage32 same(4, 4);
  same.Fill(Bpp32(0xff00ff00u));
  CMangaTextureView::GetLoopImg(&same, &empty);
  EXPECT_TRUE(same.IsFlat(Bpp32(0xff00ff00u)));
}

TEST(TextureView, PreviewRepeatsActiveTexture) {
  auto set = Textures(2);
  CMangaTextureView view;
  Lay(view, &set, 0, 160);
  view.SetActiveIndex(1);
  view.UpdateTexturePreview();
  const CImage32& p = view.PreviewImage();
  EXPECT_EQ(p.PixelGet(20, 20).Value(), kRed);
  EXPECT_NE(p.PixelGet(0, 0).Value(), kRed);  // the frame
  view.SetActiveIndex(-1);
  view.UpdateTexturePreview();
  EXPECT_NE(p.PixelGet(20, 20).Value(), kRed);
}

// A loop image smaller than the detail square leaves the rest transparent;
// an empty one gives a white detail. Neither reads outside the image.
TEST(TextureView, ListDetailFromSmallOrEmptyLoopImage) {
  CTextureInfo t;
  t.thumbnail.Resize(50, 50);
  t.thumbnail.Fill(Bpp32(kRed));
  t.loopImage.Resize(10, 10);
  t.loopImage.Fill(Bpp32(kRed));
  t.UpdateListImage();
  EXPECT_EQ(t.listPicture.Width(), 25);
  EXPECT_TRUE(t.listPicture.IsFlat(Bpp32(kRed)));
  EXPECT_EQ(t.listDetail.PixelGet(0, 0).Value(), kRed);
  EXPECT_EQ(t.listDetail.PixelGet(24, 24).a, 0);
  EXPECT_EQ(t.listDetail.PixelGet(10, 0).a, 0);

  t.loopImage.Free();
  t.UpdateListImage();
  EXPECT_TRUE(t.listDetail.IsFlat(Bpp32(0xffffffffu)));
}

TEST(TextureView, ListRowsMarkActiveAndName) {
  auto set = Textures(3);
  CMangaTextureView view;
  Lay(view, &set, 1, 160);
  view.SetActiveIndex(1);
  view.Draw();
  const CImage32& img = view.ListImage();
  // Row 1's background carries the highlight; row 0's is white.
  EXPECT_EQ(img.PixelGet(150, 10).Value(), 0xffffffffu);
  EXPECT_NE(img.PixelGet(150, 35).Value(), 0xffffffffu);
  EXPECT_EQ(img.PixelGet(0, 25).Value(), 0xff808080u);  // grey frame
  // The name is drawn in black from x 60.
  bool ink = false;
  for (int x = 60; x < 80; ++x)
    for (int y = 3; y < 22; ++y) ink |= img.PixelGet(x, y).r < 100;
  EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace neet
