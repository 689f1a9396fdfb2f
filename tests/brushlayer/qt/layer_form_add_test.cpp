// The layer window's layer-level commands over a real document, input hub
// and undo history: the adds and their undo names, refusals during a free
// transform and at 1024 layers, the remove question, importing packed
// documents and images by name, menu and drop, the property dialog of a
// double click that straddles two rows, the halftone dialog's commit and
// restore, the custom presets through their dialog and menus, and undo
// and redo of the commands and of dragged rows giving back the layers, their
// folders and the active layer.
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/document/manga_core.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/brush/manga_tool.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_vector_text.h"
#include "engine/image/image32.h"
#include "engine/document/text/font_list.h"
#include "engine/files/zri_single_file.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_floating.h"
#include "tests/panels/layer_list_fixture.h"

#include <gtest/gtest.h>

#include "tests/support/language_scope.h"
#include "tests/support/point_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/brushlayer/form_custom_layer.h"
#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "app/objects/form_object_text.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_undo.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/pasted_names.h"
#include "tests/view/view_fixture.h"
#include "tests/windows/shell_fixture.h"

namespace {

using neet::layer_list_test::LayerListDocument;
namespace L = neet::layer_list_test;
using platform::ModalDialog;
namespace fs = std::filesystem;

class AddDocument : public StubDocumentWindow {
 public:
  AddDocument() { hub.Initialize(&d.view, &neet::MangaTool(), &d.undo, &control, nullptr); }
  neet::CMangaEvent* Hub() override { return &hub; }
  neet::CMangaEngine* Engine() override { return &d.doc; }
  neet::CMangaView* View() override { return &d.view; }
  neet::CMangaUndo* Undo() override { return &d.undo; }
  bool CanUndo() override { return d.undo.CanUndo(); }
  void AddImage(const wchar_t* path) override {
    images.push_back(path);
    if (!readsImages) return;
    // As the document window does with a picture it could read.
    neet::CImage32 picture;
    picture.Resize(8, 8);
    neet::EventAddImage(&hub, picture, "Add 32bpp Image");
  }
  std::string LastStep() const {
    const neet::TUndoData* step = d.undo.NextUndo();
    return step ? step->name : std::string();
  }
  void UndoOnce() { neet::UndoRedoAct(neet::undoModeUndo, nullptr, &d.doc, &d.view, &d.undo, nullptr); }
  void RedoOnce() { neet::UndoRedoAct(neet::undoModeRedo, nullptr, &d.doc, &d.view, &d.undo, nullptr); }

  LayerListDocument d;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
  std::vector<std::wstring> images;
  bool readsImages = false;
};

// What a user sees of a layer: its place, folder and properties.
struct SeenLayer {
  std::wstring name;
  int parent = -1;
  int mode = 0;
  int alpha = 0;
  bool clipping = false;
  bool masking = false;
  int halftone = 0;
  int lines = 0;
  int type = 0;
  uint32_t colour = 0;
  bool operator==(const SeenLayer&) const = default;
};

std::vector<SeenLayer> SeenLayers(neet::CMangaEngine& doc) {
  std::vector<SeenLayer> seen;
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const neet::CMangaLayer* l = doc.LayerAt(i);
    seen.push_back({l->Name(), l->ParentID(), int(l->Mode()), int(l->Alpha()), l->Clipping(), l->Masking(),
                    int(l->HalftoneType()), l->HalftoneLine(), int(l->Type()),
                    uint32_t(l->Color().a) << 24 | uint32_t(l->Color().r) << 16 | uint32_t(l->Color().g) << 8 |
                        l->Color().b});
  }
  return seen;
}

using window_test::AnsweringServices;

class FakeDialogs : public platform::FileDialogService {
 public:
  bool OpenFiles(platform::WindowHandle, platform::FileOpenRequest& request, std::vector<std::wstring>& files) override {
    filter = request.filter;
    if (answer.empty()) return false;
    files = {answer};
    return true;
  }
  bool SaveFile(platform::WindowHandle, platform::FileSaveRequest&, std::wstring&) override { return false; }
  std::wstring answer;
  std::wstring filter;
};

