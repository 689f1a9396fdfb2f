// The layer window driven headless over a real document and undo history:
// modifier presses in the list, opacity at release only, the blend box's
// repeated choice, the hover preview, the pop-up's captured row, the flag
// commands' rules, the status line and the settings section.
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"
#include "tests/panels/layer_list_fixture.h"
#include "tests/support/language_scope.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_undo.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/window_placement.h"
#include "tests/windows/shell_fixture.h"

namespace {

using neet::layer_list_test::LayerListDocument;
namespace L = neet::layer_list_test;

// Two more layers over the panel fixture's seven, so the rows read:
//   0 Vector(8)  1 Mono(7)  2 Top(6)  3 Folder(5)  4 Clip(4)  5 Inner(3)
//   6 Mask(2)    7 Tone(1)  8 Base(0)
constexpr int kMono = 7, kVector = 8;
constexpr int kRowCount = 9;
int RowOf(int absolute) { return kRowCount - 1 - absolute; }
int Mid(int row) { return row * 40 + 20; }
constexpr int kEyeX = 10, kLinkX = 28, kNameX = 120;

class LayerDocument : public StubDocumentWindow {
 public:
  LayerDocument() {
    using neet::testing_flatten::Append;
    LayerListDocument::Name(Append(d.doc, neet::layerType1, 20), L"Mono");
    LayerListDocument::Name(Append(d.doc, neet::layerTypeVector, 21), L"Vector");
    d.doc.SetActive(L::kTop);
    d.view.Initialize(&d.doc);
    hub.Initialize(&d.view, &neet::MangaTool(), &d.undo, &control, nullptr);
  }
  neet::CMangaEvent* Hub() override { return &hub; }
  neet::CMangaEngine* Engine() override { return &d.doc; }
  neet::CMangaView* View() override { return &d.view; }
  neet::CMangaUndo* Undo() override { return &d.undo; }
  bool CanUndo() override { return d.undo.CanUndo(); }
  void ShowLayerPreview(int index) override { previews.push_back(index); }
  bool FormMouseWheel(int delta, int, int) override {
    zoomSteps += delta > 0 ? 1 : -1;
    return true;
  }
  std::string LastStep() const {
    const neet::TUndoData* step = d.undo.NextUndo();
    return step ? step->name : std::string();
  }
  neet::CMangaLayer* At(int i) { return d.doc.LayerAt(i); }

  LayerListDocument d;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
  int zoomSteps = 0;
  std::vector<int> previews;
};

class FormLayerTest : public ::testing::Test {
 protected:
  FormLayerTest() : installed(shell, services) {
    platform::ClearKeyState();
    shell.document = &doc;
    FormLayer = &form;
    form.ReleaseLostCheck = false;
    form.Tick = [this] { return now; };
    shell.system.layerPreview = true;
  }
  ~FormLayerTest() override {
    FormLayer = nullptr;
    platform::ClearKeyState();
  }
  void Create(const neet::CConfigFile& store = neet::CConfigFile{}) {
    form.FormCreate(store);
    form.resize(300, 600);
    form.show();
    QApplication::processEvents();
    form.FormResize();
    form.UpdateControl();
  }
  // A mouse event on the list with the event's own modifiers; moves report
  // the buttons pressed and not yet released, as a real pointer does.
  void Mouse(QEvent::Type type, int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QWidget* area = form.ListHost()->Display();
    const QPointF local(x, y);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    if (type == QEvent::MouseButtonRelease) held &= ~changed;
    else held |= changed;
    QMouseEvent event(type, local, area->mapToGlobal(local), changed, held, keys);
    QApplication::sendEvent(area, &event);
  }
  void Click(int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, x, y, keys);
    Mouse(QEvent::MouseButtonPress, x, y, keys, button);
    Mouse(QEvent::MouseButtonRelease, x, y, keys, button);
  }
  void Alpha(QEvent::Type type, int x) {
    QWidget* box = form.PaintBoxAlpha();
    const QPointF local(x, 8);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, box->mapToGlobal(local), changed,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
    QApplication::sendEvent(box, &event);
  }

  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed;
  LayerDocument doc;
  TFormLayer form{nullptr};
  uint32_t now = 100000;
  Qt::MouseButtons held;
};

