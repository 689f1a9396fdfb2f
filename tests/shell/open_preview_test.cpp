#include "app/shell/open_preview.h"

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_decoder.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiled_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/qt/qt_file_dialogs.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/support/allocation_probe.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPng = fs::path(ZARNIP_TESTDATA) / "pngsuite";
const fs::path kBmp = fs::path(ZARNIP_TESTDATA) / "bmpsuite";

bool EncodeJpeg(neet::CImage32* image, void** data, int* size) {
  unsigned char* bytes = nullptr;
  if (!neet::SaveJpegStream(image, 90, &bytes, size)) return false;
  *data = bytes;
  return true;
}

// A small JPEG whose frame header promises side × side pixels, padded so that
// its length is plausible for that size: decoding it would allocate and fill
// the whole promised picture.
std::string BloatedJpeg(int side) {
  neet::CImage32 small;
  small.Resize(16, 16);
  small.Fill(neet::Bpp32(0xFFFF0000u));
  unsigned char* data = nullptr;
  int size = 0;
  if (!neet::SaveJpegStream(&small, 90, &data, &size)) return {};
  std::string bytes(reinterpret_cast<const char*>(data), size_t(size));
  std::free(data);
  const size_t frame = bytes.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  const char sides[4] = {char(side >> 8), char(side & 255), char(side >> 8), char(side & 255)};
  bytes.replace(frame + 5, 4, sides, 4);
  bytes.insert(bytes.size() - 2, std::string(size_t(side) * side / 2048, '\0'));
  return bytes;
}

// The thumbnail encoder of a PSD written by the test: hands over these bytes.
std::string gThumbBytes;
bool HandOverThumb(neet::CImage32*, void** data, int* size) {
  *data = std::malloc(gThumbBytes.size());
  std::memcpy(*data, gThumbBytes.data(), gThumbBytes.size());
  *size = int(gThumbBytes.size());
  return true;
}

// An interlaced RGBA PNG of width × height whose pixel at (x, y) is
// colour(x, y), written row by row for each pass.
template <typename Colour>
bool WriteInterlacedPng(const fs::path& path, int width, int height, Colour colour) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<unsigned char> row(size_t(width) * 4);
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint32_t c = colour(x, y);  // 0xAARRGGBB
          unsigned char* p = &row[size_t(x) * 4];
          p[0] = (c >> 16) & 255;
          p[1] = (c >> 8) & 255;
          p[2] = c & 255;
          p[3] = c >> 24;
        }
        png_write_row(png, row.data());
      }
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

class OpenPreviewTest : public ::testing::Test {
 protected:
  std::wstring Temp(const char* name) const { return (tmp_.path() + "/" + name).toStdWString(); }
  QTemporaryDir tmp_;
};

TEST_F(OpenPreviewTest, EachKindGivesItsPicture) {
  neet::CImage32 picture;
  // PNG: transparency is laid over white.
  ASSERT_TRUE(LoadOpenPreview((kPng / "basn6a08.png").wstring(), picture));
  EXPECT_EQ(picture.Width(), 32);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.PixelGet(x, 0).a, 255);
  EXPECT_EQ(picture.PixelGet(0, 0).Value(), 0xFFFFFFFFu);  // fully transparent corner
  // BMP and JPEG as they are.
  ASSERT_TRUE(LoadOpenPreview((kBmp / "g/rgb24.bmp").wstring(), picture));
  EXPECT_EQ(picture.Width(), 127);
  ASSERT_TRUE(LoadOpenPreview((kBmp / "q/pal8os2v2-16.bmp").wstring(), picture));
  EXPECT_EQ(picture.Width(), 127);
  neet::CImage32 red;
  red.Resize(40, 30);
  red.Fill(neet::Bpp32(0xFFFF0000u));
  const std::wstring jpg = Temp("r.JPG");
  ASSERT_TRUE(neet::SaveJpeg(&red, jpg, 90));
  ASSERT_TRUE(LoadOpenPreview(jpg, picture));
  EXPECT_EQ(picture.Width(), 40);
  EXPECT_GT(picture.PixelGet(20, 15).r, 200);

  // Packed documents and PSD files show their stored thumbnails.
  neet::CMangaSystem system;
  neet::CMangaAlign align;
  neet::CMangaEngine doc(&align, &system);
  doc.Initialize(300, 200, neet::layerType32);
  const std::wstring zrp = Temp("d.zrp");
  ASSERT_TRUE(neet::SaveZRPProject(&doc, zrp, true, nullptr));
  ASSERT_TRUE(LoadOpenPreview(zrp, picture));
  EXPECT_GT(picture.Width(), 1);
  const std::wstring psd = Temp("d.psd");
  neet::CImage32 thumb;
  thumb.Resize(60, 40);
  ASSERT_TRUE(neet::SavePSD(psd, &doc, nullptr, &thumb, &EncodeJpeg, nullptr));
  ASSERT_TRUE(LoadOpenPreview(psd, picture));
  EXPECT_EQ(picture.Width(), 60);

  // No preview for other kinds or damaged files.
  for (const fs::path& p : {kPng / "xs1n0g01.png", kBmp / "b/badbitcount.bmp", fs::path(Temp("d.zribin")),
                            kBmp / "g/pal8.bmp.missing"})
    EXPECT_FALSE(LoadOpenPreview(p.wstring(), picture)) << p;
}

