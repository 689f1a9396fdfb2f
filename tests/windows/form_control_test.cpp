#include "engine/base/config_file.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/brushlayer/form_brush.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/windows/form_control.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/tool_table.h"
#include "app/lang/translators.h"
#include "engine/panels/track_bar.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/up_down.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fake_shell.h"
#include "tests/support/language_scope.h"

namespace {

class CaptionDocument : public StubDocumentWindow {
 public:
  neet::CMangaEngine* Engine() override { return engine; }
  neet::CMangaEvent* Hub() override { return &event; }
  void UpdateCaption() override { ++captions; }
  int captions = 0;
  neet::CMangaEngine* engine = nullptr;
  neet::CMangaEvent event;
};

class KeyHost : public platform::ToolWindowHost {
 public:
  void ToolKeyDown(uint16_t vk) override { downs.push_back(vk); }
  void ToolKeyUp(uint16_t vk) override { ups.push_back(vk); }
  void RestoreFocus() override {}
  std::vector<uint16_t> downs, ups;
};

neet::CConfigFile PlacedStore() {
  neet::CConfigFile store;
  neet::ConfigSetNum(store, "ControlWindow", "Left", 10);
  neet::ConfigSetNum(store, "ControlWindow", "Top", 10);
  return store;
}

class FormControlTest : public ::testing::Test {
 protected:
  FormControlTest() {
    MainForm = &shell;
    platform::SetToolWindowHost(&host);
    saved.Copy(&neet::MangaTool());
    neet::MangaTool().SetBrushNormal();
    form.FormCreate(PlacedStore());
  }
  ~FormControlTest() override {
    neet::MangaTool().Copy(&saved);
    platform::SetToolWindowHost(nullptr);
    MainForm = nullptr;
  }
  template <class T>
  T* W(const char* name) {
    T* widget = qobject_cast<T*>(form.Control(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Choose(int tool) {
    tool_table::ApplyTool(tool, neet::MangaTool());
    form.EnableDisable();
    form.UpdatePanel();
  }
  bool Enabled(const char* name) { return form.Control(name)->isEnabled(); }
  // The up-down's up (or down) arrow as the user presses it.
  void PressArrow(platform::UpDown* arrows, bool up) {
    QWidget* arrow = arrows->childAt(arrows->width() / 2, up ? 2 : arrows->height() - 3);
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
  }

  FakeShell shell;
  KeyHost host;
  neet::CMangaTool saved;
  TFormControl form{nullptr};
};

TEST_F(FormControlTest, EachToolShowsItsPanelAndSizesTheWindow) {
  const struct {
    int tool;
    const char* panel;
    int height;
  } cases[] = {{0, "PanelBrush", 145},      {1, "PanelErase", 148},  {2, "PanelDot", 97},      {3, "PanelStamp", 177},
               {4, "PanelFill", 161},       {9, "PanelFill", 161},   {10, "PanelPath", 126},   {11, "PanelDiv", 126},
               {12, "PanelBucket", 142},    {13, "PanelGrad", 117},  {14, "PanelText", 68},    {15, "PanelMove", 68},
               {16, "PanelSelect", 113},    {19, "PanelSelect", 113}, {20, "PanelWand", 143},  {21, "PanelSelectPen", 111},
               {22, "PanelSpoit", 91},      {23, "PanelNone", 65},   {24, "PanelNone", 65},    {25, "PanelNone", 65}};
  for (const auto& c : cases) {
    Choose(c.tool);
    ASSERT_NE(form.CurrentPanel(), nullptr);
    EXPECT_EQ(form.CurrentPanel()->objectName().toStdString(), c.panel) << c.tool;
    EXPECT_EQ(form.size(), QSize(185, c.height)) << c.tool;
    EXPECT_TRUE(form.CurrentPanel()->isVisibleTo(&form));
    const bool brush = c.tool <= 3;
    EXPECT_EQ(form.Control("PanelBrushType")->isVisibleTo(&form), brush) << c.tool;
    // A panel is enabled exactly while it is shown, and only one is.
    int shown = 0;
    for (QFrame* panel : form.findChildren<QFrame*>(QRegularExpression("^Panel"))) {
      EXPECT_EQ(panel->isEnabled(), panel->isVisibleTo(&form)) << panel->objectName().toStdString();
      shown += panel->isVisibleTo(&form);
    }
    EXPECT_EQ(shown, brush ? 2 : 1) << c.tool;
  }
  neet::MangaTool().SetViewZoomIn();
  form.UpdatePanel();
  EXPECT_EQ(form.CurrentPanel()->objectName(), QStringLiteral("PanelNone"));
  EXPECT_EQ(W<QLabel>("LabelNoToolOption")->text(), QStringLiteral("ツール設定はありません"));
}

TEST_F(FormControlTest, ControlsAreEnabledForTheToolsTheyApplyTo) {
  struct Case {
    int tool;
    bool round;
    const char* control;
    bool enabled;
  };
  const Case cases[] = {
      {4, false, "CheckBoxFillAA", false},      {4, true, "CheckBoxFillAA", true},
      {5, false, "CheckBoxFillAA", true},       {4, false, "CheckBoxFillRound", true},
      {6, false, "CheckBoxFillRound", true},    {7, false, "CheckBoxFillRound", false},
      {7, false, "EditFillWidth", true},        {8, false, "ComboBoxFillWidth", true},
      {9, false, "LabelFillWidth", true},       {4, false, "EditFillWidth", false},
      {4, false, "CheckBoxFillAspect", true},   {5, false, "CheckBoxFillCenter", true},
      {9, false, "CheckBoxFillAspect", true},   {6, false, "CheckBoxFillAspect", false},
      {6, false, "CheckBoxFillOddEven", true},  {4, false, "CheckBoxFillOddEven", false},
      {6, false, "LabelFillRoundRatePercent", true}, {7, false, "UpDownFillRound", false},
      {16, false, "CheckBoxSelectAA", false},   {16, true, "CheckBoxSelectAA", true},
      {17, false, "CheckBoxSelectAA", true},    {18, false, "CheckBoxSelectOddEven", true},
      {19, false, "CheckBoxSelectOddEven", true}, {16, false, "CheckBoxSelectOddEven", false},
      {17, false, "CheckBoxSelectAspect", true}, {18, false, "CheckBoxSelectCenter", false},
      {18, false, "ComboBoxSelectRound", true}, {19, false, "UpDownSelectRound", false},
  };
  for (const Case& c : cases) {
    W<QCheckBox>("CheckBoxFillRound")->setChecked(c.round);
    W<QCheckBox>("CheckBoxSelectRound")->setChecked(c.round);
    Choose(c.tool);
    EXPECT_EQ(Enabled(c.control), c.enabled) << c.tool << " " << c.control << " round " << c.round;
  }
  // The wand's reference to the selection needs the merged image.
  Choose(20);
  auto* wandType = W<QComboBox>("ComboBoxWandType");
  wandType->setCurrentIndex(1);
  Q_EMIT wandType->activated(1);
  EXPECT_FALSE(Enabled("CheckBoxWandRef"));
  wandType->setCurrentIndex(0);
  Q_EMIT wandType->activated(0);
  EXPECT_TRUE(Enabled("CheckBoxWandRef"));
}

TEST_F(FormControlTest, TurningRoundingOnEnablesAntiAliasingAtOnce) {
  Choose(4);  // fill rectangle, rounding off
  auto* round = W<QCheckBox>("CheckBoxFillRound");
  ASSERT_FALSE(Enabled("CheckBoxFillAA"));
  round->setChecked(true);  // from code too
  EXPECT_TRUE(Enabled("CheckBoxFillAA"));
  round->setChecked(false);
  ASSERT_FALSE(Enabled("CheckBoxFillAA"));
  // Pressing the ratio's arrows turns rounding on.
  PressArrow(W<platform::UpDown>("UpDownFillRound"), false);
  EXPECT_TRUE(round->isChecked());
  EXPECT_TRUE(Enabled("CheckBoxFillAA"));
  form.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.fillRoundRatio, 0.95);
  // Choosing a ratio from the list does the same for the selection.
  Choose(16);
  auto* list = W<QComboBox>("ComboBoxSelectRound");
  list->setCurrentIndex(3);
  Q_EMIT list->activated(3);
  EXPECT_TRUE(W<QCheckBox>("CheckBoxSelectRound")->isChecked());
  EXPECT_TRUE(Enabled("CheckBoxSelectAA"));
  form.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.selectRoundRatio, 0.4);
}

// A ratio typed into a rounding list and entered is taken as the ratio; the
// list keeps offering its own five, however much is typed.
TEST_F(FormControlTest, RatiosTypedIntoTheRoundingListsDoNotJoinIt) {
  const struct {
    int tool;
    const char* list;
    double neet::CMangaControl::*ratio;
  } cases[] = {{4, "ComboBoxFillRound", &neet::CMangaControl::fillRoundRatio},
               {16, "ComboBoxSelectRound", &neet::CMangaControl::selectRoundRatio}};
  for (const auto& c : cases) {
    Choose(c.tool);
    auto* list = W<QComboBox>(c.list);
    for (const char* typed : {"55", "abc", "35"}) {
      list->lineEdit()->selectAll();
      QTest::keyClicks(list->lineEdit(), QString::fromLatin1(typed));
      QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(list->count(), 5) << c.list;
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(shell.control.*c.ratio, 0.35) << c.list;
  }
}

TEST_F(FormControlTest, TimerCopiesEveryControlIntoTheDrawingState) {
  using K = TFormControl::Kind;
  const auto& bindings = TFormControl::Bindings();
  // Every control away from its initial state; remember what each field
  // must then hold.
  std::vector<double> expected;
  for (const auto& b : bindings) {
    QWidget* control = form.Control(b.control);
    ASSERT_NE(control, nullptr) << b.control;
    switch (b.kind) {
      case K::Check:
      case K::Check64: {
        auto* box = static_cast<QCheckBox*>(control);
        box->setChecked(!box->isChecked());
        expected.push_back(box->isChecked() ? 1 : 0);
        break;
      }
      case K::Index:
      case K::Index64: {
        auto* list = static_cast<QComboBox*>(control);
        list->setCurrentIndex(list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1);
        expected.push_back(list->currentIndex());
        break;
      }
      case K::Position:
      case K::Ratio: {
        auto* arrows = static_cast<platform::UpDown*>(control);
        arrows->SetPosition(arrows->Position() == arrows->Max() ? arrows->Min() : arrows->Max());
        expected.push_back(b.kind == K::Ratio ? arrows->Position() / 100.0 : arrows->Position());
        break;
      }
    }
  }
  form.UpdateTimer();
  for (size_t i = 0; i < bindings.size(); ++i) {
    const auto& b = bindings[i];
    if (!b.field) continue;
    void* field = b.field(shell.control);
    double value = 0;
    switch (b.kind) {
      case K::Check: value = *static_cast<bool*>(field); break;
      case K::Check64:
      case K::Index64: value = static_cast<double>(*static_cast<int64_t*>(field)); break;
      case K::Index:
      case K::Position: value = *static_cast<int32_t*>(field); break;
      case K::Ratio: value = *static_cast<double*>(field); break;
    }
    EXPECT_DOUBLE_EQ(value, expected[i]) << b.control;
  }
  EXPECT_DOUBLE_EQ(shell.control.fillWidth, 15.0);
  {
    // The copy runs four times a second for the whole session.
    testing_support::AllocationProbe probe;
    form.UpdateTimer();
    EXPECT_EQ(probe.Largest(), 0u);
  }
  // "Solid" clears the pattern brush's soft edge, the others set it.
  for (int type : {0, 1, 2}) {
    W<QComboBox>("ComboBoxStampType")->setCurrentIndex(type);
    form.UpdateTimer();
    EXPECT_EQ(shell.control.patternBrush.softEdge, type != 0);
  }
}

TEST_F(FormControlTest, ListShowingNothingAndTypedNumbersReachTheStateSoundly) {
  shell.control.gradType = 2;
  W<QComboBox>("ComboBoxGradType")->setCurrentIndex(-1);
  form.UpdateTimer();
  EXPECT_EQ(shell.control.gradType, 2);  // never −1
  // The dot size follows what is typed while it is a number in range.
  auto* edit = W<QLineEdit>("EditDot");
  edit->setText(QStringLiteral("3"));
  form.UpdateTimer();
  EXPECT_EQ(shell.control.dotSize, 3);
  edit->setText(QStringLiteral("9"));
  form.UpdateTimer();
  EXPECT_EQ(shell.control.dotSize, 3);
}

// A number typed past either end of a box counts as that end, at the next
// tick already and in the box once the typing is finished; never the
// shorter number typed on the way ("50" is not 5).
TEST_F(FormControlTest, NumbersTypedPastAnEndTakeThatEnd) {
  const struct {
    int tool;
    const char* edit;  // a line edit, or a rounding list's edit field
    const char* typed;
    std::function<double(const neet::CMangaControl&)> value;
    double expected;
    const char* shown;
  } cases[] = {
      {2, "EditDot", "10", [](const neet::CMangaControl& c) { return c.dotSize; }, 3, "3"},
      {12, "EditBucketExtend", "50", [](const neet::CMangaControl& c) { return c.bucketExtend; }, 32, "32"},
      {20, "EditWandExtend", "40", [](const neet::CMangaControl& c) { return c.wandExtend; }, 32, "32"},
      {11, "EditDivWidth", "1500", [](const neet::CMangaControl& c) { return c.divWidth; }, 1000, "1000"},
      {11, "EditDivHeight", "0", [](const neet::CMangaControl& c) { return c.divHeight; }, 1, "1"},
      {4, "ComboBoxFillRound", "150", [](const neet::CMangaControl& c) { return c.fillRoundRatio; }, 1.0, "100"},
      {16, "ComboBoxSelectRound", "-5", [](const neet::CMangaControl& c) { return c.selectRoundRatio; }, 0.0, "0"},
  };
  Choose(11);
  W<QCheckBox>("CheckBoxEnvDiv")->click();  // the division's own gaps
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    Choose(c.tool);
    QWidget* control = form.Control(c.edit);
    auto* list = qobject_cast<QComboBox*>(control);
    QLineEdit* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(control);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(c.value(shell.control), c.expected);
    // The focus leaves the box: the typing is finished.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(c.value(shell.control), c.expected);
  }
}

TEST_F(FormControlTest, HandlersWriteStraightIntoToolAndState) {
  auto* brushType = W<QComboBox>("ComboBoxBrushType");
  brushType->setCurrentIndex(4);
  Q_EMIT brushType->activated(4);
  EXPECT_EQ(shell.control.brushMode, 4);
  const char* vertices[] = {"RadioButtonVertexAdd", "RadioButtonVertexDelete", "RadioButtonVertexPick", "RadioButtonVertex"};
  Choose(10);
  CaptionDocument document;
  shell.document = &document;
  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(W<QRadioButton>(vertices[i]), Qt::LeftButton);
    EXPECT_EQ(neet::MangaTool().pathTool, (i + 1) % 4) << vertices[i];
  }
  EXPECT_EQ(document.captions, 4);  // the document's caption names the sub-tool
  shell.document = nullptr;
  Choose(21);
  QTest::mouseClick(W<QRadioButton>("RadioButtonSelectErase"), Qt::LeftButton);
  EXPECT_EQ(shell.system.quickMaskPaint, 1);
  QTest::mouseClick(W<QRadioButton>("RadioButtonSelectPen"), Qt::LeftButton);
  EXPECT_EQ(shell.system.quickMaskPaint, 0);
  // The frame division's own gaps apply only without the environment's.
  Choose(11);
  auto* env = W<QCheckBox>("CheckBoxEnvDiv");
  EXPECT_FALSE(Enabled("EditDivWidth"));
  env->setChecked(false);
  for (const char* name : {"LabelDivWidth", "EditDivWidth", "UpDownDivWidth", "ComboBoxDivWidthUnit", "LabelDivHeight",
                           "EditDivHeight", "UpDownDivHeight", "ComboBoxDivHeightUnit"})
    EXPECT_TRUE(Enabled(name)) << name;
}

// The slider takes the mouse through its panel; x is in the slider's pixels.
void SliderMouse(QWidget* panel, QEvent::Type type, int x) {
  const QPointF at(40 + x, 4 + 9);  // the slider's corner in the panel
  const bool held = type != QEvent::MouseButtonRelease;
  QMouseEvent event(type, at, panel->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(panel, &event);
}

TEST_F(FormControlTest, FillOpacityFollowsSliderUpDownAndEdit) {
  Choose(4);
  auto* arrows = W<platform::UpDown>("UpDownFillAlpha");
  QWidget* panel = form.Control("PanelFill");
  neet::CMultiTrackBar& bar = form.FillAlphaBar();
  EXPECT_DOUBLE_EQ(bar.Pos(0), 100);
  // Slider at 50 (31 of 62 pixels): 127.5 rounds up; nothing changes
  // before the release.
  SliderMouse(panel, QEvent::MouseButtonPress, 10);
  SliderMouse(panel, QEvent::MouseMove, 31);
  EXPECT_DOUBLE_EQ(bar.Pos(0), 50);
  EXPECT_EQ(shell.control.fillAlpha, 255);
  EXPECT_EQ(arrows->Position(), 100);
  SliderMouse(panel, QEvent::MouseButtonRelease, 31);
  EXPECT_EQ(shell.control.fillAlpha, 128);
  EXPECT_EQ(arrows->Position(), 50);
  // Only the slider reaches 0; the up-down stops at 1.
  SliderMouse(panel, QEvent::MouseButtonPress, 0);
  SliderMouse(panel, QEvent::MouseButtonRelease, 0);
  EXPECT_EQ(shell.control.fillAlpha, 0);
  EXPECT_EQ(arrows->Position(), 1);
  // A press beside the slider moves nothing.
  SliderMouse(panel, QEvent::MouseButtonPress, 100);
  SliderMouse(panel, QEvent::MouseButtonRelease, 100);
  EXPECT_EQ(shell.control.fillAlpha, 0);
  arrows->SetPosition(2);
  PressArrow(arrows, false);
  EXPECT_EQ(shell.control.fillAlpha, 3);  // 2.55
  EXPECT_DOUBLE_EQ(bar.Pos(0), 1);
  auto* edit = W<QLineEdit>("EditFillAlpha");
  edit->setText(QStringLiteral("150"));
  QTest::keyRelease(edit, Qt::Key_0);
  EXPECT_EQ(arrows->Position(), 100);
  EXPECT_DOUBLE_EQ(bar.Pos(0), 100);
  EXPECT_EQ(shell.control.fillAlpha, 255);
  edit->setText(QStringLiteral("abc"));
  QTest::keyRelease(edit, Qt::Key_C);
  EXPECT_EQ(shell.control.fillAlpha, 255);
  // The slider image shows the arrow's place: filled left of it only.
  form.UpdateFillAlpha();
  arrows->SetPosition(50);
  form.UpDownFillAlphaClick();
  EXPECT_NE(bar.view.PixelGet(20, 9).Value(), bar.view.PixelGet(45, 9).Value());
}

TEST_F(FormControlTest, FillWidthKeepsItsUnitAndSteps) {
  Choose(7);
  auto* edit = W<QLineEdit>("EditFillWidth");
  auto* units = W<QComboBox>("ComboBoxFillWidth");
  auto* arrows = W<platform::UpDown>("UpDownFillWidth");
  units->setCurrentIndex(1);
  Q_EMIT units->activated(1);
  EXPECT_FALSE(arrows->isEnabled());
  edit->setText(QStringLiteral("1"));
  QTest::keyRelease(edit, Qt::Key_1);
  form.UpdateTimer();
  EXPECT_NEAR(shell.control.fillWidth, 600 / 2.54, 0.01);
  // A 350 dpi document becomes active: the same centimetre is fewer pixels.
  neet::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(64, 64, neet::layerType32));
  engine.SetDpi(350);
  CaptionDocument document;
  document.engine = &engine;
  shell.document = &document;
  form.SetFillWidth();
  form.UpdateTimer();
  EXPECT_NEAR(shell.control.fillWidth, 350 / 2.54, 0.01);
  shell.document = nullptr;
  units->setCurrentIndex(0);
  Q_EMIT units->activated(0);
  EXPECT_TRUE(arrows->isEnabled());
  edit->setText(QStringLiteral("1"));
  QTest::keyRelease(edit, Qt::Key_1);
  PressArrow(arrows, false);
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  PressArrow(arrows, true);
  EXPECT_EQ(edit->text(), QStringLiteral("2"));
  edit->setText(QStringLiteral("2.5"));
  QTest::keyRelease(edit, Qt::Key_5);
  PressArrow(arrows, true);
  EXPECT_EQ(edit->text(), QStringLiteral("2.5"));
  form.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.fillWidth, 2.5);
}

