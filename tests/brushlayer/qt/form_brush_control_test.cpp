// Brush sizes in the brush window and the brush-control window driven
// headless: stepping through the candidates, the candidates editor, a
// damaged candidates file, the window's height and brush by tool, the
// diameter reset and the size picker read at the release.
#include "engine/base/config_file.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/brushlayer/brush_sizes.h"
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_brush_size.h"
#include "app/brushlayer/form_brush_size_list.h"
#include "app/windows/form_color.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "platform/os/window_services.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/shell/recording_services.h"
#include "tests/support/fake_shell.h"
#include "tests/support/language_scope.h"
#include "tests/support/temp_dir.h"

namespace {

class BrushSizeWindows : public ::testing::Test {
 protected:
  BrushSizeWindows() {
    MainForm = &shell;
    savedTool.Copy(&neet::MangaTool());
    neet::MangaTool().SetBrushNormal();
  }
  ~BrushSizeWindows() override {
    platform::ModalDialog::SetModalAnswer({});
    FormBrush = nullptr;
    FormBrushControl = nullptr;
    neet::MangaTool().Copy(&savedTool);
    MainForm = nullptr;
  }
  std::wstring Folder() const { return dir.path().wstring() + L"/"; }
  void Create() {
    brush.FormCreate(neet::CConfigFile{}, Folder());
    FormBrush = &brush;
    brush.SetCurrentBrush();
    control.FormCreate(neet::CConfigFile{});
    FormBrushControl = &control;
    control.show();
    QApplication::processEvents();
    control.BrushChanged();
  }
  void Mouse(QEvent::Type type, QPoint at) {
    QWidget* area = control.PanelHost()->Display();
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), QPointF(area->mapToGlobal(at)), changed, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  }
  neet::CBrushInfo& Current() { return *brush.CurrentBrush(); }

  neet::LanguageScope english{1};
  RecordingServices services;
  testing_support::TempDir dir;
  FakeShell shell;
  neet::CMangaTool savedTool;
  TFormBrush brush{nullptr};
  TFormBrushControl control{nullptr, &brush.SizeList()};
};

TEST_F(BrushSizeWindows, LargerAndSmallerStepThroughTheCandidatesInListOrder) {
  Create();
  Current().curR = 13;
  brush.OnLargeSize();
  EXPECT_EQ(Current().curR, 15);
  brush.OnLargeSize();
  EXPECT_EQ(Current().curR, 20);
  brush.OnSmallSize();
  EXPECT_EQ(Current().curR, 15);
  brush.SizeList() = {50, 10, 30};
  Current().curR = 10;
  brush.OnLargeSize();
  EXPECT_EQ(Current().curR, 30);
  EXPECT_EQ(shell.control.stroke.Info(), &Current()) << "the entry itself is drawn with";
  brush.SizeList().clear();
  brush.OnLargeSize();
  EXPECT_EQ(Current().curR, 30) << "no candidates: nothing";
}

TEST_F(BrushSizeWindows, EditorReplacesTheCandidatesOnOkOnly) {
  Create();
  brush.SizeList() = {1.5, 2, 2.25};
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    QString shown;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      TFormBrushSizeList* editor = brush.SizeListEditor();
      shown = editor->Memo()->toPlainText();
      editor->Memo()->setPlainText("5\nabc\n0.5\n3000\n\nnan\ninf\n");
      QTest::mouseClick(ok ? editor->BitBtnOk() : editor->BitBtnCancel(), Qt::LeftButton);
      return 0;
    });
    brush.BrushSizeListItemClick();
    EXPECT_EQ(shown, "1.5\n2\n2.25\n");
    if (ok)
      EXPECT_EQ(brush.SizeList(), (std::vector<double>{5, 1, 2000}));
    else
      EXPECT_EQ(brush.SizeList(), (std::vector<double>{1.5, 2, 2.25}));
  }
  ASSERT_TRUE(brush.SaveBrushSizeFile());
  TFormBrush again{nullptr};
  again.FormCreate(neet::CConfigFile{}, Folder());
  EXPECT_EQ(again.SizeList(), (std::vector<double>{5, 1, 2000}));
}

// The brush window stands at the screen's right edge; the editor opens in
// the middle of the screen, not over the brush windows beside the list.
TEST_F(BrushSizeWindows, EditorOpensInTheMiddleOfTheScreen) {
  Create();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  brush.setGeometry(area.right() - 220, area.top() + 40, 212, 300);
  brush.show();
  QApplication::processEvents();
  QPoint centre;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& editor) {
    centre = editor.geometry().center();
    return platform::kModalCancel;
  });
  brush.BrushSizeListItemClick();
  EXPECT_LE((centre - area.center()).manhattanLength(), 8) << "editor centred at " << centre.x() << ", " << centre.y();
}

