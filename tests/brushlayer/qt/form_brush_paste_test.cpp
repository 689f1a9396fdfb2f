// Pasting the active pattern, driven through the brush palette and the paste
// dialog on a real document: the live preview in the work images, the fill
// as one undo step that undo takes back, Cancel, the layers that refuse the
// paste, unreadable files, and the settings kept for the same pattern.
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/image/png_writer.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/windows/form_control.h"
#include "app/windows/form_texture_property.h"
#include "app/windows/form_undo.h"
#include "platform/qt/modal_dialog.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/colours.h"
#include "tests/support/stub_document_window.h"

namespace {

using namespace form_brush_testing;
namespace fs = std::filesystem;

constexpr int kSide = 64;
using testing_support::kRed;
using testing_support::kBlue;

bool Same(neet::TBpp32 a, neet::TBpp32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class PasteDocument : public StubDocumentWindow {
 public:
  PasteDocument() {
    doc = std::make_unique<neet::CMangaEngine>(&align, &system);
    doc->Initialize(kSide, kSide, neet::layerType32);
    view.Initialize(doc.get());
    view.ResizeView(kSide, kSide);
    hub.Initialize(&view, &neet::MangaTool(), &undo, &control, nullptr);
  }
  neet::CMangaEvent* Hub() override { return &hub; }
  neet::CMangaEngine* Engine() override { return doc.get(); }
  neet::CMangaView* View() override { return &view; }
  neet::CMangaUndo* Undo() override { return &undo; }
  void UpdateViewDirty() override { ++dirtyRedraws; }
  bool CanUndo() override { return undo.NextUndo() != nullptr; }
  neet::CMangaLayer* Layer() { return doc->ActiveLayer(); }
  std::vector<neet::TBpp32> Pixels() {
    std::vector<neet::TBpp32> out;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) out.push_back(Layer()->Image32().PixelGet(x, y));
    return out;
  }

  neet::CMangaSystem system;
  neet::CMangaAlign align;
  std::unique_ptr<neet::CMangaEngine> doc;
  neet::CMangaView view;
  neet::CMangaUndo undo;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
  int dirtyRedraws = 0;
};

class FormBrushPasteTest : public FormBrushDialogsTest {
 protected:
  FormBrushPasteTest() { shell.document = &document; }
  ~FormBrushPasteTest() override { platform::ModalDialog::SetModalAnswer({}); }
  void CreatePatternPage() {
    Create();
    neet::MangaTool().SetSelectRect();
    form.ChangeMode();
    ASSERT_EQ(form.Page(), 1);
  }
  // A 16 × 16 pattern, red on the left half, blue on the right.
  std::wstring Halves(const char* name) {
    neet::CImage32 image(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) image.PixelSet(x, y, x < 8 ? kRed : kBlue);
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(neet::SavePng32(path.wstring(), &image, nullptr));
    return path.wstring();
  }
  void Add(const std::wstring& path) {
    testing_support::FakeFileDialogs dialogs;
    dialogs.answers.push_back({true, {path}});
    form.TextureAddDialog();
  }
  // Opens the paste as the user does, by pressing the pattern preview box.
  void PressPreview() {
    QWidget* box = form.PaintBoxPattern();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
  }
  // Types over the box's text key by key, as the user does.
  void Type(QLineEdit* line, const QString& text) {
    line->selectAll();
    QTest::keyClicks(line, text);
  }

  // Drags the pattern in the dialog's pattern box by dx screen pixels.
  static void DragPattern(TFormTextureProperty& dialog, int dx) {
    const QPoint from = TFormTextureProperty::PaintBoxRect().center();
    for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, from}, {QEvent::MouseMove, from + QPoint(dx, 0)},
                            {QEvent::MouseButtonRelease, from + QPoint(dx, 0)}}) {
      QMouseEvent e(type, QPointF(at), dialog.mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&dialog, &e);
    }
  }
  bool RedAt(int x, int y) { return Same(document.Layer()->Image32().PixelGet(x, y), kRed); }

  PasteDocument document;
};

