// The Edit menu's resample, canvas-size and crop commands on the active
// document window, with their dialogs answered as a user would.
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_text.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/canvas_commands.h"
#include "app/shell/rotate_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/form_dither.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/memory_runs_out.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/language_scope.h"
#include "tests/support/point_text.h"
#include "tests/support/tile_pixels.h"

namespace {

using test_support::Pixels;

class CanvasCommandsTest : public ::testing::Test {
 public:
  CanvasCommandsTest() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
    FormCanvasReso = &reso;
    FormCanvasSize = &size;
  }
  ~CanvasCommandsTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormCanvasReso = nullptr;
    FormCanvasSize = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  // A 200 × 150 document at 600 dpi with a pattern in its layer.
  TMDIChild* NewDocument() {
    TMDIChild* child = form.CreateDocument(200, 150, 600, neet::layerType32, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x)
        layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    layer.OnUpdate();
    child->Undo()->Clear();
    child->Core()->SetEdited(false);
    return child;
  }
  // OK in the resolution dialog after typing: width, height (empty: left),
  // dpi (empty: left), proportions off.
  void AnswerReso(const QString& width, const QString& height, const QString& dpi = {}) {
    platform::ModalDialog::SetModalAnswer([=](platform::ModalDialog& dialog) {
      auto* d = dynamic_cast<TFormCanvasReso*>(&dialog);
      if (!d) return platform::kModalCancel;
      d->CheckBoxAspect()->setChecked(false);
      for (auto [edit, text] : {std::pair{d->EditWidth(), width}, {d->EditHeight(), height}, {d->EditDpi(), dpi}})
        if (!text.isEmpty()) {
          edit->setText(text);
          Q_EMIT edit->textEdited(text);
        }
      return platform::kModalOk;
    });
  }
  void AnswerSize(const QString& width, const QString& height, int anchor) {
    platform::ModalDialog::SetModalAnswer([=](platform::ModalDialog& dialog) {
      auto* d = dynamic_cast<TFormCanvasSize*>(&dialog);
      if (!d) return platform::kModalCancel;
      d->CheckBoxAspect()->setChecked(false);
      d->SetAnchor(anchor);
      for (auto [edit, text] : {std::pair{d->EditWidth(), width}, {d->EditHeight(), height}}) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
      }
      return platform::kModalOk;
    });
  }
  static std::string LastRecord(TMDIChild* child) {
    const neet::TUndoData* data = child->Undo()->NextUndo();
    return data ? data->name : std::string();
  }

  QTemporaryDir home_;
  neet::LanguageScope english_{1};
  RecordingServices services;
  TMainForm form;
  TFormCanvasReso reso{&form};
  TFormCanvasSize size{&form};
};

TEST_F(CanvasCommandsTest, ResampleRoundsAsksBeforeGrowingAndUndoes) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
  AnswerReso(QStringLiteral("100.5"), QStringLiteral("75.49"));
  EditResample();
  EXPECT_TRUE(services.messages.empty());  // smaller: no question
  EXPECT_EQ(engine.Width(), 101);
  EXPECT_EQ(engine.Height(), 75);
  EXPECT_EQ(LastRecord(child), "Resolution");
  EXPECT_EQ(reso.windowTitle(), QStringLiteral("Change Image Size"));
  form.UndoRedo(0);
  EXPECT_EQ(engine.Width(), 200);
  EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);

  // 40000 is shown clamped; Cancel keeps the size but a new dpi still applies.
  services.answer = platform::MessageResult::Cancel;
  AnswerReso(QStringLiteral("40000"), QStringLiteral("150"), QStringLiteral("300"));
  EditResample();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Proceed to expand?\n\n32760 px * 150 px");
  EXPECT_EQ(engine.Width(), 200);
  EXPECT_EQ(engine.Dpi(), 300);
  EXPECT_EQ(LastRecord(child), "dpi");
  form.UndoRedo(0);
  EXPECT_EQ(engine.Dpi(), 600);
}

