#include "engine/3d/scene3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>

#include "engine/3d/objects3d_list.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image32.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"
#include "engine/image/png_writer.h"
#include "engine/base/geometry.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_support::kWhite;
using testing_support::kRed;
using testing_support::kBlue;
using testing_support::kGreen;

// A camera at (0, 0, −100) looking straight along +z: camera space is the
// world moved by 100 in z.
void LookStraight(CScene3D& scene) {
  scene.rotX = 0;
  scene.rotY = 0;
  scene.distance = 100;
  scene.SetAim();
}

CImage32 White(int w, int h) {
  CImage32 img(w, h);
  img.Fill(kWhite);
  return img;
}

TEST(Camera3D, DefaultsStoredFormAndComparison) {
  CCamera3D cam;
  EXPECT_EQ(cam.eye.x, 0.0);
  EXPECT_NEAR(cam.eye.y, 300.0, 1e-9);
  EXPECT_NEAR(cam.eye.z, -519.6152422706632, 1e-9);
  TPrimitive3DCamera stored{10, 20, 30, 400, 0.1, 0.2, 0.3, 60};
  cam.Set(stored);
  EXPECT_TRUE(cam.IsSame(stored));
  EXPECT_NEAR(cam.eye.Distance(&cam.aim), 400, 1e-9);
  stored.angle = 61;
  EXPECT_FALSE(cam.IsSame(stored));
  stored.angle = std::numeric_limits<double>::quiet_NaN();
  cam.Set(stored);
  EXPECT_FALSE(cam.IsSame(stored));
}

TEST(Scene3D, ProjectionOfTheShowRect) {
  CScene3D scene;
  const NRECT r(0, 0, 640, 480);
  scene.SetShowRect(&r);
  EXPECT_DOUBLE_EQ(scene.scale, 800.0);
  EXPECT_NEAR(scene.focal, 1.0, 1e-12);
  C44Matrix view;
  scene.World2CameraMatrix(&view);
  CVector3 origin, c;
  view.Transform(&origin, &c);
  EXPECT_NEAR(c.z, 600, 1e-9);  // the aim lies at the camera distance
  CVector2<double> s;
  scene.ToScreen(&c, &s);
  EXPECT_NEAR(s.x, 320, 1e-9);
  EXPECT_NEAR(s.y, 240, 1e-9);

  const CVector3 p(1, 0, 1), zero;
  scene.ToScreen(&p, &s);
  EXPECT_NEAR(s.x, 1120, 1e-9);
  scene.ToScreen(&zero, &s);  // depth 0 lands on the centre
  EXPECT_EQ(s.x, 320.0);
  scene.roll = kPi / 2;
  scene.SetShowRect(&r);
  scene.ToScreen(&p, &s);
  EXPECT_NEAR(s.x, 320, 1e-9);
  EXPECT_NEAR(s.y, -560, 1e-9);
  // Behind the eye points flip through the centre.
  scene.roll = 0;
  scene.SetShowRect(&r);
  const CVector3 behind(1, 0, -1);
  scene.ToScreen(&behind, &s);
  EXPECT_NEAR(s.x, -480, 1e-9);

  for (double angle : {0.0, 180.0, 270.0}) {
    scene.viewAngle = angle;
    scene.SetShowRect(&r);
    EXPECT_EQ(scene.focal, 1.0) << angle;
  }
  const NRECT none(0, 0, 0, 0);
  scene.SetShowRect(&none);
  EXPECT_EQ(scene.scale, 0.0);
}

