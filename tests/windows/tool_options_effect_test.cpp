// The tool-options window's controls, changed as the user changes them,
// reach the tools: after the timer's copy a stroke, fill or selection on a
// real document comes out as the option says, not only the drawing state's
// field.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/registry/shell_host.h"
#include "app/windows/form_control.h"
#include "app/windows/tool_table.h"
#include "platform/qt/up_down.h"
#include "tests/input/mouse_fixture.h"
#include "tests/support/fake_shell.h"

namespace {

using neet::view_test::Pixels;

// The main window whose drawing state is the document fixture's, so that
// what the window copies is what the hub's tools read.
class EffectShell : public FakeShell {
 public:
  explicit EffectShell(neet::CMangaControl* drawing) : drawing_(drawing) {}
  neet::CMangaControl& Control() override { return *drawing_; }

 private:
  neet::CMangaControl* drawing_;
};

class ToolOptionsEffectTest : public neet::MouseTest {
 public:  // table rows act on the fixture from outside
  void SetUp() override {
    neet::MouseTest::SetUp();
    MainForm = &shell;
    // The whole canvas in view at 100 %, so every point of a row is on it.
    view.ResizeView(320, 320);
    view.info->SetZoom(1);
    view.SetViewAt(128, 128, 160, 160);
    control.SetColor(neet::Bpp32(0xff000000u));
    control.SetColorBG(neet::Bpp32(0xffffffffu));
    control.eraserBrush.R = control.eraserBrush.curR = 10;
  }
  void TearDown() override {
    form.reset();
    MainForm = nullptr;
    neet::MouseTest::TearDown();
  }

