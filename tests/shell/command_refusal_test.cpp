// Main-window commands reached by keys whatever the menus show: while a
// free transform holds the layer's pixels lifted, or while a long operation
// pumps events, they leave the document alone; the clipboard commands say
// why nothing came in from a clipboard they cannot read; File > Open, Copy
// Merged and Window > Initialize do all their command says.
#include "app/shell/mdi_child.h"

#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/select_edit.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_floating.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/objects/form_object.h"
#include "app/project/qt/project_form.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_color.h"
#include "platform/os/clipboard.h"
#include "platform/os/progress_window.h"
#include "platform/qt/action_list.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/tile_pixels.h"

namespace {

using test_support::Pixels;

class CommandRefusalTest : public MainWindowFixture {
 protected:
  CommandRefusalTest() { platform::InstallClipboard(&clipboard); }
  ~CommandRefusalTest() override { platform::InstallClipboard(nullptr); }

  // A 256 × 128 colour document, every pixel different, with a selection.
  TMDIChild* Patterned() {
    TMDIChild* child = form.CreateDocument(256, 128, 600, neet::layerType32, false, neet::Bpp32(0), -1);
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 256; ++x)
        layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(3 * y), uint8_t(x ^ y), 255});
    layer.OnUpdate();
    neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
    return child;
  }
  // As the key bound to the action runs it.
  void Run(const char* action) {
    platform::TAction* found = form.Action(QString::fromLatin1(action));
    ASSERT_NE(found, nullptr) << action;
    found->Execute(nullptr);
  }
  // The clipboard's picture as this program reads it; empty when none.
  static std::vector<uint32_t> ClipPicture() {
    neet::CImage32 colour;
    neet::CImage8 grey;
    neet::CImage1 mono;
    int depth = 0;
    std::vector<uint32_t> out;
    if (!neet::GetClipImage(&colour, &grey, &mono, &depth)) return out;
    for (int y = 0; y < colour.Height(); ++y)
      for (int x = 0; x < colour.Width(); ++x) out.push_back(colour.PixelGet(x, y).Value());
    return out;
  }

  platform::MemoryClipboard clipboard;
};

TEST_F(CommandRefusalTest, EditKeysWaitForAPendingTransform) {
  // Each of these, run under a pending transform, used to edit, save into
  // or copy from the layer with its pixels lifted out; the cancel then put
  // them into a layer that had changed or gone.
  const char* actions[] = {"ActionEditUndo",       "ActionEditCut",         "ActionEditCopy",
                           "ActionEditCopyMerged", "ActionEditPaste",       "ActionEditFill",
                           "ActionEditClear",      "ActionEditCrop",        "ActionEditRotateRight",
                           "ActionEditRotateMirror", "ActionEditDeleteDraft", "ActionSelectAll",
                           "ActionSelectClear",    "ActionSelectInverse",   "ActionSelectRect",
                           "ActionSelectConvert",  "ActionSelectFore",      "ActionFileRasterizeClip"};
  for (const char* action : actions) {
    TMDIChild* child = Patterned();
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaLayer* layer = engine.ActiveLayer();
    Run("ActionEditCopy");
    const std::vector<uint32_t> copied = ClipPicture();
    ASSERT_FALSE(copied.empty());
    const std::vector<uint32_t> before = Pixels(layer->Image32());
    const int steps = child->Undo()->Count();

    form.BeginTransforming();
    ASSERT_TRUE(child->View()->floating->TransformMode());
    Run(action);
    EXPECT_TRUE(child->View()->floating->TransformMode()) << action;
    EXPECT_EQ(child->Undo()->Count(), steps) << action;
    EXPECT_EQ(engine.LayerNum(), 1) << action;
    EXPECT_EQ(engine.Width(), 256) << action;
    EXPECT_EQ(engine.Height(), 128) << action;
    EXPECT_EQ(ClipPicture(), copied) << action;
    child->CancelTransform();
    EXPECT_EQ(engine.ActiveLayer(), layer) << action;
    EXPECT_EQ(Pixels(layer->Image32()), before) << action;
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }

  // The undo window's buttons wait too; once the transform has ended, the
  // same keys work again.
  TMDIChild* child = Patterned();
  const int steps = child->Undo()->Count();
  ASSERT_GT(steps, 0);
  form.BeginTransforming();
  form.UndoRedo(0);
  EXPECT_EQ(child->Undo()->Count(), steps);
  EXPECT_FALSE(child->CanRedo());
  Run("ActionSelectTransform");
  EXPECT_FALSE(child->View()->floating->TransformMode());
  Run("ActionEditRotateRight");
  EXPECT_EQ(child->Engine()->Width(), 128);
  Run("ActionEditUndo");
  EXPECT_EQ(child->Engine()->Width(), 256);
}

