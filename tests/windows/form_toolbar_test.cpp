/*
 * Drives the tool window with fake or real documents and checks what a tool choice changes: the
 * shared tool state in MangaTool(), the windows that depend on it, and the document. In the first
 * fixture the fakes for shell, document and dependants append a word per call to one log, so a
 * test can compare the order of calls across all three. The second fixture puts the window over a
 * real engine and mouse hub, to change tools while a drag or stroke is under way. The globals
 * MainForm, FormToolbar and FormBrush point at objects of the running test and are cleared before
 * those go.
 */
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/input/manga_caption.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStatusBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/brushlayer/form_brush.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/window_registry.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "app/windows/form_control.h"
#include "app/windows/form_toolbar.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/input/mouse_fixture.h"
#include "tests/support/language_scope.h"

namespace {

using Log = std::vector<std::string>;

// A document whose redraws and wheel turns go to the log. Its engine stays null unless a test sets
// one, while the event hub is real, so a test can set drag state in it.
class LoggingDocument : public StubDocumentWindow {
 public:
  explicit LoggingDocument(Log* log) : log_(log) {}
  neet::CMangaEngine* Engine() override { return engine; }
  void UpdateView() override { log_->push_back("document"); }
  neet::CMangaEvent* Hub() override { return &event; }
  bool FormMouseWheel(int delta, int, int) override {
    log_->push_back(delta < 0 ? "wheel down" : "wheel up");
    return true;
  }
  neet::CMangaEngine* engine = nullptr;
  neet::CMangaEvent event;

 private:
  Log* log_;
};

// The shell the window finds through MainForm. A null document stands for none open, which is how
// each test starts.
class LoggingShell : public ShellHost {
 public:
  explicit LoggingShell(Log* log) : log_(log) {}
  DocumentWindow* AC() const override { return document; }
  DocumentWindow* ACI() const override { return document; }
  void FormUpdate(int) override {}
  void RefreshAll() override {}
  std::wstring Str(int) const override { return {}; }
  // Hands out the shell's own settings unless a test points shared at those its engine works with;
  // both sides then see the same quickMask.
  neet::CMangaSystem& System() override { return shared ? *shared : system; }
  neet::CMangaControl& Control() override { return control; }
  CMainConfig& Config() override { return config; }
  bool EndTransforming() override {
    log_->push_back("end transforming");
    // With settle false the shell answers that the transform was not ended, and the click that
    // asked must choose nothing.
    return settle;
  }
  DocumentWindow* document = nullptr;
  bool settle = true;
  neet::CMangaSystem system;
  neet::CMangaSystem* shared = nullptr;  // the documents' own, when a test has one
  neet::CMangaControl control;
  CMainConfig config;

 private:
  Log* log_;
};

// Takes the place of the windows that follow the tool and logs each request under a short name.
// The last tool image and caption are kept as well, so their content can be checked after the
// call.
class Recorder : public ToolbarDependants {
 public:
  explicit Recorder(Log* log) : log_(log) {}
  void ControlUpdateToolView(const neet::CImage32& image) override {
    log_->push_back("tool view");
    toolImage.Copy(image);
  }
  void BrushChangeMode() override { log_->push_back("brush mode"); }
  void AlignUpdateSnapView() override { log_->push_back("snap view"); }
  void ControlEnableDisable() override { log_->push_back("enable"); }
  void ControlUpdatePanel() override { log_->push_back("panel"); }
  void ControlUpdateView() override { log_->push_back("control view"); }
  void BrushControlInitBrush() override { log_->push_back("brush control init"); }
  void BrushControlUpdateView() override { log_->push_back("brush control view"); }
  void BrushControlUpdateCaption() override { log_->push_back("brush control caption"); }
  void ControlSetToolCaption(const std::wstring& text) override {
    log_->push_back("caption");
    caption = text;
  }
  bool ColorWindowFrame(QRect* frame) override {
    // A default QRect is invalid, so unless a test sets colour there is no colour window to sit
    // beside.
    if (!colour.isValid()) return false;
    *frame = colour;
    return true;
  }
  neet::CImage32 toolImage;
  std::wstring caption;
  QRect colour;