TEST_F(FormBrushPasteTest, PastePreviewsTilesAndIsOneUndoStep) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  const std::vector<neet::TBpp32> before = document.Pixels();
  bool previewed = false, enabled = false;
  QString status;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& dialog = static_cast<TFormTextureProperty&>(d);
    enabled = dialog.BitBtnOk()->isEnabled();
    status = dialog.StatusBar()->currentMessage();
    neet::CMangaViewFilter& filter = *document.view.filter;
    previewed = filter.Active() && Same(filter.Work32().PixelGet(1, 1), kRed) &&
                Same(filter.Work32().PixelGet(9, 1), kBlue) && Same(filter.Work32().PixelGet(17, 1), kRed);
    return platform::kModalOk;
  });
  PressPreview();
  EXPECT_TRUE(enabled);
  EXPECT_EQ(status, QStringLiteral("16 * 16 pixel (32bpp)"));
  EXPECT_TRUE(previewed) << "the live preview tiles the pattern in the work image";
  EXPECT_FALSE(document.view.filter->Active()) << "the work images go with the dialog";
  EXPECT_TRUE(Same(document.Layer()->Image32().PixelGet(0, 0), kRed));
  EXPECT_TRUE(Same(document.Layer()->Image32().PixelGet(8, 30), kBlue));
  EXPECT_TRUE(Same(document.Layer()->Image32().PixelGet(63, 63), kBlue));
  ASSERT_NE(document.undo.NextUndo(), nullptr);
  EXPECT_EQ(document.undo.NextUndo()->name, "Fill (Texture)");
  EXPECT_EQ(document.undo.EditCount(), 1) << "one step";

  int kind = 0;
  neet::UndoRedoAct(neet::undoModeUndo, nullptr, document.doc.get(), &document.view, &document.undo, &kind);
  const std::vector<neet::TBpp32> after = document.Pixels();
  bool restored = true;
  for (size_t i = 0; i < before.size(); ++i) restored = restored && Same(before[i], after[i]);
  EXPECT_TRUE(restored) << "undo gives back the bytes";
}

TEST_F(FormBrushPasteTest, CancelAndLayersThatRefuseChangeNothing) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  const std::vector<neet::TBpp32> before = document.Pixels();
  struct Case {
    const char* what;
    bool hidden, locked, result;
  };
  for (const Case c : {Case{"cancel", false, false, false}, Case{"hidden", true, false, true},
                       Case{"locked", false, true, true}}) {
    document.Layer()->SetVisible(!c.hidden);
    document.Layer()->SetLocked(c.locked);
    bool enabled = true;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      enabled = static_cast<TFormTextureProperty&>(d).BitBtnOk()->isEnabled();
      return c.result ? platform::kModalOk : platform::kModalCancel;
    });
    form.FormUpdate2(2);
    EXPECT_EQ(enabled, !c.hidden && !c.locked) << c.what;
    EXPECT_EQ(document.undo.EditCount(), 0) << c.what;
    EXPECT_FALSE(document.view.filter->Active()) << c.what;
  }
  const std::vector<neet::TBpp32> after = document.Pixels();
  bool same = true;
  for (size_t i = 0; i < before.size(); ++i) same = same && Same(before[i], after[i]);
  EXPECT_TRUE(same);
}

// A folder's lock or hiding refuses the paste into the layer it holds, as
// the layer's own would, even when the dialog is answered OK; an open folder
// lets it through.
TEST_F(FormBrushPasteTest, AFolderThatIsLockedOrHiddenRefusesThePasteIntoItsLayer) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  const std::vector<neet::TBpp32> before = document.Pixels();
  const int member = document.doc->ActiveIndex();
  int at = -1;
  neet::CMangaLayer* folder = document.doc->AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  document.doc->LayerAt(member)->SetParentID(folder->ID());
  document.doc->SetActive(member);
  struct Case {
    const char* what;
    bool locked, hidden, pastes;
  };
  for (const Case c : {Case{"locked folder", true, false, false}, Case{"hidden folder", false, true, false},
                       Case{"open folder", false, false, true}}) {
    SCOPED_TRACE(c.what);
    folder->SetLocked(c.locked);
    folder->SetVisible(!c.hidden);
    bool enabled = !c.pastes;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      enabled = static_cast<TFormTextureProperty&>(d).BitBtnOk()->isEnabled();
      return platform::kModalOk;
    });
    PressPreview();
    EXPECT_EQ(enabled, c.pastes);
    EXPECT_EQ(document.undo.EditCount(), c.pastes ? 1 : 0);
    EXPECT_EQ(RedAt(0, 0), c.pastes);
  }
  EXPECT_FALSE(Same(before[0], kRed));
}

