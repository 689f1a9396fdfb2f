// Flattening the active document: the options dialog answered as a user
// would, the selection crop, the fit size, the edit lock, and Combine Layers
// with its undo.
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"
#include "engine/base/messages/messages_window.h"
#include "tests/document/flatten_support.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/shell/rasterize_commands.h"
#include "app/windows/form_rasterize_option.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/memory_runs_out.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"
#include "tests/support/refusing_clipboard.h"

namespace {

class RasterizeCommandsTest : public ::testing::Test {
 public:
  RasterizeCommandsTest() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
    options.FormCreate(nullptr);
    FormRasterizeOption = &options;
  }
  ~RasterizeCommandsTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormRasterizeOption = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  // A w × h document with a drawn colour layer and a second, empty one.
  TMDIChild* NewDocument(int w, int h) {
    TMDIChild* child = form.CreateDocument(w, h, 350, neet::layerType32, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    for (int y = 0; y < std::min(h, 150); ++y)
      for (int x = 0; x < std::min(w, 200); ++x)
        layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), 90, 255});
    layer.OnUpdate();
    neet::testing_flatten::Append(*child->Engine(), neet::layerType32, 77);
    child->Undo()->Clear();
    return child;
  }
  // OK with the depth item and, when fit is set, the box to fit into.
  void Answer(int depth, const QString& fit = {}) {
    platform::ModalDialog::SetModalAnswer([=](platform::ModalDialog& dialog) {
      auto* d = dynamic_cast<TFormRasterizeOption*>(&dialog);
      if (!d) return platform::kModalCancel;
      d->ComboBoxBpp->setCurrentIndex(depth);
      d->CheckBoxResize->setChecked(!fit.isEmpty());
      if (!fit.isEmpty()) {
        d->EditWidth->setText(fit);
        d->EditHeight->setText(fit);
      }
      return platform::kModalOk;
    });
  }

  // The picture at both depths, each answered OK.
  void RenderBoth(neet::CImageTile32& colour, neet::CImageTile8& grey) {
    neet::CImageTile32 otherColour;
    neet::CImageTile8 otherGrey;
    int dpi = 0;
    Answer(0);
    ASSERT_EQ(RenderBase(colour, otherGrey, &dpi), 32);
    Answer(1);
    ASSERT_EQ(RenderBase(otherColour, grey, &dpi), 8);
  }
  size_t Windows() const { return size_t(form.MdiArea->subWindowList().size()); }

  QTemporaryDir home_;
  neet::LanguageScope english_{1};
  RecordingServices services;
  TMainForm form;
  TFormRasterizeOption options{&form};
};

TEST_F(RasterizeCommandsTest, SelectionCropIsTheBoundingBoxWithTheOutsideCleared) {
  TMDIChild* child = NewDocument(200, 150);
  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  int dpi = 0;
  Answer(0);
  ASSERT_EQ(RenderBase(colour, grey, &dpi), 32);
  EXPECT_EQ(dpi, 350);
  EXPECT_EQ(colour.Width(), 60);
  EXPECT_EQ(colour.Height(), 30);
  EXPECT_EQ(colour.PixelGet(0, 0), (neet::TBpp32{50, 40, 90, 255}));
  EXPECT_EQ(colour.PixelGet(59, 29), (neet::TBpp32{109, 69, 90, 255}));
  neet::CImageTile32 colour2;
  neet::CImageTile8 grey2;
  Answer(1);
  ASSERT_EQ(RenderBase(colour2, grey2, &dpi), 8);
  EXPECT_EQ(grey2.Width(), 60);
  EXPECT_EQ(grey2.Height(), 30);
  EXPECT_NE(grey2.PixelGet(5, 5).v, 0);
}

TEST_F(RasterizeCommandsTest, FitBoxAndRefusals) {
  NewDocument(2000, 1000);
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  int dpi = 0;
  Answer(0, QStringLiteral("512"));
  ASSERT_EQ(RenderBase(colour, grey, &dpi), 32);
  EXPECT_EQ(colour.Width(), 512);
  EXPECT_EQ(colour.Height(), 256);
  // Cancel, or the edit lock held elsewhere: nothing.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  neet::CImageTile32 c2;
  neet::CImageTile8 g2;
  EXPECT_EQ(RenderBase(c2, g2, &dpi), -1);
  Answer(0);
  neet::SetEventLocked(true);
  EXPECT_EQ(RenderBase(c2, g2, &dpi), -1);
  neet::SetEventLocked(false);
}