// A resample that runs out of memory part way says so and leaves the
// document as it was, edited mark included, with no step recorded.
TEST_F(CanvasCommandsTest, ResampleOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
  AnswerReso(QStringLiteral("100"), QStringLiteral("75"), QStringLiteral("300"));
  {
    MemoryRunsOutWhileInProgress progress;
    EditResample();
  }
  EXPECT_EQ(engine.Width(), 200);
  EXPECT_EQ(engine.Height(), 150);
  EXPECT_EQ(engine.Dpi(), 600);
  EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_FALSE(child->Core()->Edited()) << "closing would ask to save an unchanged page";
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
}

// A canvas size change that runs out of memory part way says so and leaves
// the document as it was, edited mark included, with no step recorded: the layer copied row by row
// (an anchor off the tile grid) and tile by tile (on it).
TEST_F(CanvasCommandsTest, ResizeOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  const struct {
    const char* width;
    const char* height;
    int anchor;
  } cases[] = {{"100", "50", 8}, {"300", "150", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
    services.messages.clear();
    AnswerSize(QString::fromLatin1(c.width), QString::fromLatin1(c.height), c.anchor);
    {
      MemoryRunsOutWhileInProgress progress;
      EditResize();
    }
    EXPECT_EQ(engine.Width(), 200);
    EXPECT_EQ(engine.Height(), 150);
    EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Core()->Edited());
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back().substr(0, ChildStr(0).size()), ChildStr(0));
  }
}

TEST_F(CanvasCommandsTest, ResampleToTheSameSizeAndDpiRecordsNothingButMarksEdited) {
  TMDIChild* child = NewDocument();
  AnswerReso(QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("600"));
  EditResample();
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_TRUE(child->Core()->Edited());
  // Cancel: nothing at all.
  child->Core()->SetEdited(false);
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  EditResample();
  EXPECT_FALSE(child->Core()->Edited());
  // Hostile texts: a clamped size and 600 dpi (the document's: no step)
  // after the question.
  services.answer = platform::MessageResult::Cancel;
  AnswerReso(QStringLiteral("1e9"), QStringLiteral("1e9"), QStringLiteral("abc"));
  EditResample();
  EXPECT_EQ(services.messages.back(), L"Proceed to expand?\n\n32760 px * 32760 px");
  EXPECT_EQ(child->Engine()->Width(), 200);
  EXPECT_EQ(child->Undo()->Count(), 0);
}

// The shared screen tone follows the resolution the document takes, by the
// command and by undo and redo: its dots keep their printed size.
TEST_F(CanvasCommandsTest, ScreenToneFollowsTheResolutionThroughUndoAndRedo) {
  TFormDither dither(&form);
  FormDither = &dither;
  struct Unset {
    ~Unset() { FormDither = nullptr; }
  } unset;
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const neet::CDither& shared = form.System().Dither();
  dither.DitherUpdate(&engine, true);
  const int cellAt600 = shared.Halftone().CellWidth();
  AnswerReso(QStringLiteral("100"), QStringLiteral("75"), QStringLiteral("300"));
  EditResample();
  ASSERT_EQ(engine.Dpi(), 300);
  EXPECT_EQ(shared.Resolution(), 300);
  const int cellAt300 = shared.Halftone().CellWidth();
  EXPECT_LT(cellAt300, cellAt600);
  for (auto [kind, dpi, cell] : {std::tuple{0, 600, cellAt600}, {1, 300, cellAt300}}) {
    SCOPED_TRACE(kind == 0 ? "undo" : "redo");
    form.UndoRedo(kind);
    ASSERT_EQ(engine.Dpi(), dpi);
    EXPECT_EQ(shared.Resolution(), dpi);
    EXPECT_EQ(shared.Halftone().CellWidth(), cell);
  }
}