class LayerFormAddTest : public ::testing::Test {
 protected:
  LayerFormAddTest() : installed(shell, services) {
    locale = neet::g_mangaLocale;
    neet::g_mangaLocale = neet::ML_ENGLISH;
    shell.document = &doc;
    FormLayer = &form;
    FormLayerProperty = &property;
    FormLayerHalftone = &halftone;
    FormCustomLayer = &custom;
    platform::InstallFileDialogs(&dialogs);
    form.ReleaseLostCheck = false;
    form.FormCreate(neet::CConfigFile{});
    folder = fs::temp_directory_path() / ("layer_form_add_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  ~LayerFormAddTest() override {
    ModalDialog::SetModalAnswer({});
    platform::InstallFileDialogs(nullptr);
    FormCustomLayer = nullptr;
    FormLayerHalftone = nullptr;
    FormLayerProperty = nullptr;
    FormLayer = nullptr;
    neet::g_mangaLocale = locale;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // A packed document of `layers` 32-bit layers of 64 × 64.
  std::wstring WritePacked(const char* name, int layers) {
    neet::CMangaSystem system;
    neet::CMangaEngine source(nullptr, &system);
    EXPECT_TRUE(source.Initialize(64, 64));
    for (int i = 0; i < layers; ++i) neet::testing_flatten::Append(source, neet::layerType32, 500 + i);
    const std::wstring path = (folder / name).wstring();
    EXPECT_TRUE(neet::SaveZRPProject(&source, path, true, nullptr));
    return path;
  }

  // Runs a command on the active layer `active`, then checks that one undo
  // returns the document and its active layer as they were.
  void ExpectUndoRestores(int active, const std::function<void()>& command) {
    SCOPED_TRACE(testing::Message() << "command " << ++commands << " on layer " << active);
    doc.d.doc.SetActive(active);
    const std::vector<SeenLayer> before = SeenLayers(doc.d.doc);
    const bool could = doc.d.undo.CanUndo();
    command();
    ASSERT_TRUE(doc.d.undo.CanUndo());
    const std::vector<SeenLayer> after = SeenLayers(doc.d.doc);
    const int activeAfter = doc.d.doc.ActiveIndex();
    doc.UndoOnce();
    EXPECT_EQ(SeenLayers(doc.d.doc), before);
    EXPECT_EQ(doc.d.doc.ActiveIndex(), active);
    EXPECT_EQ(doc.d.undo.CanUndo(), could);
    // Redo gives the command's result back, its active layer included.
    doc.RedoOnce();
    EXPECT_EQ(SeenLayers(doc.d.doc), after);
    EXPECT_EQ(doc.d.doc.ActiveIndex(), activeAfter);
    doc.UndoOnce();
  }

  // A row dragged by its name from one list height to another.
  void Drag(int fromY, int toY) {
    QWidget* area = form.ListHost()->Display();
    auto send = [&](QEvent::Type type, int y) {
      const QPointF local(120, y);
      const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(type, local, area->mapToGlobal(local), button, held, Qt::NoModifier);
      QApplication::sendEvent(area, &event);
    };
    send(QEvent::MouseMove, fromY);
    send(QEvent::MouseButtonPress, fromY);
    send(QEvent::MouseMove, (fromY + toY) / 2);
    send(QEvent::MouseMove, toY);
    send(QEvent::MouseButtonRelease, toY);
  }

  int commands = 0;

  int locale = 0;
  window_test::FakeShell shell;
  AnsweringServices services;
  window_test::Installed installed;
  FakeDialogs dialogs;
  AddDocument doc;
  TFormLayerProperty property;
  TFormLayerHalftone halftone;
  TFormCustomLayer custom;
  TFormLayer form{nullptr};
  fs::path folder;
};

TEST_F(LayerFormAddTest, AddsRecordTheirStepsAndRefuseDuringATransform) {
  struct Case {
    void (TFormLayer::*add)();
    const char* step;
    neet::TLayerType kind;
  };
  const Case cases[] = {
      {&TFormLayer::AddLayer1, "Layer Add (1bpp)", neet::layerType1},
      {&TFormLayer::AddLayer8, "Layer Add (8bpp)", neet::layerType8},
      {&TFormLayer::AddLayer32, "Layer Add (32bpp)", neet::layerType32},
      {&TFormLayer::AddLayerVector, "Layer Add (Vector)", neet::layerTypeVector},
      {&TFormLayer::AddLayerFolder, "Layer Add (Folder)", neet::layerTypeFolder},
  };
  for (const Case& c : cases) {
    const int count = doc.d.doc.LayerNum();
    shell.broadcasts = 0;
    (form.*c.add)();
    EXPECT_EQ(doc.d.doc.LayerNum(), count + 1);
    EXPECT_EQ(doc.LastStep(), c.step);
    EXPECT_EQ(doc.d.doc.ActiveLayer()->Type(), c.kind);
    EXPECT_EQ(shell.broadcasts & 0xAA0, 0xAA0);
  }
  // A pending free transform: no add, duplicate, removal or import.
  doc.d.view.floating->transformMode = true;
  const int count = doc.d.doc.LayerNum();
  const std::string step = doc.LastStep();
  form.AddLayer32();
  form.OnDuplicate();
  form.RemoveLayer(false);
  form.AddLayerFile(L"/tmp/a.png");
  form.AddCustomLayer(0);
  EXPECT_EQ(doc.d.doc.LayerNum(), count);
  EXPECT_EQ(doc.LastStep(), step);
  EXPECT_TRUE(doc.images.empty());
  form.LayerItemClick();
  EXPECT_FALSE(form.LayerMenu()->findChild<QAction*>("LayerAdd32Item")->isEnabled());
  EXPECT_FALSE(form.LayerMenu()->findChild<QAction*>("LayerCopyItem")->isEnabled());
  doc.d.view.floating->transformMode = false;
  form.LayerItemClick();
  EXPECT_TRUE(form.LayerMenu()->findChild<QAction*>("LayerAdd32Item")->isEnabled());
}

// The buttons, the presets and the dialogs record steps that the undo
// window must offer at once (nothing else refreshes it for them), and each
// leaves the document edited, so that closing it asks to save.
TEST_F(LayerFormAddTest, EveryStepEnablesTheUndoButtonAndEditsTheDocument) {
  TFormUndo undoWindow(nullptr);
  FormUndo = &undoWindow;
  form.CustomLayers()[0].name = L"Inks";
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string step;
  };
  const Case cases[] = {
      {"add button", [&] { form.SpeedButton(0)->click(); }, "Layer Add (1bpp)"},
      {"remove button", [&] { form.SpeedButtonRemove()->click(); }, "Layer (Delete)"},
      {"duplicate", [&] { form.OnDuplicate(); }, "Layer (Copy)"},
      {"packed document", [&] { form.AddLayerFile(WritePacked("more.zrp", 1)); }, "Import Layers"},
      {"picture",
       [&] {
         doc.readsImages = true;
         form.AddLayerFile(L"/pictures/photo.png");
         doc.readsImages = false;
       },
       "Add 32bpp Image"},
      {"preset", [&] { form.AddCustomLayer(0); }, "Layer Add"},
      {"property dialog",
       [&] {
         ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalOk; });
         form.PopupProp(L::kTone);
       },
       "Layer Property"},
      {"halftone dialog",
       [&] {
         ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalOk; });
         form.PopupHalftone(L::kTone);
       },
       "Layer Property (Halftone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.d.undo.Clear();
    undoWindow.UpdateControl();
    ASSERT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
    doc.d.doc.SetEdited(false);
    c.act();
    EXPECT_EQ(doc.LastStep(), c.step);
    EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
    EXPECT_TRUE(doc.d.doc.Edited());
  }
  FormUndo = nullptr;
}

TEST_F(LayerFormAddTest, RemoveButtonAsksWithTheNameAndCancelKeepsTheLayer) {
  const int count = doc.d.doc.LayerNum();
  services.answer = platform::MessageResult::Cancel;
  form.SpeedButtonRemove()->click();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"Proceed to delete the layer?\n\nTop"), std::wstring::npos);
  EXPECT_EQ(doc.d.doc.LayerNum(), count);
  services.answer = platform::MessageResult::Ok;
  form.SpeedButtonRemove()->click();
  EXPECT_EQ(doc.d.doc.LayerNum(), count - 1);
  EXPECT_EQ(doc.LastStep(), "Layer (Delete)");
  // The menu's removal asks nothing; a locked layer stays.
  doc.d.doc.SetActive(L::kBase);
  doc.d.At(L::kBase)->SetLocked(true);
  form.OnDelete();
  EXPECT_EQ(doc.d.doc.LayerNum(), count - 1);
  EXPECT_EQ(services.messages.size(), 2u);
  form.LayerItemClick();
  EXPECT_FALSE(form.LayerMenu()->findChild<QAction*>("LayerDeleteItem")->isEnabled());
  EXPECT_FALSE(form.LayerMenu()->findChild<QAction*>("LayerPropertyItem")->isEnabled());
}

