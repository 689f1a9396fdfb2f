// The mosaic dialog: linked sizes, the sizes read back through the
// up-downs, the shape list following the selection, the preview's scaled
// blocks, the source copied only where the blocks read it, Escape as the
// only way out besides the buttons, and OK as one undoable step.
#include "engine/draw/filter_info.h"
#include "engine/draw/mosaic.h"
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "platform/qt/up_down.h"

namespace {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;
using platform::UpDown;

class MosaicTest : public filter_test::FilterTest {
 protected:
  MosaicTest() : d(512, 512, neet::layerType32) {
    Open(d);
    filter_test::PaintSquare(d.Layer().Image32());
    d.Layer().OnUpdate();
    FormFilterMosaic = &form;
  }
  ~MosaicTest() override { FormFilterMosaic = nullptr; }
  void TypeWidth(const QString& text) {
    form.EditX()->setFocus();
    form.EditX()->selectAll();
    QTest::keyClicks(form.EditX(), text);
  }

  FilterDocument d;
  TFormFilterMosaic form;
};

TEST(MosaicBlock, PreviewBlockIsScaledAndAtLeastOne) {
  struct Case {
    int size;
    double scale;
    int block;
  } cases[] = {{2, 1.0, 2}, {2, 0.5, 1}, {2, 0.25, 1}, {9, 0.5, 4}, {255, 1.0 / 64, 3}};
  for (const Case& c : cases) EXPECT_EQ(TFormFilterMosaic::PreviewBlock(c.size, c.scale), c.block);
}

TEST_F(MosaicTest, SizesAreLinkedOnlyWhileSyncIsChecked) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.UpDownX()->Step(UpDown::Button::Next);
    EXPECT_EQ(form.BlockWidth(), 3);
    EXPECT_EQ(form.BlockHeight(), 3);
    TypeWidth(QStringLiteral("8"));
    EXPECT_EQ(form.BlockHeight(), 8) << "a typed width is copied on key release";
    form.UpDownY()->Step(UpDown::Button::Prev);
    EXPECT_EQ(form.BlockWidth(), 7);
    form.CheckBoxSync()->setChecked(false);
    form.UpDownX()->Step(UpDown::Button::Next);
    EXPECT_EQ(form.BlockWidth(), 8);
    EXPECT_EQ(form.BlockHeight(), 7);
    TypeWidth(QStringLiteral("999"));
    EXPECT_EQ(form.BlockWidth(), 255) << "past the range: the nearest end";
    TypeWidth(QStringLiteral("1"));
    EXPECT_EQ(form.BlockWidth(), 2);
    EXPECT_EQ(form.BlockHeight(), 7);
    return platform::kModalCancel;
  });
  FilterMosaicExecute();
  EXPECT_EQ(d.undo.Count(), 0);
}

TEST_F(MosaicTest, PastedSizeIsLinkedAndAppliedAsPreviewed) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.EditY()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("16"));
    form.EditY()->paste();
    EXPECT_EQ(form.BlockWidth(), 16);
    EXPECT_EQ(form.BlockHeight(), 16);
    return platform::kModalOk;
  });
  FilterMosaicExecute();
  // Each 16 × 16 block takes one colour; a 16 × 2 block would keep the
  // transparent stripe's rows apart from the white ones below them.
  const neet::CImageTile32& image = d.Layer().Image32();
  EXPECT_EQ(image.PixelGet(15, 15).Value(), image.PixelGet(0, 3).Value());
  EXPECT_EQ(image.PixelGet(16, 0).Value(), image.PixelGet(31, 15).Value());
}

TEST_F(MosaicTest, ShapeListFollowsTheSelectionAndKeepsTheSquareFirst) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_FALSE(form.ComboBoxType()->isEnabled());
    EXPECT_FALSE(form.LabelShape()->isEnabled());
    EXPECT_EQ(form.ComboBoxType()->currentIndex(), 1);
    EXPECT_EQ(form.ComboBoxType()->itemText(1), TFormFilterMosaic::NStr(1));
    return platform::kModalCancel;
  });
  FilterMosaicExecute();
  d.Select(10, 10, 40, 40);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_TRUE(form.ComboBoxType()->isEnabled());
    EXPECT_TRUE(form.LabelShape()->isEnabled());
    return platform::kModalCancel;
  });
  FilterMosaicExecute();
}

