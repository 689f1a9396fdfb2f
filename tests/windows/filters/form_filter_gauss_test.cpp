// The Gauss dialog driven through its entry with scripted modal runs: the
// opening preview, the timer's settled previews, Cancel leaving everything
// as it was, OK as one undoable step.
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/filter_info.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "platform/qt/track_bar.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

// The entry takes no argument, so the fixture hands it the test's own dialog through the
// FormFilterGauss pointer. The destructor body runs before the members go, so the pointer is
// cleared while the form still exists.
class GaussTest : public filter_test::FilterTest {
 protected:
  GaussTest() : d(512, 512, neet::layerType32) {
    Open(d);
    filter_test::PaintSquare(d.Layer().Image32());
    d.Layer().OnUpdate();
    FormFilterGauss = &form;
  }
  ~GaussTest() override { FormFilterGauss = nullptr; }
  // The work image as a fresh preview of the position would leave it.
  std::vector<uint32_t> Oracle(int position) {
    // WorkUpdate brings the unfiltered pixels back first, because the work image may already hold
    // a preview and would otherwise be blurred twice. The call overwrites what the dialog has
    // drawn, so a test must copy the work image before asking for the oracle.
    d.Work().WorkUpdate();
    neet::CFilterInfo info;
    const double scale = BlurPreviewInfo(&d.view, &info);
    // The radius is multiplied by the scale of the view's preview. The radii these tests expect
    // fit 0.2 × (position + 1): position 2 gives 0.60, 9 gives 2.0 and 12 gives 2.60.
    neet::GaussBlur(&info, &d.Work().work32, TFormFilterGauss::Radius(position) * scale);
    return Pixels(d.Work().work32);
  }
  std::vector<uint32_t> Unfiltered() {
    d.Work().WorkUpdate();
    return Pixels(d.Work().work32);
  }

  FilterDocument d;
  TFormFilterGauss form;
};

TEST_F(GaussTest, OpensAtPositionTwoAndPreviewsAtOnceEvenWithTheBoxOff) {
  // Both controls are set away from what the opening should show, so the checks fail if the entry
  // keeps the old position 40 or heeds the unchecked box.
  form.CheckBoxPreview()->setChecked(false);
  form.TrackBarValue()->SetPosition(40);
  std::vector<uint32_t> shown;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.TrackBarValue()->Position(), 2);
    EXPECT_EQ(form.LabelPixel()->text(), QStringLiteral("0.60"));
    shown = Pixels(d.Work().work32);
    EXPECT_EQ(shown, Oracle(2));
    return platform::kModalCancel;
  });
  FilterGaussExecute();
  // The expectations inside the answer count only if it ran; a filled copy proves that the dialog
  // was opened.
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(form.TimerUpdate()->isActive()) << "the timer runs from creation";
}

// The slider only notes the time; the timer previews once the value has
// settled for more than half a second, and not again for the same value.
TEST_F(GaussTest, TimerPreviewsTheSettledValueOnce) {
  std::vector<uint32_t> atOpen;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    atOpen = Pixels(d.Work().work32);
    form.TrackBarValue()->setFocus();
    // Ten steps to the right from the opening position 2 end at 12.
    for (int i = 0; i < 10; ++i) QTest::keyClick(form.TrackBarValue(), Qt::Key_Right);
    EXPECT_EQ(form.TrackBarValue()->Position(), 12);
    clock.Advance(300);
    form.TimerUpdateTimer();
    EXPECT_EQ(Pixels(d.Work().work32), atOpen) << "0.3 s after the last key: still the opening preview";
    EXPECT_EQ(form.LabelPixel()->text(), QStringLiteral("2.60"));
    // 300 + 201 = 501 ms since the last key, just past the half second the value needs to settle.
    clock.Advance(201);
    form.TimerUpdateTimer();
    const std::vector<uint32_t> settled = Pixels(d.Work().work32);
    EXPECT_EQ(settled, Oracle(12));
    // Scribble over the work image: only a new preview would repair it.
    d.Work().work32.PixelSet(5, 5, neet::Bpp32(0xff123456u));
    clock.Advance(1000);
    form.TimerUpdateTimer();
    EXPECT_EQ(d.Work().work32.PixelGet(5, 5).Value(), 0xff123456u) << "no second preview of the same value";
    return platform::kModalCancel;
  });
  FilterGaussExecute();
  EXPECT_FALSE(atOpen.empty());
  // Guards the checks above: if positions 2 and 12 blurred alike, they could not tell an old
  // preview from a new one.
  EXPECT_NE(atOpen, Oracle(12));
}

