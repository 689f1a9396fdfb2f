// The three effect-line dialogs driven through their entries: the preview
// shows the lines OK then draws, the timer's settle rule, resets and
// presets, the direction box, the halftone option and the burst's switches.
#include "engine/draw/effect_lines.h"
#include "engine/edit/manga_after.h"
#include "platform/os/random.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

namespace {

using filter_test::FilterDocument;
using platform::ModalDialog;

// Holds one set of the three dialogs for the length of a test. GoogleTest builds a new fixture
// object per test, so settings made in one test do not reach the next through these members, but
// within a test they stay from one opening to the next. Loops therefore set the switches they
// depend on again before opening a dialog.
class EffectLinesTest : public filter_test::FilterTest {
 protected:
  // The members are fully built before this body runs, so the global pointers refer to complete
  // dialogs.
  EffectLinesTest() {
    FormFilterConcent = &concent;
    FormFilterRyusen = &ryusen;
    FormFilterUni = &uni;
  }
  // This body runs before the members are destroyed, so the global pointers are cleared while the
  // dialogs they name still exist.
  ~EffectLinesTest() override {
    FormFilterConcent = nullptr;
    FormFilterRyusen = nullptr;
    FormFilterUni = nullptr;
  }
  // The shown part of the layer after the last preview against the layer
  // after OK, over the document area the view shows; the largest
  // difference of a channel, or −1 when the preview changed nothing there.
  // The layer's pixels, or the work image of its kind.
  static std::vector<uint32_t> Shown(FilterDocument& d, bool work) {
    // For a 1-bit layer this reads work1. A reduced preview of such a layer lies in work8 instead,
    // so the test for that case reads work8 itself and does not come through here.
    switch (d.Layer().Type()) {
      case neet::layerType32: return filter_test::Pixels(work ? d.Work().work32 : d.Layer().Image32());
      case neet::layerType1: return filter_test::Pixels(work ? d.Work().work1 : d.Layer().Image1());
      default: return filter_test::Pixels(work ? d.Work().work8 : d.Layer().Image8());
    }
  }
  // Runs the entry once and returns the largest channel difference over the shown area, −1 if the
  // preview left that area as it was, or 999 if the two images differ in size. The entry must open
  // one of the effect-line dialogs, because the answer casts the dialog to TFormEffectLine to
  // reach its OK button.
  template <class Run>
  int PreviewAgainstFinal(FilterDocument& d, Run entry) {
    // Taken before the dialog opens, as OK changes the layer and the untouched pixels are needed
    // afterwards to tell whether the preview drew.
    const std::vector<uint32_t> before = Shown(d, false);
    std::vector<uint32_t> preview;
    neet::NRECT shown;
    // The answer runs inside entry(), while the work images still hold the preview, so the copy
    // has to be made here. The click on OK ends the dialog through its own button, and kModalNone
    // adds no answer of its own.
    ModalDialog::SetModalAnswer([&](ModalDialog& dialog) {
      shown = d.view.ShownClient();
      preview = Shown(d, true);
      QTest::mouseClick(static_cast<TFormEffectLine&>(dialog).BitBtnOk(), Qt::LeftButton);
      return platform::kModalNone;
    });
    entry();
    EXPECT_EQ(d.LastStep().empty(), false);
    const std::vector<uint32_t> final = Shown(d, false);
    EXPECT_EQ(preview.size(), final.size());
    if (preview.size() != final.size()) return 999;
    // Compares the four bytes separately and keeps the worst: 0xff102030 against 0xff112030 gives
    // 1, where subtracting the whole words would give 65536.
    auto difference = [](uint32_t a, uint32_t b) {
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
      return worst;
    };
    int worst = 0;
    bool drawn = false;
    const int w = d.Layer().Width(), h = d.Layer().Height();
    // The shown area is in document pixels and the images are in layer pixels, so x is shifted by
    // the layer's offset. With an offset of −128, document column 0 is layer column 128. Rows are
    // not shifted, so a layer given here must have a vertical offset of 0.
    for (int y = shown.y; y < shown.y + shown.h; ++y)
      for (int x = shown.x - d.Layer().OffsetX(); x < shown.x + shown.w - d.Layer().OffsetX(); ++x) {
        // The view may show places the layer does not cover. Without this test an x past the right
        // edge would index into the next row, and a y past the bottom would read beyond the
        // vector.
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        worst = std::max(worst, difference(preview[i], final[i]));
        // Guards against an empty success: a preview and a final image that both stayed blank
        // would otherwise agree with a difference of 0.
        drawn |= preview[i] != before[i];
      }
    return drawn ? worst : -1;
  }

