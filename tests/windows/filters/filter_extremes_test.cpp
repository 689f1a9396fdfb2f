// Every filter dialog with its controls pushed to their ends, on each layer
// kind it takes, on a one-pixel page and on a page whose edges cut tiles
// (its layer also reaching a tile past the left edge), with no selection, a soft selection touching the page's corner, and a
// selection that holds a tile but selects nothing. For each: Cancel leaves
// the layer and the history alone; OK changes no pixel outside the
// selection, matches the canvas preview where the dialog has one, and one
// undo gives every pixel back.
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <cmath>
#include <functional>
#include <string>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_radial.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

namespace filter_extremes {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

// The active layer's pixels, whatever its depth.
std::vector<uint32_t> LayerPixels(FilterDocument& d) {
  switch (d.Layer().Type()) {
    case neet::layerType32: return Pixels(d.Layer().Image32());
    case neet::layerType8: return Pixels(d.Layer().Image8());
    default: return Pixels(d.Layer().Image1());
  }
}
// The canvas preview's work image of the layer's depth, or nothing for a
// monochrome layer.
std::vector<uint32_t> WorkPixels(FilterDocument& d) {
  switch (d.Layer().Type()) {
    case neet::layerType32: return Pixels(d.Work().work32);
    case neet::layerType8: return Pixels(d.Work().work8);
    default: return {};
  }
}

// Every colour and grey, some transparent, some fully opaque; a dotted
// pattern on monochrome layers.
void Paint(FilterDocument& d) {
  neet::CMangaLayer& layer = d.Layer();
  const int w = layer.Width(), h = layer.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u) ^ uint32_t(x * y);
      switch (layer.Type()) {
        case neet::layerType32: {
          neet::TBpp32 p{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
          if ((v & 7) == 0) p.a = 0;
          if ((v & 7) < 4) p.a = 255;
          layer.Image32().PixelSet(x, y, p);
          break;
        }
        case neet::layerType8: layer.Image8().PixelSet(x, y, neet::TBpp8(uint8_t(v >> 3))); break;
        default: layer.Image1().PixelSet(x, y, (v & 3) == 0); break;
      }
    }
  layer.OnUpdate();
}

enum class Selection { none, corner, nothing };

void MakeSelection(FilterDocument& d, Selection s) {
  neet::CImageTile8& mask = d.doc.ActiveSelect()->Mask();
  const int w = d.doc.Width(), h = d.doc.Height();
  if (s == Selection::corner) {
    // Full inside, soft at its inner rim, touching the right and bottom
    // edges of the page.
    const int x0 = w / 2, y0 = h / 2;
    for (int y = y0; y < h; ++y)
      for (int x = x0; x < w; ++x) mask.PixelSet(x, y, neet::TBpp8(x == x0 || y == y0 ? 100 : 255));
  }
  // A tile held but every value 0: a selection that selects nothing.
  if (s == Selection::nothing) {
    ASSERT_NE(mask.TileAlloc(0, 0), nullptr);
  }
  d.doc.ActiveSelect()->OnUpdate();
}

// The selection over layer pixel (x, y).
uint8_t MaskAt(FilterDocument& d, int x, int y) {
  return d.doc.ActiveSelect()->Mask().PixelGet(x + d.Layer().OffsetX(), y + d.Layer().OffsetY()).v;
}

// Widens the layer by a tile to the left of the canvas, as a layer moved
// left keeps what lies off the page.
void ShiftLayer(FilterDocument& d) {
  neet::CMangaLayer& layer = d.Layer();
  const int w = layer.Width() + 128, h = layer.Height();
  switch (layer.Type()) {
    case neet::layerType32: ASSERT_TRUE(layer.Image32().Resize(w, h)); break;
    case neet::layerType8: ASSERT_TRUE(layer.Image8().Resize(w, h)); break;
    default: ASSERT_TRUE(layer.Image1().Resize(w, h)); break;
  }
  layer.SetOffset(-128, 0);
}

