// The 3D scene editor's rules without a window: the tool strip, the status
// line, the title, the cursor matrix, the up-down arithmetic, model sizes,
// cell labels and the client layout.
#include "app/objects/scene_editor_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/geometry.h"
#include "tests/support/language_scope.h"

using namespace scene_editor;

namespace {

// The strip starts at the view's right edge vw and holds three cells, each 24 pixels wide and 20
// high. So vw + 23 is still tool 0, vw + 24 is tool 1, vw + 71 is the last column of tool 2, and
// vw + 72 gives -1. Rows 0 to 19 count; y = 20 and y = -1 miss.
TEST(SceneEditorModel, ToolStripHits) {
  const int vw = 485;
  struct Case {
    int x, y, want;
  };
  const Case cases[] = {{vw, 0, 0},       {vw + 23, 19, 0}, {vw + 24, 5, 1}, {vw + 30, 5, 1},
                        {vw + 48, 5, 2},  {vw + 71, 5, 2},  {vw + 72, 5, -1}, {vw + 75, 5, -1},
                        {vw - 1, 5, -1},  {vw + 30, 20, -1}, {vw + 30, -1, -1}};
  for (const Case& c : cases) EXPECT_EQ(ToolAt(c.x, c.y, vw), c.want) << c.x - vw << "," << c.y;
}

TEST(SceneEditorModel, StatusLinesAndCaptions) {
  neet::LanguageScope english(1);
  neet::CCamera3D camera;
  neet::CObject3D box;
  box.kind = neet::prim3DBox;
  // Angles and distances are cut toward zero, not rounded: 30.9 degrees must read 30 below, 579.9
  // cm must read 579, and -23.7 degrees must read -23 rather than -24.
  box.ry = neet::Rad(30.9);
  neet::CObject3D stage;
  stage.kind = neet::prim3DPlane;
  stage.stage = true;

  std::wstring text;
  ASSERT_TRUE(StatusLine(statusNormal, 0, false, box, camera, text));
  EXPECT_EQ(text, L"Distance: 600 cm / Rotate Angle: 0 deg ");
  // False means there is no line to show. In the normal state, mode 1 with the flag off is such a
  // case, so the text is not looked at afterwards.
  EXPECT_FALSE(StatusLine(statusNormal, 1, false, box, camera, text));
  ASSERT_TRUE(StatusLine(statusNormal, 2, true, box, camera, text));
  EXPECT_EQ(text, L"Distance: 600 cm / Rotate Angle: 0 deg ");
  ASSERT_TRUE(StatusLine(statusRotation, 2, false, box, camera, text));
  EXPECT_EQ(text, L"Rotate: 30 deg / Back/Forth Tilt: 0 deg / Left/Right Tilt: 0 deg (Right-click to reset)");
  // The refusal text depends on the object: one with its stage flag set gets its own wording, and
  // the plain box below gets the general one.
  ASSERT_TRUE(StatusLine(statusRefused, 1, false, stage, camera, text));
  EXPECT_EQ(text, L"Cannot move/rotate the stage");
  ASSERT_TRUE(StatusLine(statusRefused, 1, false, box, camera, text));
  EXPECT_EQ(text, L"Cannot to move/rotate.");
  camera.distance = 579.9;
  camera.rotY = neet::Rad(-23.7);
  EXPECT_EQ(CameraLine(camera), L"Distance: 579 cm / Rotate Angle: -23 deg ");

  EXPECT_EQ(CaptionText(1), L"Object Op: Drag to move horizontal, RightDrag to move vertical");
  // Modes 0 and 2 share the camera caption; of the three modes tested, mode 1 alone has the object
  // caption.
  for (int mode : {0, 2})
    EXPECT_EQ(CaptionText(mode),
              L"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom");
}

// The table fixes an order of precedence. Outside the view the cursor is the default. Inside, Ctrl
// with Alt or Space zooms, and Alt or Space without Ctrl gives the hand, even for something that
// cannot move. Only then does the mode count: mode 0 keeps the default, modes 1 and 2 show "no"
// when moving is impossible, and mode 1 shows the move cursor otherwise. Ctrl by itself changes
// nothing.
TEST(SceneEditorModel, CursorMatrix) {
  struct Case {
    int mode;
    bool canMove, alt, space, ctrl, inView;
    CursorKind want;
  };
  const Case cases[] = {
      {0, true, false, false, false, true, cursorDefault},   {0, false, false, false, false, true, cursorDefault},
      {1, true, false, false, false, true, cursorSizeAll},   {2, true, false, false, false, true, cursorDefault},
      {1, false, false, false, false, true, cursorNo},       {2, false, false, false, false, true, cursorNo},
      {1, false, true, false, false, true, cursorHand},      {1, false, false, true, false, true, cursorHand},
      {0, true, false, true, true, true, cursorZoomIn},      {1, true, true, false, true, true, cursorZoomIn},
      {1, false, false, false, true, true, cursorNo},        {1, true, false, true, false, false, cursorDefault},
      {1, false, false, false, false, false, cursorDefault}, {0, true, false, false, true, true, cursorDefault},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorFor(c.mode, c.canMove, c.alt, c.space, c.ctrl, c.inView), c.want)
        << c.mode << c.canMove << c.alt << c.space << c.ctrl << c.inView;
}

TEST(SceneEditorModel, UpDownClamps) {
  struct Case {
    const char* text;
    int delta;
    bool ok;
    int want;
  };
  // The sum is limited to 1..1024, so "-5" plus 1 is -4 and becomes 1, and "2000" minus 1 becomes
  // 1024. Adding 1 to 2147483647 does not fit a 32-bit int, yet must still end at 1024. Text that
  // is not a whole number is refused.
  const Case cases[] = {{"1", -1, true, 1},         {"0", 1, true, 1},       {"-5", 1, true, 1},
                        {"5", 1, true, 6},          {"1024", 1, true, 1024}, {"2000", -1, true, 1024},
                        {"2147483647", 1, true, 1024}, {"1.5", 1, false, 7}, {"", 1, false, 7}};
  for (const Case& c : cases) {
    // No accepted case yields 7, so finding 7 afterwards shows that a refused text left the output
    // alone.
    int out = 7;
    EXPECT_EQ(UpDownValue(c.text, c.delta, out), c.ok) << c.text;
    EXPECT_EQ(out, c.want) << c.text;
  }
}

TEST(SceneEditorModel, ModelSizesKeepProportionsAndSurviveFlatModels) {
  // Bounds are minimum and maximum per axis, here extents of 2, 4 and 1. A height of 30 over 4
  // gives 7.5 cm per unit, hence 15, 30 and 7.5.
  const double tall[6] = {0, 2, 0, 4, 0, 1};
  double x = 10, y = 30, z = 10;
  ModelSize(tall, x, y, z);
  EXPECT_DOUBLE_EQ(x, 15);
  EXPECT_DOUBLE_EQ(y, 30);
  EXPECT_DOUBLE_EQ(z, 7.5);

  // No height: the wider ground side is the 30 cm, nothing infinite.
  const double flat[6] = {0, 2, 1, 1, 0, 1};
  // The extents are 2, 0 and 1, so the scale comes from x: 30 / 2 = 15 per unit, which makes z 15.
  ModelSize(flat, x, y, z);
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, 0);
  EXPECT_DOUBLE_EQ(z, 15);