// While a fill or a long operation holds the edit lock the delete would be
// refused: the button asks nothing rather than a question whose OK does
// nothing.
TEST_F(LayerFormAddTest, RemoveButtonAsksNothingWhileAnotherEditHoldsTheLock) {
  const int count = doc.d.doc.LayerNum();
  const std::string step = doc.LastStep();
  {
    neet::CEventLockScope other;
    form.SpeedButtonRemove()->click();
  }
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(doc.d.doc.LayerNum(), count);
  EXPECT_EQ(doc.LastStep(), step);
  form.SpeedButtonRemove()->click();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(doc.d.doc.LayerNum(), count - 1);
}

// A name pasted from a whole page: the question shows its start, cut short
// enough that the box and its buttons stay on the screen; the answer still
// removes that layer.
TEST_F(LayerFormAddTest, RemoveQuestionCutsAPageLongName) {
  const std::wstring page = std::wstring(200, L'\x3042') + std::wstring(32567, L'w');
  doc.d.At(L::kTop)->SetName(page);
  const int count = doc.d.doc.LayerNum();
  form.SpeedButtonRemove()->click();
  ASSERT_EQ(services.messages.size(), 1u);
  const std::wstring& text = services.messages[0];
  EXPECT_NE(text.find(L"Proceed to delete the layer?\n\n" + page.substr(0, 100) + L"\u2026"), std::wstring::npos);
  EXPECT_LT(text.size(), 200u);
  EXPECT_EQ(doc.d.doc.LayerNum(), count - 1);
  EXPECT_NE(doc.d.At(doc.d.doc.LayerNum() - 1)->Name(), page);
}

// A locked folder holds its members as their own lock would: the Layer menu
// neither removes them nor opens their properties; unlocked, it does both.
TEST_F(LayerFormAddTest, LayersInALockedFolderAreNeitherRemovedNorOpened) {
  auto item = [&](const char* name) { return form.LayerMenu()->findChild<QAction*>(name); };
  const std::vector<SeenLayer> before = SeenLayers(doc.d.doc);
  doc.d.At(L::kFolder)->SetLocked(true);
  for (int member : {L::kInner, L::kClip}) {
    SCOPED_TRACE(member);
    doc.d.doc.SetActive(member);
    form.LayerItemClick();
    EXPECT_FALSE(item("LayerDeleteItem")->isEnabled());
    EXPECT_FALSE(item("LayerPropertyItem")->isEnabled());
    int opened = 0;
    ModalDialog::SetModalAnswer([&](ModalDialog&) { return ++opened, platform::kModalOk; });
    item("LayerDeleteItem")->trigger();
    item("LayerPropertyItem")->trigger();
    form.OnDelete();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(SeenLayers(doc.d.doc), before);
    EXPECT_FALSE(doc.d.undo.CanUndo());
  }
  doc.d.At(L::kFolder)->SetLocked(false);
  doc.d.doc.SetActive(L::kInner);
  form.LayerItemClick();
  EXPECT_TRUE(item("LayerDeleteItem")->isEnabled());
  EXPECT_TRUE(item("LayerPropertyItem")->isEnabled());
  item("LayerDeleteItem")->trigger();
  EXPECT_EQ(doc.d.doc.LayerNum(), L::kRows - 1);
  EXPECT_EQ(doc.LastStep(), "Layer (Delete)");
}

TEST_F(LayerFormAddTest, FilesByTheirOwnNamesExtension) {
  const std::wstring packed = WritePacked("a.ZRP", 2);
  const int count = doc.d.doc.LayerNum();
  form.AddLayerFile(packed);
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 2);
  EXPECT_EQ(doc.LastStep(), "Import Layers");
  EXPECT_EQ(doc.d.doc.Width(), 64);
  fs::create_directories(folder / "x.zrp");
  const std::wstring inFolder = (folder / "x.zrp" / "c.png").wstring();
  form.AddLayerFile(L"/pictures/b.png");
  form.AddLayerFile(inFolder);
  EXPECT_EQ(doc.images, (std::vector<std::wstring>{L"/pictures/b.png", inFolder}));
  // A damaged packed document: a message naming it and no step.
  const std::wstring damaged = (folder / "d.zrp").wstring();
  { std::ofstream(fs::path(damaged), std::ios::binary) << "zripack but nothing else"; }
  const std::string step = doc.LastStep();
  {
    neet::LanguageScope chinese(neet::ML_CHINESE);
    form.AddLayerFile(damaged);
  }
  EXPECT_EQ(doc.LastStep(), step);
  ASSERT_FALSE(services.messages.empty());
  EXPECT_NE(services.messages.back().find(damaged), std::wstring::npos);
  EXPECT_NE(services.messages.back().find(L"未能读取文件"), std::wstring::npos) << "in the interface language";
  // The menu's chooser offers packed documents only.
  dialogs.answer = packed;
  form.LayerAddFileItemClick();
  EXPECT_EQ(dialogs.filter, L"zarnip+ (*.zrp)|*.zrp");
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 4);
}