// Text that reaches an edit without a key-up of its own: an input method's
// commit of full-width digits, a paste from the edit's menu.
TEST_F(FormControlTest, FillOpacityAndWidthTakeTextPutInWithoutAKey) {
  Choose(7);
  auto* alpha = W<QLineEdit>("EditFillAlpha");
  alpha->setFocus();
  alpha->selectAll();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("５０"));
  QCoreApplication::sendEvent(alpha, &commit);
  EXPECT_EQ(alpha->text(), QStringLiteral("50"));
  EXPECT_EQ(shell.control.fillAlpha, 128);
  EXPECT_DOUBLE_EQ(form.FillAlphaBar().Pos(0), 50);
  auto* width = W<QLineEdit>("EditFillWidth");
  width->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("40"));
  width->paste();
  form.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.fillWidth, 40);
}

// Each key release in the box sets the opacity from its text: a number
// already shown must stay as the user's keys left it, selected or with the
// caret moved, or the next digit lands after the old number.
TEST_F(FormControlTest, KeysThatSelectOrMoveInTheOpacityBoxKeepTheirPlace) {
  Choose(4);
  auto* alpha = W<QLineEdit>("EditFillAlpha");
  alpha->setFocus();
  QTest::keyClick(alpha, Qt::Key_A, Qt::ControlModifier);
  QTest::keyRelease(alpha, Qt::Key_Control);
  EXPECT_EQ(alpha->selectedText(), QStringLiteral("100"));
  QTest::keyClicks(alpha, QStringLiteral("50"));
  EXPECT_EQ(alpha->text(), QStringLiteral("50"));
  EXPECT_EQ(shell.control.fillAlpha, 128);
  QTest::keyClick(alpha, Qt::Key_Backspace);
  QTest::keyClick(alpha, Qt::Key_Home);
  EXPECT_EQ(alpha->cursorPosition(), 0);
  QTest::keyClicks(alpha, QStringLiteral("4"));
  EXPECT_EQ(alpha->text(), QStringLiteral("45"));
  EXPECT_EQ(shell.control.fillAlpha, 115);  // 114.75
  QTest::keyClick(alpha, Qt::Key_End);
  QTest::keyClick(alpha, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyRelease(alpha, Qt::Key_Shift);
  EXPECT_EQ(alpha->selectedText(), QStringLiteral("45"));
}

TEST_F(FormControlTest, SwitchingTheFillWidthUnitKeepsTheWidth) {
  Choose(7);
  auto* edit = W<QLineEdit>("EditFillWidth");
  auto* units = W<QComboBox>("ComboBoxFillWidth");
  // 15 pixels at 600 dpi show as a few hundredths of an inch or a
  // centimetre, which read back would be 12 or 14.17 pixels.
  for (int unit : {1, 2, 0, 2, 1, 0}) {
    units->setCurrentIndex(unit);
    Q_EMIT units->activated(unit);
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(shell.control.fillWidth, 15) << unit;
  }
  EXPECT_EQ(edit->text(), QStringLiteral("15"));
  // In inches the length stays through documents of any resolution, and
  // the pixels come back whole.
  units->setCurrentIndex(2);
  Q_EMIT units->activated(2);
  neet::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(64, 64, neet::layerType32));
  CaptionDocument document;
  document.engine = &engine;
  shell.document = &document;
  for (const auto& [dpi, pixels] : {std::pair{600, 15.0}, std::pair{300, 7.5}, std::pair{600, 15.0}}) {
    engine.SetDpi(dpi);
    form.SetFillWidth();
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(shell.control.fillWidth, pixels) << dpi;
  }
  shell.document = nullptr;
  form.SetFillWidth();
  units->setCurrentIndex(0);
  Q_EMIT units->activated(0);
  form.SetFillWidth();
  form.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.fillWidth, 15);
  EXPECT_EQ(edit->text(), QStringLiteral("15"));
}

