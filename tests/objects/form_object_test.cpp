// The object window over the real main window and two document windows:
// copy, cut and paste between and within documents (undo included), the
// refusals (locked layers, stale records, full layers), ".rvl" round trips
// and failures, a row dragged in the panel and a drag whose release was
// lost, what waits while a save or a filter runs, the caption, the
// halftone pop-up and the window's place.
#include "app/objects/form_object.h"

#include "engine/3d/objects3d_list.h"
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_text.h"
#include "engine/draw/dither.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/image/image32.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/vector_clip_record.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_undo.h"
#include "platform/os/clipboard.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/language_scope.h"
#include "tests/support/point_text.h"

namespace {

class FormObjectTest : public ::testing::Test {
 protected:
  FormObjectTest() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    platform::ClipboardService().Clear();
    main.FormCreate(nullptr);
    main.show();
    FormObject = &object;
    FormUndo = &undoWindow;
    object.FormCreate(neet::CConfigFile{});
    a = main.CreateDocument(300, 200, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    b = main.CreateDocument(800, 600, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  }
  ~FormObjectTest() override {
    FormObject = nullptr;
    FormUndo = nullptr;
    for (TMDIChild* child : {a, b})
      if (child) child->Core()->SetEdited(false);
    main.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ClipboardService().Clear();
    qunsetenv("XDG_CONFIG_HOME");
  }

  void Activate(TMDIChild* child) {
    main.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    ASSERT_EQ(main.AC(), child);
  }
  static neet::CMangaLayer* Layer(TMDIChild* child) { return child->Core()->ActiveLayer(); }
  static neet::CMangaLayer::VectorList& List(TMDIChild* child) { return Layer(child)->Vectors(); }
  // n rectangles named "0", "1", … with widths 10, 11, …, all unselected
  // but the last (the table's rule keeps the current one selected).
  static void AddRects(TMDIChild* child, int n) {
    for (int i = 0; i < n; ++i) {
      neet::CMangaVector* v = List(child).add();
      v->SetParent(child->Core());
      v->SetRect(5 + i, 5, 10 + i, 10);
      v->prop.name = std::to_wstring(List(child).count() - 1);
    }
  }
  static void Select(TMDIChild* child, std::vector<int> indices) {
    neet::CMangaLayer::VectorList& list = List(child);
    list.clear_selection();
    for (int i : indices) list.set_selected(i, true);
    list.objects.set_current(indices.empty() ? 0 : indices.back());
  }
  static std::vector<std::wstring> Names(const neet::CMangaLayer* layer) {
    std::vector<std::wstring> names;
    for (int i = 0; i < layer->Vectors().count(); ++i) names.push_back(layer->Vectors()[i]->prop.name);
    return names;
  }
  static std::vector<std::wstring> Names(TMDIChild* child) { return Names(Layer(child)); }
  static std::string LastStep(TMDIChild* child) {
    const neet::TUndoData* step = child->Undo()->NextUndo();
    return step ? step->name : std::string();
  }
  static void Undo(TMDIChild* child) {
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeUndo, nullptr, child->Core(), child->View(), child->Undo(), &kind);
  }
  static void Redo(TMDIChild* child) {
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeRedo, nullptr, child->Core(), child->View(), child->Undo(), &kind);
  }
  // Objects 0..2 in the shown panel, object 2 (the top row) selected.
  void ShowThreeRowsOf(TMDIChild* child) {
    AddRects(child, 3);
    Select(child, {2});
    Activate(child);
    object.resize(260, 400);
    object.show();
    QApplication::processEvents();
    object.FormResize();
  }
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* area = object.ListHost()->Display();
    const QPointF local(x, y);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, area->mapToGlobal(local), changed, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  }

  QTemporaryDir home_;
  QTemporaryDir tmp_;
  neet::LanguageScope english_{1};
  RecordingServices services;
  TMainForm main;
  TFormObject object{&main};
  TFormUndo undoWindow{&main};
  TMDIChild* a = nullptr;
  TMDIChild* b = nullptr;
};

TEST_F(FormObjectTest, CopyPastesTheObjectsAsTheyAreAtEachPaste) {
  AddRects(a, 3);
  Select(a, {0, 1, 2});
  Activate(a);
  object.SetClipboardCopy();
  EXPECT_TRUE(object.ClipboardIsVector());
  List(a)[1]->prop.color = neet::Bpp32(0xff00ff00u);
  Activate(b);
  const int steps = b->Undo()->Count();
  object.PasteClipboard();
  object.PasteClipboard();
  ASSERT_EQ(List(b).count(), 6);
  EXPECT_EQ(b->Undo()->Count(), steps + 2);
  EXPECT_EQ(LastStep(b), "Paste Vector");
  EXPECT_EQ(List(b)[4]->prop.color.g, 0xff) << "the copy has the colour of paste time";
  EXPECT_EQ(List(b)[4]->parent, b->Core());
  // Exactly the last pasted are selected, the last one current.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(List(b).selected(i), i >= 3) << i;
  EXPECT_EQ(List(b).current(), 5);
  EXPECT_TRUE(object.ClipboardIsVector()) << "a copy can be pasted again";
  EXPECT_EQ(List(a).count(), 3);
  // An added object in the source makes the record stale: nothing more.
  AddRects(a, 1);
  object.PasteClipboard();
  EXPECT_EQ(List(b).count(), 6);
  EXPECT_FALSE(object.ClipboardIsVector());
}

TEST_F(FormObjectTest, CutAndPasteInTheSameLayerIsOneStepThatUndoes) {
  AddRects(a, 4);
  Select(a, {0, 2});
  Activate(a);
  object.SetClipboardCut();
  EXPECT_TRUE(List(a)[0]->prop.cut);
  EXPECT_FALSE(List(a)[1]->prop.cut);
  const int steps = a->Undo()->Count();
  object.PasteClipboard();
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"1", L"3", L"0", L"2"}));
  EXPECT_EQ(a->Undo()->Count(), steps + 1);
  EXPECT_EQ(LastStep(a), "Cut/Paste Vector");
  EXPECT_FALSE(object.ClipboardIsVector()) << "a cut is pasted once";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(List(a)[i]->prop.cut);
  Undo(a);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"1", L"2", L"3"}));
  Redo(a);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"1", L"3", L"0", L"2"}));
}

