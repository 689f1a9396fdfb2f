// Every filter dialog closed from the keyboard: Escape leaves the layer,
// the undo history and the edited mark as they were and takes the preview
// off the canvas; Enter, also with the focus in the changed control, does
// exactly what a click on OK does.
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_radial.h"
#include "app/windows/filters/form_filter_tonecurve.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

// Owns one instance of each dialog and points the global form pointers at them while a test runs,
// so that RunFilterByNumber and the entry functions open forms the test can reach into. Every run
// within a test shares these forms, whereas the tests build a new document for each run.
class FilterKeysTest : public filter_test::FilterTest {
 protected:
  FilterKeysTest() {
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
    FormFilterConcent = &concent;
    FormFilterRyusen = &ryusen;
    FormFilterUni = &uni;
  }
  // The body of a destructor runs before the members are destroyed, so no global pointer is left
  // aimed at a dead form. The base destructor comes last and drops the modal answer.
  ~FilterKeysTest() override {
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
    FormFilterConcent = nullptr;
    FormFilterRyusen = nullptr;
    FormFilterUni = nullptr;
  }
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
  TFormFilterConcent concent;
  TFormFilterRyusen ryusen;
  TFormFilterUni uni;
};

// The first control of the dialog that takes a number, given the focus
// and set to the same value each time: typed into a text field, moved on a
// slider. Names what it changed ("" when nothing).
std::string ChangeOneValue(ModalDialog& dialog) {
  // Takes the first match in child order and stops. Hidden and disabled controls are skipped, so
  // this has to be called while the dialog is on screen.
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled()) continue;
    if (auto* slider = qobject_cast<QSlider*>(w)) {
      slider->setFocus();
      // Three quarters along the range in whole numbers: 0 to 100 gives 75, and -100 to 100 gives
      // 50.
      slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) * 3 / 4);
      return "slider " + w->objectName().toStdString();
    }
    auto* edit = qobject_cast<QLineEdit*>(w);
    // A spin box is typed into through the line edit inside it, but is reported under its own
    // name.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) edit = spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
      combo->setFocus();
      // Starting from entry 0 makes the Down key land on the same entry in each run, whatever was
      // chosen before.
      combo->setCurrentIndex(0);
      QTest::keyClick(combo, Qt::Key_Down);
      return "choice " + w->objectName().toStdString();
    }
    // The line edit inside an editable combo box is passed over, and so is the combo box itself,
    // since edit is null for it.
    if (edit && !qobject_cast<QComboBox*>(edit->parentWidget())) {
      edit->setFocus();
      // With the old text selected, the keys replace it instead of adding digits to it.
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("40"));
      return "text " + w->objectName().toStdString();
    }
  }
  return "";
}

// A colour picture with smooth runs and hard edges.
void PaintColours(neet::CImageTile32& image) {
  // Blocks of 32 pixels: where the block column plus row divides by 3 the colour is flat,
  // elsewhere it is a gradient. Block (1, 2) is flat, block (1, 0) is not. The gradient bytes wrap
  // beyond 256 pixels.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.PixelSet(x, y, (x / 32 + y / 32) % 3 ? neet::TBpp32{uint8_t(y), uint8_t(255 - x), uint8_t(x), 255}
                                                 : neet::TBpp32{20, 40, 220, 255});
}

// Sends a press, move or release straight to the form, in the form's own coordinates. A move names
// no button as its cause but reports the left one as held; a release names the left button and
// reports none held.
void Press(QWidget* form, QEvent::Type type, int x, int y) {
  const QPointF p(x, y);
  QMouseEvent event(type, p, form->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form, &event);
}