// A text is sized in points: whatever the resolution becomes, by the
// command or by undo and redo, it is drawn for it, as a fresh drawing for
// that resolution would be.
TEST_F(CanvasCommandsTest, TextsAreDrawnForTheResolutionTheDocumentTakes) {
  TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  neet::CMangaEngine& engine = *child->Engine();
  point_text::Add(engine, engine.ActiveLayer());
  child->Undo()->Clear();
  auto drawn = [&] {
    const neet::CMangaVector& shown = *engine.ActiveLayer()->Vectors()[0];
    point_text::ExpectDrawnFor(shown, engine);
    // The layer's thumbnail shows the text as drawn.
    point_text::ExpectThumbnailCurrent(*engine.ActiveLayer());
    return shown.ContentWidth();
  };
  const int at600 = drawn();
  // Smaller and at a lower resolution; then only the resolution.
  for (auto [width, dpi] : {std::pair{QStringLiteral("200"), QStringLiteral("300")}, {QString(), QStringLiteral("150")}}) {
    AnswerReso(width, width.isEmpty() ? QString() : QStringLiteral("150"), dpi);
    EditResample();
    ASSERT_EQ(engine.Dpi(), dpi.toInt());
    EXPECT_LT(drawn(), at600);
  }
  for (int dpi : {300, 600}) {
    form.UndoRedo(0);
    ASSERT_EQ(engine.Dpi(), dpi);
    drawn();
  }
  EXPECT_EQ(drawn(), at600);
  for (int dpi : {300, 150}) {
    form.UndoRedo(1);
    ASSERT_EQ(engine.Dpi(), dpi);
    drawn();
  }
}

// A text in a font this machine lacks cannot be drawn again as it was:
// the change of resolution alone is recorded with the whole document, so
// that undo brings back the text exactly as it stood.
TEST_F(CanvasCommandsTest, ResolutionWithAMissingFontIsRecordedWhole) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing font" : "installed font");
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaVector* text = point_text::Add(engine, engine.ActiveLayer());
    if (missing) text->balloon.face = L"No Such Face 7f3a";
    child->Undo()->Clear();
    const int width = text->ContentWidth(), height = text->ContentHeight();
    AnswerReso({}, {}, QStringLiteral("300"));
    EditResample();
    ASSERT_EQ(engine.Dpi(), 300);
    EXPECT_EQ(LastRecord(child), missing ? "dpi*" : "dpi");
    form.UndoRedo(0);
    EXPECT_EQ(engine.Dpi(), 600);
    const neet::CMangaVector& back = *engine.ActiveLayer()->Vectors()[0];
    EXPECT_EQ(back.ContentWidth(), width);
    EXPECT_EQ(back.ContentHeight(), height);
  }
}

// With a font missing and no memory left for the copy that undo brings the
// texts back from, the change of resolution is refused and says so: the
// resolution and the texts stay as they stood, nothing is recorded.
TEST_F(CanvasCommandsTest, ResolutionWithAMissingFontAndNoMemoryForTheCopyChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const int id = point_text::AddLayer(engine);
  neet::CMangaLayer* text = engine.FindLayerByID(id);
  ASSERT_NE(text, nullptr);
  text->Text().face = L"No Such Face 7f3a";
  child->Undo()->Clear();
  const std::vector<uint32_t> words = Pixels(text->Image32());
  services.messages.clear();
  // Once the dialog is answered (its painting needs the memory): a colour
  // tile takes 64 KiB, so no copy of the painted layer can be kept.
  std::unique_ptr<testing_support::AllocationProbe> probe;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& dialog) {
    auto* d = dynamic_cast<TFormCanvasReso*>(&dialog);
    if (!d) return platform::kModalCancel;
    d->EditDpi()->setText(QStringLiteral("300"));
    Q_EMIT d->EditDpi()->textEdited(QStringLiteral("300"));
    probe = std::make_unique<testing_support::AllocationProbe>(size_t(32) << 10);
    return platform::kModalOk;
  });
  EditResample();
  probe.reset();
  EXPECT_EQ(engine.Dpi(), 600);
  EXPECT_EQ(Pixels(engine.FindLayerByID(id)->Image32()), words);
  EXPECT_EQ(child->Undo()->Count(), 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
}