TEST_F(FormLayerTest, ModifierPressesInTheList) {
  struct Case {
    const char* what;
    Qt::KeyboardModifiers keys;
    int x;
    int layer;
    std::string step;  // empty: no step recorded
    bool belowRows = false;
  };
  const Case cases[] = {
      {"Alt on a clippable layer", Qt::AltModifier, kNameX, L::kTone, "Clipping"},
      {"Alt on a masked layer", Qt::AltModifier, kNameX, L::kMask, ""},
      {"Alt+Shift on a clipped layer", Qt::AltModifier | Qt::ShiftModifier, kNameX, L::kClip, ""},
      {"Alt on the bottom layer", Qt::AltModifier, kNameX, L::kBase, ""},
      {"link column", Qt::NoModifier, kLinkX, L::kBase, "Link"},
      {"Ctrl on the vector layer", Qt::ControlModifier, kNameX, kVector, ""},
      // Below the last row the list maps to the bottom layer, as it stands.
      {"Ctrl below the last row", Qt::ControlModifier, kNameX, L::kBase, "Select Pixels", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerDocument fresh;
    shell.document = &fresh;
    Create();
    const neet::TMangaLayerProp before = fresh.At(c.layer)->Prop();
    // A pixel to select: a selection that comes out as it was is no step.
    if (c.belowRows) fresh.At(L::kBase)->Image32().PixelSet(0, 0, neet::TBpp32{0, 0, 0, 255});
    Click(c.x, c.belowRows ? Mid(kRowCount) : Mid(RowOf(c.layer)), c.keys);
    EXPECT_EQ(fresh.LastStep(), c.step);
    if (c.step == "Clipping") {
      EXPECT_NE(fresh.At(c.layer)->Clipping(), before.clipping);
    }
    if (c.step.empty()) {
      EXPECT_EQ(fresh.At(c.layer)->Clipping(), before.clipping);
      EXPECT_EQ(fresh.At(c.layer)->Masking(), before.masking);
    }
    if (c.step == "Link") {
      EXPECT_EQ(fresh.At(c.layer)->Group(), fresh.At(L::kTop)->Group());
    }
    shell.document = &doc;
  }
}

TEST_F(FormLayerTest, ShiftOnAnEyeSolosThatLayer) {
  Create();
  Click(kEyeX, Mid(RowOf(L::kTone)), Qt::ShiftModifier);
  EXPECT_TRUE(doc.At(L::kTone)->Visible());
  EXPECT_FALSE(doc.At(L::kBase)->Visible());
  EXPECT_FALSE(doc.At(L::kTop)->Visible());
}

// An eye keeps no undo step but is saved with the document: after any
// switch of it the close question must ask, and after a press that
// switched none it must not.
TEST_F(FormLayerTest, AnEyeSwitchedLeavesTheDocumentToBeSaved) {
  struct Case {
    const char* what;
    int x;
    Qt::KeyboardModifiers keys;
    bool sweep;
    bool changed;
  };
  const Case cases[] = {
      {"a press on a name", kNameX, Qt::NoModifier, false, false},
      {"an eye clicked", kEyeX, Qt::NoModifier, false, true},
      {"an eye shift-clicked", kEyeX, Qt::ShiftModifier, false, true},
      {"a sweep of eyes", kEyeX, Qt::NoModifier, true, true},
  };
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.d.undo.MarkSaved();
    Mouse(QEvent::MouseMove, c.x, Mid(RowOf(L::kTone)));
    Mouse(QEvent::MouseButtonPress, c.x, Mid(RowOf(L::kTone)), c.keys);
    if (c.sweep) Mouse(QEvent::MouseMove, c.x, Mid(RowOf(L::kBase)), c.keys);
    Mouse(QEvent::MouseButtonRelease, c.x, Mid(RowOf(c.sweep ? L::kBase : L::kTone)), c.keys);
    EXPECT_EQ(doc.d.undo.Changed(), c.changed);
  }
}

TEST_F(FormLayerTest, OpacityChangesOnceAtRelease) {
  Create();
  const int steps = doc.d.undo.Count();
  Alpha(QEvent::MouseButtonPress, 50);
  Alpha(QEvent::MouseMove, 25);
  EXPECT_EQ(form.LabelAlphaValue()->text(), TFormLayer::Per(25 * 255 / 100));
  EXPECT_EQ(doc.At(L::kTop)->Alpha(), 255) << "the layer waits for the release";
  EXPECT_EQ(doc.d.undo.Count(), steps);
  Alpha(QEvent::MouseButtonRelease, 25);
  EXPECT_EQ(doc.d.undo.Count(), steps + 1);
  EXPECT_EQ(doc.LastStep(), "Layer Property (Opacity)");
  EXPECT_EQ(doc.At(L::kTop)->Alpha(), 25 * 255 / 100);

  // A press and release at one place still records its step.
  Alpha(QEvent::MouseButtonPress, 25);
  Alpha(QEvent::MouseButtonRelease, 25);
  EXPECT_EQ(doc.d.undo.Count(), steps + 2);
}

// A drag of the bar whose release went to another window ends there with
// the value it showed, which the layer takes; the bar does not follow a
// pointer with no button held.
TEST_F(FormLayerTest, OpacityDragEndsWhereItsReleaseWasLost) {
  Create();
  for (const bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "released outside");
    const int steps = doc.d.undo.Count();
    Alpha(QEvent::MouseButtonPress, 50);
    Alpha(QEvent::MouseMove, 40);
    if (deactivate) {
      QEvent event(QEvent::WindowDeactivate);
      QApplication::sendEvent(&form, &event);
    }
    for (int x : {25, 80, 10}) {
      const QPointF local(x, 8);
      QMouseEvent move(QEvent::MouseMove, local, form.PaintBoxAlpha()->mapToGlobal(local), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(form.PaintBoxAlpha(), &move);
    }
    EXPECT_EQ(form.LabelAlphaValue()->text(), TFormLayer::Per(40 * 255 / 100));
    EXPECT_EQ(doc.At(L::kTop)->Alpha(), 40 * 255 / 100);
    EXPECT_EQ(doc.d.undo.Count(), steps + 1);
    Alpha(QEvent::MouseButtonRelease, 10);  // Qt's late release
    EXPECT_EQ(doc.At(L::kTop)->Alpha(), 40 * 255 / 100);
    EXPECT_EQ(doc.d.undo.Count(), steps + 1);
    doc.At(L::kTop)->SetAlpha(255);
    form.UpdateControl();
  }
}