TEST_F(RasterizeCommandsTest, CombineReplacesTheLayersAndUndoRestoresThem) {
  TMDIChild* child = NewDocument(200, 150);
  neet::CMangaEngine& engine = *child->Engine();
  ASSERT_EQ(engine.LayerNum(), 2);
  Answer(0);
  EditLayerCombine();
  EXPECT_EQ(engine.LayerNum(), 1);
  EXPECT_EQ(engine.Dpi(), 350);
  ASSERT_NE(child->Undo()->NextUndo(), nullptr);
  EXPECT_EQ(child->Undo()->NextUndo()->name, "Combine Layers");
  EXPECT_EQ(engine.ActiveLayer()->Image32().PixelGet(20, 30), (neet::TBpp32{20, 30, 90, 255}));
  form.UndoRedo(0);
  EXPECT_EQ(engine.LayerNum(), 2);
  // The lock held: no step, the layers stay.
  const int steps = child->Undo()->Count();
  neet::SetEventLocked(true);
  EditLayerCombine();
  neet::SetEventLocked(false);
  EXPECT_EQ(engine.LayerNum(), 2);
  EXPECT_EQ(child->Undo()->Count(), steps);
}

TEST_F(RasterizeCommandsTest, TheDialogOpensOnTheDepthTheDocumentUses) {
  struct Case {
    neet::TLayerType type;
    int item;
  };
  const Case cases[] = {{neet::layerType8, 1}, {neet::layerType1, 1}, {neet::layerType32, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    TMDIChild* child = form.CreateDocument(64, 48, 72, c.type, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    // The item left from the last use must not decide.
    options.ComboBoxBpp->setCurrentIndex(1 - c.item);
    int shown = -1;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      shown = options.ComboBoxBpp->currentIndex();
      return platform::kModalCancel;
    });
    neet::CImageTile32 colour;
    neet::CImageTile8 grey;
    int dpi = 0;
    EXPECT_EQ(RenderBase(colour, grey, &dpi), -1);
    EXPECT_EQ(shown, c.item);
    EXPECT_EQ(dpi, 72);
  }
}

// A soft selection edge keeps that share of each pixel, measured against
// the whole document flattened: alpha (colour) or value (grey) lowered by
// the unselected share, the colour itself kept, and the crop taken at the
// right place.
TEST_F(RasterizeCommandsTest, SoftSelectionEdgesKeepTheirShareOfThePixel) {
  TMDIChild* child = NewDocument(200, 150);
  neet::CMangaEngine& engine = *child->Engine();
  // A half-covered pixel too: its alpha is lowered, not replaced.
  engine.ActiveLayer()->Image32().PixelSet(60, 45, neet::TBpp32{9, 8, 7, 200});
  engine.ActiveLayer()->OnUpdate();
  neet::CImageTile32 wholeColour;
  neet::CImageTile8 wholeGrey;
  ASSERT_NO_FATAL_FAILURE(RenderBoth(wholeColour, wholeGrey));

  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  neet::CImageTile8& mask = engine.ActiveSelect()->Mask();
  struct Edge {
    int x, y, mask;
  };
  const Edge edges[] = {{50, 40, 100}, {51, 40, 1}, {55, 45, 0}, {60, 45, 180}, {109, 69, 254}, {70, 50, 255}};
  for (const Edge& e : edges) mask.PixelSet(e.x, e.y, neet::TBpp8(uint8_t(e.mask)));
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  ASSERT_NO_FATAL_FAILURE(RenderBoth(colour, grey));
  ASSERT_EQ(colour.Width(), 60);
  ASSERT_EQ(grey.Height(), 30);
  for (const Edge& e : edges) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y);
    const int cut = 255 - e.mask;
    neet::TBpp32 expected = wholeColour.PixelGet(e.x, e.y);
    expected.a = uint8_t(std::max(0, int(expected.a) - cut));
    const neet::TBpp32 got = colour.PixelGet(e.x - 50, e.y - 40);
    EXPECT_EQ(got.a, expected.a);
    if (expected.a != 0) {
      EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(grey.PixelGet(e.x - 50, e.y - 40).v, std::max(0, int(wholeGrey.PixelGet(e.x, e.y).v) - cut));
  }
}

