// Turning the canvas and the active layer, and the selection commands, as
// the menus run them on the active document window.
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/shell/rotate_commands.h"
#include "app/shell/select_commands.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_undo.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/up_down.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/memory_runs_out.h"
#include "tests/support/language_scope.h"
#include "tests/support/point_text.h"
#include "tests/support/tile_pixels.h"

namespace {

using test_support::Pixels;

std::vector<uint8_t> Mask(const neet::CImageTile8& mask) {
  std::vector<uint8_t> out;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) out.push_back(mask.PixelGet(x, y).v);
  return out;
}

std::vector<uint8_t> Mask(const neet::CMangaSelect& select) { return Mask(select.Mask()); }

class RotateSelectTest : public MainWindowFixture {
 public:
  RotateSelectTest() : MainWindowFixture(0) {
    services.answer = platform::MessageResult::Cancel;
    FormRot = &rot;
    FormSelectExtend = &extend;
    FormSelectBorder = &border;
  }
  ~RotateSelectTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormRot = nullptr;
    FormSelectExtend = nullptr;
    FormSelectBorder = nullptr;
    FormUndo = nullptr;
  }
  // A 200 × 150 document whose active layer holds a pattern and a
  // rectangle selected in the middle.
  TMDIChild* NewDocument(neet::TLayerType type = neet::layerType32) {
    TMDIChild* child = form.CreateDocument(200, 150, 600, type, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    if (type == neet::layerType32) {
      for (int y = 10; y < 120; ++y)
        for (int x = 20; x < 170; ++x)
          layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
      layer.OnUpdate();
    }
    child->Undo()->Clear();
    return child;
  }
  static void Select(TMDIChild* child) {
    neet::EventSelectRect(child->Hub(), 50, 40, 60, 50, 60, 50, neet::selectOpNew);
  }
  static void Punch(neet::CMangaEvent* hub) {
    neet::EventSelectRect(hub, 70, 60, 10, 10, 10, 10, neet::selectOpSubtract);
  }
  // OK with the amount typed into the dialog's edit.
  static void AnswerAmount(int amount, int placement = -1) {
    platform::ModalDialog::SetModalAnswer([amount, placement](platform::ModalDialog& dialog) {
      if (auto* select = dynamic_cast<SelectAmountDialog*>(&dialog)) select->UpDownPixel()->SetPosition(amount);
      if (auto* b = dynamic_cast<TFormSelectBorder*>(&dialog); b && placement >= 0)
        b->ComboBox()->setCurrentIndex(placement);
      return platform::kModalOk;
    });
  }

  TFormRot rot{&form};
  TFormSelectExtend extend{&form};
  TFormSelectBorder border{&form};
};

TEST_F(RotateSelectTest, CanvasTurnsSwapOrKeepTheSizeAndUndoRestores) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
  struct Case {
    int kind;
    bool swaps;
  };
  for (const Case& c : std::vector<Case>{{0, true}, {1, true}, {2, false}, {3, false}, {4, false}}) {
    Rotate(c.kind);
    EXPECT_EQ(engine.Width(), c.swaps ? 150 : 200) << c.kind;
    EXPECT_EQ(engine.Height(), c.swaps ? 200 : 150) << c.kind;
    EXPECT_NE(Pixels(engine.ActiveLayer()->Image32()), before) << c.kind;
    form.UndoRedo(0);
    EXPECT_EQ(engine.Width(), 200) << c.kind;
    EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before) << c.kind;
  }
  // The edit lock held elsewhere: nothing turns.
  neet::SetEventLocked(true);
  Rotate(0);
  neet::SetEventLocked(false);
  EXPECT_EQ(engine.Width(), 200);
}