TEST_F(FormLayerTest, BlendBoxRecordsEveryChoice) {
  Create();
  QComboBox* box = form.ComboBoxMode();
  ASSERT_EQ(box->count(), 11);
  const int steps = doc.d.undo.Count();
  Q_EMIT box->activated(1);
  Q_EMIT box->activated(1);
  EXPECT_EQ(doc.d.undo.Count(), steps + 2);
  EXPECT_EQ(doc.LastStep(), "Layer Property (Blend)");
  EXPECT_EQ(doc.At(L::kTop)->Mode(), neet::layerModeMul);

  // A folder offers "Through" first.
  doc.d.doc.SetActive(L::kFolder);
  form.UpdateControl();
  EXPECT_EQ(box->count(), 12);
  Q_EMIT box->activated(0);
  EXPECT_EQ(doc.At(L::kFolder)->Mode(), neet::layerModeThrough);
  EXPECT_EQ(TFormLayer::Index2LayerMode(0, false), neet::layerModeNormal);
  EXPECT_EQ(TFormLayer::Index2LayerMode(11, false), neet::layerModeNormal);
}

TEST_F(FormLayerTest, WheelOverTheBlendBoxZoomsTheDocument) {
  Create();
  QComboBox* box = form.ComboBoxMode();
  const int index = box->currentIndex();
  QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_EQ(doc.zoomSteps, 1);
  EXPECT_EQ(box->currentIndex(), index);
}

TEST_F(FormLayerTest, SpaceOnAHookedCheckBoxDoesNotToggleIt) {
  Create();
  QCheckBox* box = form.CheckBoxLock();
  ASSERT_TRUE(box->isEnabled());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(box, &press);
  QApplication::sendEvent(box, &release);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(doc.At(L::kTop)->Locked());
  // A click does toggle it, and locks the layer without an undo step.
  const int steps = doc.d.undo.Count();
  box->click();
  EXPECT_TRUE(doc.At(L::kTop)->Locked());
  EXPECT_EQ(doc.d.undo.Count(), steps);
}

TEST_F(FormLayerTest, PercentAndStatusTexts) {
  const std::pair<int, const char*> percents[] = {{0, "0%"}, {1, "0%"}, {3, "1%"}, {128, "50%"}, {254, "99%"}, {255, "100%"}};
  for (const auto& [alpha, text] : percents) EXPECT_EQ(TFormLayer::Per(alpha), QString::fromLatin1(text)) << alpha;
  const uint64_t total = 37ull << 20;
  std::optional<neet::LanguageScope> english(std::in_place, neet::ML_ENGLISH);
  const std::pair<uint64_t, const char*> undos[] = {
      {0, "Undo 0MB / Total 37MB"},
      {524288, "Undo 0.50MB / Total 37MB"},
      {10485759, "Undo 10.00MB / Total 37MB"},
      {10485760, "Undo 10MB / Total 37MB"},
      {3ull << 30, "Undo 3072MB / Total 37MB"},
  };
  for (const auto& [undo, text] : undos) EXPECT_EQ(TFormLayer::StatusText(undo, total), QString::fromLatin1(text));
  EXPECT_EQ(TFormLayer::StatusText(0, 5ull << 30), QStringLiteral("Undo 0MB / Total 5120MB"));
  english.reset();
  // In the interface language, with the sizes in the same places.
  const std::pair<int, const wchar_t*> languages[] = {
      {neet::ML_JAPANESE, L"取り消し 0.50MB / 合計 37MB"},
      {neet::ML_CHINESE, L"撤销 0.50MB / 总计 37MB"},
  };
  for (const auto& [language, text] : languages) {
    neet::LanguageScope scope(language);
    EXPECT_EQ(TFormLayer::StatusText(524288, total), QString::fromWCharArray(text)) << language;
  }
}

TEST_F(FormLayerTest, HoverPreviewAfterTheDelay) {
  Create();
  const int y = Mid(RowOf(L::kTone));
  now = 200000;
  Click(kNameX, Mid(RowOf(L::kBase)));  // the press starts the delay
  doc.previews.clear();
  now += 399;
  Mouse(QEvent::MouseMove, kNameX + 1, y);
  EXPECT_TRUE(doc.previews.empty());
  now += 1;
  Mouse(QEvent::MouseMove, kNameX + 2, y);
  Mouse(QEvent::MouseMove, kNameX + 3, y);
  EXPECT_EQ(doc.previews, std::vector<int>{L::kTone}) << "shown once";
  EXPECT_TRUE(form.LayerPreviewShowing());

  // Moving to the eye ends it with a redraw of the document.
  const int redraws = doc.redraws;
  Mouse(QEvent::MouseMove, kEyeX, y);
  EXPECT_FALSE(form.LayerPreviewShowing());
  EXPECT_GT(doc.redraws, redraws);
}