TEST_F(FormObjectTest, CutInOneDocumentPastedInAnotherRecordsTheSourceLayer) {
  AddRects(a, 3);
  Select(a, {1});
  Activate(a);
  object.SetClipboardCut();
  // Another layer of A is active by the time B pastes.
  int top = -1;
  ASSERT_NE(a->Core()->AddLayer32(&top, false), nullptr);
  a->Core()->SetActive(top);
  ASSERT_NE(top, 0);
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"1"}));
  EXPECT_EQ(LastStep(b), "Paste Vector");
  EXPECT_EQ(LastStep(a), "Cut Vector");
  EXPECT_EQ(a->Undo()->NextUndo()->param1, 0) << "the record's layer, not A's active one";
  const neet::CMangaLayer* source = a->Core()->LayerAt(0);
  ASSERT_EQ(source->Vectors().count(), 2);
  EXPECT_EQ(source->Vectors()[0]->prop.name, L"0");
  EXPECT_EQ(source->Vectors()[1]->prop.name, L"2");
  object.PasteClipboard();
  EXPECT_EQ(List(b).count(), 1) << "a second paste does nothing";
  // Each document takes back and brings back its own half of the move.
  Undo(a);
  Undo(b);
  EXPECT_EQ(source->Vectors().count(), 3);
  EXPECT_EQ(List(b).count(), 0);
  Redo(a);
  Redo(b);
  EXPECT_EQ(source->Vectors().count(), 2);
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"1"}));
}

// The record names its layer by position: layers removed below it since
// must send neither the paste nor the cut to whichever layer now stands
// there, even one holding as many objects.
TEST_F(FormObjectTest, PasteFindsTheSourceLayerAfterTheStackChanged) {
  struct Case {
    const char* what;
    bool cut;
    int removed;  // 0: the layer below the source, 1: the source itself
    std::vector<std::wstring> pasted;
    std::vector<std::wstring> leftInSource;  // when it is still there
  };
  const Case cases[] = {
      {"copy, a layer below removed", false, 0, {L"s0", L"s2"}, {L"s0", L"s1", L"s2"}},
      {"cut, a layer below removed", true, 0, {L"s0", L"s2"}, {L"s1"}},
      {"cut, the source removed", true, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMDIChild* doc = main.CreateDocument(300, 200, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    for (const wchar_t* prefix : {L"b", L"s", L"t"}) {
      if (std::wstring(prefix) != L"b") {
        ASSERT_NE(doc->Core()->AddLayerVector(nullptr, false), nullptr);
      }
      AddRects(doc, 3);
      for (int i = 0; i < 3; ++i) List(doc)[i]->prop.name = prefix + std::to_wstring(i);
    }
    doc->Core()->SetActive(1);
    Select(doc, {0, 2});
    Activate(doc);
    c.cut ? object.SetClipboardCut() : object.SetClipboardCopy();
    const neet::CMangaLayer* top = doc->Core()->LayerAt(2);
    doc->Core()->RemoveLayer(c.removed);
    ASSERT_EQ(doc->Core()->LayerAt(1), top) << "the position now names a layer of as many objects";
    List(b).clear();
    Activate(b);
    object.PasteClipboard();
    EXPECT_EQ(Names(b), c.pasted);
    EXPECT_EQ(Names(top), (std::vector<std::wstring>{L"t0", L"t1", L"t2"}));
    if (c.removed == 0) {
      EXPECT_EQ(Names(doc->Core()->LayerAt(0)), c.leftInSource);
    }
    if (c.cut && c.removed == 0) {
      EXPECT_EQ(LastStep(doc), "Cut Vector");
      EXPECT_EQ(doc->Undo()->NextUndo()->param1, 0) << "the source's index now";
    }
    EXPECT_EQ(object.ClipboardIsVector(), !c.cut) << "a pasted cut or a stale record is emptied";
    doc->Core()->SetEdited(false);
  }
}

TEST_F(FormObjectTest, AStackRebuiltByUndoKeepsTheCopyPastable) {
  AddRects(a, 3);
  for (int i = 0; i < 3; ++i) List(a)[i]->prop.name = L"s" + std::to_wstring(i);
  Select(a, {0, 2});
  Activate(a);
  object.SetClipboardCopy();
  // What the undo of a whole-document step does: the layer is put back as a
  // copy under its old id (made while the old one lives, so the copy cannot
  // take its address).
  neet::CMangaEngine& engine = *a->Core();
  const int at = engine.ActiveIndex();
  const neet::CMangaLayer* before = engine.LayerAt(at);
  const int id = before->ID();
  ASSERT_NE(engine.AddLayer(at - 1, before), nullptr);
  engine.RemoveLayer(at + 1);
  ASSERT_NE(engine.LayerAt(at), before);
  ASSERT_EQ(engine.LayerAt(at)->ID(), id);
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"s0", L"s2"}));
}

// A paste takes all the objects or none: part of them would pass for the
// whole paste, and a cut would split its objects between two layers. The
// user is told, and the record stays for a paste elsewhere.
TEST_F(FormObjectTest, APasteThatDoesNotFitTakesNoneAndSaysWhy) {
  AddRects(a, 3);
  Select(a, {0, 1, 2});
  Activate(a);
  object.SetClipboardCut();
  for (int i = 0; i < 1022; ++i) List(b).add();
  Activate(b);
  const int steps = b->Undo()->Count();
  const int sourceSteps = a->Undo()->Count();
  services.messages.clear();
  object.PasteClipboard();
  EXPECT_EQ(List(b).count(), 1022);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"1", L"2"}));
  EXPECT_EQ(b->Undo()->Count(), steps);
  EXPECT_EQ(a->Undo()->Count(), sourceSteps);
  EXPECT_TRUE(object.ClipboardIsVector());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Nothing was pasted: the layer cannot hold that many objects (1024 at most).");
  // With room for all of them the same record pastes whole.
  List(b).objects.erase(0);
  List(b).flags.erase(0);
  object.PasteClipboard();
  EXPECT_EQ(List(b).count(), 1024);
  EXPECT_EQ(List(a).count(), 0);
  EXPECT_EQ(b->Undo()->Count(), steps + 1);
}

