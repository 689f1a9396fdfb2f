// The layer list under the pointer: the update words of presses with each
// modifier, the visibility sweep, double clicks, and reorder drags with
// their drop rules, marker and undo step.
#include <gtest/gtest.h>

#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "tests/panels/layer_list_fixture.h"

namespace neet::layer_list_test {
namespace {

using platform::VK_CONTROL;
using platform::VK_MENU;
using platform::VK_SHIFT;

std::wstring Visibility(const CMangaEngine& doc) {
  std::wstring s;
  for (int i = 0; i < doc.LayerNum(); ++i) s += doc.LayerAt(i)->Visible() ? L'V' : L'-';
  return s;
}

bool Reddish(TBpp32 p) { return p.r > 160 && p.g < 140 && p.b < 140; }

TEST_F(LayerListTest, KeyPredicates) {
  struct Case {
    bool ctrl, shift, alt, clipping, masking, linking, activing;
  } cases[] = {
      {false, false, false, false, false, false, true}, {false, false, true, true, false, false, false},
      {false, true, true, false, true, false, false},   {false, true, false, false, false, true, false},
      {true, false, true, false, false, false, false},  {true, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    Key(VK_CONTROL, c.ctrl);
    Key(VK_SHIFT, c.shift);
    Key(VK_MENU, c.alt);
    EXPECT_EQ(CMangaViewLayer::KeyClipping(), c.clipping);
    EXPECT_EQ(CMangaViewLayer::KeyMasking(), c.masking);
    EXPECT_EQ(CMangaViewLayer::KeyLinking(), c.linking);
    EXPECT_EQ(CMangaViewLayer::KeyActiving(), c.activing);
  }
}

TEST(LayerListPress, UpdateWordsAndRequests) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int row, x;
    int32_t flags;
    int eventLayer, eventAction;
    int shows;         // the list redrawn
    int active;        // afterwards
    int dragSource;
    bool animation = false;
  } cases[] = {
      {"link column", {}, 6, 25, 0xA1, kBase, 2, 0, kTop, -1},
      {"eye", {}, 6, 10, 0x40120, -1, -1, 1, kTop, -1},
      {"body of another layer", {}, 6, 150, 0x181, -1, -1, 1, kBase, kBase},
      {"body in animation mode", {}, 6, 150, 0x1A1, -1, -1, 1, kBase, kBase, true},
      {"body of the active layer", {}, 0, 150, 0x100, -1, -1, 1, kTop, kTop},
      {"indentation of a member", {}, 3, 5, 0x181, -1, -1, 1, kInner, kInner},
      {"Shift: link", {VK_SHIFT}, 6, 150, 0x1A1, kBase, 2, 1, kTop, -1},
      {"Alt, nothing to clip onto", {VK_MENU}, 6, 150, 0x100, -1, -1, 1, kTop, -1},
      {"Alt: clipping", {VK_MENU}, 0, 150, 0x120, kTop, 0, 1, kTop, -1},
      {"Alt + Shift on the bottom layer", {VK_MENU, VK_SHIFT}, 6, 150, 0x100, -1, -1, 1, kTop, -1},
      {"Alt + Shift: mask", {VK_MENU, VK_SHIFT}, 0, 150, 0x120, kTop, 1, 1, kTop, -1},
      {"folder toggle", {}, 1, 50, 0x900, -1, -1, 1, kFolder, -1},
      {"Alt on a folder's eye: toggle and clipping", {VK_MENU}, 1, 10, 0x920, kFolder, 0, 1, kFolder, -1},
      {"Ctrl", {VK_CONTROL}, 6, 150, 0, -1, -1, 0, kTop, -1},
      {"below the rows", {}, 8, 150, 0, -1, -1, 1, kTop, -1},
  };
  for (const Case& c : cases) {
    platform::ClearKeyState();
    for (uint16_t k : c.keys) platform::SetKeyDown(k, true);
    LayerListScene s;
    s.d.doc.Animation().SetOn(c.animation);
    CMangaViewLayerEvent event{7, 7};
    EXPECT_EQ(s.Press(c.x, LayerListScene::Mid(c.row), &event), c.flags) << c.what;
    EXPECT_EQ(event.layer, c.eventLayer) << c.what;
    EXPECT_EQ(event.action, c.eventAction) << c.what;
    EXPECT_EQ(s.display.shows, c.shows) << c.what;
    EXPECT_EQ(s.d.doc.ActiveIndex(), c.active) << c.what;
    EXPECT_EQ(s.list.DragSource(), c.dragSource) << c.what;
    EXPECT_TRUE(s.list.Pressed()) << c.what;
  }
  platform::ClearKeyState();

