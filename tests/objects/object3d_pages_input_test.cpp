// The 3D scene editor's pages and input driven as the user does: typing
// sizes, the arrows, templates, bars and the camera page, the wheel over a
// focused box, the mode keys while OK has the focus, and a double click that
// opens the property dialog.
#include "engine/base/geometry.h"
#include "tests/windows/shell_fixture.h"

#include "app/objects/form_object3d.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <fstream>

#include "app/lang/translators.h"
#include "app/objects/form_object3d_property.h"
#include "app/objects/scene_editor_model.h"
#include "app/registry/window_registry.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/set_text_if_changed.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"
#include "tests/support/language_scope.h"

namespace object3d_pages_input_test {

void Mouse(QWidget* target, QEvent::Type type, int x, int y) {
  const QPointF local(x, y);
  const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, local, target->mapToGlobal(local), changed, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void Wheel(QWidget* target, int delta) {
  const QPointF local(5, 5);
  QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Types into an edit as the user does, each key pressed and released.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class PagesTest : public ::testing::Test {
 protected:
  PagesTest() {
    shell.document = &document;
    FormObject3D = &editor;
    FormObject3DProperty = &property;
    editor.ObjectRect = neet::NRECT(0, 0, 400, 300);
    editor.InitScene();
    editor.show();
    QApplication::processEvents();
  }
  ~PagesTest() override {
    editor.hide();
    platform::ModalDialog::SetModalAnswer(nullptr);
    platform::ClearKeyState();
    FormObject3D = nullptr;
    FormObject3DProperty = nullptr;
  }

  neet::LanguageScope english{1};
  window_test::FakeDocument document;
  window_test::FakeShell shell;
  window_test::AnsweringServices services;
  window_test::Installed installed{shell, services};
  TFormObject3DProperty property;
  TFormObject3D editor;
};

TEST(SetTextIfChanged, EqualTextKeepsTheCaret) {
  QLineEdit edit(QStringLiteral("12.5"));
  edit.setCursorPosition(2);
  EXPECT_FALSE(platform::SetTextIfChanged(&edit, QStringLiteral("12.5")));
  EXPECT_EQ(edit.cursorPosition(), 2);
  EXPECT_TRUE(platform::SetTextIfChanged(&edit, QStringLiteral("13")));
  EXPECT_EQ(edit.text(), QStringLiteral("13"));
}

TEST_F(PagesTest, TypingASizeKeepsThePointAndTheCaret) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  QLineEdit* x = editor.Edit("EditBoxX");
  Type(x, QStringLiteral("12."));
  EXPECT_EQ(box->boxWidth, 12);
  EXPECT_EQ(x->text(), QStringLiteral("12."));
  QTest::keyClicks(x, QStringLiteral("5"));
  EXPECT_EQ(box->boxWidth, 12.5);
  EXPECT_EQ(x->text(), QStringLiteral("12.5"));
  EXPECT_EQ(x->cursorPosition(), 4);
  // Not a number: nothing from that box on is stored.
  Type(editor.Edit("EditBoxY"), QStringLiteral("a"));
  EXPECT_EQ(box->boxHeight, 100);
}

TEST_F(PagesTest, CubeRuleAndArrows) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  box->divlong = 3;
  editor.UpdateControl();
  EXPECT_EQ(box->divlong, 1);
  EXPECT_FALSE(editor.Edit("EditBoxDivLong")->isEnabled());
  Type(editor.Edit("EditBoxX"), QStringLiteral("120"));
  EXPECT_TRUE(editor.Edit("EditBoxDivLong")->isEnabled());
  EXPECT_EQ(box->divlong, 1);

  platform::UpDown* up = editor.UpDown("UpDownBoxDivShort");
  up->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(box->divshort, 2);
  up->Step(platform::UpDown::Button::Prev);
  up->Step(platform::UpDown::Button::Prev);
  EXPECT_EQ(box->divshort, 1);
  EXPECT_EQ(editor.Edit("EditBoxDivShort")->text(), QStringLiteral("1"));
}

TEST_F(PagesTest, PlaneTemplatesAndCellLabels) {
  ASSERT_TRUE(editor.List().Active()->IsStage());
  QComboBox* templates = editor.ComboBoxPlaneTemplate();
  templates->setCurrentIndex(1);
  Q_EMIT templates->activated(1);
  const neet::CObject3D* stage = editor.List().Active();
  EXPECT_EQ(stage->planeWidth, 364);
  EXPECT_EQ(stage->planeDepth, 273);
  EXPECT_EQ(stage->divlong, 4);
  EXPECT_EQ(stage->divshort, 3);
  EXPECT_TRUE(stage->IsStage());
  EXPECT_EQ(editor.Label("LabelPlaneLongValue")->text(), QStringLiteral("91 cm"));
  EXPECT_EQ(editor.Label("LabelPlaneShortValue")->text(), QStringLiteral("91 cm"));
  EXPECT_EQ(templates->currentIndex(), -1);

  // A division typed as 0 shows no cell instead of dividing by it; a huge one
  // is kept within what the renderer draws.
  Type(editor.Edit("EditPlaneDivShort"), QStringLiteral("0"));
  EXPECT_EQ(editor.Label("LabelPlaneShortValue")->text(), QString());
  Type(editor.Edit("EditPlaneDivLong"), QStringLiteral("1000000000"));
  EXPECT_LE(stage->divlong, 1024);
  editor.UpdateView();

  // A square plane has no long-side label.
  templates->setCurrentIndex(3);
  Q_EMIT templates->activated(3);
  EXPECT_EQ(editor.Label("LabelPlaneLongValue")->text(), QString());
}

TEST_F(PagesTest, RoofBarAndStairwaySteps) {
  editor.AddRoof();
  neet::CObject3D* roof = editor.List().Active();
  editor.TrackBarRoofCenter()->SetPosition(30);
  EXPECT_DOUBLE_EQ(roof->roofRidge, 0.3);
  EXPECT_EQ(editor.Label("LabelRoofCenterValue")->text(), QStringLiteral("0.3"));
  // Typing a size refills the page: the bar stays where it was put (29 per
  // cent is kept as 0.29, which × 100 falls just short of 29).
  for (int percent : {29, 57, 58}) {
    editor.TrackBarRoofCenter()->SetPosition(percent);
    Type(editor.Edit("EditRoofX"), QStringLiteral("120"));
    EXPECT_EQ(editor.TrackBarRoofCenter()->Position(), percent);
    EXPECT_DOUBLE_EQ(roof->roofRidge, percent / 100.0);
  }

  editor.AddStairway();
  neet::CObject3D* stairs = editor.List().Active();
  EXPECT_EQ(editor.Edit("EditStairwayStep")->text(), QStringLiteral("5"));
  Type(editor.Edit("EditStairwayStep"), QStringLiteral("1000000000"));
  EXPECT_LE(stairs->steps, 1024);
  Type(editor.Edit("EditStairwayStep"), QStringLiteral("-5"));
  EXPECT_GE(stairs->steps, 0);
  editor.UpdateView();
}

TEST_F(PagesTest, ChoosingARoofKeepsItsOwnDivisions) {
  editor.AddRoof();
  neet::CObject3D* first = editor.List().Active();
  Type(editor.Edit("EditRoofDivLong"), QStringLiteral("3"));
  Type(editor.Edit("EditRoofDivShort"), QStringLiteral("2"));
  ASSERT_EQ(first->divlong, 3);
  editor.AddRoof();
  neet::CObject3D* second = editor.List().Active();
  editor.TrackBarRoofCenter()->SetPosition(30);
  ASSERT_EQ(second->divlong, 1);

  // Each roof chosen in the list keeps its divisions; the page shows them.
  QWidget* s = editor.FormSurface();
  const int x = editor.ViewWidth() + 60;
  const int rowOfFirst = editor.ListView().top + 60;
  Mouse(s, QEvent::MouseMove, x, rowOfFirst);
  Mouse(s, QEvent::MouseButtonPress, x, rowOfFirst);
  Mouse(s, QEvent::MouseButtonRelease, x, rowOfFirst);
  ASSERT_EQ(editor.List().Active(), first);
  EXPECT_EQ(first->divlong, 3);
  EXPECT_EQ(first->divshort, 2);
  EXPECT_DOUBLE_EQ(first->roofRidge, 0.5);
  EXPECT_EQ(editor.Edit("EditRoofDivLong")->text(), QStringLiteral("3"));
  editor.List().SelectOnly(2);
  editor.UpdateControl();
  EXPECT_EQ(second->divlong, 1);
  EXPECT_EQ(second->divshort, 1);
  EXPECT_DOUBLE_EQ(second->roofRidge, 0.3);
}

TEST_F(PagesTest, CameraPageAndUpdate) {
  editor.SaveCamera();
  editor.Scene().distance = 400;
  editor.SaveCamera();
  neet::CObject3D* second = editor.List().Active();
  EXPECT_FALSE(editor.ButtonCameraUpdate()->isEnabled());
  EXPECT_TRUE(editor.CheckBoxDefaultCamera()->isEnabled());
  editor.TrackBarCameraAngle()->SetPosition(60);
  EXPECT_EQ(editor.Scene().viewAngle, 60);
  EXPECT_EQ(editor.Label("LabelCameraAngleValue")->text(), QStringLiteral("60 deg"));
  EXPECT_TRUE(editor.ButtonCameraUpdate()->isEnabled());
  QTest::mouseClick(editor.ButtonCameraUpdate(), Qt::LeftButton);
  EXPECT_EQ(second->camera.angle, 60);
  EXPECT_FALSE(editor.ButtonCameraUpdate()->isEnabled());

  // Checking the second camera's box makes it the only default camera.
  editor.CheckBoxDefaultCamera()->setChecked(true);
  EXPECT_TRUE(second->defaultCamera);
  EXPECT_FALSE(editor.List().at(1)->defaultCamera);
  EXPECT_FALSE(editor.CheckBoxDefaultCamera()->isEnabled());
}

// Clicking the current camera's row again takes the view back to that
// camera: its page must show the camera's angle and roll again, or the next
// touch of a bar would put the abandoned angle back into the view.
TEST_F(PagesTest, ClickingTheCurrentCameraRowAgainShowsItsView) {
  editor.SaveCamera();
  const neet::CObject3D* camera = editor.List().Active();
  editor.TrackBarCameraAngle()->SetPosition(60);
  editor.TrackBarCameraRot()->SetPosition(30);
  ASSERT_EQ(editor.Scene().viewAngle, 60);
  ASSERT_TRUE(editor.ButtonCameraUpdate()->isEnabled());
  // The camera is the top row (the stage below it).
  QWidget* s = editor.FormSurface();
  const int x = editor.ViewWidth() + 60;
  const int y = editor.ListView().top + 10;
  Mouse(s, QEvent::MouseMove, x, y);
  Mouse(s, QEvent::MouseButtonPress, x, y);
  Mouse(s, QEvent::MouseButtonRelease, x, y);
  ASSERT_EQ(editor.List().Active(), camera);
  EXPECT_EQ(editor.Scene().viewAngle, 90);
  EXPECT_EQ(editor.TrackBarCameraAngle()->Position(), 90);
  EXPECT_EQ(editor.TrackBarCameraRot()->Position(), 0);
  EXPECT_EQ(editor.Label("LabelCameraAngleValue")->text(), QStringLiteral("90 deg"));
  EXPECT_EQ(editor.Label("LabelCameraRotValue")->text(), QStringLiteral("0 deg"));
  EXPECT_FALSE(editor.ButtonCameraUpdate()->isEnabled());
  // Turning the roll now changes the roll alone.
  editor.TrackBarCameraRot()->SetPosition(10);
  EXPECT_EQ(editor.Scene().viewAngle, 90);
  EXPECT_NEAR(neet::Deg(editor.Scene().roll), 10, 1e-9);
}

TEST_F(PagesTest, MeshSizesKeepProportions) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("b.obj")).toStdString();
  std::ofstream(path) << "v 0 0 0\nv 2 0 0\nv 2 4 0\nv 0 4 1\nf 1 2 3 4\n";
  ASSERT_TRUE(editor.AddModelFile(std::wstring(path.begin(), path.end())));
  const neet::CObject3D* mesh = editor.List().Active();
  Type(editor.Edit("EditObjY"), QStringLiteral("60"));
  EXPECT_DOUBLE_EQ(mesh->meshSize[0], 30);
  EXPECT_DOUBLE_EQ(mesh->meshSize[1], 60);
  EXPECT_DOUBLE_EQ(mesh->meshSize[2], 15);
  EXPECT_EQ(editor.Edit("EditObjZ")->text(), QStringLiteral("15"));
  editor.CheckBoxObjAspect()->setChecked(false);
  Type(editor.Edit("EditObjX"), QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(mesh->meshSize[0], 10);
  EXPECT_DOUBLE_EQ(mesh->meshSize[1], 60);
}

