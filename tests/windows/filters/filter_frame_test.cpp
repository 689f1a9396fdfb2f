// The filter frame: the preview throttle, the guard every entry and every
// application pass, the application as one undo step over exactly the
// area the filter touches, and previews that always start from the layer.
#include "engine/base/long_operation.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/view/manga_view_floating.h"
#include "tests/shell/recording_services.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_argb.h"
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
#include "app/windows/filters/preview_throttle.h"

namespace {

using filter_test::FilterDocument;
using filter_test::FilterTest;
using filter_test::Pixels;

TEST(PreviewThrottleTest, FiresOnceAfterTheValueSettled) {
  for (uint32_t start : {0u, 0xffffff00u}) {
    SCOPED_TRACE(start);
    PreviewThrottle<int> t;
    t.Previewed(2);
    t.Changed(start);
    for (uint32_t dt : {100u, 200u, 300u, 400u, 500u}) EXPECT_FALSE(t.Due(start + dt, true, true, 9)) << dt;
    EXPECT_TRUE(t.Due(start + 501, true, true, 9));
    EXPECT_FALSE(t.Due(start + 600, true, true, 9)) << "the same value twice";
    EXPECT_EQ(t.LastPreviewed(), 9);
    // Back to an earlier value: previewed again, once.
    EXPECT_TRUE(t.Due(start + 700, true, true, 2));
    // Hidden or with the box off nothing runs, and the value is not taken.
    t.Changed(start + 800);
    EXPECT_FALSE(t.Due(start + 1400, false, true, 5));
    EXPECT_FALSE(t.Due(start + 1400, true, false, 5));
    EXPECT_TRUE(t.Due(start + 1400, true, true, 5));
    // Nothing on the canvas: the same values are previewed once more.
    t.Forget();
    EXPECT_TRUE(t.Due(start + 1500, true, true, 5));
    EXPECT_FALSE(t.Due(start + 1600, true, true, 5));
  }
}

// Every way the guard refuses: no dialog, no undo step, also through the
// repeat action's number and through Filter() called directly.
TEST_F(FilterTest, GuardRefusesEveryEntryAndApplication) {
  // kUsable is the control: both entries show the dialog, and the three
  // applications record three steps.
  enum Case { kUsable, kNoDocument, kNoLayer, kLocked, kLockedFolder, kTransform, kBusy, kLongOperation, kMonoLayer };
  for (Case c :
       {kUsable, kNoDocument, kNoLayer, kLocked, kLockedFolder, kTransform, kBusy, kLongOperation, kMonoLayer}) {
    SCOPED_TRACE(int(c));
    FilterDocument d(256, 256, c == kMonoLayer ? neet::layerType1 : neet::layerType32);
    if (c == kNoLayer) d.doc.Initialize(256, 256);
    shell.document = c == kNoDocument ? nullptr : &d;
    if (d.doc.ActiveLayer()) filter_test::PaintSquare(d.Layer().Image32());
    if (c == kLocked) d.Layer().SetLocked(true);
    if (c == kLockedFolder) {
      int index = -1;
      neet::CMangaLayer* folder = d.doc.AddLayerFolder(&index, false);
      ASSERT_NE(folder, nullptr);
      folder->SetLocked(true);
      d.doc.LayerAt(0)->SetParentID(folder->ID());
      d.doc.SetActive(0);
    }
    if (c == kTransform) {
      d.Select(10, 10, 50, 50);
      d.view.floating->BeginTransform();
      ASSERT_TRUE(d.view.floating->TransformMode());
    }
    if (c == kBusy) d.doc.SetBusy(true);
    std::unique_ptr<neet::LongOperationScope> longOperation;
    if (c == kLongOperation) longOperation = std::make_unique<neet::LongOperationScope>(false);

    TFormFilterGauss form;
    FormFilterGauss = &form;
    int shown = 0;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      ++shown;
      return platform::kModalOk;
    });
    const int before = d.undo.Count();
    FilterGaussExecute();
    RunFilterByNumber(10);
    form.Filter();
    FormFilterGauss = nullptr;
    const bool usable = c == kUsable;
    EXPECT_EQ(shown, usable ? 2 : 0);
    EXPECT_EQ(d.undo.Count(), before + (usable ? 3 : 0));
    EXPECT_FALSE(d.Work().Active());
    EXPECT_EQ(shell.broadcasts, usable ? 33 : 0);
    shell.broadcasts = 0;
    shell.document = nullptr;
  }
}

TEST_F(FilterTest, HiddenLayerIsStillFiltered) {
  FilterDocument d(256, 256, neet::layerType32);
  Open(d);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().SetVisible(false);
  EXPECT_TRUE(ApplyLayerFilter(&d, "Filter (Gauss)", kFilterColour,
                               [](const neet::CFilterInfo& info, const FilterTarget& t, double) {
                                 neet::GaussBlur(&info, t.image32, 2.0);
                               }));
  EXPECT_EQ(d.LastStep(), "Filter (Gauss)");
}

