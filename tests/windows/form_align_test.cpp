/*
 * Drives the snap bar through mouse presses and direct calls, and checks both the snap state it
 * writes and what it shows for that state. A press on the strip or the off cell sets the choice of
 * the shown page, and the page itself follows the current tool. From the mode, the open document
 * and the points placed so far, the bar derives whether its setting button is enabled and whether
 * a definition is under way. The fixture installs its fakes and saves the shared tool before each
 * test, then puts them back, because the bar works through global state.
 */
#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <cstring>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "app/windows/form_align.h"
#include "tests/support/language_scope.h"

namespace {

using neet::CMangaAlign;

using window_test::FakeDocument;
using window_test::FakeShell;

// Ignores the keys and counts how often the bar gives the focus back.
class FocusHost : public platform::ToolWindowHost {
 public:
  void ToolKeyDown(uint16_t) override {}
  void ToolKeyUp(uint16_t) override {}
  void RestoreFocus() override { ++restores; }
  int restores = 0;
};

// The form is the last member, so it is destroyed before the shell, the host and the document it
// may refer to.
class FormAlignTest : public ::testing::Test {
 protected:
  FormAlignTest() {
    MainForm = &shell;
    platform::SetToolWindowHost(&host);
    // The tool is one object shared by the whole test program, and several tests change its group;
    // the destructor copies the saved state back.
    savedTool.Copy(&neet::MangaTool());
    form.FormCreate(neet::CConfigFile{});
  }
  ~FormAlignTest() override {
    neet::MangaTool().Copy(&savedTool);
    platform::SetToolWindowHost(nullptr);
    MainForm = nullptr;
  }
  CMangaAlign& Align() { return *form.Align(); }
  // A press at x of the strip (or of the off cell when x < 0).
  void Press(int x) {
    // The off cell is pressed at its middle, 9 pixels in from 4. The strip starts at 26, so x
    // counts from the left edge of its first cell.
    const QPoint at = x < 0 ? QPoint(4 + 9, 15) : QPoint(26 + x, 15);
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
  }
  void ShowShapePage() {
    neet::MangaTool().toolGroup = neet::CMangaTool::groupFill;
    form.UpdateSnapView();
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(form.Page(), 1);
  }

  FakeShell shell;
  FocusHost host;
  FakeDocument document;
  neet::CMangaTool savedTool;
  TFormAlign form{nullptr};
};

TEST_F(FormAlignTest, PressChoosesTheCellUnderIt) {
  const struct {
    int x;
    int cell;
  } cases[] = {{0, 1}, {17, 1}, {18, 2}, {35, 2}, {36, 3}, {107, 6}, {108, 7}, {125, 7}, {126, 0}, {-1, 0}};
  // Cells are 18 pixels wide and count from 1: 17 / 18 + 1 is 1 and 18 / 18 + 1 is 2. The strip
  // ends at 7 × 18 = 126, from where the result is 0, as it is for a negative x.
  for (const auto& c : cases) EXPECT_EQ(TFormAlign::CellAt(c.x), c.cell) << c.x;
  for (const auto& c : cases) {
    if (c.cell == 0) continue;
    // Cleared before each press, so a choice left by the previous case cannot pass for this one.
    Align().SetBrush(neet::alignBrushNone);
    Press(c.x);
    EXPECT_EQ(Align().Brush(), c.cell) << c.x;
  }
  Press(-1);  // the off cell
  EXPECT_EQ(Align().Brush(), neet::alignBrushNone);
}

TEST_F(FormAlignTest, ButtonAndDefinitionFlagFollowModeDocumentAndPoints) {
  struct Case {
    int mode;
    bool document;
    int curvePoints;
    int vanishCount;
    bool editingBefore;
    bool enabled;
    bool editingAfter;
  };
  // Off and crisscross end a definition and keep the button disabled. The vanishing point with
  // fewer than four points, or the curve with fewer than two, puts the definition under way, for
  // the curve even without a document. Otherwise the flag stays as it was, and the button needs a
  // document and no definition under way.
  const Case cases[] = {
      {0, true, 2, 4, true, false, false},   // off ends a definition
      {1, true, 0, 0, false, true, false},
      {1, false, 0, 0, false, false, false},  // no document
      {1, true, 0, 0, true, false, true},     // a definition under way
      {2, true, 2, 4, false, false, false},   // crisscross never
      {2, true, 2, 4, true, false, false},
      {3, true, 0, 3, false, false, true},    // vanishing point: three placed
      {3, true, 0, 4, false, true, false},
      {3, false, 0, 4, false, false, false},
      {4, true, 0, 0, false, true, false},
      {5, true, 0, 0, false, true, false},
      {6, true, 0, 0, false, false, true},    // curve: fewer than two points
      {6, true, 1, 0, false, false, true},
      {6, true, 2, 0, false, true, false},
      {6, false, 1, 0, false, false, true},
      {7, true, 0, 0, false, true, false},
      {7, true, 0, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " document " << c.document << " curve "
                                    << c.curvePoints << " vanish " << c.vanishCount << " editing "
                                    << c.editingBefore);
    shell.document = c.document ? &document : nullptr;
    Align().SetBrush(static_cast<neet::TMangaAlignBrush>(c.mode));
    // Only the number of points matters to the button, so they are left at their default values.
    Align().curve.assign(c.curvePoints, {});
    Align().vanishCount = c.vanishCount;
    Align().editing = c.editingBefore;
    form.UpdateControl();
    EXPECT_EQ(form.SpeedButtonBrush()->isEnabled(), c.enabled);
    EXPECT_EQ(Align().editing, c.editingAfter);
  }
}

TEST_F(FormAlignTest, CaptionNamesTheChoiceOfTheShownPage) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  Align().SetBrush(neet::alignBrushVanish);
  Align().SetShape(neet::alignShapeMm);
  form.UpdateControl();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: Vanishing Point"));
  ShowShapePage();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: Ruler (mm)"));
  // Turns off the shape only, since the shape page is the one shown.
  Press(-1);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: off"));
  EXPECT_EQ(Align().Brush(), neet::alignBrushVanish);  // the pages keep their own choices
}