TEST_F(PagesTest, MeshSizesTheBoxesRoundStayExact) {
  // A pole 1 × 300 × 1 stands 0.1 cm thick; a block 2 × 7 × 3 gets sizes of
  // many decimals. The boxes show a tenth of a centimetre.
  QTemporaryDir dir;
  const std::pair<const char*, double> models[] = {{"pole", 300}, {"block", 7}};
  for (const auto& [name, height] : models) {
    SCOPED_TRACE(name);
    const double depth = height == 7 ? 3 : 1, width = height == 7 ? 2 : 1;
    const std::string path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".obj")).toStdString();
    std::ofstream(path) << "v 0 0 0\nv " << width << " 0 0\nv " << width << " " << height << " 0\nv 0 " << height
                        << " " << depth << "\nf 1 2 3 4\n";
    ASSERT_TRUE(editor.AddModelFile(std::wstring(path.begin(), path.end())));
    const neet::CObject3D* mesh = editor.List().Active();
    // Keeping the proportions: the two other sizes follow exactly.
    editor.CheckBoxObjAspect()->setChecked(true);
    Type(editor.Edit("EditObjY"), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(mesh->meshSize[0], 3 * width / height);
    EXPECT_DOUBLE_EQ(mesh->meshSize[2], 3 * depth / height);
    // Free sizes: the boxes left alone keep their sizes.
    editor.CheckBoxObjAspect()->setChecked(false);
    Type(editor.Edit("EditObjY"), QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(mesh->meshSize[0], 3 * width / height);
    EXPECT_DOUBLE_EQ(mesh->meshSize[1], 40);
    EXPECT_DOUBLE_EQ(mesh->meshSize[2], 3 * depth / height);
  }
}