 private:
  Log* log_;
};

// Starts each test with the brush chosen, the window placed at 20, 30 and an empty log.
class FormToolbarTest : public ::testing::Test {
 protected:
  FormToolbarTest() {
    MainForm = &shell;
    // MangaTool() is shared by the whole process, so its state is saved here and put back in the
    // destructor for the tests that follow.
    saved.Copy(&neet::MangaTool());
    neet::MangaTool().SetBrushNormal();
    form.SetDependants(&recorder);
    neet::CConfigFile store;
    // A stored Left makes FormCreate take the stored place; without it the window would be placed
    // beside the colour window.
    neet::ConfigSetNum(store, "ToolWindow", "Left", 20);
    neet::ConfigSetNum(store, "ToolWindow", "Top", 30);
    form.FormCreate(store);
    // Drops what FormCreate itself logged, so the tests see just the calls they cause.
    log.clear();
  }
  ~FormToolbarTest() override {
    // Qt keeps the button state for the application, so a press left open here would be seen by
    // later tests.
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a press of the test was not released";
    neet::MangaTool().Copy(&saved);
    MainForm = nullptr;
  }
  // Two columns of 24 pixel cells, filled row by row. Index 7 is column 1, row 3, which gives the
  // point 37, 85.
  static QPoint CellCentre(int index) { return {(index % 2) * 24 + 13, (index / 2) * 24 + 13}; }
  // What the engine draws for this state, as the window must show it.
  neet::CImage32 Expected(int active, int hover) {
    // The 26 tools take 13 rows: 2 * 24 + 2 = 50 wide and 13 * 24 + 2 = 314 high.
    neet::CImage32 image(50, 314);
    std::vector<neet::CImage32> icons(tool_table::kToolCount);
    for (int i = 0; i < tool_table::kToolCount; ++i) icons[i].Copy(form.Icon(i));
    tool_table::DrawGrid(&image, icons.data(), tool_table::kToolCount, 2, active, hover, shell.system.BGColor(), false);
    return image;
  }
  // Pixels of the window's grid on screen that differ from image.
  int Differences(const neet::CImage32& image) {
    // Grabs what the widget really paints, not its back buffer, so a missed repaint shows up as a
    // difference. A wrong size is reported first, and the loops then stay within the smaller of
    // both images.
    const QImage shown = form.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.width(), image.Width());
    EXPECT_EQ(shown.height(), image.Height());
    int differ = 0;
    for (int y = 0; y < std::min(shown.height(), image.Height()); ++y)
      for (int x = 0; x < std::min(shown.width(), image.Width()); ++x)
        differ += (shown.pixel(x, y) & 0xffffff) != (image.PixelGet(x, y).Value() & 0xffffff);
    return differ;
  }

  // Comes first because the fakes below keep a pointer to it; members are built in this order and
  // destroyed in reverse.
  Log log;
  LoggingShell shell{&log};
  Recorder recorder{&log};
  LoggingDocument document{&log};
  neet::CMangaTool saved;
  TFormToolbar form{nullptr};
};

