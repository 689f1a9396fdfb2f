// The layer window's Edit and Convert menus over a real document, input hub
// and undo history: the enabling rules, the questions of the depth
// conversions, the layer stretch through the resolution dialog, rasterizing
// a folder, and the refusals (lock, pending transform, no layer) that every
// entry applies whether it comes from a menu or a shortcut.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/image/tiled_image.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view_floating.h"
#include "tests/panels/layer_list_fixture.h"
#include "tests/shell/memory_runs_out.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <deque>

#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/layer_menu_rules.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_undo.h"
#include "tests/windows/shell_fixture.h"

namespace {

using neet::layer_list_test::LayerListDocument;
namespace L = neet::layer_list_test;
using neet::testing_flatten::Append;
using platform::MessageResult;
using platform::ModalDialog;

class CommandDocument : public StubDocumentWindow {
 public:
  CommandDocument() { hub.Initialize(&d.view, &neet::MangaTool(), &d.undo, &control, nullptr); }
  neet::CMangaEvent* Hub() override { return &hub; }
  neet::CMangaEngine* Engine() override { return &d.doc; }
  neet::CMangaView* View() override { return &d.view; }
  neet::CMangaUndo* Undo() override { return &d.undo; }
  bool CanUndo() override { return d.undo.CanUndo(); }
  std::string LastStep() const {
    const neet::TUndoData* step = d.undo.NextUndo();
    return step ? step->name : std::string();
  }

  LayerListDocument d;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
};

// Message boxes answered in turn from a queue (then Ok).
class QueueServices : public window_test::FakeServices {
 public:
  MessageResult ShowMessageBox(platform::WindowHandle owner, const std::wstring& caption, const std::wstring& text,
                               platform::MessageIcon icon, platform::MessageButtons buttons) override {
    FakeServices::ShowMessageBox(owner, caption, text, icon, buttons);
    texts.push_back(text);
    if (answers.empty()) return MessageResult::Ok;
    const MessageResult r = answers.front();
    answers.pop_front();
    return r;
  }
  std::deque<MessageResult> answers;
  std::vector<std::wstring> texts;
};

class LayerCommandsTest : public ::testing::Test {
 protected:
  LayerCommandsTest() : installed(shell, services) {
    locale = neet::g_mangaLocale;
    neet::g_mangaLocale = neet::ML_ENGLISH;
    shell.document = &doc;
    FormLayer = &form;
    FormCanvasReso = &reso;
    form.ReleaseLostCheck = false;
    form.FormCreate(neet::CConfigFile{});
  }
  ~LayerCommandsTest() override {
    ModalDialog::SetModalAnswer({});
    FormCanvasReso = nullptr;
    FormLayer = nullptr;
    neet::g_mangaLocale = locale;
  }
  neet::CMangaEngine& Engine() { return doc.d.doc; }
  TLayerEditMenuState EditRules(bool selection = false, bool transforming = false) {
    return EditMenuState(&Engine(), selection, transforming, true);
  }
  QAction* EditAction(const char* name) { return form.EditMenu()->findChild<QAction*>(name); }
  // OK in the resolution dialog with the sizes pasted in, proportions off.
  void AnswerStretch(const QString& width, const QString& height) {
    ModalDialog::SetModalAnswer([=](ModalDialog& dialog) {
      auto* d = dynamic_cast<TFormCanvasReso*>(&dialog);
      if (!d) return platform::kModalCancel;
      d->CheckBoxAspect()->setChecked(false);
      for (auto [edit, text] : {std::pair{d->EditWidth(), width}, {d->EditHeight(), height}}) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
      }
      return platform::kModalOk;
    });
  }

  int locale = 0;
  window_test::FakeShell shell;
  QueueServices services;
  window_test::Installed installed;
  CommandDocument doc;
  TFormCanvasReso reso{nullptr};
  TFormLayer form{nullptr};
};