// The View menu's layer-preview option, off in a fresh installation, keeps
// the canvas as it is while the pointer rests on the rows.
TEST_F(FormLayerTest, NoPreviewWhileTheOptionIsOff) {
  shell.system.layerPreview = false;
  Create();
  now = 300000;
  Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)));
  Mouse(QEvent::MouseMove, kNameX + 1, Mid(RowOf(L::kBase)));
  EXPECT_TRUE(doc.previews.empty());
  EXPECT_FALSE(form.LayerPreviewShowing());
  shell.system.layerPreview = true;
  Mouse(QEvent::MouseMove, kNameX + 2, Mid(RowOf(L::kBase)));
  EXPECT_EQ(doc.previews, std::vector<int>{L::kBase});
}

TEST_F(FormLayerTest, PreviewForgetsASwitchedDocument) {
  Create();
  now = 300000;
  Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)));
  ASSERT_TRUE(form.LayerPreviewShowing());
  LayerDocument other;
  shell.document = &other;
  form.FormResize();
  EXPECT_FALSE(form.LayerPreviewShowing());
  EXPECT_EQ(other.redraws, 0) << "the other document is not drawn over";
  shell.FormUpdate(0);
  EXPECT_TRUE(other.previews.empty());
}

TEST_F(FormLayerTest, PopupActsOnTheRowItWasOpenedFor) {
  Create();
  shell.control.SetColor(neet::Bpp32(0xff00ff00u));
  const neet::TBpp32 bottom = doc.At(L::kBase)->Color();
  Click(kNameX, Mid(RowOf(L::kTone)), Qt::NoModifier, Qt::RightButton);
  ASSERT_TRUE(form.PopupFore2Layer()->isEnabled());
  // The pointer moves onto the menu: the list forgets its row.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form.ListHost()->Display(), &leave);
  form.PopupMenu()->hide();
  form.PopupFore2Layer()->trigger();
  EXPECT_EQ(doc.At(L::kTone)->Color().g, 0xff);
  EXPECT_EQ(doc.LastStep(), "LayerColor");
  EXPECT_EQ(doc.At(L::kBase)->Color().g, bottom.g);

  // A 32-bit row leaves both entries disabled.
  Click(kNameX, Mid(RowOf(L::kBase)), Qt::NoModifier, Qt::RightButton);
  form.PopupMenu()->hide();
  EXPECT_FALSE(form.PopupFore2Layer()->isEnabled());
  EXPECT_FALSE(form.PopupLayer2Fore()->isEnabled());
}

TEST_F(FormLayerTest, FlagCommandsKeepTheirControlsRules) {
  Create();
  // Nothing below the bottom layer to clip to.
  doc.d.doc.SetActive(L::kBase);
  form.UpdateControl();
  EXPECT_FALSE(form.CheckBoxClipping()->isEnabled());
  form.OnClipping(false);
  EXPECT_FALSE(doc.At(L::kBase)->Clipping());
  form.OnMask();
  EXPECT_FALSE(doc.At(L::kBase)->Masking());
  // A clipped layer does not mask.
  doc.d.doc.SetActive(L::kClip);
  form.OnMask();
  EXPECT_FALSE(doc.At(L::kClip)->Masking());
  // Mask cycles on a layer that may mask.
  doc.d.doc.SetActive(L::kTone);
  form.OnMask();
  EXPECT_TRUE(doc.At(L::kTone)->Masking());
  form.OnMaskInv();
  EXPECT_EQ(doc.At(L::kTone)->MaskingType(), 1);
  form.OnMaskInv();
  EXPECT_FALSE(doc.At(L::kTone)->Masking());
  EXPECT_EQ(doc.LastStep(), "Mask");
  // With a mask, clipping stays off.
  form.OnMask();
  form.OnClipping(false);
  EXPECT_FALSE(doc.At(L::kTone)->Clipping());
}

// Nothing but the window itself refreshes the undo window after the steps
// of its controls, its commands and its list; and each step leaves the
// document edited, so that closing it asks to save.
// A document comes back at its own place in the list, but never scrolled
// past a list that now fits: its top rows would be out of reach.
TEST_F(FormLayerTest, ListPlaceComesBackOnlyWhereTheListScrolls) {
  Create();
  form.resize(300, 300);
  QApplication::processEvents();
  platform::ScrollBar* bar = form.ListHost()->VScrollBar();
  ASSERT_TRUE(bar->Enabled());
  form.RestoreListScroll(80);
  EXPECT_EQ(bar->Position(), 80);
  form.RestoreListScroll(100000);
  EXPECT_LT(bar->Position(), kRowCount * 40);

  form.resize(300, 800);  // every row fits
  QApplication::processEvents();
  ASSERT_FALSE(bar->Enabled());
  form.RestoreListScroll(80);
  EXPECT_EQ(bar->Position(), 0);
  Click(kNameX, Mid(0));
  EXPECT_EQ(doc.d.doc.ActiveIndex(), kVector) << "the top row is where it is drawn";
}