TEST_F(RasterizeCommandsTest, ToTheClipboardAndToANewDocument) {
  NewDocument(200, 150);
  neet::SetClipboard(std::string("before"));
  const size_t windows = Windows();
  // Cancelled, or the edit lock held: clipboard and window list unchanged.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  RenderCopy();
  RenderNew();
  Answer(0);
  neet::SetEventLocked(true);
  RenderCopy();
  RenderNew();
  neet::SetEventLocked(false);
  EXPECT_FALSE(neet::ClipboardIsImage());
  EXPECT_EQ(Windows(), windows);

  Answer(1);
  RenderCopy();
  neet::CImage8 clip;
  int depth = 0;
  ASSERT_TRUE(neet::GetClipImage(nullptr, &clip, nullptr, &depth));
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(clip.Width(), 200);
  EXPECT_EQ(clip.Height(), 150);

  // Fitted into 512: the new document is enlarged and keeps the resolution.
  Answer(0, QStringLiteral("512"));
  RenderNew();
  ASSERT_EQ(Windows(), windows + 1);
  neet::CMangaEngine& made = *form.AC()->Engine();
  EXPECT_EQ(made.Width(), 512);
  EXPECT_EQ(made.Height(), 384);
  EXPECT_EQ(made.Dpi(), 350);
  EXPECT_EQ(made.LayerNum(), 1);
  // The flattened picture is in no file: closing its window asks first.
  EXPECT_TRUE(form.AC()->Undo()->Changed());
}

}  // namespace

namespace {

// The canvas pixel (x, y) of the active layer.
neet::TBpp32 ActivePixel(neet::CMangaEngine& engine, int x, int y) {
  const neet::CMangaLayer& layer = *engine.ActiveLayer();
  return layer.Image32().PixelGet(x - layer.OffsetX(), y - layer.OffsetY());
}

// The flattened picture replaces a pending object cut on the clipboard, as
// any copy does: its marks leave the object list, and the objects stay.
TEST_F(RasterizeCommandsTest, ToTheClipboardForgetsAPendingObjectCut) {
  TFormObject objects(&form);
  FormObject = &objects;
  objects.FormCreate(neet::CConfigFile{});
  TMDIChild* child = NewDocument(200, 150);
  neet::CMangaEngine& engine = *child->Engine();
  int index = 0;
  neet::CMangaLayer* layer = engine.AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  engine.SetActive(index);
  neet::CMangaVector* object = engine.AddVector(layer, -1);
  object->SetRect(5, 5, 20, 20);
  layer->Vectors().clear_selection();
  layer->Vectors().set_selected(0, true);
  objects.SetClipboardCut();
  ASSERT_TRUE(object->prop.cut);

  Answer(0);
  RenderCopy();
  EXPECT_TRUE(neet::ClipboardIsImage());
  EXPECT_FALSE(object->prop.cut);
  EXPECT_FALSE(objects.ClipboardIsVector());
  EXPECT_EQ(layer->Vectors().count(), 1);
  FormObject = nullptr;
}

// A flattened picture the clipboard refuses, colour or grey, is said; the
// clipboard keeps what it held and a paste stays where the last copy was.
TEST_F(RasterizeCommandsTest, ToTheClipboardRefusedIsSaidAndKeepsThePastePosition) {
  TMDIChild* child = NewDocument(200, 150);
  neet::CMangaEngine& engine = *child->Engine();
  neet::EventSelectRect(child->Hub(), 40, 30, 20, 20, 20, 20, neet::selectOpNew);
  testing_support::RefusingClipboard board(neet::kMimeText, "before");
  for (const int depth : {0, 1}) {
    SCOPED_TRACE(depth);
    form.System().SetCopyPos(7, 9, &engine);
    services.messages.clear();
    Answer(depth);
    RenderCopy();
    EXPECT_TRUE(neet::ClipboardIsText());
    int x = 0, y = 0;
    form.System().GetCopyPos(x, y, &engine);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind(ChildStr(0), 0), 0u);
  }
}

// A document made from the flattened picture prints at the size of the
// page it was flattened from, not at that of an earlier copy elsewhere.
TEST_F(RasterizeCommandsTest, ToTheClipboardRecordsThePagesResolution) {
  TMDIChild* child = NewDocument(200, 150);
  ASSERT_EQ(child->Engine()->Dpi(), 350);
  for (const int depth : {0, 1}) {
    SCOPED_TRACE(depth);
    form.System().SetCopyDpi(1200);
    Answer(depth);
    RenderCopy();
    ASSERT_TRUE(neet::ClipboardIsImage());
    EXPECT_EQ(form.System().CopyDpi(), 350);
  }
}