// A packed document whose header is sound but whose body fails to read, or
// that holds no layers: what it added is taken back out, no step is left
// that would change nothing, the unsaved mark stays as it was and a message
// names the file.
TEST_F(LayerFormAddTest, AnImportThatFailsAfterTheHeaderLeavesNoTrace) {
  // A 32-bit layer below a vector layer, so that the first is read whole
  // before the second can fail.
  neet::CMangaSystem system;
  neet::CMangaEngine source(nullptr, &system);
  ASSERT_TRUE(source.Initialize(64, 64));
  neet::testing_flatten::Paint(neet::testing_flatten::Append(source, neet::layerType32, 500), 64, 64, 0xff204060u);
  neet::testing_flatten::Append(source, neet::layerTypeVector, 501);
  const fs::path sound = folder / "sound.zrp";
  ASSERT_TRUE(neet::SaveZRPProject(&source, sound.wstring(), true, nullptr));
  std::string bytes;
  {
    std::ifstream in(sound, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto packedBytes = [](std::string& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[size_t(16 + k)] = char(uint8_t(v >> (8 * k)));
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"a later layer's record damaged",
       [](std::string& b) {
         const size_t at = b.find("vectorCount=\"0\"");
         ASSERT_NE(at, std::string::npos);
         b[at + 13] = 'x';
       }},
      {"the pixel part cut short, its length in the header to match",
       [&](std::string& b) {
         const uint32_t packed = uint32_t(uint8_t(b[16])) | uint32_t(uint8_t(b[17])) << 8 |
                                 uint32_t(uint8_t(b[18])) << 16 | uint32_t(uint8_t(b[19])) << 24;
         ASSERT_GT(packed, 16u);
         b.resize(b.size() - 16);
         packedBytes(b, packed - 16);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    c.damage(damaged);
    const std::wstring path = (folder / "damaged.zrp").wstring();
    { std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc) << damaged; }
    ASSERT_TRUE(neet::IsValidZRPFile(path)) << "the header check lets it through";
    doc.d.undo.MarkSaved();
    doc.d.doc.SetEdited(false);
    const std::vector<SeenLayer> before = SeenLayers(doc.d.doc);
    const int active = doc.d.doc.ActiveIndex();
    const int edits = doc.d.undo.EditCount();
    const size_t messages = services.messages.size();
    form.AddLayerFile(path);
    EXPECT_EQ(SeenLayers(doc.d.doc), before);
    EXPECT_EQ(doc.d.doc.ActiveIndex(), active);
    EXPECT_EQ(doc.d.undo.EditCount(), edits) << "no step";
    EXPECT_FALSE(doc.d.undo.PushedSinceSaved());
    EXPECT_FALSE(doc.d.doc.Edited());
    ASSERT_EQ(services.messages.size(), messages + 1);
    EXPECT_NE(services.messages.back().find(path), std::wstring::npos);
  }
  // A sound file without layers adds nothing either, and says so.
  {
    SCOPED_TRACE("no layers");
    doc.d.doc.SetEdited(false);
    const std::vector<SeenLayer> before = SeenLayers(doc.d.doc);
    const int edits = doc.d.undo.EditCount();
    const size_t messages = services.messages.size();
    form.AddLayerFile(WritePacked("empty.zrp", 0));
    EXPECT_EQ(SeenLayers(doc.d.doc), before);
    EXPECT_EQ(doc.d.undo.EditCount(), edits) << "no step";
    EXPECT_FALSE(doc.d.doc.Edited());
    ASSERT_EQ(services.messages.size(), messages + 1);
    EXPECT_NE(services.messages.back().find(L"The file holds no layers to add."), std::wstring::npos);
  }
  // The sound file still imports as one step that undo takes back.
  const std::vector<SeenLayer> before = SeenLayers(doc.d.doc);
  form.AddLayerFile(sound.wstring());
  EXPECT_EQ(doc.d.doc.LayerNum(), int(before.size()) + 2);
  EXPECT_EQ(doc.LastStep(), "Import Layers");
  EXPECT_TRUE(doc.d.undo.Changed());
  doc.UndoOnce();
  EXPECT_EQ(SeenLayers(doc.d.doc), before);
}

// Texts of a packed document of another resolution are drawn for the
// document they join, as large in points as they were; of the same
// resolution they keep their drawing.
TEST_F(LayerFormAddTest, ImportedTextsAreDrawnForTheDocumentsResolution) {
  neet::CMangaEngine& into = doc.d.doc;
  ASSERT_EQ(into.Dpi(), 600);
  auto width = [](const neet::CMangaEngine& engine) {
    const neet::CMangaLayer* layer = engine.LayerAt(engine.LayerNum() - 1);
    return layer->Vectors().count() == 1 ? layer->Vectors()[0]->ContentWidth() : -1;
  };
  for (int dpi : {150, 600}) {
    SCOPED_TRACE(testing::Message() << "a file at " << dpi << " dpi");
    neet::CMangaSystem system;
    neet::CMangaEngine source(nullptr, &system);
    ASSERT_TRUE(source.Initialize(64, 64));
    source.SetDpi(dpi);
    // A text layer below the vector layer.
    neet::CMangaLayer* textLayer = neet::testing_flatten::Append(source, neet::layerTypeText, 499);
    textLayer->Text().AddLine(L"Hi");
    textLayer->Text().size = 12;
    textLayer->Text().face = L"DejaVu Sans";
    neet::UpdateText(textLayer, textLayer->Text());
    neet::CMangaLayer* layer = neet::testing_flatten::Append(source, neet::layerTypeVector, 500);
    point_text::Add(source, layer);
    const int drawnInFile = width(source);
    const std::wstring path = (folder / "text.zrp").wstring();
    ASSERT_TRUE(neet::SaveZRPProject(&source, path, true, nullptr));
    form.AddLayerFile(path);
    ASSERT_EQ(doc.LastStep(), "Import Layers");
    point_text::ExpectDrawnFor(*into.LayerAt(into.LayerNum() - 1)->Vectors()[0], into);
    neet::CMangaLayer& importedLayer = *into.LayerAt(into.LayerNum() - 2);
    ASSERT_EQ(importedLayer.Type(), neet::layerTypeText);
    neet::CImage32 freshLayer;
    importedLayer.Text().UpdateImage(&freshLayer, 600);
    EXPECT_EQ(importedLayer.Image32().Width(), freshLayer.Width());
    EXPECT_EQ(importedLayer.Image32().Height(), freshLayer.Height());
    // The layer's thumbnail shows the text as drawn here.
    point_text::ExpectThumbnailCurrent(*into.LayerAt(into.LayerNum() - 1));
    if (dpi == 600) EXPECT_EQ(width(into), drawnInFile) << "kept as drawn";
    else EXPECT_GT(width(into), drawnInFile);
    // Undo takes the layer out; redo brings it back as drawn here.
    const int shown = width(into);
    doc.UndoOnce();
    doc.RedoOnce();
    EXPECT_EQ(width(into), shown);
  }
}

TEST_F(LayerFormAddTest, ImportStopsAtTheLayerLimit) {
  while (doc.d.doc.LayerNum() < 1020) neet::testing_flatten::Append(doc.d.doc, neet::layerTypeFolder, 2000 + doc.d.doc.LayerNum());
  // A file whose layers do not all fit adds none of them (part of it would
  // pass for the whole file), records no step and says why.
  const std::string first = doc.LastStep();
  doc.d.doc.SetEdited(false);
  services.messages.clear();
  form.AddLayerFile(WritePacked("five.zrp", 5));
  EXPECT_EQ(doc.d.doc.LayerNum(), 1020);
  EXPECT_EQ(doc.d.doc.LayerAt(1019)->ID(), 3019);
  EXPECT_EQ(doc.LastStep(), first);
  EXPECT_FALSE(doc.d.doc.Edited());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"Nothing was added: the document cannot hold all the layers of the file"),
            std::wstring::npos);
  // One that fits comes in whole.
  form.AddLayerFile(WritePacked("four.zrp", 4));
  EXPECT_EQ(doc.d.doc.LayerNum(), 1024);
  EXPECT_EQ(doc.LastStep(), "Import Layers");
  form.AddLayer32();
  EXPECT_EQ(doc.d.doc.LayerNum(), 1024);
  // Full: another file adds nothing, records no step that changes nothing,
  // leaves the unsaved mark alone, and says why.
  const std::string step = doc.LastStep();
  doc.d.doc.SetEdited(false);
  services.messages.clear();
  form.AddLayerFile(WritePacked("one.zrp", 1));
  EXPECT_EQ(doc.d.doc.LayerNum(), 1024);
  EXPECT_EQ(doc.LastStep(), step);
  EXPECT_FALSE(doc.d.doc.Edited());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"Nothing was added: the document already has the most layers it can hold."),
            std::wstring::npos);
}