TEST_F(MosaicTest, TimerPreviewsScaledBlocksAndNotForAShapeChangeAlone) {
  auto oracle = [&](int w, int h, int shape) {
    d.Work().WorkUpdate();
    neet::CFilterInfo info;
    const double scale = BlurPreviewInfo(&d.view, &info);
    neet::CImageTile32 copy;
    copy.Copy(d.Work().work32);
    neet::Mosaic(&info, &copy, &d.Work().work32, TFormFilterMosaic::PreviewBlock(w, scale),
                 TFormFilterMosaic::PreviewBlock(h, scale), shape);
    return Pixels(d.Work().work32);
  };
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(Pixels(d.Work().work32), oracle(2, 2, 1)) << "previewed at once";
    form.UpDownX()->Step(UpDown::Button::Next);
    form.UpDownX()->Step(UpDown::Button::Next);
    clock.Advance(500);
    form.TimerUpdateTimer();
    EXPECT_EQ(Pixels(d.Work().work32), oracle(2, 2, 1));
    clock.Advance(1);
    form.TimerUpdateTimer();
    const std::vector<uint32_t> four = oracle(4, 4, 1);
    EXPECT_EQ(Pixels(d.Work().work32), four);
    form.ComboBoxType()->setCurrentIndex(0);
    clock.Advance(1000);
    form.TimerUpdateTimer();
    EXPECT_EQ(Pixels(d.Work().work32), four);
    return platform::kModalCancel;
  });
  FilterMosaicExecute();
}

TEST_F(MosaicTest, EscapeCancelsAndTheTitleBarHasNoButtons) {
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  const std::vector<uint32_t> layer = Pixels(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QTest::keyClick(&form, Qt::Key_Escape);
    return platform::kModalNone;
  });
  FilterMosaicExecute();
  EXPECT_EQ(Pixels(d.Layer().Image32()), layer);
  EXPECT_EQ(d.undo.Count(), 0);
}

TEST_F(MosaicTest, OkAppliesTheExactSizesWithinTheSelection) {
  d.Select(100, 60, 150, 90);
  neet::CImageTile32 expected;
  expected.Resize(512, 512);
  expected.Copy(d.Layer().Image32());
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.CheckBoxSync()->setChecked(false);
    form.UpDownX()->SetPosition(7);
    form.UpDownY()->SetPosition(5);
    form.ComboBoxType()->setCurrentIndex(0);
    return platform::kModalOk;
  });
  FilterMosaicExecute();
  EXPECT_EQ(d.LastStep(), "Filter (Mosaic)");
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, 256, 256);
  info.mask = &d.doc.ActiveSelect()->Mask();
  neet::CImageTile32 copy;
  copy.Copy(expected);
  neet::Mosaic(&info, &copy, &expected, 7, 5, 0);
  EXPECT_EQ(Pixels(d.Layer().Image32()), Pixels(expected));
}

// "Keep the Square" replaces a block that the selection touches whole, also
// where it reaches past the selection's tiles; undo gives all of it back and
// redo brings all of it again.
TEST_F(MosaicTest, SquareBlocksPastTheSelectionTilesAreUndoneToo) {
  struct Case {
    int offsetX;
    int offsetY;
  } cases[] = {{0, 0}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetX);
    FilterDocument doc(512, 512, neet::layerType32);
    Open(doc);
    doc.Layer().SetOffset(c.offsetX, c.offsetY);
    filter_test::PaintSquare(doc.Layer().Image32());
    doc.Layer().OnUpdate();
    // The selection's last columns lie just left of the tile edge at 128 of
    // the document, so the 10-pixel block 120..129 of the layer, which the
    // selection touches, straddles that edge and the square's.
    doc.Select(100, 150, 28, 40);
    const std::vector<uint32_t> before = Pixels(doc.Layer().Image32());
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      form.UpDownX()->SetPosition(10);
      form.UpDownY()->SetPosition(10);
      form.ComboBoxType()->setCurrentIndex(1);
      return platform::kModalOk;
    });
    FilterMosaicExecute();
    ASSERT_EQ(doc.LastStep(), "Filter (Mosaic)");
    const std::vector<uint32_t> after = Pixels(doc.Layer().Image32());
    // The block is whole: its pixels right of the tile edge changed too.
    EXPECT_NE(after[size_t(160 * 512 + 129)], before[size_t(160 * 512 + 129)]);
    doc.UndoOnce();
    EXPECT_EQ(Pixels(doc.Layer().Image32()), before);
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeRedo, nullptr, &doc.doc, &doc.view, &doc.undo, &kind);
    EXPECT_EQ(Pixels(doc.Layer().Image32()), after);
  }
  Open(d);
}

// A 64² selection on a 4096² layer reads a few tiles, not the 1024 of the
// layer.
TEST(MosaicSource, CopiesOnlyTheTilesTheBlocksRead) {
  neet::CImageTile8 layer;
  ASSERT_TRUE(layer.Resize(4096, 4096));
  layer.Fill(neet::TBpp8(200));
  neet::CFilterInfo info;
  info.rect = neet::NRECT(1024, 2048, 128, 128);  // the selection's one tile
  neet::CImageTile8 source;
  ASSERT_TRUE(TFormFilterMosaic::CopySource(info, 16, 16, layer, &source));
  EXPECT_EQ(source.Width(), 4096);
  EXPECT_LE(filter_test::AllocatedTiles(source), 4);
  EXPECT_GE(filter_test::AllocatedTiles(source), 1);
  EXPECT_EQ(source.PixelGet(1100, 2100).v, 200);
}

}  // namespace
