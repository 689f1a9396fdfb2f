// The main window's timers and its shutdown, driven tick by tick.
#include "app/shell/mdi_child.h"

#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <utility>

#include "app/brushlayer/form_layer.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "platform/qt/image_display_widget.h"
#include <QImage>
#include <map>
#include "platform/os/virtual_keys.h"
#include "app/project/manga_project_view.h"
#include "app/project/qt/project_form.h"
#include "app/registry/window_registry.h"
#include "platform/os/scroll_bar.h"
#include "platform/qt/panel_widget.h"
#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "tests/shell/recording_services.h"
#include "tests/support/child_processes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/language_scope.h"

namespace {

// Answers the message boxes in turn from a queue (Ok once it runs dry).
class QueuedAnswers : public RecordingServices {
 public:
  platform::MessageResult ShowMessageBox(platform::WindowHandle w, const std::wstring& c, const std::wstring& text,
                                         platform::MessageIcon i, platform::MessageButtons b) override {
    RecordingServices::ShowMessageBox(w, c, text, i, b);
    if (queue.empty()) return platform::MessageResult::Ok;
    const platform::MessageResult next = queue.front();
    queue.pop_front();
    return next;
  }
  std::deque<platform::MessageResult> queue;
};

class MainTimersTest : public ::testing::Test {
 protected:
  MainTimersTest() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
  }
  ~MainTimersTest() override {
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList()) {
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    }
    form.MdiArea->closeAllSubWindows();
    Settle();
    qunsetenv("XDG_CONFIG_HOME");
  }
  TMDIChild* NewDocument() { return form.CreateDocument(200, 200, 600, neet::layerType32, false, neet::Bpp32(0), -1); }
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  QString ConfigPath() const { return home_.path() + "/zarnip++/config.xml"; }
  static void MakeEdited(TMDIChild* child) {
    child->Undo()->PushUndoLayerAdd(0, "edit");
    child->Core()->SetEdited(true);
  }

  QTemporaryDir home_;
  neet::LanguageScope english_{1};
  QueuedAnswers services;
  TMainForm form;
};

TEST_F(MainTimersTest, WatchRefreshesOncePerChangeOfTheActiveDocument) {
  form.SetStatusText("start-up note");
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 1) << "the first tick always refreshes";
  EXPECT_EQ(form.StatusText(), QStringLiteral("start-up note")) << "no document has left texts yet";
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 1);

  form.SetStatusText("left over");
  QPointer<TMDIChild> first = NewDocument();
  form.TimerWatchTimer();
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 2);
  EXPECT_TRUE(form.StatusText().isEmpty()) << "a new document empties the status bar";

  // A busy document is left alone until it is free again.
  TMDIChild* second = NewDocument();
  second->Core()->SetBusy(true);
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 2);
  second->Core()->SetBusy(false);
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 3);

  // Closing both, the second already gone before the tick: one refresh for
  // no document.
  second->parentWidget()->close();
  Settle();
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 4);
  // The last document's hints do not outlive it.
  form.SetStatusText("hint of the closed document");
  form.StatusPanel1->setText(QStringLiteral("hint of the closed document"));
  first->parentWidget()->close();
  Settle();
  ASSERT_TRUE(first.isNull());
  form.TimerWatchTimer();
  form.TimerWatchTimer();
  EXPECT_EQ(form.WatchRefreshes, 5);
  EXPECT_TRUE(form.StatusText().isEmpty());
  EXPECT_TRUE(form.StatusPanel1->text().isEmpty());
}

