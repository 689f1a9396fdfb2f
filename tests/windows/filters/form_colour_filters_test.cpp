// The colour-adjustment dialogs through their entries: balance bars on the
// form, channel gains and hue against the engine, levels dragged with the
// mouse, tone curves per channel and posterize levels.
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/tone_filter.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "platform/qt/side_buttons.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

// A colour ramp: red x, green 255 − x, blue 4y, alpha 200, on 256 × 64.
void PaintRamp(neet::CImageTile32& image) {
  // The initialiser runs blue, green, red, alpha. On 64 rows blue ends at 63 × 4 = 252 and red on
  // 256 columns at 255, so no value wraps.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.PixelSet(x, y, neet::TBpp32{uint8_t(y * 4), uint8_t(255 - x), uint8_t(x), 200});
}
// Each column holds its own number as grey, so a result read at column v is the filter's answer to
// input v, and each grey occurs once per row.
void PaintRamp(neet::CImageTile8& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.PixelSet(x, y, neet::TBpp8(uint8_t(x)));
}

// Follows Qt's rules for mouse events: a move names no changed button but carries the held one,
// and a release no longer lists its button as held. Passing NoButton for a move makes it a plain
// hover. The event is delivered before the call returns, so a check may follow at once.
void Mouse(QWidget* form, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF p(x, y);
  const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, p, form->mapToGlobal(p), changed, held, Qt::NoModifier);
  QCoreApplication::sendEvent(form, &event);
}

class ColourFilterTest : public filter_test::FilterTest {
 protected:
  // The entries find their dialog through these globals, and the tests drive the same objects as
  // members. A form therefore keeps its state between two entries within one test, but not from
  // one test to the next.
  ColourFilterTest() {
    FormFilterBalance = &balance;
    FormFilterChannel = &channel;
    FormFilterHSV = &hsv;
    FormFilterLevel = &level;
    FormFilterTonecurve = &curve;
    FormFilterPoster = &poster;
  }
  // Runs before the member forms are destroyed, so no global outlives its form.
  ~ColourFilterTest() override {
    FormFilterBalance = nullptr;
    FormFilterChannel = nullptr;
    FormFilterHSV = nullptr;
    FormFilterLevel = nullptr;
    FormFilterTonecurve = nullptr;
    FormFilterPoster = nullptr;
  }
  // The layer as the engine filter leaves a copy of it.
  template <class Run>
  std::vector<uint32_t> Oracle32(FilterDocument& d, Run run) {
    // Works on a copy, so the document stays as it was. The copy shows the layer at the time of
    // the call, which is why the tests call this before they run the entry.
    neet::CImageTile32 copy;
    copy.Resize(d.Layer().Image32().Width(), d.Layer().Image32().Height());
    copy.Copy(d.Layer().Image32());
    neet::CFilterInfo info;
    info.rect = neet::NRECT(0, 0, copy.Width(), copy.Height());
    run(info, copy);
    return Pixels(copy);
  }

  TFormFilterBalance balance;
  TFormFilterChannel channel;
  TFormFilterHSV hsv;
  TFormFilterLevel level;
  TFormFilterTonecurve curve;
  TFormFilterPoster poster;
};

TEST_F(ColourFilterTest, BalanceBarsTruncateAndZeroEachOther) {
  // One bar stands for a pair of opposite colours: the sign picks the side and the other side is
  // 0. The fraction is cut towards zero, so -0.9 gives cyan 0, where rounding down would give 1.
  const struct {
    double value;
    int red, cyan;
  } cases[] = {{-0.9, 0, 0}, {37.6, 37, 0}, {-255, 0, 255}};
  for (const auto& c : cases) {
    balance.Bar(0).SetPosForce(0, c.value);
    const neet::TColorBalance b = balance.GetBalance();
    EXPECT_EQ(b.red, c.red) << c.value;
    EXPECT_EQ(b.cyan, c.cyan) << c.value;
  }
  balance.show();
  // The same drag of bar 1 is done with the box off and on. Off, it sets bars 0 and 2 back to 0;
  // on, they keep their 50 and -40.
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    balance.CheckBox()->setChecked(multi);
    balance.Bar(0).SetPosForce(0, 50);
    balance.Bar(2).SetPosForce(0, -40);
    // Press on bar 2 at its middle, then one move to the right.
    Mouse(&balance, QEvent::MouseButtonPress, 64 + 100, 50);
    Mouse(&balance, QEvent::MouseMove, 64 + 150, 50);
    EXPECT_EQ(balance.Bar(0).Pos(0), multi ? 50 : 0);
    EXPECT_EQ(balance.Bar(2).Pos(0), multi ? -40 : 0);
    EXPECT_GT(balance.Bar(1).Pos(0), 100);
    // The edit shows the position cut to a whole number, as GetBalance does.
    EXPECT_EQ(balance.Edit(1)->text(), QString::number(int(balance.Bar(1).Pos(0))));
    Mouse(&balance, QEvent::MouseButtonRelease, 64 + 150, 50);
  }
  balance.hide();
}