TEST(Scene3D, NearClipAndAxes) {
  CScene3D scene;
  CVector3 a(0, 0, 1), b(4, 2, 3);
  ASSERT_TRUE(scene.NearClip(&a, &b));
  EXPECT_EQ(a.z, 2.0);
  EXPECT_EQ(a.x, 2.0);
  EXPECT_EQ(a.y, 1.0);
  EXPECT_EQ(b.z, 3.0);
  CVector3 c(0, 0, 1), d(5, 5, 1.5);
  EXPECT_FALSE(scene.NearClip(&c, &d));
  EXPECT_EQ(d.x, 5.0);

  const struct {
    CVector3 a, b;
    int axis;
  } axes[] = {
      {{0, 0, 0}, {3, 1, 1}, 0}, {{0, 0, 0}, {1, -3, 1}, 1}, {{0, 0, 0}, {1, 1, 3}, 2},
      {{0, 0, 0}, {3, 3, 1}, 2},  // a tie for the largest gives 2
  };
  for (const auto& t : axes) EXPECT_EQ(CScene3D::GetAxis(&t.a, &t.b), t.axis);
  EXPECT_EQ(CScene3D::OtherAxis(0, 1), 2);
  EXPECT_EQ(CScene3D::OtherAxis(2, 1), 0);
  EXPECT_EQ(CScene3D::OtherAxis(0, 2), 1);
}

TEST(Scene3D, CopyTakesTheCameraAndTwoFlagsOnly) {
  CObjects3DList list;
  CScene3D a, b;
  a.rotY = 1;
  a.distance = 50;
  a.culling = true;
  a.shadowing = false;
  a.collectGuides = false;
  b.Initialize(&list);
  b.Copy(&a);
  EXPECT_EQ(b.rotY, 1.0);
  EXPECT_NEAR(b.eye.Distance(&b.aim), 50, 1e-9);
  EXPECT_TRUE(b.culling);
  EXPECT_FALSE(b.shadowing);
  EXPECT_TRUE(b.collectGuides);
  EXPECT_EQ(b.objects, &list);
}

TEST(Scene3D, GridCounts) {
  CObject3D box;
  box.SetBox(300, 200, 100);
  CObject3D tile;  // thin along y: looking along y it is the shortest axis
  tile.SetBox(100, 10, 100);
  CObject3D plane;
  plane.SetPlaneXZ(100, 100.05, 1, 1);
  CObject3D cube;
  cube.SetBox(100, 100, 100);
  // Face 4 of a box is (1 0 4 5): x then y; face 0 is the top (x then z).
  const struct {
    const CObject3D* o;
    int face;
    int divLong, divShort;
    int countA, countB;
  } cases[] = {
      {&box, 4, 4, 3, 4, 3},   // 300 × 200: 4 cells along 300, 3 along 200
      {&box, 5, 4, 3, 3, 4},   // bottom (4 7 6 5): 100 then 300
      {&tile, 0, 4, 3, 4, 4},  // square, looks along the shortest axis
      {&tile, 4, 4, 3, 4, 3},  // 100 × 10
      {&cube, 0, 4, 3, 3, 3},  // square, no strictly shortest axis
      {&plane, 0, 4, 3, 3, 3}, // nearly square, flat: divshort both ways
  };
  for (const auto& c : cases) {
    CObject3D o;
    o.Copy(c.o);
    o.divlong = c.divLong;
    o.divshort = c.divShort;
    CVector3 model[4];
    ASSERT_EQ(FaceCorners(*o.faces.Face(c.face), o.vertices, model), 4);
    int a = 0, b = 0;
    // Camera space keeps lengths: the model corners turned serve.
    CVector3 cam[4];
    C44Matrix turn;
    const CVector3 at(5, -7, 300);
    turn.SetRotorMatrix(&at, 0.3, 0.5, 0.8);
    for (int k = 0; k < 4; ++k) turn.Transform(&model[k], &cam[k]);
    CScene3D::GridCounts(&o, model, cam, &a, &b);
    EXPECT_EQ(a, c.countA) << c.face << " " << c.divLong;
    EXPECT_EQ(b, c.countB) << c.face << " " << c.divLong;
  }
}