// Each new document, and the one left active when another closes, shows
// in the navigator in its own shape: a window is activated before its page
// is sized, so the navigator follows the watch, not the activation.
TEST_F(MainTimersTest, NavigatorFollowsTheActiveDocumentsShape) {
  TFormNavi navi(&form);
  FormNavi = &navi;
  navi.resize(230, 200);
  navi.ShowTool();
  form.TimerWatchTimer();
  const auto shape = [](TMDIChild* child) {
    const neet::CImage32& preview = child->Core()->NaviPreview();
    return std::pair(preview.Width(), preview.Height());
  };
  TMDIChild* tall = form.CreateDocument(100, 800, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  form.TimerWatchTimer();
  EXPECT_EQ(shape(tall), std::pair(19, 159));
  EXPECT_TRUE(navi.findChild<QToolBar*>()->isVisibleTo(&navi));
  TMDIChild* wide = form.CreateDocument(800, 100, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  form.TimerWatchTimer();
  EXPECT_EQ(shape(wide), std::pair(230, 28));
  // Back to the first, its preview made again for it.
  tall->Core()->ResizePreview(1, 1);
  wide->parentWidget()->close();
  Settle();
  form.TimerWatchTimer();
  EXPECT_EQ(shape(tall), std::pair(19, 159));
  tall->parentWidget()->close();
  Settle();
  form.TimerWatchTimer();
  EXPECT_FALSE(navi.findChild<QToolBar*>()->isVisibleTo(&navi)) << "no document: no tool bar";
  FormNavi = nullptr;
}

TEST_F(MainTimersTest, WatchForgetsHeldStatesOfTheNewDocument) {
  TMDIChild* child = NewDocument();
  child->Hub()->MouseEvent().pressed = true;
  form.TimerWatchTimer();
  EXPECT_FALSE(child->Hub()->MousePressed());
}

// The button still down in one document while a key or the Window menu
// makes another active: the drawing state is shared, and the new document's
// reset must not take the stroke from under the first (the line broke in
// two). The stroke ends where it stood, whole, as one step of its own
// document; the drag that goes on draws nothing more.
TEST_F(MainTimersTest, StrokeHeldWhileAnotherDocumentBecomesActiveEndsWholeInItsOwn) {
  neet::MangaTool().SetBrushNormal();
  form.Control().brushMode = 0;
  form.Control().normalBrush.curR = 6;
  form.Control().stroke.SetInfo(&form.Control().normalBrush);
  TMDIChild* drawn = NewDocument();
  drawn->Zoom(1.0);
  TMDIChild* other = NewDocument();
  auto activate = [this](TMDIChild* child) {
    form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    QCoreApplication::processEvents();
    form.TimerWatchTimer();
  };
  activate(drawn);
  const int steps = drawn->Undo()->EditCount();
  QWidget* canvas = drawn->CanvasWidget;
  auto send = [canvas, drawn](QEvent::Type type, int x) {
    double cx = 0, cy = 0;
    drawn->ViewVcl().ImageToClient(x, 100, cx, cy);
    const QPointF p(cx, cy);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  const neet::CImageTile32& image = drawn->Core()->LayerAt(0)->Image32();
  auto painted = [&image](int from, int to) {
    int count = 0;
    for (int x = from; x <= to; ++x) count += image.PixelGet(x, 100).a != 0;
    return count;
  };
  send(QEvent::MouseButtonPress, 20);
  for (int x = 30; x <= 80; x += 10) send(QEvent::MouseMove, x);
  ASSERT_TRUE(drawn->Hub()->BrushEvent().running);
  activate(other);
  EXPECT_FALSE(drawn->Hub()->BrushEvent().running);
  for (int x = 90; x <= 180; x += 10) send(QEvent::MouseMove, x);
  send(QEvent::MouseButtonRelease, 180);

  EXPECT_EQ(painted(20, 80), 61) << "the line reaches the last point drawn before the switch";
  EXPECT_EQ(painted(100, 199), 0);
  EXPECT_EQ(drawn->Undo()->EditCount(), steps + 1);
  EXPECT_EQ(other->Undo()->EditCount(), 0) << "nothing lands on the document made active";
  activate(drawn);
  form.UndoRedo(neet::undoModeUndo);
  EXPECT_EQ(painted(0, 199), 0) << "Undo takes the whole stroke back";
}

TEST(MainTimers, AntsIntervalFollowsTheDrawingTime) {
  const std::pair<uint32_t, int> cases[] = {{0, 200},   {50, 200},  {100, 200},  {101, 500}, {150, 500},
                                            {200, 500}, {250, 1000}, {300, 1000}, {400, 1500}};
  for (auto [ms, interval] : cases) EXPECT_EQ(TMainForm::AntsInterval(ms), interval) << ms;
}

TEST(MainTimers, AutoScrollStepAtTheEdges) {
  const struct {
    int pos, size, step;
  } cases[] = {{-50, 300, 40}, {2, 300, 40}, {3, 300, 0}, {297, 300, 0}, {298, 300, -40}, {500, 300, -40},
               {1, 2, -40}};
  for (const auto& c : cases) EXPECT_EQ(TMainForm::AutoScrollStep(c.pos, c.size), c.step) << c.pos << " " << c.size;
}

TEST_F(MainTimersTest, AntsIntervalIsSetFromEachDrawingAndStopsUnderTheProgressWindow) {
  NewDocument();
  std::deque<uint32_t> ticks;
  form.TimerClock = [&ticks] {
    const uint32_t t = ticks.front();
    ticks.pop_front();
    return t;
  };
  // Start and end of each drawing; the clock wraps in the last one.
  const std::pair<std::pair<uint32_t, uint32_t>, int> drawings[] = {
      {{1000, 1150}, 500}, {{2000, 2250}, 1000}, {{3000, 3400}, 1500}, {{4000, 4050}, 200}, {{0xffffffe0u, 20}, 200}};
  for (const auto& [span, interval] : drawings) {
    ticks = {span.first, span.second};
    form.TimerAntTimer();
    EXPECT_EQ(form.TimerAnt.interval(), interval) << span.second - span.first;
  }
  EXPECT_EQ(form.AntsPhase, 5u);

  TFormProgress progress;
  FormProgress = &progress;
  progress.show();
  ticks = {5000, 5400};
  form.TimerAntTimer();
  EXPECT_EQ(form.AntsPhase, 5u) << "no drawing while the progress window shows";
  EXPECT_EQ(form.TimerAnt.interval(), 200) << "a skipped tick leaves the interval";
  progress.hide();
  FormProgress = nullptr;
}

TEST_F(MainTimersTest, DragPastTheEdgeScrollsFortyPixelsPerTick) {
  TMDIChild* child = NewDocument();
  neet::CMangaTool& tool = neet::MangaTool();
  const neet::CMangaTool saved = tool;
  tool.SetSelectRect();
  neet::CMangaViewInfo& info = *child->ViewVcl().info;
  struct Case {
    const char* where;
    QPoint at;
    bool held;
    double dx, dy;
  };
  const QPoint left(-20, child->height() / 2), below(child->width() / 2, child->height() + 20);
  const Case cases[] = {{"left, held", left, true, 40, 0},
                        {"below, held", below, true, 0, -40},
                        {"left, not held", left, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const QPoint global = child->mapToGlobal(c.at);
    QCursor::setPos(global);
    if (QCursor::pos() != global) GTEST_SKIP() << "this platform does not move the pointer";
    form.PointerPos = [global] { return global; };
    child->Hub()->MouseEvent().pressed = c.held;
    const double x0 = info.viewX, y0 = info.viewY;
    form.TimerTabletTimer();
    form.TimerTabletTimer();
    EXPECT_DOUBLE_EQ(info.viewX - x0, 2 * c.dx);
    EXPECT_DOUBLE_EQ(info.viewY - y0, 2 * c.dy);
  }
  child->Hub()->MouseEvent().pressed = false;
  tool = saved;
}

TEST_F(MainTimersTest, CancelInAnyDocumentKeepsEverythingAsItWas) {
  std::vector<QPointer<TMDIChild>> children;
  for (int i = 0; i < 3; ++i) {
    children.emplace_back(NewDocument());
    MakeEdited(children.back());
  }
  // A lock of an earlier run of this program, released only by a close.
  const std::wstring folder = form.SettingsFolder;
  const std::wstring document = (home_.path() + "/page.zri").toStdWString();
  form.LockInfo.SetEnabled(true);
  ASSERT_TRUE(form.LockInfo.LockAdd(folder, document));
  form.LockInfo.SetEnabled(false);
  form.TimerWatch.start();

  // The first is asked and may be discarded, the second refuses.
  services.queue = {platform::MessageResult::No, platform::MessageResult::Cancel};
  form.close();
  Settle();
  EXPECT_EQ(services.messages.size(), 2u);
  EXPECT_TRUE(form.isVisible());
  for (const auto& child : children) EXPECT_FALSE(child.isNull());
  EXPECT_FALSE(QFile::exists(ConfigPath())) << "nothing is written";
  EXPECT_TRUE(QFile::exists(QString::fromStdWString(neet::CLockInfo::LockPath(document))));
  EXPECT_TRUE(form.TimerWatch.isActive());

  // Everyone agrees: the settings are written and every lock goes, also
  // with locking switched off.
  services.queue = {platform::MessageResult::No, platform::MessageResult::No, platform::MessageResult::No};
  services.messages.clear();
  form.MRUFiles.Add(L"/a/b.zri");
  form.close();
  EXPECT_EQ(services.messages.size(), 3u);
  EXPECT_FALSE(form.TimerWatch.isActive());
  EXPECT_FALSE(QFile::exists(QString::fromStdWString(neet::CLockInfo::LockPath(document))));
  ASSERT_TRUE(QFile::exists(ConfigPath()));
  if (!testing_support::kChildProcesses || QStandardPaths::findExecutable("xmllint").isEmpty()) return;
  for (const char* path : {"//MainWindow/Left", "//MRUFiles0"}) {
    SCOPED_TRACE(path);
    QProcess xmllint;
    xmllint.start("xmllint", {"--xpath", path, ConfigPath()});
    ASSERT_TRUE(xmllint.waitForFinished());
    EXPECT_EQ(xmllint.exitCode(), 0);
  }
}

// A close while a long operation pumps events, with no document open (a
// project export): refused, nothing written; afterwards it goes through.
TEST_F(MainTimersTest, CloseWaitsForALongOperation) {
  form.TimerWatch.start();
  {
    neet::LongOperationScope exporting(false);
    EXPECT_FALSE(form.close());
    Settle();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TimerWatch.isActive());
    EXPECT_FALSE(QFile::exists(ConfigPath()));
  }
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(QFile::exists(ConfigPath()));
}

// A key released in a tool window reaches the document and leaves the undo
// buttons matching its history.
TEST_F(MainTimersTest, KeyReleasedInAToolWindowRefreshesTheUndoButtons) {
  TFormUndo undo(&form);
  FormUndo = &undo;
  TMDIChild* child = NewDocument();
  undo.UpdateControl();
  EXPECT_FALSE(undo.ToolButtonUndo()->isEnabled());
  child->Undo()->PushUndoLayerAdd(0, "edit");
  form.OnWheneverKeyup(platform::VK_SHIFT);
  EXPECT_TRUE(undo.ToolButtonUndo()->isEnabled());
  FormUndo = nullptr;
}

// A full disk at shutdown: every settings file keeps what the last close
// wrote, none is left cut short, and the user is told which could not be
// written.
TEST_F(MainTimersTest, SettingsOnAFullDiskKeepTheirLastContent) {
  form.FormClose();
  ASSERT_TRUE(services.messages.empty());
  const QString folder = QString::fromStdWString(form.SettingsFolder);
  const auto files = [&folder] {
    std::map<QString, QByteArray> read;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      QFile file(folder + name);
      if (file.open(QIODevice::ReadOnly)) read[name] = file.readAll();
    }
    return read;
  };
  const auto before = files();
  ASSERT_TRUE(before.count("config.xml") && before.count("label.xml") && before.count("shortcut.xml"));
  form.MainConfig.jpegQuality = 33;
  {
    testing_support::FileSizeLimit limit(0);
    ASSERT_TRUE(limit.active());
    form.close();
  }
  EXPECT_TRUE(files() == before);
  ASSERT_EQ(services.messages.size(), 1u);
  for (const wchar_t* name : {L"config.xml", L"label.xml", L"shortcut.xml"})
    EXPECT_NE(services.messages[0].find(name), std::wstring::npos) << QString::fromWCharArray(name).toStdString();
}

TEST_F(MainTimersTest, AStartOnAFreshFolderKeepsWhatAnotherCopyWroteBeforeTheClose) {
  const QString folder = QString::fromStdWString(form.SettingsFolder);
  ASSERT_FALSE(QFile::exists(folder + "config.xml"));
  form.TakeSettingsBaseline();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
  // Another copy on the same folder closes first with its own quality and
  // palette-set name; this one changes another value and closes last.
  const auto write = [&folder](const char* name, const char* text) {
    std::ofstream((folder + name).toStdString(), std::ios::binary) << text;
  };
  write("config.xml", "<Config><MainWindow><JpegQuality type=\"num\" value=\"55\"/></MainWindow></Config>");
  write("label.xml", "<Config><Palette><A type=\"str\" value=\"Skin\"/></Palette></Config>");
  form.MainConfig.tailMode = 1;
  form.MainConfig.paletteNames[2] = L"Sky";
  form.FormClose();
  ASSERT_TRUE(services.messages.empty());

  neet::CConfigFile config, label;
  ASSERT_TRUE(config.Open((folder + "config.xml").toStdWString()));
  ASSERT_TRUE(label.Open((folder + "label.xml").toStdWString()));
  int32_t value = 0;
  EXPECT_TRUE(neet::ConfigGetNum(config, "MainWindow", "JpegQuality", value));
  EXPECT_EQ(value, 55) << "the other copy's change survives this one's defaults";
  EXPECT_TRUE(neet::ConfigGetNum(config, "MainWindow", "TailMode", value));
  EXPECT_EQ(value, 1);
  std::wstring name;
  EXPECT_TRUE(neet::ConfigGetStrN(label, "Palette", "A", name));
  EXPECT_EQ(name, L"Skin");
  EXPECT_TRUE(neet::ConfigGetStrN(label, "Palette", "B", name));
  EXPECT_EQ(name, L"Sky");
}

TEST_F(MainTimersTest, ASettingsFileThatCannotBeWrittenIsToldOnce) {
  // The settings folder taken away and a file put in its place; only ever
  // the private folder of this test (an empty name would be the working
  // folder).
  const QString folder = QString::fromStdWString(form.SettingsFolder);
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(folder.startsWith(home_.path() + "/")) << folder.toStdString();
  QDir(folder).removeRecursively();
  std::ofstream(folder.chopped(1).toStdString()) << "x";
  form.close();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"config.xml"), std::wstring::npos);
  EXPECT_NE(services.messages[0].find(L"label.xml"), std::wstring::npos);
}

}  // namespace