// A picture whose copy cannot get its memory stays in the source with the
// ones after it, and the user is told; what was copied whole moves.
TEST_F(FormObjectTest, ACutThatCannotCopyAPictureKeepsIt) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  AddRects(a, 1);
  neet::CMangaVector* picture = List(a).add();
  picture->SetParent(a->Core());
  neet::CImage32 pixels(200, 150);
  pixels.Fill(neet::Bpp32(0xff102030u));
  picture->SetImg32(&pixels, neet::vectorTypeImage);
  picture->prop.name = L"1";
  AddRects(a, 1);
  Select(a, {0, 1, 2});
  Activate(a);
  object.SetClipboardCut();
  Activate(b);
  services.messages.clear();
  {
    // A colour tile takes 64 KiB: the picture's copy cannot take one.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    object.PasteClipboard();
  }
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"0"}));
  ASSERT_EQ(Names(a), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(List(a)[0]->image32.PixelGet(100, 100).Value(), 0xff102030u) << "the picture is whole";
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"memory"), std::wstring::npos) << services.messages[0];

  // Nothing at all comes over: both documents and the cut stay as they
  // were, and neither records a step.
  Activate(a);
  Select(a, {0});
  object.SetClipboardCut();
  Activate(b);
  const int stepsA = a->Undo()->Count(), stepsB = b->Undo()->Count();
  {
    testing_support::AllocationProbe probe(size_t(32) << 10);
    object.PasteClipboard();
  }
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"0"}));
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(a->Undo()->Count(), stepsA);
  EXPECT_EQ(b->Undo()->Count(), stepsB);
  EXPECT_TRUE(object.ClipboardIsVector()) << "the cut can be pasted again";
  EXPECT_EQ(services.messages.size(), 2u);
  // Nor does one into the cut's own layer.
  Activate(a);
  {
    testing_support::AllocationProbe probe(size_t(32) << 10);
    object.PasteClipboard();
  }
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(a->Undo()->Count(), stepsA);
  EXPECT_EQ(services.messages.size(), 3u);
}

TEST_F(FormObjectTest, LockedLayersRefuseAndKeepTheRecord) {
  struct Case {
    const char* what;
    bool lockSource;
    bool cut;
  };
  const Case cases[] = {{"cut from a locked source", true, true}, {"into a locked destination", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List(a).clear();
    List(b).clear();
    Layer(a)->SetLocked(false);
    Layer(b)->SetLocked(false);
    services.messages.clear();
    AddRects(a, 2);
    Select(a, {0, 1});
    Activate(a);
    c.cut ? object.SetClipboardCut() : object.SetClipboardCopy();
    (c.lockSource ? Layer(a) : Layer(b))->SetLocked(true);
    Activate(b);
    const int steps = b->Undo()->Count();
    object.PasteClipboard();
    EXPECT_EQ(List(b).count(), 0);
    EXPECT_EQ(List(a).count(), 2);
    EXPECT_EQ(b->Undo()->Count(), steps);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], neet::S(59));
    EXPECT_TRUE(object.ClipboardIsVector());
  }
}

// A locked folder holds the objects of the vector layers inside it as their
// own lock would: nothing pastes in or cuts out, no file is read in, no
// menu item edits them, and each refusal leaves both documents and their
// histories as they were.
TEST_F(FormObjectTest, LayersInALockedFolderAreLeftAlone) {
  const auto intoFolder = [](TMDIChild* child) {
    int at = -1;
    neet::CMangaLayer* folder = child->Core()->AddLayerFolder(&at, false);
    child->Core()->LayerAt(0)->SetParentID(folder->ID());
    child->Core()->SetActive(0);
    return folder;
  };
  neet::CMangaLayer* folderA = intoFolder(a);
  neet::CMangaLayer* folderB = intoFolder(b);
  AddRects(a, 2);
  Select(a, {0, 1});
  Activate(a);
  const std::wstring rvl = (tmp_.path() + "/two.rvl").toStdWString();
  ASSERT_TRUE(object.ExportRVL(rvl));
  struct Case {
    const char* what;
    neet::CMangaLayer* locked;
    std::function<void()> run;
    bool message;
  };
  const Case cases[] = {
      {"paste into it", folderB,
       [&] {
         Activate(a);
         object.SetClipboardCopy();
         Activate(b);
         object.PasteClipboard();
       },
       true},
      {"cut out of it", folderA,
       [&] {
         Activate(a);
         object.SetClipboardCut();
         Activate(b);
         object.PasteClipboard();
       },
       true},
      {"import into it", folderB,
       [&] {
         Activate(b);
         EXPECT_FALSE(object.ImportRVL(rvl));
       },
       true},
      {"delete in it", folderA,
       [&] {
         Activate(a);
         object.ObjectDeleteItemClick();
       },
       false},
      {"drag a row in it", folderA,
       [&] {
         Activate(a);
         object.resize(260, 400);
         object.show();
         QApplication::processEvents();
         object.FormResize();
         for (auto [type, y] : {std::pair{QEvent::MouseMove, 20}, {QEvent::MouseButtonPress, 20},
                                {QEvent::MouseMove, 45}, {QEvent::MouseMove, 62}, {QEvent::MouseButtonRelease, 62}})
           Mouse(type, 100, y);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.locked->SetLocked(true);
    services.messages.clear();
    const int stepsA = a->Undo()->Count(), stepsB = b->Undo()->Count();
    c.run();
    EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"1"}));
    EXPECT_EQ(List(b).count(), 0);
    EXPECT_EQ(a->Undo()->Count(), stepsA);
    EXPECT_EQ(b->Undo()->Count(), stepsB);
    if (c.message) {
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_EQ(services.messages[0], neet::S(59));
    } else {
      EXPECT_TRUE(services.messages.empty());
    }
    c.locked->SetLocked(false);
  }

  folderA->SetLocked(true);
  Select(a, {1});
  Activate(a);
  Q_EMIT object.ObjectMenu()->aboutToShow();
  for (const char* name : {"ObjectAddItem", "ObjectCopyItem", "ObjectDeleteItem", "ObjectPropertyItem"})
    EXPECT_FALSE(object.Item(name)->isEnabled()) << name;
  EXPECT_TRUE(object.Item("ObjectExportItem")->isEnabled());
  // Open again, the same layer takes the paste.
  folderA->SetLocked(false);
  object.SetClipboardCopy();
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(Names(b), std::vector<std::wstring>{L"1"});
}