TEST_F(LayerFormAddTest, DropsEveryLocalFileInOrder) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/p/one.png"), QUrl("https://example.com/x.png"), QUrl::fromLocalFile("/p/two.bmp"),
                QUrl::fromLocalFile("/p/three.jpg")});
  // As the window system delivers a drop: the drag enters first (a drop
  // without one never reaches the window).
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_EQ(doc.images, (std::vector<std::wstring>{L"/p/one.png", L"/p/two.bmp", L"/p/three.jpg"}));
  // A save or export pumps events while it runs, before its progress
  // window shows too: a drop then would change the document under it.
  {
    neet::LongOperationScope saving(true);
    QDragEnterEvent enters(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enters);
    QDropEvent during(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &during);
  }
  EXPECT_EQ(doc.images.size(), 3u);
  shell.document = nullptr;
  QApplication::sendEvent(&form, &enter);
  QDropEvent again(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &again);
  EXPECT_EQ(doc.images.size(), 3u);
}

TEST_F(LayerFormAddTest, PropertiesOfTheRowTheyOpenForOnlyAndUndoOfIt) {
  // The first press made Top active; the double click names Tone.
  doc.d.doc.SetActive(L::kTop);
  const neet::TMangaLayerProp top = doc.d.At(L::kTop)->Prop();
  const neet::TMangaLayerProp tone = doc.d.At(L::kTone)->Prop();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    property.ComboBoxMode()->setCurrentIndex(1);
    Q_EMIT property.ComboBoxMode()->activated(1);
    property.EditName()->setText(QStringLiteral("Tone 2"));
    property.ComboBoxHalftoneLine()->setEditText(QStringLiteral("45"));
    return platform::kModalOk;
  });
  form.PopupProp(L::kTone);
  EXPECT_EQ(doc.d.doc.ActiveIndex(), int(L::kTone));
  EXPECT_EQ(doc.LastStep(), "Layer Property");
  neet::CMangaLayer* layer = doc.d.At(L::kTone);
  EXPECT_EQ(layer->Name(), L"Tone 2");
  EXPECT_EQ(layer->Mode(), neet::layerModeMul);
  EXPECT_EQ(layer->HalftoneLine(), 45);
  EXPECT_EQ(doc.d.At(L::kTop)->Mode(), top.mode);
  doc.UndoOnce();
  EXPECT_EQ(doc.d.At(L::kTone)->Name(), tone.name);
  EXPECT_EQ(doc.d.At(L::kTone)->Mode(), tone.mode);
  EXPECT_EQ(doc.d.At(L::kTone)->HalftoneLine(), tone.halftoneLine);
  EXPECT_EQ(doc.d.At(L::kTop)->Name(), top.name);

  // Cancel puts every live change back and records nothing; bad line
  // text on OK keeps the screen.
  const std::string step = doc.LastStep();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    property.ComboBoxMode()->setCurrentIndex(4);
    Q_EMIT property.ComboBoxMode()->activated(4);
    return platform::kModalCancel;
  });
  form.PopupProp(L::kTone);
  EXPECT_EQ(doc.d.At(L::kTone)->Mode(), tone.mode);
  EXPECT_EQ(doc.LastStep(), step);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    property.ComboBoxHalftoneLine()->setEditText(QStringLiteral("abc"));
    return platform::kModalOk;
  });
  form.PopupProp(L::kTone);
  EXPECT_EQ(doc.d.At(L::kTone)->HalftoneLine(), tone.halftoneLine);
  EXPECT_EQ(doc.d.At(L::kTone)->HalftoneType(), tone.halftoneType);
}

// The dialog shows the edge effect for colour layers only: OK on any other
// kind, with only the name changed, keeps the effect the layer holds (it
// comes back into use when the layer is converted to colour again).
TEST_F(LayerFormAddTest, PropertiesOkKeepsTheEffectTheDialogDoesNotShow) {
  neet::CMangaLayer* bits = neet::testing_flatten::Append(doc.d.doc, neet::layerType1, 20);
  neet::CMangaLayer* vector = neet::testing_flatten::Append(doc.d.doc, neet::layerTypeVector, 21);
  const std::pair<const char*, neet::CMangaLayer*> layers[] = {
      {"grey", doc.d.At(L::kTone)}, {"monochrome", bits}, {"vector", vector}, {"folder", doc.d.At(L::kFolder)}};
  for (const auto& [what, layer] : layers) {
    SCOPED_TRACE(what);
    layer->SetEffectType(neet::layerEffectWcEdge2);
    layer->SetEffectWcPixel(7);
    layer->SetEffectWcAlpha(100);
    neet::TMangaLayerProp expected = layer->Prop();
    expected.name = L"Renamed";
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      property.EditName()->setText(QStringLiteral("Renamed"));
      return platform::kModalOk;
    });
    int index = 0;
    while (doc.d.At(index) != layer) ++index;
    form.PopupProp(index);
    ASSERT_EQ(doc.LastStep(), "Layer Property");
    EXPECT_EQ(layer->Name(), expected.name);
    EXPECT_EQ(layer->EffectType(), expected.effectType);
    EXPECT_EQ(layer->EffectWcPixel(), expected.wcEdgePixel);
    EXPECT_EQ(layer->EffectWcAlpha(), expected.wcEdgeAlpha);
    EXPECT_EQ(layer->AA(), expected.aa);
    EXPECT_EQ(layer->Mode(), expected.mode);
    EXPECT_EQ(layer->Alpha(), expected.alpha);
  }
}