TEST_F(FormToolbarTest, ToolChangeRefreshesItsDependantsInOrder) {
  shell.document = &document;
  // Pretends a material is being dragged by its anchor, to see that the tool change ends it.
  document.event.anchorInfo.materialDrag = true;
  form.SetActiveTool(tool_table::kSelectPen, false);
  const Log expected = {"document",        "tool view",          "brush mode",           "snap view",
                        "enable",          "panel",              "control view",         "brush control init",
                        "brush control view", "brush control caption", "caption"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(document.event.anchorInfo.materialDrag);  // the anchor drag ended
  EXPECT_TRUE(neet::MangaTool().IsSelectPen());
  EXPECT_TRUE(form.RememberedTool().IsSelectPen());
  // Without a document the document steps are skipped, the rest runs.
  shell.document = nullptr;
  log.clear();
  form.SetActiveTool(0, false);
  // The expected list without its first entry, the document's redraw.
  EXPECT_EQ(log, Log(expected.begin() + 1, expected.end()));
}

// Through the window registry, as in the program: the brush window's page
// follows each tool clicked in the tool window.
TEST_F(FormToolbarTest, ClickedToolTurnsTheBrushWindowToItsPage) {
  TFormBrush brush(nullptr);
  FormBrush = &brush;
  FormToolbar = &form;
  // The recorder merely logs a mode change, so it is taken out and ChangeBrushPage turns the page
  // of a real brush window.
  form.SetDependants(nullptr);
  form.ChangeBrushPage = [&brush] { brush.ChangeMode(); };
  // The order moves between the pages in both directions and also stays on one: 1, 0, 1, 1, 0, 0.
  const struct {
    int tool, page;
  } cases[] = {{3, 1}, {0, 0}, {16, 1}, {22, 1}, {tool_table::kSelectPen, 0}, {1, 0}};
  for (const auto& c : cases) {
    QTest::mouseClick(&form, Qt::LeftButton, {}, CellCentre(c.tool));
    EXPECT_EQ(brush.Page(), c.page) << c.tool;
  }
  // The callback captures brush by reference, and form outlives that local, so the callback is
  // removed before the test returns.
  form.ChangeBrushPage = nullptr;
  FormToolbar = nullptr;
  FormBrush = nullptr;
}

TEST_F(FormToolbarTest, IndexOutsideTheTableChangesNothing) {
  shell.document = &document;
  // One below the first index, the first one past the end, and one far beyond it.
  for (int index : {-1, tool_table::kToolCount, 1000}) {
    form.SetActiveTool(index, false);
    EXPECT_TRUE(log.empty()) << index;
    EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
  }
}

TEST_F(FormToolbarTest, QuickMaskRedrawsTheDocumentOnlyWhenItChanges) {
  neet::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(256, 128, neet::layerType32));
  document.engine = &engine;
  shell.document = &document;
  neet::CMangaSelect* select = engine.ActiveSelect();
  ASSERT_NE(select, nullptr);
  // A redraw is due where quickMask differs from the step before: 21 turns it on, the second 21
  // changes nothing, 0 turns it off, and 4 finds it off already.
  const struct {
    int index;
    bool quickMask;
    bool redraw;
  } steps[] = {{16, false, false}, {21, true, true}, {21, true, false}, {0, false, true}, {4, false, false}};
  for (const auto& s : steps) {
    if (s.index == 0) {
      // The pen painted a pixel and left an empty tile behind.
      select->Mask().PixelSet(10, 10, neet::TBpp8{255});
      select->Mask().PixelSet(200, 10, neet::TBpp8{255});
      select->Mask().PixelSet(200, 10, neet::TBpp8{0});
      // The tile has to exist at this point, or the check after the loop that it was freed would
      // prove nothing.
      ASSERT_TRUE(select->Mask().IsLineAllocated(200, 10, 1));
    }
    log.clear();
    form.SetActiveTool(s.index, false);
    EXPECT_EQ(shell.system.quickMask, s.quickMask) << s.index;
    // The document's redraw comes before the other calls, so looking at the first entry is enough.
    EXPECT_EQ(!log.empty() && log.front() == "document", s.redraw) << s.index;
  }
  // Leaving the pen freed the empty tile and traced the pixel's outline.
  EXPECT_FALSE(select->Mask().IsLineAllocated(200, 10, 1));
  // A single painted pixel has four sides, hence four edges. A leftover from the erased pixel
  // would add more.
  EXPECT_EQ(select->Ants().edges.size(), 4u);
}