// A text layer's words stay upright, but the text goes along with the
// picture it belongs to, and undo puts it back where it was.
TEST_F(RotateSelectTest, CanvasTurnsTakeTextLayersAlong) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  const int id = point_text::AddLayer(engine, L"Hi", 10);
  const auto text = [&] { return engine.FindLayerByID(id); };
  ASSERT_NE(text(), nullptr);
  text()->SetTextOffset(20, 100);
  child->Undo()->Clear();
  const int w = text()->Width(), h = text()->Height();
  ASSERT_GT(w, 1);
  const double cx = 20 + w / 2.0, cy = 100 + h / 2.0;
  struct Case {
    int kind;
    double x, y;  // where the text's centre belongs on the turned canvas
  };
  for (const Case& c : std::vector<Case>{
           {0, 150 - cy, cx}, {1, cy, 200 - cx}, {2, 200 - cx, cy}, {3, cx, 150 - cy}, {4, 200 - cx, 150 - cy}}) {
    Rotate(c.kind);
    EXPECT_NEAR(text()->OffsetX() + text()->TextOffsetX() + w / 2.0, c.x, 1.0) << c.kind;
    EXPECT_NEAR(text()->OffsetY() + text()->TextOffsetY() + h / 2.0, c.y, 1.0) << c.kind;
    EXPECT_EQ(text()->Width(), w) << "upright " << c.kind;
    form.UndoRedo(0);
    EXPECT_EQ(text()->TextOffsetX(), 20) << c.kind;
    EXPECT_EQ(text()->TextOffsetY(), 100) << c.kind;
  }
}

// Pictures and frames placed on a layer go along with the picture: an
// upright picture lands on exactly the pixels the turn takes its pixels to,
// a scaled and rotated one keeps its outline's place, and undo puts every
// placement and picture back as it was.
TEST_F(RotateSelectTest, CanvasTurnsTakeMaterialsAlong) {
  TMDIChild* child = NewDocument();
  neet::CMangaEngine& engine = *child->Engine();
  neet::CMangaLayerOverlay& materials = engine.ActiveLayer()->Materials();
  neet::CImage32 picture;
  picture.Resize(11, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 11; ++x) picture.PixelSet(x, y, neet::TBpp32{uint8_t(20 * x), uint8_t(40 * y), 7, 255});
  neet::CMangaLayerOverlayProp upright;
  upright.x = 30;
  upright.y = 41;
  ASSERT_NE(materials.AddImg(picture, upright, false), nullptr);
  neet::CMangaLayerOverlayProp frame;
  frame.x0 = 120;
  frame.y0 = 20;
  frame.x1 = 180;
  frame.y1 = 70;
  frame.fw = 3;
  ASSERT_NE(materials.AddFrame(frame, true, true), nullptr);
  neet::CMangaLayerOverlayProp leaning;
  leaning.x = 100.5;
  leaning.y = 110.25;
  leaning.mulx = 2;
  leaning.muly = 0.5;
  leaning.rot = 0.3;
  ASSERT_NE(materials.AddImg(picture, leaning, true), nullptr);
  const auto corners = [&](int i) {
    std::vector<neet::CVector2<double>> c(4);
    materials.Materials()[i]->GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
    return c;
  };
  const std::vector<neet::CVector2<double>> leaningBefore = corners(2);
  const auto placement = [&](int i) {
    const neet::CMangaLayerOverlayData& m = *materials.Materials()[i];
    return std::vector<double>{m.x, m.y, m.mulx, m.muly, m.rot, m.x0, m.y0, m.x1, m.y1};
  };
  std::vector<std::vector<double>> placedBefore;
  for (int i = 0; i < 3; ++i) placedBefore.push_back(placement(i));
  // Only the upright picture and the frame, to compare pixel for pixel.
  const auto drawnAlone = [&] {
    neet::CMangaLayerOverlayData* last = materials.Materials()[2];
    last->x += 1e6;
    materials.Update();
    std::vector<uint32_t> out = Pixels(materials.Image());
    last->x -= 1e6;
    materials.Update();
    return out;
  };
  const std::vector<uint32_t> drawnBefore = drawnAlone();
  const std::vector<uint32_t> leaningPicture = Pixels(materials.Materials()[2]->image);
  ASSERT_EQ(materials.Image().Width(), 200);
  struct Case {
    int kind;
    std::function<neet::CVector2<double>(double, double)> turn;  // a canvas point's new place
  };
  for (const Case& c : std::vector<Case>{{0, [](double x, double y) { return neet::CVector2<double>(150 - y, x); }},
                                         {1, [](double x, double y) { return neet::CVector2<double>(y, 200 - x); }},
                                         {2, [](double x, double y) { return neet::CVector2<double>(200 - x, y); }},
                                         {3, [](double x, double y) { return neet::CVector2<double>(x, 150 - y); }},
                                         {4, [](double x, double y) {
                                            return neet::CVector2<double>(200 - x, 150 - y);
                                          }}}) {
    Rotate(c.kind);
    const int w = engine.Width(), h = engine.Height();
    std::vector<uint32_t> expected(size_t(w) * size_t(h));
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) {
        const neet::CVector2<double> p = c.turn(x + 0.5, y + 0.5);
        expected[size_t(int(p.y)) * size_t(w) + size_t(int(p.x))] = drawnBefore[size_t(y) * 200 + size_t(x)];
      }
    EXPECT_EQ(drawnAlone(), expected) << c.kind;
    // The leaning picture's outline: the same corners, turned.
    std::vector<neet::CVector2<double>> want;
    for (const auto& p : leaningBefore) want.push_back(c.turn(p.x, p.y));
    std::vector<neet::CVector2<double>> got = corners(2);
    for (const auto& p : want) {
      const bool found = std::any_of(got.begin(), got.end(), [&](const neet::CVector2<double>& q) {
        return std::abs(q.x - p.x) < 1e-6 && std::abs(q.y - p.y) < 1e-6;
      });
      EXPECT_TRUE(found) << c.kind << " corner " << p.x << "," << p.y;
    }
    form.UndoRedo(0);
    for (int i = 0; i < 3; ++i)
      for (size_t k = 0; k < placedBefore[size_t(i)].size(); ++k)
        EXPECT_NEAR(placement(i)[k], placedBefore[size_t(i)][k], 1e-9) << c.kind << " material " << i << " " << k;
    EXPECT_EQ(drawnAlone(), drawnBefore) << c.kind;
    EXPECT_EQ(Pixels(materials.Materials()[2]->image), leaningPicture) << c.kind;
  }
}