TEST_F(OpenPreviewTest, HugePngGivesNoPreview) {
  // A header of 10000 × 10000 RGBA with enough image data to be plausible.
  const std::wstring path = Temp("huge.png");
  test_fixture::WriteBigPngHeader(fs::path(path), 10000, 10000, 400000);
  neet::CPngDecoder header;
  ASSERT_TRUE(header.OpenFile(path));
  neet::CImage32 picture;
  EXPECT_FALSE(LoadOpenPreview(path, picture));
  EXPECT_EQ(picture.Width(), 1);
}

// A JPEG, on its own or as a PSD's thumbnail, promising a picture far beyond
// its bytes gives no preview at once instead of gigabytes and seconds of
// decoding under the dialog.
TEST_F(OpenPreviewTest, BloatedJpegGivesNoPreview) {
  const std::string bloated = BloatedJpeg(12000);
  ASSERT_FALSE(bloated.empty());
  const std::wstring jpg = Temp("bloated.jpg");
  std::ofstream(fs::path(jpg), std::ios::binary) << bloated;
  neet::CImage32 picture;
  EXPECT_FALSE(LoadOpenPreview(jpg, picture));
  EXPECT_LE(int64_t(picture.Width()) * picture.Height(), kPreviewMaxPixels);

  neet::CMangaSystem system;
  neet::CMangaAlign align;
  neet::CMangaEngine doc(&align, &system);
  doc.Initialize(64, 64, neet::layerType32);
  neet::CImage32 thumb;
  thumb.Resize(16, 16);
  gThumbBytes = bloated;
  const std::wstring psd = Temp("bloated.psd");
  ASSERT_TRUE(neet::SavePSD(psd, &doc, nullptr, &thumb, &HandOverThumb, nullptr));
  // A thumbnail that fails leaves a placeholder of its own size, so only the
  // time tells: filling the promised picture takes seconds.
  neet::CImage32 fresh;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(LoadOpenPreview(psd, fresh));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A scanned page is far larger than the dialog's box: its preview is read
// reduced, not decoded whole at every step through the list (seconds and
// hundreds of megabytes for a page at 600 dpi), and still shows the page.
TEST_F(OpenPreviewTest, LargePicturesPreviewReduced) {
  // 2051 wide: the last column of blocks holds one column of the file.
  neet::CImage32 page;
  page.Resize(2051, 1536);
  page.Fill(neet::Bpp32(0x00000000u));  // transparent: white
  page.Fill(0, 0, 1024, 1536, neet::Bpp32(0xFFFF0000u));  // opaque red
  page.Fill(1024, 0, 512, 768, neet::Bpp32(0x80000000u));  // half-covering black
  page.Fill(2050, 0, 1, 1536, neet::Bpp32(0xFF0000FFu));  // opaque blue edge
  const std::wstring png = Temp("page.png");
  ASSERT_TRUE(neet::SavePng32(png, &page, nullptr));
  neet::CImage32 picture;
  ASSERT_TRUE(LoadOpenPreview(png, picture));
  ASSERT_LE(std::max(picture.Width(), picture.Height()), kPreviewLongSide);
  // The proportions of the page, and each part flattened onto white.
  EXPECT_NEAR(double(picture.Width()) / picture.Height(), 2051.0 / 1536.0, 0.01);
  const int w = picture.Width();
  const int h = picture.Height();
  EXPECT_EQ(picture.PixelGet(w / 4, h / 2).Value(), 0xFFFF0000u);
  EXPECT_EQ(picture.PixelGet(w * 7 / 8, h / 2).Value(), 0xFFFFFFFFu);
  EXPECT_EQ(picture.PixelGet(w - 1, h / 2).Value(), 0xFF0000FFu);
  const neet::TBpp32 half = picture.PixelGet(w * 5 / 8, h / 4);
  EXPECT_NEAR(half.r, 127, 1);
  EXPECT_EQ(half.a, 255);

  // A BMP (rows stored bottom up), reduced the same way.
  neet::CImageTile32 scan;
  ASSERT_TRUE(scan.Resize(2051, 1536));
  for (int y = 0; y < 1536; ++y) {
    for (int x = 0; x < 2051; ++x) {
      const uint32_t colour = x == 2050 ? 0xFF0000FFu : x < 1024 ? 0xFFFF0000u : y < 768 ? 0xFF000000u : 0;
      if (colour) scan.PixelSet(x, y, neet::Bpp32(colour));
    }
  }
  const std::wstring bmp = Temp("page.bmp");
  ASSERT_TRUE(neet::SaveBitmap24(scan, bmp, 600, nullptr));
  ASSERT_TRUE(LoadOpenPreview(bmp, picture));
  EXPECT_LE(std::max(picture.Width(), picture.Height()), kPreviewLongSide);
  EXPECT_EQ(picture.Width(), w);
  EXPECT_EQ(picture.Height(), h);
  EXPECT_EQ(picture.PixelGet(w / 4, h / 2).Value(), 0xFFFF0000u);
  EXPECT_EQ(picture.PixelGet(w * 7 / 8, h / 4).Value(), 0xFF000000u);
  EXPECT_EQ(picture.PixelGet(w * 7 / 8, h * 3 / 4).Value(), 0xFFFFFFFFu);
  EXPECT_EQ(picture.PixelGet(w - 1, h / 2).Value(), 0xFF0000FFu);

  // An interlaced PNG comes pass by pass: it is reduced from them as they
  // come, within a few megabytes, not gathered whole (48 MB here) first.
  const std::wstring interlaced = Temp("interlaced.png");
  ASSERT_TRUE(WriteInterlacedPng(fs::path(interlaced), 4096, 3072, [](int x, int y) {
    return x < 2048 ? 0xFFFF0000u : y < 1536 ? 0x80000000u : 0u;
  }));
  {
    testing_support::AllocationProbe probe;
    ASSERT_TRUE(LoadOpenPreview(interlaced, picture));
    EXPECT_LT(probe.Largest(), size_t(16) << 20);
  }
  EXPECT_EQ(picture.Width(), kPreviewLongSide);
  EXPECT_EQ(picture.Height(), kPreviewLongSide * 3 / 4);
  EXPECT_EQ(picture.PixelGet(100, 200).Value(), 0xFFFF0000u);
  EXPECT_EQ(picture.PixelGet(400, 300).Value(), 0xFFFFFFFFu);
  EXPECT_NEAR(picture.PixelGet(400, 100).r, 127, 1);
  EXPECT_EQ(picture.PixelGet(400, 100).a, 255);

  // A JPEG is reduced by its decoder, to no more than twice the box.
  neet::CImage32 opaque;
  opaque.Resize(2048, 1536);
  opaque.Fill(neet::Bpp32(0xFFFF0000u));
  const std::wstring jpg = Temp("page.jpg");
  ASSERT_TRUE(neet::SaveJpeg(&opaque, jpg, 90));
  ASSERT_TRUE(LoadOpenPreview(jpg, picture));
  EXPECT_LE(std::max(picture.Width(), picture.Height()), 2 * kPreviewLongSide);
  EXPECT_GE(std::max(picture.Width(), picture.Height()), kPreviewLongSide);
  EXPECT_EQ(picture.Width() * 3, picture.Height() * 4);
  EXPECT_GT(picture.PixelGet(picture.Width() / 2, picture.Height() / 2).r, 200);
}

// The dialog shows the picture of the file its cursor is on.
TEST_F(OpenPreviewTest, DialogShowsThePreviewBesideTheList) {
  const QString png = QString::fromStdWString((kPng / "basn2c08.png").wstring());
  platform::FileOpenRequest request;
  request.filter = L"PNG|*.png";
  request.initialFolder = (kPng).wstring();
  int calls = 0;
  request.previewPicture = [&calls](const std::wstring& path, std::vector<uint32_t>& pixels, int& w, int& h) {
    ++calls;
    neet::CImage32 picture;
    if (!LoadOpenPreview(path, picture)) return false;
    w = picture.Width();
    h = picture.Height();
    pixels.assign(size_t(w) * h, 0xFF00FF00u);
    return true;
  };
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* label = dialog->findChild<QLabel*>("previewPicture");
    ASSERT_NE(label, nullptr);
    Q_EMIT dialog->currentChanged(png);
    shown = !label->pixmap().isNull();
    Q_EMIT dialog->currentChanged(png + ".none");
    EXPECT_TRUE(label->pixmap().isNull());
    dialog->reject();
  });
  platform::QtFileDialogs dialogs;
  std::vector<std::wstring> files;
  EXPECT_FALSE(dialogs.OpenFiles(nullptr, request, files));
  EXPECT_TRUE(shown);
  EXPECT_GE(calls, 1);
}

}  // namespace