TEST_F(FormToolbarTest, AutomaticSwitchKeepsTheRememberedTool) {
  form.SetActiveTool(16, false);
  neet::MangaTool().SetBrushEraser();  // the pen's eraser end
  // Takes over the tool already set in MangaTool() without remembering it, so the rectangle
  // selection chosen before can come back.
  form.SetActiveToolAuto();
  EXPECT_TRUE(neet::MangaTool().IsBrushErase());
  EXPECT_TRUE(form.RememberedTool().IsSelectRect());
  // Back to the pen: the remembered tool becomes current again.
  neet::MangaTool().Copy(&form.RememberedTool());
  form.SetActiveTool();
  EXPECT_TRUE(neet::MangaTool().IsSelectRect());
  // The same eraser picked by index counts as the user's choice and replaces the remembered tool.
  form.SetActiveTool(1, false);
  EXPECT_TRUE(form.RememberedTool().IsBrushErase());
}

// The object tool's vertex variant, picked in the tool options, is the
// user's choice too: the pen's tip brings it back after the eraser end.
TEST_F(FormToolbarTest, VariantPickedInTheToolOptionsSurvivesTheEraserEnd) {
  TFormControl control{nullptr};
  FormToolbar = &form;
  form.SetActiveTool(10, false);
  // Brings the options window in line with the object tool before its radio button is clicked.
  control.EnableDisable();
  control.UpdatePanel();
  QTest::mouseClick(control.Control("RadioButtonVertexAdd"), Qt::LeftButton);
  ASSERT_EQ(neet::MangaTool().pathTool, 1);
  neet::MangaTool().SetBrushEraser();  // the pen's eraser end
  form.SetActiveToolAuto();
  // Overwrites the current tool with the remembered one, so pathTool is still 1 at the end just if
  // the click in the options reached the remembered copy too.
  neet::MangaTool().Copy(&form.RememberedTool());  // its tip again
  form.SetActiveTool();
  FormToolbar = nullptr;
  EXPECT_TRUE(neet::MangaTool().IsPath());
  EXPECT_EQ(neet::MangaTool().pathTool, 1);
}

TEST_F(FormToolbarTest, StateOutsideTheTableBecomesTheBrush) {
  neet::LanguageScope english(1);
  // Zooming in is a state without a cell in the grid. The caption is empty for it and the view
  // falls back to cell 0, but the tool itself changes to the brush only with SetActiveTool.
  neet::MangaTool().SetViewZoomIn();
  form.UpdateCaption();
  EXPECT_EQ(recorder.caption, L"");
  form.UpdateView();
  EXPECT_EQ(Differences(Expected(0, -1)), 0);  // the brush cell framed
  form.SetActiveTool();
  EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
  EXPECT_EQ(recorder.caption, L"Brush");
}

TEST_F(FormToolbarTest, LeftClickChoosesTheCellAndFramesIt) {
  neet::LanguageScope english(1);
  // Row 8 in the left column, which is index 8 * 2 = 16.
  QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(13, 13 + 24 * 8));
  EXPECT_TRUE(neet::MangaTool().IsSelectRect());
  EXPECT_EQ(recorder.caption, L"Select Rect");
  // A running transform is settled before the tool changes.
  EXPECT_EQ(log.front(), "end transforming");
  // Row 8 starts at y = 1 + 24 * 8 = 193; the pixel at x = 3 on that line belongs to the frame.
  EXPECT_EQ(form.BackBuffer().PixelGet(1 + 2, 1 + 24 * 8).Value(), tool_table::kFocusColour);
  EXPECT_EQ(Differences(Expected(16, -1)), 0);
  // The tool-options image is the framed icon.
  neet::CImage32 image;
  tool_table::DrawToolImage(&image, form.Icon(16));
  ASSERT_EQ(recorder.toolImage.Width(), 24);
  ASSERT_EQ(recorder.toolImage.Height(), 22);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(recorder.toolImage.PixelGet(x, y), image.PixelGet(x, y));
  // Outside the grid nothing is chosen.
  QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(13, 320));
  EXPECT_TRUE(neet::MangaTool().IsSelectRect());
}