TEST_F(RotateSelectTest, LayerTurnIsOneUndoStep) {
  TMDIChild* child = NewDocument();
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  const std::vector<uint32_t> before = Pixels(layer.Image32());
  RotateLayer(0);
  EXPECT_EQ(child->Undo()->Count(), 1);
  EXPECT_NE(Pixels(layer.Image32()), before);
  EXPECT_TRUE(child->Engine()->Edited());
  form.UndoRedo(0);
  EXPECT_EQ(Pixels(child->Engine()->ActiveLayer()->Image32()), before);
}

// A layer turn that runs out of memory part way says so and leaves the
// layer as it was, with no step recorded.
TEST_F(RotateSelectTest, LayerTurnOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  const std::vector<std::pair<const char*, std::function<void()>>> turns = {
      {"free angle", [] { RotateLayerRad(0.5); }}, {"quarter", [] { RotateLayer(0); }}};
  for (const auto& [name, turn] : turns) {
    SCOPED_TRACE(name);
    TMDIChild* child = NewDocument();
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    const std::vector<uint32_t> before = Pixels(layer.Image32());
    const int w = layer.Width(), h = layer.Height(), x = layer.OffsetX(), y = layer.OffsetY();
    services.messages.clear();
    {
      MemoryRunsOutWhileInProgress progress;
      turn();
    }
    EXPECT_EQ(Pixels(layer.Image32()), before);
    EXPECT_EQ(std::tuple(layer.Width(), layer.Height(), layer.OffsetX(), layer.OffsetY()), std::tuple(w, h, x, y));
    EXPECT_EQ(child->Undo()->Count(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
  }
}

// A canvas turn that runs out of memory part way says so and leaves the
// document as it was, edited mark included, with no step recorded: not a
// canvas turned around layers that kept their old pixels.
TEST_F(RotateSelectTest, CanvasTurnOutOfMemoryIsReportedAndChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  for (const int kind : {0, 4}) {
    SCOPED_TRACE(kind);
    TMDIChild* child = NewDocument();
    Select(child);
    neet::CMangaEngine& engine = *child->Engine();
    const std::vector<uint32_t> before = Pixels(engine.ActiveLayer()->Image32());
    const std::vector<uint8_t> selected = Mask(*engine.ActiveSelect());
    child->Undo()->Clear();
    engine.SetEdited(false);
    services.messages.clear();
    {
      MemoryRunsOutWhileInProgress progress;
      Rotate(kind);
    }
    EXPECT_EQ(std::tuple(engine.Width(), engine.Height()), std::tuple(200, 150));
    EXPECT_EQ(Pixels(engine.ActiveLayer()->Image32()), before);
    EXPECT_EQ(Mask(*engine.ActiveSelect()), selected);
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(engine.Edited()) << "closing would ask to save an unchanged page";
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].substr(0, ChildStr(0).size()), ChildStr(0));
    EXPECT_FALSE(neet::EventLocked());
  }
}

