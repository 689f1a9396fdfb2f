// The motion and radial blur dialogs driven through their entries: the peek
// and the dial of the motion dialog (unblurred while the pointer is held,
// blurred on release), its throttled canvas preview, the radial dialog's
// thumbnail, centre and far-off centres, and OK as one undoable step.
#include "engine/document/layer_peek_preview.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/filter_info.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <cmath>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_radial.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Grab;
using filter_test::LeftDrag;
using filter_test::LeftRelease;
using filter_test::Pixels;
using platform::ModalDialog;

// The dial's centre is (32, 32) and y grows downwards, so the point straight above gives -π/2 and
// the one below π/2. The centre itself has no direction and must give 0; the point to the left
// must give +π, not -π.
TEST(MotionDial, AngleOfAPoint) {
  struct Case {
    int x, y;
    double angle;
  } cases[] = {{32, 32, 0.0}, {32, 0, -M_PI / 2}, {64, 32, 0.0}, {0, 32, M_PI}, {32, 64, M_PI / 2}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TFormFilterMotion::DialAngle(c.x, c.y), c.angle) << c.x << "," << c.y;
}

class MotionTest : public filter_test::FilterTest {
 protected:
  MotionTest() : d(512, 512, neet::layerType32) {
    Open(d);
    filter_test::PaintSquare(d.Layer().Image32());
    d.Layer().OnUpdate();
    FormFilterMotion = &form;
  }
  ~MotionTest() override { FormFilterMotion = nullptr; }
  // Draws the expected peek with the engine at the offset the form has at the moment of the call,
  // so it has to be called after the drag whose result it checks. The angle and length count only
  // when blurred is true; the default length 4 is the strength the dialog opens with.
  std::vector<uint32_t> Peek(bool blurred, double angle, int length = 4) {
    neet::CImage32 surface(neet::kPeekSide, neet::kPeekSide);
    neet::PeekEffect effect;
    if (blurred) {
      effect.kind = neet::PeekEffect::kMotionBlur;
      effect.length = length;
      effect.angle = angle;
    }
    neet::DrawLayerPeek(&surface, &d.Layer(), form.OffsetX(), form.OffsetY(), effect);
    return Grab(surface);
  }
  // Rebuilds the work image from the document and blurs it in place, as the preview should. It
  // overwrites the same work32 the dialog draws into, so whatever the dialog left there is gone
  // after the call.
  std::vector<uint32_t> CanvasOracle(int length, double angle) {
    d.Work().WorkUpdate();
    neet::CFilterInfo info;
    // The canvas shows the page scaled by the view, so the length shrinks or grows with it; a
    // uniform scale leaves the angle as it is.
    const double scale = BlurPreviewInfo(&d.view, &info);
    neet::MotionBlur(&info, &d.Work().work32, length * scale, angle);
    return Pixels(d.Work().work32);
  }

  // Declared before the form, so the document is built first and outlives the form when the
  // fixture is torn down.
  FilterDocument d;
  TFormFilterMotion form;
};

TEST_F(MotionTest, PeekCentresOnTheSelectionInLayerCoordinates) {
  d.Layer().SetOffset(-128, 0);
  d.Select(100, 60, 200, 200);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // The offset is 75 minus the selection's centre in layer pixels. The centre is page (200,
    // 160); the layer offset of -128 makes it layer (328, 160), which gives 75 - 328 = -253 and 75
    // - 160 = -85.
    EXPECT_EQ(form.OffsetX(), -253);
    EXPECT_EQ(form.OffsetY(), -85);
    return platform::kModalCancel;
  });
  FilterMotionExecute();

  // Nothing is selected or painted here, and the offset is 75 - 0 on both axes: layer point (0, 0)
  // takes the place the selection's centre had.
  FilterDocument empty(256, 256, neet::layerType32);
  Open(empty);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.OffsetX(), 75);
    EXPECT_EQ(form.OffsetY(), 75);
    return platform::kModalCancel;
  });
  FilterMotionExecute();
}