// A drag that the dialog's closing cut short (Escape or Enter with the button
// still held: the release never reaches the hidden form) is over: at the next
// opening the bars stay where the entry put them while the pointer moves.
TEST_F(ColourFilterTest, DragCutShortByClosingDoesNotFollowThePointerNextTime) {
  FilterDocument d(256, 64, neet::layerType32);
  Open(d);
  PaintRamp(d.Layer().Image32());
  d.Layer().OnUpdate();
  struct Case {
    const char* name;
    QWidget* form;
    std::function<void()> enter;
    int pressX, pressY;
    std::function<std::vector<double>()> positions;
  } cases[] = {
      {"balance", &balance, [] { FilterBalanceExecute(); }, 64 + 150, 22,
       [&] { return std::vector<double>{balance.Bar(0).Pos(0), balance.Bar(1).Pos(0), balance.Bar(2).Pos(0)}; }},
      {"levels", &level, [] { FilterLevelExecute(-1); }, level.Input().rect.x + 10, level.Input().rect.y + 10,
       [&] {
         return std::vector<double>{level.Input().Pos(0), level.Input().Pos(1), level.Input().Pos(2),
                                    level.Output().Pos(0), level.Output().Pos(1)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first entry closes with the button still down: a press without a release, then Cancel.
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      Mouse(c.form, QEvent::MouseButtonPress, c.pressX, c.pressY);
      return platform::kModalCancel;
    });
    c.enter();
    std::vector<double> opened, hovered;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      opened = c.positions();
      // The move and the release carry no held button, so a form that still believed in the old
      // drag would shift an arrow by 60 pixels here.
      Mouse(c.form, QEvent::MouseMove, c.pressX + 60, c.pressY, Qt::NoButton);
      Mouse(c.form, QEvent::MouseButtonRelease, c.pressX + 60, c.pressY, Qt::NoButton);
      hovered = c.positions();
      // OK rather than Cancel, so that an arrow moved by the hover would also show up as changed
      // layer pixels below.
      return platform::kModalOk;
    });
    const std::vector<uint32_t> before = Pixels(d.Layer().Image32());
    c.enter();
    EXPECT_EQ(hovered, opened);
    EXPECT_EQ(Pixels(d.Layer().Image32()), before);
  }
}

TEST_F(ColourFilterTest, BalanceOkMatchesTheEngineAndResetClearsTheMode) {
  FilterDocument d(256, 64, neet::layerType32);
  PaintRamp(d.Layer().Image32());
  Open(d);
  neet::TColorBalance chosen;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // Both a mode and a bar are changed first, so the reset is seen to clear the two of them and
    // not just the bars.
    balance.ComboBoxType()->setCurrentIndex(2);
    balance.Bar(1).SetPosForce(0, 120);
    QTest::mouseClick(balance.ButtonReset(), Qt::LeftButton);
    EXPECT_EQ(balance.ComboBoxType()->currentIndex(), 0);
    EXPECT_EQ(balance.Bar(1).Pos(0), 0);
    balance.ComboBoxType()->setCurrentIndex(1);
    balance.Bar(0).SetPosForce(0, -80);
    chosen = balance.GetBalance();
    return platform::kModalOk;
  });
  // Evaluated before the entry runs and so from the untouched ramp. Bar 0 at -80 means cyan 80
  // with red 0, and the combo's index 1 is the engine's mode 1.
  const auto expected = Oracle32(d, [&](neet::CFilterInfo& info, neet::CImageTile32& image) {
    neet::TColorBalance b;
    b.cyan = 80;
    b.mode = 1;
    neet::FilterBalance(&info, &image, b);
  });
  FilterBalanceExecute();
  EXPECT_EQ(chosen.cyan, 80);
  EXPECT_EQ(d.LastStep(), "Filter (Balance)");
  EXPECT_EQ(Pixels(d.Layer().Image32()), expected);
}