namespace {

class TabStateTest : public MainTimersTest {
 protected:
  TabStateTest() {
    FormLayer = &layer;
    layer.FormCreate(form.MainConfig.config);
    layer.ShowTool();
  }
  ~TabStateTest() override { FormLayer = nullptr; }
  TFormLayer layer{&form};
};

TEST_F(TabStateTest, HideCommandHidesTheChosenWindowsAndRestoresEachByItsOwnFlag) {
  auto& hide = form.MainConfig.tabHide[CMainConfig::kTabLayer];
  hide = false;
  form.ChangeTabState();
  EXPECT_TRUE(layer.isVisible()) << "not chosen: left alone";
  EXPECT_FALSE(form.WindowsShown);
  form.ChangeTabState();
  EXPECT_TRUE(form.WindowsShown);

  hide = true;
  form.ChangeTabState();
  EXPECT_FALSE(layer.isVisible());
  EXPECT_TRUE(layer.Shown()) << "hiding for a moment keeps the shown flag";
  form.ChangeTabState();
  EXPECT_TRUE(layer.isVisible());

  // A window the user closed stays closed when the others come back.
  layer.SetShown(false);
  layer.hide();
  form.ChangeTabState();
  form.ChangeTabState();
  EXPECT_FALSE(layer.isVisible());
}

// The project window follows its own hiding choice, like every other.
TEST_F(TabStateTest, ProjectWindowIsHiddenOnlyWhenChosen) {
  TFormProject project(&form);
  FormProject = &project;
  ASSERT_TRUE(project.Project().SetPageNum(1));
  project.ShowProject();
  auto& hide = form.MainConfig.tabHide[CMainConfig::kTabProject];
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "chosen" : "not chosen");
    hide = chosen;
    form.ChangeTabState();
    EXPECT_EQ(project.isVisible(), !chosen);
    form.ChangeTabState();
    EXPECT_TRUE(project.isVisible());
  }
  FormProject = nullptr;
}