TEST_F(PagesTest, WheelOverAFocusedBoxZooms) {
  editor.AddBox();
  QLineEdit* x = editor.Edit("EditBoxX");
  x->setFocus();
  ASSERT_EQ(editor.Scene().distance, 600);
  Wheel(x, -120);
  EXPECT_EQ(editor.Scene().distance, 580);
  EXPECT_EQ(x->text(), QStringLiteral("100"));
  // Up from 580 steps by the 400-600 band's 15.
  Wheel(editor.FormSurface(), 120);
  EXPECT_EQ(editor.Scene().distance, 595);
  EXPECT_TRUE(editor.View().changed);
}

TEST_F(PagesTest, ModeKeysWhileOkHasTheFocus) {
  editor.BitBtnOk()->setFocus();
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_2);
  EXPECT_EQ(editor.View().mode, 1);
  EXPECT_EQ(editor.StatusText(), QStringLiteral("[Move Object] Move an active object"));
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_3, Qt::KeypadModifier);
  EXPECT_EQ(editor.View().mode, 2);
  EXPECT_TRUE(editor.isVisible());
  // A digit typed into an edit stays there.
  editor.AddBox();
  Type(editor.Edit("EditBoxX"), QStringLiteral("1"));
  EXPECT_EQ(editor.View().mode, 2);
  EXPECT_EQ(editor.Edit("EditBoxX")->text(), QStringLiteral("1"));
}

