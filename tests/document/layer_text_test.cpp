// A text layer takes its balloon's rendering: pixels, colour levels and
// thumbnail follow the new text.
#include <gtest/gtest.h>

#include <string>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/text/text_balloon.h"
#include "engine/image/image32.h"

namespace neet {
namespace {

// Renders the same balloon twice, directly into a plain image and through UpdateText, and requires
// equal pixels.
TEST(LayerText, RenderingReplacesTheColourImageAndItsLevels) {
  CMangaLayer layer;
  ASSERT_TRUE(layer.Initialize(300, 200));
  layer.SetType(layerTypeText);
  // Old content far outside the new rendering must not survive.
  layer.Image32().PixelSet(290, 190, TBpp32{1, 2, 3, 255});

  CTextBalloon balloon;
  balloon.SetFont(L"Noto Sans CJK JP", 128);
  balloon.unit = 1;
  balloon.size = 40;
  balloon.AddLine(L"あいう");
  CImage32 expected;
  // The layer has no owner document, and its rendering is expected to match one made at the
  // default resolution.
  ASSERT_TRUE(balloon.UpdateImage(&expected, CMangaDocumentBase::kDefaultDpi));

  ASSERT_TRUE(UpdateText(&layer, balloon));
  const CImageTile32& image = layer.Image32();
  // The image takes the rendering's size in place of 300 × 200, so the loop below covers every
  // pixel of it.
  ASSERT_EQ(image.Width(), expected.Width());
  ASSERT_EQ(image.Height(), expected.Height());
  int ink = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) {
      ASSERT_EQ(image.PixelGet(x, y).Value(), expected.PixelGet(x, y).Value()) << x << "," << y;
      ink += expected.PixelGet(x, y).a != 0;
    }
  // Without this, two blank renderings would pass as equal.
  EXPECT_GT(ink, 0);
  EXPECT_EQ(layer.Mip32().LevelWidth(1), layer.Mip32().Level(1)->Width());
  // No OnUpdate call is made here, so ink in level 1 shows that UpdateText refreshed the
  // reductions itself.
  int levelInk = 0;
  const CImageTile32* level = layer.Mip32().Level(1);
  for (int y = 0; y < level->Height(); ++y)
    for (int x = 0; x < level->Width(); ++x) levelInk += level->PixelGet(x, y).a != 0;
  EXPECT_GT(levelInk, 0);
}

TEST(LayerText, TextTooLargeToRenderKeepsTheLastPicture) {
  CMangaLayer layer;
  ASSERT_TRUE(layer.Initialize(300, 200));
  layer.SetType(layerTypeText);
  CTextBalloon balloon;
  balloon.SetFont(L"Noto Sans CJK JP", 128);
  balloon.unit = 1;
  balloon.size = 40;
  balloon.AddLine(L"あいう");
  ASSERT_TRUE(UpdateText(&layer, balloon));
  // Recorded after a successful rendering, so the checks at the end compare with a real picture
  // and not the initial 300 × 200 image.
  const int w = layer.Image32().Width(), h = layer.Image32().Height();
  const TBpp32 sample = layer.Image32().PixelGet(w / 2, h / 2);
  // A line far wider than the largest picture.
  balloon.ClearLines();
  // 3000 characters on one line make the width alone too large. UpdateText must then return false
  // and leave size and pixels as they were.
  balloon.AddLine(std::wstring(3000, L'あ'));
  EXPECT_FALSE(balloon.Fits(CMangaDocumentBase::kDefaultDpi));
  EXPECT_FALSE(UpdateText(&layer, balloon));
  EXPECT_EQ(layer.Image32().Width(), w);
  EXPECT_EQ(layer.Image32().Height(), h);
  EXPECT_EQ(layer.Image32().PixelGet(w / 2, h / 2).Value(), sample.Value());
}

// A null layer gives false instead of being dereferenced; the cast gives the null pointer its
// layer type.
TEST(LayerText, NullLayerIsRefused) {
  CTextBalloon balloon;
  EXPECT_FALSE(UpdateText(static_cast<CMangaLayer*>(nullptr), balloon));
}

}  // namespace
}  // namespace neet
