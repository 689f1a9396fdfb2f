// The noise dialog: a new pattern per opening and the same one within it,
// strength 1 as no change, transparent pixels and empty tiles left alone,
// the mode list only on colour layers, and the peek while panning.
#include "engine/document/layer_peek_preview.h"
#include "engine/draw/noise.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/form_filter_noise.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Grab;
using filter_test::Pixels;
using platform::ModalDialog;

// Holds only the dialog. Each test makes and opens its own document, since the layer type decides
// which controls are enabled and what noise may touch.
class NoiseTest : public filter_test::FilterTest {
 protected:
  NoiseTest() { FormFilterNoise = &form; }
  ~NoiseTest() override { FormFilterNoise = nullptr; }
  // OK at the given strength (and mode on colour layers).
  void Apply(int strength, int mode = 0) {
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      form.TrackBar()->SetPosition(strength);
      // The mode is left alone where the list is disabled, so the mode argument has no effect on
      // such layers.
      if (form.ComboBox()->isEnabled()) form.ComboBox()->setCurrentIndex(mode);
      return platform::kModalOk;
    });
    FilterNoiseExecute();
  }
  TFormFilterNoise form;
};

TEST_F(NoiseTest, EachOpeningSeedsANewPatternAndOneOpeningKeepsIt) {
  FilterDocument d(256, 256, neet::layerType32);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().OnUpdate();
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    const std::vector<uint32_t> first = Grab(form.Preview());
    form.TrackBar()->SetPosition(200);
    EXPECT_NE(Grab(form.Preview()), first);
    // The equality below also fixes the opening strength at 32, since the first picture was
    // grabbed before the slider was moved.
    form.TrackBar()->SetPosition(32);
    EXPECT_EQ(Grab(form.Preview()), first) << "the same strength shows the same noise again";
    return platform::kModalOk;
  });
  FilterNoiseExecute();
  EXPECT_EQ(d.LastStep(), "Filter (Noise)");
  const std::vector<uint32_t> once = Pixels(d.Layer().Image32());
  // Both runs must start from the same pixels at the same strength 32; after the undo and the
  // clock's step only the pattern can make the results differ.
  d.UndoOnce();
  clock.Advance(1234);
  Apply(32);
  EXPECT_NE(Pixels(d.Layer().Image32()), once) << "a later opening draws other noise";
}

TEST_F(NoiseTest, StrengthOneChangesNothingAndEmptyPlacesStayEmpty) {
  for (neet::TLayerType type : {neet::layerType32, neet::layerType8}) {
    SCOPED_TRACE(int(type));
    FilterDocument d(300, 300, type);
    // Rows 0 to 2 of every ten are written as 0 and the other seven as opaque grey. Painting stops
    // at 128 in both directions, so the rest of the 300 × 300 layer has no tiles.
    if (type == neet::layerType32) {
      // One quarter painted, with transparent stripes; the other tiles empty.
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) d.Layer().Image32().PixelSet(x, y, neet::Bpp32(y % 10 < 3 ? 0 : 0xff808080u));
    } else {
      filter_test::PaintSquare(d.Layer().Image8());
    }
    d.Layer().OnUpdate();
    Open(d);
    const std::vector<uint32_t> before =
        type == neet::layerType32 ? Pixels(d.Layer().Image32()) : Pixels(d.Layer().Image8());
    Apply(1);
    EXPECT_EQ(type == neet::layerType32 ? Pixels(d.Layer().Image32()) : Pixels(d.Layer().Image8()), before);
    // The checks from here on read a pixel value of 0 as transparent, which is meant for the
    // colour layer only.
    if (type != neet::layerType32) continue;
    const int tiles = filter_test::AllocatedTiles(d.Layer().Image32());
    // Runs on top of the strength 1 result, which was just shown to equal the original, so the
    // comparison with the first copy still holds.
    Apply(300, 1);
    const std::vector<uint32_t> after = Pixels(d.Layer().Image32());
    EXPECT_NE(after, before);
    for (size_t i = 0; i < before.size(); ++i) {
      // Covers the transparent stripes as well as the places without a tile, both of which read as
      // 0.
      if (before[i] == 0) {
        ASSERT_EQ(after[i], 0u) << i;
      }
    }
    // Noise must not allocate tiles where nothing was painted, even though the pixels there would
    // still read as 0.
    EXPECT_EQ(filter_test::AllocatedTiles(d.Layer().Image32()), tiles);
    EXPECT_EQ(tiles, 1);
  }
}

TEST_F(NoiseTest, ModeListOnlyOnColourAndOneBitLayersTakeNoise) {
  FilterDocument mono(200, 200, neet::layerType1);
  Open(mono);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_FALSE(form.ComboBox()->isEnabled());
    form.TrackBar()->SetPosition(128);
    return platform::kModalOk;
  });
  // The one-bit layer is left unpainted, and noise must still change it, unlike the empty places
  // of a colour layer.
  const std::vector<uint32_t> blank = Pixels(mono.Layer().Image1());
  RunFilterByNumber(14);
  EXPECT_EQ(mono.LastStep(), "Filter (Noise)");
  EXPECT_NE(Pixels(mono.Layer().Image1()), blank);

  FilterDocument colour(200, 200, neet::layerType32);
  Open(colour);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(form.ComboBox()->isEnabled());
    return platform::kModalCancel;
  });
  FilterNoiseExecute();
}

TEST_F(NoiseTest, PanningShowsTheLayerWithoutNoiseUntilRelease) {
  FilterDocument d(256, 256, neet::layerType8);
  filter_test::PaintSquare(d.Layer().Image8());
  d.Layer().OnUpdate();
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    auto peek = [&](bool noisy) {
      // Draws what the preview should show, using the same peek routine as a reference. The
      // offsets are read at each call because the drag changes them, and an effect left at its
      // default stands for the plain layer.
      neet::CImage32 surface(neet::kPeekSide, neet::kPeekSide);
      neet::PeekEffect effect;
      if (noisy) {
        effect.kind = neet::PeekEffect::kNoise;
        effect.strength = form.TrackBar()->Position();
      }
      neet::DrawLayerPeek(&surface, &d.Layer(), form.OffsetX(), form.OffsetY(), effect);
      return Grab(surface);
    };
    EXPECT_EQ(Grab(form.Preview()), peek(true));
    // The button stays down after the drag, so the grab below sees the dialog in the middle of a
    // pan.
    filter_test::LeftDrag(form.PaintBox(), {QPoint(20, 20), QPoint(50, 60)});
    EXPECT_EQ(Grab(form.Preview()), peek(false));
    // Without this check, noise too faint to see would let the comparisons on both sides of the
    // release pass.
    EXPECT_NE(peek(false), peek(true));
    // Released where the drag ended, so the picture changes through the noise coming back and not
    // through a further move.
    filter_test::LeftRelease(form.PaintBox(), 50, 60);
    EXPECT_EQ(Grab(form.Preview()), peek(true));
    return platform::kModalCancel;
  });
  FilterNoiseExecute();
  EXPECT_EQ(d.undo.Count(), 0);
}

}  // namespace