TEST(Scene3D, UnboundSceneDrawsAndPicksNothing) {
  CScene3D scene;
  CImage32 picture = White(64, 48), shadows(64, 48);
  shadows.Fill(kRed);
  const CImage32 before = picture, shadowsBefore = shadows;
  const NRECT r(0, 0, 64, 48);
  scene.Rasterlize(&picture, &shadows, &r);
  EXPECT_TRUE(picture.IsSame(before));
  EXPECT_TRUE(shadows.IsSame(shadowsBefore));
  EXPECT_EQ(scene.ObjectIndex(&r, 32, 24), -1);
}

TEST(Scene3D, HorizonIsADoubleLineAtEyeHeight) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  const NRECT r(0, 0, 64, 48);
  CImage32 picture = White(64, 48), shadows(64, 48);
  const CImage32 before = picture;
  scene.Rasterlize(&picture, &shadows, &r);  // looking down: above the top
  EXPECT_TRUE(picture.IsSame(before));
  LookStraight(scene);
  scene.Rasterlize(&picture, &shadows, &r);
  TBpp32 grey = kWhite;
  const TBpp32 black = Bpp32(0xff000000);
  PixelSet(&grey, &black, 96);
  EXPECT_EQ(picture.PixelGet(10, 24), grey);
  EXPECT_EQ(picture.PixelGet(10, 25), grey);
  EXPECT_EQ(picture.PixelGet(10, 23), kWhite);
}

TEST(Scene3D, PaintersOrderFarFirstStageFirstTiesInListOrder) {
  const NRECT r(0, 0, 96, 72);
  auto render = [&r](double zRed, double zBlue, bool redFirst) {
    CObjects3DList list;
    CScene3D scene;
    scene.Initialize(&list);
    scene.shadowing = false;
    for (int i = 0; i < 2; ++i) {
      const bool red = (i == 0) == redFirst;
      CObject3D* o = SceneAddBox(list, red ? kRed : kBlue);
      o->position.z = red ? zRed : zBlue;
    }
    CImage32 picture = White(96, 72), shadows(96, 72);
    scene.Rasterlize(&picture, &shadows, &r);
    // The box's top front edge crosses the centre column.
    for (int y = 0; y < 72; ++y) {
      const TBpp32 p = picture.PixelGet(48, y);
      if (p == kRed || p == kBlue) return p;
    }
    return kWhite;
  };
  EXPECT_EQ(render(0, 0, true), kBlue);  // equal keys: list order
  EXPECT_EQ(render(0, 0, false), kRed);
  EXPECT_EQ(render(1e-7, 0, false), kBlue);  // the nearer one comes last
  EXPECT_EQ(render(0, 1e-7, true), kRed);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(render(nan, 0, true), kBlue);  // a NaN key draws nothing and breaks nothing

  // A stage with the same outline as a plane later in the list is drawn first.
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  SceneAddPlane(list, kGreen);
  CObject3D* stage = SceneAddPlane(list, CObject3D::ColorStage());
  stage->stage = true;
  scene.shadowing = false;
  CImage32 picture = White(96, 72), shadows(96, 72);
  shadows.Fill(kRed);
  const CImage32 noShadow = shadows;
  scene.Rasterlize(&picture, &shadows, &r);
  scene.shadowing = true;
  int green = 0, grey = 0;
  for (int y = 0; y < 72; ++y) {
    for (int x = 0; x < 96; ++x) {
      green += picture.PixelGet(x, y) == kGreen;
      grey += picture.PixelGet(x, y) == CObject3D::ColorStage();
    }
  }
  EXPECT_GT(green, 0);
  EXPECT_EQ(grey, 0);
  // The stage casts no shadow.
  CObjects3DList stageOnly;
  scene.Initialize(&stageOnly);
  SceneAddPlane(stageOnly, CObject3D::ColorStage())->stage = true;
  scene.Rasterlize(&picture, &shadows, &r);
  EXPECT_TRUE(shadows.IsSame(noShadow));
}