TEST_F(FormControlTest, FillWidthTakesOnlyFinitePositiveWidthsUpToTheMaximum) {
  Choose(7);
  auto* edit = W<QLineEdit>("EditFillWidth");
  auto* units = W<QComboBox>("ComboBoxFillWidth");
  auto* arrows = W<platform::UpDown>("UpDownFillWidth");
  const struct {
    int unit;
    const char* typed;
    double pixels;  // from a width of 7 pixels
  } cases[] = {{0, "0", 7},         {0, "-3", 7},      {0, "nan", 7},        {0, "inf", 7},
               {1, "1e300", 7},     {0, "20000", 10000}, {0, "10000", 10000}, {0, "0.5", 0.5}};
  for (const auto& c : cases) {
    units->setCurrentIndex(0);
    Q_EMIT units->activated(0);
    edit->setText(QStringLiteral("7"));
    QTest::keyRelease(edit, Qt::Key_7);
    units->setCurrentIndex(c.unit);
    Q_EMIT units->activated(c.unit);
    edit->setText(QString::fromLatin1(c.typed));
    QTest::keyRelease(edit, Qt::Key_0);
    form.UpdateTimer();
    EXPECT_NEAR(shell.control.fillWidth, c.pixels, 0.1) << c.typed;  // cm shows 2 decimals
  }
  // The step saturates at the maximum instead of overflowing.
  units->setCurrentIndex(0);
  Q_EMIT units->activated(0);
  for (const char* typed : {"2147483647", "10000"}) {
    edit->setText(QString::fromLatin1(typed));
    QTest::keyRelease(edit, Qt::Key_7);
    PressArrow(arrows, true);
    EXPECT_EQ(edit->text(), QStringLiteral("10000")) << typed;
    form.UpdateTimer();
    EXPECT_DOUBLE_EQ(shell.control.fillWidth, 10000);
  }
}