TEST_F(RotateSelectTest, NothingToTurnMakesNoUndoRecord) {
  struct Case {
    const char* name;
    neet::TLayerType type;
    std::function<void()> run;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"vector layer, quarter", neet::layerTypeVector, [] { RotateLayer(0); }},
      {"vector layer, angle", neet::layerTypeVector, [] { RotateLayerRad(0.5); }},
      {"infinite angle", neet::layerType32, [inf] { RotateLayerRad(inf); }},
      {"not a number", neet::layerType32, [] { RotateLayerRad(std::nan("")); }},
      {"unknown kind", neet::layerType32, [] { RotateLayer(3); }},
      {"edit lock", neet::layerType32, [] {
         neet::SetEventLocked(true);
         RotateLayer(0);
         neet::SetEventLocked(false);
       }},
  };
  for (const Case& c : cases) {
    TMDIChild* child = NewDocument(c.type);
    c.run();
    EXPECT_EQ(child->Undo()->Count(), 0) << c.name;
  }
  // A folder as the active layer.
  TMDIChild* child = NewDocument();
  int index = 0;
  child->Engine()->AddLayerFolder(&index, false);
  child->Engine()->SetActive(index);
  ASSERT_EQ(child->Engine()->ActiveLayer()->Type(), neet::layerTypeFolder);
  RotateLayer(1);
  RotateLayerRad(1.0);
  EXPECT_EQ(child->Undo()->Count(), 0);
}

TEST_F(RotateSelectTest, FreeAngleThroughTheDialog) {
  TMDIChild* child = NewDocument();
  // OK without typing: angle 0, nothing changes.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  RotateLayerRad();
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_GT(rot.Source().Width(), 0);
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
    rot.EditDeg()->setText(QStringLiteral("30"));
    rot.UpdateRad();
    return platform::kModalOk;
  });
  RotateLayerRad();
  EXPECT_EQ(child->Undo()->Count(), 1);
  EXPECT_EQ(child->Undo()->NextUndo() ? std::string(child->Undo()->NextUndo()->name) : std::string(),
            "Layer (Rotate)");
}

// Whole turns are no turn at all: typed as 360 (or 720, or the other way
// round) they leave the pixels unblurred and record nothing, as 0 does.
TEST_F(RotateSelectTest, FreeAngleOfWholeTurnsChangesNothing) {
  TMDIChild* child = NewDocument();
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  const std::vector<uint32_t> before = Pixels(layer.Image32());
  for (const char* typed : {"360", "-360", "720", "1080"}) {
    platform::ModalDialog::SetModalAnswer([this, typed](platform::ModalDialog&) {
      rot.EditDeg()->setText(QString::fromLatin1(typed));
      Q_EMIT rot.EditDeg()->textEdited(rot.EditDeg()->text());
      return platform::kModalOk;
    });
    RotateLayerRad();
    EXPECT_EQ(child->Undo()->Count(), 0) << typed;
    EXPECT_EQ(Pixels(layer.Image32()), before) << typed;
  }
}