TEST_F(FormAlignTest, SettingButtonHintSpeaksTheInterfaceLanguage) {
  const struct {
    int locale;
    const char* hint;
  } cases[] = {{neet::ML_JAPANESE, "スナップの中心・角度を設定します"},
               {neet::ML_ENGLISH, "Sets the centre and angle of the snap"},
               {neet::ML_CHINESE, "设置对齐的中心和角度"}};
  for (const auto& c : cases) {
    neet::LanguageScope language(c.locale);
    // A new bar is built under each language, without FormCreate, so the hint has to be in place
    // once the constructor is done.
    TFormAlign bar{nullptr};
    QStringList hints;
    for (const QToolButton* button : bar.findChildren<QToolButton*>()) hints << button->toolTip();
    EXPECT_TRUE(hints.contains(QString::fromUtf8(c.hint))) << c.hint << " among " << hints.join(u'|').toStdString();
  }
}

// The strip as the choice should paint it: the icons with every cell but the
// chosen one dimmed.
neet::CImage32 ExpectedStrip(const char* const* icons, int count, int chosen) {
  neet::CImage32 strip(TFormAlign::kCell * TFormAlign::kCells, TFormAlign::kCell);
  // Seven icons cover the whole strip, but three leave cells 4 to 7 unpainted, so those are
  // cleared first.
  if (count < TFormAlign::kCells) strip.Fill(neet::TBpp32{0, 0, 0, 0});
  for (int k = 1; k <= count; ++k) {
    neet::CImage32 icon;
    EXPECT_TRUE(neet::LoadResource(icons[k - 1], &icon)) << icons[k - 1];
    strip.Blt((k - 1) * TFormAlign::kCell, 0, &icon, 0, 0, TFormAlign::kCell, TFormAlign::kCell);
    // Cells count from 1, so a chosen value of 0 dims every icon.
    if (k != chosen) TFormAlign::Off(&strip, (k - 1) * TFormAlign::kCell, 0);
  }
  return strip;
}

// Compares the first width pixels of each row, 4 bytes apiece. The sizes are not checked: b must
// be at least as high as a, and both at least as wide as width.
bool SamePixels(const neet::CImage32& a, const neet::CImage32& b, int width) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), size_t(width) * 4) != 0) return false;
  return true;
}

TEST_F(FormAlignTest, OnlyTheChosenCellIsShownUndimmed) {
  const char* const brushIcons[] = {"align_brush_para",   "align_brush_xy",    "align_brush_four",
                                    "align_brush_concent", "align_brush_circle", "align_brush_curve",
                                    "align_brush_3d"};
  // 2 × 18 + 5 = 41 lies in the third cell, so only the third icon stays undimmed.
  Press(2 * 18 + 5);
  EXPECT_TRUE(SamePixels(form.StripImage(), ExpectedStrip(brushIcons, 7, 3), 126));
  neet::CImage32 off;
  ASSERT_TRUE(neet::LoadResource("align_brush_off", &off));
  // With a mode chosen, the off cell is dimmed like the cells not chosen.
  TFormAlign::Off(&off, 0, 0);
  EXPECT_TRUE(SamePixels(form.OffImage(), off, 18));
  // The dimming is visible: the chosen cell differs from a dimmed copy.
  EXPECT_FALSE(SamePixels(form.StripImage(), ExpectedStrip(brushIcons, 7, 0), 126));

  const char* const shapeIcons[] = {"align_shape_grid", "align_shape_cm", "align_shape_mm"};
  ShowShapePage();
  Press(18 + 1);
  EXPECT_EQ(Align().Shape(), neet::alignShapeCm);
  // Three shapes take 3 × 18 = 54 pixels; the comparison stops there.
  EXPECT_TRUE(SamePixels(form.StripImage(), ExpectedStrip(shapeIcons, 3, 2), 54));
}