// A run that ran short of memory part way (here after writing part of its
// result) leaves the layer and the history as they were, says why, and
// counts as no change.
TEST_F(FilterTest, RunThatRanOutOfMemoryPutsTheLayerBackAndSaysWhy) {
  FilterDocument d(256, 256, neet::layerType32);
  Open(d);
  filter_test::PaintSquare(d.Layer().Image32());
  const std::vector<uint32_t> before = Pixels(d.Layer().Image32());
  RecordingServices messages;
  EXPECT_FALSE(ApplyCheckedLayerFilter(&d, "Filter (MotionBlur)", kFilterColour,
                                       [](const neet::CFilterInfo& info, const FilterTarget& t, double) {
                                         neet::GaussBlur(&info, t.image32, 4.0);
                                         return false;
                                       }));
  EXPECT_EQ(Pixels(d.Layer().Image32()), before);
  EXPECT_EQ(d.undo.Count(), 0);
  EXPECT_EQ(messages.messages.size(), 1u);
}

// A layer of a kind the filter does not take: no undo step, no call.
TEST_F(FilterTest, OtherLayerKindRecordsNothing) {
  FilterDocument d(256, 256, neet::layerType8);
  Open(d);
  int calls = 0;
  EXPECT_FALSE(ApplyLayerFilter(&d, "Filter (HSV)", kFilterColour,
                                [&](const neet::CFilterInfo&, const FilterTarget&, double) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(d.undo.Count(), 0);
}

// A selection on a layer moved to (−128, 0): only selected pixels change,
// all within the undo record's rectangle, and undo gives every byte back.
TEST_F(FilterTest, SelectionOnAnOffsetLayerIsFilteredThereAndUndoneExactly) {
  FilterDocument d(512, 384, neet::layerType32);
  Open(d);
  d.Layer().Image32().Resize(640, 384);
  d.Layer().SetOffset(-128, 0);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().OnUpdate();
  d.Select(150, 100, 120, 90);
  const std::vector<uint32_t> before = Pixels(d.Layer().Image32());
  neet::NRECT seen;
  EXPECT_TRUE(ApplyLayerFilter(&d, "Filter (Gauss)", kFilterColour | kFilterGrey,
                               [&](const neet::CFilterInfo& info, const FilterTarget& t, double) {
                                 seen = info.rect;
                                 neet::GaussBlur(&info, t.image32, 6.0);
                               }));
  ASSERT_EQ(d.undo.Count(), 1);
  const neet::TUndoData* step = d.undo.NextUndo();
  EXPECT_EQ(step->name, "Filter (Gauss)");
  // The selection's tiles (128..384 × 0..256 in the document) in layer
  // coordinates.
  EXPECT_TRUE(seen.Same(neet::NRECT(256, 0, 256, 256))) << seen.x << "," << seen.y << " " << seen.w << "x" << seen.h;
  const std::vector<uint32_t> after = Pixels(d.Layer().Image32());
  // The selection (150, 100, 120, 90) in layer pixels.
  EXPECT_GT(filter_test::ChangedWithin(before, after, 640, neet::NRECT(278, 100, 120, 90), seen), 1000);
  EXPECT_TRUE(d.doc.Edited());
  d.UndoOnce();
  EXPECT_EQ(Pixels(d.Layer().Image32()), before);
}

TEST_F(FilterTest, SelectionWithoutTilesFiltersTheWholeLayer) {
  FilterDocument d(300, 200, neet::layerType8);
  Open(d);
  filter_test::PaintSquare(d.Layer().Image8());
  d.doc.ActiveSelect()->Mask().Clear();
  neet::NRECT seen;
  ApplyLayerFilter(&d, "Filter (Gauss)", kFilterGrey,
                   [&](const neet::CFilterInfo& info, const FilterTarget& t, double scale) {
                     seen = info.rect;
                     EXPECT_EQ(info.mask, nullptr);
                     EXPECT_EQ(scale, 1.0);
                     EXPECT_NE(t.image8, nullptr);
                   });
  EXPECT_TRUE(seen.Same(300, 200));
}

// A filter that changes no pixel leaves the history, the redo steps and the
// document's edited mark as they were: every dialog of the frame with its
// opening values on an empty layer, and grey on a layer that is grey
// already. The last case checks that a real change is still recorded.
TEST_F(FilterTest, FilterThatChangesNothingLeavesNoStep) {
  TFormFilterLevel level;
  TFormFilterTonecurve curve;
  TFormFilterChannel channel;
  TFormFilterARGB argb;
  TFormFilterHSV hsv;
  TFormFilterBalance balance;
  TFormFilterPoster poster;
  TFormFilterGauss gauss;
  TFormFilterMotion motion;
  TFormFilterRadial radial;
  TFormFilterMosaic mosaic;
  TFormFilterNoise noise;
  FormFilterLevel = &level;
  FormFilterTonecurve = &curve;
  FormFilterChannel = &channel;
  FormFilterARGB = &argb;
  FormFilterHSV = &hsv;
  FormFilterBalance = &balance;
  FormFilterPoster = &poster;
  FormFilterGauss = &gauss;
  FormFilterMotion = &motion;
  FormFilterRadial = &radial;
  FormFilterMosaic = &mosaic;
  FormFilterNoise = &noise;
  int shown = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++shown;
    return platform::kModalOk;
  });
  auto grey = [](const neet::CFilterInfo& info, const FilterTarget& t, double) { neet::FilterMonoY(&info, t.image32); };
  for (neet::TLayerType type : {neet::layerType32, neet::layerType8}) {
    for (int number : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 0, -1}) {
      SCOPED_TRACE(testing::Message() << "layer " << int(type) << " filter " << number);
      FilterDocument d(300, 200, type);
      Open(d);
      const bool colour = type == neet::layerType32;
      if (number == -1 && colour) filter_test::PaintSquare(d.Layer().Image32());  // already grey
      if (number == -1 && !colour) continue;
      // A step taken back: it must stay ready to be redone.
      d.undo.PushUndoSelectRect(d.doc.ActiveSelect()->Mask(), nullptr, 0, neet::selectTypeNone, "Deselect");
      d.UndoOnce();
      ASSERT_TRUE(d.undo.CanRedo());
      d.doc.SetEdited(false);
      const int steps = d.undo.Count();
      shown = 0;
      if (number > 0)
        RunFilterByNumber(number);
      else
        EXPECT_FALSE(ApplyLayerFilter(&d, "Filter (Mono/Y)", kFilterColour, grey));
      EXPECT_EQ(d.undo.Count(), steps);
      EXPECT_TRUE(d.undo.CanRedo());
      EXPECT_FALSE(d.doc.Edited());
      if (number > 0 && (colour || (number != 3 && number != 4 && number != 5 && number != 6))) {
        EXPECT_EQ(shown, 1) << "the dialog ran";
      }
    }
  }
  // The control: a change is recorded as before.
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().Image32().PixelSet(5, 5, neet::Bpp32(0xff2080c0u));
  EXPECT_TRUE(ApplyLayerFilter(&d, "Filter (Mono/Y)", kFilterColour, grey));
  EXPECT_EQ(d.LastStep(), "Filter (Mono/Y)");
  EXPECT_FALSE(d.undo.CanRedo());
  EXPECT_TRUE(d.doc.Edited());
  FormFilterLevel = nullptr;
  FormFilterTonecurve = nullptr;
  FormFilterChannel = nullptr;
  FormFilterARGB = nullptr;
  FormFilterHSV = nullptr;
  FormFilterBalance = nullptr;
  FormFilterPoster = nullptr;
  FormFilterGauss = nullptr;
  FormFilterMotion = nullptr;
  FormFilterRadial = nullptr;
  FormFilterMosaic = nullptr;
  FormFilterNoise = nullptr;
}