TEST_F(FormObjectTest, TheNextCopyClearsTheCutMarks) {
  AddRects(a, 2);
  Select(a, {0, 1});
  Activate(a);
  object.SetClipboardCut();
  EXPECT_TRUE(List(a)[0]->prop.cut && List(a)[1]->prop.cut);
  object.SetClipboardCopy();
  EXPECT_FALSE(List(a)[0]->prop.cut || List(a)[1]->prop.cut);
}

// A cut names its objects by index within a layer of a given count: marks
// show only while that holds, whatever changed the layer.
TEST_F(FormObjectTest, CutMarksFollowWhetherTheCutStillHolds) {
  AddRects(a, 2);
  Select(a, {0});
  Activate(a);
  object.SetClipboardCut();
  object.WatchTick();
  ASSERT_TRUE(List(a)[0]->prop.cut);
  // A duplicate of the cut object voids the cut: neither shows as cut.
  object.ObjectCopyItemClick();
  object.WatchTick();
  ASSERT_EQ(List(a).count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(List(a)[i]->prop.cut) << i;
  // Its undo makes the cut hold again, and it pastes.
  Undo(a);
  object.WatchTick();
  ASSERT_EQ(List(a).count(), 2);
  EXPECT_TRUE(List(a)[0]->prop.cut);
  EXPECT_FALSE(List(a)[1]->prop.cut);
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(Names(b), (std::vector<std::wstring>{L"0"}));
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"1"}));
}

// The objects copied or cut are the ones pasted, wherever rows dragged or
// other objects deleted and added since have put them; a source that lost
// a cut object and gained another of the same count pastes nothing and
// loses nothing more.
TEST_F(FormObjectTest, PasteTakesTheCopiedObjectsAfterTheSourceListChanged) {
  struct Case {
    const char* what;
    bool cut;
    int deleted;  // -1: the top row dragged down one row instead
    std::vector<std::wstring> pasted, left;
  };
  const Case cases[] = {
      {"copy, then a row drag", false, -1, {L"1"}, {L"0", L"2", L"1"}},
      {"cut, then a row drag", true, -1, {L"1"}, {L"0", L"2"}},
      {"cut, then another deleted and one added", true, 0, {L"1"}, {L"2", L"3"}},
      {"cut, then it deleted and one added", true, 1, {}, {L"0", L"2", L"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List(a).clear();
    List(b).clear();
    ShowThreeRowsOf(a);
    Select(a, {1});
    if (c.cut)
      object.SetClipboardCut();
    else
      object.SetClipboardCopy();
    if (c.deleted >= 0) {
      Select(a, {c.deleted});
      object.ObjectDeleteItemClick();
      AddRects(a, 1);
      List(a)[2]->prop.name = L"3";
    } else {
      // The top row (object 2) dropped on the second: the order becomes 0 2 1.
      Mouse(QEvent::MouseMove, 100, 20);
      Mouse(QEvent::MouseButtonPress, 100, 20);
      Mouse(QEvent::MouseMove, 100, 45);
      Mouse(QEvent::MouseMove, 100, 62);
      Mouse(QEvent::MouseButtonRelease, 100, 62);
      ASSERT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"2", L"1"}));
    }
    object.ChangeCutState();
    for (int i = 0; i < List(a).count(); ++i)
      EXPECT_EQ(List(a)[i]->prop.cut, c.cut && List(a)[i]->prop.name == L"1") << i;
    Activate(b);
    object.PasteClipboard();
    EXPECT_EQ(Names(b), c.pasted);
    EXPECT_EQ(Names(a), c.left);
  }
}

TEST_F(FormObjectTest, RecordsNamingNoLiveWindowPasteNothing) {
  AddRects(a, 2);
  Select(a, {0});
  Activate(a);
  struct Case {
    const char* what;
    uint32_t source;
  };
  const Case cases[] = {{"an id of no window", a->ClipboardId() + 1000}, {"id 0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVectorClipRecord record;
    record.source = c.source;
    record.layer = 0;
    record.count = 2;
    record.indices = {0};
    const std::string payload = BuildVectorClipPayload(record);
    neet::TClipboardHeader header;
    header.kind = neet::kClipVectorCut;
    header.size = int32_t(payload.size());
    neet::SetClipboardOwn(header, payload.data(), true);
    Activate(b);
    object.PasteClipboard();
    EXPECT_EQ(List(b).count(), 0);
    EXPECT_EQ(List(a).count(), 2);
    EXPECT_FALSE(object.ClipboardIsVector()) << "the record is emptied";
  }
  // The source closed after the copy.
  Activate(a);
  object.SetClipboardCopy();
  a->Core()->SetEdited(false);
  main.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  main.MdiArea->closeActiveSubWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  a = nullptr;
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(List(b).count(), 0);
  EXPECT_FALSE(object.ClipboardIsVector());
  EXPECT_NE(b->ClipboardId(), 0u);
}

TEST_F(FormObjectTest, RvlRoundTripAcrossDocumentSizesWithUndo) {
  AddRects(a, 3);
  List(a)[2]->prop.color = neet::Bpp32(0xff123456u);
  Activate(a);
  const std::wstring path = (tmp_.path() + "/three.rvl").toStdWString();
  testing_support::FakeFileDialogs dialogs;
  dialogs.answers.push_back({true, {path}});
  ASSERT_TRUE(object.ExportRVL());
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].filter, L"RVL (*.rvl)|*.rvl");
  EXPECT_TRUE(dialogs.saved[0].overwritePrompt);

  Activate(b);
  undoWindow.UpdateControl();
  const int steps = b->Undo()->Count();
  dialogs.answers.push_back({true, {path}});
  object.ObjectImportFileItemClick();
  ASSERT_EQ(List(b).count(), 3);
  EXPECT_EQ(b->Undo()->Count(), steps + 1);
  EXPECT_EQ(LastStep(b), "Vector (Import)");
  EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled()) << "the undo window offers the step";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(List(b)[i]->parent, b->Core());
    EXPECT_EQ(List(b)[i]->rect.x, List(a)[i]->rect.x) << "not scaled to the larger canvas";
    EXPECT_EQ(List(b)[i]->rect.w, List(a)[i]->rect.w);
  }
  EXPECT_EQ(List(b)[2]->prop.color.r, 0x12);
  EXPECT_EQ(List(b)[2]->prop.color.b, 0x56);
  Undo(b);
  EXPECT_EQ(List(b).count(), 0);
}