TEST_F(LayerCommandsTest, EditRulesFollowTheLayerTheSelectionAndTheLock) {
  // "Top", a colour layer, no selection.
  TLayerEditMenuState s = EditRules();
  EXPECT_TRUE(s.stretch && s.rotateMenu && s.flip && s.rotate);
  EXPECT_FALSE(s.expand || s.homogen || s.layerColour);
  // A selection: stretch, turns, expand and contract off; flips stay.
  s = EditRules(true);
  EXPECT_FALSE(s.stretch || s.rotate || s.expand);
  EXPECT_TRUE(s.flip);
  // An 8-bit layer: expand, make uniform, layer colour.
  Engine().SetActive(L::kMask);
  s = EditRules();
  EXPECT_TRUE(s.expand && s.homogen && s.layerColour);
  // A folder never stretches.
  Engine().SetActive(L::kFolder);
  EXPECT_FALSE(EditRules().stretch);
  // Locked, or a transform pending: all off, the detail check still set.
  Engine().SetActive(L::kTop);
  doc.d.At(L::kTop)->SetLocked(true);
  const TLayerEditMenuState off = EditRules();
  EXPECT_FALSE(off.merge || off.mergeFolder || off.stretch || off.rotateMenu || off.flip || off.rotate ||
               off.expand || off.homogen || off.layerColour);
  EXPECT_TRUE(off.detailChecked);
  doc.d.At(L::kTop)->SetLocked(false);
  EXPECT_FALSE(EditRules(false, true).stretch);
  EXPECT_FALSE(EditMenuState(nullptr, false, false, false).stretch);
  // Text and vector layers: stretch and the submenu, its items off.
  for (neet::TLayerType kind : {neet::layerTypeText, neet::layerTypeVector}) {
    Append(Engine(), kind, 90 + int(kind));
    Engine().SetActive(Engine().LayerNum() - 1);
    s = EditRules();
    EXPECT_TRUE(s.stretch && s.rotateMenu) << kind;
    EXPECT_FALSE(s.flip || s.rotate) << kind;
  }
  // The window applies them when the menu opens.
  form.EditItemClick();
  EXPECT_TRUE(EditAction("EditStretchItem")->isEnabled());
  EXPECT_FALSE(EditAction("EditRotateMirrorItem")->isEnabled());
  EXPECT_TRUE(EditAction("EtcDetailViewItem")->isChecked() == form.ListView().DetailView());
}

TEST_F(LayerCommandsTest, ConvertRulesByKind) {
  struct Case {
    int index;  // -1: append a layer of kind
    neet::TLayerType kind;
    TLayerConvertMenuState want;
  };
  const Case cases[] = {
      {L::kTop, neet::layerType32, {true, true, false, false, true, true}},
      {L::kTone, neet::layerType8, {true, false, true, true, false, false}},   // with a screen tone
      {L::kMask, neet::layerType8, {true, false, true, false, false, false}},  // without
      {-1, neet::layerType1, {false, true, true, false, false, false}},
      {-1, neet::layerTypeText, {false, false, true, false, false, false}},
      {-1, neet::layerTypeVector, {}},
      {L::kFolder, neet::layerTypeFolder, {}},
  };
  for (const Case& c : cases) {
    if (c.index < 0) Append(Engine(), c.kind, 100 + int(c.kind));
    Engine().SetActive(c.index < 0 ? Engine().LayerNum() - 1 : c.index);
    const TLayerConvertMenuState s = ConvertMenuState(&Engine(), false);
    EXPECT_EQ(std::tuple(s.to1, s.to8, s.to32, s.fixHalftone, s.opaque, s.lineart),
              std::tuple(c.want.to1, c.want.to8, c.want.to32, c.want.fixHalftone, c.want.opaque, c.want.lineart))
        << c.kind;
  }
  form.ConvertItemClick();
  EXPECT_FALSE(form.ConvertMenu()->findChild<QAction*>("Convert32bppItem")->isEnabled());
}

TEST_F(LayerCommandsTest, ToEightBitAsksForTheColourOnlyForAColouredOneBitLayer) {
  neet::CMangaLayer* bits = Append(Engine(), neet::layerType1, 70);
  bits->SetColor(neet::Bpp32(0xff000000u));
  Engine().SetActive(Engine().LayerNum() - 1);
  form.Convert8bppItemClick();
  EXPECT_EQ(services.texts.size(), 1u);
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType8);
  EXPECT_EQ(doc.LastStep(), "Layer (to 8bpp)");

  neet::CMangaLayer* red = Append(Engine(), neet::layerType1, 71);
  red->SetColor(neet::Bpp32(0xffff0000u));
  Engine().SetActive(Engine().LayerNum() - 1);
  services.texts.clear();
  services.answers = {MessageResult::Ok, MessageResult::No};
  form.Convert8bppItemClick();
  ASSERT_EQ(services.texts.size(), 2u);
  EXPECT_EQ(services.texts[1], L"Apply the layer color to the opacity level?");
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType8);
  EXPECT_EQ(Engine().ActiveLayer()->Color(), neet::Bpp32(0xffff0000u));  // No: the colour stays
  // Cancel at the first question: nothing.
  const int steps = doc.d.undo.Count();
  Engine().SetActive(L::kTop);
  services.answers = {MessageResult::Cancel};
  form.Convert1bppItemClick();
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType32);
  EXPECT_EQ(doc.d.undo.Count(), steps);
}