TEST_F(CommandRefusalTest, NoCommandStartsInsideALongOperation) {
  // The progress window of a running operation pumps events, keys among
  // them.
  TMDIChild* child = Patterned();
  const int steps = child->Undo()->Count();
  {
    neet::LongOperationScope running(false);
    for (const char* action : {"ActionEditRotateRight", "ActionSelectAll", "ActionViewOnion", "ActionFileClose"})
      Run(action);
  }
  EXPECT_EQ(child->Engine()->Width(), 256);
  EXPECT_EQ(child->Undo()->Count(), steps);
  EXPECT_FALSE(child->Engine()->Animation().On());
  ASSERT_EQ(Children().size(), 1u);

  Run("ActionEditRotateRight");
  EXPECT_EQ(child->Engine()->Width(), 128);
}

// As the progress window shows, the user clicks another document window.
class ClickElsewhereWhileInProgress : public platform::ProgressWindow {
 public:
  ClickElsewhereWhileInProgress(QMdiArea& area, QMdiSubWindow* other) : area_(area), other_(other) {
    platform::InstallProgressWindow(this);
  }
  ~ClickElsewhereWhileInProgress() override { platform::InstallProgressWindow(nullptr); }
  void Initialize() override {}
  void SetCancelEnabled(bool) override {}
  bool IsShowing() const override { return false; }
  void Show() override { area_.setActiveSubWindow(other_); }
  void Hide() override {}
  bool Report(const platform::ProgressReport&) override { return true; }

 private:
  QMdiArea& area_;
  QMdiSubWindow* other_;
};