  TFormFilterConcent concent;
  TFormFilterRyusen ryusen;
  TFormFilterUni uni;
};

TEST_F(EffectLinesTest, PreviewShowsWhatOkDraws) {
  // A selection, a colour layer whose transparent pixels are locked and a
  // 1-bit layer: the preview keeps to them as OK does.
  enum Case { kWhole, kHalfShown, kOffsetLayer, kSelection, kSelectionOnOffsetLayer, kAlphaLock, kMono };
  for (Case c : {kWhole, kHalfShown, kOffsetLayer, kSelection, kSelectionOnOffsetLayer, kAlphaLock, kMono})
    for (bool aa : {false, true})
      for (int dialog = 0; dialog < 3; ++dialog) {
        SCOPED_TRACE(testing::Message() << "case " << int(c) << " aa " << aa << " dialog " << dialog);
        // Each combination gets a fresh document because OK draws into the layer, and lines left
        // from the previous round would hide what the new preview adds.
        FilterDocument d(300, 200,
                         c == kAlphaLock ? neet::layerType32 : c == kMono ? neet::layerType1 : neet::layerType8);
        Open(d);
        if (c == kSelection || c == kSelectionOnOffsetLayer) d.Select(40, 30, 150, 100);
        // With transparent pixels locked, lines can show on opaque pixels alone. Without the
        // painted square nothing could be drawn and the result would be −1.
        if (c == kAlphaLock) {
          filter_test::PaintSquare(d.Layer().Image32());
          d.Layer().SetProtectAlpha(true);
          shell.control.SetColor(neet::Bpp32(0xffff0000u));
        }
        // At full size a view 150 wide centred on 225 shows columns 150 to 300, the right half of
        // the document, so the preview is checked where the view does not start at column 0.
        if (c == kHalfShown) {
          d.view.ResizeView(150, 200);
          neet::SetViewCenter(*d.view.info, 225, 100);
        }
        // The width is 300 + 128 = 428, so after the shift to −128 the layer still ends at the
        // document's right edge. Image8 is the right image here because both offset cases use an
        // 8-bit layer.
        if (c == kOffsetLayer || c == kSelectionOnOffsetLayer) {
          d.Layer().Image8().Resize(428, 200);
          d.Layer().SetOffset(-128, 0);
        }
        concent.CheckBoxAADraw()->setChecked(aa);
        ryusen.CheckBoxAADraw()->setChecked(aa);
        uni.CheckBoxAADraw()->setChecked(aa);
        void (*entries[])() = {FilterConcentExecute, FilterRyusenExecute, FilterUniExecute};
        const int worst = PreviewAgainstFinal(d, entries[dialog]);
        EXPECT_GE(worst, 0) << "the preview drew lines on the shown part";
        // Anti-aliased lines may differ from the final ones by one level in a channel. Without
        // anti-aliasing, and on the 1-bit layer whatever the switch says, the two must be
        // identical.
        EXPECT_LE(worst, aa && c != kMono ? 1 : 0);
        EXPECT_EQ(d.LastStep(), dialog == 2 ? "Filter (Uni)" : "Filter (Line)");
        EXPECT_EQ(shell.broadcasts & 0x21, 0x21);
      }
}

TEST_F(EffectLinesTest, PastedAngleIsPreviewedAsOkDrawsIt) {
  FilterDocument d(300, 200, neet::layerType8);
  Open(d);
  // Anti-aliasing is off so that preview and result can be compared for equality below, without
  // the one-level tolerance.
  ryusen.CheckBoxAADraw()->setChecked(false);
  std::vector<uint32_t> opening, pasted;
  neet::CImage32 box;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    opening = Shown(d, true);
    QLineEdit* edit = ryusen.ComboBoxRad()->lineEdit();
    edit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("0"));
    edit->paste();
    // Read straight after the paste, with no timer call between, so the text change itself has to
    // redraw the preview.
    pasted = Shown(d, true);
    // A copy is needed because the later UpdateView draws the direction box again for 90 degrees,
    // and the two pictures are then compared.
    box.Copy(&ryusen.Surface());
    QTest::mouseClick(ryusen.BitBtnOk(), Qt::LeftButton);
    return platform::kModalNone;
  });
  FilterRyusenExecute();
  EXPECT_NE(pasted, opening);
  EXPECT_EQ(pasted, Shown(d, false)) << "the preview shows the lines OK drew";
  // The direction box points along the pasted angle: right, not down.
  ryusen.ComboBoxRad()->setEditText(QStringLiteral("90"));
  ryusen.UpdateView();
  EXPECT_NE(filter_test::Grab(box), filter_test::Grab(ryusen.Surface()));
}