TEST_F(BrushSizeWindows, DamagedCandidatesFileIsKeptAndToldOnce) {
  std::ofstream(dir.file("brush_size.xml")) << "<Root><Sizes><Size value=";
  Create();
  EXPECT_EQ(brush.SizeList(), BuiltInBrushSizes());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"brush_size.xml.broken-"), std::wstring::npos);
  ASSERT_TRUE(brush.SaveBrushSizeFile());
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    kept += entry.path().filename().string().rfind("brush_size.xml.broken-", 0) == 0;
  EXPECT_EQ(kept, 1);
}

TEST_F(BrushSizeWindows, HeightFollowsTheOptionRowsAndTheToolChoosesTheBrush) {
  EXPECT_EQ(TFormBrushControl::ClientHeightFor(0), 64 + 19);
  EXPECT_EQ(TFormBrushControl::ClientHeightFor(10), 16 * 10 + 65 + 19);
  Create();
  EXPECT_EQ(control.height(), TFormBrushControl::ClientHeightFor(Current().prop.count));
  neet::MangaTool().SetBrushEraser();
  control.BrushChanged();
  EXPECT_EQ(shell.control.stroke.Info(), &shell.control.eraserBrush);
  EXPECT_EQ(control.height(), TFormBrushControl::ClientHeightFor(shell.control.eraserBrush.prop.count));
  neet::MangaTool().SetBrushNormal();
  control.BrushChanged();
  EXPECT_EQ(shell.control.stroke.Info(), &Current());

  // A tool chosen while a stroke runs: the stroke keeps its brush until it
  // ends, but the window already shows the brush the tool will draw with.
  Current().SetBitmap();
  Current().curR = 12;
  shell.control.eraserBrush.curR = 40;
  neet::MangaTool().SetBrushEraser();
  control.BrushChanged();
  neet::TStrokePoint point;
  neet::InitStrokePoint(point);
  shell.control.stroke.Add(point, 1.0, true, false);
  neet::MangaTool().SetBrushNormal();
  control.BrushChanged();
  EXPECT_EQ(shell.control.stroke.Info(), &shell.control.eraserBrush);
  EXPECT_EQ(control.Panel().sizeSlider.GetValue(), 12);
  EXPECT_EQ(control.height(), TFormBrushControl::ClientHeightFor(Current().prop.count));
  // So does a brush chosen while it runs (the next-brush key).
  brush.OnNextBrush();
  EXPECT_EQ(shell.control.stroke.Info(), &shell.control.eraserBrush);
  shell.control.stroke.Clear();
  brush.OnPrevBrush();
  EXPECT_EQ(shell.control.stroke.Info(), &Current()) << "between strokes the choice takes the stroke";
}

// Under a desktop font a third larger than the designed one the status line
// shows its longest texts whole in every language ("0.64 [mm]" was cut off
// at the window's fixed width); at the designed font the window keeps its
// designed width.
TEST_F(BrushSizeWindows, TheStatusLineShowsItsLongestTextsUnderALargerFont) {
  Create();
  EXPECT_EQ(platform::OuterGeometry(&control).width(), TFormBrushControl::kOuterWidth);
  const int designed = control.width();
  // The window's font, as a desktop font set before start would give it.
  QFont larger = control.font();
  larger.setPointSizeF(larger.pointSizeF() * 4 / 3);
  control.setFont(larger);
  for (int language : {0, 1, 2}) {
    neet::LanguageScope scope(language);
    control.BrushChanged();
    std::vector<std::wstring> texts{DiameterCaption(BrushControlStr(2), 99.9, 350)};
    for (int id : {0, 1, 3, 4, 5}) texts.push_back(BrushControlStr(id));
    const QFontMetrics metrics = control.StatusBar()->fontMetrics();
    for (const std::wstring& text : texts)
      EXPECT_LE(metrics.horizontalAdvance(QString::fromStdWString(text)), control.StatusBar()->width() - 18)
          << "language " << language;
  }
  control.setFont(QFont());
  control.BrushChanged();
  EXPECT_EQ(control.width(), designed);
}