// Dragging in the dial or the peek shows the layer unblurred; the release
// shows the blur of the new angle or place.
TEST_F(MotionTest, PeekIsUnblurredWhileHeldAndBlurredOnRelease) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(Grab(form.Preview()), Peek(true, 0.0)) << "the opening peek is blurred";
    // LeftDrag leaves the button down, so the checks up to LeftRelease see the dialog in the
    // middle of a drag. The last point (32, 0) lies straight above the dial's centre.
    LeftDrag(form.PaintBoxDir(), {QPoint(40, 40), QPoint(32, 0)});
    EXPECT_DOUBLE_EQ(form.Angle(), -M_PI / 2);
    EXPECT_EQ(Grab(form.Preview()), Peek(false, 0.0));
    LeftRelease(form.PaintBoxDir(), 32, 0);
    EXPECT_EQ(Grab(form.Preview()), Peek(true, -M_PI / 2));
    // Without this the comparisons above would prove nothing, since a blur that left the square
    // unchanged would make both peeks equal.
    EXPECT_NE(Peek(true, -M_PI / 2), Peek(false, 0.0));

    // The pan adds up over the moves: from (50, 50) to (70, 30) the pointer goes 20 right and 20
    // up, whatever the point between, and the offset changes by exactly that.
    const int ox = form.OffsetX(), oy = form.OffsetY();
    LeftDrag(form.PaintBox(), {QPoint(50, 50), QPoint(60, 45), QPoint(70, 30)});
    EXPECT_EQ(form.OffsetX(), ox + 20);
    EXPECT_EQ(form.OffsetY(), oy - 20);
    EXPECT_EQ(Grab(form.Preview()), Peek(false, 0.0));
    LeftRelease(form.PaintBox(), 70, 30);
    EXPECT_EQ(Grab(form.Preview()), Peek(true, -M_PI / 2));
    // A hover without the button pans nothing.
    filter_test::SendMouse(form.PaintBox(), QEvent::MouseMove, 10, 10, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.OffsetX(), ox + 20);
    return platform::kModalCancel;
  });
  FilterMotionExecute();
}

TEST_F(MotionTest, CanvasFollowsAnAngleChangeAloneOnceSettled) {
  // Set before the entry runs, so the preview is already on the canvas when the dialog opens.
  form.CheckBoxPreview()->setChecked(true);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(Pixels(d.Work().work32), CanvasOracle(4, 0.0)) << "shown at once with the box checked";
    LeftDrag(form.PaintBoxDir(), {QPoint(32, 64)});
    LeftRelease(form.PaintBoxDir(), 32, 64);
    // The timer handler is called by hand on the test's clock. At 400 after the new angle the old
    // picture must still stand; another 101, 501 in all, must be enough for the new one.
    clock.Advance(400);
    form.TimerTimer();
    EXPECT_EQ(Pixels(d.Work().work32), CanvasOracle(4, 0.0));
    clock.Advance(101);
    form.TimerTimer();
    // Copied before CanvasOracle is called, because the oracle draws into the same work32.
    const std::vector<uint32_t> settled = Pixels(d.Work().work32);
    EXPECT_EQ(settled, CanvasOracle(4, M_PI / 2));
    // A marked pixel shows whether the preview is drawn again: another redraw from the layer would
    // wipe it out.
    d.Work().work32.PixelSet(5, 5, neet::Bpp32(0xff123456u));
    clock.Advance(1000);
    form.TimerTimer();
    EXPECT_EQ(d.Work().work32.PixelGet(5, 5).Value(), 0xff123456u) << "no second preview of the same values";
    return platform::kModalCancel;
  });
  FilterMotionExecute();
  // The preview touches the work image and not the layer, so a cancelled dialog leaves nothing to
  // undo.
  EXPECT_EQ(d.undo.Count(), 0);
}

TEST_F(MotionTest, CheckingTheBoxAfterOpeningPreviewsTheOpeningValues) {
  form.CheckBoxPreview()->setChecked(false);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    const std::vector<uint32_t> plain = Pixels(d.Work().work32);
    clock.Advance(1000);
    form.TimerTimer();
    EXPECT_EQ(Pixels(d.Work().work32), plain) << "nothing while the box is off";
    // A real click rather than setChecked, which would emit toggled but not clicked. The clock has
    // already advanced by 1000 with the values unchanged, so the next timer call has to preview
    // without a further wait.
    QTest::mouseClick(form.CheckBoxPreview(), Qt::LeftButton);
    form.TimerTimer();
    const std::vector<uint32_t> shown = Pixels(d.Work().work32);
    EXPECT_NE(shown, plain);
    EXPECT_EQ(shown, CanvasOracle(4, 0.0));
    return platform::kModalCancel;
  });
  FilterMotionExecute();
  EXPECT_EQ(d.undo.Count(), 0);
}