TEST_F(EffectLinesTest, TimerWaitsForCalmAndFollowsTheWaveCount) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(concent.Timer()->isActive()) << "the timer runs while the dialog is shown";
    // Changing the count alone is not enough for the checks below: the enabled state is read after
    // a timer step, which the test calls by hand instead of waiting for real time.
    concent.UpDownWaveNum()->SetPosition(0);
    concent.TimerTimer();
    for (auto s : {TFormFilterConcent::kWavePower, TFormFilterConcent::kWavePhase}) {
      EXPECT_FALSE(concent.Bar(s)->isEnabled());
      EXPECT_FALSE(concent.ValueLabel(s)->isEnabled());
    }
    concent.UpDownWaveNum()->SetPosition(3);
    concent.TimerTimer();
    EXPECT_TRUE(concent.Bar(TFormFilterConcent::kWavePower)->isEnabled());

    concent.Bar(TFormFilterConcent::kLen)->SetPosition(70);
    EXPECT_TRUE(concent.StateChanged());
    // The two steps add up to 801 ms, so the settle time is checked from both sides: at 799 ms the
    // change is still pending, at 801 ms it has been taken. What happens at exactly 800 ms is left
    // open.
    clock.Advance(799);
    concent.TimerTimer();
    EXPECT_TRUE(concent.StateChanged()) << "no full preview 799 ms after the change";
    clock.Advance(2);
    concent.TimerTimer();
    EXPECT_FALSE(concent.StateChanged()) << "the full preview took the snapshot";
    return platform::kModalCancel;
  });
  FilterConcentExecute();
  EXPECT_FALSE(concent.Timer()->isActive());
  EXPECT_EQ(d.undo.Count(), 0);
  EXPECT_FALSE(d.Work().Active());
}

