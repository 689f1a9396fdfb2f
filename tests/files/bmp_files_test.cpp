/*
 * Checks the bitmap readers against the BMP Suite's files and the PNG renderings that go with
 * them. OpenBitmapDIB is first held against the renderings, decoded by libpng; its picture then
 * serves as the measure for the tiled readers that a document is opened with. The questionable and
 * bad files go through the same readers, where the bad ones must be refused and leave the images
 * untouched. A last test looks at the header check by itself, with the values it reports for both
 * accepted and refused files.
 */
#include "engine/files/bmp_files.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/text_encoding.h"
#include "engine/image/pixel_helpers.h"
#include "tests/support/test_data.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = testing_support::TestData("bmpsuite");

std::wstring Wide(const fs::path& p) { return utf8_to_unicode(p.string()); }

// A reference rendering as RGBA bytes, loaded with libpng's simplified API.
struct TReference {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Returns false when libpng cannot read the file. The size is filled in last, so after a failure
// it must not be relied on.
bool LoadReference(const fs::path& path, TReference& out) {
  png_image image{};
  // libpng's simplified API wants a zeroed structure with its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
  // Must be set between the two read calls, because the buffer size below is worked out from it: a
  // 10 by 5 image at four bytes a pixel takes 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows without padding, which the pixel index in the comparison
  // counts on.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  return true;
}

// The rendering of every good file (several files share one).
const std::map<std::string, std::string> kGoodRenderings = {
    {"pal1.bmp", "pal1.png"},         {"pal1bg.bmp", "pal1bg.png"},
    {"pal1wb.bmp", "pal1.png"},       {"pal4.bmp", "pal4.png"},
    {"pal4gs.bmp", "pal4gs.png"},     {"pal4rle.bmp", "pal4.png"},
    {"pal8-0.bmp", "pal8.png"},       {"pal8.bmp", "pal8.png"},
    {"pal8gs.bmp", "pal8gs.png"},     {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"pal8os2.bmp", "pal8.png"},      {"pal8rle.bmp", "pal8.png"},
    {"pal8topdown.bmp", "pal8.png"},  {"pal8v4.bmp", "pal8.png"},
    {"pal8v5.bmp", "pal8.png"},       {"pal8w124.bmp", "pal8w124.png"},
    {"pal8w125.bmp", "pal8w125.png"}, {"pal8w126.bmp", "pal8w126.png"},
    {"rgb16-565.bmp", "rgb16-565.png"}, {"rgb16-565pal.bmp", "rgb16-565.png"},
    {"rgb16.bmp", "rgb16.png"},       {"rgb16bfdef.bmp", "rgb16.png"},
    {"rgb24.bmp", "rgb24.png"},       {"rgb24pal.bmp", "rgb24.png"},
    {"rgb32.bmp", "rgb24.png"},       {"rgb32bf.bmp", "rgb24.png"},
    {"rgb32bfdef.bmp", "rgb24.png"},
};

std::vector<fs::path> FilesIn(const char* folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kSuite / folder))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the runs and their failure output in the same
  // order.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads the file through the document opener's road: the header check, then
// the tiled reader of the kind it reports. False when the check or the
// reader refuses.
struct TOpened {
  // Tells, together with the colour flag, which one of the three layers was filled; the others
  // stay empty.
  int bitCount = 0;
  bool colour = false;
  CImageTile32 colourLayer;
  CImageTile8 greyLayer;
  CImageTile1 monoLayer;
};
bool OpenAsDocument(const fs::path& path, TOpened& out) {
  bool compressed = false;
  if (!CheckBitmapHeader(Wide(path), &out.bitCount, &compressed, &out.colour)) return false;
  int dpi = 0;
  switch (out.bitCount) {
    case 24:
      return OpenBitmap24(out.colourLayer, Wide(path), &dpi, nullptr);
    case 8:
      return out.colour ? OpenBitmap8Color(out.colourLayer, Wide(path), &dpi, nullptr)
                        : OpenBitmap8(out.greyLayer, Wide(path), &dpi, nullptr);
    // Stands for one bit: the header check has already turned away depths such as 4, 16 and 32.
    default:
      return OpenBitmap1(out.monoLayer, Wide(path), &dpi, nullptr);
  }
}

