// Every filter gives the same picture whether the empty tiles of the layer
// (and of the selection) are stored or not: a layer's history decides which
// empty tiles exist, and that must never show in a result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw/blur_gaussian.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/clouds.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/mosaic.h"
#include "engine/draw/noise.h"
#include "engine/draw/tone_filter.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using namespace testing_tiles;

// Runs op on every storage of the picture under every storage of each
// selection (none, a partial one, a whole one) and compares with the
// sparse picture under the sparse selection.
template <class Tile>
void ExpectStorageIrrelevant(const std::function<void(const CFilterInfo*, Tile*)>& op) {
  // A failing ASSERT below leaves this helper, not the calling test, so the remaining storages of
  // this picture type go unchecked while the test moves on to its next call.
  for (int selection = 0; selection < 3; ++selection) {
    SCOPED_TRACE(selection == 0 ? "no selection" : selection == 1 ? "partial selection" : "whole selection");
    auto masks = MakeStorageTwins<CImageTile8>(7, selection == 2 ? TwinContent::kEverywhere : TwinContent::kCheckerboard);
    auto pictures = MakeStorageTwins<Tile>(11, TwinContent::kCheckerboard);
    // Declared inside the loop, so each selection gets its own reference and results made under
    // different selections are not compared with each other.
    std::unique_ptr<Tile> want;
    for (size_t m = 0; m < masks.images.size(); ++m)
      for (size_t p = 0; p < pictures.images.size(); ++p) {
        // Without a selection info.mask stays unset, so a second mask would only repeat the same
        // runs.
        if (selection == 0 && m > 0) continue;
        SCOPED_TRACE(pictures.names[p] + ", selection " + masks.names[m]);
        // The filter changes its image in place, so every run gets a fresh copy and the twins stay
        // as they were for the next mask.
        auto image = std::make_unique<Tile>();
        ASSERT_TRUE(image->Resize(kTwinWidth, kTwinHeight));
        ASSERT_TRUE(image->Copy(*pictures.images[p]));
        // The storage under test has to survive the copy. Twin 1 gets its tiles stored again
        // whatever Copy carried over, and twin 2 must keep its tile count; otherwise two runs
        // could share one storage and their comparison would prove nothing.
        if (p == 1) StoreEveryTile(*image);
        if (p == 2) ASSERT_EQ(CountTiles(*image), CountTiles(*pictures.images[p]));
        CFilterInfo info;
        info.rect = NRECT(0, 0, kTwinWidth, kTwinHeight);
        if (selection) info.mask = masks.images[m].get();
        op(&info, image.get());
        // The run with m = 0 and p = 0 becomes the reference. The move leaves image null, so
        // nothing after this statement may use it.
        if (!want)
          want = std::move(image);
        else
          EXPECT_TRUE(SameVisible(*image, *want));
      }
  }
}

// One filter with its call for each pixel format. A nullptr entry becomes an empty std::function,
// which the loop at the end of the test checks before running that format.
struct FilterCase {
  const char* name;
  std::function<void(const CFilterInfo*, CImageTile32*)> colour;
  std::function<void(const CFilterInfo*, CImageTile8*)> grey;
  std::function<void(const CFilterInfo*, CImageTile1*)> mono;
};

// A copy as source, the layer as destination, as the dialogs call them.
template <class Tile, class Run>
void OnCopy(Tile* image, Run run) {
  // The destination is overwritten while the filter still reads, so the source has to be a
  // separate image holding the same pixels.
  Tile source;
  ASSERT_TRUE(source.Resize(image->Width(), image->Height()));
  ASSERT_TRUE(source.Copy(*image));
  run(&source, image);
}