TEST_F(PagesTest, KeysZoomAndTurnWhileOkHasTheFocus) {
  editor.AddBox();
  const neet::CObject3D* box = editor.List().Active();
  QPushButton* ok = editor.BitBtnOk();
  ok->setFocus();
  // Steps by the distance: 20 from 600 cm, 15 below it.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double distance;
  } zooms[] = {
      {Qt::Key_PageUp, Qt::NoModifier, 580},    {Qt::Key_PageDown, Qt::NoModifier, 595},
      {Qt::Key_Plus, Qt::KeypadModifier, 580},  {Qt::Key_Minus, Qt::KeypadModifier, 595},
      {Qt::Key_Equal, Qt::NoModifier, 580},     {Qt::Key_Minus, Qt::NoModifier, 595},
  };
  for (const auto& z : zooms) {
    SCOPED_TRACE(z.key);
    QTest::keyClick(ok, z.key, z.modifiers);
    EXPECT_EQ(editor.Scene().distance, z.distance);
  }
  EXPECT_FALSE(editor.View().changed);

  // Arrows turn only in rotate mode, to the next multiple of 15 degrees.
  QTest::keyClick(ok, Qt::Key_Up);
  EXPECT_EQ(box->rx, 0);
  QTest::keyClick(ok, Qt::Key_3);
  const struct {
    Qt::Key key;
    int rx, ry;
  } turns[] = {{Qt::Key_Up, 15, 0}, {Qt::Key_Up, 30, 0}, {Qt::Key_Down, 15, 0}, {Qt::Key_Left, 15, -15},
               {Qt::Key_Right, 15, 0}, {Qt::Key_Right, 15, 15}};
  for (const auto& t : turns) {
    SCOPED_TRACE(t.key);
    QTest::keyClick(ok, t.key);
    EXPECT_NEAR(neet::Deg(box->rx), t.rx, 1e-9);
    EXPECT_NEAR(neet::Deg(box->ry), t.ry, 1e-9);
  }
  EXPECT_EQ(editor.focusWidget(), ok);
}