// The conversion questions name the layer; a name pasted from a whole page
// is cut, so that the box and its buttons stay on the screen.
TEST_F(LayerCommandsTest, QuestionsCutAPageLongName) {
  const std::wstring page(32767, L'\x3042');
  Engine().SetActive(L::kTop);
  Engine().ActiveLayer()->SetName(page);
  services.answers = {MessageResult::Cancel};
  form.Convert8bppItemClick();
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_NE(services.texts[0].find(page.substr(0, 100) + L"\u2026"), std::wstring::npos);
  EXPECT_LT(services.texts[0].size(), 200u);
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType32);
}

TEST_F(LayerCommandsTest, StretchAsksOnlyWhenTheAreaGrowsAndClampsTheSizes) {
  ASSERT_TRUE(Engine().Initialize(400, 300, neet::layerType32));
  neet::CMangaLayer* layer = Engine().ActiveLayer();
  AnswerStretch(QStringLiteral("400"), QStringLiteral("300"));
  form.EditStretchItemClick();
  EXPECT_TRUE(services.texts.empty());
  EXPECT_EQ(doc.d.undo.Count(), 0);
  EXPECT_EQ(reso.windowTitle(), QStringLiteral("Scale Layer Size"));
  EXPECT_FALSE(reso.EditDpi()->isEnabled());

  services.answers = {MessageResult::Cancel};
  AnswerStretch(QStringLiteral("401"), QStringLiteral("300"));
  form.EditStretchItemClick();
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_EQ(services.texts[0], L"Proceed to expand?\n\n401 px * 300 px");
  EXPECT_EQ(layer->Width(), 400);

  AnswerStretch(QStringLiteral("200"), QStringLiteral("600"));
  form.EditStretchItemClick();
  EXPECT_EQ(services.texts.size(), 1u);  // the same area: no question
  EXPECT_EQ(layer->Height(), 600);       // grown; a layer image never shrinks
  EXPECT_EQ(doc.LastStep(), "Layer (Resize)");

  // Typed sizes rounded and clamped before the question shows them (the
  // layer is 400 × 600 now).
  struct Case {
    const char* w;
    const char* h;
    const wchar_t* asked;  // null: no question, scaled
  };
  const Case cases[] = {{"99.5", "0.5", nullptr},
                        {"40000", "300", L"Proceed to expand?\n\n32760 px * 300 px"},
                        {"1e9", "1e9", L"Proceed to expand?\n\n32760 px * 32760 px"}};
  for (const Case& c : cases) {
    services.texts.clear();
    services.answers = {MessageResult::Cancel};
    const int steps = doc.d.undo.Count();
    AnswerStretch(QString::fromLatin1(c.w), QString::fromLatin1(c.h));
    form.EditStretchItemClick();
    if (c.asked) {
      ASSERT_EQ(services.texts.size(), 1u) << c.w;
      EXPECT_EQ(services.texts[0], c.asked);
      EXPECT_EQ(doc.d.undo.Count(), steps);
    } else {
      EXPECT_TRUE(services.texts.empty()) << c.w;
      EXPECT_EQ(doc.d.undo.Count(), steps + 1);
    }
  }

  // A side of 0 is refused at OK, as often as OK is pressed: the layer
  // keeps its size.
  services.texts.clear();
  const int steps = doc.d.undo.Count();
  const int width = layer->Width(), height = layer->Height();
  AnswerStretch(QStringLiteral("200"), QStringLiteral("0"));
  form.EditStretchItemClick();
  ASSERT_FALSE(services.texts.empty());
  EXPECT_EQ(services.texts[0], L"Width and height must be numbers from 1 to 32760 pixels.");
  EXPECT_EQ(doc.d.undo.Count(), steps);
  EXPECT_EQ(layer->Width(), width);
  EXPECT_EQ(layer->Height(), height);
}