TEST(FilterStorage, EmptyTilesStoredOrNotGiveTheSamePicture) {
  TLevelTableInfo level;
  level.inLow = 20;
  level.outLow = 40;
  level.outHigh = 220;
  // Both tables move 0: invert[0] is 255 and lift[0] is 30, so pixels of value 0 in the 8-bit
  // layer have to change too, with or without a stored tile. The min keeps lift from wrapping: 240
  // + 30 gives 255, not 14.
  uint8_t invert[256], lift[256];
  for (int i = 0; i < 256; ++i) invert[i] = uint8_t(255 - i), lift[i] = uint8_t(std::min(255, i + 30));
  // Runs from 0.2 at i = 0 to 0.8 at i = 255, so neither end maps to itself; i = 51 gives 0.32.
  double curve[256];
  for (int i = 0; i < 256; ++i) curve[i] = 0.2 + 0.6 * i / 255.0;
  TColorBalance balance;
  balance.red = 80;
  balance.cyan = 40;
  CValueNoiseInfo clouds;
  clouds.seed = 5;
  // The lambdas take auto pointers, so the same call text selects the overload for the format of
  // its column. Those with [&] refer to the tables and settings above, which must outlive the
  // cases. Noise is seeded anew inside each call, because runs continuing one random sequence
  // would differ for reasons unrelated to storage.
  const FilterCase cases[] = {
      {"hue/saturation/value", [](auto* i, auto* im) { FilterHSV(i, im, 40, 0.5, 1.2); }, nullptr, nullptr},
      {"hue/lightness/saturation", [](auto* i, auto* im) { FilterHLS(i, im, 40, 0.2, 0.5); }, nullptr, nullptr},
      {"colour balance", [&](auto* i, auto* im) { FilterBalance(i, im, balance); }, nullptr, nullptr},
      {"grey Y", [](auto* i, auto* im) { FilterMonoY(i, im); }, nullptr, nullptr},
      {"grey RGB", [](auto* i, auto* im) { FilterMonoRGB(i, im); }, nullptr, nullptr},
      {"extract lines", [&](auto* i, auto* im) { FilterExtractingLines(i, &level, im); }, nullptr, nullptr},
      {"channels", [](auto* i, auto* im) { FilterARGB(i, im, 3, 2, 1, 0); }, nullptr, nullptr},
      {"gain", [](auto* i, auto* im) { FilterMul(i, im, 150, 80, 120); }, nullptr, nullptr},
      {"table invert", [&](auto* i, auto* im) { FilterTable(i, im, invert, invert, invert); },
       [&](auto* i, auto* im) { FilterTable(i, im, invert); }, nullptr},
      {"table lift", [&](auto* i, auto* im) { FilterTable(i, im, lift, lift, lift); },
       [&](auto* i, auto* im) { FilterTable(i, im, lift); }, nullptr},
      {"levels", [&](auto* i, auto* im) { FilterLevel(i, im, &level, &level, &level); },
       [&](auto* i, auto* im) { FilterLevel(i, im, &level); }, nullptr},
      {"posterize", [](auto* i, auto* im) { FilterPoster(i, im, 3); }, [](auto* i, auto* im) { FilterPoster(i, im, 3); },
       nullptr},
      {"tone curve", [&](auto* i, auto* im) { FilterCurve(i, im, curve, curve, curve); },
       [&](auto* i, auto* im) { FilterCurve(i, im, curve); }, nullptr},
      {"one grey", nullptr, [](auto* i, auto* im) { FilterHomogen(i, im, 90); }, nullptr},
      {"gauss", [](auto* i, auto* im) { GaussBlur(i, im, 6.0); }, [](auto* i, auto* im) { GaussBlur(i, im, 6.0); },
       nullptr},
      {"noise", [](auto* i, auto* im) { NoiseSeed(3), Noise(i, im, 40, 0); },
       [](auto* i, auto* im) { NoiseSeed(3), Noise(i, im, 40); }, [](auto* i, auto* im) { NoiseSeed(3), Noise(i, im, 40); }},
      {"mosaic", [](auto* i, auto* im) { OnCopy(im, [&](auto* s, auto* d) { Mosaic(i, s, d, 9, 7, 0); }); },
       [](auto* i, auto* im) { OnCopy(im, [&](auto* s, auto* d) { Mosaic(i, s, d, 9, 7, 0); }); }, nullptr},
      {"motion", [](auto* i, auto* im) { MotionBlur(i, im, 40, 0.7); },
       [](auto* i, auto* im) { MotionBlur(i, im, 40, 0.7); }, nullptr},
      {"radial", [](auto* i, auto* im) { RadialBlur(i, im, 30, 100, 80, 0); },
       [](auto* i, auto* im) { RadialBlur(i, im, 30, 100, 80, 0); }, nullptr},
      {"clouds", [&](auto* i, auto* im) { ValueNoise32(i, im, TBpp32{0, 0, 0, 0}, TBpp32{200, 100, 50, 255}, &clouds); },
       [&](auto* i, auto* im) { ValueNoise8(i, im, TBpp8(0), TBpp8(200), &clouds); }, nullptr},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.colour) ExpectStorageIrrelevant<CImageTile32>(c.colour);
    if (c.grey) ExpectStorageIrrelevant<CImageTile8>(c.grey);
    if (c.mono) ExpectStorageIrrelevant<CImageTile1>(c.mono);
  }
}

}  // namespace
}  // namespace neet