TEST_F(FormControlTest, SettingsRoundTrip) {
  W<QCheckBox>("CheckBoxBrushAA")->setChecked(false);
  W<QCheckBox>("CheckBoxTextAA")->setChecked(true);
  W<QComboBox>("ComboBoxGradWrap")->setCurrentIndex(2);
  W<platform::UpDown>("UpDownDivWidth")->SetPosition(123);
  W<QComboBox>("ComboBoxDivHeightUnit")->setCurrentIndex(1);
  form.FillWidthManager().SetX(12.7, 600);
  shell.control.eraserBrush.curR = 33.5;
  shell.control.eraserBrush.minR = 0.25;
  shell.control.eraserBrush.alpha = 0.5;
  neet::CConfigFile store;
  form.SaveConfig(store);
  int32_t width = 0;
  ASSERT_TRUE(neet::ConfigGetNum(store, "ControlWindow", "FillWidth", width));
  EXPECT_EQ(width, 12);  // truncated
  neet::CMangaControl fresh;
  shell.control.eraserBrush = fresh.eraserBrush;
  TFormControl next(nullptr);
  next.FormCreate(store);
  EXPECT_FALSE(qobject_cast<QCheckBox*>(next.Control("CheckBoxBrushAA"))->isChecked());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(next.Control("CheckBoxTextAA"))->isChecked());
  EXPECT_EQ(qobject_cast<QComboBox*>(next.Control("ComboBoxGradWrap"))->currentIndex(), 2);
  EXPECT_EQ(qobject_cast<platform::UpDown*>(next.Control("UpDownDivWidth"))->Position(), 123);
  EXPECT_EQ(qobject_cast<QComboBox*>(next.Control("ComboBoxDivHeightUnit"))->currentIndex(), 1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(next.Control("EditFillWidth"))->text(), QStringLiteral("12"));
  EXPECT_EQ(qobject_cast<QComboBox*>(next.Control("ComboBoxFillWidth"))->currentIndex(), 0);
  EXPECT_DOUBLE_EQ(shell.control.eraserBrush.curR, 33.5);
  EXPECT_DOUBLE_EQ(shell.control.eraserBrush.R, 33.5);
  EXPECT_DOUBLE_EQ(shell.control.eraserBrush.minR, 0.25);
  EXPECT_DOUBLE_EQ(shell.control.eraserBrush.alpha, 0.5);
}

