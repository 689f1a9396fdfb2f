// The 3D scene editor's object list: rows, info texts, visibility clicks
// (never a camera), picking (a camera sets the scene's view), drags, and
// the double click.
#include <gtest/gtest.h>

#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/panels/object3d_list_view.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace {

// Objects 0 camera "cam" (45°), 1 box "a", 2 box "b", 3 plane "c"; the list
// of 200 × 300 at (10, 30) of the window, box "b" current.
struct Scene3DList {
  explicit Scene3DList(int count = 4) {
    platform::ClearKeyState();
    if (count > 0) {
      CObject3D* cam = objects.Add(nullptr);
      cam->kind = prim3DCamera;
      cam->name = L"cam";
      cam->camera.angle = 45;
      cam->camera.distance = 123;
    }
    const wchar_t* names[] = {L"a", L"b", L"c"};
    for (int i = 1; i < count; ++i) {
      CObject3D* o = i == 3 ? SceneAddPlane(objects, Bpp32(0xff00ff00)) : SceneAddBox(objects, Bpp32(0xff0000ff));
      o->name = names[i - 1];
    }
    if (count > 2) objects.SelectOnly(2);
    list.Initialize(&bar, 30);
    list.left = 10;
    list.objects = &objects;
    list.scene = &scene;
    list.OnResize(200, 300);
  }
  ~Scene3DList() { platform::ClearKeyState(); }
  // Window coordinates of list point (x, row middle).
  static int Y(int row) { return 30 + row * 40 + 20; }
  void Click(int x, int y) {
    list.OnMouseMove(x, y);
    list.OnMouseDown(x, y, btnLeft);
    list.OnMouseUp(x, y, btnLeft);
  }
  std::wstring Order() const {
    std::wstring s;
    for (int i = 0; i < objects.count(); ++i) s += objects[i]->name + L",";
    return s;
  }
  std::wstring Visible() const {
    std::wstring s;
    for (int i = 0; i < objects.count(); ++i) s += objects[i]->visible ? L'V' : L'-';
    return s;
  }

  CObjects3DList objects;
  CScene3D scene;
  FakeScrollBar bar;
  CMangaViewList3D list;
};

TEST(Object3DList, RowsTopDown) {
  Scene3DList s(3);
  const int expected[] = {2, 1, 0, -1};
  for (int r = 0; r < 4; ++r) {
    s.list.OnMouseMove(100, Scene3DList::Y(r));
    EXPECT_EQ(s.list.CurrentPos(), expected[r]) << r;
  }
  s.list.Draw();
  EXPECT_EQ(s.list.Image().PixelGet(100, 3 * 40 + 10).Value(), 0xff808080u) << "grey below the rows";
}

TEST(Object3DList, InfoTexts) {
  CObject3D o;
  o.kind = prim3DCamera;
  o.camera.angle = 45;
  o.name = L"View";
  o.defaultCamera = true;
  EXPECT_EQ(CMangaViewList3D::InfoText(o), L"*Camera [45 deg]");
  EXPECT_EQ(CMangaViewList3D::NameText(o), L"*View");
  o.camera.angle = 37.5;
  o.defaultCamera = false;
  EXPECT_EQ(CMangaViewList3D::InfoText(o), L"Camera [37.5 deg]");
  o.kind = prim3DBox;
  o.boxWidth = 100;
  o.boxHeight = 50;
  o.boxDepth = 30;
  EXPECT_EQ(CMangaViewList3D::InfoText(o), L"Box [100 x 50 x 30 cm]");
  o.kind = prim3DPlane;
  o.planeWidth = 200.5;
  o.planeDepth = 10;
  EXPECT_EQ(CMangaViewList3D::InfoText(o), L"Plane [200.5 x 10 cm]");
  o.kind = prim3DNone;
  EXPECT_EQ(CMangaViewList3D::InfoText(o), L"");
}