// The choice is made on the press; every press here ends with its release,
// as a hand's does, so that no button counts as held in the tests after.
TEST_F(FormToolbarTest, RightPressAndCancelledTransformSelectNothing) {
  // A right click still asks the shell to end the transform, but goes no further.
  QTest::mouseClick(&form, Qt::RightButton, {}, CellCentre(5));
  EXPECT_EQ(log, Log{"end transforming"});
  EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
  // Now the left button is used and the shell refuses: the log stops after the question and the
  // brush stays.
  shell.settle = false;
  log.clear();
  QTest::mouseClick(&form, Qt::LeftButton, {}, CellCentre(5));
  EXPECT_EQ(log, Log{"end transforming"});
  EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
}

TEST_F(FormToolbarTest, ClickDuringALongOperationChoosesNothing) {
  // Marks an operation as running. The click is then dropped before the shell is even asked to end
  // a transform, which is why the log stays empty.
  neet::BeforeProgress(false);
  QTest::mouseClick(&form, Qt::LeftButton, {}, CellCentre(5));
  neet::AfterProgress();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
  // The same click works once the operation is over, so it was the operation that held it back.
  QTest::mouseClick(&form, Qt::LeftButton, {}, CellCentre(5));
  EXPECT_TRUE(neet::MangaTool().IsFillEllipse());
}

TEST_F(FormToolbarTest, HoverDrawsInactiveCellsAtHalfOpacityUntilTheCursorLeaves) {
  form.SetActiveTool(3, false);
  QTest::mouseMove(&form, CellCentre(7));
  EXPECT_EQ(form.HoverIndex(), 7);
  EXPECT_EQ(Differences(Expected(3, 7)), 0);
  // Guards the comparison above: if hovering changed no pixel, both images would match and the
  // test would show nothing.
  EXPECT_GT(Differences(Expected(3, -1)), 0);  // the hover shows
  QTest::mouseMove(&form, CellCentre(3));
  EXPECT_EQ(Differences(Expected(3, -1)), 0);  // the active cell stays full
  // Sent directly, so the result does not depend on where the real pointer is.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&form, &leave);
  EXPECT_EQ(form.HoverIndex(), -1);
}

TEST_F(FormToolbarTest, WheelGoesToTheActiveDocument) {
  const QPoint at = CellCentre(0);
  // Qt reports one notch of a usual wheel as an angle delta of 120; the sign gives the direction
  // and the fake document logs it.
  auto wheel = [&](int delta) {
    QWheelEvent event(at, form.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&form, &event);
  };
  wheel(-120);  // no document: nothing
  EXPECT_TRUE(log.empty());
  shell.document = &document;
  wheel(-120);
  wheel(120);
  EXPECT_EQ(log, (Log{"wheel down", "wheel up"}));
}

TEST_F(FormToolbarTest, WindowIsTheGridAboveA19PixelStatusBar) {
  EXPECT_EQ(form.IconCount(), 26);
  // The status bar adds its 19 pixels below the grid, which makes the window 333 high.
  EXPECT_EQ(form.size(), QSize(50, 314 + 19));
  EXPECT_EQ(form.PaintBox()->geometry(), QRect(0, 0, 50, 314));
  EXPECT_EQ(form.findChild<QStatusBar*>()->geometry(), QRect(0, 314, 50, 19));
}

TEST_F(FormToolbarTest, SettingsPlaceTheWindowAndKeepWhetherTheUserClosedIt) {
  // Stored place: used, and shown.
  EXPECT_EQ(platform::OuterGeometry(&form).topLeft(), QPoint(20, 30));
  EXPECT_TRUE(form.isVisible());
  // Closing hides the window but keeps its place: Left is still saved as 20 below, next to Visible
  // as false.
  form.close();
  EXPECT_FALSE(form.isVisible());
  neet::CConfigFile store;
  form.SaveConfig(store);
  bool visible = true;
  ASSERT_TRUE(neet::ConfigGetBool(store, "ToolWindow", "Visible", visible));
  EXPECT_FALSE(visible);
  int left = 0;
  ASSERT_TRUE(neet::ConfigGetNum(store, "ToolWindow", "Left", left));
  EXPECT_EQ(left, 20);
  // The next start keeps it hidden.
  TFormToolbar next(nullptr);
  next.SetDependants(&recorder);
  next.FormCreate(store);
  EXPECT_FALSE(next.isVisible());
  EXPECT_FALSE(next.Shown());
}