  // The window as it starts: every control at its initial state.
  void NewWindow() {
    form = std::make_unique<TFormControl>(nullptr);
    neet::CConfigFile store;
    neet::ConfigSetNum(store, "ControlWindow", "Left", 10);
    form->FormCreate(store);
  }
  template <class T>
  T* W(const char* name) {
    T* widget = qobject_cast<T*>(form->Control(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Choose(int tool) {
    tool_table::ApplyTool(tool, neet::MangaTool());
    form->EnableDisable();
    form->UpdatePanel();
  }
  // A drag between image points, as the pointer makes it.
  void DragImage(double x0, double y0, double x1, double y1) {
    const neet::CVector2<double> a = Client(x0, y0), b = Client(x1, y1);
    const neet::CVector2<double> m = Client((x0 + x1) / 2, (y0 + y1) / 2);
    Drag({{a.x, a.y}, {m.x, m.y}, {b.x, b.y}});
  }
  void ClickImage(double x, double y) { DragImage(x, y, x, y); }
  void Click(const char* box) { QTest::mouseClick(W<QCheckBox>(box), Qt::LeftButton); }
  void Select(const char* list, int index) {
    QComboBox* box = W<QComboBox>(list);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  void Type(const char* edit, const char* text) {
    QLineEdit* line = W<QLineEdit>(edit);
    line->selectAll();
    QTest::keyClicks(line, QString::fromLatin1(text));
  }
  void PressArrow(const char* name, bool up) {
    auto* arrows = W<platform::UpDown>(name);
    QWidget* arrow = arrows->childAt(arrows->width() / 2, up ? 2 : arrows->height() - 3);
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
  }
  // A vertical black line on the 8-bit layer at image column 128: the
  // merged image has a wall there, the 32-bit layer none.
  void WallOnGreyLayer() {
    neet::CImageTile8& grey = doc->LayerAt(layer8)->Image8();
    for (int y = 0; y < kSide; ++y)
      for (int x = 126; x < 130; ++x) grey.PixelSet(x, y, neet::TBpp8{255});
  }
  void FillLayerBlack() {
    neet::CImageTile32& image = doc->LayerAt(layer32)->Image32();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, neet::Bpp32(0xff000000u));
  }
  // Pixels of the 32-bit layer that are neither clear nor opaque.
  int PartlyPainted() {
    int n = 0;
    for (uint32_t v : Pixels(doc->LayerAt(layer32)->Image32())) n += (v >> 24) != 0 && (v >> 24) != 255;
    return n;
  }
  int Selected(bool partly = false) {
    int n = 0;
    for (uint32_t v : Pixels(doc->ActiveSelect()->Mask())) n += partly ? v != 0 && v != 255 : v != 0;
    return n;
  }
  uint32_t LayerHash() {
    uint32_t h = 2166136261u;
    for (uint32_t v : Pixels(doc->LayerAt(layer32)->Image32())) h = (h ^ v) * 16777619u;
    return h;
  }
  int AlphaAt(int x, int y) { return doc->LayerAt(layer32)->Image32().PixelGet(x, y).a; }
  void Reset() {
    doc->LayerAt(layer32)->Image32().Clear();
    doc->LayerAt(layer8)->Image8().Clear();
    doc->ActiveSelect()->Mask().Clear();
  }

  EffectShell shell{&control};
  std::unique_ptr<TFormControl> form;
};

// Each row: the tool, what the user does to the window, what the tool then
// does on the document and how it is measured. The measure is taken with
// the window as it starts and again after the change; the row says which
// way it must move.
TEST_F(ToolOptionsEffectTest, EachOptionChangesWhatItsToolDoes) {
  using F = ToolOptionsEffectTest;
  enum Way { More, Less, Differs };
  struct Case {
    const char* what;
    int tool;
    std::function<void(F&)> prepare;  // the document before each run
    std::function<void(F&)> change;    // the user's change in the window
    std::function<void(F&)> act;       // the tool on the document
    std::function<int64_t(F&)> measure;
    Way way;
  };
  auto painted = [](F& f) -> int64_t { return f.Painted(); };
  auto partly = [](F& f) -> int64_t { return f.PartlyPainted(); };
  auto selected = [](F& f) -> int64_t { return f.Selected(); };
  auto hash = [](F& f) -> int64_t { return f.LayerHash(); };
  auto none = [](F&) {};
  auto wall = [](F& f) { f.WallOnGreyLayer(); };
  auto rect = [](F& f) { f.DragImage(100, 100, 130, 115); };
  auto ellipse = [](F& f) { f.DragImage(60, 60, 160, 130); };
  auto stroke = [](F& f) { f.DragImage(40, 60, 200, 90); };
  const Case cases[] = {
      {"dot pen size 3", 2, none, [](F& f) {
         f.PressArrow("UpDownDot", true);
         f.PressArrow("UpDownDot", true);
       }, stroke,
       painted, More},
      {"brush without anti-aliasing", 0, none, [](F& f) { f.Click("CheckBoxBrushAA"); }, stroke, partly, Less},
      {"brush drawing a line", 0, none, [](F& f) { f.Select("ComboBoxBrushType", 1); },
       [](F& f) {
         const neet::CVector2<double> a = f.Client(40, 40), b = f.Client(200, 40), c = f.Client(200, 200);
         f.Drag({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}});
       },
       // The middle of the straight line from the press to the release.
       [](F& f) -> int64_t { return f.AlphaAt(120, 120); }, More},
      {"eraser soft edge", 1, [](F& f) { f.FillLayerBlack(); }, [](F& f) { f.Click("CheckBoxEraseFade"); }, stroke, hash,
       Differs},
      {"fill rectangle from the centre", 4, none, [](F& f) { f.Click("CheckBoxFillCenter"); }, rect, painted, More},
      {"fill rectangle square", 4, none, [](F& f) { f.Click("CheckBoxFillAspect"); }, rect, painted, Differs},
      {"fill rectangle rounded", 4, none, [](F& f) { f.Click("CheckBoxFillRound"); }, rect, painted, Less},
      {"fill opacity 50 %", 4, none, [](F& f) { f.Type("EditFillAlpha", "50"); }, rect,
       [](F& f) -> int64_t { return f.AlphaAt(110, 105); }, Less},
      {"fill ellipse without anti-aliasing", 5, none, [](F& f) { f.Click("CheckBoxFillAA"); }, ellipse, partly, Less},
      {"bucket referring to the active layer", 12, wall, [](F& f) { f.Select("ComboBoxBucketType", 1); },
       [](F& f) { f.ClickImage(50, 50); }, painted, More},
      {"bucket expanded 4 pixels", 12, wall, [](F& f) { f.Type("EditBucketExtend", "4"); },
       [](F& f) { f.ClickImage(50, 50); }, painted, More},
      {"gradient of the foreground only", 13, none, [](F& f) { f.Select("ComboBoxGradFill", 1); }, stroke, hash, Differs},
      {"circular gradient", 13, none, [](F& f) { f.Select("ComboBoxGradType", 1); }, stroke, hash, Differs},
      {"repeating gradient", 13, none, [](F& f) { f.Select("ComboBoxGradWrap", 1); },
       [](F& f) { f.DragImage(100, 100, 120, 100); }, hash, Differs},
      {"selection from the centre", 16, none, [](F& f) { f.Click("CheckBoxSelectCenter"); }, rect, selected, More},
      {"selection rounded", 16, none, [](F& f) { f.Click("CheckBoxSelectRound"); }, rect, selected, Less},
      {"selection ellipse without anti-aliasing", 17, none, [](F& f) { f.Click("CheckBoxSelectAA"); }, ellipse,
       [](F& f) -> int64_t { return f.Selected(true); }, Less},
      {"wand referring to the active layer", 20, wall, [](F& f) { f.Select("ComboBoxWandType", 1); },
       [](F& f) { f.ClickImage(50, 50); }, selected, More},
      {"wand expanded 4 pixels", 20, wall, [](F& f) { f.Type("EditWandExtend", "4"); },
       [](F& f) { f.ClickImage(50, 50); }, selected, More},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t measured[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
      // A fresh window for each run: one row's change does not carry.
      NewWindow();
      Reset();
      Choose(c.tool);
      c.prepare(*this);
      if (run == 1) c.change(*this);
      form->UpdateTimer();  // the timer's tick
      c.act(*this);
      measured[run] = c.measure(*this);
    }
    switch (c.way) {
      case More: EXPECT_GT(measured[1], measured[0]); break;
      case Less: EXPECT_LT(measured[1], measured[0]); break;
      case Differs: EXPECT_NE(measured[1], measured[0]); break;
    }
  }
}

}  // namespace