TEST_F(FormBrushPasteTest, WithoutADocumentTheDialogOpensWithoutPaste) {
  shell.document = nullptr;
  CreatePatternPage();
  Add(Halves("halves.png"));
  bool enabled = true;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    enabled = static_cast<TFormTextureProperty&>(d).BitBtnOk()->isEnabled();
    return platform::kModalOk;
  });
  form.FormUpdate2(2);
  EXPECT_FALSE(enabled);
}

// A save or a filter pumps events while it runs: a paste opened then would
// preview into and write the layer that the operation is still changing.
TEST_F(FormBrushPasteTest, NoPasteOpensDuringALongOperation) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  const std::vector<neet::TBpp32> before = document.Pixels();
  int opened = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++opened;
    return platform::kModalOk;
  });
  // The preview box, and the active pattern pressed again in the list.
  QWidget* area = form.ListHost()->Display();
  const QPointF active(25, 25);
  const auto pressActive = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, active, area->mapToGlobal(active), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, active, area->mapToGlobal(active), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
  };
  {
    neet::LongOperationScope saving(true);
    PressPreview();
    pressActive();
  }
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(document.view.filter->Active());
  EXPECT_EQ(document.undo.EditCount(), 0);
  const std::vector<neet::TBpp32> after = document.Pixels();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end(), Same));
  pressActive();
  EXPECT_EQ(opened, 1) << "once the operation ended";
}

TEST_F(FormBrushPasteTest, AnUnreadablePatternKeepsNoOldPicture) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  Add(Halves("second.png"));
  ASSERT_EQ(form.Textures().size(), 2u);
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) { return platform::kModalCancel; });
  form.TextureView().SetActiveIndex(0);
  form.FormUpdate2(2);
  // The library keeps its own copy: that one is spoilt after a first paste
  // loaded a good picture.
  std::ofstream(fs::path(form.Textures()[1].path), std::ios::trunc) << "not a picture at all";
  form.TextureView().SetActiveIndex(1);

  bool enabled = true;
  QString status;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& dialog = static_cast<TFormTextureProperty&>(d);
    enabled = dialog.BitBtnOk()->isEnabled();
    status = dialog.StatusBar()->currentMessage();
    return platform::kModalOk;
  });
  form.FormUpdate2(2);
  EXPECT_FALSE(enabled) << "nothing else is pasted in its place";
  EXPECT_EQ(status, QString::fromStdWString(BrushStr(20)));
  EXPECT_EQ(document.undo.EditCount(), 0);
}

TEST_F(FormBrushPasteTest, TheSamePatternKeepsItsSettingsANewOneResetsDensity) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  Add(Halves("other.png"));
  form.TextureView().SetActiveIndex(0);
  int density = 0, angle = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& dialog = static_cast<TFormTextureProperty&>(d);
    density = int(dialog.Density());
    angle = dialog.Angle();
    Type(dialog.EditFillAlpha(), QStringLiteral("40"));
    Type(dialog.EditDeg(), QStringLiteral("30"));
    return platform::kModalCancel;
  });
  form.FormUpdate2(2);
  EXPECT_EQ(density, 100);
  form.FormUpdate2(2);
  EXPECT_EQ(density, 40) << "the same file is not reloaded";
  EXPECT_EQ(angle, 30);
  form.TextureView().SetActiveIndex(1);
  form.FormUpdate2(2);
  EXPECT_EQ(density, 100) << "a new pattern starts at full density";
  EXPECT_EQ(angle, 30) << "and keeps the angle";
}

TEST_F(FormBrushPasteTest, HalfZoomPastesFromTheHalvedCopy) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& dialog = static_cast<TFormTextureProperty&>(d);
    Type(dialog.ComboBoxZoom()->lineEdit(), QStringLiteral("50"));
    return platform::kModalOk;
  });
  form.FormUpdate2(2);
  ASSERT_EQ(document.undo.EditCount(), 1);
  // The 16-pixel pattern at 50 %: 4 red, 4 blue, repeated every 8 pixels.
  for (auto [x, red] : {std::pair{0, true}, {3, true}, {4, false}, {7, false}, {8, true}, {60, false}})
    EXPECT_TRUE(Same(document.Layer()->Image32().PixelGet(x, 10), red ? kRed : kBlue)) << x;
}