  const double point[6] = {1, 1, 1, 1, 1, 1};
  x = 10, y = 30, z = 10;
  ModelSize(point, x, y, z);
  // With no extent on any axis there is nothing to scale by, and the sizes pass through: 10 + 30 +
  // 10.
  EXPECT_EQ(x + y + z, 50);

  double size[3] = {15, 30, 7.5};
  // Axis 1 is the height. Typing 60 over an extent of 4 gives 15 per unit, and the other two axes
  // follow.
  SizeFromAxis(tall, 1, 60, size);
  EXPECT_DOUBLE_EQ(size[0], 30);
  EXPECT_DOUBLE_EQ(size[1], 60);
  EXPECT_DOUBLE_EQ(size[2], 15);
  // A flat axis typed: the typed size is kept, the others stay.
  double flatSize[3] = {30, 0, 15};
  SizeFromAxis(flat, 1, 12, flatSize);
  EXPECT_DOUBLE_EQ(flatSize[0], 30);
  EXPECT_DOUBLE_EQ(flatSize[1], 12);
  EXPECT_DOUBLE_EQ(flatSize[2], 15);
  for (double v : flatSize) EXPECT_TRUE(std::isfinite(v));

  // Sizes a scene can store: every size, scale and scaled corner finite.
  const double far[6] = {1e307, 1.5e307, 0, 1, 0, 1};
  // The x extent is 5e306. A size of 1.5e308 is finite, but its scale of 30 would put the corner
  // at 4.5e308, past the largest double; a size of 5e306 means scale 1 and fits.
  const struct {
    const double* bound;
    double size[3];
    bool fits;
  } sizes[] = {
      {tall, {15, 30, 7.5}, true},
      {flat, {30, 12, 15}, true},
      {tall, {1e308, std::numeric_limits<double>::infinity(), 5e307}, false},
      {far, {1.5e308, 30, 30}, false},       // a scale of 30 puts its corners beyond every number
      {far, {5e306, 30, 30}, true},
  };
  for (const auto& c : sizes) EXPECT_EQ(MeshSizeFits(c.bound, c.size), c.fits) << c.size[0];
}

TEST(SceneEditorModel, TemplatesCellsAspectAndLayout) {
  const PlaneTemplate& six = PlaneTemplateAt(1);
  EXPECT_STREQ(six.name, "六畳");
  EXPECT_EQ(six.x, 364);
  EXPECT_EQ(six.z, 273);
  // 364 cm in four parts and 273 cm in three both make 91 cm. Labels carry at most two decimals
  // here, and a division count of zero or less gives an empty label instead of a division.
  EXPECT_EQ(CellLabel(six.x, six.divLong), L"91 cm");
  EXPECT_EQ(CellLabel(six.z, six.divShort), L"91 cm");
  EXPECT_EQ(CellLabel(100, 3), L"33.33 cm");
  EXPECT_EQ(CellLabel(100, 0), L"");
  EXPECT_EQ(CellLabel(100, -5), L"");

  const neet::NRECT empty = AspectRect(neet::NRECT(5, 5, 0, 0));
  EXPECT_EQ(empty.w, 640);
  EXPECT_EQ(empty.h, 480);
  const neet::NRECT some = AspectRect(neet::NRECT(5, 5, 300, 200));
  EXPECT_EQ(some.w, 300);
  EXPECT_EQ(some.h, 200);

  const Layout full = ClientLayout(681, 486);
  EXPECT_EQ(full.viewWidth, 485);
  EXPECT_EQ(full.viewHeight, 467);
  EXPECT_EQ(full.listWidth, 179);
  EXPECT_EQ(full.listHeight, 467 - 187);
  // Clients smaller than the fixed margins must give zero, not negative sizes. At a height of 200,
  // taking off the 19 and 187 seen above would leave the list -6.
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{0, 0}, std::pair{100, 10}}) {
    const Layout small = ClientLayout(w, h);
    EXPECT_GE(small.viewWidth, 0);
    EXPECT_GE(small.viewHeight, 0);
    EXPECT_GE(small.listHeight, 0);
  }
  EXPECT_EQ(ClientLayout(300, 200).listHeight, 0);
}

}  // namespace