// The zoom and turn keys report what they did where the wheel and the bars
// do: the camera line's distance, the turn readout and the Update button.
TEST_F(PagesTest, ZoomAndTurnKeysRefreshTheStatusAndTheUpdateButton) {
  QWidget* s = editor.FormSurface();
  QPushButton* ok = editor.BitBtnOk();
  ok->setFocus();
  Mouse(s, QEvent::MouseMove, 200, 200);
  ASSERT_EQ(editor.StatusText(), QStringLiteral("Distance: 600 cm / Rotate Angle: 0 deg "));
  QTest::keyClick(ok, Qt::Key_PageUp);
  EXPECT_EQ(editor.StatusText(), QStringLiteral("Distance: 580 cm / Rotate Angle: 0 deg "));

  // A saved camera: a zoom key leaves the view unlike it, so it can be
  // stored again.
  editor.SaveCamera();
  ASSERT_FALSE(editor.ButtonCameraUpdate()->isEnabled());
  QTest::keyClick(ok, Qt::Key_PageDown);
  EXPECT_TRUE(editor.ButtonCameraUpdate()->isEnabled());

  // The turn readout after a bar drag follows the arrow keys.
  editor.AddBox();
  const neet::CObject3D* box = editor.List().Active();
  QTest::keyClick(ok, Qt::Key_3);
  const int middle = editor.ViewWidth() - 210 + 90;
  Mouse(s, QEvent::MouseMove, middle, 20);
  Mouse(s, QEvent::MouseButtonPress, middle, 20);
  Mouse(s, QEvent::MouseMove, middle - 15, 20);
  Mouse(s, QEvent::MouseButtonRelease, middle - 15, 20);
  ASSERT_NEAR(neet::Deg(box->ry), 30, 1e-9);
  QTest::keyClick(ok, Qt::Key_Right);
  QTest::keyClick(ok, Qt::Key_Up);
  EXPECT_EQ(editor.StatusText(), QStringLiteral("Rotate: 45 deg / Back/Forth Tilt: 15 deg / Left/Right Tilt: 0 deg "
                                                "(Right-click to reset)"));
  // A key that changes nothing keeps the text.
  QTest::keyClick(ok, Qt::Key_A);
  EXPECT_TRUE(editor.StatusText().startsWith(QStringLiteral("Rotate: 45 deg")));
}