// A name is one line: text pasted with line breaks (a line copied whole, a
// paragraph) names the layer on one line, as the field showed it, and the
// undo brings the old name back.
TEST_F(LayerFormAddTest, PastedLineBreaksDoNotEnterTheLayerName) {
  struct Case {
    const char* pasted;
    const wchar_t* name;
  };
  const Case cases[] = {
      {"Line one\nLine two", L"Line one Line two"},
      {"Line one\r\nLine two\r\n", L"Line one Line two"},
      {"\nInk\r\r\nwork\n\n", L"Ink work"},
      {"  Spaced  ", L"  Spaced  "},
      {"Cell\tnext", L"Cell next"},
  };
  neet::CMangaLayer* layer = doc.d.At(L::kTone);
  const std::wstring before = layer->Name();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
      property.EditName()->selectAll();
      property.EditName()->paste();
      return platform::kModalOk;
    });
    form.PopupProp(L::kTone);
    EXPECT_EQ(layer->Name(), c.name);
    doc.UndoOnce();
    EXPECT_EQ(layer->Name(), before);
  }
}

// Preset names pasted into the capture dialog are kept on one line and read
// back the same from the settings file, with every slot after them whole.
TEST_F(LayerFormAddTest, PastedPresetNamesReadBackFromTheSettingsFile) {
  const std::vector<testing_support::PastedName> cases = testing_support::PastedNames();

  doc.d.doc.SetActive(L::kTone);
  for (const testing_support::PastedName& c : cases) {
    QApplication::clipboard()->setText(c.pasted);
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      custom.EditName()->selectAll();
      custom.EditName()->paste();
      return platform::kModalOk;
    });
    form.LayerAddCustomCurrentItemClick();
  }
  neet::CConfigFile saved;
  form.SaveConfig(saved);
  testing_support::TempDir dir;
  const std::wstring path = (dir.path() / "config.xml").wstring();
  ASSERT_TRUE(saved.Save(path));
  neet::CConfigFile read;
  ASSERT_TRUE(read.Open(path));
  TFormLayer reread(nullptr);
  reread.FormCreate(read);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(neet::ToQString(reread.CustomLayers()[i].name), cases[i].kept);
    EXPECT_EQ(reread.CustomLayers()[i].type, 1);
  }
}

TEST_F(LayerFormAddTest, HalftoneDialogCommitsAgainstTheSavedScreen) {
  neet::CMangaLayer* tone = doc.d.At(L::kTone);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) tone->Image8().PixelSet(x, y, neet::TBpp8(uint8_t(x * 4)));
  tone->OnUpdate();
  auto toneImage = [&] {
    std::vector<int> bits;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) bits.push_back(tone->Image1().PixelGet(x, y).v);
    return bits;
  };
  const auto before = toneImage();
  // Cancel after a live change: the old screen is back.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    halftone.ComboBoxHalftoneType()->setCurrentIndex(2);
    Q_EMIT halftone.ComboBoxHalftoneType()->activated(2);
    EXPECT_EQ(tone->HalftoneType(), neet::halftoneYLine);
    return platform::kModalCancel;
  });
  form.PopupHalftone(L::kTone);
  EXPECT_EQ(tone->HalftoneType(), neet::halftoneCircle);
  EXPECT_EQ(toneImage(), before);
  // OK after the same live change: compared with the saved screen, so it
  // is applied and the tone image rebuilt.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    halftone.ComboBoxHalftoneType()->setCurrentIndex(2);
    Q_EMIT halftone.ComboBoxHalftoneType()->activated(2);
    return platform::kModalOk;
  });
  form.PopupHalftone(L::kTone);
  EXPECT_EQ(doc.LastStep(), "Layer Property (Halftone)");
  EXPECT_EQ(tone->HalftoneType(), neet::halftoneYLine);
  EXPECT_NE(toneImage(), before);
  // Out of range: nothing.
  form.PopupHalftone(-1);
  form.PopupHalftone(doc.d.doc.LayerNum());
}

TEST_F(LayerFormAddTest, PresetsThroughTheDialogAndTheMenus) {
  doc.d.doc.SetActive(L::kTone);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(custom.ComboBox()->count(), 8);
    EXPECT_EQ(custom.ComboBox()->itemText(0), QStringLiteral("Undefined0"));
    EXPECT_EQ(custom.ComboBox()->currentIndex(), 0);
    EXPECT_EQ(custom.StatusBar()->currentMessage(), QStringLiteral("8bpp 100% [Normal] ..."));
    custom.EditName()->clear();
    EXPECT_FALSE(custom.BitBtnOk()->isEnabled());
    custom.EditName()->setText(QStringLiteral("Sketch"));
    EXPECT_TRUE(custom.BitBtnOk()->isEnabled());
    return platform::kModalOk;
  });
  form.LayerAddCustomCurrentItemClick();
  EXPECT_EQ(form.CustomLayers()[0].name, L"Sketch");
  EXPECT_EQ(form.CustomLayers()[0].type, 1);
  EXPECT_TRUE(form.CustomLayers()[0].halftoneEnabled);
  // The next capture preselects the next free slot; Cancel stores nothing.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(custom.ComboBox()->currentIndex(), 1);
    return platform::kModalCancel;
  });
  form.LayerAddCustomCurrentItemClick();
  EXPECT_TRUE(form.CustomLayers()[1].name.empty());

  form.LayerItemClick();
  QAction* first = form.LayerAddCustomItem()->findChild<QAction*>("LayerAddCustom0Item");
  EXPECT_EQ(first->text(), QStringLiteral("&1 Sketch"));
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(form.LayerAddCustomItem()->findChild<QAction*>("LayerAddCustom1Item")->isEnabled());
  const int count = doc.d.doc.LayerNum();
  first->trigger();
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 1);
  EXPECT_EQ(doc.d.doc.ActiveLayer()->Name(), L"Sketch");
  EXPECT_EQ(doc.LastStep(), "Layer Add");
  form.SpeedButtonAddCustomClick();
  form.PopupMenuCustom()->hide();
  QAction* item = form.PopupMenuCustom()->findChild<QAction*>("Custom0Item");
  EXPECT_EQ(item->text(), QStringLiteral("&1 Sketch"));
  EXPECT_EQ(form.PopupMenuCustom()->findChild<QAction*>("Custom7Item")->text(), QStringLiteral("Undefined7"));
  item->trigger();
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 2);
  form.AddCustomLayer(8);
  form.AddCustomLayer(-1);
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 2);
}