TEST_F(FormAlignTest, ShapePressBeyondTheThirdCellEndsTheDefinitionOnly) {
  ShowShapePage();
  Press(18 + 1);
  Align().editing = true;
  // 5 × 18 = 90 would be the sixth cell, and the shape page has only three. The shape stays, but
  // the press still ends the definition.
  Press(5 * 18);
  EXPECT_EQ(Align().Shape(), neet::alignShapeCm);
  EXPECT_FALSE(Align().editing);
}

TEST_F(FormAlignTest, PageFollowsTheToolAndKeepsItForOtherTools) {
  EXPECT_EQ(form.Page(), 0);
  ShowShapePage();
  // isVisibleTo asks whether the button would show if the bar did, so the answer does not depend
  // on the bar being on screen.
  EXPECT_FALSE(form.SpeedButtonBrush()->isVisibleTo(&form));
  neet::MangaTool().toolGroup = neet::CMangaTool::groupBrush;
  neet::MangaTool().brushTool = 0;
  form.UpdateSnapView();
  EXPECT_EQ(form.Page(), 0);
  EXPECT_TRUE(form.SpeedButtonBrush()->isVisibleTo(&form));
}

TEST_F(FormAlignTest, BeginSettingStartsTheDefinitionOfTheMode) {
  shell.document = &document;
  // Without a document nothing starts.
  shell.document = nullptr;
  Align().SetBrush(neet::alignBrushRadial);
  form.BeginSetting();
  EXPECT_FALSE(Align().editing);
  // A call that starts nothing must not move the focus either.
  EXPECT_EQ(host.restores, 0);

  shell.document = &document;
  Align().SetBrush(neet::alignBrushParallel);
  Align().parallelPoint = neet::IPOINT{-5, -5};  // a ruler placed before
  form.BeginSetting();
  double cx = 0, cy = 0;
  document.view.GetViewCenter(cx, cy);
  EXPECT_TRUE(Align().editing);
  // The view's centre is in doubles and the ruler's start in whole numbers, so the fraction is cut
  // off.
  EXPECT_EQ(Align().editStart.x, static_cast<int32_t>(cx));
  EXPECT_EQ(Align().editStart.y, static_cast<int32_t>(cy));
  // The pointer's drag turns the ruler about the same point, not an old one.
  EXPECT_EQ(Align().parallelPoint.x, static_cast<int32_t>(cx));
  EXPECT_EQ(Align().parallelPoint.y, static_cast<int32_t>(cy));
  EXPECT_FALSE(form.SpeedButtonBrush()->isEnabled());

  for (auto mode : {neet::alignBrushVanish, neet::alignBrushCurve, neet::alignBrush3D}) {
    SCOPED_TRACE(mode);
    Align().SetBrush(mode);
    Align().editing = false;
    // Three curve points and four vanishing points would count as a finished definition; starting
    // again has to drop them along with the ellipse flag.
    Align().curve.assign(3, {});
    Align().vanishCount = 4;
    Align().ellipse = true;
    form.BeginSetting();
    EXPECT_TRUE(Align().editing);
    EXPECT_TRUE(Align().curve.empty());
    EXPECT_EQ(Align().vanishCount, 0);
    EXPECT_FALSE(Align().ellipse);
  }
  // One for the parallel ruler and one for each of the three modes in the loop; the call without a
  // document added none.
  EXPECT_EQ(host.restores, 4);  // the focus goes back to the canvas each time
}

TEST_F(FormAlignTest, PlacementAndVisibilityRoundTripThroughTheSettings) {
  neet::CConfigFile store;
  neet::ConfigSetNum(store, "AlignWindow", "Left", 40);
  neet::ConfigSetNum(store, "AlignWindow", "Top", 50);
  neet::ConfigSetBool(store, "AlignWindow", "Visible", false);
  TFormAlign other(nullptr);
  other.FormCreate(store);
  EXPECT_FALSE(other.isVisible());
  EXPECT_FALSE(other.Shown());
  neet::CConfigFile saved;
  other.SaveConfig(saved);
  // Both variables start with values other than the expected ones, so a read that stores nothing
  // cannot pass.
  bool visible = true;
  int32_t left = 0;
  EXPECT_TRUE(neet::ConfigGetBool(saved, "AlignWindow", "Visible", visible));
  EXPECT_FALSE(visible);
  EXPECT_TRUE(neet::ConfigGetNum(saved, "AlignWindow", "Left", left));
  EXPECT_EQ(left, 40);

  // A damaged file cannot put the bar off every screen.
  neet::ConfigSetNum(store, "AlignWindow", "Left", 1000000);
  TFormAlign far(nullptr);
  far.FormCreate(store);
  far.SaveConfig(saved);
  EXPECT_TRUE(neet::ConfigGetNum(saved, "AlignWindow", "Left", left));
  // The exact place depends on the screen, so only a bound far below the stored 1000000 is
  // checked.
  EXPECT_LT(left, 100000);
  // The curve box's buttons carry our pictures, not the blank default.
  EXPECT_NE(other.Align()->icons[0].PixelAddress(10, 10)->Value(), 0xffffffffu);
}

}  // namespace