TEST_F(PagesTest, ToolStripStatusCaptionAndCursor) {
  const int vw = editor.ViewWidth();
  QWidget* s = editor.FormSurface();
  Mouse(s, QEvent::MouseMove, vw + 30, 5);
  Mouse(s, QEvent::MouseButtonPress, vw + 30, 5);
  Mouse(s, QEvent::MouseButtonRelease, vw + 30, 5);
  EXPECT_EQ(editor.View().mode, 1);
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Object Op: Drag to move horizontal, RightDrag to move vertical"));
  Mouse(s, QEvent::MouseButtonPress, vw + 75, 5);
  Mouse(s, QEvent::MouseButtonRelease, vw + 75, 5);
  EXPECT_EQ(editor.View().mode, 1);

  // The stage cannot move: the "no" cursor, Alt the default, Space the hand.
  Mouse(s, QEvent::MouseMove, 100, 100);
  EXPECT_EQ(editor.CursorShape(), Qt::ForbiddenCursor);
  platform::SetKeyDown(platform::VK_MENU, true);
  editor.UpdateCursor();
  EXPECT_EQ(editor.CursorShape(), Qt::PointingHandCursor);
  platform::SetKeyDown(platform::VK_MENU, false);
  platform::SetKeyDown(platform::VK_SPACE, true);
  platform::SetKeyDown(platform::VK_CONTROL, true);
  editor.UpdateCursor();
  EXPECT_TRUE(editor.ZoomCursor());
  platform::ClearKeyState();

  // Dragging the stage in move mode says it cannot move.
  Mouse(s, QEvent::MouseButtonPress, 100, 100);
  Mouse(s, QEvent::MouseMove, 140, 110);
  EXPECT_EQ(editor.StatusText(), QStringLiteral("Cannot move/rotate the stage"));
  Mouse(s, QEvent::MouseButtonRelease, 140, 110);
  EXPECT_FALSE(editor.Pressed());

  // Select mode: the camera line.
  editor.View().mode = 0;
  Mouse(s, QEvent::MouseMove, 120, 120);
  EXPECT_EQ(editor.StatusText(), QStringLiteral("Distance: 600 cm / Rotate Angle: 0 deg "));
}

TEST_F(PagesTest, LeavingTheSurfaceKeepsTheStatusAndClearsTheHoveredRow) {
  QWidget* s = editor.FormSurface();
  const int x = editor.ViewWidth() + 5;
  Mouse(s, QEvent::MouseMove, x, 5);
  Mouse(s, QEvent::MouseButtonPress, x, 5);
  Mouse(s, QEvent::MouseButtonRelease, x, 5);
  const QString select = QStringLiteral("[Select Object] Select to click an object");
  ASSERT_EQ(editor.StatusText(), select);
  Mouse(s, QEvent::MouseMove, editor.ViewWidth() + 60, editor.ListView().top + 10);
  ASSERT_NE(editor.ListView().Hover(), -1);
  // Onto the page control, say.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(s, &leave);
  EXPECT_EQ(editor.StatusText(), select);
  EXPECT_EQ(editor.ListView().Hover(), -1);
}