// A width under one pixel is stored as one pixel, not as 0, which the next
// start refuses for the default of 15.
TEST_F(FormControlTest, FillWidthUnderOnePixelComesBackAsOnePixel) {
  Choose(7);
  auto* edit = W<QLineEdit>("EditFillWidth");
  edit->setText(QStringLiteral("0.5"));
  QTest::keyRelease(edit, Qt::Key_5);
  neet::CConfigFile store = PlacedStore();
  form.SaveConfig(store);
  TFormControl next(nullptr);
  next.FormCreate(store);
  EXPECT_EQ(qobject_cast<QLineEdit*>(next.Control("EditFillWidth"))->text(), QStringLiteral("1"));
  next.UpdateTimer();
  EXPECT_DOUBLE_EQ(shell.control.fillWidth, 1);
}

TEST_F(FormControlTest, HostileSettingsKeepDefaultsAndBrushRanges) {
  const char* indexKeys[] = {"BrushStamp", "BrushStampMode", "BrushBuffer", "FillBucketType", "SelectWandType",
                             "GradType", "GradWrap", "GradFill", "DivideUnitX", "DivideUnitY"};
  const struct {
    int index;
    double r, minR, alpha;
    double wantR, wantMinR, wantAlpha;
  } cases[] = {{99, -1, -3, -2, 1, 0, 0}, {-5, 1e300, 5, 7, 2000, 1, 1}};
  for (const auto& c : cases) {
    neet::CConfigFile store = PlacedStore();
    for (const char* key : indexKeys) neet::ConfigSetNum(store, "ControlWindow", key, c.index);
    neet::ConfigSetNum(store, "ControlWindow", "BrushDot", 7);
    neet::ConfigSetReal(store, "ControlWindow", "EraserR", c.r);
    neet::ConfigSetReal(store, "ControlWindow", "EraserMinR", c.minR);
    neet::ConfigSetReal(store, "ControlWindow", "EraserAlpha", c.alpha);
    TFormControl hostile(nullptr);
    hostile.FormCreate(store);
    for (const auto& [name, index] : {std::pair{"ComboBoxStampType", 1}, {"ComboBoxStampMode", 1},
                                      {"ComboBoxBrushBuffer", 0}, {"ComboBoxGradType", 0}, {"ComboBoxDivWidthUnit", 0}})
      EXPECT_EQ(qobject_cast<QComboBox*>(hostile.Control(name))->currentIndex(), index) << name << " " << c.index;
    hostile.UpdateTimer();
    EXPECT_EQ(shell.control.stampType, 1);
    EXPECT_EQ(shell.control.gradWrap, 0);
    EXPECT_EQ(shell.control.dotSize, 3);  // the up-down's limit
    EXPECT_DOUBLE_EQ(shell.control.eraserBrush.curR, c.wantR);
    EXPECT_DOUBLE_EQ(shell.control.eraserBrush.R, c.wantR);
    EXPECT_DOUBLE_EQ(shell.control.eraserBrush.minR, c.wantMinR);
    EXPECT_DOUBLE_EQ(shell.control.eraserBrush.alpha, c.wantAlpha);
  }
}