// Where the default camera shows the bottom back edge (vertices 4 and 5) of
// a box: hidden behind two culled faces.
CVector2<double> BottomBackMidpoint(CScene3D& scene, const CObject3D& box, const NRECT& r) {
  scene.SetShowRect(&r);
  C44Matrix view, world, m;
  scene.World2CameraMatrix(&view);
  scene.Object2WorldMatrix(&box, &world);
  m.GetMul(&world, &view);
  CVector3 a = box.vertices.Vertex(4)->pos, b = box.vertices.Vertex(5)->pos;
  m.Transform(&a, &a);
  m.Transform(&b, &b);
  CVector3 mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  CVector2<double> s;
  scene.ToScreen(&mid, &s);
  return s;
}

TEST(Scene3D, CullingSkipsFacesWindingBackwards) {
  const NRECT r(0, 0, 96, 72);
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  CObject3D* box = SceneAddBox(list, kRed);
  const CVector2<double> hidden = BottomBackMidpoint(scene, *box, r);
  auto hiddenDrawn = [&](bool cull) {
    scene.culling = cull;
    CImage32 picture = White(96, 72);
    scene.RasterlizeObject(&picture, &r, box, false);
    bool drawn = false;
    for (int dy = -1; dy <= 2; ++dy) drawn |= picture.PixelGet(int(hidden.x), int(hidden.y) + dy) == kRed;
    return drawn;
  };
  EXPECT_TRUE(hiddenDrawn(false));
  EXPECT_FALSE(hiddenDrawn(true));
}

void ExpectGolden(const CImage32& img, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(ZARNIP_3D_GOLDEN) / name;
  if (!std::filesystem::exists(path)) {
    ASSERT_TRUE(SavePng32(path.wstring(), &img, nullptr));
    GTEST_SKIP() << "wrote " << path << ": check it by eye and keep it";
  }
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenFile(path.wstring()));
  CImage32 want;
  ASSERT_TRUE(DecodePng32(&decoder, &want, nullptr));
  EXPECT_TRUE(img.IsSame(want)) << "differs from " << path;
}

CImage32 BoxScene(bool culling) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  scene.culling = culling;
  CObject3D* stage = SceneAddPlane(list, CObject3D::ColorStage());
  stage->stage = true;
  stage->SetPlaneXZ(600, 600, 6, 6);
  CObject3D* box = SceneAddBox(list, Bpp32(0xff2060c0));
  box->ry = 0.5;
  box->divlong = 3;
  box->divshort = 2;
  const NRECT r(0, 0, 96, 72);
  CImage32 picture = White(96, 72), shadows(96, 72);
  shadows.Fill(kRed);
  scene.Rasterlize(&picture, &shadows, &r);
  CBltInfo<TBpp32> key;
  key.type = bltColourKey;
  key.key = kRed;
  key.alpha = 16;
  picture.Blt(&key, 0, 0, &shadows);
  return picture;
}

TEST(Scene3D, GoldenBoxScenes) {
  ExpectGolden(BoxScene(false), "box_scene.png");
  ExpectGolden(BoxScene(true), "box_scene_culled.png");
}

