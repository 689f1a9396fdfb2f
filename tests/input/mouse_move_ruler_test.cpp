// The move tool, the floating transform's handles and the snap rulers
// through the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/3d/objects3d_list.h"
#include "engine/base/geometry.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_layer_overlay_data.h"
#include "engine/input/select_only.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

class MoveRulerTest : public MouseTest {
 public:
  // A press at the client point after a hover move there.
  int Click(double x, double y, TButtonType b = buttonLeft) {
    Move(x, y, b);
    return Down(x, y, b) | Up(x, y, b);
  }
  // An opaque square of the 32-bit layer, selected.
  void SelectedSquare(int x, int y, int side) {
    CImageTile32& image = doc->LayerAt(layer32)->Image32();
    CImageTile8& mask = doc->ActiveSelect()->Mask();
    for (int row = y; row < y + side; ++row) {
      image.DrawXLine(x, x + side - 1, row, Bpp32(0xff0000ffu), 255);
      mask.DrawXLine(x, x + side - 1, row, Bpp8(255), 255);
    }
  }
  uint8_t Alpha(int x, int y) { return doc->LayerAt(layer32)->Image32().PixelGet(x, y).a; }
};

// ---- Snap rulers ---------------------------------------------------------------------------

TEST_F(MoveRulerTest, TheFifthVanishingClickStartsANewSet) {
  align.SetBrush(alignBrushVanish);
  align.editing = true;
  // Two lines that cross.
  for (auto [x, y] : {std::pair{40, 50}, {60, 60}, {40, 100}, {60, 90}}) EXPECT_EQ(Click(x, y), 0x40);
  EXPECT_EQ(align.vanishCount, 4);
  EXPECT_FALSE(align.editing);
  align.editing = true;
  Click(150, 100);
  EXPECT_EQ(align.vanishCount, 1);
  EXPECT_EQ(align.vanish[0].x, Image(150, 100).x);
  Click(150, 100, buttonRight);
  EXPECT_EQ(align.vanishCount, 0);
}

// While the 3D ruler is set up, the scene object under the pointer becomes
// its scene's current one; the scene rectangle may lie anywhere.
TEST_F(MoveRulerTest, The3DRulerPicksTheSceneObjectUnderThePointer) {
  CMangaVector* v = doc->AddVector(doc->LayerAt(layerVector), -1);
  ASSERT_NE(v, nullptr);
  v->Set3D(L"scene");
  v->rect.x = 20;
  v->rect.y = 10;
  v->scene.rotX = 0;
  v->scene.rotY = 0;
  v->scene.distance = 100;
  v->scene.SetAim();
  SceneAddBox(*v->objects3D, Bpp32(0xff0000ffu))->position = CVector3(50, -50, 0);  // near, right of centre
  SceneAddBox(*v->objects3D, Bpp32(0xffff0000u))->position = CVector3(0, -50, 200);  // far, wider
  ASSERT_EQ(v->objects3D->current(), 1);
  align.SetBrush(alignBrush3D);
  const auto moveTo = [&](double imageX, double imageY) {
    const CVector2<double> p = Client(imageX, imageY);
    Move(p.x, p.y);
  };
  align.editing = false;
  moveTo(20 + 400, 10 + 240);
  EXPECT_EQ(v->objects3D->current(), 1) << "only while the ruler is set up";
  align.editing = true;
  struct Case {
    double x, y;
    int current;
  } cases[] = {{420, 250, 0}, {320, 250, 1}, {420, 250, 0}, {25, 15, 0} /* empty sky keeps it */};
  for (const Case& c : cases) {
    moveTo(c.x, c.y);
    EXPECT_EQ(v->objects3D->current(), c.current) << c.x;
    EXPECT_TRUE(v->objects3D->selected(c.current));
    EXPECT_FALSE(v->objects3D->selected(1 - c.current)) << "the only selected object";
  }
  // A later scene over the same place has the last word, even with nothing
  // there.
  CMangaVector* empty = doc->AddVector(doc->LayerAt(layerVector), -1);
  empty->Set3D(L"empty");
  moveTo(320, 250);
  EXPECT_EQ(v->objects3D->current(), 0);
}

TEST_F(MoveRulerTest, CtrlSnapsTheParallelRulerTo15Degrees) {
  align.SetBrush(alignBrushParallel);
  align.editing = true;
  align.parallelPoint = IPOINT{100, 100};
  struct Case {
    double degrees;
    bool ctrl;
    double expected;
  } cases[] = {{52.5, true, 45}, {53.5, true, 60}, {7.5, true, 0}, {8.5, true, 15}, {52.5, false, 52.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << (c.ctrl ? " with Ctrl" : ""));
    if (c.ctrl) Press(platform::VK_CONTROL);
    const CVector2<double> p = Client(100 + 40 * std::cos(Rad(c.degrees)), 100 + 40 * std::sin(Rad(c.degrees)));
    Move(p.x, p.y);
    EXPECT_NEAR(Deg(align.angle), c.expected, 0.6);
    if (c.ctrl) Release(platform::VK_CONTROL);
  }
}

TEST_F(MoveRulerTest, ADoubleClickAfterTwoCurveClicksRestoresTheOldCurve) {
  const std::vector<CVector2<double>> old = {{10, 10}, {50, 20}, {90, 10}};
  align.SetBrush(alignBrushCurve);
  align.curveCopy = old;
  align.curve.clear();
  align.editing = true;
  Click(50, 50);
  Click(80, 60);
  ASSERT_EQ(align.curve.size(), 2u);
  EXPECT_EQ(hub.OnMouseDouble(&display) & 0x40, 0x40);
  EXPECT_FALSE(align.editing);
  EXPECT_EQ(align.curve, old);

  // Three clicks make a curve that stays.
  align.editing = true;
  align.curve.clear();
  for (double x : {40.0, 60.0, 80.0}) {
    hub.InitStates(false);
    Click(x, 50);
  }
  hub.OnMouseDouble(&display);
  EXPECT_EQ(align.curve.size(), 3u);
  EXPECT_EQ(align.curveCopy, align.curve);
}