// The offset dragged in the dialog is where the paste puts the pattern:
// 4 screen pixels on a view at 100 % move it 4 document pixels, at any
// paste zoom (the reduced copy takes the offset in its own pixels).
TEST_F(FormBrushPasteTest, TheDraggedOffsetReachesThePaste) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  for (const char* zoom : {"100", "50"}) {
    document.doc->ActiveLayer()->Image32().Clear();
    document.undo.Clear();
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      auto& dialog = static_cast<TFormTextureProperty&>(d);
      dialog.ButtonReset()->click();
      Type(dialog.ComboBoxZoom()->lineEdit(), QString::fromLatin1(zoom));
      DragPattern(dialog, 4);
      return platform::kModalOk;
    });
    form.FormUpdate2(2);
    const int period = std::string(zoom) == "100" ? 16 : 8;
    for (int x : {0, 3, 4, 5, period / 2 + 3, period / 2 + 4, period + 5})
      EXPECT_EQ(RedAt(x, 10), ((x - 4 + period) % period) < period / 2) << zoom << " % at x " << x;
  }
}

// On a view at 50 % the preview is drawn from the halved pattern into the
// halved work image, the offset scaled with it: it shows what Paste makes.
// Each preview redraws the dirty part of the document window.
TEST_F(FormBrushPasteTest, AReducedViewPreviewsWhatThePastePlaces) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  document.view.info->SetZoom(0.5);
  ASSERT_EQ(document.view.info->zoom, 0.5);
  std::vector<bool> preview;
  int dirtyBefore = 0, dirtyAfter = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& dialog = static_cast<TFormTextureProperty&>(d);
    dialog.ButtonReset()->click();
    dirtyBefore = document.dirtyRedraws;
    DragPattern(dialog, 4);  // 8 document pixels at 50 %
    dirtyAfter = document.dirtyRedraws;
    for (int xv = 0; xv < 16; ++xv) preview.push_back(Same(document.view.filter->Work32().PixelGet(xv, 3), kRed));
    return platform::kModalOk;
  });
  form.FormUpdate2(2);
  EXPECT_GE(dirtyAfter - dirtyBefore, 2) << "the move and the release redraw the preview";
  ASSERT_EQ(preview.size(), 16u);
  for (int xv = 0; xv < 16; ++xv) {
    if (xv % 4 == 0) continue;  // a boundary texel, blended when sampled smoothly
    EXPECT_EQ(preview[size_t(xv)], RedAt(2 * xv, 6)) << xv;
    EXPECT_EQ(RedAt(2 * xv, 6), ((2 * xv - 8 + 16) % 16) < 8) << xv;
  }
}