TEST_F(FormToolbarTest, WithoutLeftTheWindowSitsBesideTheColourWindowAndShows) {
  recorder.colour = QRect(400, 100, 200, 300);
  neet::CConfigFile store;
  neet::ConfigSetBool(store, "ToolWindow", "Visible", false);  // not read without "Left"
  TFormToolbar fresh(nullptr);
  fresh.SetDependants(&recorder);
  fresh.FormCreate(store);
  const QRect outer = platform::OuterGeometry(&fresh);
  // QRect::right() is the last column inside, so 397 leaves columns 398 and 399 free before the
  // colour window at 400.
  EXPECT_EQ(outer.right(), 400 - 2 - 1);
  EXPECT_EQ(outer.top(), 100);
  EXPECT_TRUE(fresh.isVisible());
  EXPECT_TRUE(fresh.Shown());
}

TEST_F(FormToolbarTest, StoredPlaceOffEveryScreenIsBroughtBack) {
  neet::CConfigFile store;
  // Far left of and far below the screens, so both coordinates have to be corrected.
  neet::ConfigSetNum(store, "ToolWindow", "Left", -30000);
  neet::ConfigSetNum(store, "ToolWindow", "Top", 90000);
  TFormToolbar lost(nullptr);
  lost.SetDependants(&recorder);
  lost.FormCreate(store);
  const QRect outer = platform::OuterGeometry(&lost);
  bool onScreen = false;
  // The top left corner must lie in the usable area of at least one screen.
  for (const QRect& area : platform::AvailableScreenAreas()) onScreen |= area.contains(outer.topLeft());
  EXPECT_TRUE(onScreen) << outer.left() << "," << outer.top();
}

// The tool window ends a drag of vector objects on the canvas; what the
// drag moved is finished as its release would finish it, the document
// marked changed.
class ToolbarDragTest : public neet::MouseTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: doc, hub and display, which are handed to the document below,
    // come from it.
    neet::MouseTest::SetUp();
    MainForm = &shell;
    shell.document = &document;
    document.engine = doc.get();
    document.hub = &hub;
    document.display = &display;
    form.SetDependants(&recorder);
    neet::CConfigFile store;
    neet::ConfigSetNum(store, "ToolWindow", "Left", 20);
    form.FormCreate(store);
  }
  void TearDown() override {
    // Cleared before the base fixture takes down the engine, so the shell is no longer reachable
    // through the global by then.
    MainForm = nullptr;
    neet::MouseTest::TearDown();
  }
  // A document that passes on the fixture's real engine, hub and display, so a tool change meets
  // an actual drag or stroke.
  class HubDocument : public StubDocumentWindow {
   public:
    neet::CMangaEngine* Engine() override { return engine; }
    void UpdateView() override {}
    neet::CMangaEvent* Hub() override { return hub; }
    platform::ImageDisplay* Handle() override { return display; }
    // Answers from the hub's live brush state, so it turns false by itself when the stroke ends.
    bool StrokeRunning() const override { return hub && hub->BrushEvent().running; }
    void UpdateCaption() override { shownHint = hub ? hub->hintText : std::wstring(); }
    std::wstring shownHint;  // the main window's hint, as the last caption showed it
    neet::CMangaEngine* engine = nullptr;
    neet::CMangaEvent* hub = nullptr;
    platform::ImageDisplay* display = nullptr;
  };
  Log log;
  LoggingShell shell{&log};
  Recorder recorder{&log};
  HubDocument document;
  TFormToolbar form{nullptr};
};

