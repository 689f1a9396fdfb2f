// The layer property dialog's drawing and mapping without a window, and the
// screen-tone controls' mapping shared by both layer dialogs.
#include "app/brushlayer/layer_halftone_choice.h"
#include "app/brushlayer/layer_property_draw.h"

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "tests/document/flatten_support.h"

namespace {

using neet::testing_flatten::Append;

TEST(HalftoneChoiceTest, ControlsToScreen) {
  struct Case {
    bool checked;
    int index;
    const wchar_t* text;
    bool valid;
    neet::THalftoneType type;
    int lines;
  };
  // Without the check mark the type is none whatever the index, and text that is no number falls
  // back to the 70 passed below. With it, such text gives no result at all, and an index of -1
  // counts as circle. Spaces around the number are accepted, but a digit outside ASCII is not.
  const Case cases[] = {
      {false, 1, L"60", true, neet::halftoneNone, 60},  {true, 0, L"60", true, neet::halftoneCircle, 60},
      {true, 1, L"45", true, neet::halftoneXLine, 45},  {true, 2, L" 30 ", true, neet::halftoneYLine, 30},
      {true, -1, L"4", true, neet::halftoneCircle, 4},  {true, 0, L"", false, neet::halftoneNone, 0},
      {true, 0, L"abc", false, neet::halftoneNone, 0},  {false, 0, L"4x", true, neet::halftoneNone, 70},
      {false, 2, L"", true, neet::halftoneNone, 70},
      {true, 0, L"\u0664", false, neet::halftoneNone, 0},
  };
  for (const Case& c : cases) {
    const auto choice = HalftoneFromControls(c.checked, c.index, c.text, 70);
    ASSERT_EQ(choice.has_value(), c.valid) << c.index << " " << c.checked;
    // A refused input has no value to look into.
    if (!c.valid) continue;
    EXPECT_EQ(choice->type, c.type);
    EXPECT_EQ(choice->lines, c.lines);
  }
}

TEST(HalftoneChoiceTest, ScreenToControlsRoundTrips) {
  for (neet::THalftoneType type : {neet::halftoneNone, neet::halftoneCircle, neet::halftoneXLine, neet::halftoneYLine}) {
    // A screen of type none maps to an unchecked box but still fills in the line count, so 55
    // shows for each type.
    const THalftoneControls controls = HalftoneToControls(type, 55);
    EXPECT_EQ(controls.lineText, L"55");
    const auto back = HalftoneFromControls(controls.checked, controls.typeIndex, controls.lineText, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, type);
  }
}

TEST(LayerPropertyDrawTest, ColourLabels) {
  // Density is the share of black, rounded down: (255 − 128) × 100 / 255 = 49.8 gives 49. It
  // appears only when the three channels are equal, so a blue of 129 below leaves it empty.
  auto grey = layer_property::ColourLabels(true, neet::Bpp32(0xff808080u));
  EXPECT_EQ(grey.r, L"R : 128");
  EXPECT_EQ(grey.b, L"B : 128");
  EXPECT_EQ(grey.density, L"[ 49 % ]");
  EXPECT_EQ(layer_property::ColourLabels(true, neet::Bpp32(0xff808081u)).density, L"");
  EXPECT_EQ(layer_property::ColourLabels(true, neet::Bpp32(0xff000000u)).density, L"[ 100 % ]");
  auto none = layer_property::ColourLabels(false, neet::Bpp32(0xff808080u));
  EXPECT_EQ(none.g, L"G : ---");
  EXPECT_EQ(none.density, L"");
  EXPECT_EQ(layer_property::AlphaText(128), L"50%");
  EXPECT_EQ(layer_property::EdgeWidthText(0, 3), L"-");
  EXPECT_EQ(layer_property::EdgeWidthText(1, 3), L"3 px");
  EXPECT_EQ(layer_property::EdgeAlphaText(2, 255), L"100 %");
}

TEST(LayerPropertyDrawTest, ThumbSidesNeverVanish) {
  int w = 0, h = 0;
  // The picture is fitted into 199 × 216. At a height of 216 the width would be 216 / 32760, which
  // truncates to 0, so each side is held at 1 or more.
  layer_property::ThumbSize(1, 32760, &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 216);
  layer_property::ThumbSize(32760, 1, &w, &h);
  EXPECT_EQ(w, 199);
  EXPECT_EQ(h, 1);
  layer_property::ThumbSize(0, 0, &w, &h);
  EXPECT_GE(w, 1);
  EXPECT_GE(h, 1);
}

struct PlainDoc {
  neet::CMangaSystem system;
  neet::CMangaEngine doc{nullptr, &system};
  PlainDoc() { EXPECT_TRUE(doc.Initialize(64, 64)); }
};

// True only for a clear red. White and black both fail, so an untouched thumbnail does not pass
// for a frame.
bool Reddish(neet::TBpp32 p) { return p.r > 200 && p.g < 120 && p.b < 120; }

TEST(LayerPropertyDrawTest, CanvasFrameOnlyForMovedOrResizedLayers) {
  PlainDoc d;
  neet::CMangaLayer* layer = Append(d.doc, neet::layerType32, 1);
  layer->ResizeThumb();
  neet::CImage32 thumb;
  layer_property::BuildThumb(layer, 64, 64, thumb);
  ASSERT_EQ(thumb.Width(), 199);
  // A layer that covers the canvas exactly gets no frame, so no pixel may be red.
  for (int y = 0; y < thumb.Height(); ++y)
    for (int x = 0; x < thumb.Width(); ++x) ASSERT_FALSE(Reddish(thumb.PixelGet(x, y))) << x << "," << y;
  EXPECT_EQ(layer_property::OffsetText(0, 0), L"");

  layer->SetOffset(-20, 35);
  layer_property::BuildThumb(layer, 64, 64, thumb);
  // The canvas lies at (20, −35) of the layer: trunc(20 × 199 / 64) = 62.
  EXPECT_TRUE(Reddish(thumb.PixelGet(62, 0)));
  // The canvas ends at row −35 + 64 = 29 of the layer, about row 90 of the thumbnail. Rows 0 and
  // 50 therefore both lie on its left edge, while column 30 is outside it.
  EXPECT_TRUE(Reddish(thumb.PixelGet(62, 50)));
  EXPECT_FALSE(Reddish(thumb.PixelGet(30, 50)));
  EXPECT_EQ(layer_property::OffsetText(-20, 35), L"ofsx:-20 ofsy:35");
}

TEST(LayerPropertyDrawTest, GreyAndFolderThumbnails) {
  PlainDoc d;
  neet::CMangaLayer* grey = Append(d.doc, neet::layerType8, 1);
  // Red, so that a thumbnail drawn in the layer's colour would fail the check for black.
  grey->SetColor(neet::Bpp32(0xffff0000u));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) grey->Image8().PixelSet(x, y, neet::TBpp8(255));
  grey->OnUpdate();
  neet::CImage32 thumb;
  layer_property::BuildThumb(grey, 64, 64, thumb);
  // Coverage in black whatever the layer colour, white where empty.
  EXPECT_EQ(thumb.PixelGet(10, 100).Value() & 0xffffff, 0u);
  EXPECT_EQ(thumb.PixelGet(190, 100).Value(), 0xffffffffu);
  // A folder has no pixels of its own, and its thumbnail is plain white.
  neet::CMangaLayer* folder = Append(d.doc, neet::layerTypeFolder, 2);
  layer_property::BuildThumb(folder, 64, 64, thumb);
  EXPECT_EQ(thumb.PixelGet(100, 100).Value(), 0xffffffffu);
}