// A layer scaling that runs out of memory says so and leaves the layer, the
// history (redo steps included) and the edited mark as they were.
TEST_F(LayerCommandsTest, StretchOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  ASSERT_TRUE(Engine().Initialize(400, 300, neet::layerType32));
  neet::CMangaLayer* layer = Engine().ActiveLayer();
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 2) layer->Image32().PixelSet(x, y, neet::Bpp32(0xff000000u | uint32_t(x * y)));
  doc.d.undo.PushUndoLayer(layer, Engine().ActiveIndex(), "Layer (Resize)");
  int kind = -1;
  neet::UndoRedoAct(neet::undoModeUndo, nullptr, &Engine(), &doc.d.view, &doc.d.undo, &kind);
  ASSERT_TRUE(doc.d.undo.CanRedo());
  Engine().SetEdited(false);
  const std::vector<uint32_t> before = test_support::Pixels(layer->Image32());
  const int steps = doc.d.undo.Count();
  AnswerStretch(QStringLiteral("200"), QStringLiteral("150"));
  {
    MemoryRunsOutWhileInProgress progress;
    form.EditStretchItemClick();
  }
  EXPECT_EQ(test_support::Pixels(layer->Image32()), before);
  EXPECT_EQ(std::pair(layer->Width(), layer->Height()), std::pair(400, 300));
  EXPECT_EQ(doc.d.undo.Count(), steps);
  EXPECT_TRUE(doc.d.undo.CanRedo());
  EXPECT_FALSE(Engine().Edited());
  ASSERT_EQ(services.texts.size(), 1u);
  EXPECT_EQ(services.texts[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory message";
}

TEST_F(LayerCommandsTest, RasterizedFolderLandsBesideItInTheOuterFolder) {
  // Outer folder 40 holding folder 41 holding a drawn colour layer.
  neet::CMangaLayer* drawn = Append(Engine(), neet::layerType32, 42, 41);
  for (int y = 6; y < 16; ++y)
    for (int x = 5; x < 15; ++x) drawn->Image32().PixelSet(x, y, neet::Bpp32(0xff123456u));
  Append(Engine(), neet::layerTypeFolder, 41, 40);
  Append(Engine(), neet::layerTypeFolder, 40);
  const int inner = Engine().LayerNum() - 2;
  Engine().SetActive(inner);
  neet::CMangaLayer* folder = Engine().ActiveLayer();
  neet::CImageTile32 expected;
  ASSERT_TRUE(expected.Resize(Engine().Width(), Engine().Height()));
  Engine().Raster().RasterizeFolder(&expected, folder);
  const int count = Engine().LayerNum();
  form.OnRasterize();
  ASSERT_EQ(Engine().LayerNum(), count + 1);
  neet::CMangaLayer* added = Engine().ActiveLayer();
  EXPECT_EQ(added->Type(), neet::layerType32);
  EXPECT_EQ(added->ParentID(), 40);
  EXPECT_FALSE(added->Clipping());
  EXPECT_EQ(doc.LastStep(), "Layer (Rasterize)");
  EXPECT_EQ(added->Image32().PixelGet(7, 8), expected.PixelGet(7, 8));
  EXPECT_EQ(added->Image32().PixelGet(7, 8), neet::Bpp32(0xff123456u));
  EXPECT_EQ(shell.broadcasts & 0xAA0, 0xAA0);

  // At 1024 layers: nothing, no step, no broadcast.
  while (Engine().LayerNum() < 1024) Append(Engine(), neet::layerType8, 3000 + Engine().LayerNum());
  Engine().SetActive(inner);
  const int steps = doc.d.undo.Count();
  shell.broadcasts = 0;
  form.OnRasterize();
  EXPECT_EQ(Engine().LayerNum(), 1024);
  EXPECT_EQ(doc.d.undo.Count(), steps);
  EXPECT_EQ(shell.broadcasts, 0);
}

// A folder clipped to the ground: the layer made of it holds its drawings
// and clips to the same ground, as the folder does.
TEST_F(LayerCommandsTest, RasterizedClippedFolderHoldsItsDrawingsAndClipsAsItDoes) {
  Append(Engine(), neet::layerType32, 40)->Image32().PixelSet(2, 2, neet::Bpp32(0xff000000u));
  Append(Engine(), neet::layerType32, 42, 41)->Image32().PixelSet(7, 8, neet::Bpp32(0xff123456u));
  neet::CMangaLayer* folder = Append(Engine(), neet::layerTypeFolder, 41);
  folder->SetMode(neet::layerModeNormal);
  folder->SetClipping(true);
  Engine().SetActive(Engine().LayerNum() - 1);
  form.OnRasterize();
  neet::CMangaLayer* added = Engine().ActiveLayer();
  ASSERT_EQ(added->Type(), neet::layerType32);
  EXPECT_TRUE(added->Clipping());
  EXPECT_FALSE(added->Masking());
  EXPECT_EQ(added->Image32().PixelGet(7, 8), neet::Bpp32(0xff123456u));
}

// A hidden folder inside a half-opaque one: the new layer holds the
// folder's drawings once, hidden as the folder is, so the canvas shows
// what it showed and showing the layer gives the folder's look.
TEST_F(LayerCommandsTest, RasterizedHiddenFolderKeepsItsDrawingsAndStaysHidden) {
  neet::CMangaLayer* drawn = Append(Engine(), neet::layerType32, 42, 41);
  drawn->Image32().PixelSet(7, 8, neet::Bpp32(0xff123456u));
  Append(Engine(), neet::layerTypeFolder, 41, 40)->SetVisible(false);
  Append(Engine(), neet::layerTypeFolder, 40)->SetAlpha(128);
  Engine().SetActive(Engine().LayerNum() - 2);
  form.OnRasterize();
  neet::CMangaLayer* added = Engine().ActiveLayer();
  ASSERT_EQ(added->Type(), neet::layerType32);
  EXPECT_EQ(added->ParentID(), 40);
  EXPECT_FALSE(added->Visible());
  EXPECT_EQ(added->Image32().PixelGet(7, 8), neet::Bpp32(0xff123456u));
}

// Rasterize, Merge Folder, Opaque, the conversion of a text layer and
// Merge Down of a grey layer whose tiles cannot be made (memory runs out)
// say so and leave the document, the history and the edited mark as they
// were, instead of adding or leaving an empty or partly empty layer as if
// done, or removing a layer whose ink never arrived below.
TEST_F(LayerCommandsTest, RasterizeAndMergeFolderOutOfMemoryChangeNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  struct Case {
    const char* name;
    neet::TLayerType kind;
    void (TFormLayer::*run)();
    int width = 20;
    size_t questions = 0;  // asked before the command runs
  };
  for (const Case& c : {Case{"rasterize a folder", neet::layerTypeFolder, &TFormLayer::OnRasterize},
                        Case{"rasterize a vector layer", neet::layerTypeVector, &TFormLayer::OnRasterize},
                        Case{"merge a folder", neet::layerTypeFolder, &TFormLayer::OnMergeFolder},
                        Case{"convert a text layer to 32bpp", neet::layerTypeText, &TFormLayer::To32bpp},
                        // Three tiles across, one of them drawn: the other two
                        // would stay transparent holes.
                        Case{"make a colour layer opaque", neet::layerType32, &TFormLayer::ConvertAlphaItemClick,
                             300, 1},
                        Case{"merge a grey layer down", neet::layerType8, &TFormLayer::OnMergeDown}}) {
    // Narrow enough for a flattening band (20 × 256 pixels) to be had while
    // a colour tile (128 × 128) is refused.
    ASSERT_TRUE(Engine().Initialize(c.width, 40, neet::layerType32)) << c.name;
    int kept = 0;
    if (c.kind == neet::layerTypeVector) {
      int index = Engine().LayerNum() - 1;
      neet::CMangaLayer* layer = Engine().AddLayerVector(&index, false);
      ASSERT_NE(layer, nullptr);
      Engine().AddVector(layer, 0)->SetRect(2, 2, 10, 30);
      kept = layer->ID();
    } else if (c.kind == neet::layerTypeText) {
      Append(Engine(), neet::layerTypeText, 60)->Image32().PixelSet(4, 30, neet::Bpp32(0xff336699u));
      kept = 60;
    } else if (c.kind == neet::layerType32) {
      Append(Engine(), neet::layerType32, 60)->Image32().PixelSet(4, 30, neet::Bpp32(0x80336699u));
      kept = 60;
    } else if (c.kind == neet::layerType8) {
      Append(Engine(), neet::layerType8, 60)->Image8().PixelSet(4, 30, neet::TBpp8(200));
      kept = 60;
    } else {
      Append(Engine(), neet::layerType32, 60, 61)->Image32().PixelSet(4, 30, neet::Bpp32(0xff336699u));
      Append(Engine(), neet::layerTypeFolder, 61);
      kept = 60;
    }
    Engine().SetActive(Engine().LayerNum() - 1);
    Engine().SetEdited(false);
    const int count = Engine().LayerNum();
    const int steps = doc.d.undo.Count();
    services.texts.clear();
    {
      testing_support::AllocationProbe refuseTiles(size_t(32) << 10);
      (form.*c.run)();
    }
    EXPECT_EQ(Engine().LayerNum(), count) << c.name;
    const neet::CMangaLayer* still = Engine().FindLayerByID(kept);
    ASSERT_NE(still, nullptr) << c.name;
    if (c.kind == neet::layerTypeVector) {
      EXPECT_EQ(still->Vectors().count(), 1) << c.name;
    }
    if (c.kind == neet::layerTypeText) {
      EXPECT_EQ(still->Type(), neet::layerTypeText) << c.name;
      EXPECT_EQ(still->Image32().PixelGet(4, 30), neet::Bpp32(0xff336699u)) << c.name;
    }
    if (c.kind == neet::layerType32) {
      EXPECT_EQ(still->Image32().PixelGet(4, 30), neet::Bpp32(0x80336699u)) << c.name;
    }
    if (c.kind == neet::layerType8) {
      EXPECT_EQ(still->Image8().PixelGet(4, 30).v, 200) << c.name;
      EXPECT_EQ(Engine().LayerAt(0)->Image32().PixelGet(4, 30).a, 0) << c.name << ": nothing drawn below";
    }
    EXPECT_EQ(doc.d.undo.Count(), steps) << c.name;
    EXPECT_FALSE(Engine().Edited()) << c.name;
    EXPECT_EQ(services.texts.size(), c.questions + 1) << c.name;
    if (!services.texts.empty()) {
      EXPECT_EQ(services.texts.back().rfind(ChildStr(0), 0), 0u) << c.name << ": the out-of-memory message";
    }
  }
}

// Rasterized under a layer clipped to the vector layer, the new layer clips
// too, as a new layer does there: the clipped one keeps its base.
TEST_F(LayerCommandsTest, RasterizedLayerJoinsTheClippingGroupItLandsIn) {
  Append(Engine(), neet::layerTypeVector, 50);
  Append(Engine(), neet::layerType32, 51)->SetClipping(true);
  const int vector = Engine().LayerNum() - 2;
  Engine().SetActive(vector);
  Engine().SetEdited(false);
  form.OnRasterize();
  ASSERT_EQ(Engine().LayerNum(), vector + 3);
  EXPECT_EQ(Engine().ActiveIndex(), vector + 1);
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType32);
  EXPECT_TRUE(Engine().ActiveLayer()->Clipping());
  EXPECT_TRUE(Engine().LayerAt(vector + 2)->Clipping());
  EXPECT_EQ(doc.LastStep(), "Layer (Rasterize)");
  EXPECT_TRUE(Engine().Edited());
}