// A text layer is sized in points too: a new resolution draws it again, so
// that its next edit does not change its size, and undo brings it back as
// it stood, also when its font is missing here.
TEST_F(CanvasCommandsTest, TextLayersAreDrawnForTheResolutionTheDocumentTakes) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing font" : "installed font");
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerType32, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& engine = *child->Engine();
    const int id = point_text::AddLayer(engine);
    const auto text = [&] { return engine.FindLayerByID(id); };
    ASSERT_NE(text(), nullptr);
    if (missing) text()->Text().face = L"No Such Face 7f3a";
    child->Undo()->Clear();
    const std::vector<uint32_t> at600 = Pixels(text()->Image32());
    const int width600 = text()->Width();
    ASSERT_GT(width600, 1);

    AnswerReso({}, {}, QStringLiteral("300"));
    EditResample();
    ASSERT_EQ(engine.Dpi(), 300);
    EXPECT_EQ(LastRecord(child), missing ? "dpi*" : "dpi");
    if (!missing) {
      neet::CImage32 fresh;
      text()->Text().UpdateImage(&fresh, 300);
      EXPECT_EQ(text()->Width(), fresh.Width());
      EXPECT_LT(text()->Width(), width600);
    }
    form.UndoRedo(0);
    ASSERT_EQ(engine.Dpi(), 600);
    EXPECT_EQ(Pixels(text()->Image32()), at600);
  }
}

// A placed picture is part of the page: a new image size scales it with the
// pixels around it, whether or not the resolution changes too (its shown
// size already follows the resolution), and undo and redo give it back.
TEST_F(CanvasCommandsTest, PlacedPicturesScaleWithThePage) {
  for (const QString& dpi : {QString(), QStringLiteral("300"), QStringLiteral("1200")}) {
    SCOPED_TRACE(dpi.isEmpty() ? "600 dpi kept" : dpi.toStdString() + " dpi");
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaVector* picture = engine.AddVector(engine.ActiveLayer(), -1);
    neet::CImageTile32 pixels;
    ASSERT_TRUE(pixels.Resize(80, 40));
    for (int y = 0; y < 40; ++y) pixels.PixelSet(y * 2, y, neet::Bpp32(0xff336699u));
    ASSERT_TRUE(picture->SetImg32(pixels, neet::vectorTypeImage));
    picture->prop.dpi = 600;
    picture->rect.x = 100;
    picture->rect.y = 60;
    child->Undo()->Clear();
    auto shown = [&] {
      const neet::NRECT r = engine.ActiveLayer()->Vectors()[0]->RegionRect();
      return std::tuple{r.x, r.y, r.w, r.h};
    };
    ASSERT_EQ(shown(), std::tuple(100, 60, 80, 40));
    AnswerReso(QStringLiteral("200"), QStringLiteral("150"), dpi);
    EditResample();
    ASSERT_EQ(engine.Width(), 200);
    ASSERT_EQ(engine.Dpi(), dpi.isEmpty() ? 600 : dpi.toInt());
    EXPECT_EQ(shown(), std::tuple(50, 30, 40, 20));
    form.UndoRedo(0);
    EXPECT_EQ(shown(), std::tuple(100, 60, 80, 40));
    form.UndoRedo(1);
    EXPECT_EQ(shown(), std::tuple(50, 30, 40, 20));
  }
}

TEST_F(CanvasCommandsTest, ResizeKeepsTheContentAtTheAnchorAndUndoes) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const neet::TBpp32 corner = engine.ActiveLayer()->Image32().PixelGet(199, 149);
  AnswerSize(QStringLiteral("100"), QStringLiteral("50"), 8);
  EditResize();
  EXPECT_EQ(size.windowTitle(), QStringLiteral("Change Canvas Size"));
  ASSERT_EQ(engine.Width(), 100);
  ASSERT_EQ(engine.Height(), 50);
  EXPECT_EQ(engine.ActiveLayer()->Image32().PixelGet(99, 49), corner);
  EXPECT_EQ(LastRecord(child), "Resize");
  form.UndoRedo(0);
  EXPECT_EQ(engine.Width(), 200);
  // The same size: nothing; a larger one declined: nothing.
  const int records = child->Undo()->Count();
  AnswerSize(QStringLiteral("200"), QStringLiteral("150"), 4);
  EditResize();
  services.answer = platform::MessageResult::Cancel;
  AnswerSize(QStringLiteral("300"), QStringLiteral("150"), 4);
  EditResize();
  EXPECT_EQ(services.messages.back(), L"Proceed to expand?\n\n300 px * 150 px");
  EXPECT_EQ(engine.Width(), 200);
  EXPECT_EQ(child->Undo()->Count(), records);
}