// A row held below the list scrolls it; brought back to about the height it
// was picked up at, it is over other rows and drops there.
TEST_F(FormLayerTest, RowDraggedWhileTheListScrollsDropsWhereItIsBrought) {
  Create();
  form.resize(300, 300);
  QApplication::processEvents();
  platform::ScrollBar* bar = form.ListHost()->VScrollBar();
  ASSERT_TRUE(bar->Enabled());
  QWidget* area = form.ListHost()->Display();
  Mouse(QEvent::MouseMove, kNameX, Mid(0));
  Mouse(QEvent::MouseButtonPress, kNameX, Mid(0));
  ASSERT_EQ(form.ListView().DragSource(), kVector);
  const QPoint below(kNameX, area->height() + 10);
  Mouse(QEvent::MouseMove, below.x(), below.y());
  QCursor::setPos(area->mapToGlobal(below));
  for (int tick = 0; tick < 4; ++tick) form.AutoScroll();
  ASSERT_EQ(bar->Position(), 80);
  Mouse(QEvent::MouseMove, kNameX, Mid(0) + 5);  // the lower part of row 2, "Top"
  Mouse(QEvent::MouseButtonRelease, kNameX, Mid(0) + 5);
  EXPECT_EQ(doc.LastStep(), "Layer (Insert)");
  EXPECT_EQ(doc.At(6)->Name(), L"Vector");
  EXPECT_EQ(doc.At(7)->Name(), L"Top");
}

// A row carried off the side of the list and let go there stays where it
// was, as one carried above or below it does; let go over the rows, at the
// same height, it moves.
TEST_F(FormLayerTest, RowLetGoBesideTheListStaysWhereItWas) {
  Create();
  const int width = form.ListHost()->Display()->width();
  struct Case {
    const char* what;
    int x;
    bool moves;
  };
  const Case cases[] = {
      {"over the rows", kNameX, true},
      {"right of the list", width + 40, false},
      {"on the list's right edge", width, false},
      {"left of the list", -30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerDocument fresh;
    shell.document = &fresh;
    const std::wstring top = fresh.At(L::kTop)->Name();
    Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTop)));
    Mouse(QEvent::MouseButtonPress, kNameX, Mid(RowOf(L::kTop)));
    Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)) + 15);
    Mouse(QEvent::MouseMove, c.x, Mid(RowOf(L::kTone)) + 15);
    Mouse(QEvent::MouseButtonRelease, c.x, Mid(RowOf(L::kTone)) + 15);
    EXPECT_EQ(fresh.At(L::kTop)->Name() == top, !c.moves);
    EXPECT_EQ(fresh.LastStep(), c.moves ? "Layer (Insert)" : "");
    EXPECT_EQ(form.ListView().DragSource(), -1);
    shell.document = &doc;
  }
}

// Lock and alpha protection are saved with the document: switching them
// leaves it edited (closing asks to save), though without an undo step.
TEST_F(FormLayerTest, LockAndAlphaProtectionEditTheDocument) {
  Create();
  struct Case {
    const char* what;
    std::function<void()> act;
    bool (neet::CMangaLayer::*flag)() const;
  };
  const Case cases[] = {
      {"lock box", [&] { form.CheckBoxLock()->click(); }, &neet::CMangaLayer::Locked},
      {"lock command", [&] { form.OnLock(false); }, &neet::CMangaLayer::Locked},
      {"protection box", [&] { form.CheckBoxProtect()->click(); }, &neet::CMangaLayer::ProtectAlpha},
      {"protection command", [&] { form.OnProtectAlpha(false); }, &neet::CMangaLayer::ProtectAlpha},
  };
  const int steps = doc.d.undo.Count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool before = (doc.At(L::kTop)->*c.flag)();
    doc.d.doc.SetEdited(false);
    doc.d.undo.MarkSaved();
    c.act();
    EXPECT_NE((doc.At(L::kTop)->*c.flag)(), before);
    EXPECT_TRUE(doc.d.doc.Edited());
    // The close question asks the history as well as the document.
    EXPECT_TRUE(doc.d.undo.Changed());
    EXPECT_EQ(doc.d.undo.Count(), steps);
  }
}