TEST(LayerPropertyDrawTest, PreviewPointsFollowTheLayersPlace) {
  PlainDoc d;
  neet::CMangaLayer* layer = Append(d.doc, neet::layerType32, 1);
  // The preview is 17 rows taller than the thumbnail. Centring puts 9 of them above it, hence ty =
  // 9, and leaves 8 below.
  neet::CImage32 thumb(199, 199), preview(199, 216);
  int tx = 0, ty = 0;
  layer_property::DrawPreview(preview, thumb, &tx, &ty);
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, 9);
  int x = 0, y = 0;
  // The point just past the thumbnail's last pixel maps to the layer's far corner: 199 × 64 / 199
  // = 64.
  layer_property::PreviewToDocument(tx + 199, ty + 199, tx, ty, 199, 199, *layer, &x, &y);
  EXPECT_EQ(x, 64);
  EXPECT_EQ(y, 64);
  // The layer's offset is added after scaling: 100 + 100 × 64 / 199 = 132 and 50 + 50 × 64 / 199 =
  // 66, both divisions truncated.
  layer->SetOffset(100, 50);
  layer_property::PreviewToDocument(tx + 100, ty + 50, tx, ty, 199, 199, *layer, &x, &y);
  EXPECT_EQ(x, 100 + 100 * 64 / 199);
  EXPECT_EQ(y, 50 + 50 * 64 / 199);
}

}  // namespace