TEST_F(CanvasCommandsTest, CropClearsARectangleKeepsAFreeFormAndUndoes) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
  const neet::TBpp32 inside = engine.ActiveLayer()->Image32().PixelGet(50, 40);
  neet::EventSelectRect(child->Hub(), 50, 40, 60, 30, 60, 30, neet::selectOpNew);
  EditTrim();
  ASSERT_EQ(engine.Width(), 60);
  ASSERT_EQ(engine.Height(), 30);
  EXPECT_EQ(engine.ActiveLayer()->Image32().PixelGet(0, 0), inside);
  EXPECT_EQ(engine.ActiveSelect()->Mask().AllocatedRectDetail().w, 0);
  EXPECT_EQ(LastRecord(child), "Trimming");
  EXPECT_TRUE(form.System().antsEnabled);
  form.UndoRedo(0);
  EXPECT_EQ(engine.Width(), 200);
  EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);

  std::vector<neet::CVector2<double>> triangle = {{10, 10}, {90, 10}, {10, 70}};
  neet::EventSelectPolygon(child->Hub(), triangle, neet::selectOpNew);
  EditTrim();
  EXPECT_LE(engine.Width(), 81);
  EXPECT_GT(engine.ActiveSelect()->Mask().AllocatedRectDetail().w, 0);  // kept, cropped

  // Nothing selected: no step.
  engine.ActiveSelect()->Clear();
  const int records = child->Undo()->Count();
  EditTrim();
  EXPECT_EQ(child->Undo()->Count(), records);
}

// A crop that runs out of memory part way says so and leaves the document
// as it was, its rectangle selection and edited mark included, with no step
// recorded: the layer copied row by row (a box off the tile grid) and tile by
// tile (on it).
TEST_F(CanvasCommandsTest, CropOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  const neet::NRECT boxes[] = {{10, 10, 150, 100}, {0, 0, 128, 128}};
  for (const neet::NRECT& box : boxes) {
    SCOPED_TRACE(box.x);
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
    neet::EventSelectRect(child->Hub(), box.x, box.y, box.w, box.h, box.w, box.h, neet::selectOpNew);
    child->Undo()->Clear();
    child->Core()->SetEdited(false);
    services.messages.clear();
    {
      MemoryRunsOutWhileInProgress progress;
      EditTrim();
    }
    EXPECT_EQ(engine.Width(), 200);
    EXPECT_EQ(engine.Height(), 150);
    EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);
    EXPECT_EQ(engine.ActiveSelect()->Mask().AllocatedRectDetail().w, box.w) << "the selection stays";
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Core()->Edited());
    EXPECT_TRUE(form.System().antsEnabled);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
  }
}

// Keys reach the canvas commands whatever the menu shows: while a free
// transform holds the layer's pixels lifted out of it, none of them runs,
// and cancelling the transform puts the picture back as it was.
TEST_F(CanvasCommandsTest, CanvasCommandsWaitForAPendingTransform) {
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"resample", [this] {
         AnswerReso(QStringLiteral("100"), QStringLiteral("75"));
         EditResample();
       }},
      {"resize", [this] {
         AnswerSize(QStringLiteral("100"), QStringLiteral("50"), 0);
         EditResize();
       }},
      {"crop", [] { EditTrim(); }},
      {"turn", [] { Rotate(0); }},
      {"flip", [] { Rotate(2); }},
      {"layer turn", [] { RotateLayer(0); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    neet::EventSelectRect(child->Hub(), 20, 10, 60, 40, 60, 40, neet::selectOpNew);
    child->Undo()->Clear();
    const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
    form.BeginTransforming();
    ASSERT_TRUE(child->TransformPending());
    command();
    EXPECT_EQ(engine.Width(), 200);
    EXPECT_EQ(engine.Height(), 150);
    EXPECT_EQ(child->Undo()->Count(), 0);
    child->CancelTransform();
    EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);
  }
}

}  // namespace