TEST_F(FilterKeysTest, EscapeLeavesAllAndEnterDoesWhatOkDoes) {
  enum How { kEscape, kEnter, kOk };
  for (int number : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
    std::vector<uint32_t> result[3];
    int steps[3] = {};
    // The order matters: kOk comes last because its pass compares against what the kEnter pass
    // stored.
    for (How how : {kEscape, kEnter, kOk}) {
      SCOPED_TRACE(testing::Message() << "filter " << number << " how " << int(how));
      FilterDocument d(256, 256, neet::layerType32);
      Open(d);
      PaintColours(d.Layer().Image32());
      d.Layer().OnUpdate();
      // Cleared after painting, so that only the filter run can set the mark.
      d.doc.SetEdited(false);
      const std::vector<uint32_t> before = Pixels(d.Layer().Image32());
      std::string control;
      int asked = 0;
      clock.Set(200000);  // the noise is seeded with the time
      ModalDialog::SetModalAnswer([&](ModalDialog& dialog) {
        // The first call changes a value and presses the key. A second call means the dialog is
        // still open; cancelling ends the run, and the check on asked then fails.
        if (asked++) return platform::kModalCancel;  // the key did not close it
        // Dialogs whose values are only dragged: the curve's middle up, the
        // first balance bar and the black input point to the right.
        const struct {
          QWidget* form;
          QPoint from, to;
        } drags[] = {{&curve, {132, 131}, {132, 59}},
                     {&balance, {214, 22}, {254, 22}},
                     {&level, {level.Input().rect.x + 10, level.Input().rect.y + 10},
                      {level.Input().rect.x + 50, level.Input().rect.y + 10}}};
        // The dialog is recognised by address. If no drag fits, control stays empty and
        // ChangeOneValue takes over.
        for (const auto& drag : drags)
          if (drag.form == &dialog) {
            Press(drag.form, QEvent::MouseButtonPress, drag.from.x(), drag.from.y());
            Press(drag.form, QEvent::MouseMove, drag.to.x(), drag.to.y());
            Press(drag.form, QEvent::MouseButtonRelease, drag.to.x(), drag.to.y());
            control = "drag";
          }
        if (control.empty()) {
          control = ChangeOneValue(dialog);
        }
        // The preview throttle fires only when more than 500 ms have passed since the last change.
        // The fake clock skips that time, and the real wait lets timers run, so a preview can be
        // up before the key arrives.
        clock.Advance(1000);
        QTest::qWait(150);
        // Keys go to the control that was just changed if it has the focus, otherwise to the
        // dialog itself.
        QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        if (how == kEscape) QTest::keyClick(focus, Qt::Key_Escape);
        if (how == kEnter) QTest::keyClick(focus, Qt::Key_Return);
        if (how == kOk)
          for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) QTest::mouseClick(button, Qt::LeftButton);
        // No answer is given here, so closing is left to the key or the click.
        return platform::kModalNone;
      });
      RunFilterByNumber(number);
      // Traced only now because the modal answer fills in control during the run.
      SCOPED_TRACE(control);
      EXPECT_EQ(asked, 1);
      result[how] = Pixels(d.Layer().Image32());
      steps[how] = d.undo.Count();
      EXPECT_FALSE(d.Work().Active());
      if (how == kEscape) {
        EXPECT_EQ(result[how], before);
        EXPECT_EQ(steps[how], 0);
        EXPECT_FALSE(d.doc.Edited());
      }
      // Without the check against the unfiltered pixels, Enter and OK would also agree when
      // neither did anything.
      if (how == kOk) {
        EXPECT_NE(result[how], before) << "the change must show";
        EXPECT_EQ(result[kEnter], result[kOk]);
        EXPECT_EQ(steps[kEnter], steps[kOk]);
      }
    }
  }
}

// A number typed past a box's range applies the nearest end, as the arrows
// would reach it, not the part typed on the way ("300" passes through 30)
// or the number the box held before: the layer after OK is the one the
// limited number gives.
TEST_F(FilterKeysTest, NumberTypedPastTheRangeAppliesTheNearestEnd) {
  struct Row {
    const char* dialog;
    void (*entry)();
    QLineEdit* edit;
    std::function<void(int)> set;
    const char* typed;
    int expected;
  };
  auto setPoster = [&](int n) { poster.UpDownStep()->SetPosition(n); };
  // Typing goes into the X box alone while this sets both, so the mosaic rows rely on Y following
  // X.
  auto setMosaic = [&](int n) {
    mosaic.UpDownX()->SetPosition(n);
    mosaic.UpDownY()->SetPosition(n);
  };
  auto setWaves = [&](int n) { concent.UpDownWaveNum()->SetPosition(n); };
  // Both ends are covered: 300 levels become 256 and 1 becomes 2. The number 99999999999 does not
  // even fit a 32-bit int, yet must still give the upper end, 1024.
  const Row rows[] = {
      {"posterize levels", FilterPosterExecute, poster.EditStep(), setPoster, "300", 256},
      {"posterize levels", FilterPosterExecute, poster.EditStep(), setPoster, "1", 2},
      {"mosaic width", FilterMosaicExecute, mosaic.EditX(), setMosaic, "300", 255},
      {"mosaic width", FilterMosaicExecute, mosaic.EditX(), setMosaic, "1", 2},
      {"radial wave count", FilterConcentExecute, concent.EditWaveNum(), setWaves, "2000", 1024},
      {"radial wave count", FilterConcentExecute, concent.EditWaveNum(), setWaves, "99999999999", 1024},
  };
  auto run = [&](const Row& row, bool typed) {
    FilterDocument d(256, 64, neet::layerType8);
    // The sum wraps at 256, so x = 40, y = 0 gives 280 - 256 = 24. Neighbouring pixels differ,
    // which lets a wrong step or block size show in the result.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) d.Layer().Image8().PixelSet(x, y, neet::TBpp8(uint8_t(x * 7 + y * 13)));
    Open(d);
    // Both runs start from 8, which is inside each range and equal to no expected value, so a box
    // that kept its old number would be noticed.
    row.set(8);
    // OK follows the last key at once, with the focus still in the box, so the limit must hold
    // without the box being left first. The lambda refers to run's own parameters and is valid
    // only during that call.
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      if (typed) {
        row.edit->setFocus();
        row.edit->selectAll();
        QTest::keyClicks(row.edit, QString::fromLatin1(row.typed));
      } else {
        row.set(row.expected);
      }
      return platform::kModalOk;
    });
    row.entry();
    return Pixels(d.Layer().Image8());
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dialog << " typed " << row.typed);
    const std::vector<uint32_t> limited = run(row, false);
    EXPECT_EQ(run(row, true), limited);
  }
}

}  // namespace