// A turn whose image would pass the side limit is refused with a message
// before anything is recorded.
TEST_F(RotateSelectTest, FreeAngleTooLargeIsRefusedWithAMessage) {
  TMDIChild* child = NewDocument();
  neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  // Moved content keeps the layer's image far larger than the canvas.
  ASSERT_TRUE(layer.Image32().Resize(90000, 90000));
  layer.Image32().PixelSet(89990, 89990, neet::TBpp32{1, 2, 3, 255});
  services.messages.clear();
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
    rot.EditDeg()->setText(QStringLiteral("30"));
    Q_EMIT rot.EditDeg()->textEdited(rot.EditDeg()->text());
    return platform::kModalOk;
  });
  RotateLayerRad();
  EXPECT_EQ(child->Undo()->Count(), 0);
  EXPECT_EQ(services.messages, std::vector<std::wstring>{BrushStr(24)});
  EXPECT_EQ(layer.Width(), 90000);
  EXPECT_EQ(layer.Image32().PixelGet(89990, 89990).Value(), (neet::TBpp32{1, 2, 3, 255}.Value()));
}

TEST_F(RotateSelectTest, SelectionCommandsMatchTheirEdits) {
  struct Case {
    const char* name;
    std::function<void()> command;  // with the dialog answered
    std::function<void(neet::CMangaEvent*)> edit;
    // The selection changed further before both.
    std::function<void(neet::CMangaEvent*)> prepare = nullptr;
  };
  const std::vector<Case> cases = {
      {"extend", [] { AnswerAmount(7); SelectExtend(); },
       [](neet::CMangaEvent* hub) { neet::EventSelectExtend(hub, 7, nullptr); }},
      {"shrink", [] { AnswerAmount(5); SelectShrink(); },
       [](neet::CMangaEvent* hub) { neet::EventSelectShrink(hub, 5, nullptr); }},
      {"blur", [] { AnswerAmount(4); SelectBlur(); },
       [](neet::CMangaEvent* hub) { neet::EventSelectGauss(hub, 4, nullptr); }},
      // A hole makes the selection more than its rectangle: one already
      // rectangular has nothing to become.
      {"rectize", [] { SelectRectize(); }, [](neet::CMangaEvent* hub) { neet::EventSelectRectize(hub, nullptr); },
       &Punch},
      {"from layer, add", [this] { SelectImportLayer(form.AC()->Engine()->ActiveIndex(), true); },
       [](neet::CMangaEvent* hub) {
         neet::EventSelectImportLayer(hub, hub->Document()->ActiveIndex(), 0, true, nullptr);
       }},
      {"foreground colour", [] { SelectForeColor(); },
       [](neet::CMangaEvent* hub) { neet::EventSelectForeColor(hub); }},
  };
  for (const Case& c : cases) {
    TMDIChild* twin = NewDocument();
    Select(twin);
    if (c.prepare) c.prepare(twin->Hub());
    c.edit(twin->Hub());
    TMDIChild* child = NewDocument();
    Select(child);
    if (c.prepare) c.prepare(child->Hub());
    const int records = child->Undo()->Count();
    c.command();
    EXPECT_EQ(Mask(*child->Engine()->ActiveSelect()), Mask(*twin->Engine()->ActiveSelect())) << c.name;
    EXPECT_EQ(child->Undo()->Count(), records + 1) << c.name;
  }
  // The dialog's caption tells which command runs.
  AnswerAmount(3);
  SelectBlur();
  EXPECT_EQ(extend.windowTitle().toStdWString(), neet::S(33));
  // A cancelled dialog changes nothing.
  TMDIChild* child = NewDocument();
  Select(child);
  const std::vector<uint8_t> mask = Mask(*child->Engine()->ActiveSelect());
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  SelectExtend();
  EXPECT_EQ(Mask(*child->Engine()->ActiveSelect()), mask);
}