// The project window closed with its close box while the book stays open
// is not brought back with the hidden windows, whichever hiding choice.
TEST_F(TabStateTest, ProjectWindowTheUserClosedStaysClosed) {
  TFormProject project(&form);
  FormProject = &project;
  ASSERT_TRUE(project.Project().SetPageNum(1));
  project.ShowProject();
  project.close();
  ASSERT_FALSE(project.Project().IsClosed());
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "chosen" : "not chosen");
    form.MainConfig.tabHide[CMainConfig::kTabProject] = chosen;
    form.ChangeTabState();
    form.ChangeTabState();
    EXPECT_FALSE(project.isVisible());
  }
  FormProject = nullptr;
}

// The navigator draws nothing while hidden; brought back after another
// document became active, it shows that document, not the one it showed
// before the hiding.
TEST_F(TabStateTest, RestoredNavigatorShowsTheDocumentNowActive) {
  TFormNavi navi(&form);
  FormNavi = &navi;
  navi.resize(200, 200);
  navi.ShowTool();
  auto shown = [&navi] {
    QImage image(navi.PanelView()->size(), QImage::Format_RGB32);
    navi.PanelView()->Read(image.bits(), image.width(), image.height());
    return image;
  };
  TMDIChild* first = NewDocument();
  form.SetChildViewSetting(first);
  // A wide page: its preview has another shape.
  TMDIChild* second = form.CreateDocument(800, 100, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  form.SetChildViewSetting(second);
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  navi.FormResize();

  form.ChangeTabState();
  ASSERT_FALSE(navi.isVisible());
  // What the program does when the active document changes.
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
  navi.UpdateToolbar();
  navi.FormResize();
  form.ChangeTabState();
  ASSERT_TRUE(navi.isVisible());
  const QImage restored = shown();
  navi.FormResize();
  EXPECT_EQ(restored, shown());
  FormNavi = nullptr;
}

// A layer picked on the canvas comes with the word 0x100202 alone: the
// layer window's controls show the picked layer, not the one before.
TEST_F(TabStateTest, PickedLayerBringsItsControlsAlong) {
  TMDIChild* child = NewDocument();
  int index = 0;
  neet::CMangaLayer* picked = child->Core()->AddLayer32(&index, false);
  ASSERT_NE(picked, nullptr);
  picked->SetLocked(true);
  picked->SetAlpha(64);
  child->Core()->SetActive(0);
  form.FormUpdate(0x801);
  ASSERT_FALSE(layer.CheckBoxLock()->isChecked());
  child->Core()->SetActive(index);
  form.FormUpdate(0x100202);
  EXPECT_TRUE(layer.CheckBoxLock()->isChecked());
  EXPECT_DOUBLE_EQ(layer.AlphaBar().Pos(0), 64.0);
}

TEST_F(TabStateTest, EachDocumentComesBackToItsOwnLayerListPlace) {
  layer.resize(layer.width(), 200);
  TMDIChild* first = NewDocument();
  for (int i = 0, index = 0; i < 40; ++i) first->Core()->AddLayer32(&index, false);
  form.TimerWatchTimer();
  platform::ScrollBar* bar = layer.ListHost()->VScrollBar();
  ASSERT_GT(bar->Max(), 100) << "the list must scroll";
  first->Core()->SetLayerListScroll(100);
  TMDIChild* second = NewDocument();
  form.TimerWatchTimer();
  EXPECT_EQ(bar->Position(), 0);
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  form.TimerWatchTimer();
  EXPECT_EQ(bar->Position(), 100);
  (void)second;
}

}  // namespace