TEST_F(MotionTest, OkBlursTheLayerAsOneStepAndShowResetsAngleAndLength) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.TrackBarStrength()->SetPosition(20);
    LeftDrag(form.PaintBoxDir(), {QPoint(0, 32)});
    LeftRelease(form.PaintBoxDir(), 0, 32);
    // OK is pressed as a user would press it; the kModalNone returned afterwards leaves the answer
    // to the click.
    QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
    return platform::kModalNone;
  });
  // The copy is taken before the filter runs, since OK changes the layer itself.
  neet::CImageTile32 expected;
  expected.Resize(512, 512);
  expected.Copy(d.Layer().Image32());
  RunFilterByNumber(11);
  EXPECT_EQ(d.LastStep(), "Filter (MotionBlur)");
  EXPECT_EQ(d.undo.Count(), 1);
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, 512, 512);
  // On OK the length is used unscaled, unlike in the canvas preview, because the filter works on
  // the layer's own pixels. The press at (0, 32) gave the angle π.
  neet::MotionBlur(&info, &expected, 20.0, M_PI);
  EXPECT_EQ(Pixels(d.Layer().Image32()), Pixels(expected));

  // The second opening must not inherit the 20 and the π of the first: the form object is the
  // same, so the reset has to happen when it is shown.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.TrackBarStrength()->Position(), 4);
    EXPECT_EQ(form.Angle(), 0.0);
    return platform::kModalCancel;
  });
  FilterMotionExecute();
}

// The thumbnail fits a 150 × 150 box. For 300 × 150 the scale is 0.5, the height 75 and the margin
// 37.5, rounded to 38. For 100 × 16000 the width comes to 0.9375 and is raised to 1, with a margin
// of 74.5 rounded to 75.
TEST(RadialThumb, FitsAndCentresWithSidesOfAtLeastOne) {
  struct Case {
    int w, h;
    TFormFilterRadial::ThumbFit fit;
  } cases[] = {
      {300, 150, {0, 38, 150, 75, 0.5}},
      {150, 300, {38, 0, 75, 150, 0.5}},
      {100, 16000, {75, 0, 1, 150, 150.0 / 16000}},
      {16000, 100, {0, 75, 150, 1, 150.0 / 16000}},
  };
  for (const Case& c : cases) {
    const TFormFilterRadial::ThumbFit f = TFormFilterRadial::FitThumb(c.w, c.h);
    EXPECT_EQ(f.x, c.fit.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.fit.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.w, c.fit.w) << c.w << "x" << c.h;
    EXPECT_EQ(f.h, c.fit.h) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(f.scale, c.fit.scale) << c.w << "x" << c.h;
  }
  // Far beyond the int range the centre holds at its ends.
  EXPECT_EQ(TFormFilterRadial::ToLayer(149, 0, 1e-12), INT_MAX);
  // -149 / 1e-12 is far below the int range, and converting such a double to int is undefined in
  // C++, so the value has to be limited before the conversion. The ordinary case is (2 - 38) / 0.5
  // = -72.
  EXPECT_EQ(TFormFilterRadial::ToLayer(0, 149, 1e-12), INT_MIN);
  EXPECT_EQ(TFormFilterRadial::ToLayer(2, 38, 0.5), -72);
}

class RadialTest : public filter_test::FilterTest {
 protected:
  // The documents differ in size from test to test, so each test makes and opens its own and
  // shares only the form.
  RadialTest() { FormFilterRadial = &form; }
  ~RadialTest() override { FormFilterRadial = nullptr; }
  TFormFilterRadial form;
};