TEST_F(PagesTest, DoubleClickOpensThePropertiesAndEndsTheDrag) {
  editor.AddBox();
  const int x = editor.ViewWidth() + 60;
  const int y = editor.ListView().top + 10;
  int opened = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d == &property) ++opened;
    return platform::kModalCancel;
  });
  QWidget* s = editor.FormSurface();
  Mouse(s, QEvent::MouseMove, x, y);
  Mouse(s, QEvent::MouseButtonPress, x, y);
  Mouse(s, QEvent::MouseButtonRelease, x, y);
  Mouse(s, QEvent::MouseButtonDblClick, x, y);
  Mouse(s, QEvent::MouseButtonRelease, x, y);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(editor.Pressed());
  EXPECT_EQ(editor.ListView().DragFrom(), -1);
  Mouse(s, QEvent::MouseMove, x, y + 60);
  EXPECT_EQ(editor.ListView().DragPos(), -1);
}

TEST_F(PagesTest, TurnBarsReadOutTheDegreesTheyShow) {
  editor.AddBox();
  const neet::CObject3D* box = editor.List().Active();
  QWidget* s = editor.FormSurface();
  // Rotate mode from the tool strip.
  Mouse(s, QEvent::MouseMove, editor.ViewWidth() + 50, 5);
  Mouse(s, QEvent::MouseButtonPress, editor.ViewWidth() + 50, 5);
  Mouse(s, QEvent::MouseButtonRelease, editor.ViewWidth() + 50, 5);
  ASSERT_EQ(editor.View().mode, 2);
  // The vertical-axis bar spans 180 pixels for -180..180 degrees, 0 in its
  // middle; every bar position is a whole number of degrees.
  const int middle = editor.ViewWidth() - 210 + 90;
  for (int degrees : {30, 26, -26, 98, -122}) {
    SCOPED_TRACE(degrees);
    const int x = middle - degrees / 2;
    Mouse(s, QEvent::MouseMove, middle, 20);
    Mouse(s, QEvent::MouseButtonPress, middle, 20);
    Mouse(s, QEvent::MouseMove, x, 20);
    const QString line = QStringLiteral("Rotate: %1 deg / Back/Forth Tilt: 0 deg / Left/Right Tilt: 0 deg "
                                        "(Right-click to reset)")
                             .arg(degrees);
    EXPECT_EQ(editor.StatusText(), line);
    Mouse(s, QEvent::MouseButtonRelease, x, 20);
    EXPECT_EQ(editor.StatusText(), line);
    EXPECT_NEAR(neet::Deg(box->ry), degrees, 1e-9);
  }
}

TEST_F(PagesTest, ARowDroppedOverTheViewStaysWhereItWas) {
  editor.AddBox();
  editor.AddBox();
  const auto order = [this] {
    std::wstring names;
    for (int i = 0; i < editor.List().count(); ++i) names += editor.List().at(i)->name + L",";
    return names;
  };
  const std::wstring before = order();
  const int x = editor.ViewWidth() + 60;
  const int top = editor.ListView().top;
  QWidget* s = editor.FormSurface();
  // The top row (Box2) dragged down past Box1 and released over the view.
  Mouse(s, QEvent::MouseMove, x, top + 20);
  Mouse(s, QEvent::MouseButtonPress, x, top + 20);
  Mouse(s, QEvent::MouseMove, x, top + 90);
  ASSERT_NE(editor.ListView().DragPos(), -1);
  Mouse(s, QEvent::MouseMove, 100, top + 90);
  Mouse(s, QEvent::MouseButtonRelease, 100, top + 90);
  EXPECT_EQ(order(), before);
  EXPECT_EQ(editor.ListView().DragFrom(), -1);

  // Back over the list no row follows the pointer, and a press that shows or
  // hides a row moves none, however far it slides.
  Mouse(s, QEvent::MouseMove, x, top + 90);
  EXPECT_EQ(editor.ListView().DragPos(), -1);
  const int column = editor.ViewWidth() + 5;
  Mouse(s, QEvent::MouseMove, column, top + 100);
  Mouse(s, QEvent::MouseButtonPress, column, top + 100);
  Mouse(s, QEvent::MouseMove, column, top + 60);
  Mouse(s, QEvent::MouseButtonRelease, column, top + 60);
  EXPECT_EQ(order(), before);
  EXPECT_FALSE(editor.List().at(0)->visible);
}

