// The object list: kind texts, rows and their marks, presses with each
// modifier, the visibility sweep, and reorder drags with their undo step.
#include <gtest/gtest.h>

#include "tests/support/language_scope.h"

#include <algorithm>
#include <cmath>

#include "engine/base/messages/messages_engine.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/panels/object_list_text.h"
#include "tests/panels/object_list_fixture.h"

namespace neet::object_list_test {
namespace {

using platform::VK_CONTROL;
using platform::VK_SHIFT;

// Rows of the four-object scene: row r shows object 3 − r.
constexpr int kTop = 3;

// One letter per object from index 0 up, the reverse of the panel's order: "--V-" means only
// object 2 is visible, which is row 1 of the four-object scene.
std::wstring Visibility(CMangaLayer::VectorList& objects) {
  std::wstring s;
  for (int i = 0; i < objects.count(); ++i) s += objects[i]->prop.visible ? L'V' : L'-';
  return s;
}

// Reads the selection flags only. The current index is a separate value, so the tests that care
// about it check it beside this string.
std::wstring Selection(CMangaLayer::VectorList& objects) {
  std::wstring s;
  for (int i = 0; i < objects.count(); ++i) s += objects.selected(i) ? L'S' : L'-';
  return s;
}

TEST(ObjectListText, KindAndNameLines) {
  // The expected texts are the English ones, so the language is set for the length of the test.
  LanguageScope english(ML_ENGLISH);
  CMangaVector o;
  struct Case {
    const char* what;
    TVectorType type;
    int points;
    int width;
    bool round, aa;
    int bpp;
    const wchar_t* kind;
    const wchar_t* name;
    int slot;
  } cases[] = {
      {"polygon", vectorTypePolygon, 5, 1, false, false, 0, L"Polygon [5 Vertex]", L"n", 2},
      {"frame", vectorTypeFrame, 4, 3, false, false, 0, L"Frame [Width 3 px 4 Vertex]", L"n", 6},
      {"frame rectangle", vectorTypeFrameRect, 0, 3, false, false, 0, L"Frame Rect [Width 3 px ]", L"n", 10},
      {"image", vectorTypeImage, 0, 1, false, true, 8, L"Image [8bpp]", L"n", 4},
      {"rounded rectangle", vectorTypeRect, 0, 1, true, true, 0, L"Rect (Round)", L"n (AA)", 1},
      {"text", vectorTypeText, 0, 1, false, true, 0, L"Text (AA)", L"n (AA)", 0},
      {"plain text", vectorTypeText, 0, 1, false, false, 0, L"Text", L"n", 0},
      {"line", vectorTypeLine, 2, 7, false, false, 0, L"Line [Width 7 px 2 Vertex]", L"n", 7},
      {"3D scene", vectorType3D, 0, 1, false, true, 0, L"3D Perspective", L"n", 9},
      {"none", vectorTypeNone, 0, 1, false, true, 0, L"", L"n", -1},
  };
  // One object serves all the cases. The antialiasing mark depends on the type: rectangle and text
  // get "(AA)" in the name and text also in the kind, while image, 3D scene and none ignore the
  // flag.
  for (const Case& c : cases) {
    o.prop.Init();
    o.prop.type = c.type;
    o.prop.name = L"n";
    o.prop.lineWidth = c.width;
    o.prop.round = c.round;
    o.prop.aa = c.aa;
    o.bpp = c.bpp;
    // Assigned in every case, even with a count of 0, so that the vertices of the case before
    // cannot show up in this one's text.
    o.points.assign(size_t(c.points), {});
    EXPECT_EQ(ObjectKindText(o), c.kind) << c.what;
    EXPECT_EQ(ObjectNameText(o), c.name) << c.what;
    EXPECT_EQ(ObjectKindIconSlot(c.type), c.slot) << c.what;
  }
  // The last case left the point list empty, so the 9 in the text can come only from the stroke
  // points.
  o.prop.Init();
  o.prop.type = vectorTypeStroke;
  o.prop.lineWidth = 2;
  o.strokePoints.resize(9);
  EXPECT_EQ(ObjectKindText(o), L"Stroke [Width 2 px 9 Vertex]") << "strokes count their stroke points";
}

// The shown kind follows the layer and not its object count: an empty vector layer still counts as
// an object list, only with no row to press.
TEST_F(ObjectListTest, EmptyLayerAndNoDocument) {
  ObjectListScene s(0);
  EXPECT_EQ(s.panel.ShownKind(), CMangaViewObject::shownObjects);
  EXPECT_EQ(s.Press(150, 20), 0);
  EXPECT_EQ(s.Release(), 0);
  EXPECT_EQ(s.panel.Image().PixelGet(150, 20).Value(), 0xff808080u);

  // This panel gets neither a scroll bar nor a view. Each handler must cope with the null view and
  // report that nothing happened: 0, or -1 where an object index is returned.
  CMangaViewObject bare;
  CountingDisplay display;
  bare.OnResize(&display, nullptr, 100, 100);
  EXPECT_EQ(bare.ShownKind(), CMangaViewObject::shownNothing);
  EXPECT_EQ(bare.OnMouseMove(&display, nullptr, 50, 20), 0);
  EXPECT_EQ(bare.OnMouseDown(&display, nullptr, 50, 20, btnLeft), 0);
  EXPECT_EQ(bare.OnMouseUp(&display, nullptr, nullptr, 50, 20, btnLeft), 0);
  EXPECT_EQ(bare.OnDoubleClick(&display, nullptr), -1);
}

// Row r shows object count - 1 - r. The fifth row's middle, y = 180, is inside the 400 pixel panel
// but past the 160 pixels of rows, so it gives no object and shows the ground.
TEST_F(ObjectListTest, RowsListTheLastObjectFirst) {
  ObjectListScene s;
  for (int r = 0; r < 4; ++r) {
    // The move must come first, because the object under the pointer is looked up from the last
    // position the panel was told.
    s.Move(150, ObjectListScene::Mid(r));
    EXPECT_EQ(s.panel.CurrentPos(&s.d.Objects()), 3 - r);
  }
  s.Move(150, ObjectListScene::Mid(4));
  EXPECT_EQ(s.panel.CurrentPos(&s.d.Objects()), -1) << "below the last row";
  EXPECT_EQ(s.panel.Image().PixelGet(150, ObjectListScene::Mid(4)).Value(), 0xff808080u);
}

TEST_F(ObjectListTest, DragTopRowDownOneRowWithUndo) {
  ObjectListScene s;
  // Cleared after the scene is built, so that the edited state checked below can come only from
  // the drop.
  s.d.doc.SetEdited(false);
  EXPECT_EQ(s.Press(150, ObjectListScene::Mid(0)), kObjectListPress);
  EXPECT_EQ(s.panel.DragSource(), kTop);
  s.Move(150, ObjectListScene::Mid(1));
  // The pointer is at y = 60 and the probe 20 above it, at 40, which is the first pixel of row 1
  // and so object 2.
  EXPECT_EQ(s.panel.DragPos(&s.d.Objects()), 2);
  // The fixture releases at (0, 0), so the drop place is the one found by the last move and not
  // the release point.
  EXPECT_EQ(s.Release(), kObjectListMoved);
  EXPECT_EQ(s.d.Order(), L"o0,o1,o3,o2,");
  EXPECT_EQ(s.d.Objects().current(), 2) << "the moved object is current";
  ASSERT_EQ(s.d.undo.Count(), 1);
  EXPECT_EQ(s.d.undo.NextUndo()->name, "Vector (Insert)");
  EXPECT_TRUE(s.d.doc.Edited()) << "closing must ask before dropping the new order";
  EXPECT_EQ(s.panel.DragSource(), -1);

  int kind = -1;
  // The whole drag is a single undo step: undoing once restores the full order.
  UndoRedoAct(undoModeUndo, nullptr, &s.d.doc, &s.d.view, &s.d.undo, &kind);
  EXPECT_EQ(s.d.Order(), L"o0,o1,o2,o3,");
}

TEST_F(ObjectListTest, DragsThatDropNothing) {
  struct Case {
    const char* what;
    int pressY, releaseY;
  } cases[] = {
      {"19 pixels", ObjectListScene::Mid(0), ObjectListScene::Mid(0) + 19},
      {"onto its own row", 2, 38},
      {"back to the press", ObjectListScene::Mid(1), ObjectListScene::Mid(1)},
      {"out of the panel", ObjectListScene::Mid(0), kHeight + 5},
  };
  // The first two cases probe at 19 and 18, both still in row 0, although the second travels 36
  // pixels. The last is past the panel's 400 pixels. A drop that changes nothing must leave no
  // undo step and no edited mark.
  for (const Case& c : cases) {
    ObjectListScene s;
    s.d.doc.SetEdited(false);
    s.Press(150, c.pressY);
    s.Move(150, c.releaseY);
    EXPECT_EQ(s.Release(), 0) << c.what;
    EXPECT_EQ(s.d.Order(), L"o0,o1,o2,o3,") << c.what;
    EXPECT_EQ(s.d.undo.Count(), 0) << c.what;
    EXPECT_FALSE(s.d.doc.Edited()) << c.what;
  }
}

TEST_F(ObjectListTest, HalfRowProbe) {
  // Going down, the drop place is the row 20 pixels above the pointer.
  struct Case {
    int y;
    const wchar_t* order;
  } cases[] = {
      {ObjectListScene::Mid(2) - 1, L"o0,o1,o3,o2,"},
      {ObjectListScene::Mid(2), L"o0,o3,o1,o2,"},
      {ObjectListScene::Mid(3) + 19, L"o3,o0,o1,o2,"},
  };
  // From a press at 20, pointer 99 probes 79, still row 1 (object 2). Pointer 100 probes 80, the
  // first pixel of row 2 (object 1). Pointer 159 probes 139, in row 3 (object 0).
  for (const Case& c : cases) {
    ObjectListScene s;
    s.Press(150, ObjectListScene::Mid(0));
    s.Move(150, c.y);
    s.Release();
    EXPECT_EQ(s.d.Order(), c.order) << c.y;
  }
}

TEST_F(ObjectListTest, DragMeasuresInTheListWhenItScrollsUnderTheDrag) {
  // Twenty objects, 800 list pixels in a 400 pixel panel. The owner scrolls
  // the list by 200 while the pointer is below the panel; it comes back to
  // a place in the panel, 200 list pixels further down than it looks.
  struct Case {
    const char* what;
    int pressRow, panelY;
    const wchar_t* moved;  // the dragged object's new index, by name there
    int to;
  } cases[] = {
      {"back at the press's height", 0, ObjectListScene::Mid(0) + 5, L"o19", 14},
      {"above the press in the panel, below it in the list", 5, 150, L"o14", 11},
  };
  // First case: panel y 25 is list y 225, the probe 205 is in row 5, so the object lands at 19 - 5
  // = 14. Second: the press is at list y 220 and 150 becomes 350, so the drag goes down. The probe
  // 330 is in row 8, index 11. Measured in the panel it would seem to go up.
  for (const Case& c : cases) {
    ObjectListScene s(20);
    s.Press(150, ObjectListScene::Mid(c.pressRow));
    s.Move(150, kHeight + 5);
    s.bar.SetPosition(200);
    s.Move(150, c.panelY);
    EXPECT_EQ(s.Release(), kObjectListMoved) << c.what;
    EXPECT_EQ(s.d.Objects()[c.to]->prop.name, c.moved) << c.what;
  }
}

TEST_F(ObjectListTest, LockedLayerArmsNoDrag) {
  ObjectListScene s;
  s.d.layer->SetLocked(true);
  // The returned word is the same as on an unlocked layer, so only the drag state tells the two
  // apart.
  EXPECT_EQ(s.Press(150, ObjectListScene::Mid(2)), kObjectListPress);
  EXPECT_EQ(s.d.Objects().current(), 1) << "still selectable";
  EXPECT_FALSE(s.panel.Dragging());
  // On an unlocked layer this move would drop object 1 at index 0: pointer 140 probes 120, the top
  // of row 3.
  s.Move(150, ObjectListScene::Mid(3));
  EXPECT_EQ(s.Release(), 0);
  EXPECT_EQ(s.d.Order(), L"o0,o1,o2,o3,");
  EXPECT_EQ(s.d.undo.Count(), 0);
}

// Shortcuts, undo and the window's timer can change the layer while the
// button is held: the indexes of the press then mean nothing.
TEST_F(ObjectListTest, LayerChangedBetweenPressAndRelease) {
  struct Case {
    const char* what;
    void (*change)(ObjectDocument&);
  } cases[] = {
      {"object added", [](ObjectDocument& d) { d.doc.AddVector(d.layer, -1); }},
      {"object deleted", [](ObjectDocument& d) {
         // Flags and objects are parallel lists, so both lose the same index to stay in step.
         d.Objects().flags.erase(0);
         d.Objects().objects.erase(0);
       }},
      {"another vector layer of as many objects", [](ObjectDocument& d) {
         // This layer has four objects too, so comparing counts would not notice the change. The
         // release has to find that the layer itself is another one.
         CMangaLayer* other = testing_flatten::Append(d.doc, layerTypeVector, 9);
         for (int i = 0; i < 4; ++i) d.doc.AddVector(other, -1)->prop.name = L"x";
         d.doc.SetActive(2);
       }},
  };
  for (const Case& c : cases) {
    ObjectListScene s;
    s.Press(150, ObjectListScene::Mid(0));
    s.Move(150, ObjectListScene::Mid(1));
    c.change(s.d);
    // Taken after the change, so that only the release is judged. The order is read from the layer
    // that was pressed, even when another one is active by now.
    const std::wstring before = s.d.Order();
    EXPECT_EQ(s.Release(), 0) << c.what;
    EXPECT_EQ(s.d.undo.Count(), 0) << c.what;
    EXPECT_EQ(s.d.Order(), before) << c.what;
  }
}

TEST_F(ObjectListTest, SelectionByModifier) {
  struct Case {
    const char* what;
    uint16_t key;
    int row;
    const wchar_t* before;  // selection from index 0 up
    int current;
    const wchar_t* after;
    int currentAfter;
    int32_t word;
    bool drag;
  } cases[] = {
      {"plain press", 0, 2, L"---S", 3, L"-S--", 1, kObjectListPress, true},
      {"plain press on the only selected", 0, 0, L"---S", 3, L"---S", 3, kObjectListPress, true},
      {"plain press on the current of two", 0, 0, L"S--S", 3, L"---S", 3, kObjectListPress, true},
      {"Ctrl adds", VK_CONTROL, 2, L"---S", 3, L"-S-S", 1, kObjectListSelect, false},
      {"Ctrl removes", VK_CONTROL, 2, L"-S-S", 1, L"---S", 3, kObjectListSelect, false},
      {"Shift range", VK_SHIFT, 3, L"---S", 3, L"SSSS", 0, kObjectListSelect, false},
  };
  for (const Case& c : cases) {
    // Key state is global and outlives the scene, so the modifier of the case before must be
    // released first.
    platform::ClearKeyState();
    ObjectListScene s;
    auto& o = s.d.Objects();
    for (int i = 0; i < 4; ++i) o.set_selected(i, c.before[i] == L'S');
    // The object list and the flag list each hold a current index, and both must be set to the
    // same one for a consistent start.
    o.objects.set_current(c.current);
    o.flags.set_current(c.current);
    if (c.key) Key(c.key);
    // Only a plain press arms a drag. It also reduces a selection of two to the pressed object,
    // even if that was already current. When Ctrl removes the current object, the one still
    // selected becomes current: object 1 goes and 3 takes over.
    EXPECT_EQ(s.Press(150, ObjectListScene::Mid(c.row)), c.word) << c.what;
    EXPECT_EQ(Selection(o), c.after) << c.what;
    EXPECT_EQ(o.current(), c.currentAfter) << c.what;
    EXPECT_EQ(s.panel.Dragging(), c.drag) << c.what;
  }
}

TEST_F(ObjectListTest, VisibilityColumn) {
  {
    ObjectListScene s;
    Key(VK_SHIFT);
    EXPECT_EQ(s.Press(10, ObjectListScene::Mid(1)), kObjectListVisibilityPress);
    EXPECT_EQ(Visibility(s.d.Objects()), L"--V-") << "every other object";
  }
  // The fixture releases keys only between tests, and with Shift still down the next press would
  // switch the other objects instead.
  platform::ClearKeyState();
  {
    // The sweep switches each passed object once against its state at the
    // press; passing back changes nothing.
    ObjectListScene s;
    s.d.doc.ResizePreview(64, 64);  // the navigator draws the layer from its own image
    // One object starts hidden to show that the sweep inverts each object and does not spread the
    // state given to the first one.
    s.d.Objects()[1]->prop.visible = false;
    EXPECT_EQ(s.Press(10, ObjectListScene::Mid(0)), kObjectListVisibilityPress);
    EXPECT_EQ(s.Move(10, ObjectListScene::Mid(1)), kObjectListSweepStep);
    EXPECT_EQ(s.Move(10, ObjectListScene::Mid(2)), kObjectListSweepStep);
    EXPECT_EQ(s.Move(10, ObjectListScene::Mid(1)), 0);
    EXPECT_EQ(s.Move(10, ObjectListScene::Mid(0)), 0);
    // From "V-VV", the press hides object 3, the next row hides object 2, and the third shows
    // object 1.
    EXPECT_EQ(Visibility(s.d.Objects()), L"VV--");
    // The navigator shows every switch of the sweep, not only the press's.
    const CImage32 shown(s.d.layer->NaviImage());
    // The copy keeps the image as the sweep left it. If a fresh render is equal pixel for pixel,
    // no switch was missed.
    s.d.layer->UpdateNavi();
    // Asserted first, because the comparison below walks 64 × 64 pixels from the first address.
    ASSERT_EQ(shown.Width(), 64);
    EXPECT_TRUE(std::equal(shown.PixelAddressNC(0, 0), shown.PixelAddressNC(0, 0) + 64 * 64,
                           s.d.layer->NaviImage().PixelAddressNC(0, 0),
                           [](TBpp32 a, TBpp32 b) { return a.Value() == b.Value(); }));
    EXPECT_EQ(s.Release(), 0);
    EXPECT_FALSE(s.panel.Sweeping());
    EXPECT_EQ(s.Move(10, ObjectListScene::Mid(3)), 0) << "the sweep ended";
  }
}

TEST_F(ObjectListTest, DoubleClick) {
  ObjectListScene s;
  s.Press(150, ObjectListScene::Mid(1));
  s.Release();
  // The sequence is click, double click, then the second press. The double click returns the index
  // of the object under the pointer, here row 1 and so object 2.
  EXPECT_EQ(s.panel.OnDoubleClick(&s.display, &s.d.view), 2);
  // The press of the double click is swallowed: no drag, no selection.
  s.d.Objects().set_selected(0, true);
  // Object 0 was added to the selection beforehand, since a press that still acted would reduce it
  // to "--S-".
  EXPECT_EQ(s.Press(150, ObjectListScene::Mid(1)), 0);
  EXPECT_EQ(Selection(s.d.Objects()), L"S-S-");
  s.Release();

  // In the visibility column both clicks switch.
  s.Press(10, ObjectListScene::Mid(3));
  s.Release();
  EXPECT_FALSE(s.d.Objects()[0]->prop.visible);
  // The column names no object to open, so the press that follows is not swallowed and switches
  // the object back on.
  EXPECT_EQ(s.panel.OnDoubleClick(&s.display, &s.d.view), -1);
  s.Press(10, ObjectListScene::Mid(3));
  s.Release();
  EXPECT_TRUE(s.d.Objects()[0]->prop.visible);
}

// Reads the red channel alone, which is enough where the three channels are equal.
int Grey(TBpp32 p) { return p.r; }

TEST_F(ObjectListTest, CutObjectsFadeAndDragShowsOpening) {
  ObjectListScene s;
  s.d.Objects()[1]->prop.cut = true;
  // Setting the flag draws nothing by itself, so a move is made before the image is read. At (-1,
  // -1) no row is under the pointer.
  s.Move(-1, -1);
  // A plain white body pixel of row 2 (object 1) drawn at 196 over grey.
  const int cut = Grey(s.panel.Image().PixelGet(200, ObjectListScene::Mid(2) - 12));
  // The two weights add up to 255: (49980 + 7552) / 255 gives 225.
  EXPECT_NEAR(cut, (255 * 196 + 128 * 59) / 255, 2);
  EXPECT_EQ(Grey(s.panel.Image().PixelGet(200, ObjectListScene::Mid(3) - 12)), 255);

  // Cleared so that the fade of a cut object does not mix with the fade of the dragged row.
  s.d.Objects()[1]->prop.cut = false;
  s.Press(150, ObjectListScene::Mid(0));
  s.Move(150, ObjectListScene::Mid(2));  // drop index 1: objects 3..1 move up
  ASSERT_EQ(s.panel.DragPos(&s.d.Objects()), 1);
  // Row 2 (object 1) ends at 109 instead of 119; row 3 (object 0) stays at
  // 120, and the ground shows through the opening between them (left of
  // the grabbed copy).
  EXPECT_EQ(s.panel.Image().PixelGet(30, 109).Value(), 0xff000000u);
  // Row 2 normally covers 80 to 119. Moved up by 10 it ends at 109, which leaves 110 to 119 open
  // above row 3.
  EXPECT_EQ(s.panel.Image().PixelGet(30, 115).Value(), 0xff808080u);
  EXPECT_EQ(s.panel.Image().PixelGet(30, 120).Value(), 0xff000000u);
  // The source row, 10 higher, is faded (white at 64 over grey); its copy
  // follows the pointer at (50, 80).
  EXPECT_NEAR(Grey(s.panel.Image().PixelGet(3, 20)), (255 * 64 + 128 * 191) / 255, 2);
  // The press was 20 pixels below the top of its row, and the copy keeps that distance: pointer y
  // 100 puts its top at 80.
  EXPECT_EQ(s.panel.Image().PixelGet(50, 80).Value(), 0xff000000u) << "the copy's frame corner";
}

}  // namespace
}  // namespace neet::object_list_test