// Another edit still holds the edit lock (its progress window lets the
// menus through): capturing asks nothing and stores nothing, and a preset
// adds no layer, until the edit is over.
TEST_F(LayerFormAddTest, PresetsWaitForAnEditInProgress) {
  doc.d.doc.SetActive(L::kTone);
  form.CustomLayers()[0].name = L"Sketch";
  bool asked = false;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    asked = true;
    custom.EditName()->setText(QStringLiteral("Late"));
    return platform::kModalOk;
  });
  const int count = doc.d.doc.LayerNum();
  const std::string step = doc.LastStep();
  {
    neet::CEventLockScope other;
    ASSERT_TRUE(other.Held());
    form.LayerAddCustomCurrentItemClick();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(form.CustomLayers()[1].name.empty());
    form.AddCustomLayer(0);
    EXPECT_EQ(doc.d.doc.LayerNum(), count);
    EXPECT_EQ(doc.LastStep(), step);
  }
  form.LayerAddCustomCurrentItemClick();
  EXPECT_TRUE(asked);
  EXPECT_EQ(form.CustomLayers()[1].name, L"Late");
  form.AddCustomLayer(0);
  EXPECT_EQ(doc.d.doc.LayerNum(), count + 1);
}

// A name typed without a limit fits the menus and the slot list, cut with
// "…" at the end; the accelerator and the stored name stay whole.
TEST_F(LayerFormAddTest, LongPresetNamesFitTheMenus) {
  std::wstring name = L"Ink & tone ";
  while (name.size() < 400) name += L"very long preset name ";
  form.CustomLayers()[0].name = name;
  const std::wstring shortName = L"Short";
  form.CustomLayers()[1].name = shortName;
  form.LayerItemClick();
  form.SpeedButtonAddCustomClick();
  form.PopupMenuCustom()->hide();
  for (const auto& [menu, entry] : {std::pair(form.LayerAddCustomItem(), "LayerAddCustom0Item"),
                                    std::pair(form.PopupMenuCustom(), "Custom0Item")}) {
    const QString text = menu->findChild<QAction*>(entry)->text();
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("&1 Ink && tone ")));
    EXPECT_TRUE(text.endsWith(QChar(0x2026)));
    const QFontMetrics metrics(menu->font());
    EXPECT_LE(metrics.horizontalAdvance(text.mid(3).replace(QStringLiteral("&&"), QStringLiteral("&"))),
              TFormLayer::kPresetNameRoom);
  }
  EXPECT_EQ(form.PopupMenuCustom()->findChild<QAction*>("Custom1Item")->text(), QStringLiteral("&2 Short"));
  EXPECT_LT(form.PopupMenuCustom()->sizeHint().width(), 2 * TFormLayer::kPresetNameRoom);

  doc.d.doc.SetActive(L::kTone);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QComboBox* slots = custom.ComboBox();
    EXPECT_TRUE(slots->itemText(0).endsWith(QChar(0x2026)));
    EXPECT_LE(slots->fontMetrics().horizontalAdvance(slots->itemText(0)), slots->width());
    EXPECT_EQ(slots->itemText(1), QStringLiteral("Short"));
    custom.EditName()->setText(neet::ToQString(name + L"again"));
    slots->setCurrentIndex(0);
    return platform::kModalOk;
  });
  form.LayerAddCustomCurrentItemClick();
  EXPECT_EQ(form.CustomLayers()[0].name, name + L"again");
}

}  // namespace

namespace {

// A locked text layer, or one in a locked folder, is not opened in the text
// editor (a double click on its row comes here): it is refused with the
// locked-layer message and nothing is recorded.
TEST_F(LayerFormAddTest, LockedTextLayerIsNotEdited) {
  neet::CMangaLayer* own = neet::testing_flatten::Append(doc.d.doc, neet::layerTypeText, 77);
  neet::CMangaLayer* inFolder = neet::testing_flatten::Append(doc.d.doc, neet::layerTypeText, 78, 79);
  neet::testing_flatten::Append(doc.d.doc, neet::layerTypeFolder, 79)->SetLocked(true);
  own->SetLocked(true);
  neet::CFontList fonts;
  form.Fonts = &fonts;
  TFormObjectText editor;
  FormObjectText = &editor;
  bool opened = false;
  ModalDialog::SetModalAnswer([&](ModalDialog& shown) {
    opened = opened || &shown == &editor;
    return platform::kModalOk;
  });
  const std::string step = doc.LastStep();
  for (neet::CMangaLayer* layer : {own, inFolder}) {
    int index = -1;
    for (int i = 0; i < doc.d.doc.LayerNum(); ++i)
      if (doc.d.doc.LayerAt(i) == layer) index = i;
    services.messages.clear();
    form.PopupProp(index);
    EXPECT_FALSE(opened) << layer->ID();
    EXPECT_EQ(doc.LastStep(), step) << layer->ID();
    ASSERT_EQ(services.messages.size(), 1u) << layer->ID();
    EXPECT_NE(services.messages[0].find(neet::S(59)), std::wstring::npos) << layer->ID();
  }
  FormObjectText = nullptr;
}

TEST_F(LayerFormAddTest, TextLayerWithAMissingFontAsksFirst) {
  neet::CMangaLayer* text = neet::testing_flatten::Append(doc.d.doc, neet::layerTypeText, 77);
  text->SetName(L"Words");
  text->Text().face = L"No Such Face Anywhere";
  neet::CFontList fonts;
  form.Fonts = &fonts;
  TFormObjectText editor;
  FormObjectText = &editor;
  const std::string step = doc.LastStep();
  services.answer = platform::MessageResult::Cancel;
  form.PopupProp(doc.d.doc.LayerNum() - 1);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(L"No Such Face Anywhere"), std::wstring::npos);
  EXPECT_EQ(doc.LastStep(), step);
  EXPECT_EQ(text->Name(), L"Words");
  // Going on: the editor opens on the layer; its Cancel leaves the layer
  // and the history as they were.
  services.answer = platform::MessageResult::Ok;
  bool opened = false;
  ModalDialog::SetModalAnswer([&](ModalDialog& shown) {
    opened = &shown == &editor;
    return platform::kModalCancel;
  });
  form.PopupProp(doc.d.doc.LayerNum() - 1);
  FormObjectText = nullptr;
  EXPECT_TRUE(opened);
  EXPECT_EQ(doc.LastStep(), step);
  EXPECT_EQ(text->Name(), L"Words");
  EXPECT_EQ(text->Text().face, L"No Such Face Anywhere");
}

}  // namespace