TEST_F(FormLayerTest, EveryStepEnablesTheUndoButtonAndEditsTheDocument) {
  TFormUndo undoWindow(nullptr);
  FormUndo = &undoWindow;
  struct Case {
    const char* what;
    std::function<void(LayerDocument&)> act;
    std::string step;
  };
  const Case cases[] = {
      {"blend box", [&](LayerDocument&) { Q_EMIT form.ComboBoxMode()->activated(1); }, "Layer Property (Blend)"},
      {"opacity bar",
       [&](LayerDocument&) {
         Alpha(QEvent::MouseButtonPress, 40);
         Alpha(QEvent::MouseButtonRelease, 40);
       },
       "Layer Property (Opacity)"},
      {"clipping command",
       [&](LayerDocument& d) {
         d.d.doc.SetActive(L::kTone);
         form.UpdateControl();
         form.OnClipping(false);
       },
       "Clipping"},
      {"mask command",
       [&](LayerDocument& d) {
         d.d.doc.SetActive(L::kTone);
         form.OnMask();
       },
       "Mask"},
      {"Alt press in the list", [&](LayerDocument&) { Click(kNameX, Mid(RowOf(L::kTone)), Qt::AltModifier); },
       "Clipping"},
      {"link column", [&](LayerDocument&) { Click(kLinkX, Mid(RowOf(L::kBase))); }, "Link"},
      {"row dragged below another",
       [&](LayerDocument&) {
         Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTop)));
         Mouse(QEvent::MouseButtonPress, kNameX, Mid(RowOf(L::kTop)));
         Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)) + 15);
         Mouse(QEvent::MouseButtonRelease, kNameX, Mid(RowOf(L::kTone)) + 15);
       },
       "Layer (Insert)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerDocument fresh;
    shell.document = &fresh;
    Create();
    undoWindow.UpdateControl();
    ASSERT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
    fresh.d.doc.SetEdited(false);
    c.act(fresh);
    EXPECT_EQ(fresh.LastStep(), c.step);
    EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
    EXPECT_TRUE(fresh.d.doc.Edited());
    shell.document = &doc;
  }
  FormUndo = nullptr;
}

// A save or a filter pumps events while it runs: a press in the layer
// window then would choose, hide, lock, clip, add or delete a layer of the
// document the operation is still writing.
TEST_F(FormLayerTest, PressesWaitForALongOperationToEnd) {
  doc.d.doc.SetActive(L::kTone);
  Create();
  const auto state = [&] {
    return std::vector<int>{doc.d.doc.ActiveIndex(), doc.At(L::kBase)->Visible(), doc.At(L::kTone)->Clipping(),
                            doc.At(L::kTone)->Locked(),  doc.d.doc.LayerNum(),         doc.d.undo.Count(),
                            doc.d.doc.Edited()};
  };
  const auto click = [](QWidget* control) { return [control] { QTest::mouseClick(control, Qt::LeftButton); }; };
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"choose a row", [&] { Click(kNameX, Mid(RowOf(L::kBase))); }},
      {"eye", [&] { Click(kEyeX, Mid(RowOf(L::kBase))); }},
      {"Alt press clips", [&] { Click(kNameX, Mid(RowOf(L::kTone)), Qt::AltModifier); }},
      {"opacity",
       [&] {
         Alpha(QEvent::MouseButtonPress, 40);
         Alpha(QEvent::MouseButtonRelease, 40);
       }},
      {"lock box", click(form.CheckBoxLock())},
      {"clipping box", click(form.CheckBoxClipping())},
      {"add button", click(form.SpeedButton(0))},
      {"remove button", click(form.SpeedButtonRemove())},
  };
  doc.d.doc.SetEdited(false);
  const std::vector<int> before = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      neet::LongOperationScope saving(true);
      c.act();
    }
    QApplication::processEvents();  // the clipping box acts after its release
    EXPECT_EQ(state(), before);
  }
  QTest::mouseClick(form.CheckBoxLock(), Qt::LeftButton);
  EXPECT_TRUE(doc.At(L::kTone)->Locked()) << "once the operation ended";
}

// Alt on the active row clips it as the check box does: the box shows it
// and the canvas drops its composed caches.
TEST_F(FormLayerTest, ClippingFromTheListReachesTheCheckBoxAndTheCanvas) {
  doc.d.doc.SetActive(L::kTone);
  Create();
  ASSERT_FALSE(form.CheckBoxClipping()->isChecked());
  doc.d.doc.Merged().DirtyRect()->SetNull();
  Click(kNameX, Mid(RowOf(L::kTone)), Qt::AltModifier);
  ASSERT_TRUE(doc.At(L::kTone)->Clipping());
  EXPECT_TRUE(form.CheckBoxClipping()->isChecked());
  EXPECT_FALSE(doc.d.doc.Merged().DirtyRect()->IsNull());
}

TEST_F(FormLayerTest, ReleaseLostToAQuestionIsSupplied) {
  Create();
  form.ReleaseLostCheck = true;  // the events here carry no system button state
  Mouse(QEvent::MouseMove, kEyeX, Mid(RowOf(L::kTone)));
  Mouse(QEvent::MouseButtonPress, kEyeX, Mid(RowOf(L::kTone)));
  EXPECT_FALSE(form.ListView().Pressed());
  EXPECT_FALSE(doc.At(L::kTone)->Visible());
  Mouse(QEvent::MouseMove, kEyeX, Mid(RowOf(L::kBase)));
  EXPECT_TRUE(doc.At(L::kBase)->Visible()) << "no sweep without a held button";
}