  LayerListScene s;
  EXPECT_EQ(s.Press(150, LayerListScene::Mid(6), nullptr, btnRight), 0);
  EXPECT_EQ(s.d.doc.ActiveIndex(), kTop) << "another button does nothing";
  s.Release();
  s.Press(50, LayerListScene::Mid(1));
  EXPECT_FALSE(s.d.At(kFolder)->OpenFolder());
  EXPECT_EQ(s.list.HoveredEntry(), 3) << "the row under the pointer after the list changed";
}

TEST_F(LayerListTest, SweepSwitchesEachLayerOnce) {
  d.At(kMask)->SetVisible(false);
  d.At(kBase)->SetVisible(false);
  ASSERT_EQ(Visibility(d.doc), L"-V-VVVV");
  EXPECT_EQ(Press(10, Mid(4)), 0x40120);
  EXPECT_EQ(Visibility(d.doc), L"-VVVVVV");
  struct Step {
    int row;
    int32_t flags;
    const wchar_t* after;
  } steps[] = {
      {5, 0x220, L"--VVVVV"}, {6, 0x220, L"V-VVVVV"}, {5, 0, L"V-VVVVV"}, {4, 0, L"V-VVVVV"}, {9, 0, L"V-VVVVV"},
  };
  for (const Step& st : steps) {
    *d.doc.Merged().DirtyRect() = NRECT();
    EXPECT_EQ(list.OnMouseMove(&d.view, 200, Mid(st.row)), st.flags) << st.row;
    EXPECT_EQ(Visibility(d.doc), st.after) << st.row;
    EXPECT_EQ(!d.doc.Merged().DirtyRect()->IsNull(), st.flags != 0) << "the canvas redraws the switch";
  }
  EXPECT_EQ(Release(), 0);
  EXPECT_EQ(list.OnMouseMove(&d.view, 10, Mid(5)), 0) << "the sweep ended";

  // Shift on an eye inverts every other layer, an edit of the document
  // like the sweep: closing it asks to save.
  d.doc.SetEdited(false);
  Key(VK_SHIFT);
  EXPECT_EQ(Press(10, Mid(4)), 0x40120);
  EXPECT_EQ(Visibility(d.doc), L"-VV----");
  EXPECT_TRUE(d.doc.Edited());
  EXPECT_EQ(list.OnMouseMove(&d.view, 10, Mid(6)), 0) << "no sweep";
}

// In animation mode the previous frame's tint shows what its folder shows:
// hiding or showing a member by its eye, or by sweeping over it, redraws it.
TEST_F(LayerListTest, EyesOnTheNeighbouringFrameRedrawItsOnionSkin) {
  d.At(kInner)->Image32().PixelSet(5, 5, Bpp32(0xff000000u));
  CMangaEngineAnimation& animation = d.doc.Animation();
  animation.SetOn(true);
  d.doc.SetActive(kTop);
  ASSERT_EQ(int(animation.PrevImage().PixelGet(5, 5)), 255);
  EXPECT_EQ(Press(CMangaViewLayer::INDENT_X() + 2, Mid(3)), 0x40120) << "its eye, one step in";
  ASSERT_FALSE(d.At(kInner)->Visible());
  EXPECT_EQ(int(animation.PrevImage().PixelGet(5, 5)), 0) << "hidden by its eye";
  Release();
  Press(10, Mid(1));
  EXPECT_EQ(list.OnMouseMove(&d.view, 200, Mid(3)), 0x220);
  ASSERT_TRUE(d.At(kInner)->Visible());
  EXPECT_EQ(int(animation.PrevImage().PixelGet(5, 5)), 255) << "shown by the sweep";
}

TEST_F(LayerListTest, SweepStopsWhenTheDocumentChanges) {
  Press(10, Mid(4));
  d.doc.RemoveLayer(kTop);
  EXPECT_EQ(list.OnMouseMove(&d.view, 10, Mid(4)), 0);
  EXPECT_EQ(Visibility(d.doc), L"VV-VVV") << "indexes of the press mean nothing now";
}

TEST_F(LayerListTest, DoubleClicks) {
  // On the body: the layer's index, and the press after it is swallowed.
  Press(150, Mid(6));
  Release();
  EXPECT_EQ(list.OnDoubleClick(&display, &d.view), kBase);
  d.doc.SetActive(kTop);
  EXPECT_EQ(Press(150, Mid(6)), 0);
  EXPECT_EQ(d.doc.ActiveIndex(), kTop);
  EXPECT_FALSE(list.Pressed());
  Release();
  EXPECT_EQ(Press(150, Mid(6)), 0x181) << "then presses work again";
  Release();

  // On an eye: press, release, double click, press, release switch the
  // layer twice.
  EXPECT_EQ(Press(10, Mid(5)), 0x40120);
  Release();
  EXPECT_EQ(list.OnDoubleClick(&display, &d.view), -1);
  EXPECT_EQ(Press(10, Mid(5)), 0x40120);
  Release();
  EXPECT_TRUE(d.At(kTone)->Visible());
}

TEST_F(LayerListTest, DropPositionsAndMoves) {
  // Dragging "Top" (row 0, pressed 35 into it) by 19 and 21 pixels onto the
  // open folder's middle third (rows 53 to 66).
  Press(150, 35);
  list.OnMouseMove(&d.view, 150, 54);
  EXPECT_EQ(Release(), 0) << "less than half a row";
  EXPECT_EQ(d.Order(), L"Base,Tone,Mask,Inner,Clip,Folder,Top,");
  Press(150, 35);
  list.OnMouseMove(&d.view, 150, 56);
  bool into = false;
  EXPECT_EQ(list.InsertPos(&d.view, &into), 5);
  EXPECT_TRUE(into);
  EXPECT_EQ(Release(), 0x920);
  EXPECT_EQ(d.Order(), L"Base,Tone,Mask,Inner,Clip,Top,Folder,");
  EXPECT_EQ(d.At(5)->ParentID(), 10);
  EXPECT_EQ(d.undo.Count(), 1);
  EXPECT_EQ(list.DragSource(), -1);
  EXPECT_FALSE(list.Pressed());
}

// The canvas composes from its caches: every move that restacks layers
// must drop them, a folder with its members as much as a single layer.
TEST_F(LayerListTest, DropRedrawsTheCanvas) {
  struct Case {
    const char* what;
    int from, y;
    const wchar_t* order;
  } cases[] = {
      {"a layer", 6, 5, L"Tone,Mask,Inner,Clip,Folder,Top,Base,"},
      {"a folder", 1, 5, L"Base,Tone,Mask,Top,Inner,Clip,Folder,"},
  };
  for (const Case& c : cases) {
    LayerListScene s;
    s.Press(150, LayerListScene::Mid(c.from));
    s.list.OnMouseMove(&s.d.view, 150, c.y);
    *s.d.doc.Merged().DirtyRect() = NRECT();
    EXPECT_EQ(s.Release(), 0x920) << c.what;
    EXPECT_EQ(s.d.Order(), c.order) << c.what;
    EXPECT_FALSE(s.d.doc.Merged().DirtyRect()->IsNull()) << c.what;
  }
}

// While the pointer is past an edge the window scrolls the list under the
// drag: coming back to the height of the press is then a long way over the
// rows, and the drop lands where the marker shows.
TEST_F(LayerListTest, DragOverAScrolledListCountsTheRowsScrolled) {
  list.OnResize(&d.view, kWidth, 120);  // three rows shown
  ASSERT_TRUE(bar.Enabled());
  Press(150, 20);                        // "Top"
  list.OnMouseMove(&d.view, 150, 130);  // below the list
  bar.SetPosition(120);
  ASSERT_EQ(bar.Position(), 120);
  list.OnMouseMove(&d.view, 150, 25);  // list pixel 145: the lower part of "Inner"
  EXPECT_EQ(list.InsertPos(&d.view, nullptr), kInner);
  list.Draw(&d.view);
  EXPECT_TRUE(Reddish(list.Image().PixelGet(100, 39))) << "the marker below Inner";
  EXPECT_EQ(Release(), 0x920);
  EXPECT_EQ(d.Order(), L"Base,Tone,Mask,Top,Inner,Clip,Folder,");
}

TEST_F(LayerListTest, DropsAtAClosedFolder) {
  d.At(kFolder)->SetOpenFolder(false);  // rows: Top, Folder, Mask, Tone, Base
  struct Case {
    int from, y;
    const wchar_t* order;
    int parentOfMoved;
  } cases[] = {
      {4, 60, L"Tone,Mask,Inner,Clip,Base,Folder,Top,", 10},  // middle third: into
      {0, 75, L"Base,Tone,Mask,Top,Inner,Clip,Folder,", -1},  // lower third: below it and its members
      {0, 5 * 40 + 5, L"Top,Base,Tone,Mask,Inner,Clip,Folder,", -1},  // top third of the empty row
  };
  for (const Case& c : cases) {
    LayerListScene s;
    s.d.At(kFolder)->SetOpenFolder(false);
    const std::wstring moved = s.d.At(s.list.AbsIndex(&s.d.view, 4 - c.from))->Name();
    EXPECT_EQ(s.Drag(c.from, c.y), 0x920) << c.y;
    EXPECT_EQ(s.d.Order(), c.order) << c.y;
    for (int i = 0; i < s.d.doc.LayerNum(); ++i) {
      if (s.d.At(i)->Name() != moved) continue;
      EXPECT_EQ(s.d.At(i)->ParentID(), c.parentOfMoved) << c.y;
    }
  }
}

// Base, a closed folder with one member, and two more layers; `top` puts
// the folder at the top of the stack instead of the bottom.
void FolderAtEnd(LayerListDocument& d, bool top) {
  using testing_flatten::Append;
  ASSERT_TRUE(d.doc.Initialize(64, 64));
  auto folder = [&] {
    LayerListDocument::Name(Append(d.doc, layerType32, 21, 20), L"Member");
    LayerListDocument::Name(Append(d.doc, layerTypeFolder, 20), L"F")->SetOpenFolder(false);
  };
  if (!top) folder();
  LayerListDocument::Name(Append(d.doc, layerType32, 1), L"A");
  LayerListDocument::Name(Append(d.doc, layerType32, 2), L"B");
  if (top) folder();
  d.doc.SetActive(0);
}

TEST_F(LayerListTest, DropsBesideAClosedFolderAtEitherEnd) {
  // Lower third of a closed folder that is the lowest row: to the bottom.
  FolderAtEnd(d, false);  // rows: B, A, F
  EXPECT_EQ(Drag(0, 2 * 40 + 35), 0x920);
  EXPECT_EQ(d.Order(), L"B,Member,F,A,");
  EXPECT_EQ(d.At(0)->ParentID(), -1);

  // The top boundary (p = n) with a closed folder on top: the target is the
  // layer count, not a layer.
  LayerListScene s;
  FolderAtEnd(s.d, true);  // rows: F, B, A
  s.Press(150, LayerListScene::Mid(2));
  s.list.OnMouseMove(&s.d.view, 150, 5);
  EXPECT_EQ(s.list.InsertPos(&s.d.view, nullptr), 3);
  EXPECT_EQ(s.Release(), 0x920);
  EXPECT_EQ(s.d.Order(), L"B,Member,F,A,");
  EXPECT_EQ(s.d.At(3)->ParentID(), -1);
}

// Below a closed folder means below its hidden members: for the layer right
// under that block the drop is where it lies already, and no marker may
// promise a move that the release refuses.
TEST_F(LayerListTest, NoMarkerWhereTheLayerLiesBelowAClosedFolder) {
  FolderAtEnd(d, true);  // rows: F, B, A; B lies right under F's member
  Press(150, Mid(1));
  list.OnMouseMove(&d.view, 150, 35);  // lower third of F
  list.Draw(&d.view);
  for (int y = 38; y < 42; ++y) EXPECT_FALSE(Reddish(list.Image().PixelGet(100, y))) << y;
  EXPECT_EQ(Release(), 0);
  EXPECT_EQ(d.Order(), L"A,B,Member,F,");
}

TEST_F(LayerListTest, FolderIsNeverDroppedIntoItself) {
  Press(150, Mid(1));
  list.Draw(&d.view);
  const CImage32 before = list.Image();
  list.OnMouseMove(&d.view, 150, Mid(2) + 15);  // lower third of its member
  list.Draw(&d.view);
  EXPECT_TRUE(list.Image().IsSame(before)) << "no marker";
  EXPECT_EQ(Release(), 0);
  EXPECT_EQ(d.Order(), L"Base,Tone,Mask,Inner,Clip,Folder,Top,");
  EXPECT_EQ(d.undo.Count(), 0);
}

TEST_F(LayerListTest, DropMarkers) {
  Press(150, Mid(0));
  list.OnMouseMove(&d.view, 150, Mid(1));  // middle of the folder row
  list.Draw(&d.view);
  EXPECT_TRUE(Reddish(list.Image().PixelGet(150, 40)));
  EXPECT_TRUE(Reddish(list.Image().PixelGet(150, 41)));
  EXPECT_TRUE(Reddish(list.Image().PixelGet(kWidth - 2, 60)));
  EXPECT_FALSE(Reddish(list.Image().PixelGet(150, 42)));

  list.OnMouseMove(&d.view, 150, 7 * 40 + 5);  // top third of the empty row
  list.Draw(&d.view);
  for (int y = 278; y < 282; ++y) EXPECT_TRUE(Reddish(list.Image().PixelGet(100, y))) << y;
  EXPECT_FALSE(Reddish(list.Image().PixelGet(100, 277)));
  EXPECT_FALSE(Reddish(list.Image().PixelGet(150, 40)));
  Release();
}

TEST_F(LayerListTest, NothingMovesWhenTheLayersChangedDuringTheDrag) {
  struct Case {
    const char* what;
    void (*change)(LayerListScene&, LayerListDocument& other);
  } cases[] = {
      {"another document", [](LayerListScene& s, LayerListDocument& other) { s.d.view.Initialize(&other.doc); }},
      {"a layer removed", [](LayerListScene& s, LayerListDocument&) { s.d.doc.RemoveLayer(kMask); }},
      {"two layers exchanged", [](LayerListScene& s, LayerListDocument&) {
         std::unique_ptr<CMangaLayer> held = std::make_unique<CMangaLayer>();
         s.d.doc.SetLayer(kTone, held);
         s.d.doc.SetLayer(kMask, held);
         s.d.doc.SetLayer(kTone, held);
       }},
      {"another layer made active", [](LayerListScene& s, LayerListDocument&) { s.d.doc.SetActive(kTone); }},
  };
  for (const Case& c : cases) {
    LayerListScene s;
    s.Press(150, LayerListScene::Mid(0));
    s.list.OnMouseMove(&s.d.view, 150, 7 * 40 + 5);
    LayerListDocument other;
    c.change(s, other);
    const std::wstring order = s.d.Order();
    s.list.Draw(&s.d.view);
    EXPECT_EQ(s.Release(), 0) << c.what;
    EXPECT_EQ(s.d.Order(), order) << c.what;
    EXPECT_EQ(s.d.undo.Count(), 0) << c.what;
  }
}

}  // namespace
}  // namespace neet::layer_list_test