TEST(Scene3D, ShadowsFallStraightDownIntoTheirOwnImage) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  LookStraight(scene);
  scene.rotX = -kPi / 4;
  scene.distance = 400;
  scene.SetAim();
  CObject3D* box = SceneAddBox(list, kGreen);
  box->position.y = 50;  // floating: the shadow is the footprint on y = 0
  const NRECT r(0, 0, 64, 48);
  CImage32 picture = White(64, 48), shadows(64, 48);
  shadows.Fill(kRed);
  scene.Rasterlize(&picture, &shadows, &r);
  C44Matrix view;
  scene.World2CameraMatrix(&view);
  CVector3 ground, c;
  view.Transform(&ground, &c);
  CVector2<double> s;
  scene.ToScreen(&c, &s);
  EXPECT_EQ(shadows.PixelGet(int(s.x), int(s.y)), Bpp32(0xff000000));
  EXPECT_EQ(shadows.PixelGet(1, 1), kRed);
  // Inactive objects lighten to grey when asked; no shadow at all when off.
  scene.lightenInactive = true;
  shadows.Fill(kRed);
  scene.RasterlizeShadow(&shadows, &r, box, false);
  EXPECT_EQ(shadows.PixelGet(int(s.x), int(s.y)), Bpp32(0xff808080));
  scene.shadowing = false;
  shadows.Fill(kRed);
  scene.Rasterlize(&picture, &shadows, &r);
  EXPECT_EQ(shadows.PixelGet(int(s.x), int(s.y)), kRed);
  // A face reaching behind the near plane casts nothing.
  const CVector3 tri[3] = {{0, 0, 1}, {10, 0, 50}, {0, 10, 50}};
  scene.FillShadow(&shadows, tri, 3, Bpp32(0xff000000));
  EXPECT_TRUE(shadows.IsFlat(kRed));
}

TEST(Scene3D, InnerGridLinesDarkenEveryTenth) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  const NRECT r(0, 0, 640, 480);
  scene.SetShowRect(&r);
  CImage32 picture = White(640, 480);
  // Vertical lines at x = −50 + 4i, z = 100: screen x ≈ −80 + 32i.
  const CVector3 a1(-50, -25, 100), a2(50, -25, 100), b1(-50, 25, 100), b2(50, 25, 100);
  scene.DrawLineDiv(&picture, 0, &a1, &a2, &b1, &b2, kRed, 25);
  TBpp32 darker = kRed;
  const TBpp32 black = Bpp32(0xff000000);
  PixelSet(&darker, &black, 32);
  auto lineColour = [&picture](int i) {
    for (int x = -80 + 32 * i - 1; x <= -80 + 32 * i + 1; ++x) {
      if (picture.PixelGet(x, 240) != kWhite) return picture.PixelGet(x, 240);
    }
    return kWhite;
  };
  EXPECT_EQ(lineColour(5), kRed);
  EXPECT_EQ(lineColour(10), darker);
  EXPECT_EQ(lineColour(20), darker);
  EXPECT_EQ(lineColour(21), kRed);
}

TEST(Scene3D, GuidesOfTheActiveBox) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  LookStraight(scene);
  scene.distance = 400;
  scene.SetAim();
  CObject3D* box = SceneAddBox(list, kRed);
  box->position.y = -50;  // centred on the view axis
  const NRECT r(0, 0, 640, 480);
  CImage32 picture = White(640, 480), shadows(640, 480);
  scene.screenLines.push_back(CLine(1, 2, 3, 4));
  scene.Rasterlize(&picture, &shadows, &r);
  EXPECT_TRUE(scene.screenLines.empty());
  // Depth edges converge on the centre; the front and back faces are seen
  // head-on and give their edge directions instead.
  bool centre = false;
  for (const auto& v : scene.vanishingPoints) centre |= std::fabs(v.x - 320) < 1e-3 && std::fabs(v.y - 240) < 1e-3;
  EXPECT_TRUE(centre);
  EXPECT_FALSE(scene.parallelDirections.empty());
  // Not collected: the lists keep what they held.
  scene.collectGuides = false;
  const size_t points = scene.vanishingPoints.size();
  scene.Rasterlize(&picture, &shadows, &r);
  EXPECT_EQ(scene.vanishingPoints.size(), points);
}

