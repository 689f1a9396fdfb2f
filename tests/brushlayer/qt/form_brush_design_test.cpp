// The brush design dialog driven headless: the size arrows and typed sizes,
// the defaults a chosen style brings, the pressure box and the sliders in
// their own coordinates, file names checked at loading, the script copy on
// writing, and OK following the name.
#include "engine/brush/stroke_material.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/brushlayer/form_brush_design.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/up_down.h"
#include "tests/support/temp_dir.h"

namespace {

// Every test starts from a new dialog, its own temp folder and a pen brush of size 15. The method
// names read from the dialog's side: GetBrushInfo loads a brush into the dialog, SetBrushInfo
// writes the dialog's state out to the brush passed in. Brush() shows the working copy between the
// two.
class FormBrushDesignTest : public ::testing::Test {
 protected:
  FormBrushDesignTest() {
    // Tests later write scripts here through std::ofstream, which does not create missing folders.
    std::filesystem::create_directories(dir.path() / "brush_script");
    std::filesystem::create_directories(dir.path() / "brush_bitmap");
    dialog.SetFolders(Folder(L"brush_script/"), Folder(L"brush_bitmap/"));
    dialog.SetSharedStamps(&stamps);
    pen.SetPen();
    pen.name = L"Pen";
    pen.SetR(15);
  }
  std::wstring Folder(const std::wstring& sub) const { return dir.path().wstring() + L"/" + sub; }
  void Choose(int row) {
    // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so the
    // signal is emitted by hand to stand in for a click on the row.
    dialog.ComboBoxType()->setCurrentIndex(row);
    Q_EMIT dialog.ComboBoxType()->activated(row);
  }
  void TypeSize(const QString& text) {
    dialog.ComboBoxWidth()->setEditText(text);
    // setEditText sends no key event, so one release follows to mark the end of typing. The key is
    // 0 whatever the text, as a release inserts no character.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier);
    QApplication::sendEvent(dialog.ComboBoxWidth()->lineEdit(), &release);
  }
  void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt reports the buttons as they are after the event, so a release holds none. A move names no
    // changed button, but keeps the pressed one among those held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  // A press and release in the pressure box at (x, 40) of the box.
  void PressBox(int x, Qt::MouseButton button) {
    const QPoint at = TFormBrushDesign::PressureBox().topLeft() + QPoint(x, 40);
    Mouse(&dialog, QEvent::MouseButtonPress, at, button);
    Mouse(&dialog, QEvent::MouseButtonRelease, at, button);
  }