TEST_F(BrushSizeWindows, PressOnThePreviewResetsAndThePickerGivesTheSizeAtTheRelease) {
  Create();
  uint32_t now = 10000;
  control.Tick = [&now] { return now; };
  Current().R = 8;
  Current().curR = 33;
  control.BrushChanged();
  Mouse(QEvent::MouseMove, QPoint(20, 20));
  Mouse(QEvent::MouseButtonPress, QPoint(20, 20));
  EXPECT_EQ(Current().curR, 8) << "the corner resets the diameter";
  EXPECT_EQ(control.StatusText(), "Size has been reset");
  TFormBrushSize* picker = control.SizePicker();
  ASSERT_TRUE(picker->isVisible()) << "the picker opens while the button is held";
  EXPECT_EQ(picker->height(), 300);
  now += 400;
  Mouse(QEvent::MouseMove, QPoint(20, 21));
  EXPECT_EQ(control.StatusText(), "Size has been reset") << "held for a moment";
  now += 200;
  Mouse(QEvent::MouseMove, QPoint(20, 22));
  EXPECT_EQ(control.StatusText(), "Click to show size list");

  // The pointer is over the candidate 20 when the button comes up.
  picker->SetHover(12);
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 22));
  EXPECT_EQ(Current().curR, 20);
  EXPECT_EQ(control.StatusText(), "Diameter: 20.0 [px]");
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(picker->Hover(), -1);
  // A move reported from over the picker, left of the window, is not the
  // preview: the diameter stays in the status bar.
  now += 1000;
  Mouse(QEvent::MouseMove, QPoint(-30, 10));
  EXPECT_EQ(control.StatusText(), "Diameter: 20.0 [px]");

  // An empty cell or none changes nothing; a press lower down only opens.
  brush.SizeList() = {3, 4, 5};
  Mouse(QEvent::MouseButtonPress, QPoint(20, 70));
  EXPECT_EQ(picker->height(), 50);
  picker->SetHover(4);
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 70));
  EXPECT_EQ(Current().curR, 20);
}

// A press whose release went to another window (focus taken while the
// button was held, a pen lifted out of range) ends there: the slider does
// not follow a pointer with no button held, and the picker closes without
// picking.
TEST_F(BrushSizeWindows, ReleaseLostElsewhereEndsTheDrag) {
  Create();
  const auto hover = [this](QPoint at) {
    QWidget* area = control.PanelHost()->Display();
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(area->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  };
  TFormBrushSize* picker = control.SizePicker();
  for (const bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "released outside");
    const auto lose = [&] {
      if (deactivate) {
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(&control, &event);
      }
    };
    Mouse(QEvent::MouseMove, QPoint(83 + 60, 11));
    Mouse(QEvent::MouseButtonPress, QPoint(83 + 60, 11));
    const double size = Current().curR;
    lose();
    for (const int x : {20, 100, 140}) hover(QPoint(83 + x, 11));
    EXPECT_EQ(Current().curR, size) << "the diameter slider";
    Mouse(QEvent::MouseButtonRelease, QPoint(83 + 140, 11));

    Mouse(QEvent::MouseMove, QPoint(20, 20));
    Mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    ASSERT_TRUE(picker->isVisible());
    picker->SetHover(12);
    lose();
    hover(QPoint(20, 22));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(Current().curR, Current().R) << "reset by the press, nothing picked";
    Mouse(QEvent::MouseButtonRelease, QPoint(20, 22));
    EXPECT_EQ(Current().curR, Current().R);
  }
}

// A size picked from the candidates shows in the brush window's preview
// stroke at once, as a size set with the slider or the size keys does.
TEST_F(BrushSizeWindows, APickedSizeShowsInTheBrushPreviewAtOnce) {
  Create();
  Current().curR = 3;
  brush.FormResize();
  const auto picture = [this] {
    const neet::CImage32& image = brush.ListView().previewImage;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const neet::TBpp32 p = image.PixelGet(x, y);
        pixels.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
      }
    return pixels;
  };
  const std::vector<uint32_t> thin = picture();
  Mouse(QEvent::MouseButtonPress, QPoint(20, 70));
  control.SizePicker()->SetHover(15);  // 50
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 70));
  ASSERT_EQ(Current().curR, 50);
  const std::vector<uint32_t> shown = picture();
  EXPECT_NE(shown, thin);
  brush.FormResize();
  EXPECT_EQ(shown, picture()) << "the preview is drawn with the picked size";
}

