#include "engine/3d/scene3d_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/objects3d_list.h"
#include "engine/base/geometry.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_support::kRed;

class FakeDisplay : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource& source, const platform::CopyArea& area) override {
    ++shows;
    width = source.width;
    height = source.height;
    lastArea = area;
  }
  void Read(uint8_t* /*pixels*/, int /*width*/, int /*height*/) override {}

  int shows = 0;
  int width = 0;
  int height = 0;
  platform::CopyArea lastArea;
};

// A 500 × 300 screen: the 4:3 picture is 400 × 300 at x = 50.
class Scene3DViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearKeyState();
    scene.Initialize(&list);
    stage = SceneAddPlane(list, CObject3D::ColorStage());
    stage->stage = true;
    stage->SetPlaneXZ(400, 400, 4, 4);
    box = SceneAddBox(list, kRed);
    view.OnResize(&display, 500, 300);
  }
  void TearDown() override { platform::ClearKeyState(); }

  // A press at a and a drag to b with the button; the move's result.
  int Drag(int ax, int ay, int bx, int by, TButtonType b = btnLeft) {
    view.OnMouseDown(&display, ax, ay, b);
    const int result = view.OnMouseMove(&display, bx, by);
    view.OnMouseUp(&display, bx, by, b);
    return result;
  }

  CObjects3DList list;
  CScene3D scene;
  CScene3DView view{&scene};
  FakeDisplay display;
  CObject3D* stage = nullptr;
  CObject3D* box = nullptr;
};

TEST_F(Scene3DViewTest, DrawsCentredOnACheckerboardWhateverTheSceneHolds) {
  EXPECT_EQ(display.shows, 1);
  EXPECT_EQ(display.width, 500);
  EXPECT_EQ(view.Picture().Width(), 400);
  EXPECT_EQ(view.Picture().Height(), 300);
  const CImageViewWin32& s = view.Screen();
  // Around the picture: squares of 4 pixels, white at the top left.
  EXPECT_EQ(s.PixelGet(0, 0), Bpp32(0xffffffff));
  EXPECT_EQ(s.PixelGet(3, 0), Bpp32(0xffffffff));
  EXPECT_EQ(s.PixelGet(4, 0), Bpp32(0xffe8e8e8));
  EXPECT_EQ(s.PixelGet(4, 4), Bpp32(0xffffffff));
  EXPECT_EQ(s.PixelGet(50, 150), Bpp32(0xff7f7f7f));  // the frame: black at 128 over white
  EXPECT_EQ(s.PixelGet(51, 150), Bpp32(0xffffffff));

  // A scene without objects is drawn empty: nothing of the red box drawn
  // before stays on the screen.
  auto redPixels = [&s] {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += s.PixelGet(x, y) == kRed;
    return n;
  };
  ASSERT_GT(redPixels(), 0);
  CObjects3DList empty;
  scene.Initialize(&empty);
  view.mode = 2;  // no active object to draw sliders for
  view.UpdateView(&display);
  EXPECT_EQ(display.shows, 2);
  EXPECT_EQ(redPixels(), 0);
  EXPECT_EQ(s.PixelGet(4, 0), Bpp32(0xffe8e8e8));
  EXPECT_EQ(s.PixelGet(250, 150), Bpp32(0xffffffff));
  // Without a list there is no scene to draw.
  scene.Initialize(nullptr);
  view.UpdateView(&display);
  EXPECT_EQ(display.shows, 2);
  EXPECT_EQ(view.OnMouseDown(&display, 10, 10, btnLeft), CScene3DView::kNothing);
  view.UpdateView(nullptr);  // drawing without a window is fine
}