  // Members are destroyed in reverse order, so the dialog goes first, while the stamps it was
  // given a pointer to and the folder still exist.
  testing_support::TempDir dir;
  neet::CStrokeMaterialMulti stamps;
  neet::CBrushInfo pen;
  TFormBrushDesign dialog;
};

TEST_F(FormBrushDesignTest, SizeArrowsStepTheTypedSize) {
  dialog.GetBrushInfo(&pen);
  EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("15"));
  struct Case {
    const char* from;
    platform::UpDown::Button arrow;
    const char* to;
  };
  using B = platform::UpDown::Button;
  // The step depends on the size: 10 goes up by 1, 32 down by 2, 1995 up by 5. Sizes between steps
  // are not simply added to: 9.5 goes to 10, and 103 goes up to 105 but down to 95. The ends, 1
  // and 2000, stay where they are.
  const Case cases[] = {{"9.5", B::Next, "10"},   {"10", B::Next, "11"},   {"31", B::Next, "32"},
                        {"32", B::Prev, "30"},    {"103", B::Next, "105"}, {"103", B::Prev, "95"},
                        {"1995", B::Next, "2000"}, {"2000", B::Next, "2000"}, {"1", B::Prev, "1"}};
  for (const Case& c : cases) {
    dialog.ComboBoxWidth()->setEditText(QString::fromLatin1(c.from));
    dialog.UpDownSize()->Step(c.arrow);
    EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QString::fromLatin1(c.to)) << c.from;
    EXPECT_EQ(dialog.Brush().curR, QString::fromLatin1(c.to).toDouble()) << c.from;
    EXPECT_EQ(dialog.Brush().R, dialog.Brush().curR);
  }
  // The last case left the brush at 1, so a step from text that is no number must keep both the
  // text and that 1.
  dialog.ComboBoxWidth()->setEditText(QStringLiteral("abc"));
  dialog.UpDownSize()->Step(B::Next);
  EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("abc"));
  EXPECT_EQ(dialog.Brush().curR, 1.0);

  TypeSize(QStringLiteral("42"));
  EXPECT_EQ(dialog.Brush().curR, 42.0);
  // Qt's own text conversion accepts "nan" and "inf", so a successful conversion is not proof of a
  // usable size. The 42 typed before has to survive each of these texts.
  for (const char* hostile : {"nan", "inf", "1e999", ""}) {
    TypeSize(QString::fromLatin1(hostile));
    EXPECT_EQ(dialog.Brush().curR, 42.0) << hostile;
  }
  // The loop ended on the empty text, while the working brush still holds 42. The target starts as
  // a copy of the pen at 15 and must keep that, not receive 42.
  neet::CBrushInfo target(pen);
  dialog.SetBrushInfo(&target);
  EXPECT_EQ(target.curR, 15.0) << "an empty size box leaves the sizes";

  // Confirmed with Enter, a size beyond the limits shows as the size the
  // brush takes; one within them, or no number, stays as typed.
  const struct {
    const char* typed;
    const char* shown;
  } confirmed[] = {{"5000", "2000"}, {"0.2", "1"}, {"12.34", "12.34"}, {"abc", "abc"}};
  for (const auto& c : confirmed) {
    TypeSize(QString::fromLatin1(c.typed));
    QTest::keyClick(dialog.ComboBoxWidth()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QString::fromLatin1(c.shown)) << c.typed;
  }
  // The size comes from the last number confirmed, 12.34; the "abc" typed after it changed
  // nothing.
  EXPECT_EQ(dialog.Brush().curR, 12.34);

  // The box shows one decimal; a size left alone is written whole, one
  // typed is written as typed.
  neet::CBrushInfo fine(pen);
  // 12.25 is exact in binary, so exact comparison works here. Shown with one decimal it loses a
  // digit, and reading the untouched box back on writing would turn it into 12.2.
  fine.curR = fine.R = 12.25;
  dialog.GetBrushInfo(&fine);
  ASSERT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("12.2"));
  neet::CBrushInfo renamed(pen);
  dialog.SetBrushInfo(&renamed);
  EXPECT_EQ(renamed.curR, 12.25);
  EXPECT_EQ(renamed.R, 12.25);
  TypeSize(QStringLiteral("12.3"));
  dialog.SetBrushInfo(&renamed);
  EXPECT_EQ(renamed.R, 12.3);
}

// A click into the size field gives the focus to the list (the field's focus
// proxy): the keys a user types arrive there, and the preview follows them.
TEST_F(FormBrushDesignTest, KeysTypedWhereTheFocusIsSetTheSize) {
  dialog.GetBrushInfo(&pen);
  // The loaded pen put "15" in the field; without clearing it, the typed digits would join that
  // text.
  dialog.ComboBoxWidth()->lineEdit()->clear();
  QTest::keyClicks(dialog.ComboBoxWidth(), QStringLiteral("42"));
  EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("42"));
  EXPECT_EQ(dialog.Brush().curR, 42.0);
}