TEST(BmpSuite, EveryGoodFileDecodesToItsRendering) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  const std::vector<fs::path> files = FilesIn("g");
  // Catches a rendering row whose file is gone; the lookup in the loop catches a file that has no
  // row.
  ASSERT_EQ(files.size(), kGoodRenderings.size());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto rendering = kGoodRenderings.find(file.filename().string());
    ASSERT_NE(rendering, kGoodRenderings.end());
    TReference ref;
    ASSERT_TRUE(LoadReference(kSuite / "ref" / rendering->second, ref));

    CImage32 picture;
    ASSERT_TRUE(OpenBitmapDIB(picture, Wide(file)));
    ASSERT_EQ(picture.Width(), ref.width);
    ASSERT_EQ(picture.Height(), ref.height);
    // Mismatches are counted, so a badly decoded file gives one failure and not thousands.
    int wrong = 0;
    for (int y = 0; y < ref.height; ++y) {
      for (int x = 0; x < ref.width; ++x) {
        // Widened before multiplying so that the product cannot overflow an int. In an image 10
        // wide, pixel (2, 1) starts at byte (10 + 2) * 4 = 48.
        const uint8_t* e = &ref.rgba[(size_t(y) * ref.width + x) * 4];
        const TBpp32 p = picture.PixelGet(x, y);
        wrong += p.r != e[0] || p.g != e[1] || p.b != e[2] || p.a != 255;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The document opener's road agrees with the picture for every file it
// takes: colour layers hold the picture, grey layers its ink, 1-bit layers
// the darker of the two colours.
TEST(BmpSuite, DocumentReadersAgreeWithThePicture) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  int taken = 0;
  for (const fs::path& file : FilesIn("g")) {
    SCOPED_TRACE(file.filename().string());
    CImage32 picture;
    ASSERT_TRUE(OpenBitmapDIB(picture, Wide(file)));
    TOpened doc;
    // A refusal is no failure here, but the total checked at the end would show if a reader began
    // to turn files away.
    if (!OpenAsDocument(file, doc)) continue;
    ++taken;
    // The 1-bit comparison needs the darker colour, and finding it in the decoded pixels makes the
    // check independent of the palette's order.
    int darkest = 255;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) darkest = std::min(darkest, ARGB2Y(picture.PixelGet(x, y)));
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const TBpp32 p = picture.PixelGet(x, y);
        if (doc.bitCount == 24 || (doc.bitCount == 8 && doc.colour)) {
          wrong += doc.colourLayer.PixelGet(x, y) != p;
        } else if (doc.bitCount == 8) {
          // Ink runs opposite to brightness: a pixel of brightness 200 is held as 55, and white as
          // 0.
          wrong += doc.greyLayer.PixelGet(x, y) != 255 - ARGB2Y2(p);
        } else {
          wrong += doc.monoLayer.PixelGet(x, y) != (ARGB2Y(p) == darkest ? 1 : 0);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  // The uncompressed 1-, 8- and 24-bit files.
  EXPECT_EQ(taken, 16);
}

// Every reader on every questionable and bad file, for the sanitizers; bad
// files must be refused by all of them, leaving the images as they were.
TEST(BmpSuite, QuestionableFilesDecodeOrAreRefusedAndBadOnesAreRefused) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  for (const char* folder : {"q", "b"}) {
    const bool bad = std::string(folder) == "b";
    for (const fs::path& file : FilesIn(folder)) {
      SCOPED_TRACE(file.string());
      // The 3 by 3 size is a marker: if a refused read had touched the picture, its width would no
      // longer be 3.
      CImage32 picture(3, 3);
      const bool read = OpenBitmapDIB(picture, Wide(file));
      if (bad) {
        EXPECT_FALSE(read);
        EXPECT_EQ(picture.Width(), 3);
      } else if (read) {
        EXPECT_GE(picture.Width(), 1);
      }
      TOpened doc;
      const bool opened = OpenAsDocument(file, doc);
      // Fails only when a bad file opens; a questionable one may go either way.
      EXPECT_TRUE(!bad || !opened);
      CImageTile32 tiles;
      int dpi = 7;
      if (bad) {
        // Called directly, without the header check in front, so the readers have to refuse bad
        // files by themselves.
        EXPECT_FALSE(OpenBitmap24(tiles, Wide(file), &dpi, nullptr));
        EXPECT_FALSE(OpenBitmap8Color(tiles, Wide(file), &dpi, nullptr));
        EXPECT_EQ(tiles.Width(), 0);
      }
    }
  }
}

TEST(BmpFiles, CheckBitmapHeaderClassifiesByDepthPaletteAndCompression) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  struct TCase {
    const char* file;
    bool accepted;
    int bitCount;
    bool compressed;
    bool colour;
  };
  // An 8-bit file counts as colour by its palette, so pal8 does and pal8gs does not. The bit-field
  // file rgb32bf is reported as compressed, since its header's compression field is not zero.
  const TCase cases[] = {
      {"pal1.bmp", true, 1, false, false},   {"pal8.bmp", true, 8, false, true},
      {"pal8gs.bmp", true, 8, false, false}, {"rgb24.bmp", true, 24, false, false},
      {"pal8rle.bmp", false, 8, true, false}, {"pal4.bmp", false, 4, false, false},
      {"rgb16.bmp", false, 16, false, false}, {"rgb32bf.bmp", false, 32, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    int bits = -1;
    // Both flags start as the opposite of what is expected, so a value the check failed to write
    // is noticed.
    bool compressed = !c.compressed;
    bool colour = !c.colour;
    EXPECT_EQ(CheckBitmapHeader(Wide(kSuite / "g" / c.file), &bits, &compressed, &colour), c.accepted);
    EXPECT_EQ(bits, c.bitCount);
    EXPECT_EQ(compressed, c.compressed);
    // Depth and compression are checked for refused files too, but the colour flag is compared
    // only when the file is accepted.
    if (c.accepted) {
      EXPECT_EQ(colour, c.colour);
    }
  }
  int bits = -1;
  bool compressed = false, colour = false;
  EXPECT_FALSE(CheckBitmapHeader(Wide(kSuite / "b" / "badplanes.bmp"), &bits, &compressed, &colour));
  EXPECT_FALSE(CheckBitmapHeader(L"/nonexistent/none.bmp", &bits, &compressed, &colour));
}

}  // namespace
}  // namespace neet