// One object of each kind with what a round trip could lose: text of two
// lines beyond ASCII with its style, a frame's points and width, a
// picture's pixels and placement, a page template's sizes and a 3D scene's
// objects and camera.
void AddRoundTripObjects(neet::CMangaEngine* engine) {
  neet::CMangaLayer* layer = engine->ActiveLayer();
  neet::CMangaVector* text = engine->AddVector(layer, -1);
  text->SetText(L"");
  text->balloon.AddLine(L"吹き出し「テスト」");
  text->balloon.AddLine(L"二行目 café");
  text->balloon.face = L"IPAゴシック";
  text->balloon.size = 14.5;
  text->balloon.bold = true;
  text->balloon.vertical = true;
  text->balloon.edgePixel = 3;
  text->balloon.rotation = 0.5;
  text->prop.name = text->balloon.FirstLine();
  neet::UpdateText(text, text->balloon);
  text->SetOffset(40, 50);

  neet::CMangaVector* frame = engine->AddVector(layer, -1);
  frame->SetFrame({{10, 10}, {110, 10}, {110, 60}, {10, 80}}, 7);
  frame->prop.name = L"枠";

  neet::CMangaVector* picture = engine->AddVector(layer, -1);
  neet::CImage32 pixels(3, 2);
  pixels.Fill(neet::Bpp32(0xff102030u));
  *pixels.PixelAddressNC(2, 1) = neet::Bpp32(0x80405060u);
  picture->SetImg32(&pixels, neet::vectorTypeImage);
  picture->prop.name = L"写真.png";
  picture->prop.dpi = 300;
  picture->prop.zoomx = picture->prop.zoomy = 1.5;
  picture->prop.repeatx = 2;
  picture->prop.alpha = 200;
  picture->SetOffset(7, 9);

  neet::CMangaVector* comic = engine->AddVector(layer, -1);
  comic->SetComic(L"原稿");
  comic->prop.innerWidth = 15;
  comic->prop.outerHeight = 25.7;
  comic->prop.open = true;
  comic->prop.openOffset = -1.2;

  neet::CMangaVector* scene = engine->AddVector(layer, -1);
  scene->Set3D(L"3D");
  scene->rect = neet::NRECT(20, 30, 64, 48);
  neet::SceneAddPlane(*scene->objects3D, neet::CObject3D::ColorDefault())->name = L"床";
  neet::SceneAddBox(*scene->objects3D, neet::Bpp32(0xffff0000u))->name = L"箱1";
  scene->scene.distance = 450;
  scene->scene.culling = true;
  for (int i = 0; i < layer->Vectors().count(); ++i) layer->Vectors()[i]->SetParent(engine);
}

// What a round trip must keep of an object, as text.
std::string RoundTripText(const neet::CMangaVector& v) {
  std::ostringstream out;
  const auto narrow = [](const std::wstring& w) { return QString::fromStdWString(w).toStdString(); };
  out << int(v.prop.type) << ' ' << narrow(v.prop.name) << " colour " << std::hex << v.prop.color.Value() << std::dec
      << " alpha " << int(v.prop.alpha) << " rect " << v.rect.x << ',' << v.rect.y << ',' << v.rect.w << ','
      << v.rect.h << " width " << v.prop.lineWidth;
  for (const auto& p : v.points) out << ' ' << p.x << ',' << p.y;
  if (v.prop.type == neet::vectorTypeText) {
    const neet::CTextBalloon& b = v.balloon;
    out << " face " << narrow(b.face) << " size " << b.size << " bold " << b.bold << " vertical " << b.vertical
        << " edge " << b.edgePixel << " rot " << b.rotation;
    for (int i = 0; i < b.LineNum(); ++i) out << " | " << narrow(b.Line(i));
  }
  if (v.prop.type == neet::vectorTypeImage) {
    out << " dpi " << v.prop.dpi << " zoom " << v.prop.zoomx << ',' << v.prop.zoomy << " repeat " << v.prop.repeatx
        << ',' << v.prop.repeaty << " bpp " << v.bpp << " size " << v.ContentWidth() << 'x' << v.ContentHeight();
    for (int y = 0; y < v.ContentHeight(); ++y)
      for (int x = 0; x < v.ContentWidth(); ++x) out << ' ' << std::hex << v.image32.PixelGet(x, y).Value() << std::dec;
  }
  if (v.prop.type == neet::vectorTypeComic)
    out << " frames " << v.prop.innerWidth << ',' << v.prop.innerHeight << ',' << v.prop.outerWidth << ','
        << v.prop.outerHeight << " cut " << v.prop.cutSize << " open " << v.prop.open << ' ' << v.prop.openOffset;
  if (v.objects3D) {
    out << " scene " << v.scene.distance << " culling " << v.scene.culling;
    for (int i = 0; i < v.objects3D->count(); ++i) {
      const neet::CObject3D* o = v.objects3D->at(i);
      out << " | " << int(o->kind) << ' ' << narrow(o->name) << ' ' << std::hex << o->color.Value() << std::dec;
    }
  }
  return out.str();
}

std::vector<std::string> RoundTripTexts(const neet::CMangaLayer::VectorList& list) {
  std::vector<std::string> all;
  for (int i = 0; i < list.count(); ++i) all.push_back(RoundTripText(*list[i]));
  return all;
}