TEST_F(FormControlTest, StoredFillWidthIsTakenOnlyWithinTheWidthsTheFillTakes) {
  const struct {
    int32_t stored;
    const char* shown;
    double pixels;
  } cases[] = {{40, "40", 40}, {0, "15", 15}, {-5, "15", 15}, {2000000000, "10000", TFormControl::kMaxFillWidth}};
  for (const auto& c : cases) {
    neet::CConfigFile store = PlacedStore();
    neet::ConfigSetNum(store, "ControlWindow", "FillWidth", c.stored);
    TFormControl stored(nullptr);
    stored.FormCreate(store);
    EXPECT_EQ(qobject_cast<QLineEdit*>(stored.Control("EditFillWidth"))->text(), QString::fromLatin1(c.shown))
        << c.stored;
    stored.UpdateTimer();
    EXPECT_DOUBLE_EQ(shell.control.fillWidth, c.pixels) << c.stored;
  }
}

// Translated captions: no caption runs under a neighbour or past its panel.
TEST_F(FormControlTest, TranslatedCaptionsFitTheirPanelAndOverlapNoNeighbour) {
  for (int language : {neet::ML_JAPANESE, neet::ML_ENGLISH, neet::ML_CHINESE}) {
    neet::LanguageScope scope(language);
    TFormControl translated(nullptr);
    FormControl = &translated;
    translated.show();  // the captions come with the first showing
    FormControl = nullptr;
    for (QFrame* panel : translated.findChildren<QFrame*>(QRegularExpression(QStringLiteral("^Panel")))) {
      const QList<QWidget*> parts = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* a : parts) {
        if (!qobject_cast<QLabel*>(a) && !qobject_cast<QAbstractButton*>(a)) continue;
        const std::string where = std::to_string(language) + " " + panel->objectName().toStdString() + " " +
                                  a->objectName().toStdString() + " " +
                                  (qobject_cast<QLabel*>(a) ? qobject_cast<QLabel*>(a)->text()
                                                            : qobject_cast<QAbstractButton*>(a)->text())
                                      .toStdString();
        EXPECT_LE(a->geometry().right(), panel->width() - 1) << where;
        EXPECT_LE(a->geometry().bottom(), panel->height() - 1) << where;
        // Rows may touch; on one row the caption must end before the next control.
        for (QWidget* b : parts) {
          const QRect both = a->geometry().intersected(b->geometry());
          const bool sameRow = both.height() * 2 > std::min(a->height(), b->height());
          if (a != b && sameRow) {
            EXPECT_TRUE(both.isEmpty()) << where << " / " << b->objectName().toStdString();
          }
        }
      }
    }
  }
}