class FilterExtremesTest : public filter_test::FilterTest {
 protected:
  FilterExtremesTest() {
    FormFilterGauss = &gauss;
    FormFilterMotion = &motion;
    FormFilterRadial = &radial;
    FormFilterNoise = &noise;
    FormFilterMosaic = &mosaic;
    FormFilterLevel = &level;
    FormFilterTonecurve = &curve;
    FormFilterPoster = &poster;
    FormFilterHSV = &hsv;
    FormFilterChannel = &channel;
    FormFilterBalance = &balance;
  }
  ~FilterExtremesTest() override {
    FormFilterGauss = nullptr;
    FormFilterMotion = nullptr;
    FormFilterRadial = nullptr;
    FormFilterNoise = nullptr;
    FormFilterMosaic = nullptr;
    FormFilterLevel = nullptr;
    FormFilterTonecurve = nullptr;
    FormFilterPoster = nullptr;
    FormFilterHSV = nullptr;
    FormFilterChannel = nullptr;
    FormFilterBalance = nullptr;
  }

  // Sets the tone curve of every channel through the given two end points.
  void CurveThrough(double atBlack, double atWhite) {
    for (int ch = 0; ch < 4; ++ch) {
      neet::CToneCurveData& c = curve.Curve().Curve(ch);
      c.Points() = {{0.0, atBlack}, {255.0, atWhite}};
      c.UpdateCurve();
    }
  }
  // A press on the motion dialog's direction dial.
  void Dial(int x, int y) {
    filter_test::SendMouse(motion.PaintBoxDir(), QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    filter_test::SendMouse(motion.PaintBoxDir(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
  }
  // A settled timer preview of the throttled dialogs.
  template <class Form>
  void Settle(Form& form) {
    clock.Advance(600);
    form.TimerUpdateTimer();
  }

  TFormFilterGauss gauss;
  TFormFilterMotion motion;
  TFormFilterRadial radial;
  TFormFilterNoise noise;
  TFormFilterMosaic mosaic;
  TFormFilterLevel level;
  TFormFilterTonecurve curve;
  TFormFilterPoster poster;
  TFormFilterHSV hsv;
  TFormFilterChannel channel;
  TFormFilterBalance balance;
};

struct Extreme {
  std::string name;
  unsigned kinds;
  std::function<void()> enter;
  // Pushes the controls to their ends and runs the dialog's own canvas
  // preview; returns false when the dialog previews only inside itself.
  std::function<bool()> set;
  bool wholeCells = false;  // square mosaic blocks may reach past the selection
};

TEST_F(FilterExtremesTest, EveryDialogAtItsEndsKeepsToTheSelectionMatchesItsPreviewAndUndoes) {
  const unsigned colourGrey = kFilterColour | kFilterGrey;
  const std::vector<Extreme> extremes = {
      {"gauss 0", colourGrey, [] { FilterGaussExecute(); },
       [&] {
         gauss.TrackBarValue()->SetPosition(0);
         Settle(gauss);
         return true;
       }},
      {"gauss beyond its top", colourGrey, [] { FilterGaussExecute(); },
       [&] {
         gauss.TrackBarValue()->SetPosition(1000);
         EXPECT_EQ(gauss.TrackBarValue()->Position(), 100);
         Settle(gauss);
         return true;
       }},
      {"motion longest, left", colourGrey, [] { FilterMotionExecute(); },
       [&] {
         motion.CheckBoxPreview()->setChecked(true);
         motion.TrackBarStrength()->SetPosition(1000);
         Dial(0, 32);
         motion.UpdateChild();
         return true;
       }},
      {"motion shortest, up", colourGrey, [] { FilterMotionExecute(); },
       [&] {
         motion.CheckBoxPreview()->setChecked(true);
         motion.TrackBarStrength()->SetPosition(0);
         Dial(32, 0);
         motion.UpdateChild();
         return true;
       }},
      {"radial strongest", colourGrey, [] { FilterRadialExecute(); },
       [&] {
         radial.TrackBarStrength()->SetPosition(1000);
         return false;
       }},
      {"noise loudest colour", kFilterColour | kFilterGrey | kFilterMono, [] { FilterNoiseExecute(); },
       [&] {
         noise.TrackBar()->SetPosition(1000);
         noise.ComboBox()->setCurrentIndex(0);
         return false;
       }},
      {"noise quietest grey", kFilterColour | kFilterGrey | kFilterMono, [] { FilterNoiseExecute(); },
       [&] {
         noise.TrackBar()->SetPosition(0);
         if (noise.ComboBox()->isEnabled()) noise.ComboBox()->setCurrentIndex(1);
         return false;
       }},
      {"mosaic 2 by 255", colourGrey, [] { FilterMosaicExecute(); },
       [&] {
         mosaic.CheckBoxSync()->setChecked(false);
         mosaic.UpDownX()->SetPosition(0);
         mosaic.UpDownY()->SetPosition(1000);
         mosaic.ComboBoxType()->setCurrentIndex(0);
         Settle(mosaic);
         return true;
       }},
      {"mosaic square 255", colourGrey, [] { FilterMosaicExecute(); },
       [&] {
         mosaic.UpDownX()->SetPosition(255);
         mosaic.UpDownY()->SetPosition(255);
         mosaic.ComboBoxType()->setCurrentIndex(1);
         Settle(mosaic);
         return true;
       },
       true},
      {"levels black on white", colourGrey, [] { FilterLevelExecute(-1); },
       [&] {
         level.Input().SetPosForce(0, 128);
         level.Input().SetPosForce(1, 128);
         level.Input().SetPosForce(2, 128);
         level.UpdateChild();
         return true;
       }},
      {"levels inverted output", colourGrey, [] { FilterLevelExecute(-1); },
       [&] {
         level.Input().SetPosForce(0, 254);
         level.Input().SetPosForce(1, 254.5);
         level.Input().SetPosForce(2, 255);
         level.Output().SetPosForce(0, 255);
         level.Output().SetPosForce(1, 0);
         level.UpdateChild();
         return true;
       }},
      {"tone curve flat", colourGrey, [] { FilterTonecurveExecute(); },
       [&] {
         CurveThrough(128, 128);
         curve.UpdateChild();
         return true;
       }},
      {"tone curve inverted", colourGrey, [] { FilterTonecurveExecute(); },
       [&] {
         CurveThrough(255, 0);
         curve.UpdateChild();
         return true;
       }},
      {"posterize 2", colourGrey, [] { FilterPosterExecute(); },
       [&] {
         poster.UpDownStep()->SetPosition(0);
         poster.UpdateView();
         return true;
       }},
      {"posterize typed beyond 256", colourGrey, [] { FilterPosterExecute(); },
       [&] {
         poster.UpDownStep()->SetPosition(256);
         poster.EditStep()->setText(QStringLiteral("100000"));
         EXPECT_EQ(poster.UpDownStep()->Position(), 256);
         poster.UpdateView();
         return true;
       }},
      {"hue 360, saturation 1, value 200", kFilterColour, [] { FilterHSVExecute(); },
       [&] {
         hsv.TrackBarH()->SetPosition(360);
         hsv.TrackBarS()->SetPosition(0);
         hsv.TrackBarV()->SetPosition(1000);
         hsv.UpdateView();
         return true;
       }},
      {"hue 180, saturation 200, value 1", kFilterColour, [] { FilterHSVExecute(); },
       [&] {
         hsv.TrackBarH()->SetPosition(180);
         hsv.TrackBarS()->SetPosition(200);
         hsv.TrackBarV()->SetPosition(1);
         hsv.UpdateView();
         return true;
       }},
      {"channel 0 and 300", kFilterColour, [] { FilterChannelExecute(); },
       [&] {
         channel.TrackBar(0)->SetPosition(-5);
         channel.TrackBar(1)->SetPosition(300);
         channel.TrackBar(2)->SetPosition(1000);
         channel.UpdateView();
         return true;
       }},
      {"balance all ends, add", kFilterColour, [] { FilterBalanceExecute(); },
       [&] {
         balance.Bar(0).SetPosForce(0, 255);
         balance.Bar(1).SetPosForce(0, -255);
         balance.Bar(2).SetPosForce(0, 255);
         balance.ComboBoxType()->setCurrentIndex(1);
         balance.UpdateChild();
         return true;
       }},
      {"balance all ends, subtract", kFilterColour, [] { FilterBalanceExecute(); },
       [&] {
         balance.Bar(0).SetPosForce(0, -255);
         balance.Bar(1).SetPosForce(0, 255);
         balance.Bar(2).SetPosForce(0, -255);
         balance.ComboBoxType()->setCurrentIndex(2);
         balance.UpdateChild();
         return true;
       }},
  };
  const struct {
    neet::TLayerType type;
    unsigned kind;
  } kinds[] = {{neet::layerType32, kFilterColour}, {neet::layerType8, kFilterGrey}, {neet::layerType1, kFilterMono}};
  const struct {
    int w, h;
    bool shifted;
  } pages[] = {{1, 1, false}, {300, 200, false}, {300, 200, true}};

  for (const Extreme& e : extremes)
    for (const auto& k : kinds)
      for (const auto& page : pages)
        for (Selection s : {Selection::none, Selection::corner, Selection::nothing}) {
          SCOPED_TRACE(e.name + " depth " + std::to_string(int(k.type)) + " page " + std::to_string(page.w) +
                       (page.shifted ? " shifted" : "") + " selection " + std::to_string(int(s)));
          FilterDocument d(page.w, page.h, k.type);
          Open(d);
          if (page.shifted) ShiftLayer(d);
          Paint(d);
          MakeSelection(d, s);
          const std::vector<uint32_t> before = LayerPixels(d);
          const bool taken = (e.kinds & k.kind) != 0;

          // Cancel after a preview at the ends.
          bool shown = false;
          ModalDialog::SetModalAnswer([&](ModalDialog&) {
            shown = true;
            e.set();
            return platform::kModalCancel;
          });
          e.enter();
          EXPECT_EQ(shown, taken);
          EXPECT_EQ(LayerPixels(d), before);
          EXPECT_EQ(d.undo.Count(), 0);
          EXPECT_FALSE(d.Work().Active());
          if (!taken) continue;

          // OK at the same ends.
          std::vector<uint32_t> preview;
          ModalDialog::SetModalAnswer([&](ModalDialog&) {
            if (e.set()) preview = WorkPixels(d);
            return platform::kModalOk;
          });
          e.enter();
          const std::vector<uint32_t> after = LayerPixels(d);
          ASSERT_EQ(after.size(), before.size());
          // A run that changes nothing records nothing.
          EXPECT_EQ(d.undo.Count(), after == before ? 0 : 1);
          if (s != Selection::none && !e.wholeCells) {
            int stray = 0;
            const size_t width = size_t(d.Layer().Width());
            for (size_t i = 0; i < after.size(); ++i)
              if (after[i] != before[i] && MaskAt(d, int(i % width), int(i / width)) == 0) ++stray;
            EXPECT_EQ(stray, 0) << "pixels changed outside the selection";
          }
          // The work images hold the page's part of a shifted layer only.
          if (!preview.empty() && !page.shifted) {
            EXPECT_EQ(preview, after) << "the preview differs from the result";
          }
          d.UndoOnce();
          EXPECT_EQ(LayerPixels(d), before);
        }
}

}  // namespace filter_extremes
