/*
 * Checks the status strings that CMangaCaption builds from the hub's state: positions, drag sizes,
 * ruler readings, the colour under the pointer, key hints and move distances. Most tests write the
 * mouse fields directly through Drag and Pointer and then compare the returned text, so no mouse
 * event has to run first. The turned-view test sends real moves and presses instead and reads the
 * text the hub has stored. Texts are compared literally, so the fixture fixes the language before
 * a test body runs.
 */
#include "engine/input/manga_caption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "engine/base/geometry.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"
#include "tests/support/language_scope.h"

namespace neet {
namespace {

class CaptionTest : public MouseTest {
 public:
  void SetUp() override {
    MouseTest::SetUp();
    english = std::make_unique<LanguageScope>(ML_ENGLISH);
  }
  void TearDown() override {
    // Ends before the base fixture is torn down, the reverse of the order in SetUp.
    english.reset();
    MouseTest::TearDown();
  }
  // A drag from the snapped press to the snapped pointer (image pixels).
  void Drag(double x0, double y0, double x1, double y1) {
    // Writes the snapped fields alone. The colour and offset captions follow the raw pointer, so
    // their tests call Pointer instead.
    Mouse().snapPressImageX = x0;
    Mouse().snapPressImageY = y0;
    Mouse().snapImageX = x1;
    Mouse().snapImageY = y1;
  }
  void Pointer(double x, double y) {
    Mouse().pointerImageX = x;
    Mouse().pointerImageY = y;
  }
  std::unique_ptr<LanguageScope> english;
};

TEST_F(CaptionTest, CoordAndRectPrintTruncatedSignedPositionsAndUnsignedSizes) {
  // Positions are cut towards zero, not floored: -3.9 prints as -3 and -0.5 as 0. The size is cut
  // after subtracting: 10.7 + 3.9 = 14.6 gives 14, where the printed ends would give 13.
  Drag(10.7, 20.2, -3.9, -0.5);
  EXPECT_EQ(CMangaCaption::Coord(hub), L"Position ( -3, 0 )");
  MangaTool().SetSelectRect();
  EXPECT_EQ(CMangaCaption::Rect(hub), L"Range ( 10, 20 ) - ( -3, 0 )  Size ( 14, 20 )");
  Drag(10, 20, 110, 70);
  EXPECT_EQ(CMangaCaption::Rect(hub), L"Range ( 10, 20 ) - ( 110, 70 )  Size ( 100, 50 )");

  // The drag below is 10 wide and 4 high. A fixed aspect raises both sides to the larger one, 10
  // by 10; drawing from the centre doubles them, 20 by 8; both together give 20 by 20. With either
  // option on, the range is left out of the text.
  struct Case {
    const char* what;
    bool fill, aspect, centre;
    const wchar_t* text;
  } cases[] = {
      {"select, fixed aspect", false, true, false, L"Size ( 10, 10 )"},
      {"select, from the centre", false, false, true, L"Size ( 20, 8 )"},
      {"select, both", false, true, true, L"Size ( 20, 20 )"},
      {"fill, fixed aspect", true, true, false, L"Size ( 10, 10 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fill)
      MangaTool().SetFillRect();
    else
      MangaTool().SetSelectRect();
    // Both families get the same options here, so this check passes whichever one is read; the
    // check after it tells them apart.
    control.fillAspect = control.selectAspect = c.aspect;
    control.fillCenter = control.selectCenter = c.centre;
    Drag(50, 50, 60, 46);
    EXPECT_EQ(CMangaCaption::Rect(hub), c.text);
    // The other family's options do not apply.
    control.fillAspect = control.selectAspect = control.fillCenter = control.selectCenter = false;
    (c.fill ? control.selectAspect : control.fillAspect) = true;
    EXPECT_EQ(CMangaCaption::Rect(hub), L"Range ( 50, 50 ) - ( 60, 46 )  Size ( 10, 4 )");
  }
}

// In a turned view the rectangle and ellipse stand upright on the screen:
// the size shown is the one they land with, the drag on the screen.
TEST_F(CaptionTest, InATurnedViewTheSizeIsTheScreenDrag) {
  view.info->SetRot(Rad(90));  // whole image pixels stay whole on the screen
  struct Case {
    void (*tool)();
    bool centre;
    const wchar_t* size;
  } cases[] = {
      {[] { MangaTool().SetSelectRect(); }, false, L"  Size ( 40, 20 )"},
      {[] { MangaTool().SetFillEllipse(); }, true, L"Size ( 80, 40 )"},
  };
  for (const Case& c : cases) {
    // The drag covers 40 by 20 on the screen. Measured along the image axes of a view turned by 90
    // degrees, the two numbers would change places.
    c.tool();
    control.fillCenter = control.selectCenter = c.centre;
    Move(60, 50);
    Down(60, 50);
    Move(100, 70);
    // Taken while the button is still down, since the caption describes the running drag.
    const std::wstring text = hub.statusText;
    // Compares the tail alone. The min keeps the start index from wrapping below zero when the
    // text is shorter than expected, which would make substr throw instead of failing with the
    // text shown.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), std::wcslen(c.size))), c.size) << text;
    Up(100, 70);
  }
}

TEST_F(CaptionTest, RulerLengthAngleAndEnds) {
  // Centimetres are pixels / dpi * 2.54, cut to two decimals: 100 / 72 * 2.54 = 3.527 prints as
  // 3.52, and trailing zeros are dropped. Angles run counter-clockwise on the screen although y
  // grows downwards, so a drag upwards is 90 and one downwards 270. A drag that stays within one
  // pixel reads as length 0 and angle 0.
  struct Case {
    double x0, y0, x1, y1;
    int dpi;
    const wchar_t* text;
  } cases[] = {
      {50, 100, 50, 0, 72, L"Distance ( 100 pixel / 3.52 cm )  Angle ( 90 deg ) Range ( 50, 100 ) - ( 50, 0 )"},
      {50, 0, 50, 100, 72, L"Distance ( 100 pixel / 3.52 cm )  Angle ( 270 deg ) Range ( 50, 0 ) - ( 50, 100 )"},
      {7, 7, 7.9, 7.2, 72, L"Distance ( 0 pixel / 0 cm )  Angle ( 0 deg ) Range ( 7, 7 ) - ( 7, 7 )"},
      {0, 100, 100, 0, 300, L"Distance ( 141 pixel / 1.19 cm )  Angle ( 45 deg ) Range ( 0, 100 ) - ( 100, 0 )"},
      {10, 10, -20, 10, 254, L"Distance ( 30 pixel / 0.3 cm )  Angle ( 180 deg ) Range ( 10, 10 ) - ( -20, 10 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << " - " << c.x1 << ", " << c.y1);
    doc->SetDpi(c.dpi);
    Drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(CMangaCaption::Ruler(hub), c.text);
  }
  // Shift holds the end on the dominant axis.
  platform::SetKeyDown(platform::VK_SHIFT, true);
  doc->SetDpi(300);
  // The 3 pixels of height are dropped, and the printed end shows the held point. The length is
  // 100 / 300 * 2.54 = 0.846, cut to 0.84.
  Drag(0, 0, 100, 3);
  EXPECT_EQ(CMangaCaption::Ruler(hub), L"Distance ( 100 pixel / 0.84 cm )  Angle ( 0 deg ) Range ( 0, 0 ) - ( 100, 0 )");
}

TEST_F(CaptionTest, ColorReadsTheActiveLayersOwnPixel) {
  const std::wstring merged = L"Merged RGB Color ( 255, 255, 255 )   ";
  Pointer(-5, 10);  // outside every image
  // Cuts off the merged colour in front and compares the layer part alone. Outside the image the
  // layer reads as zeros.
  EXPECT_EQ(CMangaCaption::Color(hub).substr(CMangaCaption::Color(hub).find(L"32bpp")),
            L"32bpp Layer RGB/A ( 0, 0, 0 / 0 )");

  doc->LayerAt(layer8)->Image8().PixelSet(10, 10, Bpp8(255));
  doc->LayerAt(layer8)->Image8().PixelSet(11, 10, Bpp8(128));
  doc->SetActive(layer8);
  // 10.9 still belongs to pixel 10, so this must read 255 and not the 128 beside it.
  Pointer(10.9, 10.2);
  std::wstring text = CMangaCaption::Color(hub);
  EXPECT_EQ(text.substr(text.find(L"8bpp")), L"8bpp Layer Density ( 255 / 100% )");
  Pointer(11, 10);
  text = CMangaCaption::Color(hub);
  // 128 / 255 is 50.2%, shown as 50%.
  EXPECT_EQ(text.substr(text.find(L"8bpp")), L"8bpp Layer Density ( 128 / 50% )");

  doc->SetActive(layer1);
  EXPECT_NE(CMangaCaption::Color(hub).find(L"1bpp Layer Density ( 0 )"), std::wstring::npos);

  doc->SetActive(layerVector);
  Pointer(200, 200);
  // Equality on the whole text: a vector layer adds no part of its own after the merged colour.
  EXPECT_EQ(CMangaCaption::Color(hub), merged);
}

TEST_F(CaptionTest, TheLastApplyingHintWins) {
  MangaTool().SetBrushNormal();
  control.stroke.SetInfo(&control.normalBrush);
  EXPECT_EQ(CMangaCaption::Default(hub),
            L"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, Alt, and drag");
  // From here the conditions pile up without being undone, so each result shows which hint
  // outranks the ones before: rotation over the brush hint, the lock over rotation, and transform
  // mode blanks them all.
  view.info->SetRot(Rad(30));
  EXPECT_EQ(CMangaCaption::Default(hub), L"[While Displaying the Rotation] Release the rotation display by double-click. ");
  doc->LayerAt(layer32)->SetLocked(true);
  EXPECT_EQ(CMangaCaption::Default(hub), L"Cannot edit because the layer is locked");
  view.floating->transformMode = true;
  EXPECT_EQ(CMangaCaption::Default(hub), L"");
  view.floating->transformMode = false;
  doc->LayerAt(layer32)->SetLocked(false);
  view.info->SetRot(0);

  MangaTool().SetMove();
  EXPECT_EQ(CMangaCaption::Default(hub),
            L"Restrict the move direction by holding down the Shift key.  Partial move within the selected area, Copy "
            L"with the Ctrl key.");
  // On a vector layer the move hint loses its partial move and copy parts.
  doc->SetActive(layerVector);
  EXPECT_EQ(CMangaCaption::Default(hub), L"Restrict the move direction with the Shift key");
  MangaTool().SetSelectRect();
  EXPECT_EQ(CMangaCaption::Default(hub), L"Add with holding down Shift, Delete with holding down Ctrl");
}

// Inside a locked folder a layer is as locked as by its own flag, and the
// hint says why an edit does nothing there; a tool that does not edit keeps
// its own hint.
TEST_F(CaptionTest, ALockedFolderGivesItsLayersTheLockedHint) {
  const std::wstring locked = L"Cannot edit because the layer is locked";
  int at = -1;
  CMangaLayer* folder = doc->AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  doc->LayerAt(layer32)->SetParentID(folder->ID());
  // Selected again after the folder was added, so the test does not depend on which layer that
  // call leaves active.
  doc->SetActive(layer32);
  MangaTool().SetBrushNormal();
  control.stroke.SetInfo(&control.normalBrush);
  // Being in a folder is not enough; the hint must wait for the folder's lock.
  EXPECT_NE(CMangaCaption::Default(hub), locked);
  folder->SetLocked(true);
  EXPECT_EQ(CMangaCaption::Default(hub), locked);
  MangaTool().SetSelectRect();
  EXPECT_EQ(CMangaCaption::Default(hub), L"Add with holding down Shift, Delete with holding down Ctrl");
}

// The bucket's protection hint names black pixels of the picture; off the
// canvas there are none to protect.
TEST_F(CaptionTest, TheProtectionHintOnlyOverBlackOfThePicture) {
  const std::wstring protect =
      L"[Protection] An area filled with black is protected. (Temporarily invalid with the Ctrl key)";
  MangaTool().SetFillBucket();
  control.bucketProtect = true;
  doc->LayerAt(layer32)->Image32().PixelSet(100, 100, Bpp32(0xff000000u));
  // The pixel was written straight into the layer's image, so cached picture data has to be
  // dropped before the caption looks at it.
  doc->ClearCache();
  const struct {
    double x, y;
    bool shown;
  } cases[] = {{100.5, 100.5, true}, {50.5, 50.5, false}, {-3, 50.5, false}, {50.5, kSide + 2, false}};
  for (const auto& c : cases) {
    Pointer(c.x, c.y);
    // Compares for equality with the protection hint only, because another hint may stand there
    // when it is absent.
    EXPECT_EQ(CMangaCaption::Default(hub) == protect, c.shown) << c.x << ", " << c.y;
  }
}

TEST_F(CaptionTest, ZoomKeysAppendTheDragDirection) {
  view.SetCursorInside(true);
  MangaTool().SetSelectRect();
  Press(platform::VK_SPACE);
  Press(platform::VK_CONTROL);
  system.dragZoomDir = 0;
  EXPECT_EQ(CMangaCaption::Default(hub), L"Click to ZoomIn, Upper/Lower drag to ZoomIn/Out");
  // Alt joins Space and Ctrl, which are still held, and turns zooming in into zooming out.
  Press(platform::VK_MENU);
  system.dragZoomDir = 1;
  EXPECT_EQ(CMangaCaption::Default(hub), L"Click to ZoomOut, Left/Right drag to ZoomIn/Out");
  // A direction outside the known ones appends nothing, so the text ends after the comma.
  system.dragZoomDir = 5;
  EXPECT_EQ(CMangaCaption::Default(hub), L"Click to ZoomOut, ");
}

TEST_F(CaptionTest, OffsetIsEmptyUntilSomethingMoves) {
  EXPECT_EQ(CMangaCaption::Offset(hub), L"");
  Mouse().movingSelection = true;
  Mouse().pressImageX = 10;
  Mouse().pressImageY = 10;
  // Distances are rounded to the nearest pixel, unlike positions: 14.6 - 10 = 4.6 gives 5 and 7.4
  // - 10 = -2.6 gives -3. Cutting would give 4 and -2.
  Pointer(14.6, 7.4);
  EXPECT_EQ(CMangaCaption::Offset(hub), L"Move Distance ( 5, -3 )");
}

TEST_F(CaptionTest, ADocumentWithoutLayersKeepsToTheCoordinates) {
  CMangaEngine empty(&align, &system);
  // The view must be handed back to doc before this local engine goes out of scope, which the last
  // line of the test does.
  view.Initialize(&empty);
  ASSERT_EQ(empty.ActiveLayer(), nullptr);
  // A part move and the move tool would normally lead to an offset and a hint; without an active
  // layer both stay empty.
  Mouse().movingPart = true;
  MangaTool().SetMove();
  EXPECT_EQ(CMangaCaption::Default(hub), L"");
  EXPECT_EQ(CMangaCaption::Offset(hub), L"");
  EXPECT_EQ(CMangaCaption::Color(hub).find(L"Layer"), std::wstring::npos);
  Drag(0, 0, 3, 4);
  EXPECT_EQ(CMangaCaption::Coord(hub), L"Position ( 3, 4 )");
  hub.OnMouseMove(&display, buttonLeft, 10, 10, 1.0);  // sets the captions
  view.Initialize(doc.get());
}

}  // namespace
}  // namespace neet