TEST_F(EffectLinesTest, ResetKeepsAntiAliasingCentreAndSeed) {
  FilterDocument d(1001, 700, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // The odd width shows the rounding: half of 1001 is 500.5, and the centre is the whole number
    // 500.
    EXPECT_EQ(concent.CentreX(), 500);
    EXPECT_EQ(concent.CentreY(), 350);
    concent.CheckBoxAADraw()->setChecked(false);
    // Drag the marker somewhere else.
    QWidget* box = concent.PaintBox();
    // Qt reports a move with no causing button and the held ones in the second argument, so this
    // counts as a drag with the left button even though no press was sent.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), box->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    // The centre is read back after the drag, not computed, because Reset must leave exactly this
    // value, fractions included.
    const double cx = concent.CentreX(), cy = concent.CentreY();
    EXPECT_NE(cx, 500);
    const int seed = concent.Seed();
    concent.Bar(TFormFilterConcent::kWidth)->SetPosition(90);
    concent.UpDownWaveNum()->SetPosition(7);
    QTest::mouseClick(concent.ButtonReset(), Qt::LeftButton);
    EXPECT_EQ(concent.Bar(TFormFilterConcent::kWidth)->Position(), 33);
    EXPECT_EQ(concent.UpDownWaveNum()->Position(), 0);
    // The label must follow the bar on Reset too: position 33 reads as 16.50 px, half the
    // position, and the millimetres depend on the document's resolution.
    EXPECT_EQ(concent.ValueLabel(TFormFilterConcent::kWidth)->text(), QStringLiteral("16.50 px / 0.70 mm"));
    EXPECT_FALSE(concent.CheckBoxAADraw()->isChecked());
    EXPECT_EQ(concent.CentreX(), cx);
    EXPECT_EQ(concent.CentreY(), cy);
    EXPECT_EQ(concent.Seed(), seed);
    return platform::kModalCancel;
  });
  FilterConcentExecute();
  concent.CheckBoxAADraw()->setChecked(true);
}

TEST_F(EffectLinesTest, CentreFollowsTheSelectionAndSurvivesThinDocuments) {
  {
    FilterDocument d(1001, 700, neet::layerType32);
    d.Select(100, 60, 200, 200);
    Open(d);
    ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalCancel; });
    FilterUniExecute();
    // The centre is the middle of the selection, 100 + 200 / 2 = 200 and 60 + 200 / 2 = 160, not
    // the document's middle at 500, 350.
    EXPECT_EQ(uni.CentreX(), 200);
    EXPECT_EQ(uni.CentreY(), 160);
  }
  // At 300 to 1, a thumbnail less than 300 pixels high would be under one pixel wide. Were that
  // rounded down to 0, turning a mouse position into a document position would divide by zero,
  // hence the checks for a finite centre and a width of at least 1.
  FilterDocument thin(100, 30000, neet::layerType8);
  Open(thin);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QWidget* box = concent.PaintBox();
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 20), box->mapToGlobal(QPointF(150, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    EXPECT_TRUE(std::isfinite(concent.CentreX()) && std::isfinite(concent.CentreY()));
    return platform::kModalCancel;
  });
  FilterConcentExecute();
  EXPECT_GE(concent.Thumb().width, 1);
}

TEST_F(EffectLinesTest, PresetsAndTheHookedPresetList) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QComboBox* type = ryusen.ComboBoxType();
    // Wheel and arrows go to the form: the preset stays.
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    QWheelEvent wheel(QPointF(5, 5), type->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(type, &wheel);
    EXPECT_EQ(type->currentIndex(), 0);

    type->setCurrentIndex(1);
    // Qt emits activated when the user picks an entry, not on setCurrentIndex, so the signal is
    // sent by hand to have the preset applied.
    Q_EMIT type->activated(1);
    // The values stand in the order of the Slider enumeration, since the loop turns the index into
    // a Slider. Reordering that enumeration means reordering both tables.
    const int line[] = {100, 25, 25, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(ryusen.Bar(TFormFilterRyusen::Slider(i))->Position(), line[i]) << i;
    EXPECT_EQ(ryusen.ComboBoxRad()->currentText(), QStringLiteral("0"));
    EXPECT_FALSE(ryusen.CheckBoxNuki()->isChecked());
    type->setCurrentIndex(0);
    Q_EMIT type->activated(0);
    const int standard[] = {75, 33, 25, 20, 20, 0};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(ryusen.Bar(TFormFilterRyusen::Slider(i))->Position(), standard[i]) << i;
    EXPECT_EQ(ryusen.ComboBoxRad()->currentText(), QStringLiteral("90"));
    EXPECT_TRUE(ryusen.CheckBoxNuki()->isChecked());
    return platform::kModalCancel;
  });
  FilterRyusenExecute();
}

