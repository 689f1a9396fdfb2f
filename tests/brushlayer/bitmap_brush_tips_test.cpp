// Tips of bitmap brushes: pictures and packed documents, the one size
// limit for every source, and files that are no picture.
#include "app/brushlayer/bitmap_brush_tips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_writer.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace {

using bitmap_brush_tips::TipRead;

using testing_support::W;

// Writes its source files into a temporary folder. The tips vector is shared by the calls within
// one test, so a later read also shows what happens to earlier results.
class BitmapBrushTipsTest : public ::testing::Test {
 protected:
  // A packed document of w × h with `layers` layers, each with a dot.
  std::wstring Document(const std::string& name, int w, int h, int layers) {
    neet::CMangaEngine doc(nullptr, nullptr);
    EXPECT_TRUE(doc.Initialize(w, h));
    for (int i = 0; i < layers; ++i) {
      int at = -1;
      neet::CMangaLayer* layer = doc.AddLayer32(&at, false);
      EXPECT_NE(layer, nullptr);
      // EXPECT_NE does not end the helper, and the ASSERT forms cannot be used in a function that
      // returns a value, so the loop has to leave before using a null layer.
      if (!layer) break;
      // The modulo keeps the dot inside the canvas when there are more layers than columns.
      layer->Image32().PixelSet(i % w, 0, neet::TBpp32{0, 0, 0, 255});
      layer->OnUpdate();
    }
    const std::wstring path = W(dir.file(name));
    EXPECT_TRUE(neet::SaveZRPProject(&doc, path, true, nullptr));
    return path;
  }
  std::vector<neet::CImage32> tips;
  testing_support::TempDir dir;
};

TEST_F(BitmapBrushTipsTest, PicturesGiveOneTip) {
  neet::CImage32 picture(30, 12);
  // The capital extension checks that the case of the file name does not matter.
  const std::wstring path = W(dir.file("Leaf.PNG"));
  ASSERT_TRUE(neet::SavePng32(path, &picture, nullptr));
  EXPECT_EQ(bitmap_brush_tips::CheckTipSource(path), TipRead::ok);
  ASSERT_EQ(bitmap_brush_tips::ReadTips(path, nullptr, nullptr, tips), TipRead::ok);
  // An ASSERT, because the next check reads tips[0].
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].Width(), 30);
}

TEST_F(BitmapBrushTipsTest, TextRenamedAsAPictureIsNoTip) {
  const std::string path = dir.file("note.png");
  ASSERT_TRUE(testing_support::WriteFileBytes(path, {'n', 'o', 't', 'e', '\n'}));
  // The content decides, not the extension, and the quick check and the full read must agree.
  EXPECT_EQ(bitmap_brush_tips::CheckTipSource(W(path)), TipRead::unsupported);
  EXPECT_EQ(bitmap_brush_tips::ReadTips(W(path), nullptr, nullptr, tips), TipRead::unsupported);
  EXPECT_TRUE(tips.empty());
}

TEST_F(BitmapBrushTipsTest, OneLimitForEverySourceBeforeDecoding) {
  // A header claiming 60000 × 60000: refused without the 14 GB the
  // decoder would ask for.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0,    0,   0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0};
  const std::string huge = dir.file("huge.png");
  // 0xea60 is 60000. The bytes stop right after the header fields, with no pixel data, so the size
  // answer has to come from the header alone.
  ASSERT_TRUE(testing_support::WriteFileBytes(huge, png));
  {
    // The inner block limits the probe to this one read, so files built later do not count.
    testing_support::AllocationProbe probe;
    EXPECT_EQ(bitmap_brush_tips::ReadTips(W(huge), nullptr, nullptr, tips), TipRead::tooLarge);
    // The cap is 16 MiB for a single allocation, far below the 60000 x 60000 x 4 bytes of the
    // decoded picture.
    EXPECT_LT(probe.Largest(), size_t(1) << 24);
  }
  // 2049 is one more than the widest accepted side. With a height of only 4 the area is tiny, so
  // the limit must apply to the side and not to the pixel count.
  neet::CImage32 wide(2049, 4);
  ASSERT_TRUE(neet::SavePng32(W(dir.file("wide.png")), &wide, nullptr));
  EXPECT_EQ(bitmap_brush_tips::CheckTipSource(W(dir.file("wide.png"))), TipRead::tooLarge);

  EXPECT_EQ(bitmap_brush_tips::CheckTipSource(Document("wide.zrp", 2049, 100, 1)), TipRead::tooLarge);
  // Exactly 2048 still passes, which fixes the limit as inclusive.
  EXPECT_EQ(bitmap_brush_tips::ReadTips(Document("edge.zrp", 2048, 8, 1), nullptr, nullptr, tips), TipRead::ok);
  const std::string broken = dir.file("broken.zrp");
  ASSERT_TRUE(testing_support::WriteFileBytes(broken, {'z', 'r', 'i', 'p', 'a', 'c', 'k', 0, 1, 2}));
  EXPECT_EQ(bitmap_brush_tips::CheckTipSource(W(broken)), TipRead::unsupported)
      << "a packed document whose header cannot be read is refused";
}

TEST_F(BitmapBrushTipsTest, PackedDocumentGivesATipPerLayerUpToThirtyTwo) {
  ASSERT_EQ(bitmap_brush_tips::ReadTips(Document("many.zrp", 64, 16, 40), nullptr, nullptr, tips), TipRead::ok);
  // Layers past the thirty-second are left out, and the read still counts as ok.
  EXPECT_EQ(tips.size(), 32u);
  ASSERT_EQ(bitmap_brush_tips::ReadTips(Document("three.zrp", 64, 16, 3), nullptr, nullptr, tips), TipRead::ok);
  // Three and not 35: a read replaces the earlier contents of the vector instead of appending.
  EXPECT_EQ(tips.size(), 3u);
  // With a count of 0 the helper adds no layer and draws no dot. Finding nothing to use is
  // reported as unsupported, not as ok with an empty list.
  EXPECT_EQ(bitmap_brush_tips::ReadTips(Document("blank.zrp", 64, 16, 0), nullptr, nullptr, tips),
            TipRead::unsupported)
      << "a document whose layers are empty gives no tip";
}

}  // namespace