TEST(Scene3D, AxisLabelsAtMeasuredEdgeMidpoints) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  const NRECT r(0, 0, 640, 480);
  scene.SetShowRect(&r);
  CImage32 label(3, 3);
  label.Fill(kBlue);
  label.PixelSet(1, 1, kGreen);
  scene.axisLabel[1] = &label;
  CImage32 picture = White(640, 480);
  const CVector3 a(-10, 0, 100), b(10, 0, 100);  // midpoint projects to (320, 240)
  scene.DrawXYZ(&picture, &a, &b, 1);
  EXPECT_EQ(picture.PixelGet(321, 241), kGreen);
  EXPECT_EQ(picture.PixelGet(320, 240), kWhite);  // the blue key stays out
  scene.DrawXYZ(&picture, &a, &b, 0);            // no image for label 0
  const CVector3 c(0, 0, 1), d(0, 0, 3);         // midpoint on the near plane
  const CImage32 before = picture;
  scene.DrawXYZ(&picture, &c, &d, 1);
  EXPECT_TRUE(picture.IsSame(before));
}

// An object list bound to a scene that looks straight, 640 × 480 pixels.
struct StraightScene {
  StraightScene() {
    scene.Initialize(&list);
    LookStraight(scene);
  }
  void AddStage() { SceneAddPlane(list, CObject3D::ColorStage())->stage = true; }
  CObjects3DList list;
  CScene3D scene;
  const NRECT r{0, 0, 640, 480};
};

TEST(Scene3D, PickingTakesTheNearestFaceUnderThePixel) {
  StraightScene straight;
  auto [list, scene, r] = std::tie(straight.list, straight.scene, straight.r);
  EXPECT_EQ(scene.ObjectIndex(&r, 400, 200), -1);  // nothing, no stage
  straight.AddStage();
  CObject3D* near = SceneAddBox(list, kBlue);
  near->position = CVector3(50, -50, 0);  // spans x 0..100: its left edge at screen x 320
  CObject3D* far = SceneAddBox(list, kRed);
  far->position = CVector3(0, -50, 200);  // screen x 160..480
  EXPECT_EQ(scene.ObjectIndex(&r, 400, 240), 1);  // nearer, though earlier in the list
  EXPECT_EQ(scene.ObjectIndex(&r, 300, 240), 2);
  EXPECT_EQ(scene.ObjectIndex(&r, 320, 240), 2);  // on the near box's edge: not inside it
  EXPECT_EQ(scene.ObjectIndex(&r, 5, 5), 0);      // empty sky: the stage
  near->visible = false;
  EXPECT_EQ(scene.ObjectIndex(&r, 400, 240), 2);
  near->visible = true;
  // A copy at the same place: on equal depth the earlier object wins.
  list.SelectOnly(1);
  list.Duplicate(nullptr);
  EXPECT_EQ(scene.ObjectIndex(&r, 400, 240), 1);
  list.at(1)->kind = prim3DCamera;  // cameras are never picked
  EXPECT_EQ(scene.ObjectIndex(&r, 400, 240), 2);
}

// A face reaching behind the eye is picked where it is drawn: its corners
// behind the eye would project through the centre of the picture.
TEST(Scene3D, PickingAFaceReachingBehindTheEye) {
  StraightScene straight;
  auto [list, scene, r] = std::tie(straight.list, straight.scene, straight.r);
  straight.AddStage();
  // A floor 20 below the eye, from 900 behind it to 1100 ahead.
  CObject3D* floor = SceneAddPlane(list, kBlue);
  floor->SetPlaneXZ(2000, 2000, 1, 1);
  floor->position = CVector3(0, -20, 0);
  // The lower half of the picture shows the floor, the upper half the sky.
  EXPECT_EQ(scene.ObjectIndex(&r, 320, 400), 1);
  EXPECT_EQ(scene.ObjectIndex(&r, 100, 470), 1);
  EXPECT_EQ(scene.ObjectIndex(&r, 320, 60), 0);
  // Wholly behind the eye it is not there at all.
  floor->position = CVector3(0, -20, -1200);
  EXPECT_EQ(scene.ObjectIndex(&r, 320, 400), 0);
}

}  // namespace
}  // namespace neet