// Export and import, copy and paste: every kind of object arrives in the
// other document as it left, and Undo and Redo of the arrival take it away
// and bring it back the same.
TEST_F(FormObjectTest, EveryKindOfObjectSurvivesExportImportAndCopyPaste) {
  AddRoundTripObjects(a->Core());
  const std::vector<std::string> before = RoundTripTexts(List(a));
  ASSERT_EQ(before.size(), 5u);
  Activate(a);
  const std::wstring path = (tmp_.path() + "/every.rvl").toStdWString();
  ASSERT_TRUE(object.ExportRVL(path));

  // A standalone file has no room for pixels: its picture comes back as an
  // empty object of kind 0 that keeps its name and opacity.
  std::vector<std::string> filed = before;
  filed[2] = "0 写真.png colour ff000000 alpha 200 rect 0,0,0,0 width 1";
  Activate(b);
  ASSERT_TRUE(object.ImportRVL(path));
  EXPECT_EQ(RoundTripTexts(List(b)), filed) << "export and import";
  Undo(b);
  EXPECT_EQ(List(b).count(), 0);
  Redo(b);
  EXPECT_EQ(RoundTripTexts(List(b)), filed) << "redo of the import";

  Undo(b);
  Select(a, {0, 1, 2, 3, 4});
  Activate(a);
  object.SetClipboardCopy();
  Activate(b);
  object.PasteClipboard();
  EXPECT_EQ(RoundTripTexts(List(b)), before) << "copy and paste";
  for (int i = 0; i < List(b).count(); ++i) EXPECT_EQ(List(b)[i]->parent, b->Core());
  Undo(b);
  Redo(b);
  EXPECT_EQ(RoundTripTexts(List(b)), before) << "redo of the paste";
}

// A 12 pt text at (30, 40), drawn for its document: its pixel size
// follows the document's resolution.
neet::CMangaVector* AddPointSizedText(TMDIChild* child) {
  neet::CMangaVector* text = point_text::Add(*child->Core(), child->Core()->ActiveLayer());
  text->SetOffset(30, 40);
  return text;
}

// A standalone file draws its texts again when read: at the resolution of
// the document they arrive in, so a 12 pt text is as large as before.
TEST_F(FormObjectTest, ImportedTextsAreDrawnAtTheirDocumentsResolution) {
  TMDIChild* c = main.CreateDocument(400, 300, 150, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  const neet::CMangaVector* text = AddPointSizedText(c);
  const int width = text->ContentWidth(), height = text->ContentHeight();
  ASSERT_GT(width, 0);
  Activate(c);
  const std::wstring path = (tmp_.path() + "/text.rvl").toStdWString();
  ASSERT_TRUE(object.ExportRVL(path));
  List(c).flags.erase(0);
  List(c).objects.erase(0);
  ASSERT_TRUE(object.ImportRVL(path));
  ASSERT_EQ(List(c).count(), 1);
  EXPECT_EQ(List(c)[0]->ContentWidth(), width);
  EXPECT_EQ(List(c)[0]->ContentHeight(), height);
  EXPECT_EQ(List(c)[0]->rect.x, 30);
  c->Core()->SetEdited(false);
}

// A text pasted into a document of another resolution is drawn for it,
// so it keeps its size in points and an edit does not resize it.
TEST_F(FormObjectTest, TextsPastedAcrossResolutionsAreDrawnForTheirNewDocument) {
  TMDIChild* c = main.CreateDocument(400, 300, 150, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  const neet::CMangaVector* text = AddPointSizedText(a);
  const int sourceWidth = text->ContentWidth();
  Activate(a);
  object.SetClipboardCopy();
  for (TMDIChild* into : {b, c}) {
    Activate(into);
    object.PasteClipboard();
    ASSERT_EQ(List(into).count(), 1);
    const neet::CMangaVector& pasted = *List(into)[0];
    neet::CMangaVector redrawn;
    redrawn.Copy(&pasted, into->Core());
    neet::UpdateText(&redrawn, redrawn.balloon);
    EXPECT_EQ(pasted.ContentWidth(), redrawn.ContentWidth());
    EXPECT_EQ(pasted.ContentHeight(), redrawn.ContentHeight());
    EXPECT_EQ(pasted.rect.x, 30);
    EXPECT_EQ(pasted.rect.y, 40);
  }
  EXPECT_EQ(List(b)[0]->ContentWidth(), sourceWidth) << "the same resolution keeps the drawing";
  EXPECT_LT(List(c)[0]->ContentWidth(), sourceWidth);
  c->Core()->SetEdited(false);
}

TEST_F(FormObjectTest, ADamagedRvlLeavesLayerAndHistoryAlone) {
  const std::wstring path = (tmp_.path() + "/bad.rvl").toStdWString();
  // The first object reads; the second's alpha is a number that does not.
  std::ofstream(tmp_.path().toStdString() + "/bad.rvl")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VL w=\"10\" h=\"10\">"
         "<S name=\"a\" type=\"rect\" x=\"1\" y=\"1\" w=\"2\" h=\"2\"/>"
         "<S name=\"b\" type=\"rect\" x=\"1e999\" y=\"1\" w=\"2\" h=\"2\"/></VL>";
  Activate(b);
  const int steps = b->Undo()->Count();
  EXPECT_FALSE(object.ImportRVL(path));
  EXPECT_EQ(List(b).count(), 0);
  EXPECT_EQ(b->Undo()->Count(), steps);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(path), std::wstring::npos);

  // A sound file holding more objects than a layer can is refused as a
  // whole, saying why rather than calling it unreadable.
  const std::wstring many = (tmp_.path() + "/many.rvl").toStdWString();
  {
    std::ofstream out(tmp_.path().toStdString() + "/many.rvl");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VL w=\"10\" h=\"10\">";
    for (int i = 0; i < 1025; ++i) out << "<S type=\"rect\" x=\"1\" y=\"1\" w=\"2\" h=\"2\"/>";
    out << "</VL>";
  }
  services.messages.clear();
  EXPECT_FALSE(object.ImportRVL(many));
  EXPECT_EQ(List(b).count(), 0);
  EXPECT_EQ(b->Undo()->Count(), steps);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"This file holds more layers, or more objects in one layer, than a document can hold "
                                  L"(1024 each): nothing was read from it.\n\n" + many);
}