TEST_F(FormBrushDesignTest, ChosenStyleBringsItsDefaults) {
  dialog.GetBrushInfo(&pen);
  // The list of styles depends on the kind of brush loaded: seven rows after a pen, five after the
  // scatter brush further down. A row number therefore has a meaning only together with the loaded
  // brush.
  ASSERT_EQ(dialog.ComboBoxType()->count(), 7);
  Choose(3);  // Airbrush
  EXPECT_EQ(dialog.Brush().type, neet::brushAir);
  EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("50"));
  EXPECT_EQ(dialog.TrackMin().Pos(0), 70.0);
  EXPECT_TRUE(dialog.CheckBoxPressTrans()->isChecked());
  EXPECT_TRUE(dialog.CheckBoxIrinuki()->isEnabled()) << "loaded as a pen: stays enabled";
  dialog.CheckBoxIrinuki()->setChecked(true);
  neet::CBrushInfo target(pen);
  // The loaded pen was not given this group, so a write that copied the whole working brush would
  // show up as a changed 4.
  target.group = 4;
  dialog.SetBrushInfo(&target);
  EXPECT_EQ(target.type, neet::brushAir);
  EXPECT_EQ(target.curR, 50.0);
  EXPECT_EQ(target.R, 50.0);
  // The slider counts in percent and the brush in fractions, 70 becoming 0.7, so the comparison is
  // made at float precision.
  EXPECT_FLOAT_EQ(float(target.minR), 0.7f);
  EXPECT_TRUE(target.pressTrans);
  EXPECT_TRUE(target.iriNuki);
  EXPECT_EQ(target.group, 4) << "the group is not the dialog's";

  // Going back to the pen brings the style's default of 10, not the 15 the brush was loaded with.
  Choose(0);  // Pen
  EXPECT_EQ(dialog.ComboBoxWidth()->currentText(), QStringLiteral("10"));
  EXPECT_EQ(dialog.TrackMin().Pos(0), 0.0);
  EXPECT_FALSE(dialog.CheckBoxPressTrans()->isChecked());

  // Loading an airbrush, unlike choosing one after a pen, disables this box. Its unchecked state
  // must then not overwrite the true already in the target.
  neet::CBrushInfo air;
  air.SetAir();
  air.iriNuki = true;
  dialog.GetBrushInfo(&air);
  EXPECT_FALSE(dialog.CheckBoxIrinuki()->isEnabled());
  dialog.CheckBoxIrinuki()->setChecked(false);
  dialog.SetBrushInfo(&air);
  EXPECT_TRUE(air.iriNuki) << "a disabled box writes nothing";

  neet::CBrushInfo bitmap;
  bitmap.SetScatter();
  dialog.GetBrushInfo(&bitmap);
  EXPECT_EQ(dialog.ComboBoxType()->count(), 5);
  EXPECT_EQ(dialog.ComboBoxType()->currentIndex(), 2);
  neet::CBrushInfo out;
  out.SetScatter();
  dialog.SetBrushInfo(&out);
  EXPECT_EQ(out.material, &stamps) << "bitmap kinds draw with the window's tips";
}

TEST_F(FormBrushDesignTest, PressureBoxAndSlidersTakeThePointerInTheirCoordinates) {
  dialog.show();
  dialog.GetBrushInfo(&pen);
  // With the left button the value follows x: 60 gives 2.5, and the left edge gives 0.01, so the
  // control never reaches zero there.
  PressBox(60, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dialog.Brush().control, 2.5);
  PressBox(0, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dialog.Brush().control, 0.01);
  PressBox(30, Qt::RightButton);
  EXPECT_DOUBLE_EQ(dialog.Brush().control, 1.0);
  // A drag follows x while the left button is held; a press outside the
  // box changes nothing.
  const QPoint box = TFormBrushDesign::PressureBox().topLeft();
  Mouse(&dialog, QEvent::MouseButtonPress, box + QPoint(40, 10), Qt::LeftButton);
  // Only x counts during the drag: y jumps from 10 to 200, and the value still becomes the 0.5
  // that belongs to x 20.
  Mouse(&dialog, QEvent::MouseMove, box + QPoint(20, 200), Qt::LeftButton);
  Mouse(&dialog, QEvent::MouseButtonRelease, box + QPoint(20, 200), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dialog.Brush().control, 0.5);
  Mouse(&dialog, QEvent::MouseButtonPress, box + QPoint(-5, 10), Qt::RightButton);
  EXPECT_DOUBLE_EQ(dialog.Brush().control, 0.5);

  Mouse(dialog.PaintBoxMin(), QEvent::MouseButtonPress, QPoint(30, 8), Qt::LeftButton);
  Mouse(dialog.PaintBoxMin(), QEvent::MouseButtonRelease, QPoint(30, 8), Qt::LeftButton);
  // The tolerance is just over one percent, so a slider position that lands one whole percent off
  // 30 still passes.
  EXPECT_NEAR(dialog.Brush().minR, 0.30, 0.011);
  EXPECT_EQ(dialog.LabelMinValue()->text(), QString::number(int(dialog.TrackMin().Pos(0))) + "%");
  Mouse(dialog.PaintBoxAlpha(), QEvent::MouseButtonPress, QPoint(80, 8), Qt::LeftButton);
  Mouse(dialog.PaintBoxAlpha(), QEvent::MouseButtonRelease, QPoint(80, 8), Qt::LeftButton);
  EXPECT_NEAR(dialog.Brush().alpha, 0.80, 0.011);
  neet::CBrushInfo target(pen);
  dialog.SetBrushInfo(&target);
  EXPECT_DOUBLE_EQ(target.control, 0.5);
  EXPECT_EQ(target.minR, dialog.Brush().minR);
  EXPECT_EQ(target.alpha, dialog.Brush().alpha);

  neet::CBrushInfo big(pen);
  big.SetR(500);
  dialog.GetBrushInfo(&big);
  dialog.UpdatePreview();
  EXPECT_EQ(dialog.Brush().curR, 500.0) << "the preview draws a capped copy";
  dialog.hide();
}