// A locked folder locks what it holds, as it does for cut and the filters:
// the layer window neither offers nor runs turns, flips or conversions on a
// layer inside it.
TEST_F(LayerCommandsTest, LayerInALockedFolderIsNotTurnedOrFlipped) {
  int turns = 0;
  form.RotateLayer = [&](int) { ++turns; };
  Engine().SetActive(L::kInner);
  neet::CImageTile32& pixels = doc.d.At(L::kInner)->Image32();
  pixels.PixelSet(1, 1, neet::Bpp32(0xff000000u));
  doc.d.At(L::kFolder)->SetLocked(true);
  form.EditItemClick();
  form.ConvertItemClick();
  for (const char* name : {"EditRotateMirrorItem", "EditRotateUpsideItem", "EditRotateRightItem",
                           "EditRotate180Item", "EditStretchItem"})
    EXPECT_FALSE(EditAction(name)->isEnabled()) << name;
  EXPECT_FALSE(form.ConvertMenu()->findChild<QAction*>("Convert8bppItem")->isEnabled());
  for (const char* name : {"EditRotateMirrorItem", "EditRotateUpsideItem", "EditRotateRightItem"})
    EditAction(name)->trigger();
  form.Convert8bppItemClick();
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(doc.d.undo.Count(), 0);
  EXPECT_EQ(Engine().ActiveLayer()->Type(), neet::layerType32);
  EXPECT_EQ(pixels.PixelGet(1, 1).a, 255);

  // Unlocked, the same items act.
  doc.d.At(L::kFolder)->SetLocked(false);
  form.EditItemClick();
  EditAction("EditRotateRightItem")->trigger();
  EditAction("EditRotateMirrorItem")->trigger();
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(doc.LastStep(), "Layer Edit (Mirror)");
  EXPECT_EQ(pixels.PixelGet(62, 1).a, 255);
}