// A file without objects adds nothing: no step, no edited mark, no message.
TEST_F(FormObjectTest, AnEmptyRvlRecordsNothing) {
  const std::wstring path = (tmp_.path() + "/empty.rvl").toStdWString();
  std::ofstream(tmp_.path().toStdString() + "/empty.rvl")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VL w=\"10\" h=\"10\"></VL>";
  Activate(b);
  b->Core()->SetEdited(false);
  const int steps = b->Undo()->Count();
  EXPECT_TRUE(object.ImportRVL(path));
  EXPECT_EQ(List(b).count(), 0);
  EXPECT_EQ(b->Undo()->Count(), steps);
  EXPECT_FALSE(b->Core()->Edited());
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(FormObjectTest, AnExportThatCannotBeWrittenReportsFailure) {
  AddRects(a, 1);
  Activate(a);
  EXPECT_FALSE(object.ExportRVL((tmp_.path() + "/missing/folder/x.rvl").toStdWString()));
  EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(FormObjectTest, DraggingTheTopRowDownReordersWithOneStep) {
  ShowThreeRowsOf(a);
  undoWindow.UpdateControl();
  EXPECT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
  const int steps = a->Undo()->Count();
  // Row 0 shows object 2; dropped on row 1 it goes below object 1.
  Mouse(QEvent::MouseMove, 100, 20);
  Mouse(QEvent::MouseButtonPress, 100, 20);
  Mouse(QEvent::MouseMove, 100, 45);
  Mouse(QEvent::MouseMove, 100, 62);
  Mouse(QEvent::MouseButtonRelease, 100, 62);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"2", L"1"}));
  EXPECT_EQ(a->Undo()->Count(), steps + 1);
  EXPECT_EQ(LastStep(a), "Vector (Insert)");
  EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled()) << "the undo window offers the step";
  Undo(a);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"1", L"2"}));
  Redo(a);
  EXPECT_EQ(Names(a), (std::vector<std::wstring>{L"0", L"2", L"1"}));
}

