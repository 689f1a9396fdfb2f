// The layer list's rows, indexes, texts and drawing: the upside-down list,
// folder indentation, the clip mark left of a clipped row, icons by slot,
// the thumbnail cell and the magnified geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/panels/layer_list_text.h"
#include "tests/panels/layer_list_fixture.h"
#include "tests/support/language_scope.h"

namespace neet::layer_list_test {
namespace {

// The fill wherever no row is drawn: an empty list, the gap left of an indented row and the space
// below the last row. Values here are 0xAARRGGBB, as Value() returns them.
constexpr uint32_t kGrey = 0xff808080;
constexpr uint32_t kWhiteArgb = 0xffffffff;

// Reads the image left by the last Draw, so a change to a layer, an icon or the scroll position
// has to be followed by Draw before its pixels are checked.
uint32_t At(const CMangaViewLayer& list, int x, int y) { return list.Image().PixelGet(x, y).Value(); }

// A w × h icon of one opaque colour.
CImage32 Icon(int w, int h, uint32_t argb) {
  CImage32 icon(w, h);
  icon.Fill(Bpp32(argb));
  return icon;
}

// Initialize adds no layers of its own (the fixture appends seven and counts seven), so this
// document has none. A null view has to behave the same way, in drawing as well as in pointing.
TEST_F(LayerListTest, EmptyListIsGreyAndPointsNowhere) {
  CMangaSystem system;
  CMangaEngine empty(nullptr, &system);
  ASSERT_TRUE(empty.Initialize(32, 32));
  CMangaView view;
  view.Initialize(&empty);
  // The cast is needed because the braced list must deduce one element type, and a bare nullptr
  // has a type of its own.
  for (CMangaView* v : {&view, static_cast<CMangaView*>(nullptr)}) {
    list.Draw(v);
    for (int y : {0, 20, 399})
      for (int x : {0, 150, 299}) EXPECT_EQ(At(list, x, y), kGrey);
    // The heights 0 and 39 would lie in the first row if there were one; −1 and 400 lie just
    // outside the list.
    for (int y : {-1, 0, 39, 200, 400}) {
      list.OnMouseMove(v, 10, y);
      EXPECT_EQ(list.CurrentPos(v), -1) << y;
      EXPECT_EQ(list.CurrentRegion(v), CMangaViewLayer::regionNone);
    }
  }
  // Without a view the result is 0, not −1, so it cannot be told from the index of the bottom
  // layer. Callers have to test the view or the entry themselves.
  EXPECT_EQ(list.AbsIndex(nullptr, 3), 0);
}

// Entries count the shown rows from the bottom, absolute indexes count all layers. With the folder
// open, y 100 is row 2 of 7, entry 6 − 2 = 4. With it closed, y 40 is row 1 of 5, entry 4 − 1 = 3,
// which is absolute 5 because the hidden members 3 and 4 are skipped.
TEST_F(LayerListTest, RowsShowTheStackUpsideDown) {
  // Pointer y → entry, and entry → absolute index, with the folder open and
  // closed (its two members disappear from the list).
  struct Case {
    bool open;
    int y, entry, absolute;
  } cases[] = {
      {true, 0, 6, kTop},     {true, 39, 6, kTop},     {true, 40, 5, kFolder}, {true, 100, 4, kClip},
      {true, 279, 0, kBase},  {true, 280, -1, -1},     {false, 40, 3, kFolder}, {false, 80, 2, kMask},
      {false, 199, 0, kBase}, {false, 200, -1, -1},
  };
  for (const Case& c : cases) {
    d.At(kFolder)->SetOpenFolder(c.open);
    list.OnMouseMove(&d.view, 150, c.y);
    EXPECT_EQ(list.CurrentPos(&d.view), c.entry) << c.y << (c.open ? " open" : " closed");
    // Entry −1 has no layer to compare: AbsIndex turns it into 0, as checked below.
    if (c.entry >= 0) {
      EXPECT_EQ(list.AbsIndex(&d.view, c.entry), c.absolute) << c.y;
    }
  }
  // The offset is the distance from the top of the row under the pointer: 93 lies in row 2, which
  // starts at 80, leaving 13.
  int offset = -1;
  list.OnMouseMove(&d.view, 0, 93);
  list.CurrentPos(&d.view, &offset);
  EXPECT_EQ(offset, 13);

  // The last case left the folder closed. It has to be open again for the list to have kRows
  // entries.
  d.At(kFolder)->SetOpenFolder(true);
  EXPECT_EQ(list.AbsIndex(&d.view, -1), 0);
  EXPECT_EQ(list.AbsIndex(&d.view, kRows), kRows) << "past the list: the layer count";
  // UIIndex maps back from an absolute index to its position among the shown ones. An empty list
  // or a negative index gives −1, a listed index its position, and 3, which is not listed, gives
  // 3, one past the last position.
  struct Ui {
    std::vector<int> indices;
    int absolute, position;
  } ui[] = {{{}, 2, -1}, {{0, 2, 5}, -1, -1}, {{0, 2, 5}, 5, 2}, {{0, 2, 5}, 3, 3}};
  for (const Ui& u : ui) EXPECT_EQ(CMangaViewLayer::UIIndex(u.indices, u.absolute), u.position) << u.absolute;
}

TEST_F(LayerListTest, ScrolledListShowsLaterRows) {
  EXPECT_FALSE(bar.Enabled()) << "seven rows fit into 400 pixels";
  // At 100 pixels the 280 pixels of rows no longer fit. The page is the height plus one, so the
  // last position is 280 − 101 = 179.
  list.OnResize(&d.view, kWidth, 100);
  EXPECT_TRUE(bar.Enabled());
  EXPECT_EQ(bar.Max(), 7 * 40);
  EXPECT_EQ(bar.Page(), 101);
  // A position far past the end; the check comes after another OnResize, which has to leave it
  // within range.
  bar.SetPosition(1000);
  list.OnResize(&d.view, kWidth, 100);
  EXPECT_EQ(bar.Position(), 7 * 40 - 101) << "pulled back to the last page";
  bar.SetPosition(50);
  list.OnMouseMove(&d.view, 150, 0);
  EXPECT_EQ(list.CurrentPos(&d.view), 5) << "list pixel 50 is row 1";
  list.Draw(&d.view);
  EXPECT_EQ(At(list, 299, 29), 0xff000000u) << "row 1's outline ends at list pixel 79";
  // All rows fit again, yet Draw still follows the bar's position. With 50 scrolled off, y 231 is
  // list pixel 281, past the rows' end at 280.
  list.OnResize(&d.view, kWidth, kHeight);
  bar.SetPosition(50);
  list.Draw(&d.view);
  EXPECT_EQ(At(list, 299, 231), kGrey) << "below the last row";
}

// A clipped row is moved right by the folder indentation and then by the width of the clip mark,
// which is drawn into the gap this opens.
TEST_F(LayerListTest, ClippedRowInFolderIsIndentedWithTheClipMark) {
  const CImage32 clip = Icon(9, 10, 0xff00ff00);
  list.SetClipIcon(clip);
  list.Draw(&d.view);
  const int Y = 2 * 40;  // the clipped layer's row
  EXPECT_EQ(At(list, 30, Y), 0xff000000u) << "the row starts at 20 + 10";
  EXPECT_EQ(At(list, 29, Y + 5), kGrey);
  EXPECT_EQ(At(list, 20, Y + 40), 0xff000000u) << "the unclipped member starts at 20";
  // Multiplied onto the grey gap at (5 + 20 − 10 / 2, row top + 18).
  EXPECT_EQ(At(list, 20, Y + 18), 0xff008000u);
  // The 9 × 10 icon covers x 20 to 28 and y 18 to 27, so this is its far corner; the next two
  // checks lie just outside it. Multiplying pure green onto grey 0x80 keeps only the green
  // channel, at 0x80.
  EXPECT_EQ(At(list, 28, Y + 27), 0xff008000u);
  EXPECT_EQ(At(list, 19, Y + 18), kGrey);
  EXPECT_EQ(At(list, 20, Y + 17), kGrey);
  EXPECT_EQ(At(list, 0, 0), 0xff000000u) << "top-level rows start at 0";
}

TEST_F(LayerListTest, RowCells) {
  // Icons of their own colours; the row geometry at magnification 1 with a
  // 36-pixel thumbnail box: kind icon at (86, 24), draft icon at
  // (W − 15, 2), lock icon at (33, 14), thumbnail at (40, 2).
  const CImage32 kind = Icon(11, 11, 0xff112233), pin0 = Icon(16, 40, 0xff00ffff), pin1 = Icon(16, 40, 0xffff00ff);
  list.SetLayerIcon(&kind, CMangaViewLayer::iconColour);
  list.SetPinIcon(&pin0, 0);
  list.SetPinIcon(&pin1, 1);
  list.SetDraftIcon(Icon(12, 12, 0xff445566));
  list.SetLockIcon(Icon(9, 14, 0xff778899));
  // Out of range: ignored.
  list.SetLayerIcon(&pin0, CMangaViewLayer::kLayerIconCount);
  list.SetPinIcon(&kind, -1);

  // "Base" is made hidden so that its eye cell stays empty, while "Tone" remains visible for
  // comparison.
  CMangaLayer& base = *d.At(kBase);
  base.SetDraft(true);
  base.SetLocked(true);
  base.SetVisible(false);
  // The fixture cleared the thumbnails, so UpdateThumb has to follow the painting for Draw to find
  // the new pixels in them.
  testing_flatten::Paint(&base, 64, 64, 0xff0000ff);
  base.UpdateThumb();
  CMangaLayer& tone = *d.At(kTone);
  // For an 8-bit layer 255 is full coverage, so the thumbnail shows the layer's red undiluted.
  testing_flatten::Paint(&tone, 64, 64, 255);
  tone.UpdateThumb();
  list.Draw(&d.view);

  const int base0 = 6 * 40, tone0 = 5 * 40;
  EXPECT_EQ(At(list, 86, base0 + 24), 0xff112233u) << "kind icon";
  EXPECT_EQ(At(list, 96, base0 + 34), 0xff112233u);
  EXPECT_EQ(At(list, kWidth - 15, base0 + 2), 0xff445566u) << "draft icon";
  EXPECT_EQ(At(list, 33, base0 + 14), 0xff778899u) << "lock icon";
  EXPECT_EQ(At(list, 41, base0 + 3), 0xff0000ffu) << "32-bit thumbnail";
  EXPECT_EQ(At(list, 41, tone0 + 3), 0xffff0000u) << "8-bit thumbnail: coverage of the layer colour";
  EXPECT_EQ(At(list, 20, base0 + 5), 0xffff00ffu) << "other layers show pin 1";
  EXPECT_EQ(At(list, 20, 5), 0xff00ffffu) << "the active layer shows pin 0";

  // The eye of visible layers only; the swatch of grey and bit layers whose
  // colour is not black.
  EXPECT_EQ(At(list, 10, base0 + 20), kWhiteArgb);
  EXPECT_NE(At(list, 10, tone0 + 20), kWhiteArgb);
  // The swatch is k pixels wide and sits 4 in from the right and bottom edges: x 300 − 4 − 10 =
  // 286, y 40 − 10 − 4 = 26 within the row. The rim is one pixel further out.
  const int k = 10, xs = kWidth - 4 - k;
  EXPECT_EQ(At(list, xs, tone0 + 40 - k - 4), 0xffff0000u) << "swatch";
  EXPECT_EQ(At(list, xs - 1, tone0 + 40 - k - 5), kGrey) << "its rim";
  EXPECT_NE(At(list, xs, 4 * 40 + 40 - k - 4), 0xffff0000u) << "the mask layer is black: no swatch";

  // The active row in the highlight colour at 128 right of the eye column;
  // other rows white there.
  CImage32 expected(1, 1);
  expected.Fill(Bpp32(kWhiteArgb));
  expected.Fill(Bpp32(UIColorHighlight()), 128);
  // Pin 0 would cover the highlight at x 25, so its slot is emptied before the background is
  // sampled.
  list.SetPinIcon(nullptr, 0);
  list.Draw(&d.view);
  EXPECT_EQ(At(list, 25, 5), expected.PixelGet(0, 0).Value());
  EXPECT_EQ(At(list, 200, 5), expected.PixelGet(0, 0).Value());
  EXPECT_EQ(At(list, 200, 40 + 5), kWhiteArgb);
}

// Slot 0 is the open folder and slot 1 the closed one. The icon's corner lies at (36, 40), the top
// of row 1, and the samples at +20 hit its middle.
TEST_F(LayerListTest, FolderIconsShowTheFolderState) {
  list.SetFolderIcon(Icon(41, 41, 0xff00aa00), 0);
  CImage32 closed = Icon(41, 41, 0xffaa0000);
  closed.PixelSet(0, 0, Bpp32(0xff0000ff));  // the key colour stays transparent
  list.SetFolderIcon(closed, 1);
  // Black, so that a write landing in one of the two real slots would show up in the colour checks
  // below.
  list.SetFolderIcon(Icon(41, 41, 0xff000000), 2);  // no such slot
  list.Draw(&d.view);
  EXPECT_EQ(At(list, 36 + 20, 40 + 20), 0xff00aa00u);
  d.At(kFolder)->SetOpenFolder(false);
  list.Draw(&d.view);
  EXPECT_EQ(At(list, 36 + 20, 40 + 20), 0xffaa0000u);
  EXPECT_NE(At(list, 36, 40), 0xff0000ffu);
}

TEST_F(LayerListTest, RowTexts) {
  // The mode and mask names depend on the interface language, so English is fixed for the length
  // of the test.
  LanguageScope english(ML_ENGLISH);
  CMangaLayer& tone = *d.At(kTone);
  CMangaLayer& base = *d.At(kBase);
  CMangaLayer& mask = *d.At(kMask);
  EXPECT_EQ(LayerCompactText(tone), L"Tone (8bpp/60L)");
  EXPECT_EQ(LayerDetailLine1(tone), L"Tone [100% 60L]");
  EXPECT_EQ(LayerCompactText(mask), L"Mask (Mask)");
  EXPECT_EQ(LayerDetailLine2(mask), L"Mask " + std::to_wstring(mask.SizeView()) + L"KB");
  mask.SetMaskingType(1);
  // "Mask (Invert)" has 13 characters; cutting there leaves out the size that follows.
  EXPECT_EQ(LayerDetailLine2(mask).substr(0, 13), L"Mask (Invert)");
  EXPECT_EQ(LayerCompactText(*d.At(kFolder)), L"Folder");
  EXPECT_EQ(LayerDetailLine2(*d.At(kFolder)), L"Normal") << "folders show no size";

  // Opacity is a percentage of 255, rounded down: 128 gives 50, 3 gives 1, and 254 gives 99
  // although it is 99.6. Mode 12 stands for a value without a name, which yields an empty text.
  struct Case {
    TLayerType type;
    TLayerMode mode;
    uint8_t alpha;
    const wchar_t* compact;
    const wchar_t* line1;
    const wchar_t* mode2;
  } cases[] = {
      {layerType32, layerModeNormal, 128, L"Base (32bpp)", L"Base [50%]", L"Normal"},
      {layerType8, layerModeMul, 255, L"Base (8bpp)", L"Base [100%]", L"Multiply"},
      {layerType1, layerModeBurn, 0, L"Base (1bpp)", L"Base [0%]", L"Burn"},
      {layerTypeVector, layerModeAdd, 3, L"Base (Vector)", L"Base [1%]", L"Add/Emission"},
      {layerTypeText, TLayerMode(12), 254, L"Base", L"Base [99%]", L""},
  };
  for (const Case& c : cases) {
    base.SetType(c.type);
    base.SetMode(c.mode);
    base.SetAlpha(c.alpha);
    EXPECT_EQ(LayerCompactText(base), c.compact);
    EXPECT_EQ(LayerDetailLine1(base), c.line1);
    const std::wstring size = base.TypeBitmap() ? L" " + std::to_wstring(base.SizeView()) + L"KB" : L"";
    EXPECT_EQ(LayerDetailLine2(base), c.mode2 + size);
  }

  // Two materials put their count behind the name; the texts above, taken before any were added,
  // have no such suffix.
  CMangaLayerOverlayProp prop;
  ASSERT_NE(base.Materials().AddImg(Icon(4, 4, 0xff000000), prop, false), nullptr);
  ASSERT_NE(base.Materials().AddImg(Icon(4, 4, 0xff000000), prop, false), nullptr);
  EXPECT_EQ(LayerListName(base), L"Base @2");
}

TEST_F(LayerListTest, TextsAreDrawnInTheRow) {
  list.SetDetailView(false);
  list.Draw(&d.view);
  // Counts the pixels that are not white, with x1 and y1 excluded. This only works on a row with a
  // white background, hence "Base" and not the active "Top", whose highlight would count as ink.
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(list, x, y) != kWhiteArgb;
    return n;
  };
  const int base0 = 6 * 40;
  EXPECT_GT(inked(86, base0 + 13, 200, base0 + 30), 20) << "the compact line at y 13";
  // Detail rows start their first line at y 6, so an empty strip here shows that the compact
  // layout was used.
  EXPECT_EQ(inked(86, base0 + 1, 200, base0 + 10), 0);
  list.SetDetailView(true);
  list.Draw(&d.view);
  EXPECT_GT(inked(86, base0 + 6, 200, base0 + 18), 20) << "line 1 at y 6";
  EXPECT_GT(inked(104, base0 + 26, 200, base0 + 38), 20) << "line 2 at (104, 25)";
}

// A whole page pasted as a name: the row shows what it shows of the name's
// start, drawn only as far as the row reaches (the time a redraw takes is
// measured in bench/panels_bench.cpp).
TEST_F(LayerListTest, APageLongNameDrawsOnlyWhatShows) {
  const std::wstring page(32767, L'W');
  auto pixels = [&] {
    std::vector<uint32_t> v;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) v.push_back(At(list, x, y));
    return v;
  };
  for (bool detail : {false, true}) {
    SCOPED_TRACE(detail ? "detail rows" : "compact rows");
    list.SetDetailView(detail);
    // A hundred W are wider than the row already.
    for (int i = 0; i < kRows; ++i) d.At(i)->SetName(page.substr(0, 100));
    list.Draw(&d.view);
    const std::vector<uint32_t> start = pixels();
    for (int i = 0; i < kRows; ++i) d.At(i)->SetName(page);
    list.Draw(&d.view);
    EXPECT_EQ(pixels(), start);
  }
}