TEST_F(RadialTest, PressAndDragPlaceTheCentreAlsoOutsideAndOkBlursThere) {
  FilterDocument d(300, 150, neet::layerType32);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().OnUpdate();
  Open(d);
  neet::CImageTile32 expected;
  expected.Resize(300, 150);
  expected.Copy(d.Layer().Image32());
  int builds = form.ThumbBuilds();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.CentreX(), 150);
    EXPECT_EQ(form.CentreY(), 75);
    EXPECT_EQ(form.Fit().y, 38);
    const std::vector<uint32_t> opening = Grab(form.Preview());
    // With margins 0 and 38 and scale 0.5, the end point (2, 2) becomes (2 - 0) / 0.5 = 4 and (2 -
    // 38) / 0.5 = -72. The centre is not pulled back to the layer's edge.
    LeftDrag(form.PaintBox(), {QPoint(100, 100), QPoint(2, 2)});
    EXPECT_EQ(form.CentreX(), 4);
    EXPECT_EQ(form.CentreY(), -72) << "the margin lies outside the layer";
    EXPECT_NE(Grab(form.Preview()), opening) << "the marker and blur follow";
    form.TrackBarStrength()->SetPosition(60);
    // A press without a move is enough to place the centre: 40 / 0.5 = 80 and (70 - 38) / 0.5 =
    // 64.
    LeftDrag(form.PaintBox(), {QPoint(40, 70)});
    EXPECT_EQ(form.CentreX(), 80);
    EXPECT_EQ(form.CentreY(), 64);
    // Moving the centre and changing the strength redraw the preview but must reuse the one
    // thumbnail; builds was read before the entry.
    EXPECT_EQ(form.ThumbBuilds(), builds + 1) << "the thumbnail is made once per entry";
    return platform::kModalOk;
  });
  FilterRadialExecute();
  EXPECT_EQ(d.LastStep(), "Filter (RadialBlur)");
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, 300, 150);
  neet::RadialBlur(&info, &expected, 60, 80, 64, 0);
  EXPECT_EQ(Pixels(d.Layer().Image32()), Pixels(expected));

  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.TrackBarStrength()->Position(), 60) << "the strength is kept";
    EXPECT_EQ(form.CentreX(), 150) << "the centre is not";
    return platform::kModalCancel;
  });
  FilterRadialExecute();
}

// A layer grown past the page's left and top edges: without a selection the
// centre opens on the page's centre, which lies further into the layer, and
// OK blurs around it.
TEST_F(RadialTest, MovedLayerOpensOnThePageCentre) {
  FilterDocument d(300, 150, neet::layerType32);
  // 300 + 128 by 150 + 128: together with the offset the layer's lower right corner stays on the
  // page's corner. The layer's own centre would be (214, 139), so the expected (278, 203) tells
  // the two apart.
  d.Layer().Image32().Resize(428, 278);
  d.Layer().SetOffset(-128, -128);
  filter_test::PaintSquare(d.Layer().Image32());
  d.Layer().OnUpdate();
  Open(d);
  neet::CImageTile32 expected;
  expected.Resize(428, 278);
  expected.Copy(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.CentreX(), 150 + 128);
    EXPECT_EQ(form.CentreY(), 75 + 128);
    form.TrackBarStrength()->SetPosition(60);
    return platform::kModalOk;
  });
  FilterRadialExecute();
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, 428, 278);
  neet::RadialBlur(&info, &expected, 60, 278, 203, 0);
  EXPECT_EQ(Pixels(d.Layer().Image32()), Pixels(expected));
}

// 1 : 160: the fitted width would truncate to 0 and the centre divide by
// zero.
TEST_F(RadialTest, ThinGreyLayerGivesAFiniteCentre) {
  FilterDocument d(100, 16000, neet::layerType8);
  filter_test::PaintSquare(d.Layer().Image8());
  d.Layer().OnUpdate();
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.Fit().w, 1);
    LeftDrag(form.PaintBox(), {QPoint(149, 149)});
    // The scale is 150 / 16000 = 0.009375 and the left margin 75, so the press gives 74 /
    // 0.009375, cut to 7893, and 149 / 0.009375, cut to 15893. The x lies far outside a layer 100
    // pixels wide, and OK must still record its step.
    EXPECT_EQ(form.CentreX(), int(74 / (150.0 / 16000)));
    EXPECT_EQ(form.CentreY(), int(149 / (150.0 / 16000)));
    form.TrackBarStrength()->SetPosition(3);
    return platform::kModalOk;
  });
  FilterRadialExecute();
  EXPECT_EQ(d.LastStep(), "Filter (RadialBlur)");
}

}  // namespace