// The release of a drag in the list lost to another window (focus taken
// while the button was held, a pen lifted out of range): the moves that
// follow with no button held move no row and switch no eye, and a right
// button's lost release opens no pop-up.
TEST_F(FormLayerTest, ReleaseLostElsewhereEndsTheDrag) {
  struct Case {
    const char* what;
    int pressX;
    Qt::MouseButton button;
    bool deactivate;  // else a move reporting the button up
  };
  const Case cases[] = {
      {"row drag, window deactivated", kNameX, Qt::LeftButton, true},
      {"row drag, release outside", kNameX, Qt::LeftButton, false},
      {"eye sweep, window deactivated", kEyeX, Qt::LeftButton, true},
      {"eye sweep, release outside", kEyeX, Qt::LeftButton, false},
      {"right button, window deactivated", kNameX, Qt::RightButton, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerDocument fresh;
    shell.document = &fresh;
    Create();
    const int tone = RowOf(L::kTone);
    Mouse(QEvent::MouseMove, c.pressX, Mid(RowOf(L::kTop)));
    Mouse(QEvent::MouseButtonPress, c.pressX, Mid(RowOf(L::kTop)), Qt::NoModifier, c.button);
    const bool topVisible = fresh.At(L::kTop)->Visible();
    const neet::CMangaLayer* top = fresh.At(L::kTop);
    if (c.deactivate) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QApplication::sendEvent(form.ListHost()->Display(), &deactivate);
    }
    held = Qt::NoButton;
    for (int y : {Mid(tone) + 15, Mid(RowOf(L::kBase)), Mid(tone) + 15})
      Mouse(QEvent::MouseMove, c.pressX, y);
    EXPECT_FALSE(form.ListView().Pressed());
    EXPECT_EQ(form.ListView().DragSource(), -1);
    EXPECT_EQ(fresh.At(L::kTop)->Visible(), topVisible);
    EXPECT_TRUE(fresh.At(L::kTone)->Visible());
    EXPECT_TRUE(fresh.At(L::kBase)->Visible());
    EXPECT_EQ(fresh.At(L::kTop), top);
    EXPECT_NE(fresh.LastStep(), "Layer (Insert)");
    EXPECT_FALSE(form.PopupMenu()->isVisible());
    // Qt's own late release changes nothing more.
    Mouse(QEvent::MouseButtonRelease, c.pressX, Mid(tone) + 15, Qt::NoModifier, c.button);
    EXPECT_NE(fresh.LastStep(), "Layer (Insert)");
    EXPECT_FALSE(form.PopupMenu()->isVisible());
    shell.document = &doc;
  }
}

// A row carried over another row when the release is lost (the window
// deactivated, or a move reporting the button up) is not dropped there: the
// user never let go of it.
TEST_F(FormLayerTest, RowCarriedWhenTheReleaseIsLostIsNotDropped) {
  for (const bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "window deactivated" : "release outside");
    LayerDocument fresh;
    shell.document = &fresh;
    Create();
    const neet::CMangaLayer* top = fresh.At(L::kTop);
    Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTop)));
    Mouse(QEvent::MouseButtonPress, kNameX, Mid(RowOf(L::kTop)));
    Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)) + 15);
    if (deactivate) {
      QEvent event(QEvent::WindowDeactivate);
      QApplication::sendEvent(form.ListHost()->Display(), &event);
    }
    held = Qt::NoButton;
    Mouse(QEvent::MouseMove, kNameX, Mid(RowOf(L::kTone)) + 15);
    EXPECT_EQ(fresh.At(L::kTop), top);
    EXPECT_EQ(fresh.LastStep(), "");
    EXPECT_EQ(form.ListView().DragSource(), -1);
    EXPECT_FALSE(form.ListView().Pressed());
    shell.document = &doc;
  }
}