TEST_F(ToolbarDragTest, AToolChosenUnderAnObjectDragKeepsTheMove) {
  doc->SetActive(layerVector);
  neet::MangaTool().SetPath();
  neet::CMangaVector* object = doc->AddVector(doc->ActiveLayer(), -1);
  ASSERT_NE(object, nullptr);
  object->SetPolygon({{60, 100}, {100, 100}, {100, 140}}, false, 1.0);
  doc->ActiveLayer()->Vectors().set_selected(0, true);
  // A copy of the points, since the drag changes the object's own.
  const std::vector<neet::CVector2<double>> before = object->points;
  const int steps = undo.EditCount();
  // Adding the object may have marked the document, so the mark is cleared and the one checked at
  // the end comes from the drag.
  doc->SetEdited(false);
  // The point lies inside the triangle: at x = 88 its slanted side runs at y = 128, and 115 is
  // between that and the top side at 100.
  const neet::CVector2<double> at = Client(88, 115);
  Move(at.x, at.y);
  Down(at.x, at.y);
  // Makes sure the press really took hold of the object before the tool is changed under it.
  ASSERT_TRUE(hub.anchorInfo.movingObject);
  Move(at.x + 20, at.y + 20);
  form.SetActiveTool(24, false);  // the hand
  Up(at.x + 20, at.y + 20);
  EXPECT_NE(object->points, before);
  // One step for the whole move: the tool change and the late release together must not record it
  // twice or lose it.
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_TRUE(doc->Edited());
}

// The hint in the main window's status bar is the new tool's at once, not
// only once the pointer next moves over the canvas.
TEST_F(ToolbarDragTest, TheStatusHintFollowsTheToolChosen) {
  neet::LanguageScope english(1);
  form.SetActiveTool(16, false);
  // Gives the hub the selection tool's hint, so there is an old text that the next choice has to
  // replace.
  hub.SetCaptionDefault();  // the pointer moved over the canvas
  document.UpdateCaption();
  const std::wstring selectHint = document.shownHint;
  form.SetActiveTool(0, false);
  EXPECT_EQ(document.shownHint, neet::CMangaCaption::Default(hub));
  EXPECT_NE(document.shownHint, selectHint);
}

// Another tool chosen by its key while the selection pen still paints: the
// stroke goes on painting the mask to its release, one step of the history,
// and the outline the ants walk is then traced from the whole of it, once
// no operation runs.
TEST_F(ToolbarDragTest, LeavingTheSelectionPenMidStrokeTracesAllItPainted) {
  // The window switches quickMask through the shell while the strokes use the engine's settings,
  // so both must be the same object.
  shell.shared = &system;
  form.SetActiveTool(tool_table::kSelectPen, false);
  ASSERT_TRUE(system.quickMask);
  neet::CMangaSelect* select = doc->ActiveSelect();
  ASSERT_NE(select, nullptr);
  const int steps = undo.EditCount();
  Move(20, 20);
  Down(20, 20);
  for (int x = 30; x <= 60; x += 10) Move(x, 20);
  form.SetActiveTool(0, false);  // the brush's key
  // Same stroke, other tool: these points must still go to the mask, not to the layer.
  for (int x = 70; x <= 120; x += 10) Move(x, 20);
  neet::BeforeProgress(false);  // an operation's progress window lets the timers run
  Up(120, 20);
  // Counted after the release but inside the operation. The wait below runs the event loop, so a
  // trace that ignored the operation would change this number.
  const size_t partial = select->Ants().edges.size();
  QTest::qWait(200);
  EXPECT_EQ(select->Ants().edges.size(), partial) << "traced inside the operation";
  neet::AfterProgress();
  EXPECT_FALSE(system.quickMask);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "SelectPen");
  EXPECT_EQ(Painted(), 0);  // nothing reached the layer
  // A second outline traced straight from the finished mask is the measure for the one the
  // selection holds.
  neet::CMangaSelect::Outline whole;
  ASSERT_TRUE(whole.GetRegion(select->Mask()));
  ASSERT_GT(whole.edges.size(), 0u);
  // The trace comes later from the event loop, so the test polls for up to five seconds instead of
  // checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return select->Ants().edges.size() == whole.edges.size(); }, 5000))
      << select->Ants().edges.size() << " edges traced, the mask has " << whole.edges.size();
}

}  // namespace