namespace {

TEST_F(LayerFormAddTest, StructureCommands) {
  ExpectUndoRestores(L::kMask, [&] { form.RemoveLayer(false); });
  ExpectUndoRestores(L::kInner, [&] { form.RemoveLayer(false); });
  ExpectUndoRestores(L::kFolder, [&] { form.RemoveLayer(false); });
  ExpectUndoRestores(L::kInner, [&] { form.AddLayer8(); });
  ExpectUndoRestores(L::kTop, [&] { form.AddLayer32(); });
  // Into the open folder, below its own row.
  ExpectUndoRestores(L::kFolder, [&] { form.AddLayerFolder(); });
  ExpectUndoRestores(L::kFolder, [&] { form.AddLayer1(); });
  ExpectUndoRestores(L::kClip, [&] { form.OnDuplicate(); });
  ExpectUndoRestores(L::kFolder, [&] { form.OnDuplicate(); });
  ExpectUndoRestores(L::kFolder, [&] { form.OnRasterize(); });
  form.CustomLayers()[0].name = L"Preset";
  form.CustomLayers()[0].type = 4;
  ExpectUndoRestores(L::kInner, [&] { form.AddCustomLayer(0); });
}

TEST_F(LayerFormAddTest, PropertyCommands) {
  shell.control.SetColor(neet::Bpp32(0xff00ff00u));
  ExpectUndoRestores(L::kTone, [&] { form.OnFore2Layer(); });
  ExpectUndoRestores(L::kTone, [&] { form.To32bpp(); });
  ExpectUndoRestores(L::kTone, [&] { form.To1bpp(); });
  ExpectUndoRestores(L::kTone, [&] { form.FixHalftone(); });
  ExpectUndoRestores(L::kTone, [&] { form.OnMergeDown(); });
  ExpectUndoRestores(L::kFolder, [&] { form.OnMergeFolder(); });
  ExpectUndoRestores(L::kTop, [&] { form.OnClipping(false); });
  ExpectUndoRestores(L::kClip, [&] { form.OnClipping(false); });
  ExpectUndoRestores(L::kTop, [&] { form.OnMask(); });
  ExpectUndoRestores(L::kMask, [&] { form.OnMaskInv(); });
  ExpectUndoRestores(L::kTone, [&] {
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      property.CheckBoxHalftone()->setChecked(false);
      property.EditName()->setText(QStringLiteral("Renamed"));
      return platform::kModalOk;
    });
    form.PopupProp(L::kTone);
  });
  ExpectUndoRestores(L::kTone, [&] {
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      halftone.CheckBoxHalftone()->setChecked(false);
      return platform::kModalOk;
    });
    form.PopupHalftone(L::kTone);
  });
  ExpectUndoRestores(L::kFolder, [&] {
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      property.ComboBoxMode()->setCurrentIndex(0);
      Q_EMIT property.ComboBoxMode()->activated(0);
      return platform::kModalOk;
    });
    form.PopupProp(L::kFolder);
  });
}

// Rows from the top, 40 high: Top, Folder, Clip, Inner, Mask, Tone, Base.
TEST_F(LayerFormAddTest, RowsDraggedIntoAndOutOfFolders) {
  form.resize(300, 600);
  form.show();
  QApplication::processEvents();
  form.FormResize();
  struct Case {
    int layer;
    int fromY, toY;
    std::wstring order;
    int parent;
  };
  const Case cases[] = {
      // Onto the folder row's middle third: into the folder, on top of it.
      {L::kTop, 20, 60, L"Base,Tone,Mask,Inner,Clip,Top,Folder,", 10},
      // Out of the folder to the top of the list.
      {L::kInner, 140, 2, L"Base,Tone,Mask,Clip,Folder,Top,Inner,", -1},
      // The folder with its contents onto the lower half of Tone: below it.
      {L::kFolder, 60, 235, L"Base,Inner,Clip,Folder,Tone,Mask,Top,", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer);
    const neet::CMangaLayer* moved = doc.d.At(c.layer);
    ExpectUndoRestores(c.layer, [&] {
      Drag(c.fromY, c.toY);
      EXPECT_EQ(doc.d.Order(), c.order);
      EXPECT_EQ(moved->ParentID(), c.parent);
      EXPECT_EQ(doc.d.doc.ActiveLayer(), moved);
    });
  }
}

}  // namespace

namespace {

// The layer window's commands by their shortcuts while a stroke is still
// being drawn on the grey layer: the stroke so far records its own step
// first, the command's comes after it, and undoing both gives the layer
// back as it was.
TEST_F(LayerFormAddTest, ACommandUnderAStrokeRecordsAfterTheStrokesStep) {
  neet::CMangaTool fresh;
  neet::MangaTool().Copy(&fresh);
  neet::MangaTool().keepDensity = false;
  neet::MangaTool().SetBrushNormal();
  doc.control.normalBrush.curR = 6;
  doc.control.stroke.SetInfo(&doc.control.normalBrush);
  doc.d.view.ResizeView(200, 150);
  neet::RecordingDisplay display;
  neet::CMangaLayer* tone = doc.d.At(L::kTone);
  const auto pixels = [&] {
    std::vector<int> v;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) v.push_back(tone->Image8().PixelGet(x, y).v);
    return v;
  };
  ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalOk; });
  struct Case {
    const char* what;
    std::function<void()> command;
    const char* step;
  } cases[] = {
      {"properties", [&] { form.OnProp(); }, "Layer Property"},
      {"screen tone", [&] { form.PopupHalftone(L::kTone); }, "Layer Property (Halftone)"},
      {"mask", [&] { form.OnMask(); }, "Mask"},
      {"clipping", [&] { form.OnClipping(false); }, "Clipping"},
      {"drawing colour to layer colour", [&] { form.OnFore2Layer(); }, "LayerColor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.d.doc.SetActive(L::kTone);
    const std::vector<int> before = pixels();
    const neet::TMangaLayerProp prop = tone->Prop();
    const int edits = doc.d.undo.EditCount();
    // The canvas's middle row, across the page.
    doc.hub.OnMouseMove(&display, neet::btnLeft, 60, 75, 1.0);
    doc.hub.OnMouseDown(&display, neet::btnLeft, 60, 75, 1.0);
    for (int x = 70; x <= 140; x += 10) doc.hub.OnMouseMove(&display, neet::btnLeft, x, 75, 1.0);
    ASSERT_TRUE(doc.hub.BrushEvent().running);
    ASSERT_NE(pixels(), before) << "the stroke paints as it goes";
    c.command();
    EXPECT_EQ(doc.d.undo.EditCount(), edits + 2) << "the stroke's step, then the command's";
    EXPECT_EQ(doc.LastStep(), c.step);
    doc.hub.OnMouseUp(&display, neet::btnLeft, 140, 75, 1.0);
    EXPECT_FALSE(doc.hub.BrushEvent().running);
    while (doc.d.undo.EditCount() > edits) doc.UndoOnce();
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(tone->Masking(), prop.masking);
    EXPECT_EQ(tone->Clipping(), prop.clipping);
    EXPECT_EQ(tone->Color(), prop.color);
  }
  neet::MangaTool().Copy(&fresh);
}

}  // namespace
