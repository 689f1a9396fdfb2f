// The channel mixer driven through its entry with scripted modal runs: the
// lists preview at once, Reset returns to the identity, OK is one undoable
// step inside the selection, Cancel leaves everything as it was.
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_argb.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

// Chooses a list entry with the keyboard, as a user would.
void Choose(QComboBox* combo, int index) {
  combo->setFocus();
  while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

class ArgbTest : public filter_test::FilterTest {
 protected:
  ArgbTest() { FormFilterARGB = &form; }
  ~ArgbTest() override { FormFilterARGB = nullptr; }
  // Red, green and blue all different on every opaque pixel.
  static void Paint(neet::CImageTile32& image) {
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (y % 37 >= 3) image.PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x + y * 3), 255});
  }
  TFormFilterARGB form;
};

// OK with the identity mapping changes no pixel: no step (it would drop the
// redo steps and mark the page edited), but the panels still refresh.
TEST_F(ArgbTest, IdentityOkKeepsPixelsRecordsNothingAndBroadcasts) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  Paint(d.Layer().Image32());
  d.Layer().OnUpdate();
  const auto before = Pixels(d.Layer().Image32());
  int shown = 0;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    ++shown;
    EXPECT_TRUE(d.Work().Active());
    EXPECT_FALSE(form.ButtonReset()->isEnabled());
    return platform::kModalOk;
  });
  FilterARGBExecute();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Pixels(d.Layer().Image32()), before);
  EXPECT_EQ(d.undo.Count(), 0);
  EXPECT_FALSE(d.doc.Edited());
  EXPECT_EQ(shell.broadcasts, 0x21);
  EXPECT_FALSE(d.Work().Active());
  EXPECT_GT(d.dirtyRedraws, 0);
}

// A swap previews at once on the work image; Reset previews the identity
// again and disables itself; Cancel leaves layer, history and edited mark.
TEST_F(ArgbTest, ChoicesPreviewResetRestoresCancelLeavesAll) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  Paint(d.Layer().Image32());
  d.Layer().OnUpdate();
  d.doc.SetEdited(false);
  const auto before = Pixels(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    d.Work().WorkUpdate();
    const auto plain = Pixels(d.Work().work32);
    Choose(form.ComboBoxR(), neet::channelB);
    EXPECT_TRUE(form.ButtonReset()->isEnabled());
    Choose(form.ComboBoxB(), neet::channelR);
    // The oracle: the same mapping on fresh work images.
    d.Work().WorkUpdate();
    neet::CFilterInfo info;
    ColourPreviewInfo(&d.view, &info);
    neet::FilterARGB(&info, &d.Work().work32, 0, 3, 2, 1);
    const auto swapped = Pixels(d.Work().work32);
    EXPECT_NE(swapped, plain);
    form.UpdateView();
    EXPECT_EQ(Pixels(d.Work().work32), swapped);
    QTest::mouseClick(form.ButtonReset(), Qt::LeftButton);
    EXPECT_FALSE(form.ButtonReset()->isEnabled());
    EXPECT_EQ(form.ComboBoxR()->currentIndex(), neet::channelR);
    EXPECT_EQ(Pixels(d.Work().work32), plain);
    Choose(form.ComboBoxR(), neet::channelB);
    return platform::kModalCancel;
  });
  FilterARGBExecute();
  EXPECT_EQ(Pixels(d.Layer().Image32()), before);
  EXPECT_EQ(d.undo.Count(), 0);
  EXPECT_FALSE(d.doc.Edited());
  EXPECT_FALSE(d.Work().Active());
  EXPECT_EQ(shell.broadcasts, 0);

  // The next opening starts from the identity again.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.ComboBoxR()->currentIndex(), neet::channelR);
    EXPECT_FALSE(form.ButtonReset()->isEnabled());
    return platform::kModalCancel;
  });
  RunFilterByNumber(4);
}

TEST_F(ArgbTest, SwapAndOpaqueAlphaApply) {
  FilterDocument d(300, 200, neet::layerType32);
  Open(d);
  d.Layer().Image32().PixelSet(5, 5, neet::TBpp32{10, 20, 30, 255});
  d.Layer().OnUpdate();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    Choose(form.ComboBoxR(), neet::channelB);
    Choose(form.ComboBoxB(), neet::channelR);
    Choose(form.ComboBoxA(), neet::channelFull);
    return platform::kModalOk;
  });
  FilterARGBExecute();
  EXPECT_EQ(d.Layer().Image32().PixelGet(5, 5), (neet::TBpp32{30, 20, 10, 255}));
  // Without a selection the transparent rest, empty tiles too, turns opaque.
  EXPECT_EQ(d.Layer().Image32().PixelGet(299, 199), (neet::TBpp32{0, 0, 0, 255}));
  EXPECT_EQ(d.Layer().Image32().PixelGet(200, 0), (neet::TBpp32{0, 0, 0, 255}));
  d.UndoOnce();
  EXPECT_EQ(d.Layer().Image32().PixelGet(200, 0), (neet::TBpp32{}));
  EXPECT_EQ(d.Layer().Image32().PixelGet(5, 5), (neet::TBpp32{10, 20, 30, 255}));
}

// On a layer moved to (−128, 0) with a selection: changed pixels lie in the
// selection, which lies in the undo rectangle, and undo restores every tile.
TEST_F(ArgbTest, SelectionOnAnOffsetLayerStaysInsideAndUndoes) {
  FilterDocument d(512, 384, neet::layerType32);
  Open(d);
  d.Layer().Image32().Resize(640, 384);
  d.Layer().SetOffset(-128, 0);
  Paint(d.Layer().Image32());
  d.Layer().OnUpdate();
  d.Select(150, 100, 120, 90);
  const auto before = Pixels(d.Layer().Image32());
  const neet::NRECT tilesBefore = d.Layer().Image32().AllocatedRect();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    Choose(form.ComboBoxA(), neet::channelFull);
    Choose(form.ComboBoxG(), neet::channelInverseG);
    return platform::kModalOk;
  });
  FilterARGBExecute();
  ASSERT_EQ(d.undo.Count(), 1);
  const neet::NRECT undoRect(256, 0, 256, 256);  // the selection's tiles in layer pixels
  const auto after = Pixels(d.Layer().Image32());
  // The selection (150, 100, 120, 90) in layer pixels.
  EXPECT_GT(filter_test::ChangedWithin(before, after, 640, neet::NRECT(278, 100, 120, 90), undoRect), 9000);
  d.UndoOnce();
  EXPECT_EQ(Pixels(d.Layer().Image32()), before);
  EXPECT_TRUE(d.Layer().Image32().AllocatedRect().Same(tilesBefore));
}

// Layers the mixer does not handle, and locked ones, are left alone by the
// menu entry and by the repeat action alike: no dialog, no step.
TEST_F(ArgbTest, GreyAndLockedLayersAreRefused) {
  for (const bool locked : {false, true}) {
    FilterDocument d(256, 256, locked ? neet::layerType32 : neet::layerType8);
    Open(d);
    if (locked) d.Layer().SetLocked(true);
    int shown = 0;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      ++shown;
      return platform::kModalOk;
    });
    FilterARGBExecute();
    RunFilterByNumber(4);
    form.Filter();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(d.undo.Count(), 0);
    EXPECT_EQ(shell.broadcasts, 0);
    shell.document = nullptr;
  }
}

}  // namespace