TEST_F(MoveRulerTest, TurnAndScalePressedAtTheCentroidKeepTheCurve) {
  // A curve whose centroid is the image point under client (100, 75).
  const CVector2<double> c = Image(100, 75);
  const std::vector<CVector2<double>> curve = {{c.x - 10, c.y - 5}, {c.x + 10, c.y - 5}, {c.x, c.y + 10}};
  align.SetBrush(alignBrushCurve);
  struct Case {
    const char* what;
    void (*box)(CMangaAlign&);
  } cases[] = {
      {"scale both", [](CMangaAlign& a) { a.boxHandles[2] = NRECT{90, 65, 20, 20}; }},
      {"scale x", [](CMangaAlign& a) { a.boxHandles[0] = NRECT{90, 65, 20, 20}; }},
      {"turn",
       [](CMangaAlign& a) {
         a.boxTitle = NRECT{60, 65, 60, 20};
         a.boxButtons[3] = NRECT{90, 65, 20, 20};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    align.boxTitle = NRECT{};
    for (NRECT& r : align.boxHandles) r = NRECT{};
    for (NRECT& r : align.boxButtons) r = NRECT{};
    k.box(align);
    align.curve = align.curveCopy = curve;
    Move(100, 75);
    Down(100, 75);
    Move(130, 95);
    for (const auto& p : align.curve) {
      EXPECT_TRUE(std::isfinite(p.x));
      EXPECT_TRUE(std::isfinite(p.y));
    }
    Up(130, 95);
  }
  // Scaling from a press away from the centre scales by the distance ratio.
  align.boxTitle = NRECT{};
  align.boxHandles[2] = NRECT{100, 65, 30, 20};
  align.curve = align.curveCopy = curve;
  const CVector2<double> from = Client(c.x + 20, c.y), to = Client(c.x + 40, c.y);
  Move(from.x, from.y);
  Down(from.x, from.y);
  Move(to.x, to.y);
  EXPECT_NEAR(align.curve[0].x, c.x - 20, 0.2);
  EXPECT_NEAR(align.curve[2].y, c.y + 20, 0.4);
  Up(to.x, to.y);
  EXPECT_EQ(align.curveCopy, align.curve);
}

// A turn of the curve ruler follows the pointer round the curve's centre,
// in a mirrored view too.
TEST_F(MoveRulerTest, TheCurveTurnsWithThePointer) {
  for (double mirror : {1.0, -1.0}) {
    SCOPED_TRACE(mirror);
    view.info->mirrorX = mirror;
    const CVector2<double> c = Image(100, 75);
    align.SetBrush(alignBrushCurve);
    align.curve = align.curveCopy = {{c.x - 20, c.y}, {c.x + 20, c.y - 10}, {c.x, c.y + 10}};
    std::vector<CVector2<double>> shown;
    for (const auto& p : align.curve) shown.push_back(Client(p.x, p.y));
    const CVector2<double> centre = Client(c.x, c.y);  // the centroid
    const CVector2<double> from(centre.x + 30, centre.y);
    const double turn = Rad(30);
    const CVector2<double> to(centre.x + 30 * std::cos(turn), centre.y + 30 * std::sin(turn));
    Move(from.x, from.y);
    align.boxTitle = NRECT{int(from.x) - 10, int(from.y) - 10, 20, 20};
    align.boxButtons[3] = align.boxTitle;
    Press(platform::VK_CONTROL);  // turn without scaling
    Down(from.x, from.y);
    ASSERT_TRUE(align.dragRotate);
    Move(to.x, to.y);
    Up(to.x, to.y);
    Release(platform::VK_CONTROL);
    for (size_t i = 0; i < shown.size(); ++i) {
      const double dx = shown[i].x - centre.x, dy = shown[i].y - centre.y;
      const CVector2<double> now = Client(align.curve[i].x, align.curve[i].y);
      EXPECT_NEAR(now.x, centre.x + dx * std::cos(turn) - dy * std::sin(turn), 1e-6);
      EXPECT_NEAR(now.y, centre.y + dx * std::sin(turn) + dy * std::cos(turn), 1e-6);
    }
  }
}

// With two document windows, the curve box a press finds is the one its
// own window shows, even when the other window drew the box last.
TEST_F(MoveRulerTest, APressOnTheCurveBoxOfAWindowThatDidNotDrawItLast) {
  align.SetBrush(alignBrushCurve);
  align.editing = false;
  align.curve = align.curveCopy = {Image(60, 80), Image(100, 60), Image(140, 80)};
  view.UpdateView(&display);
  const NRECT mirror = align.boxButtons[2];
  ASSERT_GT(mirror.w, 0);
  // The other window, scrolled elsewhere, lays the same box out there.
  const int otherWindow = 0;
  align.curveShownView = &otherWindow;
  for (NRECT& r : align.boxButtons) r.x += 300;
  align.boxTitle.x += 300;
  const std::vector<CVector2<double>> before = align.curve;
  EXPECT_EQ(Click(mirror.x + mirror.w / 2, mirror.y + mirror.h / 2) & 0x100, 0x100);
  EXPECT_NEAR(align.curve[0].x, before[2].x, 1e-6);
  EXPECT_NEAR(align.curve[2].x, before[0].x, 1e-6);
  EXPECT_EQ(align.curveShownView, &view);
}

TEST_F(MoveRulerTest, AVertexDragBlocksTheShapeCommitOfItsRelease) {
  align.SetBrush(alignBrushCurve);
  const CVector2<double> p = Image(60, 60);
  align.curve = align.curveCopy = {{p.x, p.y}, {p.x + 40, p.y}, {p.x + 40, p.y + 40}};
  MangaTool().SetFillRect();
  Press(platform::VK_CONTROL);  // Ctrl on a vertex picks it
  const int steps = undo.EditCount();
  Drag({{60, 60}, {80, 80}});
  EXPECT_EQ(undo.EditCount(), steps);
  Release(platform::VK_CONTROL);
}

// A new curve given up after too few clicks brings back the curve as it was
// last shown, with the vertex the user dragged where it was left.
TEST_F(MoveRulerTest, AnAbandonedNewCurveKeepsAnEarlierVertexDrag) {
  align.SetBrush(alignBrushCurve);
  const CVector2<double> p = Image(60, 60);
  align.curve = align.curveCopy = {{p.x, p.y}, {p.x + 40, p.y}, {p.x + 40, p.y + 40}};
  Press(platform::VK_CONTROL);  // Ctrl on a vertex picks it
  Drag({{60, 60}, {70, 75}});
  Release(platform::VK_CONTROL);
  const std::vector<CVector2<double>> reshaped = align.curve;
  ASSERT_NE(reshaped[0].x, p.x);
  align.editing = true;  // a new curve is started
  align.curve.clear();
  Click(150, 50);
  hub.OnMouseDouble(&display);
  EXPECT_FALSE(align.editing);
  EXPECT_EQ(align.curve, reshaped);
}

// Ctrl on a ruler vertex reshapes the ruler; the press and release of that
// drag fill and select nothing, whatever the tool.
TEST_F(MoveRulerTest, AVertexDragFillsAndSelectsNothing) {
  align.SetBrush(alignBrushCurve);
  const struct Case {
    const char* name;
    void (*tool)();
  } cases[] = {{"gradient", [] { MangaTool().SetGrad(); }},
               {"bucket", [] { MangaTool().SetFillBucket(); }},
               {"magic wand", [] { MangaTool().SetSelectWand(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CVector2<double> p = Image(60, 60);
    align.curve = align.curveCopy = {{p.x, p.y}, {p.x + 40, p.y}, {p.x + 40, p.y + 40}};
    c.tool();
    Press(platform::VK_CONTROL);
    const int steps = undo.EditCount();
    Drag({{60, 60}, {70, 75}});
    Release(platform::VK_CONTROL);
    EXPECT_EQ(undo.EditCount(), steps);
    EXPECT_EQ(Painted(), 0);
    EXPECT_NE(align.curve[0].x, p.x);  // the vertex went with the pointer
  }
}

// ---- Move tool -------------------------------------------------------------------------------

TEST_F(MoveRulerTest, APartMoveLeavesAHoleAndACtrlMoveCopies) {
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl" : "plain");
    doc->LayerAt(layer32)->Image32().Clear();
    doc->ActiveSelect()->Mask().Clear();
    const CVector2<double> at = Image(60, 60);
    SelectedSquare(int(at.x), int(at.y), 10);
    MangaTool().SetMove();
    if (ctrl) platform::SetKeyDown(platform::VK_CONTROL, true);
    Move(65, 65);
    Down(65, 65);
    EXPECT_TRUE(Mouse().movingPart);
    platform::SetKeyDown(platform::VK_CONTROL, false);
    Move(85, 65);
    Move(105, 65);
    Up(105, 65);
    EXPECT_FALSE(Mouse().movingPart);
    EXPECT_NE(Alpha(int(at.x) + 45, int(at.y) + 5), 0);  // arrived
    EXPECT_EQ(Alpha(int(at.x) + 5, int(at.y) + 5) != 0, ctrl);
  }
}

TEST_F(MoveRulerTest, ALockedLayerCommitsNothingAndLinkedLayersMoveTogether) {
  MangaTool().SetMove();
  doc->LayerAt(layer32)->SetLocked(true);
  const int steps = undo.EditCount();
  EXPECT_EQ(Drag({{50, 50}, {80, 70}}), 0);
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_EQ(doc->LayerAt(layer32)->OffsetX(), 0);
  doc->LayerAt(layer32)->SetLocked(false);

  doc->LayerAt(layer32)->SetGroup(3);
  doc->LayerAt(layer8)->SetGroup(3);
  const double zoom = view.info->zoom;
  Move(50, 50);
  Down(50, 50);
  Move(80, 70);
  EXPECT_NEAR(doc->LayerAt(layer32)->MovingX(), 30 / zoom, 1e-9);
  EXPECT_NEAR(doc->LayerAt(layer8)->MovingX(), 30 / zoom, 1e-9);
  EXPECT_NEAR(doc->LayerAt(layer8)->MovingY(), 20 / zoom, 1e-9);
  EXPECT_EQ(doc->LayerAt(layer1)->MovingX(), 0);
  Up(80, 70);
  EXPECT_EQ(undo.EditCount(), steps + 1);  // one step moves them all
  EXPECT_FALSE(Mouse().movingLayer);
}

// A folder has no pixels of its own to lift: with a selection present the
// drag still moves the folder and what lies in it, and undo puts it back.
TEST_F(MoveRulerTest, AFolderMovesWholeEvenWithASelection) {
  int folderIndex = -1, memberIndex = -1;
  CMangaLayer* folder = doc->AddLayerFolder(&folderIndex, false);
  CMangaLayer* member = doc->AddLayer32(&memberIndex, true);
  ASSERT_EQ(member->ParentID(), folder->ID());
  member->Image32().DrawXLine(90, 110, 100, Bpp32(0xff0000ffu), 255);
  doc->ActiveSelect()->Mask().DrawXLine(0, kSide - 1, 100, Bpp8(255), 255);
  for (int i = 0; i < doc->LayerNum(); ++i)
    if (doc->LayerAt(i) == folder) doc->SetActive(i);
  MangaTool().SetMove();
  const int steps = undo.EditCount();
  const CVector2<double> at = Client(100, 100);
  const double zoom = view.info->zoom;
  Drag({{at.x, at.y}, {at.x + 10 * zoom, at.y + 5 * zoom}});
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Move Layers");
  const auto alpha = [&](int x, int y) { return member->Image32().PixelGet(x - member->OffsetX(), y - member->OffsetY()).a; };
  EXPECT_EQ(alpha(100, 100), 0);
  EXPECT_NE(alpha(110, 105), 0);
  int kind = 0;
  UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
  EXPECT_NE(alpha(100, 100), 0);
  EXPECT_EQ(alpha(110, 105), 0);
}

// Two folders of one link group: dragging one folder carries the other's
// contents along, as dragging a layer of the group does, and one undo puts
// every layer back.
TEST_F(MoveRulerTest, AFolderDragCarriesTheLinkedFoldersContents) {
  int index = -1;
  CMangaLayer* first = doc->AddLayerFolder(&index, false);
  CMangaLayer* inFirst = doc->AddLayer32(&index, true);
  CMangaLayer* second = doc->AddLayerFolder(&index, false);
  CMangaLayer* inSecond = doc->AddLayer32(&index, false);
  inSecond->SetParentID(second->ID());
  second->SetParentID(-1);
  ASSERT_EQ(inFirst->ParentID(), first->ID());
  first->SetGroup(7);
  second->SetGroup(7);
  inFirst->Image32().DrawXLine(90, 110, 100, Bpp32(0xff0000ffu), 255);
  inSecond->Image32().DrawXLine(90, 110, 120, Bpp32(0xff00ff00u), 255);
  const auto alpha = [](CMangaLayer* l, int x, int y) { return l->Image32().PixelGet(x - l->OffsetX(), y - l->OffsetY()).a; };
  MangaTool().SetMove();
  for (int i = 0; i < doc->LayerNum(); ++i)
    if (doc->LayerAt(i) == first) doc->SetActive(i);
  const int steps = undo.EditCount();
  const CVector2<double> at = Client(100, 100);
  const double zoom = view.info->zoom;
  Drag({{at.x, at.y}, {at.x + 10 * zoom, at.y + 5 * zoom}});
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(alpha(inFirst, 110, 105), 255);
  EXPECT_EQ(alpha(inSecond, 110, 125), 255);
  EXPECT_EQ(alpha(inSecond, 100, 120), 0);
  int kind = 0;
  UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
  EXPECT_EQ(alpha(inFirst, 100, 100), 255);
  EXPECT_EQ(alpha(inSecond, 100, 120), 255);
  EXPECT_EQ(alpha(inSecond, 110, 125), 0);
}

// A text layer has no pixels to lift either: with a selection present the
// drag moves the text, the selection stays, and undo puts the text back.
TEST_F(MoveRulerTest, ATextLayerMovesWholeEvenWithASelection) {
  int textIndex = -1;
  CMangaLayer* text = doc->AddLayerText(&textIndex, false);
  ASSERT_NE(text, nullptr);
  doc->SetActive(textIndex);
  CImageTile8& mask = doc->ActiveSelect()->Mask();
  mask.DrawXLine(0, kSide - 1, 100, Bpp8(255), 255);
  MangaTool().SetMove();
  const int steps = undo.EditCount();
  const int x0 = text->TextOffsetX(), y0 = text->TextOffsetY();
  const CVector2<double> at = Client(100, 100);
  const double zoom = view.info->zoom;
  Drag({{at.x, at.y}, {at.x + 10 * zoom, at.y + 5 * zoom}});
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Move Text");
  EXPECT_EQ(text->TextOffsetX(), x0 + 10);
  EXPECT_EQ(text->TextOffsetY(), y0 + 5);
  EXPECT_NE(mask.PixelGet(100, 100).v, 0);
  EXPECT_EQ(mask.PixelGet(110, 105).v, 0);
  int kind = 0;
  UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
  EXPECT_EQ(text->TextOffsetX(), x0);
  EXPECT_EQ(text->TextOffsetY(), y0);
}

// ---- Materials -------------------------------------------------------------------------------

class MaterialTest : public MoveRulerTest {
 public:
  void SetUp() override {
    MoveRulerTest::SetUp();
    MangaTool().SetPath();
    ASSERT_NE(Materials().AddFrame(FrameAt(100, 100, 140, 130), true, false), nullptr);
    Materials().Update();
  }
  static CMangaLayerOverlayProp FrameAt(double x0, double y0, double x1, double y1) {
    CMangaLayerOverlayProp prop;
    prop.x0 = x0;
    prop.y0 = y0;
    prop.x1 = x1;
    prop.y1 = y1;
    return prop;
  }
  CMangaLayerOverlay& Materials() { return doc->LayerAt(layer32)->Materials(); }
  CMangaLayerOverlayData& Frame() { return *Materials().Materials().at(Materials().Materials().current()); }
};

TEST_F(MaterialTest, AClickOnAMaterialPushesNoStepAndADragOne) {
  struct Case {
    double dx;  // the press from the left edge, image pixels
    const char* step;
  } cases[] = {{20, "Move Material"}, {0, "Stretch Material"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const double x0 = Frame().x0;
    const CVector2<double> p = Client(x0 + c.dx, 115);
    doc->SetEdited(false);
    const int steps = undo.EditCount();
    Move(p.x, p.y);
    Down(p.x, p.y);
    Up(p.x, p.y);
    EXPECT_EQ(undo.EditCount(), steps);
    EXPECT_FALSE(doc->Edited());
    EXPECT_EQ(Frame().x0, x0);
    Move(p.x, p.y);
    Down(p.x, p.y);
    Move(p.x - 10, p.y);
    Up(p.x - 10, p.y);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(LastStep(), c.step);
    EXPECT_LT(Frame().x0, x0);
    EXPECT_TRUE(doc->Edited());  // closing the document asks to save it
  }
}

TEST_F(MaterialTest, HandleSevenMovesTheLeftEdgeOnly) {
  const CVector2<double> handle = Client(100, 115);
  const double zoom = view.info->zoom;
  const int steps = undo.EditCount();
  Move(handle.x, handle.y);
  Down(handle.x, handle.y);
  ASSERT_TRUE(hub.anchorInfo.materialDrag);
  EXPECT_EQ(hub.anchorInfo.materialIndex, 7);
  Move(handle.x - 10, handle.y + 7);
  EXPECT_NEAR(Frame().x0, 100 - 10 / zoom, 1e-9);
  EXPECT_EQ(Frame().y0, 100);
  EXPECT_EQ(Frame().x1, 140);
  EXPECT_EQ(Frame().y1, 130);
  EXPECT_EQ(Up(handle.x - 10, handle.y + 7) & 0x20, 0x20);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Stretch Material");
}

// A tool chosen under a handle drag ends it where it is: the stretch made
// so far stays one step and the document counts as edited.
TEST_F(MaterialTest, AToolChosenUnderAHandleDragKeepsTheStretch) {
  const CVector2<double> handle = Client(100, 115);
  const int steps = undo.EditCount();
  doc->SetEdited(false);
  Move(handle.x, handle.y);
  Down(handle.x, handle.y);
  ASSERT_TRUE(hub.anchorInfo.materialDrag);
  Move(handle.x - 10, handle.y);
  EXPECT_EQ(hub.EndAnchorDrag(&display) & 0x20, 0x20);
  EXPECT_FALSE(hub.anchorInfo.materialDrag);
  Up(handle.x - 10, handle.y);
  EXPECT_LT(Frame().x0, 100);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_TRUE(doc->Edited());
}

TEST_F(MaterialTest, TheButtonBar) {
  view.aux->iconBar = NRECT{10, 10, 100, 20};
  const int steps = undo.EditCount();
  // Turning is for placed images only.
  EXPECT_EQ(Drag({{15, 15}, {40, 40}}), 0);
  EXPECT_EQ(undo.EditCount(), steps);
  // Delete, with the material under the bar: no move starts.
  Frame().x0 = Frame().y0 = 0;
  Frame().x1 = Frame().y1 = 255;
  Materials().Update();
  Move(75, 15);
  EXPECT_EQ(Down(75, 15) & 0x221, 0x221);
  EXPECT_FALSE(Mouse().materialMoving);
  Up(75, 15);
  EXPECT_EQ(Materials().Materials().count(), 0);
  EXPECT_EQ(LastStep(), "Delete Material");
}

// On a locked layer the bar's buttons do nothing, and the pointer over them
// says so.
TEST_F(MaterialTest, TheButtonBarOfALockedLayerShowsItCannotAct) {
  view.aux->iconBar = NRECT{10, 10, 100, 20};
  Move(75, 15);
  ASSERT_EQ(hub.Cursor(), cursorDefault);
  doc->LayerAt(layer32)->SetLocked(true);
  EXPECT_EQ(hub.Cursor(), cursorNo);
  const int steps = undo.EditCount();
  Down(75, 15);
  Up(75, 15);
  EXPECT_EQ(Materials().Materials().count(), 1);
  EXPECT_EQ(undo.EditCount(), steps);
}

TEST_F(MaterialTest, ABodyDragMovesTheMaterialAndAnUndoMidDragEndsIt) {
  const CVector2<double> inside = Client(120, 115);
  Move(inside.x, inside.y);
  Down(inside.x, inside.y);
  ASSERT_TRUE(Mouse().materialMoving);
  Move(inside.x + 10, inside.y);
  EXPECT_NEAR(Frame().x0, 100 + 10 / view.info->zoom, 1e-9);
  Materials().Materials().clear();  // the material goes under the drag
  Move(inside.x + 20, inside.y);
  EXPECT_FALSE(Mouse().materialMoving);
  EXPECT_EQ(Up(inside.x + 20, inside.y) & 0x20, 0);
}

// The icon bar lies over the margin where the handles above it still
// answer: a press on a button is the button's and starts no stretch.
TEST_F(MaterialTest, APressOnTheIconBarNearAHandleIsTheButtonsOnly) {
  ASSERT_NE(Materials().AddFrame(0, FrameAt(10, 10, 30, 30), true, false), nullptr);  // below the first
  SelectOnly(Materials().Materials(), 1);
  Materials().Update();
  view.aux->DrawAnchorMaterial(doc->LayerAt(layer32));
  const NRECT bar = view.aux->iconBar;
  ASSERT_FALSE(bar.IsNull());
  const std::vector<CVector2<double>> handles = Frame().GetCoordinate8();
  const CVector2<double> corner = Client(handles[4].x, handles[4].y);
  const double x = corner.x, y = bar.y + 1;
  ASSERT_EQ(int(x - bar.x) / bar.h, 2) << "the lower button";
  ASSERT_LT(std::hypot(x - corner.x, y - corner.y), hub.hitRadius) << "within the handle's reach";
  const int steps = undo.EditCount();
  Move(x, y);
  EXPECT_EQ(Down(x, y) & 0x221, 0x221);
  Move(x + 10, y + 10);
  Up(x + 10, y + 10);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Lower");
  EXPECT_EQ(Materials().Materials().current(), 0);
  EXPECT_EQ(Frame().x1, 140);
  EXPECT_EQ(Frame().y1, 130);
}

// A turned picture's handles stretch it along its own sides: the side
// handle, now below the centre, follows a drag downwards.
TEST_F(MaterialTest, AHandleOfATurnedPictureStretchesAlongItsOwnSide) {
  CImage32 picture(40, 20);
  picture.Fill(TBpp32{0, 0, 255, 255});
  CMangaLayerOverlayProp prop;
  prop.x = 200;
  prop.y = 150;
  prop.rot = std::numbers::pi / 2;
  CMangaLayerOverlayData* m = Materials().AddImg(picture, prop, true);
  ASSERT_NE(m, nullptr);
  const CVector2<double> side = m->GetCoordinate8()[3];  // the right side's middle, turned to the bottom
  ASSERT_NEAR(side.x, 200, 1e-9);
  ASSERT_NEAR(side.y, 170, 1e-9);
  const CVector2<double> p = Client(side.x, side.y);
  Move(p.x, p.y);
  Down(p.x, p.y);
  ASSERT_EQ(hub.anchorInfo.materialIndex, 3);
  Move(p.x, p.y + 10);
  Up(p.x, p.y + 10);
  EXPECT_NEAR(m->mulx, (20 + 10 / view.info->zoom) / 20, 1e-9);
  EXPECT_EQ(m->muly, 1.0);
}

// In a turned or flipped view what the drag holds stays under the pointer:
// the frame's body, and the corner handle it stretches by.
TEST_F(MaterialTest, ADragFollowsThePointerInATurnedOrMirroredView) {
  const struct Case {
    const char* name;
    double mirror, degrees;
  } cases[] = {{"plain", 1, 0}, {"turned 90", 1, 90}, {"mirrored", -1, 0}, {"mirrored and turned 30", -1, 30}};
  for (const Case& c : cases) {
    for (const bool handle : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (handle ? ", corner handle" : ", body"));
      view.info->mirrorX = c.mirror;
      view.info->SetRot(Rad(c.degrees));
      view.UpdateView(&display);  // the button bar moves with the view
      const CVector2<double> p = handle ? Client(Frame().x1, Frame().y1) : Client(120, 115);
      Move(p.x, p.y);
      Down(p.x, p.y);
      ASSERT_EQ(handle ? hub.anchorInfo.materialDrag : Mouse().materialMoving, true);
      Move(p.x + 12, p.y - 7);
      const CVector2<double> corner = Client(Frame().x1, Frame().y1);
      const CVector2<double> start = handle ? p : Client(140, 130);
      EXPECT_NEAR(corner.x - start.x, 12, 1e-6);
      EXPECT_NEAR(corner.y - start.y, -7, 1e-6);
      Up(p.x + 12, p.y - 7);
      int kind = 0;
      UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
      ASSERT_EQ(Frame().x1, 140);
      ASSERT_EQ(Frame().y1, 130);
    }
  }
}

// A key may choose another layer, or lock or hide this one, under a drag:
// the drag ends there on its own material, which keeps what it was given
// and undoes in one step; the other layer's material stays put.
TEST_F(MaterialTest, ADragEndsOnItsOwnLayerWhenAKeyChangesTheLayerUnderIt) {
  const struct Case {
    const char* name;
    void (*change)(MaterialTest&);
  } cases[] = {{"8-bit layer chosen", [](MaterialTest& t) { t.doc->SetActive(t.layer8); }},
               {"layer locked", [](MaterialTest& t) { t.doc->LayerAt(t.layer32)->SetLocked(true); }},
               {"layer hidden", [](MaterialTest& t) { t.doc->LayerAt(t.layer32)->SetVisible(false); }}};
  CMangaLayerOverlay& other = doc->LayerAt(layer8)->Materials();
  ASSERT_NE(other.AddFrame(FrameAt(100, 100, 140, 130), true, true), nullptr);
  const CVector2<double> inside = Client(120, 115);
  const double moved = std::round(100 + 10 / view.info->zoom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->SetEdited(false);
    const int steps = undo.EditCount();
    Move(inside.x, inside.y);
    Down(inside.x, inside.y);
    Move(inside.x + 10, inside.y);
    c.change(*this);
    Move(inside.x + 30, inside.y + 20);
    Up(inside.x + 30, inside.y + 20);
    EXPECT_EQ(other.Materials().at(0)->x0, 100);
    EXPECT_EQ(Frame().x0, moved);  // ended and aligned where the change found it
    EXPECT_EQ(Frame().y0, 100);
    EXPECT_TRUE(doc->Edited());
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Move Material");
    int kind = 0;
    UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
    EXPECT_EQ(Frame().x0, 100);
    doc->SetActive(layer32);
    doc->LayerAt(layer32)->SetLocked(false);
    doc->LayerAt(layer32)->SetVisible(true);
  }
}

// The pointer shows "not allowed" over a locked or hidden layer: its
// materials neither move, stretch, nor go through the button bar.
TEST_F(MaterialTest, ALockedOrHiddenLayersMaterialsStayPut) {
  const struct Case {
    const char* name;
    void (*shut)(CMangaLayer&);
  } cases[] = {{"locked", [](CMangaLayer& l) { l.SetLocked(true); }},
               {"hidden", [](CMangaLayer& l) { l.SetVisible(false); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaLayer& layer = *doc->LayerAt(layer32);
    c.shut(layer);
    const int steps = undo.EditCount();
    for (const CVector2<double>& from : {Client(120, 115), Client(100, 115)}) {
      Move(from.x, from.y);
      Down(from.x, from.y);
      Move(from.x - 10, from.y + 5);
      Up(from.x - 10, from.y + 5);
    }
    view.aux->iconBar = NRECT{10, 10, 100, 20};  // as the view lays it out
    Move(75, 15);
    Down(75, 15);  // the delete button
    Up(75, 15);
    ASSERT_EQ(Materials().Materials().count(), 1);
    EXPECT_EQ(Frame().x0, 100);
    EXPECT_EQ(Frame().y0, 100);
    EXPECT_EQ(undo.EditCount(), steps);
    layer.SetLocked(false);
    layer.SetVisible(true);
  }
}

// Every pointer edit of a placed picture, at the extremes a hand can reach
// (a handle dropped on the centre, a side pulled far off the page, a
// collapsed picture grown back, a turn, a move) leaves finite numbers, is
// one step, and undo and redo give back exactly the placements on either
// side of it.
TEST_F(MaterialTest, PictureEditsAtTheExtremesUndoAndRedoExactly) {
  CImage32 picture(40, 20);
  picture.Fill(TBpp32{0, 0, 255, 255});
  struct Placement {
    double x, y, mulx, muly, rot;
  };
  const struct Case {
    const char* name;
    Placement start;
    int handle;           // -1: the body; 8: the rotate button
    double toX, toY;      // where the drag ends, image pixels
  } cases[] = {
      {"side dropped on the centre", {200, 150, 1, 1, 0}, 5, 200, 150},
      {"corner dropped on the centre", {200, 150, 1, 1, 0.3}, 4, 200, 150},
      {"side pulled far off the page", {200, 150, 1, 1, 0}, 3, 40200, 150},
      {"corner of a collapsed picture grown back", {200, 150, 0, 0, 0}, 0, 220, 160},
      {"tiny picture pulled out", {200, 150, 1e-6, 1e-6, 0}, 2, 260, 150},
      {"turned with the button", {200, 150, 1, 1, 0}, 8, 260, 260},
      {"body moved", {200, 150, 1, 1, 0.3}, -1, 230, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Away from the handles: a redraw lays the bar out under the last
    // material, over its lower handles.
    view.aux->iconBar = NRECT{0, 0, 100, 20};
    Materials().Materials().clear();
    CMangaLayerOverlayProp prop;
    prop.x = c.start.x;
    prop.y = c.start.y;
    prop.mulx = c.start.mulx;
    prop.muly = c.start.muly;
    prop.rot = c.start.rot;
    ASSERT_NE(Materials().AddImg(picture, prop, true), nullptr);
    SelectOnly(Materials().Materials(), 0);
    CVector2<double> from;
    if (c.handle == 8) from = CVector2<double>(5, 10);
    else if (c.handle == -1) from = Client(c.start.x, c.start.y);
    else {
      const CVector2<double> h = Frame().GetCoordinate8()[size_t(c.handle)];
      from = Client(h.x, h.y);
    }
    const CVector2<double> to = Client(c.toX, c.toY);
    const int steps = undo.EditCount();
    Move(from.x, from.y);
    Down(from.x, from.y);
    if (c.handle >= 0 && c.handle < 8) {
      ASSERT_TRUE(hub.anchorInfo.materialDrag);
    }
    Move((from.x + to.x) / 2, (from.y + to.y) / 2);
    Move(to.x, to.y);
    Up(to.x, to.y);
    ASSERT_EQ(undo.EditCount(), steps + 1);
    const CMangaLayerOverlayData& m = Frame();
    const Placement after{m.x, m.y, m.mulx, m.muly, m.rot};
    for (double v : {after.x, after.y, after.mulx, after.muly, after.rot}) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_FALSE(after.x == c.start.x && after.y == c.start.y && after.mulx == c.start.mulx &&
                 after.muly == c.start.muly && after.rot == c.start.rot)
        << "the drag changed nothing";
    int kind = 0;
    const auto expectAt = [&](const Placement& p) {
      const CMangaLayerOverlayData& now = Frame();
      EXPECT_EQ(now.x, p.x);
      EXPECT_EQ(now.y, p.y);
      EXPECT_EQ(now.mulx, p.mulx);
      EXPECT_EQ(now.muly, p.muly);
      EXPECT_EQ(now.rot, p.rot);
    };
    UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
    expectAt(c.start);
    UndoRedoAct(undoModeRedo, &display, doc.get(), &view, &undo, &kind);
    expectAt(after);
  }
}

// ---- Transform -------------------------------------------------------------------------------

class TransformTest : public MoveRulerTest {
 public:
  void SetUp() override {
    MoveRulerTest::SetUp();
    const CVector2<double> at = Image(60, 50);
    SelectedSquare(int(at.x), int(at.y), 40);
    view.floating->BeginTransform();
    ASSERT_TRUE(view.floating->TransformMode());
  }
  // Handle i (clockwise from the top left) on the client.
  CVector2<double> Handle(int i) {
    std::vector<CVector2<double>> handles;
    view.floating->GetTransformAnchor8(handles);
    return Client(handles[i].x, handles[i].y);
  }
  CVector2<double> Centre() { return (Handle(0) + Handle(4)) * 0.5; }
  // Presses handle i and drags it to twice its distance from the centre;
  // the pointer stays down there.
  CVector2<double> DragHandleTwiceAsFar(int i) {
    const CVector2<double> handle = Handle(i), centre = Centre();
    Move(handle.x, handle.y);
    Down(handle.x, handle.y);
    EXPECT_TRUE(hub.transformInfo.scaling);
    const CVector2<double> to = centre + (handle - centre) * 2.0;
    Move(to.x, to.y);
    return to;
  }
};

TEST_F(TransformTest, ACornerDraggedTwiceAsFarDoublesTheScale) {
  const CVector2<double> centre = Centre();
  DragHandleTwiceAsFar(0);
  EXPECT_NEAR(view.floating->TransformZoomX(), 2.0, 0.06);
  EXPECT_NEAR(view.floating->TransformZoomY(), 2.0, 0.06);
  // Onto the centre: one pixel, never 0.
  Move(centre.x, centre.y);
  const NRECT rect = view.floating->FloatingRect();
  EXPECT_GE(view.floating->TransformZoomX(), 1.0 / rect.w - 1e-12);
  EXPECT_GE(view.floating->TransformZoomY(), 1.0 / rect.h - 1e-12);
  Up(centre.x, centre.y);
}

// The edge handle follows the pointer however the view is turned or
// mirrored: dragged to twice its distance it doubles its own axis only.
TEST_F(TransformTest, AnEdgeHandleFollowsThePointerInATurnedMirroredView) {
  const struct Case {
    const char* name;
    double mirror, degrees;
  } cases[] = {{"plain", 1, 0}, {"turned", 1, 30}, {"mirrored and turned", -1, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.info->mirrorX = c.mirror;
    view.info->SetRot(Rad(c.degrees));
    view.floating->zoomX = view.floating->zoomY = 1.0;
    const CVector2<double> to = DragHandleTwiceAsFar(3);
    EXPECT_NEAR(view.floating->TransformZoomX(), 2.0, 0.06);
    EXPECT_NEAR(view.floating->TransformZoomY(), 1.0, 1e-9);
    Up(to.x, to.y);
  }
}

// Pressed with Ctrl, each handle of a rectangle transform turns it free and
// drags its own corner or the two corners of its own side; so too zoomed in
// on a small part of odd size, where a pixel is wider than the hit radius.
TEST_F(TransformTest, ACtrlPressedHandleDragsItsOwnCornersOnceFree) {
  view.floating->EndTransform();
  doc->ActiveSelect()->Clear();
  view.info->SetZoom(8);
  const CVector2<double> middle = Image(100, 75);
  SelectedSquare(int(middle.x) - 4, int(middle.y) - 4, 9);
  view.floating->BeginTransform();
  ASSERT_TRUE(view.floating->TransformMode());
  const double zoom = view.info->zoom;
  ASSERT_GT(zoom, hub.hitRadius);  // a pixel is wider than the hit radius
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("handle " + std::to_string(k));
    view.floating->freeTransform = false;
    const CVector2<double> handle = Handle(k);
    Move(handle.x, handle.y);
    platform::SetKeyDown(platform::VK_CONTROL, true);
    Down(handle.x, handle.y);
    platform::SetKeyDown(platform::VK_CONTROL, false);
    ASSERT_TRUE(view.floating->TransformFree());
    CVector2<double> before[4];
    for (int i = 0; i < 4; ++i) before[i] = *view.floating->TransformV(i);
    Move(handle.x + 9, handle.y + 6);
    Up(handle.x + 9, handle.y + 6);
    const int first = k / 2, second = k % 2 == 0 ? first : (first + 1) % 4;
    for (int i = 0; i < 4; ++i) {
      const bool moves = i == first || i == second;
      const CVector2<double> now = *view.floating->TransformV(i);
      EXPECT_NEAR(now.x - before[i].x, moves ? 9 / zoom : 0, 1e-9) << "corner " << i;
      EXPECT_NEAR(now.y - before[i].y, moves ? 6 / zoom : 0, 1e-9) << "corner " << i;
    }
  }
}

TEST_F(TransformTest, SpaceBlocksTheDragAndCtrlMakesItFree) {
  const CVector2<double> inside = Centre();
  Move(inside.x, inside.y);
  Down(inside.x, inside.y);
  ASSERT_TRUE(hub.transformInfo.moving);
  platform::SetKeyDown(platform::VK_SPACE, true);
  Move(inside.x + 20, inside.y);
  EXPECT_EQ(view.floating->TransformOfsX(), 0);
  platform::SetKeyDown(platform::VK_SPACE, false);
  Move(inside.x + 40, inside.y);
  EXPECT_NEAR(view.floating->TransformOfsX(), 20 / view.info->zoom, 1e-9);
  Up(inside.x + 40, inside.y);

  const CVector2<double> corner = Handle(2);
  Move(corner.x, corner.y);
  platform::SetKeyDown(platform::VK_CONTROL, true);
  Down(corner.x, corner.y);
  platform::SetKeyDown(platform::VK_CONTROL, false);
  EXPECT_TRUE(view.floating->TransformFree());
  const CVector2<double> before = *view.floating->TransformV(1);
  Move(corner.x + 10, corner.y);
  EXPECT_NEAR(view.floating->TransformV(1)->x - before.x, 10 / view.info->zoom, 1e-9);
  Up(corner.x + 10, corner.y);
}

}  // namespace
}  // namespace neet