// On a moved layer the pattern lies where the page has it, at every paste
// zoom and whatever zoom the view is at; the preview shows the same. Pixels
// next to a red-blue edge are left out (smooth sampling blends them).
TEST_F(FormBrushPasteTest, AMovedLayerTakesThePatternWhereThePageHasIt) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  constexpr int kShift = 6;
  neet::CMangaLayer& layer = *document.Layer();
  ASSERT_TRUE(layer.InitializeOnMove(kSide + kShift, kSide));
  layer.SetOffset(-kShift, 0);
  int checked = 0;
  for (const int zoom : {200, 50})
    for (const double viewZoom : {1.0, 0.5}) {
      SCOPED_TRACE(std::to_string(zoom) + " % on a view at " + std::to_string(viewZoom));
      layer.Image32().Clear();
      document.undo.Clear();
      document.view.info->SetZoom(viewZoom);
      ASSERT_EQ(document.view.info->zoom, viewZoom);
      const int period = 16 * zoom / 100;
      const auto redOnPage = [&](int x) { return ((x % period) + period) % period < period / 2; };
      // The colour the page has from x0 to x1 with a pixel's margin, or
      // nothing when an edge lies in between.
      const auto colour = [&](int x0, int x1) -> std::optional<bool> {
        for (int x = x0 - 1; x <= x1 + 1; ++x)
          if (redOnPage(x) != redOnPage(x0)) return std::nullopt;
        return redOnPage(x0);
      };
      std::vector<bool> preview;
      platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
        auto& dialog = static_cast<TFormTextureProperty&>(d);
        dialog.ButtonReset()->click();
        Type(dialog.ComboBoxZoom()->lineEdit(), QString::number(zoom));
        const neet::CImageTile32& work = document.view.filter->Work32();
        for (int xv = 0; xv < int(kSide * viewZoom); ++xv) preview.push_back(Same(work.PixelGet(xv, 3), kRed));
        return platform::kModalOk;
      });
      form.FormUpdate2(2);
      ASSERT_EQ(document.undo.EditCount(), 1);
      for (int x = 0; x < kSide; ++x) {
        if (const auto red = colour(x, x); red && ++checked) {
          EXPECT_EQ(RedAt(x + kShift, 6), *red) << "page x " << x;
        }
      }
      // The part of the layer off the page has no preview.
      const int step = int(1 / viewZoom);
      for (int xv = kShift / step; xv < int(preview.size()); ++xv) {
        if (const auto red = colour(xv * step - kShift, xv * step - kShift + step - 1); red && ++checked) {
          EXPECT_EQ(preview[size_t(xv)], *red) << "preview x " << xv;
        }
      }
    }
  EXPECT_GT(checked, 100);
}

// A pattern of odd size pasted at a reduced zoom repeats at exactly its own
// size times the zoom, so the tiling does not drift across the page (the
// halved copy it is drawn from is one pixel short).
TEST_F(FormBrushPasteTest, AnOddPatternRepeatsAtItsExactScaledSize) {
  constexpr int kWide = 640, kOdd = 129;
  document.doc->Initialize(kWide, 8, neet::layerType32);
  document.view.Initialize(document.doc.get());
  document.view.ResizeView(kWide, 8);
  CreatePatternPage();
  neet::CImage32 image(kOdd, kOdd);
  for (int y = 0; y < kOdd; ++y)
    for (int x = 0; x < kOdd; ++x) image.PixelSet(x, y, x < 64 ? kRed : kBlue);
  const fs::path path = dir.path() / "odd.png";
  ASSERT_TRUE(neet::SavePng32(path.wstring(), &image, nullptr));
  Add(path.wstring());
  for (const int zoom : {50, 40, 25}) {
    SCOPED_TRACE(std::to_string(zoom) + " %");
    document.Layer()->Image32().Clear();
    document.undo.Clear();
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      auto& dialog = static_cast<TFormTextureProperty&>(d);
      dialog.ButtonReset()->click();
      Type(dialog.ComboBoxZoom()->lineEdit(), QString::number(zoom));
      return platform::kModalOk;
    });
    form.FormUpdate2(2);
    ASSERT_EQ(document.undo.EditCount(), 1);
    const double period = kOdd * zoom / 100.0, edge = 64 * zoom / 100.0;
    int checked = 0;
    for (int x = 0; x < kWide; ++x) {
      const double at = std::fmod(x + 0.5, period);
      if (std::min({at, std::fabs(at - edge), period - at}) < 2) continue;
      ++checked;
      EXPECT_EQ(RedAt(x, 4), at < edge) << "x " << x << " in repeat " << int((x + 0.5) / period);
    }
    EXPECT_GT(checked, kWide / 2);
  }
}