// Each base length is scaled and truncated by itself before any sum: 41 × 1.5 = 61.5 becomes 61.
// Positions are then built from the truncated terms, which can differ by a pixel from scaling the
// total.
TEST_F(LayerListTest, MagnifiedGeometryTruncatesEachTerm) {
  // The magnification is global; TearDown puts it back to 1. It is set before the icons because
  // the setters scale them on the way in.
  SetUIMag(1.5);
  EXPECT_EQ(CMangaViewLayer::H(), 60);
  EXPECT_EQ(CMangaViewLayer::VISIBLE_W(), 30);
  EXPECT_EQ(CMangaViewLayer::LINK_W(), 24);
  EXPECT_EQ(CMangaViewLayer::FOLDER_W(), 61);
  EXPECT_EQ(CMangaViewLayer::CLIP_W(), 15);

  // Regions of the folder row (L = 0) and of the clipped row (L = 30 + 15).
  struct Case {
    int row, x, region;
  } cases[] = {
      {1, 29, CMangaViewLayer::regionVisibility}, {1, 30, CMangaViewLayer::regionLink},
      {1, 53, CMangaViewLayer::regionLink},       {1, 54, CMangaViewLayer::regionFolder},
      {1, 114, CMangaViewLayer::regionFolder},    {1, 115, CMangaViewLayer::regionBody},
      {2, 44, CMangaViewLayer::regionIndent},     {2, 45, CMangaViewLayer::regionVisibility},
      {2, 99, CMangaViewLayer::regionBody},
  };
  // In the folder row the link column ends at 30 + 24 = 54 and the folder cell at 54 + 61 = 115.
  // The clipped row has no folder cell, so its body starts at 45 + 54 = 99.
  for (const Case& c : cases) {
    list.OnMouseMove(&d.view, c.x, c.row * 60 + 30);
    EXPECT_EQ(list.CurrentRegion(&d.view), c.region) << c.row << ", " << c.x;
  }

  const CImage32 pin = Icon(16, 40, 0xff00ffff);
  list.SetPinIcon(&pin, 1);
  list.SetLockIcon(Icon(9, 14, 0xff778899));
  list.SetClipIcon(Icon(9, 10, 0xff00ff00));
  list.SetFolderIcon(Icon(41, 41, 0xff00aa00), 0);
  // 9 × 1.5 = 13.5 is cut to 13, while 14 × 1.5 is exactly 21.
  EXPECT_EQ(list.LockIcon().Width(), 13);
  EXPECT_EQ(list.LockIcon().Height(), 21);
  EXPECT_EQ(list.ClipIcon().Width(), 13);
  EXPECT_EQ(list.FolderIcon(0).Width(), 61);
  d.At(kBase)->SetLocked(true);
  // Seven rows of 60 take 420 pixels; in the fixture's 400 the lower part of "Base" would be
  // missing from the image.
  list.OnResize(&d.view, kWidth, 500);
  list.Draw(&d.view);
  const int base0 = 6 * 60;
  // s(20) + s(16) − s(3) = 30 + 24 − 4 = 50 (not trunc(33 × 1.5) = 49).
  EXPECT_EQ(At(list, 50, base0 + 21), 0xff778899u);
  EXPECT_NE(At(list, 49, base0 + 21), 0xff778899u);
  // The unscaled pin spans x 30 to 45 and 40 rows, so this is its last pixel. Scaled to 24 × 60,
  // it would also cover the next point, at row 41.
  EXPECT_EQ(At(list, 45, base0 + 39), 0xff00ffffu) << "the pin keeps its 16 × 40";
  EXPECT_NE(At(list, 45, base0 + 41), 0xff00ffffu);
  EXPECT_EQ(At(list, 0, base0 + 59), 0xff000000u) << "row outline at the bottom of a 60-pixel row";
  // The clip mark at s(5) + s(20) − s(10) / 2 = 7 + 30 − 7, row top + 27.
  EXPECT_EQ(At(list, 30, 2 * 60 + 27), 0xff008000u);
  // The first column left of the mark is still bare gap, which fixes its left edge at exactly 30.
  EXPECT_EQ(At(list, 29, 2 * 60 + 27), kGrey);
}

}  // namespace
}  // namespace neet::layer_list_test