TEST_F(CommandRefusalTest, AnotherDocumentStaysInactiveWhileALongOperationRuns) {
  // What a command does after its long work (the refreshes, the undo
  // window) follows the active document: it must still be the one turned.
  TMDIChild* other = form.CreateDocument(64, 48, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  TMDIChild* turned = Patterned();
  ASSERT_EQ(form.AC(), turned);
  const int turnedSteps = turned->Undo()->Count(), otherSteps = other->Undo()->Count();
  {
    ClickElsewhereWhileInProgress click(*form.MdiArea, qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    Run("ActionEditRotateRight");
  }
  EXPECT_EQ(form.AC(), turned);
  EXPECT_EQ(turned->Engine()->Width(), 128);
  EXPECT_EQ(turned->Undo()->Count(), turnedSteps + 1);
  EXPECT_EQ(other->Undo()->Count(), otherSteps);
  EXPECT_EQ(other->Engine()->Width(), 64);

  // Once the work is over, a click activates the other window as ever.
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
  EXPECT_EQ(form.AC(), other);
}

TEST_F(CommandRefusalTest, EditKeysWaitForTheStrokeAndTheEngine) {
  TMDIChild* child = Patterned();
  const int steps = child->Undo()->Count();
  bool& stroke = child->Hub()->BrushEvent().running;
  for (const bool drawing : {true, false}) {
    // A key pressed while the pen is down, or while an engine operation
    // holds the document.
    stroke = drawing;
    child->Engine()->SetBusy(!drawing);
    Run("ActionEditRotateRight");
    Run("ActionSelectInverse");
    Run("ActionSelectTransform");
    EXPECT_FALSE(child->View()->floating->TransformMode()) << drawing;
    EXPECT_EQ(child->Engine()->Width(), 256) << drawing;
    EXPECT_EQ(child->Undo()->Count(), steps) << drawing;
  }
  child->Engine()->SetBusy(false);
  Run("ActionEditRotateRight");
  EXPECT_EQ(child->Engine()->Width(), 128);
}

TEST_F(CommandRefusalTest, DeleteDraftLayersNeedsADraftToDelete) {
  TMDIChild* child = form.CreateDocument(64, 48, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  neet::CMangaEngine& engine = *child->Engine();
  int index = -1;
  ASSERT_NE(engine.AddLayer32(&index, false), nullptr);
  child->Core()->SetEdited(false);
  const int steps = child->Undo()->Count();
  // No draft, then nothing but drafts: the key records no empty step and
  // leaves the document unedited.
  Run("ActionEditDeleteDraft");
  engine.LayerAt(0)->SetDraft(true);
  engine.LayerAt(1)->SetDraft(true);
  Run("ActionEditDeleteDraft");
  EXPECT_EQ(engine.LayerNum(), 2);
  EXPECT_EQ(child->Undo()->Count(), steps);
  EXPECT_FALSE(child->Core()->Edited());

  engine.LayerAt(1)->SetDraft(false);
  Run("ActionEditDeleteDraft");
  EXPECT_EQ(engine.LayerNum(), 1);
  EXPECT_FALSE(engine.LayerAt(0)->Draft());
  EXPECT_EQ(child->Undo()->Count(), steps + 1);
}

TEST_F(CommandRefusalTest, CutOnAFolderLeavesTheDocumentUnedited) {
  TMDIChild* child = Patterned();
  neet::CMangaEngine& engine = *child->Engine();
  int folder = -1;
  ASSERT_NE(engine.AddLayerFolder(&folder, false), nullptr);
  engine.SetActive(folder);
  child->Core()->SetEdited(false);
  const int steps = child->Undo()->Count();
  Run("ActionEditCut");
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_EQ(child->Undo()->Count(), steps);
}

TEST_F(CommandRefusalTest, PasteOfWhatCannotBeReadSaysSo) {
  const struct {
    const char* what;
    std::vector<platform::ClipboardItem> items;
    bool told;
  } cases[] = {
      {"a damaged picture", {{neet::kMimePng, std::string("\x89PNG\r\n\x1a\n broken", 15)}}, true},
      {"text of another program", {{neet::kMimeText, "<svg>not ours</svg>"}}, true},
      {"nothing", {}, false},
  };
  // Objects are pasted by the object window.
  TFormObject objects(&form);
  FormObject = &objects;
  objects.FormCreate(neet::CConfigFile{});
  for (const neet::TLayerType type : {neet::layerType32, neet::layerTypeVector}) {
    TMDIChild* child = form.CreateDocument(64, 48, 600, type, false, neet::Bpp32(0), -1);
    for (const auto& c : cases) {
      clipboard.Replace(c.items);
      services.messages.clear();
      const int steps = child->Undo()->Count();
      Run("ActionEditPaste");
      EXPECT_EQ(child->Engine()->LayerNum(), 1) << c.what;
      EXPECT_EQ(child->Undo()->Count(), steps) << c.what;
      if (c.told) {
        ASSERT_EQ(services.messages.size(), 1u) << c.what << " on layer kind " << type;
        EXPECT_EQ(services.messages[0], L"Unsupported color mode");
      } else {
        EXPECT_TRUE(services.messages.empty()) << c.what;
      }
    }
  }
  FormObject = nullptr;
}

TEST_F(CommandRefusalTest, OpenStartsInTheFolderOfTheFileLastOpened) {
  testing_support::FakeFileDialogs dialogs;
  ASSERT_TRUE(QDir(tmp_.path()).mkpath("pages"));
  const std::wstring folder = Temp("pages/");
  form.MainConfig.lastOpenFile = folder + L"p1.zri";
  Run("ActionFileOpen");
  form.MainConfig.lastOpenFile = Temp("gone/p1.zri");
  Run("ActionFileOpen");
  form.MainConfig.lastOpenFile.clear();
  Run("ActionFileOpen");
  ASSERT_EQ(dialogs.opened.size(), 3u);
  EXPECT_EQ(dialogs.opened[0].initialFolder, folder);
  EXPECT_EQ(dialogs.opened[1].initialFolder, L"");
  EXPECT_EQ(dialogs.opened[2].initialFolder, L"");
}

TEST_F(CommandRefusalTest, CopyMergedForgetsAPendingObjectCut) {
  TFormObject objects(&form);
  FormObject = &objects;
  objects.FormCreate(neet::CConfigFile{});
  TMDIChild* child = form.CreateDocument(64, 48, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  neet::CMangaLayer::VectorList& list = child->Engine()->ActiveLayer()->Vectors();
  neet::CMangaVector* object = list.add();
  object->SetParent(child->Engine());
  object->SetRect(5, 5, 20, 20);
  list.clear_selection();
  list.set_selected(0, true);
  objects.SetClipboardCut();
  ASSERT_TRUE(object->prop.cut);

  Run("ActionEditCopyMerged");
  // The merged picture replaced the cut, so the object stays where it is.
  EXPECT_FALSE(object->prop.cut);
  EXPECT_FALSE(objects.ClipboardIsVector());
  EXPECT_FALSE(ClipPicture().empty());
  FormObject = nullptr;
}

TEST_F(CommandRefusalTest, InitializePositionsPutsEveryToolWindowBack) {
  TFormObject object(&form);
  TFormBrush brush(&form);
  TFormColor colour(&form);
  TFormBrushControl brushControl(&form, &brush.SizeList());
  TFormProject project(&form);
  FormObject = &object;
  FormBrush = &brush;
  FormColor = &colour;
  FormBrushControl = &brushControl;
  FormProject = &project;
  const neet::CConfigFile& store = form.MainConfig.config;
  object.FormCreate(store);
  brush.FormCreate(store, form.SettingsFolder);
  colour.FormCreate(store);
  brushControl.FormCreate(store);
  const std::vector<platform::ToolWindow*> windows = {&object, &brush, &colour, &brushControl, &project};
  object.InitWindowPos();
  brush.InitWindowPos();
  colour.InitWindowPos();
  brushControl.InitWindowPos();
  project.InitWindowPos();
  std::vector<QPoint> first;
  for (platform::ToolWindow* w : windows) first.push_back(w->pos());
  for (platform::ToolWindow* w : windows) w->move(w->pos() + QPoint(-130, 70));

  services.answer = platform::MessageResult::Ok;
  Run("ActionWindowInit");
  for (size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i]->pos(), first[i]) << i;
  FormProject = nullptr;
  FormBrushControl = nullptr;
  FormColor = nullptr;
  FormBrush = nullptr;
  FormObject = nullptr;
}

}  // namespace