TEST_F(ColourFilterTest, ChannelGainAgainstTheEngine) {
  FilterDocument d(256, 64, neet::layerType32);
  PaintRamp(d.Layer().Image32());
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(channel.Label(0)->text(), QStringLiteral("100 %"));
    // Bar 0 triples red, bar 1 removes green, and bar 2 stays at its opening value, so blue must
    // come through unchanged.
    channel.TrackBar(0)->SetPosition(300);
    channel.TrackBar(1)->SetPosition(0);
    EXPECT_EQ(channel.Label(0)->text(), QStringLiteral("300 %"));
    return platform::kModalOk;
  });
  FilterChannelExecute();
  EXPECT_EQ(d.LastStep(), "Filter (Channel)");
  // The ramp lets the source value be read from the coordinates: red equals x, row 5 has blue 5 ×
  // 4 = 20, and alpha is 200 everywhere.
  const neet::CImageTile32& image = d.Layer().Image32();
  EXPECT_EQ(image.PixelGet(84, 5).r, 252);  // 84 × 3
  EXPECT_EQ(image.PixelGet(85, 5).r, 255);  // 85 × 3, capped
  EXPECT_EQ(image.PixelGet(10, 5).g, 0);
  EXPECT_EQ(image.PixelGet(10, 5).b, 20) << "blue kept";
  EXPECT_EQ(image.PixelGet(10, 5).a, 200);
}

TEST_F(ColourFilterTest, FullHueTurnIsTheIdentityAndGreyLayersAreRefused) {
  FilterDocument d(256, 64, neet::layerType32);
  PaintRamp(d.Layer().Image32());
  Open(d);
  // A full turn gives what no turn gives (the engine's own round trip
  // through its integer steps).
  const std::vector<uint32_t> unturned = Oracle32(d, [](neet::CFilterInfo& info, neet::CImageTile32& image) {
    neet::FilterHSV(&info, &image, 0, 1.0, 1.0);
  });
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // 360 degrees must behave like 0. Saturation is pushed to 0 to see it stop at 1, then put back
    // to 100, which corresponds to the factor 1.0 given to the engine.
    hsv.TrackBarH()->SetPosition(360);
    hsv.TrackBarS()->SetPosition(0);
    EXPECT_EQ(hsv.TrackBarS()->Position(), 1) << "saturation stops at 1 %";
    hsv.TrackBarS()->SetPosition(100);
    return platform::kModalOk;
  });
  FilterHSVExecute();
  EXPECT_EQ(d.LastStep(), "Filter (HSV)");
  EXPECT_EQ(Pixels(d.Layer().Image32()), unturned);

  FilterDocument grey(256, 64, neet::layerType8);
  Open(grey);
  // The modal callback counts openings, so a count of 0 proves that the three filters turn a grey
  // layer away before showing a dialog, not merely that they change nothing.
  int shown = 0;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    ++shown;
    return platform::kModalOk;
  });
  for (int n : {3, 5, 6}) RunFilterByNumber(n);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(grey.undo.Count(), 0);
}