TEST_F(EffectLinesTest, DirectionIsDraggedInTheBox) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QWidget* box = ryusen.PaintBox();
    // The points lie right of, below, above and left of about (100, 146). Angles grow clockwise on
    // the screen because y runs downwards: below is 90 and above is −90. Straight left is given as
    // 180, not −180.
    const struct {
      int x, y;
      const char* text;
    } cases[] = {{190, 146, "0"}, {100, 280, "90"}, {100, 5, "-90"}, {5, 146, "180"}};
    for (const auto& c : cases) {
      QMouseEvent move(QEvent::MouseMove, QPointF(c.x, c.y), box->mapToGlobal(QPointF(c.x, c.y)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &move);
      EXPECT_EQ(ryusen.ComboBoxRad()->currentText(), QString::fromLatin1(c.text));
    }
    // Without the button nothing changes.
    QMouseEvent hover(QEvent::MouseMove, QPointF(190, 146), box->mapToGlobal(QPointF(190, 146)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &hover);
    EXPECT_EQ(ryusen.ComboBoxRad()->currentText(), QStringLiteral("180"));
    // Not an integer: 0 degrees, the text left as typed.
    ryusen.ComboBoxRad()->setEditText(QStringLiteral("abc"));
    EXPECT_EQ(ryusen.Rad(), 0);
    EXPECT_EQ(ryusen.ComboBoxRad()->currentText(), QStringLiteral("abc"));
    ryusen.ComboBoxRad()->setEditText(QStringLiteral("90"));
    return platform::kModalCancel;
  });
  FilterRyusenExecute();
}

// The arrows and the wheel on the angle box step through the list from the
// angle it shows, however that angle got there (a preset, a drag, typing),
// and the lines follow the new angle.
TEST_F(EffectLinesTest, AngleListStepsFromTheShownAngle) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QComboBox* rad = ryusen.ComboBoxRad();
    QLineEdit* edit = rad->lineEdit();
    // A delta of 120 is one notch up, towards the smaller angle in the list (−45 to −90), and −120
    // is one notch down (0 to 45).
    auto wheel = [&](int delta) {
      QWheelEvent event(QPointF(5, 5), rad->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(rad, &event);
    };
    // Selecting the whole text first lets the first key replace it, so the result does not depend
    // on what the box held.
    auto typed = [&](const char* text) {
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    // The cases run in this order in one open dialog. The first needs no setup because the dialog
    // opens at 90; the others bring the box to their own starting angle by a preset, a drag or
    // typing.
    const struct {
      std::function<void()> set;
      std::function<void()> step;
      const char* expected;
    } cases[] = {
        {[] {}, [&] { QTest::keyClick(edit, Qt::Key_Down); }, "135"},  // the opening preset's "90"
        {[&] {
           ryusen.ComboBoxType()->setCurrentIndex(1);
           Q_EMIT ryusen.ComboBoxType()->activated(1);
         },
         [&] { wheel(-120); }, "45"},  // the "Line" preset's "0"
        {[&] { filter_test::LeftDrag(ryusen.PaintBox(), {QPoint(100, 146), QPoint(5, 146)}); },
         [&] { QTest::keyClick(edit, Qt::Key_Up); }, "135"},  // dragged to 180
        {[&] { typed("-45"); }, [&] { wheel(120); }, "-90"},
    };
    for (const auto& c : cases) {
      c.set();
      const QString before = rad->currentText();
      // Taken after the setup and before the step, so a difference afterwards comes from the step
      // alone.
      const std::vector<uint32_t> lines = Shown(d, true);
      c.step();
      EXPECT_EQ(rad->currentText().toStdString(), c.expected) << "from " << before.toStdString();
      EXPECT_NE(Shown(d, true), lines) << "the preview follows the angle";
    }
    // Typing into the middle of the text an angle the list holds leaves the
    // cursor where the user types.
    typed("15");
    // The cursor stands between 1 and 5, so the key 3 makes 135, an angle in the list, with the
    // cursor at 2. Had the box chosen the matching entry and rewritten its text, the cursor would
    // have gone to the end, at 3.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_3);
    EXPECT_EQ(rad->currentText().toStdString(), "135");
    EXPECT_EQ(edit->cursorPosition(), 2);
    return platform::kModalCancel;
  });
  FilterRyusenExecute();
  ryusen.ComboBoxType()->setCurrentIndex(0);
  ryusen.ComboBoxRad()->setEditText(QStringLiteral("90"));
}