// With the eraser chosen the panel shows the eraser's own brush: the hint
// over the preview, the reset and the picked size are all about that brush,
// and the list's brush keeps its size.
TEST_F(BrushSizeWindows, ThePickerSizesTheBrushThePanelShows) {
  Create();
  uint32_t now = 10000;
  control.Tick = [&now] { return now; };
  Current().R = Current().curR = 8;
  neet::MangaTool().SetBrushEraser();
  control.BrushChanged();
  neet::CBrushInfo& eraser = shell.control.eraserBrush;
  eraser.R = 10;
  eraser.curR = 30;
  Mouse(QEvent::MouseMove, QPoint(20, 20));
  EXPECT_EQ(control.StatusText(), "Click to reset size");

  Mouse(QEvent::MouseButtonPress, QPoint(20, 20));
  EXPECT_EQ(eraser.curR, 10) << "the preview resets the eraser";
  control.SizePicker()->SetHover(15);  // 50
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 20));
  EXPECT_EQ(eraser.curR, 50);
  EXPECT_EQ(control.Panel().sizeSlider.GetValue(), 50);
  EXPECT_EQ(Current().curR, 8) << "the list's brush is left alone";
}

// The size keys step the brush the chosen tool draws with, as the picker
// does: the eraser's and the stamp's own brushes, the list's brush left
// alone; with a brush tool again they step the list's brush.
TEST_F(BrushSizeWindows, SizeKeysStepTheBrushOfTheChosenTool) {
  Create();
  Current().R = Current().curR = 8;
  struct Case {
    void (neet::CMangaTool::*tool)();
    neet::CBrushInfo* brush;
  };
  for (const Case& c : {Case{&neet::CMangaTool::SetBrushEraser, &shell.control.eraserBrush},
                        Case{&neet::CMangaTool::SetBrushStamp, &shell.control.patternBrush},
                        Case{&neet::CMangaTool::SetBrushNormal, &Current()}}) {
    (neet::MangaTool().*c.tool)();
    control.BrushChanged();
    SCOPED_TRACE(neet::MangaTool().IsBrushErase() ? "eraser" : neet::MangaTool().IsBrushStamp() ? "stamp" : "pen");
    const bool pen = c.brush == &Current();
    c.brush->curR = 13;
    brush.OnLargeSize();
    EXPECT_EQ(c.brush->curR, 15);
    brush.OnSmallSize();
    brush.OnSmallSize();
    EXPECT_EQ(c.brush->curR, 10);
    if (!pen) {
      EXPECT_EQ(Current().curR, 8) << "the list's brush keeps its size";
    }
    control.BrushChanged();
    EXPECT_EQ(control.Panel().sizeSlider.GetValue(), 10) << "the panel shows the stepped brush";
  }
}

// The picker shows ten rows; the pointer below them is over no candidate,
// even where the candidates go on past the fiftieth.
TEST_F(BrushSizeWindows, OnlyTheCandidatesShownCanBePicked) {
  Create();
  brush.SizeList().assign(60, 7);
  brush.SizeList()[50] = 500;
  brush.SizeList()[12] = 40;
  Current().curR = 9;
  Mouse(QEvent::MouseButtonPress, QPoint(20, 70));
  TFormBrushSize* picker = control.SizePicker();
  ASSERT_TRUE(picker->isVisible());
  ASSERT_EQ(picker->height(), 500);
  QPoint pointer;
  picker->PointerPos = [&] { return picker->mapToGlobal(pointer); };
  const struct {
    QPoint at;
    int cell;
  } cases[] = {{{85, 120}, 12}, {{10, 499}, 45}, {{10, 500}, -1}, {{10, 520}, -1}, {{210, 10}, -1}};
  for (const auto& c : cases) {
    pointer = c.at;
    picker->TimerTimer();
    EXPECT_EQ(picker->Hover(), c.cell) << c.at.x() << "," << c.at.y();
  }
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 70));
  EXPECT_EQ(Current().curR, 9) << "released below the rows: no size";
  Mouse(QEvent::MouseButtonPress, QPoint(20, 70));
  pointer = QPoint(85, 120);
  picker->TimerTimer();
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 70));
  EXPECT_EQ(Current().curR, 40);
}

TEST_F(BrushSizeWindows, SettingsSection) {
  Create();
  neet::CConfigFile store;
  control.SaveConfig(store);
  int32_t value = 0;
  // The screen too, so that a start on a screen of another size keeps its
  // place beside the other tool windows.
  for (const char* key : {"Left", "Top", "ClientWidth", "ClientHeight", "ScreenLeft", "ScreenTop", "ScreenWidth",
                          "ScreenHeight"})
    EXPECT_TRUE(neet::ConfigGetNum(store, "BrushControlWindow", key, value)) << key;
  neet::ConfigGetNum(store, "BrushControlWindow", "ClientHeight", value);
  EXPECT_EQ(value, control.height());
  bool visible = false;
  EXPECT_TRUE(neet::ConfigGetBool(store, "BrushControlWindow", "Visible", visible));
  EXPECT_TRUE(visible);
}