TEST_F(Scene3DViewTest, SlidersTurnTheActiveObjectInMode2) {
  const int left = 500 - 210;
  view.mode = 1;  // sliders are grabbed in mode 2 only
  EXPECT_EQ(Drag(left + 90, 20, left + 91, 20, btnMiddle), CScene3DView::kNothing);
  EXPECT_EQ(box->ry, 0.0);
  view.mode = 2;
  EXPECT_EQ(Drag(left + 90, 20, left + 180, 20), CScene3DView::kTurned);
  EXPECT_DOUBLE_EQ(box->ry, -kPi);
  EXPECT_TRUE(view.changed);
  Drag(left + 90, 20, left + 90, 20);
  EXPECT_DOUBLE_EQ(box->ry, 0.0);
  Drag(480, 40, 480, 120 + 45);  // X turn: y − 120 over 90 pixels per π
  EXPECT_DOUBLE_EQ(box->rx, kPi / 2);
  Drag(20, 280, 100 - 300, 280);  // roll, clamped
  EXPECT_DOUBLE_EQ(box->rz, -kPi);
  // A press outside the sliders grabs none.
  box->rz = 0.25;
  EXPECT_EQ(Drag(250, 150, 260, 150), CScene3DView::kNothing);
  EXPECT_EQ(box->rz, 0.25);

  // The value lines at the table's positions.
  box->ry = Rad(-91);
  box->rx = Rad(45);
  box->rz = Rad(61);
  view.UpdateView(&display);
  const CImageViewWin32& s = view.Screen();
  EXPECT_EQ(s.PixelGet(left + 135, 20), kRed);
  EXPECT_EQ(s.PixelGet(480, 30 + 112), kRed);
  EXPECT_EQ(s.PixelGet(10 + 120, 280), kRed);

  // A billboard refuses the Y turn and shows its slider greyed.
  box->billboard = true;
  box->ry = 0.5;
  EXPECT_EQ(Drag(left + 20, 20, left + 30, 20), CScene3DView::kRefused);
  EXPECT_EQ(box->ry, 0.5);
  EXPECT_EQ(view.Screen().PixelGet(left + 20, 25), Bpp32(0xffbfbfbf));
  // The stage cannot be turned, but a right click still zeroes a slider.
  list.SelectOnly(0);
  stage->rx = 0.3;
  EXPECT_EQ(Drag(480, 100, 480, 110), CScene3DView::kRefused);
  EXPECT_EQ(stage->rx, 0.3);
  view.OnMouseDown(&display, 480, 100, btnRight);
  EXPECT_EQ(stage->rx, 0.0);
}

TEST_F(Scene3DViewTest, StepTablesByDistance) {
  const struct {
    double d;
    double aimDist, aimMove, objectMove;
  } rows[] = {
      {0, 1, 0.1, 0.25},       {9.99, 1, 0.1, 0.25},    {10, 2, 0.25, 0.25}, {30, 5, 0.5, 0.25},
      {100, 10, 1, 0.25},      {299, 10, 1, 0.25},      {300, 10, 1, 1},     {400, 15, 1, 1},
      {500, 15, 2, 1},         {600, 20, 2, 1},         {800, 40, 2, 1},     {1000, 40, 5, 2},
      {2000, 100, 5, 2},       {3000, 100, 5, 5},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(CScene3DView::correctAimDist(r.d), r.aimDist) << r.d;
    EXPECT_EQ(CScene3DView::correctAimMove(r.d), r.aimMove) << r.d;
    EXPECT_EQ(CScene3DView::correctObjectMove(r.d), r.objectMove) << r.d;
  }
}

TEST_F(Scene3DViewTest, ArrowKeysSnapTurnsToMultiplesOf15) {
  view.mode = 2;
  const struct {
    uint16_t key;
    double rx, ry;
    double wantRx, wantRy;
  } cases[] = {
      {platform::VK_UP, 20, 0, 30, 0},     {platform::VK_UP, 30, 0, 45, 0},
      {platform::VK_UP, -20, 0, -15, 0},   {platform::VK_DOWN, -20, 0, -30, 0},
      {platform::VK_LEFT, 0, 7.9, 0, 0},   {platform::VK_RIGHT, 3.5, 15, 3, 30},
  };
  for (const auto& c : cases) {
    box->rx = Rad(c.rx);
    box->ry = Rad(c.ry);
    view.OnKeyDown(&display, c.key);
    EXPECT_NEAR(Deg(box->rx), c.wantRx, 1e-9) << c.key << " " << c.rx;
    EXPECT_NEAR(Deg(box->ry), c.wantRy, 1e-9) << c.key << " " << c.ry;
  }
  EXPECT_FALSE(view.changed);  // keys do not mark the scene changed
  // The stage stays level, a billboard keeps its Y turn, other modes ignore arrows.
  list.SelectOnly(0);
  view.OnKeyDown(&display, platform::VK_UP);
  EXPECT_EQ(stage->rx, 0.0);
  list.SelectOnly(1);
  box->billboard = true;
  box->ry = Rad(7.9);
  box->rx = Rad(20.5);
  view.OnKeyDown(&display, platform::VK_LEFT);
  EXPECT_EQ(box->ry, Rad(7.9));
  view.OnKeyDown(&display, platform::VK_UP);
  EXPECT_NEAR(Deg(box->rx), 30, 1e-9);
  EXPECT_EQ(box->ry, Rad(7.9));
  view.mode = 1;
  view.OnKeyDown(&display, platform::VK_UP);
  EXPECT_NEAR(Deg(box->rx), 30, 1e-9);
}