// Dragging the input black arrow 100 px right: the grey point follows to
// the middle, gamma stays 1, and the canvas follows every move.
TEST_F(ColourFilterTest, LevelsDragPreviewsEveryMove) {
  FilterDocument d(256, 64, neet::layerType8);
  PaintRamp(d.Layer().Image8());
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(level.LabelGamma()->text().endsWith(QStringLiteral(": 1.00")));
    const int left = level.Input().rect.x;  // the input bar's left end
    // The press lands on the bar's left end, where the black arrow stands at the opening.
    Mouse(&level, QEvent::MouseButtonPress, left, 118);
    std::vector<uint32_t> last = Pixels(d.Work().work8);
    // Four moves, at 10, 40, 70 and 100 pixels. Each canvas is compared with the one before it, so
    // a preview that came only at the end of the drag would fail.
    for (int x = left + 10; x <= left + 100; x += 30) {
      Mouse(&level, QEvent::MouseMove, x, 118);
      const std::vector<uint32_t> now = Pixels(d.Work().work8);
      EXPECT_NE(now, last) << x;
      last = now;
    }
    Mouse(&level, QEvent::MouseButtonRelease, left + 100, 118);
    EXPECT_EQ(level.Edit(0)->text(), QStringLiteral("99"));
    // The middle between the black point 99 and the white point 255 is (99 + 255) / 2 = 177.
    // Because the grey point keeps its relative place, gamma remains 1.
    EXPECT_EQ(level.Edit(1)->text(), QStringLiteral("177"));
    EXPECT_TRUE(level.LabelGamma()->text().endsWith(QStringLiteral(": 1.00")));
    // The output arrows crossed: black at 200, white at 30.
    level.Output().SetPosForce(0, 200);
    level.Output().SetPosForce(1, 30);
    return platform::kModalOk;
  });
  FilterLevelExecute(-1);
  EXPECT_EQ(d.LastStep(), "Filter (Level)");
  // Read from the form after it has closed. Crossed output arrows are kept as they are and not
  // swapped into order, which is what lets levels invert a picture.
  neet::TLevelTableInfo info = level.LevelInfo();
  EXPECT_EQ(info.outLow, 200);
  EXPECT_EQ(info.outHigh, 30);
  // This document is not opened; it serves as a second layer with the same ramp, to which the
  // engine applies the dialog's own values directly.
  FilterDocument o(256, 64, neet::layerType8);
  PaintRamp(o.Layer().Image8());
  neet::CFilterInfo block;
  block.rect = neet::NRECT(0, 0, 256, 64);
  neet::FilterLevel(&block, &o.Layer().Image8(), &info);
  EXPECT_EQ(Pixels(d.Layer().Image8()), Pixels(o.Layer().Image8()));
  // Input 50 lies below the black point 99 and lands on 200, while 250 is near white and lands
  // close to 30, so the darker input comes out brighter.
  EXPECT_GT(d.Layer().Image8().PixelGet(50, 0).v, d.Layer().Image8().PixelGet(250, 0).v) << "inverted";
}

TEST_F(ColourFilterTest, LevelsHistogramOfAGreyLayerHasNoColour) {
  FilterDocument d(256, 64, neet::layerType8);
  PaintRamp(d.Layer().Image8());
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(level.ComboBoxHist()->currentIndex(), 1) << "the entry's argument preselects";
    for (int which = 1; which < 4; ++which)
      for (uint32_t count : level.Histogram(which)) EXPECT_EQ(count, 0u);
    // Each grey fills one column of the ramp, and the column is 64 pixels high.
    EXPECT_EQ(level.Histogram(0)[10], 64u);
    return platform::kModalCancel;
  });
  FilterLevelExecute(1);
  level.ComboBoxHist()->setCurrentIndex(0);
}