// Contracting gives up whole tiles: the document's copy of the selection
// (what the selection pen records and restores) loses them too, and
// contracting everything away leaves nothing selected, so that Deselect
// has no step to record.
TEST_F(RotateSelectTest, ContractingDeselectsTheTilesItGivesUp) {
  struct Case {
    const char* name;
    int amount;
    bool emptied;
  };
  // x 10 to 150 reaches the second column of tiles; 25 pixels in, x 35 to
  // 125, lies in the first.
  for (const Case& c : {Case{"across a tile edge", 25, false}, Case{"all of it", 40, true}}) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    neet::EventSelectRect(child->Hub(), 10, 10, 140, 60, 140, 60, neet::selectOpNew);
    child->Undo()->Clear();
    AnswerAmount(c.amount);
    SelectShrink();
    ASSERT_EQ(child->Undo()->Count(), 1);
    const neet::CMangaSelect& select = *engine.ActiveSelect();
    EXPECT_EQ(Mask(engine.SelectCopy()), Mask(select));
    EXPECT_EQ(select.Mask().AllocatedRect().IsNull(), c.emptied);
    if (!c.emptied) continue;
    EXPECT_EQ(select.ShapeState(), neet::CMangaSelect::kShapeNone);
    neet::EventSelectClear(child->Hub());
    EXPECT_EQ(child->Undo()->Count(), 1) << "Deselect with nothing selected";
  }
}

// A layer turned past the canvas edge, then the canvas turned:
// its image lies at an offset of whole pixels, not whole tiles, and the
// selection made from it still covers exactly its pixels on the canvas.
TEST_F(RotateSelectTest, FromLayerFollowsTheLayerAfterACanvasTurn) {
  for (bool add : {false, true}) {
    SCOPED_TRACE(add ? "add" : "replace");
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    RotateLayer(0);  // rows 150 to 169 of the turned block lie below the canvas
    Rotate(4);
    const neet::CMangaLayer& layer = *engine.ActiveLayer();
    ASSERT_NE(layer.OffsetY() % neet::CImageTile8::kTileSize, 0) << "the layer must sit off the tile grid";
    SelectImportLayer(engine.ActiveIndex(), add);
    std::vector<uint8_t> covered;
    for (int y = 0; y < engine.Height(); ++y)
      for (int x = 0; x < engine.Width(); ++x)
        covered.push_back(layer.Image32().PixelGet(x - layer.OffsetX(), y - layer.OffsetY()).a);
    EXPECT_EQ(Mask(*engine.ActiveSelect()), covered);
  }
}