// Two previews in a row: the second is the engine's blur of the unfiltered
// work image, not a blur on top of the first.
TEST_F(FilterTest, PreviewsNeverAccumulate) {
  for (double zoom : {1.0, 0.5}) {
    SCOPED_TRACE(zoom);
    FilterDocument d(1024, 768, neet::layerType32);
    Open(d);
    filter_test::PaintSquare(d.Layer().Image32());
    d.Layer().OnUpdate();
    d.Select(300, 200, 300, 300);
    d.view.info->zoom = zoom;
    neet::SetViewCenter(*d.view.info);
    const std::vector<uint32_t> layer = Pixels(d.Layer().Image32());
    FilterSession session(d);
    auto blur = [](double radius) {
      return [radius](const neet::CFilterInfo& info, const FilterTarget& t, double scale) {
        neet::GaussBlur(&info, t.image32, radius * scale);
      };
    };
    ASSERT_TRUE(RunCanvasPreview(&d, kFilterColour, true, blur(TFormFilterGauss::Radius(9))));
    ASSERT_TRUE(RunCanvasPreview(&d, kFilterColour, true, blur(TFormFilterGauss::Radius(2))));
    const std::vector<uint32_t> shown = Pixels(d.Work().work32);

    d.Work().WorkUpdate();
    neet::CFilterInfo info;
    const double scale = BlurPreviewInfo(&d.view, &info);
    EXPECT_EQ(scale, zoom);
    EXPECT_NE(info.mask, nullptr);
    neet::GaussBlur(&info, &d.Work().work32, 0.6 * scale);
    EXPECT_EQ(shown, Pixels(d.Work().work32));
    EXPECT_EQ(Pixels(d.Layer().Image32()), layer) << "previews never touch the layer";
  }
}

}  // namespace