TEST_F(ColourFilterTest, ToneCurveChannelsAndTheMaster) {
  FilterDocument d(256, 64, neet::layerType32);
  PaintRamp(d.Layer().Image32());
  Open(d);
  const std::vector<uint32_t> before = Pixels(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(curve.ComboBoxCh()->isEnabled());
    // Channel R: drag the middle of the line up.
    curve.ComboBoxCh()->setCurrentIndex(1);
    // Qt emits activated when a user picks an entry, not on setCurrentIndex, so the signal is sent
    // by hand to make the form switch channels.
    Q_EMIT curve.ComboBoxCh()->activated(1);
    // The plot starts 4 pixels in from the form's corner with value 0 at the bottom, so input x
    // and output y sit at (4 + x, 4 + 255 - y). The press at (128, 128) is on the straight line,
    // and the move lifts that point to 200.
    Mouse(&curve, QEvent::MouseButtonPress, 4 + 128, 4 + 255 - 128);
    Mouse(&curve, QEvent::MouseMove, 4 + 128, 4 + 255 - 200);
    Mouse(&curve, QEvent::MouseButtonRelease, 4 + 128, 4 + 255 - 200);
    EXPECT_GT(curve.Curve().Curve(1).Curve(128), 190);
    // Channel 2 still maps 128 to 128: an edit made on one channel stays on it.
    EXPECT_DOUBLE_EQ(curve.Curve().Curve(2).Curve(128), 128);
    return platform::kModalOk;
  });
  FilterTonecurveExecute();
  const neet::CImageTile32& image = d.Layer().Image32();
  for (int x : {0, 100, 200}) {
    // The saved pixels are one flat vector with 256 to a row, so row 32 starts at 256 * 32. Green
    // and blue have to match it exactly, and only red may differ.
    const neet::TBpp32 a = neet::Bpp32(before[size_t(x) + 256 * 32]), b = image.PixelGet(x, 32);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
  }
  EXPECT_GT(image.PixelGet(128, 32).r, 128 + 40);

  // On RGB an edit replaces all three channel curves.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // Red gets a curve of its own first, so the channels differ before the edit on RGB; otherwise
    // their being equal afterwards would prove nothing.
    curve.ComboBoxCh()->setCurrentIndex(1);
    Q_EMIT curve.ComboBoxCh()->activated(1);
    Mouse(&curve, QEvent::MouseButtonPress, 4 + 64, 4 + 255 - 64);
    Mouse(&curve, QEvent::MouseMove, 4 + 64, 4 + 255 - 10);
    Mouse(&curve, QEvent::MouseButtonRelease, 4 + 64, 4 + 255 - 10);
    curve.ComboBoxCh()->setCurrentIndex(0);
    Q_EMIT curve.ComboBoxCh()->activated(0);
    Mouse(&curve, QEvent::MouseButtonPress, 4 + 192, 4 + 255 - 192);
    Mouse(&curve, QEvent::MouseMove, 4 + 192, 4 + 255 - 240);
    Mouse(&curve, QEvent::MouseButtonRelease, 4 + 192, 4 + 255 - 240);
    // Steps of 15 sample 18 inputs and include both ends, 0 and 255.
    for (int ch = 1; ch <= 3; ++ch)
      for (int i = 0; i < 256; i += 15) EXPECT_DOUBLE_EQ(curve.Curve().Curve(ch).Curve(i), curve.Curve().Curve(0).Curve(i));
    return platform::kModalCancel;
  });
  FilterTonecurveExecute();

  FilterDocument grey(256, 64, neet::layerType8);
  Open(grey);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // A grey layer has a single channel, so there is nothing to choose.
    EXPECT_FALSE(curve.ComboBoxCh()->isEnabled());
    return platform::kModalCancel;
  });
  FilterTonecurveExecute();
}