TEST_F(Scene3DViewTest, ZoomStepsNeverCarryTheDistanceToZero) {
  const struct {
    void (*step)(CScene3DView&, platform::ImageDisplay*);
    double want;
  } steps[] = {
      {[](CScene3DView& v, platform::ImageDisplay* d) { v.OnWheelDown(d); }, 580},
      {[](CScene3DView& v, platform::ImageDisplay* d) { v.OnWheelUp(d); }, 620},
      {[](CScene3DView& v, platform::ImageDisplay* d) { v.OnKeyDown(d, platform::VK_PRIOR); }, 580},
      {[](CScene3DView& v, platform::ImageDisplay* d) { v.OnKeyDown(d, platform::VK_OEM_PLUS); }, 580},
      {[](CScene3DView& v, platform::ImageDisplay* d) { v.OnKeyDown(d, platform::VK_SUBTRACT); }, 620},
  };
  for (const auto& s : steps) {
    scene.distance = 600;
    s.step(view, &display);
    EXPECT_EQ(scene.distance, s.want);
  }
  EXPECT_TRUE(view.changed);

  view.changed = false;
  scene.distance = 1;
  view.OnWheelDown(&display);
  view.OnKeyDown(&display, platform::VK_ADD);
  EXPECT_EQ(scene.distance, 1.0);
  EXPECT_FALSE(view.changed);
  scene.distance = 1.5;
  view.OnWheelDown(&display);
  EXPECT_EQ(scene.distance, 0.5);
  // A distance stored below 0 can still be zoomed back out.
  scene.distance = -5;
  view.OnKeyDown(&display, platform::VK_NEXT);
  EXPECT_EQ(scene.distance, -4.0);

  // Ctrl + Space dragged down: half a step per event, whatever the pixels.
  platform::SetKeyDown(platform::VK_CONTROL, true);
  platform::SetKeyDown(platform::VK_SPACE, true);
  scene.distance = 600;
  Drag(200, 100, 200, 140);
  EXPECT_EQ(scene.distance, 590.0);
  Drag(200, 100, 200, 90);
  EXPECT_EQ(scene.distance, 597.5);
  scene.distance = 0.4;
  Drag(200, 100, 200, 101);
  EXPECT_EQ(scene.distance, 0.4);
}

TEST_F(Scene3DViewTest, CameraKeysOrbitAndPan) {
  platform::SetKeyDown(platform::VK_SPACE, true);
  const double rotY = scene.rotY;
  Drag(100, 100, 200, 100);
  EXPECT_NEAR(scene.rotY, rotY - 1.0, 1e-12);
  EXPECT_TRUE(view.changed);
  EXPECT_EQ(list.current(), 1);  // no picking while a camera key is held
  scene.rotY = 0;
  platform::SetKeyDown(platform::VK_SPACE, false);
  platform::SetKeyDown(platform::VK_MENU, true);
  Drag(100, 100, 110, 100, btnRight);  // distance 600: 2 per pixel
  EXPECT_NEAR(scene.aim.x, -20, 1e-12);
  EXPECT_NEAR(scene.aim.y, 0, 1e-12);
}