// On a 1-bit layer with halftone checked the coverage goes through the
// 70-line screen at the document's resolution, drawn anti-aliased.
TEST_F(EffectLinesTest, HalftoneOnAMonochromeLayerMatchesTheScreenFill) {
  FilterDocument d(300, 200, neet::layerType1);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(ryusen.CheckBoxHalftone()->isEnabled());
    EXPECT_FALSE(ryusen.CheckBoxAADraw()->isEnabled());
    // Switched off on purpose: the comparison below draws with aaDraw set to true, so a match
    // shows that halftone drawing is anti-aliased whatever this disabled box says.
    ryusen.CheckBoxAADraw()->setChecked(false);
    QTest::mouseClick(ryusen.CheckBoxHalftone(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ryusen.CheckBoxHalftone()->isChecked());
    EXPECT_TRUE(ryusen.StatusBar()->currentMessage().startsWith(QStringLiteral("ハーフトーン処理で")));
    return platform::kModalOk;
  });
  FilterRyusenExecute();
  ryusen.CheckBoxHalftone()->setChecked(false);
  ryusen.CheckBoxAADraw()->setChecked(true);
  const std::vector<uint32_t> drawn = filter_test::Pixels(d.Layer().Image1());

  // The oracle: the same lines as coverage, anti-aliased, through Fill1HT_.
  FilterDocument o(300, 200, neet::layerType1);
  neet::CImageTile8 coverage;
  coverage.Resize(300, 200);
  neet::CFilterRyusen line;
  // The closed dialog still holds its settings, so this reads the values OK drew with. The
  // anti-aliasing flag is then set by hand, since halftone drawing does not take it from the box.
  ryusen.GetLineInfo(line);
  line.aaDraw = true;
  neet::NRECT area(0, 0, 300, 200);
  // The seed must be set directly before the lines are drawn. A random number taken in between
  // would shift the sequence and give other lines than the dialog's.
  neet::Srand(uint32_t(ryusen.Seed()));
  line.Rasterlize(&coverage, &area, 1.0, neet::TBpp8(255));
  neet::CMangaAfter::Fill1HT_(shell.control.Color(), coverage, 70, o.doc.Dpi(), &o.doc, &o.undo, "x");
  EXPECT_EQ(drawn, filter_test::Pixels(o.Layer().Image1()));
  // Compared with an empty layer as well, because two blank images would also pass the equality
  // above.
  EXPECT_NE(drawn, filter_test::Pixels(FilterDocument(300, 200, neet::layerType1).Layer().Image1()));
}

// At half size the preview keeps to the selection as well: nothing is drawn
// outside the selection's half-size place.
TEST_F(EffectLinesTest, ReducedPreviewKeepsToTheSelection) {
  FilterDocument d(600, 400, neet::layerType8);
  Open(d);
  // The zoom has to be set before the dialog opens, so that the work image is made at half size,
  // as the check of levelScale confirms.
  d.view.info->zoom = 0.5;
  neet::SetViewCenter(*d.view.info);
  d.Select(100, 100, 200, 100);
  std::vector<uint32_t> preview;
  int width = 0;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(d.Work().levelScale, 0.5);
    // Copied inside the answer because the work images are no longer active once the dialog has
    // been cancelled.
    preview = filter_test::Pixels(d.Work().work8);
    width = d.Work().work8.Width();
    return platform::kModalCancel;
  });
  FilterConcentExecute();
  ASSERT_GT(width, 0);
  int inside = 0;
  for (size_t i = 0; i < preview.size(); ++i) {
    if (preview[i] == 0) continue;
    const int x = int(i % size_t(width)), y = int(i / size_t(width));
    // The selection covers columns 100 to 300 and rows 100 to 200. At half size that is 50 to 150
    // and 50 to 100, with the upper ends excluded.
    ASSERT_TRUE(x >= 50 && x < 150 && y >= 50 && y < 100) << x << "," << y;
    ++inside;
  }
  // Without this an empty preview would pass, as the loop would skip all its pixels.
  EXPECT_GT(inside, 0);
}