// A side button (back, forward) is none of the curve's or the level arrows'
// buttons: clicked on its own it deletes no point, and clicked while a point
// or an arrow is dragged it ends no drag (the program drops side buttons
// before any window sees them).
TEST_F(ColourFilterTest, SideButtonsLeaveCurvePointsAndDragsAlone) {
  platform::SideButtonFilter sideButtons;
  // A filter on the application object sees an event before the widget it is sent to, and
  // sendEvent passes through it as well, so the events built here take the same way as real ones.
  qApp->installEventFilter(&sideButtons);
  // Unlike Mouse above, this takes the changed button and the held buttons separately, because a
  // side button pressed during a left drag has to report both as held.
  const auto send = [](QWidget* form, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), form->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(form, &event);
  };
  const auto at = [](int x, int y) { return QPoint(4 + x, 4 + 255 - y); };  // a curve point on the form
  FilterDocument d(256, 64, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // A point at (64, 100), then a side click on it.
    Mouse(&curve, QEvent::MouseButtonPress, at(64, 64).x(), at(64, 64).y());
    Mouse(&curve, QEvent::MouseMove, at(64, 100).x(), at(64, 100).y());
    Mouse(&curve, QEvent::MouseButtonRelease, at(64, 100).x(), at(64, 100).y());
    // The two ends of the line and the new point make three.
    EXPECT_EQ(curve.Curve().Curve(0).Points().size(), 3u);
    for (const Qt::MouseButton side : {Qt::BackButton, Qt::ForwardButton}) {
      send(&curve, QEvent::MouseButtonPress, at(64, 100), side, side);
      send(&curve, QEvent::MouseButtonRelease, at(64, 100), side, Qt::NoButton);
    }
    EXPECT_EQ(curve.Curve().Curve(0).Points().size(), 3u) << "a side click deleted the point";
    // Dragged on past a side click under the left button.
    send(&curve, QEvent::MouseButtonPress, at(64, 100), Qt::LeftButton, Qt::LeftButton);
    send(&curve, QEvent::MouseMove, at(64, 150), Qt::NoButton, Qt::LeftButton);
    send(&curve, QEvent::MouseButtonPress, at(64, 150), Qt::BackButton, Qt::LeftButton | Qt::BackButton);
    send(&curve, QEvent::MouseButtonRelease, at(64, 150), Qt::BackButton, Qt::LeftButton);
    // The side button's release must not have ended the drag. If it had, this move would be lost
    // and the curve at 64 would stay near 150 instead of passing 190.
    send(&curve, QEvent::MouseMove, at(64, 200), Qt::NoButton, Qt::LeftButton);
    send(&curve, QEvent::MouseButtonRelease, at(64, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(curve.Curve().Curve(0).Points().size(), 3u);
    EXPECT_GT(curve.Curve().Curve(0).Curve(64), 190);
    return platform::kModalCancel;
  });
  FilterTonecurveExecute();

  FilterDocument grey(256, 64, neet::layerType8);
  PaintRamp(grey.Layer().Image8());
  Open(grey);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    const int left = level.Input().rect.x;
    send(&level, QEvent::MouseButtonPress, QPoint(left, 118), Qt::LeftButton, Qt::LeftButton);
    send(&level, QEvent::MouseMove, QPoint(left + 40, 118), Qt::NoButton, Qt::LeftButton);
    send(&level, QEvent::MouseButtonPress, QPoint(left + 40, 118), Qt::ForwardButton, Qt::LeftButton | Qt::ForwardButton);
    send(&level, QEvent::MouseButtonRelease, QPoint(left + 40, 118), Qt::ForwardButton, Qt::LeftButton);
    // The drag goes on from 40 to 100 pixels after the side click and must reach 99, the same
    // value as an undisturbed drag of that length.
    send(&level, QEvent::MouseMove, QPoint(left + 100, 118), Qt::NoButton, Qt::LeftButton);
    send(&level, QEvent::MouseButtonRelease, QPoint(left + 100, 118), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(level.Edit(0)->text(), QStringLiteral("99"));
    return platform::kModalCancel;
  });
  FilterLevelExecute(-1);
  // Taken off the application while the local filter object still exists.
  qApp->removeEventFilter(&sideButtons);
}

TEST_F(ColourFilterTest, PosterizeLevelsMatchTheFormula) {
  // The coarsest setting, a middle one and the finest, which must be the identity.
  for (int n : {2, 5, 256}) {
    SCOPED_TRACE(n);
    FilterDocument d(256, 4, neet::layerType8);
    PaintRamp(d.Layer().Image8());
    Open(d);
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      poster.UpDownStep()->SetPosition(n);
      return platform::kModalOk;
    });
    RunFilterByNumber(9);
    // 256 levels keep every value: nothing to record.
    EXPECT_EQ(d.LastStep(), n == 256 ? "" : "Filter (Poster)");
    for (int v = 0; v < 256; ++v) {
      // For n = 5 a step is 255 / 5 = 51 wide and outputs lie 255 / 4 = 63.75 apart: v = 100 falls
      // in step 1 and gives 63. At v = 255 the step number is 5, one too many, giving 318, which
      // min holds to 255.
      const int expected = std::min(255, int(255.0 / (n - 1) * std::floor(v / (255.0 / n))));
      EXPECT_EQ(d.Layer().Image8().PixelGet(v, 0).v, expected) << v;
    }
  }
}