// Its default place is on the brush window; where the colour window above
// leaves too little room, the brush window gives up height, never the
// colour window its bottom.
TEST_F(BrushSizeWindows, DefaultPlaceSitsOnTheBrushWindowBelowTheColourWindow) {
  Create();
  TFormColor colour(nullptr);
  FormColor = &colour;
  colour.show();
  struct Case {
    int colourTop;  // the brush window stays at (500, 400, 212, 220)
    bool roomy;
  } cases[] = {{10, true}, {150, false}};
  for (const Case& c : cases) {
    platform::ApplyPlacement(&colour, QRect(500, c.colourTop, 212, 196), true);
    platform::ApplyPlacement(&brush, QRect(500, 400, 212, 220), true);
    control.InitWindowPos();
    const QRect mine = platform::OuterGeometry(&control);
    const QRect below = platform::OuterGeometry(&brush);
    const QRect above = platform::OuterGeometry(&colour);
    EXPECT_EQ(mine.bottom() + 1, below.top()) << c.colourTop;
    EXPECT_GT(mine.top(), above.bottom()) << c.colourTop;
    EXPECT_EQ(below.bottom(), 400 + 220 - 1) << "the brush window keeps its bottom";
    EXPECT_EQ(below.height() == 220, c.roomy) << c.colourTop;
  }
  FormColor = nullptr;
}

// A tool whose brush has more rows (the stamp's colour row) makes this
// window taller: sitting on the brush window, it must not lie over that
// window's menu bar; the brush window's top follows, its bottom stays, and
// goes back up with a brush of fewer rows.
TEST_F(BrushSizeWindows, GrowingOnTheBrushWindowPushesItsTopDown) {
  Create();
  brush.show();
  platform::ApplyPlacement(&brush, QRect(500, 400, 212, 220), true);
  platform::ApplyPlacement(&control, QRect(500, 400 - control.height(), 212, control.height()), true);
  QApplication::processEvents();
  ASSERT_EQ(platform::OuterGeometry(&control).bottom() + 1, platform::OuterGeometry(&brush).top());
  const int rowsBefore = Current().prop.count;
  for (int rows : {rowsBefore + 2, rowsBefore}) {
    Current().prop.count = rows;
    control.BrushChanged();
    QApplication::processEvents();
    const QRect mine = platform::OuterGeometry(&control);
    const QRect below = platform::OuterGeometry(&brush);
    EXPECT_EQ(control.height(), TFormBrushControl::ClientHeightFor(rows)) << rows;
    EXPECT_EQ(mine.bottom() + 1, below.top()) << rows;
    EXPECT_EQ(below.bottom(), 400 + 220 - 1) << rows;
  }
}

}  // namespace

namespace {

// Every row of the panel, pressed in the window, changes the brush the
// palette has chosen (the entry itself, which the next stroke draws with);
// with the eraser the eraser's own brush changes instead.
TEST_F(BrushSizeWindows, RowsPressedInTheWindowChangeTheBrushTheToolDrawsWith) {
  Create();
  Current().SetBitmap();
  control.BrushChanged();
  const auto checkRow = [this] {
    for (int i = 0; i < Current().prop.count; ++i)
      if (neet::CMangaBrushControlView::OptionType(&Current(), i) == 1) return i;
    return -1;
  };
  const int row = checkRow();
  ASSERT_GE(row, 0);
  const auto click = [this](QPoint at) {
    Mouse(QEvent::MouseMove, at);
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at);
  };
  const int before = Current().prop.values[size_t(row)];
  const neet::NRECT box = control.Panel().OptionCheckRect(row);
  click(QPoint(box.x + 2, box.y + 2));
  EXPECT_NE(Current().prop.values[size_t(row)], before) << "the check box flips";
  click(QPoint(83 + 60, 44 + 7));
  EXPECT_NEAR(Current().alpha, 0.5, 0.02) << "opacity";
  click(QPoint(83 + 30, 24 + 7));
  EXPECT_NEAR(Current().minR, 0.25, 0.02) << "minimum width";
  click(QPoint(83 + 60, 4 + 7));
  EXPECT_NEAR(Current().curR, 25, 0.5) << "diameter";
  EXPECT_EQ(shell.control.stroke.Info(), &Current()) << "the next stroke draws with the entry";

  neet::MangaTool().SetBrushEraser();
  control.BrushChanged();
  const double entryAlpha = Current().alpha;
  click(QPoint(83 + 90, 44 + 7));
  EXPECT_NEAR(shell.control.eraserBrush.alpha, 0.75, 0.02);
  EXPECT_EQ(Current().alpha, entryAlpha) << "the chosen entry is left alone";
}

}  // namespace