TEST_F(LayerCommandsTest, RefusedCommandsChangeAndRecordNothing) {
  const int count = Engine().LayerNum();
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(Engine().LayerNum(), count) << what;
    EXPECT_EQ(doc.d.undo.Count(), 0) << what;
  };
  // Merge down on a folder, on a locked layer, during a transform.
  Engine().SetActive(L::kFolder);
  form.OnMergeDown();
  unchanged("folder");
  Engine().SetActive(L::kTop);
  doc.d.At(L::kTop)->SetLocked(true);
  form.OnMergeDown();
  form.OnFore2Layer();
  unchanged("locked");
  doc.d.At(L::kTop)->SetLocked(false);
  doc.d.view.floating->transformMode = true;
  form.OnMergeDown();
  form.OnMergeFolder();
  form.OnRasterize();
  form.To32bpp();
  unchanged("transforming");
  doc.d.view.floating->transformMode = false;
  // Merge folder on a layer that is not a folder.
  form.OnMergeFolder();
  unchanged("not a folder");
  // Allowed, it happens: "Tone" merged into "Base".
  Engine().SetActive(L::kTone);
  form.OnMergeDown();
  EXPECT_EQ(Engine().LayerNum(), count - 1);
  EXPECT_EQ(doc.LastStep(), "Merge Down");
  // Fix halftone in a document without layers: no step.
  ASSERT_TRUE(Engine().Initialize(64, 64));
  const int steps = doc.d.undo.Count();
  form.FixHalftone();
  EXPECT_EQ(doc.d.undo.Count(), steps);
}