TEST_F(ColourFilterTest, PosterizePreviewFollowsPastedLevelsAndOkAppliesThem) {
  // Levels put in from the edit's menu (no key released) or by a key: the
  // canvas shows what OK then applies; text that is no number changes
  // neither, and a number past the range shows its nearest end.
  auto expected = [](int n, int v) { return std::min(255, int(255.0 / (n - 1) * std::floor(v / (255.0 / n)))); };
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    FilterDocument d(256, 4, neet::layerType8);
    PaintRamp(d.Layer().Image8());
    Open(d);
    std::vector<uint32_t> shown, afterBadText, pastPast;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      // Starts from 2 levels and draws them, so the canvas differs from the 5-level picture and a
      // preview that ignored the edit would be noticed.
      poster.UpDownStep()->SetPosition(2);
      poster.UpdateView();
      QLineEdit* edit = poster.EditStep();
      edit->setFocus();
      edit->selectAll();
      if (typed) {
        // Typed keys bring a key release with them; the paste in the other branch changes the text
        // without one.
        QTest::keyClicks(edit, QStringLiteral("5"));
      } else {
        QApplication::clipboard()->setText(QStringLiteral("5"));
        edit->paste();
      }
      // The canvas is read directly after the edit, with no timer call or redraw in between, so
      // the preview has to follow the text change itself.
      shown = Pixels(d.Work().work8);
      edit->selectAll();
      QApplication::clipboard()->setText(QStringLiteral("5x"));
      edit->paste();
      afterBadText = Pixels(d.Work().work8);
      edit->selectAll();
      QApplication::clipboard()->setText(QStringLiteral("900"));
      edit->paste();
      pastPast = Pixels(d.Work().work8);
      // Puts a valid number back, so OK applies 5 and not the 256 that the text 900 stood for.
      edit->setText(QStringLiteral("5"));
      return platform::kModalOk;
    });
    RunFilterByNumber(9);
    // The sizes are checked fatally because the loops below index these vectors.
    ASSERT_EQ(shown.size(), size_t(256 * 4));
    EXPECT_EQ(afterBadText, shown);
    ASSERT_EQ(pastPast.size(), size_t(256 * 4));
    // The low byte of a packed pixel is its grey value, and the first 256 entries are row 0, so
    // entry v answers input v. 900 is held to 256 levels, which leaves each grey as it was.
    for (int v = 0; v < 256; ++v) EXPECT_EQ(int(pastPast[size_t(v)] & 255), expected(256, v)) << v;
    for (int v = 0; v < 256; ++v) {
      EXPECT_EQ(int(shown[size_t(v)] & 255), expected(5, v)) << v;
      EXPECT_EQ(d.Layer().Image8().PixelGet(v, 0).v, expected(5, v)) << v;
    }
  }
}

// Levels typed with a Japanese or Chinese input method count, and text that
// is no number gives way to the levels OK applies once the user leaves the box.
TEST_F(ColourFilterTest, PosterizeTakesFullWidthLevelsAndShowsWhatOkApplies) {
  auto expected = [](int n, int v) { return std::min(255, int(255.0 / (n - 1) * std::floor(v / (255.0 / n)))); };
  FilterDocument d(256, 4, neet::layerType8);
  PaintRamp(d.Layer().Image8());
  Open(d);
  QString shownAtOk;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QLineEdit* edit = poster.EditStep();
    // The first text is a valid 24 in full-width digits, the second the same digits with a letter
    // behind them. After the second the edit holds no number, and the 24 from the first must still
    // be in force.
    for (const char16_t* typed : {u"２４", u"２４ｘ"}) {
      edit->setFocus();
      edit->selectAll();
      // An input method delivers finished text in a commit event and not as key presses, so this
      // path is separate from typing and pasting.
      QInputMethodEvent committed;
      committed.setCommitString(QString::fromUtf16(typed));
      QCoreApplication::sendEvent(edit, &committed);
    }
    QTest::mouseClick(poster.BitBtnOk(), Qt::LeftButton);
    // Read after the click, when the box must have given up the bad text for the number in use,
    // written in plain digits.
    shownAtOk = edit->text();
    return platform::kModalNone;  // the click answers
  });
  RunFilterByNumber(9);
  EXPECT_EQ(d.LastStep(), "Filter (Poster)");
  EXPECT_EQ(shownAtOk, "24");
  // With 24 levels a step is 10.625 wide: v = 100 falls in step 9, and 9 × 255 / 23 = 99.78 is cut
  // to 99.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(d.Layer().Image8().PixelGet(v, 0).v, expected(24, v)) << v;
}

}  // namespace