TEST_F(PagesTest, SpaceNeverPressesOkAndTabLeavesIt) {
  editor.BitBtnOk()->setFocus();
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_Space);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.ModalResult(), platform::kModalNone);
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_Tab);
  EXPECT_NE(editor.focusWidget(), editor.BitBtnOk());
  EXPECT_EQ(editor.View().mode, 0);
}

}  // namespace

namespace object3d_pages_input_test {

// True when a box shows the start of its text: going to its start scrolls
// nothing.
bool ShowsItsStart(QLineEdit* edit) {
  const QImage shown = edit->grab().toImage();
  const int caret = edit->cursorPosition();
  edit->home(false);
  const bool same = edit->grab().toImage() == shown;
  edit->setCursorPosition(caret);
  return same;
}

// A number longer than its narrow box shows its first digits and its sign,
// as the box the user is not typing in: scrolled to its end it would read
// 3970.1 for 8970.1, or 1234.5 for -1234.5.
TEST_F(PagesTest, LongNumbersShowTheirStart) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  box->SetBox(12345.67, 100, 100);
  box->position = neet::CVector3(-1234.5, 0, 100000.5);
  editor.UpdateControl();
  QApplication::processEvents();
  QLineEdit* x = editor.Edit("EditBoxX");
  ASSERT_EQ(x->text(), QStringLiteral("12345.67"));
  EXPECT_TRUE(ShowsItsStart(x));

  // Typing into one box keeps that box's caret where the user has it.
  Type(editor.Edit("EditBoxY"), QStringLiteral("123456.5"));
  EXPECT_EQ(editor.Edit("EditBoxY")->cursorPosition(), 8);

  property.GetProperty(box);
  property.show();
  QApplication::processEvents();
  ASSERT_EQ(property.EditBoxX()->text(), QStringLiteral("-1234.5"));
  EXPECT_TRUE(ShowsItsStart(property.EditBoxX()));
  EXPECT_TRUE(ShowsItsStart(property.EditBoxZ()));
  property.hide();
}

}  // namespace object3d_pages_input_test

namespace object3d_pages_input_test {

// What a page shows of each of its controls stays on the page in every
// language, the widest value of a bar's label included, and at the designed
// font the side column keeps its designed size.
TEST_F(PagesTest, EveryPageShowsItsControlsWholeInEveryLanguage) {
  QTemporaryDir dir;
  const QString model = dir.filePath(QStringLiteral("m.obj"));
  std::ofstream(model.toStdString()) << "v 0 0 0\nv 1 0 0\nv 0 2 0\nf 1 2 3\n";
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    neet::LanguageScope scope(language);
    TFormObject3D e;
    FormObject3D = &e;
    if (language != 0) TranslateObject3D();
    e.ObjectRect = neet::NRECT(0, 0, 400, 300);
    e.InitScene();
    e.show();
    const std::function<void()> adds[] = {[&] { e.AddBox(); },  [&] { e.AddRoof(); },
                                          [&] { e.AddStairway(); }, [&] { e.SaveCamera(); },
                                          [&] { e.TrackBarCameraRot()->SetPosition(-180); },
                                          [&] { e.AddModelFile(model.toStdWString()); },
                                          // The stage's page: 364 x 273 in cells of 91 cm.
                                          [&] { e.List().SelectOnly(0); e.UpdateControl(); }};
    for (const auto& add : adds) {
      add();
      QApplication::processEvents();
      QWidget* page = e.PageControl()->currentWidget();
      for (QWidget* c : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A caption shows its text from its left edge; other controls
        // their whole rectangle.
        const bool text = qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c);
        const int right = text ? c->x() + std::min(c->width(), c->sizeHint().width()) : c->geometry().right() + 1;
        EXPECT_LE(right, page->width()) << page->objectName().toStdString() << " " << c->objectName().toStdString();
      }
    }
    EXPECT_EQ(e.PageWidth(), scene_editor::kPageWidth);
    EXPECT_EQ(e.PageHeight(), scene_editor::kPageHeight);
    e.hide();
  }
  FormObject3D = &editor;
}

}  // namespace object3d_pages_input_test
