/*
 * Checks the brush settings: the preset slots that come with a brush kind, the clamping of
 * diameters, the effect of pressure, and the copying of a brush. Choosing a kind fills the
 * property slots through SetType, and the outcome depends on the kind chosen before, so several
 * tests call it in a deliberate order. The property table is also tested alone, including the
 * conversion of older slot layouts. The last test maps kinds to keywords and back.
 */
#include "engine/brush/brush_info.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace neet {
namespace {

TEST(BrushInfoTest, PresetsKeepTunedSlotsUntilTheKindChanges) {
  CBrushInfo b;
  b.SetType(brushScatter);
  ASSERT_EQ(b.prop.count, 9);
  EXPECT_EQ(b.prop.names[0], L"散布強さ");
  EXPECT_EQ(b.prop.values[0], 20);
  EXPECT_EQ(b.prop.offsets[4], -50);         // rotation angle shows -50..50
  EXPECT_EQ(b.prop.enableSlots[7], 6);       // jitter switched by the foreground box
  EXPECT_TRUE(b.prop.TypeCheck(6));
  EXPECT_TRUE(b.pressTrans);

  // 77 differs from the preset's 20, so a second SetType that reloaded the defaults would show.
  b.prop.values[0] = 77;
  b.SetType(brushScatter);  // the same kind again keeps the tuned value
  EXPECT_EQ(b.prop.values[0], 77);

  // Another kind writes only its own slots; the rest keep scatter data.
  b.SetType(brushWC);
  EXPECT_EQ(b.prop.count, 2);
  EXPECT_EQ(b.prop.names[1], L"色補充");
  EXPECT_EQ(b.prop.values[1], 30);
  EXPECT_EQ(b.prop.names[2], L"粒子ランダム");

  b.SetType(brushScatter);  // and back: the preset defaults again
  EXPECT_EQ(b.prop.values[0], 20);

  for (int kind : {6, 7, 8, 10, 17}) {
    CBrushInfo c;
    // Starting from a valid kind shows that the numbers in this list are refused: type and slot
    // count stay those of brushEdge.
    c.SetType(brushEdge);
    c.SetType(TBrushType(kind));
    EXPECT_EQ(c.type, brushEdge) << kind;
    EXPECT_EQ(c.prop.count, 1) << kind;
  }
}

TEST(BrushInfoTest, PresetTables) {
  struct Case {
    TBrushType kind;
    int count;
    int slot;
    const wchar_t* name;
    int min, max, def;
  };
  const Case cases[] = {
      {brushEdge, 1, 0, L"ふち幅", 5, 80, 25},
      {brushBlur, 1, 0, L"ぼかし量", 0, 100, 40},
      {brushPattern, 1, 0, L"前景色の適用", 0, 1, 0},
      {brushBitmap, 7, 0, L"描画間隔", 5, 100, 50},
      {brushBitmap, 7, 3, L"ランダム回転", 0, 100, 0},
      {brushBitmap, 7, 6, L"色相ジッター", 0, 100, 0},
      {brushScatterWC, 8, 0, L"散布強さ", 1, 100, 80},
      {brushScatterWC, 8, 7, L"色補充", 0, 100, 30},
      {brushBitmapWC, 6, 0, L"描画間隔", 5, 100, 25},
      {brushBitmapWC, 6, 4, L"混ざりやすさ", 0, 100, 70},
      {brushFinger, 0, 0, L"name", 0, 100, 50},
  };
  for (const Case& c : cases) {
    // A new brush for each row keeps slots of the previous kind out of the check. The finger row
    // relies on this: it has no slots of its own, so slot 0 still shows the initial name, range
    // and value.
    CBrushInfo b;
    b.SetType(c.kind);
    EXPECT_EQ(b.type, c.kind);
    EXPECT_EQ(b.prop.count, c.count) << c.kind;
    EXPECT_EQ(b.prop.names[c.slot], c.name) << c.kind << " slot " << c.slot;
    EXPECT_EQ(b.prop.mins[c.slot], c.min) << c.kind;
    EXPECT_EQ(b.prop.maxs[c.slot], c.max) << c.kind;
    EXPECT_EQ(b.prop.values[c.slot], c.def) << c.kind;
  }
  CBrushInfo bitmap;
  bitmap.SetBitmap();
  EXPECT_FALSE(bitmap.pressTrans);  // only the scatter and water-colour stamps turn it on
}

TEST(BrushInfoTest, DiameterPressureAndInk) {
  CBrushInfo b;
  b.SetR(0.5);
  EXPECT_EQ(b.curR, 1.0);
  // SetR clamps the current diameter to 1 to 2000 and leaves the stored R at 10; R itself is
  // clamped by ForceR.
  b.SetR(5000);
  EXPECT_EQ(b.curR, 2000.0);
  EXPECT_EQ(b.R, 10.0);
  b.R = -3;
  b.ForceR();
  EXPECT_EQ(b.R, 1.0);
  b.SetRMin(-1);
  EXPECT_EQ(b.minR, 0.0);
  // The minimum is a fraction of the full width, so it is held between 0 and 1.
  b.SetRMin(2);
  EXPECT_EQ(b.minR, 1.0);

  b.SetStatus(40.0, true, false, 0.25);
  EXPECT_DOUBLE_EQ(b.Width(0.0), 10.0);
  EXPECT_DOUBLE_EQ(b.Width(1.0), 40.0);
  // The minimum fraction 0.25 is always granted and pressure scales the remaining 0.75: 25 + 0.75
  // * 50 = 62.5.
  EXPECT_DOUBLE_EQ(b.Size(100.0, 0.5), 25.0 + 0.75 * 50.0);
  b.pressWidth = false;
  EXPECT_DOUBLE_EQ(b.Width(0.0), 40.0);
  b.control = 2.0;
  // With control 2 a pressure of 0.5 becomes 0.25, its square; a negative pressure gives 0.
  EXPECT_DOUBLE_EQ(b.Control(0.5), 0.25);
  EXPECT_EQ(b.Control(-0.1), 0.0);

  // Ink runs against brightness: white is 0 and black is 255. On one bit the switch lies between
  // grey 0x7f, which gives ink, and 0x80, which does not.
  EXPECT_EQ(CBrushInfo::Color8(Bpp32(0xffffffff)), 0);
  EXPECT_EQ(CBrushInfo::Color8(Bpp32(0xff000000)), 255);
  EXPECT_EQ(CBrushInfo::Color1(Bpp32(0xff7f7f7f)), 1);
  EXPECT_EQ(CBrushInfo::Color1(Bpp32(0xff808080)), 0);
}

TEST(BrushInfoTest, Predicates) {
  CBrushInfo b;
  b.SetType(brushErase);
  EXPECT_FALSE(b.ExtendType());
  b.softEdge = true;
  EXPECT_TRUE(b.ExtendType());
  EXPECT_TRUE(b.SoftEdgeEnabled());
  b.SetType(brushAir);
  EXPECT_TRUE(b.ExtendType());
  b.SetType(brushScatterWC);
  EXPECT_TRUE(b.UseWC());
  EXPECT_TRUE(b.UseBitmapFile());
  b.SetType(brushProgram);
  EXPECT_FALSE(b.DitherEnabled());
  // Pressure transparency is off, so the opacity alone decides here: 0.999 is refused and exactly
  // 1.0 is accepted.
  b.alpha = 0.999;
  b.pressTrans = false;
  EXPECT_FALSE(b.CanKeepEdge());
  b.alpha = 1.0;
  EXPECT_TRUE(b.CanKeepEdge());
}

TEST(BrushInfoTest, CopiesLeaveTheWaterColourAlone) {
  CBrushInfo a;
  a.SetType(brushBitmap);
  a.name = L"ink";
  a.prop.values[2] = 9;
  a.scatterCarry = 0.75;
  a.waterColor.red = 12.0;
  CBrushInfo b;
  b.waterColor.red = 99.0;
  // Assignment takes over the settings and the scatter carry, but the target keeps its own water
  // colour of 99.
  b = a;
  EXPECT_EQ(b.name, L"ink");
  EXPECT_EQ(b.prop.values[2], 9);
  EXPECT_EQ(b.scatterCarry, 0.75);
  EXPECT_EQ(b.waterColor.red, 99.0);
  // A copy-constructed brush has no earlier water colour to keep, so it starts from 0 and not from
  // the source's 12.
  const CBrushInfo c(a);
  EXPECT_EQ(c.waterColor.red, 0.0);
}

TEST(BrushPropertyTest, ForceValueEndsAtMaxWhenTheRangeIsReversed) {
  CBrushProperty p;
  // The minimum 10 lies above the maximum 5. The value 7 is first raised to 10 and then lowered to
  // 5, so the maximum wins. Slots 4 and 5 still have the initial range 0 to 100.
  p.Init(3, 10, 5, 7);
  p.values[4] = -20;
  p.values[5] = 300;
  p.ForceValue();
  EXPECT_EQ(p.values[3], 5);
  EXPECT_EQ(p.values[4], 0);
  EXPECT_EQ(p.values[5], 100);
  p.Init(12, 0, 1, 1);  // out of range: nothing
  p.Clear(-1);
  EXPECT_FALSE(p.TypeCheck(10));
}

TEST(BrushPropertyTest, VersionZeroLayoutsConvert) {
  using V = CBrushProperty::TValues;
  struct Case {
    void (*convert)(CBrushProperty*);
    V before;
    V after;
  };
  // The distinct values 71 to 73 show which slots a conversion leaves alone. For scatter, slots 3
  // to 5 become 0, 50 and 100, and old slots 4 to 6 move up by two. For bitmap, slots 2 and 3
  // become 50 and 100, and old slots 3 to 5 move up by one. The water-colour forms move one slot
  // fewer, so 72 and 66 stay where they were.
  const V oldScatter{40, 30, 20, 1, 1, 40, 0, 71, 72, 73};
  const V oldBitmap{25, 1, 1, 0, 15, 30, 66, 71, 72, 73};
  const Case cases[] = {
      {ConvertBrushPropScatter, oldScatter, {40, 30, 20, 0, 50, 100, 1, 40, 0, 73}},
      {ConvertBrushPropScatterWc, oldScatter, {40, 30, 20, 0, 50, 100, 1, 40, 72, 73}},
      {ConvertBrushPropBitmap, oldBitmap, {25, 1, 50, 100, 0, 15, 30, 71, 72, 73}},
      {ConvertBrushPropBitmapWc, oldBitmap, {25, 1, 50, 100, 0, 15, 66, 71, 72, 73}},
  };
  for (const Case& c : cases) {
    CBrushProperty p;
    p.values = c.before;
    c.convert(&p);
    EXPECT_EQ(p.values, c.after);
  }
}

TEST(BrushTypeTest, KeywordsRoundTrip) {
  for (int k = 0; k <= 17; ++k) {
    const std::string_view word = BrushTypeKeyword(TBrushType(k));
    TBrushType back = brushNone;
    // An empty keyword marks a kind that has no name to look up, which must be one of the numbers
    // SetType refuses.
    if (word.empty()) {
      EXPECT_TRUE(k == 6 || k == 7 || k == 8 || k == 10 || k == 17) << k;
      continue;
    }
    ASSERT_TRUE(BrushTypeFromKeyword(word, &back));
    EXPECT_EQ(back, k);
  }
  EXPECT_EQ(BrushTypeKeyword(brushFinger), "finger");
  EXPECT_EQ(BrushTypeName(brushScatterWC), "Scatter Watercolor");
  TBrushType t = brushPen;
  // An unknown word must leave the output untouched, so t keeps brushPen.
  EXPECT_FALSE(BrushTypeFromKeyword("stamp", &t));
  EXPECT_EQ(t, brushPen);
}

}  // namespace
}  // namespace neet