// On every layer kind the paste keeps inside the selection, and an alpha
// lock keeps it on the pixels there; no density, or Cancel, leaves the
// layer, the undo history and the document's changed mark as they were.
TEST_F(FormBrushPasteTest, EachLayerKindTakesThePasteInsideTheSelectionOnly) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  struct Case {
    const char* what;
    neet::TLayerType kind;
    bool protect;
    const char* density;
    bool ok, pastes;
  };
  for (const neet::TLayerType kind : {neet::layerType32, neet::layerType8, neet::layerType1})
    for (const Case c : {Case{"pastes", kind, false, "100", true, true},
                         Case{"alpha locked", kind, true, "100", true, true},
                         Case{"no density", kind, false, "0", true, false},
                         Case{"cancel", kind, true, "100", false, false}}) {
      if (c.protect && kind != neet::layerType32) continue;  // the lock acts on colour layers
      SCOPED_TRACE(std::string(c.what) + " on kind " + std::to_string(int(kind)));
      document.doc->Initialize(kSide, kSide, kind);
      document.view.Initialize(document.doc.get());
      document.view.ResizeView(kSide, kSide);
      document.undo.Clear();
      neet::CMangaLayer& layer = *document.Layer();
      layer.SetProtectAlpha(c.protect);
      // Opaque white at the left, the selection over the middle.
      if (kind == neet::layerType32)
        for (int y = 0; y < kSide; ++y)
          for (int x = 0; x < 20; ++x) layer.Image32().PixelSet(x, y, neet::TBpp32{255, 255, 255, 255});
      for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) document.doc->ActiveSelect()->Mask().PixelSet(x, y, neet::TBpp8(255));
      document.doc->SetEdited(false);
      const auto ink = [&](int x, int y) {
        if (kind == neet::layerType8) return layer.Image8().PixelGet(x, y).v != 0;
        if (kind == neet::layerType1) return layer.Image1().PixelGet(x, y).v != 0;
        return RedAt(x, y) || Same(layer.Image32().PixelGet(x, y), kBlue);
      };
      platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
        auto& dialog = static_cast<TFormTextureProperty&>(d);
        dialog.ButtonReset()->click();
        Type(dialog.EditFillAlpha(), QString::fromLatin1(c.density));
        return c.ok ? platform::kModalOk : platform::kModalCancel;
      });
      form.FormUpdate2(2);
      EXPECT_EQ(document.undo.EditCount(), c.pastes ? 1 : 0);
      EXPECT_EQ(document.doc->Edited(), c.pastes);
      // Any ink in a part: a 1-bit layer takes the pattern through the
      // screen, not at every pixel.
      const auto anyInk = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            if (ink(x, y)) return true;
        return false;
      };
      EXPECT_EQ(anyInk(10, 10, 20, 30), c.pastes) << "selected, opaque";
      EXPECT_EQ(anyInk(20, 10, 30, 30), c.pastes && !c.protect) << "selected, clear";
      EXPECT_FALSE(anyInk(0, 0, kSide, 10) || anyInk(0, 30, kSide, kSide) || anyInk(0, 0, 10, kSide) ||
                   anyInk(30, 0, kSide, kSide))
          << "outside the selection";
    }
}

// The tool options' pattern stamp takes the active pattern as the paste
// loads it, the same image objects every time; an unreadable pattern gives
// the stamp nothing.
TEST_F(FormBrushPasteTest, TheStampTakesTheActivePattern) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  Add(Halves("spoilt.png"));
  TFormControl control(nullptr);
  form.ConnectStamp(control);
  form.TextureView().SetActiveIndex(0);
  const TFormControl::PatternImages first = control.CurrentPattern();
  ASSERT_EQ(first.depth, 32);
  ASSERT_NE(first.image32, nullptr);
  EXPECT_EQ(first.image32->Width(), 16);
  EXPECT_TRUE(Same(first.image32->PixelGet(9, 3), kBlue));
  const int waits = services.waits;
  EXPECT_EQ(control.CurrentPattern().image32, first.image32) << "the same object is lent again";
  EXPECT_EQ(services.waits, waits) << "asked at every tick: no wait cursor once the pattern is loaded";

  std::ofstream(fs::path(form.Textures()[1].path), std::ios::trunc) << "spoilt";
  form.TextureView().SetActiveIndex(1);
  EXPECT_EQ(control.CurrentPattern().depth, 0);
  EXPECT_EQ(control.CurrentPattern().depth, 0);
}