TEST_F(FormLayerTest, CursorTable) {
  neet::CMangaEngine& e = doc.d.doc;
  struct Case {
    bool ctrl, shift, alt;
    int layer;
    int cursor;
  };
  const Case cases[] = {
      {true, false, false, L::kTone, 21},   {true, true, false, L::kTone, 22},  {true, false, false, kVector, -18},
      {false, true, false, L::kTop, -18},   {false, true, false, L::kTone, 64}, {false, false, true, L::kTone, 60},
      {false, false, true, L::kClip, 61},   {false, false, true, L::kMask, -18}, {false, false, true, L::kBase, -18},
      {false, true, true, L::kMask, 63},    {false, true, true, L::kClip, -18}, {false, false, false, L::kTone, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TFormLayer::CursorFor(c.ctrl, c.shift, c.alt, true, &e, c.layer), c.cursor)
        << c.ctrl << c.shift << c.alt << " layer " << c.layer;
  EXPECT_EQ(TFormLayer::CursorFor(true, false, false, false, &e, L::kTone), 0);
  EXPECT_EQ(TFormLayer::CursorFor(true, false, false, true, &e, -1), 0);
}

std::vector<std::string> SlotKeys(const neet::CConfigFile& store) {
  static const char* const kKeys[] = {"CustomLayerType",  "CustomLayerMode",  "CustomLayerAlpha",
                                      "CustomLayerColorR", "CustomLayerColorG", "CustomLayerColorB",
                                      "CustomLayerDraft",  "CustomLayerHalftoneEnabled",
                                      "CustomLayerHalftoneLine", "CustomLayerName"};
  std::vector<std::string> found;
  for (int i = 0; i < 10; ++i)
    for (const char* key : kKeys) {
      const neet::CConfigValue* value = nullptr;
      const std::string name = key + std::to_string(i);
      if (store.GetValue("LayerWindow", name, value)) found.push_back(name);
    }
  return found;
}

TEST_F(FormLayerTest, SettingsSection) {
  Create();
  for (const TCustomLayerPreset& slot : form.CustomLayers()) EXPECT_TRUE(slot.name.empty());
  EXPECT_TRUE(form.ListView().DetailView());
  neet::CConfigFile saved;
  form.SaveConfig(saved);
  EXPECT_TRUE(SlotKeys(saved).empty());

  form.CustomLayers()[3].name = L"Ink";
  form.CustomLayers()[3].color = neet::Bpp32(0xff102030u);
  neet::CConfigFile named;
  form.SaveConfig(named);
  const std::vector<std::string> keys = SlotKeys(named);
  ASSERT_EQ(keys.size(), 10u);
  for (const std::string& key : keys) EXPECT_EQ(key.back(), '3');

  TFormLayer reread(nullptr);
  neet::ConfigSetNum(named, "LayerWindow", "Width", 100000);
  neet::ConfigSetBool(named, "LayerWindow", "Visible", false);
  reread.FormCreate(named);
  EXPECT_EQ(reread.CustomLayers()[3].name, L"Ink");
  EXPECT_EQ(reread.CustomLayers()[3].color.r, 0x10);
  EXPECT_EQ(reread.CustomLayers()[3].color.a, 255);
  EXPECT_FALSE(reread.isVisible());
  EXPECT_LT(platform::OuterGeometry(&reread).width(), 100000);
}

// A byte field written out of its range by hand or by a damaged file
// keeps its default instead of wrapping round to another kind, mode,
// opacity or colour.
TEST_F(FormLayerTest, PresetBytesOutOfRangeKeepTheirDefaults) {
  neet::CConfigFile store;
  const std::pair<const char*, int32_t> stored[] = {
      {"CustomLayerType0", 260},  {"CustomLayerMode0", -250},  {"CustomLayerAlpha0", 256},
      {"CustomLayerColorR0", -1}, {"CustomLayerColorG0", 511}, {"CustomLayerColorB0", 0x10000 + 7},
      {"CustomLayerType1", 7},    {"CustomLayerAlpha1", 0},    {"CustomLayerColorB1", 255}};
  for (const auto& [key, value] : stored) neet::ConfigSetNum(store, "LayerWindow", key, value);
  neet::ConfigSetStrN(store, "LayerWindow", "CustomLayerName0", L"Odd");
  TFormLayer read(nullptr);
  read.FormCreate(store);
  const TCustomLayerPreset& odd = read.CustomLayers()[0];
  const TCustomLayerPreset defaults;
  EXPECT_EQ(odd.type, defaults.type);
  EXPECT_EQ(odd.mode, defaults.mode);
  EXPECT_EQ(odd.alpha, defaults.alpha);
  EXPECT_EQ(odd.color, defaults.color);
  // In range, even a kind no add knows, they are kept as stored.
  EXPECT_EQ(read.CustomLayers()[1].type, 7);
  EXPECT_EQ(read.CustomLayers()[1].alpha, 0);
  EXPECT_EQ(read.CustomLayers()[1].color.b, 255);
}

TEST_F(FormLayerTest, DefaultPlaceAndTinyWindow) {
  Create();
  TFormLayer fresh(nullptr);
  fresh.FormCreate(neet::CConfigFile{});
  EXPECT_TRUE(fresh.Shown());
  QApplication::processEvents();
  EXPECT_EQ(platform::OuterGeometry(&fresh).size(), QSize(TFormLayer::kDefaultWidth, TFormLayer::kDefaultHeight));
  form.resize(50, 50);
  QApplication::processEvents();
  form.FormResize();
  form.UpdateView();
  Click(kNameX, 5);
  // The remove button keeps to the right edge.
  form.resize(300, 400);
  QApplication::processEvents();
  EXPECT_EQ(form.SpeedButtonRemove()->geometry().right(), form.SpeedButtonRemove()->parentWidget()->width() - 2);
}

TEST_F(FormLayerTest, EmptyStateWithoutDocument) {
  shell.document = nullptr;
  Create();
  EXPECT_FALSE(form.ComboBoxMode()->isEnabled());
  EXPECT_FALSE(form.LabelAlphaValue()->isVisibleTo(&form));
  EXPECT_FALSE(form.SpeedButtonRemove()->isEnabled());
  form.UpdateStatus();
  EXPECT_TRUE(form.StatusBar()->currentMessage().isEmpty());
  Click(kNameX, Mid(0));
  form.OnMask();
  form.OnClipping(false);
}

}  // namespace
