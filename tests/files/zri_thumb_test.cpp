// Thumbnails and summaries of layered documents, read without the layers.
#include "engine/files/zri_thumb.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_writer.h"
#include "engine/image/image32.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::TempDir;
using testing_zri::W;

// The bytes carry no terminating zero, so a reader given this vector has to stop at its size.
std::vector<char> Text(const std::string& xml) { return std::vector<char>(xml.begin(), xml.end()); }

TEST(ZRIThumb, SavedDocumentGivesItsSizeAndThumbnail) {
  TempDir dir;
  const std::string xml = dir.file("t.zri"), bin = dir.file("t.zribin");
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(1000, 200, layerType32));
  ASSERT_TRUE(SaveZRIProject(&doc, W(xml), true, nullptr));
  // The real size of the .zribin goes in as the expected length. Adding one to it below makes
  // OpenZRIThumb refuse the same pair of files.
  const int64_t length = int64_t(GetFileSize(W(bin)));

  CImage32 image;
  int w = 0, h = 0;
  ASSERT_TRUE(OpenZRIThumb(&image, W(xml), W(bin), 0, length, &w, &h));
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(image.Width(), 256);
  // The longer side becomes 256 and the other follows in proportion: 200 × 256 / 1000 = 51.2, cut
  // to 51.
  EXPECT_EQ(image.Height(), 51);
  EXPECT_EQ(image.PixelAddress(3, 3)->a, 255);  // the white background

  EXPECT_FALSE(OpenZRIThumb(&image, W(xml), W(bin), 0, length + 1, &w, &h));

  const auto bytes = testing_support::ReadFileBytes(xml);
  CImage32 fast;
  // The fast form takes XML that is already in memory and accepts the length that the call above
  // refused, so a mismatch there does not stop it.
  ASSERT_TRUE(OpenZRIThumbFast(&fast, std::vector<char>(bytes.begin(), bytes.end()), W(bin), 0, length + 1, &w, &h));
  EXPECT_EQ(fast.Width(), 256);
  EXPECT_EQ(std::memcmp(fast.PixelAddress(0, 0), image.PixelAddress(0, 0), 256 * 51 * 4), 0);
}

TEST(ZRIThumb, ThumbnailLargerThanItsChunkIsRefused) {
  TempDir dir;
  const std::string bin = dir.file("t.zribin");
  {
    // The block ends the encoder's life before the readers open the same file.
    CPackerEncode out;
    ASSERT_TRUE(out.Open(W(bin)));
    // 4 × 4 pixels of 4 bytes make 64 bytes, all 0x11, so whichever channel is read back has that
    // value.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x11);
    ASSERT_TRUE(out.AddData(pixels.data(), int32_t(pixels.size()), "thumb", 1));
    ASSERT_TRUE(out.Save());
  }
  struct Case {
    const char* thumb;
    bool ok;
  };
  // -4 × -4 × 4 is again 64, the stored size, so the sides must be checked one by one and not
  // through their product.
  const Case cases[] = {
      {"width=\"4\" height=\"4\"", true},
      {"width=\"4\" height=\"5\"", false},  // 80 bytes claimed, 64 stored
      {"width=\"4097\" height=\"1\"", false},
      {"width=\"0\" height=\"4\"", false},
      {"width=\"-4\" height=\"-4\"", false},
      {"width=\"four\" height=\"4\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thumb);
    const std::string xml = std::string("<Zarnip width=\"9\" height=\"8\"><Thumb bin=\"thumb\" ") + c.thumb +
                            "/></Zarnip>";
    CImage32 image;
    int w = 0, h = 0;
    EXPECT_EQ(OpenZRIThumbFast(&image, Text(xml), W(bin), 0, 0, &w, &h), c.ok);
    // The document's own size is delivered even when the thumbnail is refused.
    EXPECT_EQ(w, 9);
    if (c.ok) {
      EXPECT_EQ(image.PixelAddress(3, 3)->b, 0x11);
    }
  }
  CImage32 image;
  int w = 0, h = 0;
  // Well-formed XML without a Thumb element fails, and so does XML that breaks off.
  EXPECT_FALSE(OpenZRIThumbFast(&image, Text("<Zarnip width=\"1\" height=\"1\"/>"), W(bin), 0, 0, &w, &h));
  EXPECT_FALSE(OpenZRIThumbFast(&image, Text("<Zarnip"), W(bin), 0, 0, &w, &h));
}

TEST(ZRIThumb, DocumentInfoCountsLayersAndTemplates) {
  CZRIDocumentInfo info;
  EXPECT_EQ(info.dpi, 600);
  // Type names must match exactly. "Comic" is no template, and the layer typed "vector " with a
  // trailing space counts as a layer while its template does not: 3 layers, 2 templates.
  ASSERT_TRUE(info.OpenText(Text(
      "<Zarnip width=\"10\" height=\"20\"><Layers>"
      "<Layer type=\"vector\"><S type=\"comic\" innerWidth=\"1\"/><S type=\"Comic\"/>"
      "<S type=\"comic\" innerWidth=\"182\" open=\"true\"/></Layer>"
      "<Layer type=\"vector \"><S type=\"comic\"/></Layer><Layer type=\"32bpp\"/></Layers></Zarnip>")));
  EXPECT_EQ(info.width, 10);
  EXPECT_EQ(info.height, 20);
  EXPECT_EQ(info.dpi, 0);  // absent in the file
  EXPECT_EQ(info.layerCount, 3);
  EXPECT_EQ(info.templateCount, 2);
  EXPECT_EQ(info.comicTemplate.innerWidth, 182) << "the last template wins";
  EXPECT_TRUE(info.comicTemplate.open);
  EXPECT_FALSE(info.OpenText(Text("<Zarnip width=\"x\"/>")));
  EXPECT_FALSE(info.OpenText(Text("<Other/>")));
  // Clear brings back the defaults, among them the 600 dpi that the read had replaced with 0.
  info.Clear();
  EXPECT_EQ(info.dpi, 600);
  EXPECT_EQ(info.width, 1);
}

}  // namespace
}  // namespace neet