// A 1-bit layer shown at half size previews in black coverage where OK
// sets dots (dark colours) and shows nothing where OK sets none (light
// colours on an empty layer).
TEST_F(EffectLinesTest, ReducedMonochromePreviewShowsTheDotsOkSets) {
  // Two greys on either side of the point where dots are set: level 80 sets them, level 192 does
  // not.
  for (uint32_t colour : {0xff505050u, 0xffc0c0c0u}) {
    SCOPED_TRACE(colour);
    FilterDocument d(600, 400, neet::layerType1);
    Open(d);
    d.view.info->zoom = 0.5;
    neet::SetViewCenter(*d.view.info);
    shell.control.SetColor(neet::Bpp32(colour));
    ryusen.CheckBoxAADraw()->setChecked(false);
    std::vector<uint32_t> preview;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      // At reduced size the 1-bit preview is kept as coverage in work8, so the pixels are read
      // from there and not from work1.
      EXPECT_TRUE(d.Work().monoInWork8);
      preview = filter_test::Pixels(d.Work().work8);
      return platform::kModalOk;
    });
    FilterRyusenExecute();
    ryusen.CheckBoxAADraw()->setChecked(true);
    const bool dark = colour == 0xff505050u;
    int full = 0, other = 0;
    for (uint32_t v : preview) {
      if (v == 255)
        ++full;
      else if (v != 0)
        ++other;
    }
    EXPECT_EQ(other, 0) << "only black coverage, as the dots OK sets";
    EXPECT_EQ(full > 0, dark);
    // The layer starts empty, so allocated tiles mean that OK set dots. Preview and layer must
    // agree for both colours: lines in both, or in neither.
    EXPECT_EQ(filter_test::AllocatedTiles(d.Layer().Image1()) > 0, dark);
  }
}

TEST_F(EffectLinesTest, BurstTaperCentreFollowsBothSwitches) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(uni.Timer()->isActive());
    EXPECT_TRUE(uni.TrackBarCenter()->isEnabled());
    // Both switches are on at opening, so each click turns one off. The centre bar is disabled
    // with one switch off and stays so with both off, and this is read straight after the click
    // without a timer step.
    QTest::mouseClick(uni.CheckBoxOutside(), Qt::LeftButton);
    EXPECT_FALSE(uni.TrackBarCenter()->isEnabled());
    QTest::mouseClick(uni.CheckBoxInside(), Qt::LeftButton);
    EXPECT_FALSE(uni.TrackBarCenter()->isEnabled());
    // A position other than 50 is set while the bar is disabled, so that the value read after
    // Reset can only have come from Reset.
    uni.TrackBarCenter()->SetPosition(80);
    QTest::mouseClick(uni.ButtonReset(), Qt::LeftButton);
    EXPECT_TRUE(uni.CheckBoxOutside()->isChecked());
    EXPECT_TRUE(uni.CheckBoxInside()->isChecked());
    EXPECT_TRUE(uni.TrackBarCenter()->isEnabled());
    EXPECT_EQ(uni.TrackBarCenter()->Position(), 50);
    return platform::kModalCancel;
  });
  FilterUniExecute();
  EXPECT_FALSE(uni.Timer()->isActive());
}

}  // namespace