// Moved right of the English caption, the slider still takes the pointer
// where it is drawn.
TEST_F(FormControlTest, MovedOpacitySliderTakesThePointerWhereItIsDrawn) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  TFormControl translated(nullptr);
  FormControl = &translated;
  translated.show();
  FormControl = nullptr;
  QWidget* panel = translated.Control("PanelFill");
  const int left = translated.Control("PaintBoxFillAlpha")->x();
  ASSERT_GT(left, 40);
  for (const auto& [type, x] : {std::pair{QEvent::MouseButtonPress, 31}, std::pair{QEvent::MouseButtonRelease, 31}})
    SliderMouse(panel, type, left - 40 + x);
  EXPECT_EQ(shell.control.fillAlpha, 128);
}

TEST_F(FormControlTest, WithoutLeftTheWindowSitsUnderTheSnapBarAndShows) {
  neet::CConfigFile store;
  neet::ConfigSetBool(store, "ControlWindow", "Visible", false);  // not read without "Left"
  TFormControl fresh(nullptr);
  fresh.FormCreate(store);
  EXPECT_TRUE(fresh.isVisible());
  EXPECT_TRUE(fresh.Shown());
  neet::CConfigFile hidden = PlacedStore();
  neet::ConfigSetBool(hidden, "ControlWindow", "Visible", false);
  TFormControl closed(nullptr);
  closed.FormCreate(hidden);
  EXPECT_FALSE(closed.isVisible());
}

TEST_F(FormControlTest, KeysAndWheelOfHookedControlsGoToTheMainWindow) {
  // Every check box and radio button and five more controls are hooked.
  EXPECT_EQ(form.findChildren<QCheckBox*>().size() + form.findChildren<QRadioButton*>().size() + 5, 39);
  auto* box = W<QCheckBox>("CheckBoxBrushAA");
  ASSERT_TRUE(box->isChecked());
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(box->isChecked());  // not toggled
  ASSERT_FALSE(host.downs.empty());
  EXPECT_EQ(host.downs.back(), platform::VK_SPACE);
  auto* brushType = W<QComboBox>("ComboBoxBrushType");
  brushType->setCurrentIndex(2);
  const QPoint at(10, 10);
  QWheelEvent wheel(at, brushType->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(brushType, &wheel);
  EXPECT_EQ(brushType->currentIndex(), 2);
  // A value list keeps its own keys.
  auto* buffer = W<QComboBox>("ComboBoxBrushBuffer");
  host.downs.clear();
  QTest::keyClick(buffer, Qt::Key_Down);
  EXPECT_EQ(buffer->currentIndex(), 1);
  EXPECT_TRUE(host.downs.empty());
}

TEST_F(FormControlTest, WithoutATabletThePressureBoxesAreOff) {
  form.DisablePressureOptions();
  for (const char* name : {"CheckBoxBrushPress", "CheckBoxErasePressureSize", "CheckBoxErasePressureTrans"})
    EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(FormControlTest, ToolWindowSwitchShowsThePanelIconAndName) {
  neet::LanguageScope english(1);
  TFormToolbar toolbar(nullptr);
  toolbar.FormCreate(PlacedStore());
  FormControl = &form;
  QTest::mouseClick(&toolbar, Qt::LeftButton, {}, QPoint(13, 13 + 24 * 8));
  EXPECT_EQ(W<QLabel>("LabelTool")->text(), QStringLiteral("Select Rect"));
  EXPECT_EQ(form.CurrentPanel()->objectName(), QStringLiteral("PanelSelect"));
  toolbar.SetActiveTool(1, false);
  EXPECT_EQ(form.height(), 148);
  EXPECT_EQ(W<QLabel>("LabelTool")->text(), QStringLiteral("Eraser"));
  FormControl = nullptr;
}

}  // namespace

namespace {

TEST_F(FormControlTest, StampPreviewsAreFramedCheckerboardsUntilASourceExists) {
  Choose(3);
  form.UpdateView();
  for (int i = 0; i < 2; ++i) {
    const neet::CImageViewWin32& preview = form.StampPreview(i);
    ASSERT_EQ(preview.Width(), 50);
    ASSERT_EQ(preview.Height(), 50);
    EXPECT_EQ(preview.PixelGet(3, 3).Value(), 0xffffffffu);
    EXPECT_EQ(preview.PixelGet(11, 3).Value(), 0xffd0d0d0u);
    EXPECT_NEAR(preview.PixelGet(17, 0).r, 127, 2);   // frame at half opacity
    EXPECT_NEAR(preview.PixelGet(49, 25).r, 104, 2);  // over the grey square
  }
  // A pattern repeats over the first preview only.
  shell.control.stampMode = 1;
  const struct {
    int depth;
    uint8_t value;
    uint32_t shown;
  } patterns[] = {{1, 1, 0xff000000}, {1, 0, 0xffffffff}, {8, 200, 0xff373737}, {32, 0, 0xff102030}};
  for (const auto& p : patterns) {
    neet::CImage1 one(3, 3);
    neet::CImage8 eight(3, 3);
    neet::CImage32 full(3, 3);
    one.Fill(neet::TBpp1{p.value});
    eight.Fill(neet::TBpp8{p.value});
    full.Fill(neet::Bpp32(0xff102030));
    shell.control.texture1 = p.depth == 1 ? &one : nullptr;
    shell.control.texture8 = p.depth == 8 ? &eight : nullptr;
    shell.control.texture32 = p.depth == 32 ? &full : nullptr;
    form.UpdateView();
    EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), p.shown) << p.depth << " " << int(p.value);
    EXPECT_EQ(form.StampPreview(1).PixelGet(20, 20).Value(), 0xffffffffu);
  }
  shell.control.texture1 = nullptr;
  shell.control.texture8 = nullptr;
  shell.control.texture32 = nullptr;
}

}  // namespace