TEST_F(Scene3DViewTest, MovingObjectsInMode1) {
  view.mode = 1;
  EXPECT_EQ(Drag(250, 150, 254, 150), CScene3DView::kMoved);  // distance 600: 1 per pixel
  EXPECT_DOUBLE_EQ(box->position.x, 4.0);
  EXPECT_DOUBLE_EQ(box->position.z, 0.0);
  EXPECT_EQ(Drag(250, 150, 250, 147, btnRight), CScene3DView::kMoved);
  EXPECT_DOUBLE_EQ(box->position.y, 3.0);
  list.SelectOnly(0);
  EXPECT_EQ(Drag(250, 150, 260, 160), CScene3DView::kRefused);
  EXPECT_EQ(stage->position.x, 0.0);
  CObject3D* camera = list.Add(nullptr);
  camera->SetCamera(&scene);
  EXPECT_EQ(Drag(250, 150, 260, 160), CScene3DView::kNothing);
}

// The editor asks before discarding edits when the scene is marked changed:
// a click that moves nothing leaves it unmarked, whatever the mode or keys,
// and a step that does change the scene marks it.
TEST_F(Scene3DViewTest, OnlyRealChangesMarkTheScene) {
  const int middleY = 500 - 210 + 90;  // the Y-turn slider's 0
  const struct {
    const char* what;
    int mode;
    uint16_t key;  // held during the press, 0 for none
    TButtonType button;
    int ax, ay, bx, by;
    bool want;
  } cases[] = {
      {"click in move mode", 1, 0, btnLeft, 250, 150, 250, 150, false},
      {"right click in move mode", 1, 0, btnRight, 250, 150, 250, 150, false},
      {"sideways right drag in move mode", 1, 0, btnRight, 250, 150, 260, 150, false},
      {"click with Space", 0, platform::VK_SPACE, btnLeft, 100, 100, 100, 100, false},
      {"right click with Space", 0, platform::VK_SPACE, btnRight, 100, 100, 100, 100, false},
      {"click with Alt", 2, platform::VK_MENU, btnLeft, 100, 100, 100, 100, false},
      {"slider clicked at its value", 2, 0, btnLeft, middleY, 20, middleY, 20, false},
      {"right click on a slider at 0", 2, 0, btnRight, middleY, 20, middleY, 20, false},
      {"drag in move mode", 1, 0, btnLeft, 250, 150, 251, 150, true},
      {"orbit with Space", 0, platform::VK_SPACE, btnLeft, 100, 100, 100, 101, true},
      {"slider moved", 2, 0, btnLeft, middleY, 20, middleY + 1, 20, true},
  };
  for (const auto& c : cases) {
    view.changed = false;
    view.mode = c.mode;
    if (c.key) platform::SetKeyDown(c.key, true);
    Drag(c.ax, c.ay, c.bx, c.by, c.button);
    if (c.key) platform::SetKeyDown(c.key, false);
    EXPECT_EQ(view.changed, c.want) << c.what;
  }
  // Ctrl + Space with no vertical movement zooms nothing.
  platform::SetKeyDown(platform::VK_CONTROL, true);
  platform::SetKeyDown(platform::VK_SPACE, true);
  view.changed = false;
  Drag(200, 100, 230, 100);
  EXPECT_FALSE(view.changed);
  platform::ClearKeyState();
  // A right click that zeroes a turned slider changes the object.
  view.mode = 2;
  box->rx = 0.5;
  view.changed = false;
  Drag(480, 100, 480, 100, btnRight);
  EXPECT_EQ(box->rx, 0.0);
  EXPECT_TRUE(view.changed);
}

TEST_F(Scene3DViewTest, PressInMode0PicksTheObjectOrTheStage) {
  // The box stands at the centre of the picture.
  EXPECT_EQ(view.ObjectIndex(250, 140), 1);
  EXPECT_EQ(view.ObjectIndex(60, 5), 0);
  view.OnMouseDown(&display, 60, 5, btnLeft);
  EXPECT_EQ(list.current(), 0);
  EXPECT_TRUE(list.selected(0));
  EXPECT_FALSE(list.selected(1));
  view.OnMouseUp(&display, 60, 5, btnLeft);
  view.OnMouseDown(&display, 250, 140, btnLeft);
  EXPECT_EQ(list.current(), 1);
  view.OnMouseUp(&display, 250, 140, btnLeft);
  platform::SetKeyDown(platform::VK_CONTROL, true);
  view.OnMouseDown(&display, 60, 5, btnLeft);
  EXPECT_EQ(list.current(), 1);
}

}  // namespace
}  // namespace neet