TEST(Object3DList, VisibilityClicks) {
  Scene3DList s;
  s.Click(15, Scene3DList::Y(3));  // the camera's eye
  EXPECT_EQ(s.Visible(), L"VVVV");
  s.Click(15, Scene3DList::Y(1));  // box "b"
  EXPECT_EQ(s.Visible(), L"VV-V");
  platform::SetKeyDown(platform::VK_CONTROL, true);
  s.Click(15, Scene3DList::Y(2));  // Ctrl on box "a": every other non-camera
  EXPECT_EQ(s.Visible(), L"VVV-");
  EXPECT_EQ(s.objects.current(), 2) << "the column picks nothing";
  EXPECT_EQ(s.list.DragFrom(), -1);
  s.Click(5, Scene3DList::Y(2));  // left of the list
  EXPECT_EQ(s.Visible(), L"VVV-");
}

TEST(Object3DList, NamePress) {
  Scene3DList s;
  // The current object: no re-selection, but a drag is armed.
  s.objects.set_selected(1, true);
  s.list.OnMouseMove(100, Scene3DList::Y(1));
  s.list.OnMouseDown(100, Scene3DList::Y(1), btnLeft);
  EXPECT_EQ(s.list.DragFrom(), 2);
  EXPECT_TRUE(s.objects.selected(1)) << "selection kept";
  s.list.OnMouseUp(100, Scene3DList::Y(1), btnLeft);
  // The camera: picked and the scene's view.
  s.Click(100, Scene3DList::Y(3));
  EXPECT_EQ(s.objects.current(), 0);
  EXPECT_TRUE(s.objects.selected(0));
  EXPECT_FALSE(s.objects.selected(1));
  EXPECT_EQ(s.scene.viewAngle, 45);
  EXPECT_EQ(s.scene.distance, 123);
  // Right button: nothing.
  s.list.OnMouseMove(100, Scene3DList::Y(0));
  s.list.OnMouseDown(100, Scene3DList::Y(0), btnRight);
  EXPECT_EQ(s.objects.current(), 0);
}

TEST(Object3DList, Drags) {
  struct Case {
    const char* what;
    int dy;
    const wchar_t* order;
  } cases[] = {
      {"19 pixels", 19, L"cam,a,b,c,"},
      {"one row", 40, L"cam,a,c,b,"},
      {"a row and a half: the probe is still in the next row", 60, L"cam,a,c,b,"},
      {"two rows", 80, L"cam,c,a,b,"},
      {"up from the top", -40, L"cam,a,b,c,"},
  };
  for (const Case& c : cases) {
    Scene3DList s;
    s.list.OnMouseMove(100, Scene3DList::Y(0));
    s.list.OnMouseDown(100, Scene3DList::Y(0), btnLeft);
    s.list.OnMouseMove(100, Scene3DList::Y(0) + c.dy);
    s.list.Draw();
    s.list.OnMouseUp(0, 0, btnLeft);
    EXPECT_EQ(s.Order(), c.order) << c.what;
    EXPECT_EQ(s.list.DragFrom(), -1) << c.what;
  }
  // The list changed under the drag: nothing moves.
  Scene3DList s;
  s.list.OnMouseMove(100, Scene3DList::Y(0));
  s.list.OnMouseDown(100, Scene3DList::Y(0), btnLeft);
  s.list.OnMouseMove(100, Scene3DList::Y(1));
  s.objects.objects.erase(1);
  s.objects.flags.erase(1);
  s.list.OnMouseUp(0, 0, btnLeft);
  EXPECT_EQ(s.Order(), L"cam,b,c,");
}

TEST(Object3DList, DoubleClick) {
  Scene3DList s;
  s.Click(100, Scene3DList::Y(2));
  EXPECT_EQ(s.list.OnDoubleClick(), 1);
  // The press of the double click neither selects nor drags.
  s.list.OnMouseMove(100, Scene3DList::Y(0));
  s.list.OnMouseDown(100, Scene3DList::Y(0), btnLeft);
  EXPECT_EQ(s.objects.current(), 1);
  EXPECT_EQ(s.list.DragFrom(), -1);
  s.list.OnMouseUp(100, Scene3DList::Y(0), btnLeft);
  // In the visibility column both clicks toggle.
  s.Click(15, Scene3DList::Y(0));
  EXPECT_EQ(s.list.OnDoubleClick(), -1);
  s.Click(15, Scene3DList::Y(0));
  EXPECT_EQ(s.Visible(), L"VVVV");
}

}  // namespace
}  // namespace neet
