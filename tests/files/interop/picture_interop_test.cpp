// Pictures made by ImageMagick, of every kind a user may bring from other
// programs, read as ImageMagick shows them (or refused, never opened
// wrong); and our writers' files read back by ImageMagick with the same
// pixels. Each test skips when ImageMagick is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/files/bmp_files.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/image/bmp_tiff_rows.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/outside_tool.h"
#include "tests/support/rgba_difference.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::HaveImageMagick;

// Compares pictures with ImageMagick in both directions, running its command-line tools through
// the shell. For reading, Convert makes a file, Shown has ImageMagick turn it into raw RGBA, and
// Difference compares those bytes with what LoadImageAuto opened. For writing, the project's
// savers make the files and Shown's bytes are compared with pixels computed from the source
// images. Unsupported TIFF kinds must fail to load. Arguments are pasted into a shell command as
// they stand, so callers put file names in single quotes and escape parentheses.
bool Convert(const std::string& arguments) {
  return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// ImageMagick's reading of the file's first picture as 8-bit RGBA.
std::vector<uint8_t> Shown(const std::string& file, const std::string& raw) {
  // "[0]" picks the first picture, and the quotes keep the shell from treating the brackets as a
  // pattern. The rgba: output has no header, just four bytes a pixel, so a 13x7 picture gives 364
  // bytes and the caller must know the size. An empty result stands for a failed conversion.
  if (!Convert("'" + file + "[0]' -depth 8 rgba:'" + raw + "'")) return {};
  return testing_support::ReadFileBytes(raw);
}

// Passes on the image's own size, since the raw bytes carry none. Callers compare the returned
// text with an empty string, so any difference it describes appears in the failure message.
std::string Difference(const CImage32& image, const std::vector<uint8_t>& rgba, int tolerance) {
  return testing_support::RgbaDifference([&](int x, int y) { return image.PixelGet(x, y); }, rgba, image.Width(),
                                         image.Height(), tolerance);
}

TEST(PictureInterop, PicturesFromImageMagickLookAsItShowsThem) {
  ZARNIP_NEED_TOOL(HaveImageMagick(), "ImageMagick (imagemagick)");
  testing_support::TempDir dir;
  // An odd size, colours in both directions and a varying alpha.
  const std::string colour = "-size 13x7 gradient:red-blue \\( -size 7x13 gradient:white-black -rotate 90 \\) "
                             "-compose Multiply -composite";
  // The expression is the column divided by the width, so alpha rises from 0 at the left to 12/13,
  // about 235 of 255, at the right. "+channel" ends the restriction to alpha, so options added
  // later act on the colours again.
  const std::string alpha = colour + " -alpha set -channel A -fx 'i/w' +channel";
  const std::string grey = "-size 13x7 gradient:white-black -colorspace Gray";
  // Leaves out the chunks that describe gamma, primaries, sRGB and background, so the reader meets
  // samples without any colour tagging.
  const std::string untagged = " -define png:exclude-chunks=gAMA,cHRM,sRGB,bKGD";
  struct Case {
    const char* name;  // with the extension the reader goes by
    std::string make;  // convert's arguments before the file
    int tolerance;     // 16-bit and 5-bit samples round either way
  };
  // The extension counts on both sides: convert chooses the format to write from it, and
  // LoadImageAuto receives it as an argument. The JPEG cases can ask for tolerance 0 although the
  // format is lossy, because both sides decode the same finished file. With two rows to a strip,
  // the seven rows of rgb.tif fall into four strips, the last one short.
  const Case cases[] = {
      {"grey1.png", grey + " -threshold 50% -type Bilevel", 0},
      {"grey4.png", grey + " -depth 4", 0},
      {"grey8.png", grey + " -depth 8", 0},
      {"grey16.png", grey + " -depth 16", 1},
      {"grey16-untagged.png", grey + " -depth 16" + untagged, 1},
      {"grey-alpha.png", grey + " -alpha set -channel A -fx 'i/w' +channel -depth 8", 0},
      {"rgb8.png", colour + " -depth 8 -define png:color-type=2", 0},
      {"rgb16-untagged.png", colour + " -depth 16" + untagged + " -define png:color-type=2", 1},
      {"rgba16-untagged.png", alpha + " -depth 16" + untagged, 1},
      {"rgba8-interlaced.png", alpha + " -depth 8 -interlace PNG", 0},
      {"palette.png", colour + " -colors 16 -define png:color-type=3", 0},
      {"palette-trns.png", alpha + " -channel A -threshold 50% +channel -colors 16 -define png:color-type=3", 0},
      {"rgb24.bmp", colour + " -type TrueColor -define bmp:format=bmp3", 0},
      {"rgb24v5.bmp", colour + " -type TrueColor", 0},
      {"palette8.bmp", colour + " -colors 200 -type Palette -compress None", 0},
      {"palette4.bmp", colour + " -colors 16 -type Palette -compress None", 0},
      {"rle8.bmp", colour + " -colors 200 -type Palette -compress RLE -define bmp:format=bmp3", 0},
      {"mono.bmp", grey + " -threshold 50% -type Bilevel", 0},
      {"rgb565.bmp", colour + " -type TrueColor -define bmp:subtype=RGB565", 1},
      {"os2.bmp", colour + " -colors 200 -type Palette -compress None -define bmp:format=bmp2", 0},
      {"rgb.tif", colour + " -type TrueColor -depth 8 -compress None -define tiff:rows-per-strip=2", 0},
      {"rgb-msb.tif", colour + " -type TrueColor -depth 8 -compress None -endian MSB", 0},
      {"grey.tif", grey + " -depth 8 -compress None", 0},
      {"grey-miniswhite.tif", grey + " -depth 8 -compress None -define quantum:polarity=min-is-white", 0},
      {"mono.tif", grey + " -threshold 50% -type Bilevel -depth 1 -compress None", 0},
      {"baseline.jpg", colour + " -quality 95", 0},
      {"grey.jpg", grey + " -quality 95", 0},
      {"cmyk.jpg", colour + " -colorspace CMYK -quality 95", 0},
      {"progressive.jpg", colour + " -interlace JPEG -quality 95", 0},
      {"restarts.jpg", colour + " -define jpeg:restart-interval=1 -quality 95", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file(c.name);
    ASSERT_TRUE(Convert(c.make + " '" + file + "'"));
    const std::vector<uint8_t> shown = Shown(file, dir.file("shown.rgba"));
    // Stops here when ImageMagick could not read its own file, so that this isn't mistaken for a
    // wrong pixel from our reader.
    ASSERT_FALSE(shown.empty());
    const std::wstring path = utf8_to_unicode(file);
    std::wstring ext = path.substr(path.rfind(L'.'));
    CImage32 image;
    ASSERT_TRUE(LoadImageAuto(&image, path, ext, nullptr));
    EXPECT_EQ(Difference(image, shown, c.tolerance), "");
    // A grey PNG opens as ink: 255 minus the grey.
    CPngDecoder decoder;
    // Colour type 0 is grey without alpha; grey with alpha has type 4 and gets only the comparison
    // above. The order of the conditions matters, as ColorType is asked only once OpenFile has
    // succeeded.
    if (ext == L".png" && decoder.OpenFile(path) && decoder.ColorType() == 0) {
      CImage8 ink;
      ASSERT_TRUE(DecodePng8(&decoder, &ink, nullptr));
      CImage32 asGrey(ink.Width(), ink.Height());
      for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x) {
          // Turns ink back into grey, so that ink 255 becomes black and ink 0 white, and the same
          // ImageMagick bytes serve for both checks.
          const uint8_t v = uint8_t(255 - ink.PixelGet(x, y));
          asGrey.PixelSet(x, y, TBpp32{v, v, v, 255});
        }
      EXPECT_EQ(Difference(asGrey, shown, c.tolerance), "");
    }
  }
}

// Kinds our readers do not decode are refused, so the user is told instead
// of seeing a wrong picture.
TEST(PictureInterop, KindsNotReadAreRefused) {
  ZARNIP_NEED_TOOL(HaveImageMagick(), "ImageMagick (imagemagick)");
  testing_support::TempDir dir;
  const std::string colour = "-size 13x7 gradient:red-blue -depth 8 ";
  const std::string rgb = colour + "-type TrueColor ";
  // Four compressions, then tiles and separate colour planes, then uncompressed files whose
  // samples are the obstacle: an alpha channel, CMYK, a palette and 16 bits.
  for (const std::string& make : std::vector<std::string>{
           rgb + "-compress LZW", rgb + "-compress Zip", rgb + "-compress RLE", rgb + "-compress JPEG",
           rgb + "-compress None -define tiff:tile-geometry=16x16", rgb + "-compress None -interlace Plane",
           colour + "-alpha set -channel A -fx 'i/w' +channel -compress None",
           colour + "-colorspace CMYK -compress None", colour + "-colors 16 -type Palette -compress None",
           "-size 13x7 gradient:red-blue -depth 16 -type TrueColor -compress None"}) {
    SCOPED_TRACE(make);
    const std::string file = dir.file("kind.tif");
    // Each round overwrites the same kind.tif, so a failed conversion must end the test; otherwise
    // the previous round's file could be judged under this round's name.
    ASSERT_TRUE(Convert(make + " '" + file + "'"));
    // Starts at a size no test file has, so a load that fails after resizing the image to 13
    // columns is noticed below.
    CImage32 image(2, 2);
    EXPECT_FALSE(LoadImageAuto(&image, utf8_to_unicode(file), L".tif", nullptr));
    EXPECT_EQ(image.Width(), 2);
  }
}

// Our files are accepted by ImageMagick, which sees their pixels and their
// resolution as we wrote them.
TEST(PictureInterop, ImageMagickReadsOurFiles) {
  ZARNIP_NEED_TOOL(HaveImageMagick(), "ImageMagick (imagemagick)");
  testing_support::TempDir dir;
  const int w = 13, h = 7;
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  ASSERT_TRUE(colour.Resize(w, h) && grey.Resize(w, h) && mono.Resize(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // All values fit a byte: at the far corner they are 135, 216 and 228. Alpha is 0 in column 0
      // and 255 elsewhere, which makes that column the one where blending over white, keeping
      // alpha and dropping alpha give different results.
      colour.PixelSet(x, y, TBpp32{uint8_t(255 - x * 10), uint8_t(y * 36), uint8_t(x * 19), uint8_t(x == 0 ? 0 : 255)});
      // The largest value is 12 * 20 + 6 = 246, so nothing wraps.
      grey.PixelSet(x, y, TBpp8(uint8_t(x * 20 + y)));
      mono.PixelSet(x, y, TBpp1((x + y) % 3 == 0));
    }
  // What each file should show, as RGBA.
  const auto over = [&](int x, int y) { return file_rows::OverWhite(colour.PixelGet(x, y)); };
  const auto straight = [&](int x, int y) { return colour.PixelGet(x, y); };
  // For the 24-bit PNG, which is expected to keep the stored colour of transparent pixels instead
  // of blending it with white as the BMP and TIFF files do.
  const auto opaque = [&](int x, int y) {
    TBpp32 p = colour.PixelGet(x, y);
    p.a = 255;
    return p;
  };
  const auto ink = [&](int x, int y) {
    const uint8_t v = uint8_t(255 - grey.PixelGet(x, y));
    return TBpp32{v, v, v, 255};
  };
  // A set bit is ink and shows as black.
  const auto bits = [&](int x, int y) {
    const uint8_t v = mono.PixelGet(x, y) ? 0 : 255;
    return TBpp32{v, v, v, 255};
  };
  const auto W = [&dir](const char* name) { return utf8_to_unicode(dir.file(name)); };
  // Name, written, expected pixels, the resolution ImageMagick reports
  // ("%x %U": BMP shows 300 dpi as 118.11 pixels per centimetre; "" where
  // the format stores none).
  using Expect = std::function<TBpp32(int, int)>;
  // The savers run while this list is being built, so every file is written before the loop starts
  // and the loop only checks the stored result. The expectation functions refer to the images
  // above, which must stay alive and unchanged until the loop ends.
  const std::vector<std::tuple<std::string, bool, Expect, std::string>> files = {
      {"c.bmp", SaveBitmap24(colour, W("c.bmp"), 300, nullptr), over, "118.1"},
      {"g.bmp", SaveBitmap8(grey, W("g.bmp"), 300, nullptr), ink, "118.1"},
      {"m.bmp", SaveBitmap1(mono, W("m.bmp"), 300, nullptr), bits, "118.1"},
      {"c.tif", SaveTiff24(&colour, 300, W("c.tif"), nullptr), over, "300 PixelsPerInch"},
      {"g.tif", SaveTiff8(&grey, 300, W("g.tif"), nullptr), ink, "300 PixelsPerInch"},
      {"m.tif", SaveTiff1(&mono, 300, W("m.tif"), nullptr), bits, "300 PixelsPerInch"},
      {"a.png", SavePng32(W("a.png"), &colour, nullptr), straight, ""},
      {"c.png", SavePng24(W("c.png"), &colour, nullptr), opaque, ""},
      {"g.png", SavePng8(W("g.png"), &grey, nullptr), ink, ""},
      {"m.png", SavePng1(W("m.png"), &mono, nullptr), bits, ""},
  };
  for (const auto& [name, written, expected, resolution] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(written);
    const std::string file = dir.file(name);
    std::string identified;
    // Error output is merged in, so a warning printed ahead of the answer makes the check of the
    // first five characters fail.
    ASSERT_TRUE(testing_support::RunCommand("identify -format '%wx%h %x %U' '" + file + "' 2>&1", identified));
    EXPECT_EQ(identified.substr(0, 5), "13x7 ");
    if (!resolution.empty()) {
      EXPECT_NE(identified.find(resolution), std::string::npos) << identified;
    }
    const std::vector<uint8_t> shown = Shown(file, dir.file("shown.rgba"));
    // Difference takes an image, so the expected pixels are painted into one first. Tolerance 0
    // fits because none of these files is stored with loss.
    CImage32 want(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) want.PixelSet(x, y, expected(x, y));
    EXPECT_EQ(Difference(want, shown, 0), "");
  }
}

}  // namespace
}  // namespace neet