// The conversions that rewrite a layer leave the document edited (closing
// asks to save), the canvas without its composed caches and the undo
// window offering their step.
TEST_F(LayerCommandsTest, ConversionsEditTheDocumentAndEnableUndo) {
  TFormUndo undoWindow(nullptr);
  FormUndo = &undoWindow;
  struct Case {
    const char* what;
    int layer;
    void (TFormLayer::*command)();
    const char* step;
  };
  const Case cases[] = {
      {"opaque", L::kTop, &TFormLayer::ConvertAlphaItemClick, "Layer (Opaque)"},
      {"line art", L::kTop, &TFormLayer::ConvertBrightItemClick, "Layer (Lineart)"},
      {"fixed halftone", L::kTone, &TFormLayer::ConvertHalftoneItemClick, "Layer (fix)"},
      {"to 8 bpp", L::kTop, &TFormLayer::Convert8bppItemClick, "Layer (to 8bpp)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine().SetActive(c.layer);
    Engine().SetEdited(false);
    Engine().Merged().DirtyRect()->SetNull();
    doc.d.undo.Clear();
    undoWindow.UpdateControl();
    (form.*c.command)();
    EXPECT_EQ(doc.LastStep(), c.step);
    EXPECT_TRUE(Engine().Edited());
    EXPECT_FALSE(Engine().Merged().DirtyRect()->IsNull());
    EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
  }
  FormUndo = nullptr;
}

TEST_F(LayerCommandsTest, LayerColourCommandsOnTheActiveToneLayer) {
  Engine().SetActive(L::kMask);
  shell.control.SetColor(neet::Bpp32(0xff00ff00u));
  form.OnFore2Layer();
  EXPECT_EQ(Engine().ActiveLayer()->Color(), neet::Bpp32(0xff00ff00u));
  EXPECT_EQ(doc.LastStep(), "LayerColor");
  // Once more in the same colour: nothing to record.
  int steps = doc.d.undo.Count();
  form.OnFore2Layer();
  EXPECT_EQ(doc.d.undo.Count(), steps);
  Engine().SetActive(L::kTone);
  steps = doc.d.undo.Count();
  form.OnLayer2Fore();
  EXPECT_EQ(shell.control.Color(), neet::Bpp32(0xffff0000u));
  EXPECT_EQ(doc.d.undo.Count(), steps);
}

}  // namespace