// The eyes and the order of the objects are saved with the document, though
// an eye keeps no undo step: a document just saved asks again before a
// close drops them. A click that only selects is no change.
TEST_F(FormObjectTest, ListEditsAskBeforeClosing) {
  ShowThreeRowsOf(a);
  struct Case {
    const char* what;
    int x, releaseY;
    bool asks;
  };
  const Case cases[] = {
      {"row clicked", 100, 20, false},
      {"eye switched", 10, 20, true},
      {"eye swept over two rows", 10, 62, true},
      {"row dragged", 100, 62, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a->Core()->SetEdited(false);
    a->Undo()->MarkSaved();
    Mouse(QEvent::MouseMove, c.x, 20);
    Mouse(QEvent::MouseButtonPress, c.x, 20);
    for (int y = 30; y <= c.releaseY; y += 16) Mouse(QEvent::MouseMove, c.x, y);
    Mouse(QEvent::MouseMove, c.x, c.releaseY);
    Mouse(QEvent::MouseButtonRelease, c.x, c.releaseY);
    services.messages.clear();
    services.answer = platform::MessageResult::Cancel;
    bool canClose = true;
    a->FormCloseQuery(canClose);
    EXPECT_EQ(canClose, !c.asks);
    EXPECT_EQ(services.messages.size(), c.asks ? 1u : 0u);
  }
}

// A press whose release went to another window (focus taken while the
// button was held, a pen lifted out of range): the moves that follow with
// no button held sweep no eye and drop no row, and a lost right release
// opens no pop-up.
TEST_F(FormObjectTest, ReleaseLostElsewhereEndsTheDrag) {
  ShowThreeRowsOf(a);
  neet::CDither& dither = main.System().Dither();
  dither.SetHalftoneInfo(60, 600);
  dither.SetType(neet::ditherHalftone);
  struct Case {
    const char* what;
    int x;
    Qt::MouseButton button;
    bool deactivate;  // else a move reporting the button up
  };
  const Case cases[] = {
      {"row drag, window deactivated", 100, Qt::LeftButton, true},
      {"row drag, release outside", 100, Qt::LeftButton, false},
      {"eye sweep, window deactivated", 10, Qt::LeftButton, true},
      {"eye sweep, release outside", 10, Qt::LeftButton, false},
      {"right button over a one-bit layer", 100, Qt::RightButton, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a->Core()->SetActive(0);
    const std::vector<std::wstring> names = Names(a);
    int index = 0;
    if (c.button == Qt::RightButton) a->Core()->AddLayer1(&index, false);
    a->Core()->SetActive(index);
    const int steps = a->Undo()->Count();
    Mouse(QEvent::MouseMove, c.x, 20);
    Mouse(QEvent::MouseButtonPress, c.x, 20, c.button);
    neet::CMangaLayer::VectorList& objects = a->Core()->LayerAt(0)->Vectors();
    std::vector<bool> visible;
    for (int i = 0; i < 3; ++i) visible.push_back(objects[i]->prop.visible);
    if (c.deactivate) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QApplication::sendEvent(object.ListHost()->Display(), &deactivate);
    }
    for (int y : {45, 62, 100, 62}) Mouse(QEvent::MouseMove, c.x, y, Qt::NoButton);
    EXPECT_FALSE(object.PopupMenu()->isVisible());
    a->Core()->SetActive(0);
    EXPECT_EQ(Names(a), names);
    EXPECT_EQ(a->Undo()->Count(), steps);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(objects[i]->prop.visible, visible[size_t(i)]) << i;
    // Qt's own late release changes nothing more.
    a->Core()->SetActive(index);
    Mouse(QEvent::MouseButtonRelease, c.x, 62, c.button);
    EXPECT_FALSE(object.PopupMenu()->isVisible());
    a->Core()->SetActive(0);
    EXPECT_EQ(Names(a), names);
    EXPECT_EQ(a->Undo()->Count(), steps);
  }
}

// A save or a filter pumps events while it runs: a press, a drag or a
// double click in the list, or a command of the window's menus, would
// change the document that the operation is writing. They wait, and once
// the operation has ended the same press works.
TEST_F(FormObjectTest, TheListAndItsCommandsWaitForALongOperation) {
  ShowThreeRowsOf(a);
  neet::CMangaLayer::VectorList& objects = List(a);
  const auto state = [&] {
    std::wstring s;
    for (int i = 0; i < objects.count(); ++i)
      s += objects[i]->prop.name + (objects[i]->prop.visible ? L"v" : L"-") + (objects.selected(i) ? L"* " : L" ");
    return s;
  };
  const std::wstring before = state();
  const int steps = a->Undo()->Count();
  a->Core()->SetEdited(false);
  const auto gesture = [&](int x, int y0, int y1) {
    Mouse(QEvent::MouseMove, x, y0);
    Mouse(QEvent::MouseButtonPress, x, y0);
    for (int y = y0; y <= y1; y += 16) Mouse(QEvent::MouseMove, x, y);
    Mouse(QEvent::MouseMove, x, y1);
    Mouse(QEvent::MouseButtonRelease, x, y1);
  };
  {
    neet::LongOperationScope saving(true);
    gesture(10, 20, 62);    // eye switched and swept
    gesture(100, 20, 62);   // row dragged
    gesture(100, 100, 100); // another row pressed
    // The second half of a double click on a row.
    Mouse(QEvent::MouseMove, 100, 60);
    Mouse(QEvent::MouseButtonDblClick, 100, 60);
    Mouse(QEvent::MouseButtonRelease, 100, 60);
    object.SelectInverseItemClick();
    object.ObjectDeleteItemClick();
  }
  EXPECT_EQ(state(), before);
  EXPECT_EQ(a->Undo()->Count(), steps);
  EXPECT_FALSE(a->Core()->Edited());
  gesture(100, 100, 100);
  EXPECT_TRUE(objects.selected(0)) << "once the operation ended";
  EXPECT_FALSE(objects.selected(2));
  // Gestures begun before the operation started go no further in it.
  for (int x : {10, 100}) {
    Mouse(QEvent::MouseMove, x, 20);
    Mouse(QEvent::MouseButtonPress, x, 20);
    const std::wstring held = state();
    {
      neet::LongOperationScope saving(true);
      Mouse(QEvent::MouseMove, x, 45);
      Mouse(QEvent::MouseMove, x, 62);
      Mouse(QEvent::MouseButtonRelease, x, 62);
    }
    EXPECT_EQ(state(), held) << x;
    EXPECT_EQ(a->Undo()->Count(), steps) << x;
  }
}

TEST_F(FormObjectTest, CaptionAndMenusFollowTheActiveLayer) {
  object.show();
  Activate(a);
  object.UpdateView();
  EXPECT_EQ(object.windowTitle(), QStringLiteral("Layer Information (Vector)"));
  EXPECT_TRUE(object.ObjectMenu()->menuAction()->isEnabled());
  int index = -1;
  a->Core()->AddLayer8(&index, false);
  a->Core()->SetActive(index);
  object.UpdateView();
  EXPECT_EQ(object.windowTitle(), QStringLiteral("Layer Information (Bitmap)"));
  EXPECT_FALSE(object.SelectMenu()->menuAction()->isEnabled());
  // The Object menu's items follow the layer when it opens.
  a->Core()->SetActive(0);
  AddRects(a, 1);
  Layer(a)->SetLocked(true);
  Q_EMIT object.ObjectMenu()->aboutToShow();
  EXPECT_FALSE(object.Item("ObjectDeleteItem")->isEnabled());
  EXPECT_TRUE(object.Item("ObjectExportItem")->isEnabled());
  EXPECT_FALSE(object.Item("ObjectImportFileItem")->isEnabled());
}

TEST_F(FormObjectTest, TheWatchTickFollowsTheActiveDocument) {
  // No update word comes with a switch of documents or layers: the watch
  // tick redraws the panel for them.
  object.show();
  int index = -1;
  b->Core()->AddLayer8(&index, false);
  b->Core()->SetActive(index);
  Activate(a);
  object.WatchTick();
  EXPECT_EQ(object.windowTitle(), QStringLiteral("Layer Information (Vector)"));
  Activate(b);
  object.WatchTick();
  EXPECT_EQ(object.windowTitle(), QStringLiteral("Layer Information (Bitmap)"));
  Activate(a);
  object.WatchTick();
  EXPECT_EQ(object.windowTitle(), QStringLiteral("Layer Information (Vector)"));
}

TEST_F(FormObjectTest, RightReleaseOverAOneBitLayerOffersTheScreenLines) {
  object.resize(260, 400);
  object.show();
  Activate(a);
  neet::CDither& dither = main.System().Dither();
  dither.SetHalftoneInfo(60, 600);
  dither.SetType(neet::ditherHalftone);
  int index = -1;
  a->Core()->AddLayer8(&index, false);
  a->Core()->SetActive(index);
  Mouse(QEvent::MouseMove, 50, 50);
  Mouse(QEvent::MouseButtonPress, 50, 50, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, 50, 50, Qt::RightButton);
  EXPECT_FALSE(object.PopupMenu()->isVisible()) << "not over an 8-bit layer";
  a->Core()->AddLayer1(&index, false);
  a->Core()->SetActive(index);
  Mouse(QEvent::MouseButtonPress, 50, 50, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, 50, 50, Qt::RightButton);
  EXPECT_TRUE(object.PopupMenu()->isVisible());
  EXPECT_TRUE(object.Item("L60Item")->isChecked());
  EXPECT_FALSE(object.Item("L80Item")->isChecked());
  object.PopupMenu()->hide();
  object.Item("L30Item")->trigger();
  EXPECT_EQ(dither.ScreenLines(), 30);
}

TEST_F(FormObjectTest, SettingsAndDefaultPlace) {
  TFormObject fresh(&main);
  fresh.FormCreate(neet::CConfigFile{});
  EXPECT_TRUE(fresh.Shown());
  EXPECT_EQ(platform::OuterGeometry(&fresh).size(), QSize(TFormObject::kDefaultWidth, TFormObject::kDefaultHeight));
  neet::CConfigFile store;
  fresh.move(40, 50);
  fresh.SaveConfig(store);
  fresh.close();
  EXPECT_FALSE(fresh.Shown());
  neet::CConfigFile hidden;
  fresh.SaveConfig(hidden);
  bool visible = true;
  ASSERT_TRUE(neet::ConfigGetBool(hidden, "ObjectWindow", "Visible", visible));
  EXPECT_FALSE(visible);
  // "Left" without "Visible" shows the window.
  neet::CConfigFile leftOnly;
  neet::ConfigSetNum(leftOnly, "ObjectWindow", "Left", 40);
  TFormObject placed(&main);
  placed.FormCreate(leftOnly);
  EXPECT_TRUE(placed.Shown());
  EXPECT_TRUE(placed.isVisible());
}

}  // namespace