namespace {

TEST_F(FormControlTest, CopyStampPreviewsShowTheSourceAndThePointCopiedNow) {
  neet::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(256, 128, neet::layerType32));
  neet::CMangaLayer* layer = engine.ActiveLayer();
  ASSERT_NE(layer, nullptr);
  layer->Image32().PixelSet(100, 50, neet::Bpp32(0xffff0000));
  layer->Image32().PixelSet(103, 50, neet::Bpp32(0xff0000ff));
  CaptionDocument document;
  document.engine = &engine;
  shell.document = &document;
  W<QComboBox>("ComboBoxStampMode")->setCurrentIndex(0);  // copy
  Choose(3);
  neet::CMangaEventMouse& mouse = document.event.MouseEvent();
  form.UpdateView();  // no source yet: plain checkerboards
  EXPECT_EQ(form.StampPreview(0).PixelGet(25, 25).Value(), 0xffffffffu);
  mouse.stampOriginTaken = true;
  mouse.stampOriginX = 100;
  mouse.stampOriginY = 50;
  mouse.stampWaiting = true;
  form.UpdateView();
  EXPECT_EQ(form.StampPreview(0).PixelGet(25, 25).Value(), 0xffff0000u);
  EXPECT_EQ(form.StampPreview(0).PixelGet(28, 25).Value(), 0xff0000ffu);
  EXPECT_EQ(form.StampPreview(1).PixelGet(11, 3).Value(), 0xffd0d0d0u);  // still the checkerboard
  // The first stroke began at (10, 10); the pointer is now 3.7 pixels right.
  mouse.stampWaiting = false;
  mouse.stampTargetX = 10;
  mouse.stampTargetY = 10;
  mouse.pointerImageX = 13.7;
  mouse.pointerImageY = 10.2;
  form.UpdateView();
  EXPECT_EQ(form.StampPreview(1).PixelGet(25, 25).Value(), 0xff0000ffu);
  EXPECT_EQ(form.StampPreview(1).PixelGet(22, 25).Value(), 0xffff0000u);
  // Near the corner the part beyond a 32-bit layer is white.
  mouse.stampOriginX = 0;
  mouse.stampOriginY = 0;
  form.UpdateView();
  EXPECT_EQ(form.StampPreview(0).PixelGet(11, 3).Value(), 0xffffffffu);
  shell.document = nullptr;
}

}  // namespace

namespace {

TEST_F(FormControlTest, ChoosingPatternShowsAHiddenBrushWindow) {
  TFormBrush brush(nullptr);
  FormBrush = &brush;
  Choose(3);
  auto* modes = W<QComboBox>("ComboBoxStampMode");
  const auto select = [modes](int index) {
    modes->setCurrentIndex(index);
    Q_EMIT modes->activated(index);
  };
  select(0);  // copy leaves the brush window alone
  EXPECT_FALSE(brush.isVisible());
  select(1);
  EXPECT_TRUE(brush.isVisible());
  EXPECT_TRUE(brush.Shown());
  // Chosen again while it is visible: nothing changes there.
  brush.move(123, 45);
  select(1);
  EXPECT_TRUE(brush.isVisible());
  EXPECT_EQ(brush.pos(), QPoint(123, 45));
  FormBrush = nullptr;
}

}  // namespace

namespace {

TEST_F(FormControlTest, PatternStampTakesThePatternOfItsDepthAtEachTick) {
  neet::CImage32 full(4, 4);
  neet::CImage8 eight(2, 2);
  neet::CImage1 one(2, 2);
  full.Fill(neet::Bpp32(0xff102030));
  eight.Fill(neet::TBpp8{200});
  one.Fill(neet::TBpp1{1});
  int asked = 0;
  int depth = 8;
  form.CurrentPattern = [&] {
    ++asked;
    return TFormControl::PatternImages{depth, &full, &eight, &one};
  };
  Choose(3);
  W<QComboBox>("ComboBoxStampMode")->setCurrentIndex(1);
  const struct {
    int depth;
    bool is32, is8, is1;
    uint32_t shown;
  } cases[] = {{8, false, true, false, 0xff373737},
               {32, true, false, false, 0xff102030},
               {1, false, false, true, 0xff000000},
               {24, false, false, false, 0xffffffff}};
  for (const auto& c : cases) {
    depth = c.depth;
    form.UpdateTimer();
    EXPECT_EQ(shell.control.texture32 != nullptr, c.is32) << c.depth;
    EXPECT_EQ(shell.control.texture8 != nullptr, c.is8) << c.depth;
    EXPECT_EQ(shell.control.texture1 != nullptr, c.is1) << c.depth;
    EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), c.shown) << c.depth;
  }
  // Copy mode, or another tool, does not ask.
  const int before = asked;
  W<QComboBox>("ComboBoxStampMode")->setCurrentIndex(0);
  form.UpdateTimer();
  EXPECT_EQ(asked, before);
  form.CurrentPattern = nullptr;
  shell.control.texture1 = nullptr;
  shell.control.texture8 = nullptr;
  shell.control.texture32 = nullptr;
}

TEST_F(FormControlTest, ChoosingAStampModeRedrawsThePreviewsForThatMode) {
  neet::CImage32 full(4, 4);
  full.Fill(neet::Bpp32(0xff102030));
  form.CurrentPattern = [&] { return TFormControl::PatternImages{32, &full, nullptr, nullptr}; };
  Choose(3);
  auto* modes = W<QComboBox>("ComboBoxStampMode");
  const auto select = [modes](int index) {
    modes->setCurrentIndex(index);
    Q_EMIT modes->activated(index);
  };
  select(1);
  EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), 0xff102030u);
  // Copy without a source: the pattern is gone at once and stays gone.
  select(0);
  EXPECT_EQ(shell.control.stampMode, 0);
  EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), 0xffffffffu);
  form.UpdateTimer();
  EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), 0xffffffffu);
  select(1);
  EXPECT_EQ(form.StampPreview(0).PixelGet(20, 20).Value(), 0xff102030u);
  form.CurrentPattern = nullptr;
  shell.control.texture32 = nullptr;
}

}  // namespace