TEST_F(GaussTest, CancelLeavesTheDocumentAsItWas) {
  const std::vector<uint32_t> layer = Pixels(d.Layer().Image32());
  const uint32_t stamp = d.Layer().EditTime();
  const bool edited = d.doc.Edited();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(d.Work().Active());
    // Three previews of different values.
    for (int position : {20, 50, 7}) {
      form.TrackBarValue()->SetPosition(position);
      clock.Advance(501);
      form.TimerUpdateTimer();
      EXPECT_EQ(Pixels(d.Work().work32), Oracle(position));
    }
    QTest::mouseClick(form.BitBtnCancel(), Qt::LeftButton);
    // The answer itself gives no result here; the click on Cancel has to end the run.
    return platform::kModalNone;
  });
  // Read just before the run, so that redraws made while the fixture was set up do not count.
  const int redraws = d.dirtyRedraws;
  FilterGaussExecute();
  EXPECT_EQ(Pixels(d.Layer().Image32()), layer);
  EXPECT_EQ(d.undo.Count(), 0);
  EXPECT_EQ(d.Layer().EditTime(), stamp);
  EXPECT_EQ(d.doc.Edited(), edited);
  EXPECT_FALSE(d.Work().Active());
  EXPECT_GT(d.dirtyRedraws, redraws) << "the preview is taken off the canvas";
  EXPECT_EQ(shell.broadcasts, 0);
}

TEST_F(GaussTest, OkFiltersTheLayerAsOneUndoableStep) {
  const std::vector<uint32_t> layer = Pixels(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // The clock is not advanced after this, so no settled preview of position 9 comes first; OK
    // has to take the value from the slider.
    form.TrackBarValue()->SetPosition(9);
    QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
    return platform::kModalNone;
  });
  FilterGaussExecute();
  EXPECT_FALSE(d.Work().Active());
  EXPECT_EQ(d.undo.Count(), 1);
  EXPECT_EQ(d.LastStep(), "Filter (Gauss)");
  EXPECT_EQ(shell.broadcasts, 33);

  // The engine's blur of the whole layer at radius 2.0.
  neet::CImageTile32 oracle;
  // Keeps the layer as OK left it. The undo below then restores the source, from which the
  // expected blur is computed afresh.
  oracle.Resize(512, 512);
  oracle.Copy(d.Layer().Image32());
  d.UndoOnce();
  EXPECT_EQ(Pixels(d.Layer().Image32()), layer);
  neet::CImageTile32 expected;
  expected.Resize(512, 512);
  expected.Copy(d.Layer().Image32());
  neet::CFilterInfo info;
  // The full layer and the unscaled radius are used here, unlike in the preview, whose rectangle
  // and scale come from the view.
  info.rect = neet::NRECT(0, 0, 512, 512);
  neet::GaussBlur(&info, &expected, 2.0);
  EXPECT_EQ(Pixels(oracle), Pixels(expected));
}

TEST_F(GaussTest, GreyLayerIsBlurredThroughTheRepeatNumber) {
  FilterDocument grey(256, 256, neet::layerType8);
  filter_test::PaintSquare(grey.Layer().Image8());
  Open(grey);
  ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalOk; });
  const std::vector<uint32_t> before = Pixels(grey.Layer().Image8());
  // Started by its number instead of its entry; the step's name below shows that 10 leads to this
  // filter.
  RunFilterByNumber(10);
  EXPECT_EQ(grey.LastStep(), "Filter (Gauss)");
  EXPECT_NE(Pixels(grey.Layer().Image8()), before);
}

}  // namespace
