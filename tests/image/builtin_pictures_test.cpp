/*
 * Walks the embedded resource names and checks each picture by two routes that must agree: the raw
 * PNG bytes, whose header gives the expected size, and the decoded image. A second test makes
 * failing lookups and checks that the destination image keeps its size and pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/image/image_view.h"
#include "resources/builtin_resource.h"

namespace neet {
namespace {

// Width and height from a PNG's IHDR (big-endian at bytes 16 and 20).
std::pair<int, int> PngSize(std::string_view png) {
  // The uint8_t casts keep bytes of 0x80 and above from being sign-extended over the higher bytes.
  auto at = [&](size_t i) {
    return int(uint8_t(png[i])) << 24 | int(uint8_t(png[i + 1])) << 16 | int(uint8_t(png[i + 2])) << 8 |
           int(uint8_t(png[i + 3]));
  };
  // Data shorter than 24 bytes, an empty view included, counts as 0 by 0.
  return png.size() >= 24 ? std::pair{at(16), at(20)} : std::pair{0, 0};
}

// Every embedded picture loads at its size, opaque, and has its twin at
// twice that size.
TEST(BuiltinPictures, EveryPictureLoadsWithItsDoubleSizeTwin) {
  int pictures = 0;
  for (std::string_view name : BuiltinResourceNames()) {
    constexpr std::string_view kFolder = "pictures/", kPng = ".png", kTwin = "@2x.png";
    // A twin also ends in ".png", so it needs its own test; it is measured together with its base
    // picture.
    if (!name.starts_with(kFolder) || !name.ends_with(kPng) || name.ends_with(kTwin)) continue;
    // "pictures/about.png" has 18 characters; taking off 9 and 4 leaves "about".
    const std::string stem(name.substr(kFolder.size(), name.size() - kFolder.size() - kPng.size()));
    ++pictures;
    const auto [w, h] = PngSize(BuiltinPicture(stem.c_str()));
    const auto [w2, h2] = PngSize(BuiltinPicture(stem.c_str(), 2));
    EXPECT_EQ(w2, 2 * w) << stem;
    EXPECT_EQ(h2, 2 * h) << stem;

    CImageViewWin32 image;
    ASSERT_TRUE(image.LoadResource(stem.c_str())) << stem;
    EXPECT_EQ(image.Width(), w) << stem;
    EXPECT_EQ(image.Height(), h) << stem;
    bool opaque = true;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) opaque = opaque && image.PixelGet(x, y).a == 255;
    EXPECT_TRUE(opaque) << stem;
  }
  // Without this the test would pass if no name matched.
  EXPECT_GE(pictures, 1);
}

TEST(BuiltinPictures, UnknownNamesLeaveTheImageAlone) {
  CImage32 image(3, 2);
  image.Fill(Bpp32(0x80112233));
  for (const char* name : {"no such picture", "", "../about", "pictures/about.png"}) {
    EXPECT_FALSE(LoadResource(name, &image)) << name;
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.PixelGet(1, 1).Value(), 0x80112233u);
  }
  EXPECT_FALSE(LoadResource(nullptr, &image));
  EXPECT_FALSE(LoadResource("about", nullptr));
  EXPECT_TRUE(BuiltinResource(nullptr).empty());
}

}  // namespace
}  // namespace neet