TEST_F(FormBrushDesignTest, MissingFilesAreDroppedAtLoadingFullPathsKept) {
  neet::CBrushInfo script;
  script.SetProgram();
  // Neither file exists, yet both names must survive loading. The second uses backslashes, which
  // std::filesystem does not treat as separators outside Windows.
  for (const wchar_t* path : {L"/home/u/x.bs", L"C:\\scripts\\x.bs"}) {
    script.scriptFile = path;
    dialog.GetBrushInfo(&script);
    EXPECT_EQ(dialog.Brush().scriptFile, path) << "a path with a folder is not looked up in the script folder";
  }
  script.scriptFile = L"missing.bs";
  dialog.GetBrushInfo(&script);
  EXPECT_EQ(dialog.Brush().scriptFile, L"");
  EXPECT_EQ(dialog.StatusBar()->currentMessage(),
            TFormBrushDesign::NStr(11) + QStringLiteral(" [missing.bs]"));
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog looks for it.
  std::ofstream(dir.path() / "brush_script" / "here.bs") << "function main() end\n";
  script.scriptFile = L"here.bs";
  dialog.GetBrushInfo(&script);
  EXPECT_EQ(dialog.Brush().scriptFile, L"here.bs");
  // A load that finds its file also clears the message left by the missing one.
  EXPECT_TRUE(dialog.StatusBar()->currentMessage().isEmpty());

  neet::CBrushInfo bitmap;
  bitmap.SetBitmap();
  bitmap.bitmapFile = L"gone.png";
  dialog.GetBrushInfo(&bitmap);
  dialog.SetBrushInfo(&bitmap);
  EXPECT_EQ(bitmap.bitmapFile, L"") << "OK gives a bitmap brush the emptied file";
}

TEST_F(FormBrushDesignTest, OutsideScriptIsCopiedIntoTheScriptFolderOnWriting) {
  std::filesystem::create_directories(dir.path() / "elsewhere");
  const std::filesystem::path source = dir.path() / "elsewhere" / "ink.bs";
  std::ofstream(source) << "function main() end\n";
  neet::CBrushInfo candidate;
  candidate.SetProgram();
  candidate.scriptFile = source.wstring();
  dialog.GetBrushInfo(&candidate);
  // Copying belongs to SetBrushInfo alone, so the script folder must still be empty after loading
  // and choosing, and a dialog that is cancelled leaves no file behind.
  Choose(0);  // choosing the style again copies nothing
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "brush_script"));

  std::vector<std::wstring> names;
  // One loaded script is written out twice in a row, and each write makes its own copy. The target
  // receives the bare name of that copy, which the test joins to the script folder to find it.
  for (int i = 0; i < 2; ++i) {
    neet::CBrushInfo target;
    target.SetProgram();
    dialog.SetBrushInfo(&target);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(target.scriptFile.rfind(L"ink_", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "brush_script" / target.scriptFile));
    EXPECT_FALSE(dialog.ScriptCopyFailed());
    names.push_back(target.scriptFile);
  }
  EXPECT_NE(names[0], names[1]) << "two copies within one second keep apart";
  EXPECT_TRUE(std::filesystem::exists(source));
}

TEST_F(FormBrushDesignTest, OkFollowsTheName) {
  dialog.GetBrushInfo(&pen);
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
  // The name is emptied with setText and filled with insert; the button has to follow both ways of
  // changing the text.
  dialog.EditName()->setText(QString());
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled());
  dialog.EditName()->insert(QStringLiteral("x"));
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
}

}  // namespace