// A paste back into the document puts the flattened picture where it was
// taken from, whatever an earlier copy left as the paste position.
TEST_F(RasterizeCommandsTest, PasteOfTheClipboardFlattenLandsWhereItWasTaken) {
  TMDIChild* child = NewDocument(200, 150);
  neet::CMangaEngine& engine = *child->Engine();
  struct Case {
    const char* name;
    int x, y, w, h;  // the selection when flattening; w 0: none
  } const cases[] = {{"whole canvas", 0, 0, 0, 0}, {"selection", 40, 30, 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.SetActive(0);
    neet::EventSelectRect(child->Hub(), 120, 90, 30, 30, 30, 30, neet::selectOpNew);
    form.DoCopy();
    if (c.w > 0)
      neet::EventSelectRect(child->Hub(), c.x, c.y, c.w, c.h, c.w, c.h, neet::selectOpNew);
    else
      neet::EventSelectClear(child->Hub());
    Answer(0);
    RenderCopy();
    const int layers = engine.LayerNum();
    form.DoPaste();
    ASSERT_EQ(engine.LayerNum(), layers + 1);
    EXPECT_EQ(ActivePixel(engine, c.x, c.y).Value(), (neet::TBpp32{uint8_t(c.x), uint8_t(c.y), 90, 255}.Value()));
    EXPECT_EQ(ActivePixel(engine, c.x + 5, c.y + 7).Value(),
              (neet::TBpp32{uint8_t(c.x + 5), uint8_t(c.y + 7), 90, 255}.Value()));
  }
}

}  // namespace

namespace {

// Combine Layers: Cancel leaves the document as it was, unmarked; OK with
// the colour box forces a coloured layer's ink to black, records one step
// and marks the document changed.
TEST_F(RasterizeCommandsTest, CombineCancelKeepsAllAndForcedColourReachesTheLayer) {
  TMDIChild* child = NewDocument(64, 48);
  neet::CMangaEngine& engine = *child->Engine();
  neet::CMangaLayer* ink = neet::testing_flatten::Append(engine, neet::layerType8, 78);
  ASSERT_NE(ink, nullptr);
  ink->SetColor(neet::Bpp32(0xffff0000));
  ink->Image8().PixelSet(5, 5, neet::TBpp8{255});
  engine.SetEdited(false);
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  EditLayerCombine();
  EXPECT_EQ(engine.LayerNum(), 3);
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_FALSE(engine.Edited());

  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& dialog) {
      auto* d = dynamic_cast<TFormRasterizeOption*>(&dialog);
      if (!d) return platform::kModalCancel;
      d->ComboBoxBpp->setCurrentIndex(0);
      d->CheckBoxResize->setChecked(false);
      d->CheckBoxColor->setChecked(forced);
      return platform::kModalOk;
    });
    EditLayerCombine();
    ASSERT_EQ(engine.LayerNum(), 1);
    EXPECT_EQ(child->Undo()->Count(), 1);
    EXPECT_TRUE(engine.Edited());
    const neet::TBpp32 p = engine.ActiveLayer()->Image32().PixelGet(5, 5);
    EXPECT_EQ(p, neet::Bpp32(forced ? 0xff000000 : 0xffff0000));
    form.UndoRedo(0);
    ASSERT_EQ(engine.LayerNum(), 3);
  }
}

// Combine Layers that runs out of memory, in the flatten or while the
// layers are replaced, says so and leaves the document as it was: its
// layers and pixels, no step, no edited mark.
TEST_F(RasterizeCommandsTest, CombineOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  for (const int spared : {0, 1}) {  // the flatten fails, the replacement fails
    SCOPED_TRACE(spared);
    TMDIChild* child = NewDocument(300, 200);
    neet::CMangaEngine& engine = *child->Engine();
    const neet::TBpp32 drawn = engine.LayerAt(0)->Image32().PixelGet(20, 30);
    engine.SetEdited(false);
    services.messages.clear();
    Answer(0);
    {
      MemoryRunsOutWhileInProgress progress(spared);
      EditLayerCombine();
    }
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(engine.Edited());
    EXPECT_EQ(services.messages.size(), 1u);
    if (!services.messages.empty()) {
      EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
    }
    ASSERT_EQ(engine.LayerNum(), 2);
    EXPECT_EQ(engine.Width(), 300);
    EXPECT_EQ(engine.LayerAt(0)->Image32().PixelGet(20, 30), drawn);
  }
}

}  // namespace