// A pattern stamp whose pattern cannot be read paints without it: the user
// is told why, once per file, not at every tick.
TEST_F(FormBrushPasteTest, TheStampTellsOnceOfAPatternItCannotRead) {
  CreatePatternPage();
  Add(Halves("spoilt.png"));
  Add(Halves("vast.png"));
  std::ofstream(fs::path(form.Textures()[0].path), std::ios::trunc) << "spoilt";
  {
    // A sound header that promises more pixels than a pattern may have.
    std::ofstream vast(fs::path(form.Textures()[1].path), std::ios::binary | std::ios::trunc);
    const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0x50, 0,  0,    0,    0x50, 0};
    vast.write(reinterpret_cast<const char*>(head), sizeof head);
  }
  TFormControl control(nullptr);
  form.ConnectStamp(control);
  const struct {
    int index;
    int message;  // BrushStr
    const wchar_t* name;
  } cases[] = {{0, 20, L"spoilt.png"}, {1, 24, L"vast.png"}};
  for (const auto& c : cases) {
    services.texts.clear();
    form.TextureView().SetActiveIndex(c.index);
    EXPECT_EQ(control.CurrentPattern().depth, 0);
    EXPECT_EQ(control.CurrentPattern().depth, 0);
    ASSERT_EQ(services.texts.size(), 1u) << c.index;
    EXPECT_EQ(services.texts[0].rfind(BrushStr(c.message), 0), 0u) << c.index;
    EXPECT_NE(services.texts[0].find(c.name), std::wstring::npos) << c.index;
  }
}

// The dialog shows the pattern itself: a small one repeated at full size,
// a large one as its quarter-size copy, an unreadable one not at all.
TEST_F(FormBrushPasteTest, TheDialogShowsThePatternItself) {
  CreatePatternPage();
  Add(Halves("halves.png"));
  neet::CImage32 large(1200, 1200);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1200; ++x) large.PixelSet(x, y, x < 600 ? kRed : kBlue);
  const fs::path largePath = dir.path() / "large.png";
  ASSERT_TRUE(neet::SavePng32(largePath.wstring(), &large, nullptr));
  Add(largePath.wstring());
  Add(Halves("spoilt.png"));
  std::ofstream(fs::path(form.Textures()[2].path), std::ios::trunc) << "spoilt";
  struct Case {
    int index;
    std::vector<std::pair<int, neet::TBpp32>> pixels;
  };
  const neet::TBpp32 white{255, 255, 255, 255}, light{0xe8, 0xe8, 0xe8, 255};
  const Case cases[] = {
      {0, {{1, kRed}, {9, kBlue}, {17, kRed}}},
      {1, {{140, kRed}, {160, kBlue}}},  // 1200 / 4: red up to 150
      {2, {{1, white}, {6, light}}},
  };
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  for (const Case& c : cases) {
    form.TextureView().SetActiveIndex(c.index);
    form.FormUpdate2(2);
    for (const auto& [x, colour] : c.pixels)
      EXPECT_TRUE(Same(form.TextureProperty()->PatternPreview().PixelGet(x, 2), colour)) << c.index << " x " << x;
  }
}

// A paste started from the pattern page is offered for undo at once: the
// undo window's button follows the new step.
TEST_F(FormBrushPasteTest, ThePastedStepIsOfferedForUndoAtOnce) {
  TFormUndo undoWindow(nullptr);
  FormUndo = &undoWindow;
  CreatePatternPage();
  Add(Halves("halves.png"));
  undoWindow.UpdateControl();
  ASSERT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  PressPreview();
  EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
  FormUndo = nullptr;
}

// The paste belongs to the window it was opened from, so that the window
// manager keeps it above that window: from a press on the pattern page the
// brush window holds the focus, and a dialog of the main window alone would
// open under it with its buttons covered.
TEST_F(FormBrushPasteTest, ThePasteBelongsToTheWindowItWasOpenedFrom) {
  QWidget main;
  main.resize(300, 200);
  CreatePatternPage();
  Add(Halves("halves.png"));
  QWindow* owner = nullptr;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    owner = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
    return platform::kModalCancel;
  });
  for (QWidget* from : {static_cast<QWidget*>(&form), &main, static_cast<QWidget*>(&form)}) {
    from->show();
    from->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(from));
    owner = nullptr;
    if (from == &form)
      PressPreview();
    else
      form.PropPopupTexture();  // the main window's pattern-fill command
    // From the main window's command it is left to its own parent: it must
    // not stay tied to the brush window it was shown over before.
    if (from == &form)
      EXPECT_EQ(owner, form.windowHandle());
    else
      EXPECT_NE(owner, form.windowHandle());
  }
}

}  // namespace