// A selection from a layer or from the foreground colour that comes out
// as it was is no step: the redo steps stay, and a document only looked
// at is not marked as changed.
TEST_F(RotateSelectTest, SelectionsThatComeOutAsTheyWereRecordNoStep) {
  const auto fromLayer = [this](bool add) {
    return [this, add] { SelectImportLayer(form.AC()->Engine()->ActiveIndex(), add); };
  };
  struct Case {
    const char* name;
    std::function<void(TMDIChild*)> prepare;
    std::function<void()> command;
    bool prepareSelects = true;  // the preparation made the selection the command then meets
  };
  const std::vector<Case> cases = {
      {"colour found nowhere, nothing selected", nullptr, &SelectForeColor},
      {"colour selected again",
       [this](TMDIChild* child) {
         form.Control().SetColor(child->Engine()->ActiveLayer()->Image32().PixelGet(30, 20));
         SelectForeColor();
       },
       &SelectForeColor},
      {"empty layer, nothing selected",
       [](TMDIChild* child) {
         int index = 0;
         ASSERT_NE(child->Engine()->AddLayer8(&index, false), nullptr);
         child->Engine()->SetActive(index);
       },
       fromLayer(false), false},
      {"layer selected again", [fromLayer](TMDIChild*) { fromLayer(false)(); }, fromLayer(false)},
      {"layer added to a selection that holds it", [](TMDIChild* child) { neet::EventSelectAll(child->Hub()); },
       fromLayer(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = NewDocument();
    if (c.prepare) c.prepare(child);
    const std::vector<uint8_t> mask = Mask(*child->Engine()->ActiveSelect());
    if (c.prepare && c.prepareSelects) {
      ASSERT_GT(child->Undo()->Count(), 0);
    }
    child->Undo()->Clear();
    child->Core()->SetEdited(false);
    c.command();
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Core()->Edited());
    EXPECT_EQ(Mask(*child->Engine()->ActiveSelect()), mask);
  }
}

// Expand, contract and blur reached by their keys with nothing selected:
// no amount dialog whose OK would change nothing.
TEST_F(RotateSelectTest, AmountCommandsWithNothingSelectedAskNothing) {
  TMDIChild* child = NewDocument();
  for (void (*command)() : {&SelectExtend, &SelectShrink, &SelectBlur}) {
    bool asked = false;
    platform::ModalDialog::SetModalAnswer([&asked](platform::ModalDialog&) {
      asked = true;
      return platform::kModalOk;
    });
    command();
    EXPECT_FALSE(asked);
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_TRUE(Mask(*child->Engine()->ActiveSelect()) == std::vector<uint8_t>(200 * 150, 0));
  }
}

TEST_F(RotateSelectTest, BorderPaintsWithTheForegroundColour) {
  TMDIChild* twin = NewDocument();
  Select(twin);
  neet::EventFillSelectBorder(twin->Hub(), neet::TBpp32{0, 0, 255, 255}, neet::borderOutside, 3, nullptr);
  TMDIChild* child = NewDocument();
  Select(child);
  form.Control().SetColor(neet::TBpp32{0, 0, 255, 255});
  AnswerAmount(3, neet::borderOutside);
  SelectFillBorder();
  EXPECT_EQ(Pixels(child->Engine()->ActiveLayer()->Image32()), Pixels(twin->Engine()->ActiveLayer()->Image32()));
  EXPECT_EQ(border.windowTitle().toStdWString(), neet::S(34));
}

// The layer turns run from the layer window's menu and the border from an
// item without a menu refresh: the undo window must still offer the step.
TEST_F(RotateSelectTest, UndoWindowOffersTheStepJustMade) {
  TFormUndo undoWindow{&form};
  FormUndo = &undoWindow;
  struct Case {
    const char* name;
    bool selected;  // the border needs a selection; the turns are offered without one
    std::function<void()> command;
  };
  const std::vector<Case> cases = {
      {"quarter turn", false, [] { RotateLayer(0); }},
      {"angle", false, [] { RotateLayerRad(0.5); }},
      {"angle through the dialog", false, [this] {
         platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
           rot.EditDeg()->setText(QStringLiteral("30"));
           rot.UpdateRad();
           return platform::kModalOk;
         });
         RotateLayerRad();
       }},
      {"border", true, [] { AnswerAmount(3, neet::borderOutside); SelectFillBorder(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = NewDocument();
    if (c.selected) Select(child);
    child->Undo()->Clear();
    undoWindow.UpdateControl();
    ASSERT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
    c.command();
    EXPECT_EQ(child->Undo()->Count(), 1);
    EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
  }
}

// A locked layer, or one inside a locked folder, takes no border: the
// user is told before choosing a width, and nothing is painted.
TEST_F(RotateSelectTest, BorderOnALockedLayerIsRefusedBeforeTheDialog) {
  for (bool inFolder : {false, true}) {
    SCOPED_TRACE(inFolder ? "locked folder" : "locked layer");
    TMDIChild* child = NewDocument();
    neet::CMangaEngine& engine = *child->Engine();
    neet::CMangaLayer* layer = engine.ActiveLayer();
    if (inFolder) {
      int folder = 0, inner = 0;
      neet::CMangaLayer* parent = engine.AddLayerFolder(&folder, false);
      ASSERT_NE(parent, nullptr);
      engine.SetActive(folder);
      layer = engine.AddLayer32(&inner, true);
      ASSERT_NE(layer, nullptr);
      parent->SetLocked(true);
      ASSERT_FALSE(layer->Locked());
      ASSERT_TRUE(engine.LayerLocked(engine.ActiveIndex()));
    } else {
      layer->SetLocked(true);
    }
    Select(child);
    child->Undo()->Clear();
    const std::vector<uint32_t> before = Pixels(layer->Image32());
    bool asked = false;
    platform::ModalDialog::SetModalAnswer([&asked](platform::ModalDialog&) {
      asked = true;
      return platform::kModalOk;
    });
    services.messages.clear();
    SelectFillBorder();
    EXPECT_FALSE(asked);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], neet::S(59));
    EXPECT_EQ(Pixels(layer->Image32()), before);
    EXPECT_EQ(child->Undo()->Count(), 0);
  }
}

}  // namespace
