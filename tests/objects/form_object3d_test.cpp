// The 3D scene editor driven headless over a small document: a new scene,
// the object and camera commands, models read from files, closing with and
// without edits to lose, the layout of small windows, and the property
// dialog.
#include "engine/base/geometry.h"
#include "engine/document/manga_vector.h"
#include "tests/files/vector_file_test_support.h"
#include "tests/windows/shell_fixture.h"

#include "app/objects/form_object3d.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <utility>

#include "app/objects/form_object3d_property.h"
#include "app/objects/scene_editor_model.h"
#include "app/registry/window_registry.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/language_scope.h"
#include "tests/support/pasted_names.h"

namespace {

void Mouse(QWidget* target, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF local(x, y);
  const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, local, target->mapToGlobal(local), changed, held, modifiers);
  QApplication::sendEvent(target, &event);
}

void Drag(QWidget* target, int x0, int y0, int x1, int y1) {
  Mouse(target, QEvent::MouseMove, x0, y0);
  Mouse(target, QEvent::MouseButtonPress, x0, y0);
  Mouse(target, QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
  Mouse(target, QEvent::MouseMove, x1, y1);
  Mouse(target, QEvent::MouseButtonRelease, x1, y1);
}

class FormObject3DTest : public ::testing::Test {
 protected:
  FormObject3DTest() {
    shell.document = &document;
    FormObject3D = &editor;
    FormObject3DProperty = &property;
    editor.ObjectRect = neet::NRECT(10, 20, 300, 200);
    editor.InitScene();
  }
  ~FormObject3DTest() override {
    platform::ModalDialog::SetModalAnswer(nullptr);
    platform::ClearKeyState();
    FormObject3D = nullptr;
    FormObject3DProperty = nullptr;
  }

  std::wstring WriteFile(const char* name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return std::wstring(path.begin(), path.end());
  }

  // The scene stored into a 3D object, and read back from its layer's file
  // into read.
  bool ThroughTheFile(neet::testing_vector::VectorLayer& read) {
    neet::testing_vector::VectorLayer saved;
    neet::CMangaVector& v = saved.Add();
    v.Set3D(L"scene");
    v.rect = neet::NRECT(0, 0, 400, 300);
    editor.SetStyle(&v);
    return neet::testing_vector::ReadXml(read.layer, neet::testing_vector::WriteXml(saved.layer));
  }

  neet::LanguageScope english{1};
  window_test::FakeDocument document;
  window_test::FakeShell shell;
  window_test::AnsweringServices services;
  window_test::Installed installed{shell, services};
  QTemporaryDir dir;
  TFormObject3DProperty property;
  TFormObject3D editor;
};

TEST_F(FormObject3DTest, NewSceneIsTheStageSeenFromTheDefaultCamera) {
  ASSERT_EQ(editor.List().count(), 1);
  const neet::CObject3D* stage = editor.List().Active();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->IsStage());
  EXPECT_EQ(stage->name, L"Stage");
  EXPECT_EQ(stage->planeWidth, 364);
  EXPECT_EQ(stage->planeDepth, 273);
  EXPECT_EQ(stage->divlong, 4);
  EXPECT_EQ(stage->divshort, 3);
  EXPECT_EQ(stage->color.a, 255);
  EXPECT_EQ(editor.Scene().distance, 600);
  EXPECT_NEAR(neet::Deg(editor.Scene().rotX), -30, 1e-9);
  EXPECT_EQ(editor.Scene().viewAngle, 90);
  EXPECT_EQ(editor.View().pictureSize.w, 300);
  EXPECT_EQ(editor.View().pictureSize.h, 200);
  EXPECT_EQ(editor.View().mode, 0);
  // The stage's page is the only tab.
  EXPECT_TRUE(editor.PageControl()->isTabVisible(editor.PageControl()->indexOf(editor.Page("TabSheetPlane"))));
  EXPECT_FALSE(editor.PageControl()->isTabVisible(editor.PageControl()->indexOf(editor.Page("TabSheetBox"))));

  // Selection tiles of no size: the aspect falls back instead of dividing by 0.
  editor.ObjectRect = neet::NRECT(0, 0, 0, 0);
  editor.InitScene();
  EXPECT_EQ(editor.View().pictureSize.w, 640);
  EXPECT_EQ(editor.View().pictureSize.h, 480);
}

TEST_F(FormObject3DTest, NamesCountOnAndConversionsKeepSizes) {
  editor.AddBox();
  editor.AddBox();
  editor.DeleteActive();
  editor.AddBox();
  std::vector<std::wstring> names;
  for (int i = 0; i < editor.List().count(); ++i) names.push_back(editor.List().at(i)->name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Stage", L"Box1", L"Box3"}));

  editor.AddPlane();
  EXPECT_EQ(editor.List().Active()->name, L"Plane1");
  editor.ConvertToBox();
  const neet::CObject3D* o = editor.List().Active();
  EXPECT_EQ(o->kind, neet::prim3DBox);
  EXPECT_EQ(o->boxWidth, 200);
  EXPECT_EQ(o->boxHeight, 1);
  EXPECT_EQ(o->boxDepth, 200);
  editor.ConvertToPlane();
  editor.ConvertToRoof();
  EXPECT_EQ(o->kind, neet::prim3DRoof);
  EXPECT_EQ(o->roofWidth, 200);
  EXPECT_EQ(o->roofHeight, 10);
  EXPECT_EQ(o->roofDepth, 200);
  EXPECT_EQ(o->roofRidge, 0.5);

  // The stage is never deleted or converted.
  editor.List().SelectOnly(0);
  editor.DeleteActive();
  editor.ConvertToBox();
  EXPECT_TRUE(editor.List().at(0)->IsStage());
  EXPECT_EQ(editor.List().count(), 4);

  // Counters from a damaged file: no name past the largest number, none
  // below zero.
  int32_t& boxes = editor.List().primitiveCount[neet::prim3DBox - 1];
  for (const auto& [stored, name] : {std::pair{INT32_MAX, L"Box2147483647"}, std::pair{-5, L"Box1"}}) {
    boxes = stored;
    editor.AddBox();
    EXPECT_EQ(editor.List().Active()->name, name);
  }
}

TEST_F(FormObject3DTest, DeletingHandsTheViewToTheNextCamera) {
  editor.Scene().distance = 300;
  editor.Scene().SetAim();
  editor.SaveCamera();
  EXPECT_EQ(editor.List().Active()->name, L"Camera1");
  EXPECT_TRUE(editor.List().Active()->defaultCamera);
  editor.AddBox();
  editor.ResetCamera();
  ASSERT_EQ(editor.Scene().distance, 600);
  editor.DeleteActive();
  ASSERT_EQ(editor.List().Active()->kind, neet::prim3DCamera);
  EXPECT_EQ(editor.Scene().distance, 300);
  // The default camera command goes back to it too.
  editor.ResetCamera();
  editor.DefaultCamera();
  EXPECT_EQ(editor.Scene().distance, 300);
}

TEST_F(FormObject3DTest, AFullListDisablesAndRefusesTheAdds) {
  while (editor.List().count() < neet::CObjects3DList::kMaxObjects)
    neet::SceneAddBox(editor.List(), neet::CObject3D::ColorDefault());
  editor.ObjectItemClick();
  for (const char* name :
       {"ObjectAddBoxItem", "ObjectAddPlaneItem", "ObjectAddRoofItem", "ObjectAddStairwayItem", "ObjectAddFileItem"})
    EXPECT_FALSE(editor.Item(name)->isEnabled()) << name;
  EXPECT_FALSE(editor.Item("ObjectDupItem")->isEnabled());
  editor.CameraItemClick();
  EXPECT_FALSE(editor.Item("CameraAddItem")->isEnabled());
  editor.AddBox();
  editor.AddRoof();
  editor.SaveCamera();
  editor.Duplicate();
  EXPECT_EQ(editor.List().count(), neet::CObjects3DList::kMaxObjects);
}

TEST_F(FormObject3DTest, MenuStateFollowsTheActiveObject) {
  editor.ObjectItemClick();
  EXPECT_FALSE(editor.Item("ObjectDeleteItem")->isEnabled());
  EXPECT_FALSE(editor.Item("ObjectConvertItem")->isEnabled());
  EXPECT_TRUE(editor.Item("ObjectAddBoxItem")->isEnabled());
  editor.AddPlane();
  editor.ObjectItemClick();
  EXPECT_TRUE(editor.Item("ObjectDeleteItem")->isEnabled());
  EXPECT_TRUE(editor.Item("ObjectConvertBoxItem")->isEnabled());
  EXPECT_FALSE(editor.Item("ObjectConvertPlaneItem")->isEnabled());
  EXPECT_FALSE(editor.Item("ObjectRotXItem")->isEnabled());
  editor.CameraItemClick();
  EXPECT_FALSE(editor.Item("CameraDefaultItem")->isEnabled());
  editor.SaveCamera();
  editor.CameraItemClick();
  EXPECT_TRUE(editor.Item("CameraDefaultItem")->isEnabled());
  editor.ObjectItemClick();
  EXPECT_FALSE(editor.Item("ObjectGroundItem")->isEnabled());
  EXPECT_FALSE(editor.Item("ObjectDupItem")->isEnabled());
}

TEST_F(FormObject3DTest, ModelsStandThirtyCentimetresTall) {
  const std::string tall = "# a block\r\nv\t0 0 0\r\nv 2\t0 0\r\nv 2 4 0\r\nv 0 4 1\r\nf 1 2 3\r\nf 1 3 4\r\n";
  const std::string mqo =
      "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nObject \"a\" {\r\n\tvertex 4 {\r\n\t\t0 0 0\r\n"
      "\t\t2 0 0\r\n\t\t2 4 0\r\n\t\t0 4 1\r\n\t}\r\n\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\nEof\r\n";
  struct Case {
    const char* file;
    std::string text;
    double x, y, z;
  };
  const Case cases[] = {
      {"block.obj", tall, 15, 30, 7.5},
      {"BLOCK2.OBJ", tall, 15, 30, 7.5},
      {"block.mqo", mqo, 15, 30, 7.5},
      // Flat: no height, the wider side is the 30 cm.
      {"flat.obj", "v 0 1 0\nv 2 1 0\nv 2 1 1\nf 1 2 3\n", 30, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int before = editor.List().count();
    ASSERT_TRUE(editor.AddModelFile(WriteFile(c.file, c.text)));
    ASSERT_EQ(editor.List().count(), before + 1);
    const neet::CObject3D* o = editor.List().Active();
    EXPECT_EQ(o->kind, neet::prim3DMesh);
    EXPECT_EQ(o->name, std::wstring(c.file, c.file + strlen(c.file)));
    EXPECT_DOUBLE_EQ(o->meshSize[0], c.x);
    EXPECT_DOUBLE_EQ(o->meshSize[1], c.y);
    EXPECT_DOUBLE_EQ(o->meshSize[2], c.z);
    EXPECT_EQ(o->color.a, 255);
    for (double s : o->meshScale) EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(o->position.y + o->meshBound[2] * o->meshScale[1], 0, 1e-9);
  }
  EXPECT_TRUE(services.messages.empty());

  const std::pair<const char*, std::string> refused[] = {
      {"notes.txt", tall},
      {"empty.obj", ""},
      {"points.obj", "v 0 0 0\nv 1 1 1\n"},
      {"broken.mqo", "Object {\r\n\tvertex 1 {\r\n\t\t0 0 x\r\n\t}\r\n}\r\n"},
      // Extents beyond every number: no size to give it.
      {"vast.obj", "v -1e308 0 0\nv 1e308 0 0\nv 0 1e308 1\nf 1 2 3\n"},
  };
  for (const auto& [file, text] : refused) {
    SCOPED_TRACE(file);
    services.messages.clear();
    const int before = editor.List().count();
    EXPECT_FALSE(editor.AddModelFile(WriteFile(file, text)));
    EXPECT_EQ(editor.List().count(), before);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find(L"Unsupported file format."), std::wstring::npos);
  }
}

// A model turned by 90 degrees keeps its look: its size boxes show the
// turned size, a typed height is the height it gets, and the document's file
// brings it back unstretched.
TEST_F(FormObject3DTest, TurnedModelsKeepTheirSizeThroughTheFile) {
  const std::wstring path = WriteFile("turned.obj", "v 0 0 0\nv 2 0 0\nv 2 4 0\nv 0 4 1\nf 1 2 3\nf 1 3 4\n");
  // Extents 2 x 4 x 1 at 7.5 cm a unit; the turned axes swap theirs.
  const struct {
    bool x, y, z;
    const char* sizes[3];
  } turns[] = {
      {true, false, false, {"15", "7.5", "30"}},
      {false, true, false, {"7.5", "30", "15"}},
      {false, false, true, {"30", "15", "7.5"}},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.sizes[0]);
    ASSERT_TRUE(editor.AddModelFile(path));
    editor.RotateMesh(t.x, t.y, t.z);
    const neet::CObject3D* o = editor.List().Active();
    const char* const boxes[3] = {"EditObjX", "EditObjY", "EditObjZ"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(editor.Edit(boxes[k])->text().toStdString(), t.sizes[k]) << k;
    const std::vector<double> scale(o->meshScale, o->meshScale + 3);

    neet::testing_vector::VectorLayer read;
    ASSERT_TRUE(ThroughTheFile(read));
    const neet::CObject3D* back = read.At(0).objects3D->at(editor.List().current());
    ASSERT_NE(back, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back->meshScale[k], scale[k], 1e-9) << k;
  }

  // A height typed for the turned model is the height it stands.
  editor.Edit("EditObjY")->setText(QStringLiteral("60"));
  editor.ObjSizeKeyUp(1);
  const neet::CObject3D* o = editor.List().Active();
  double b[6];
  o->vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_NEAR((b[3] - b[2]) * o->meshScale[1], 60, 1e-9);
  EXPECT_NEAR((b[1] - b[0]) * o->meshScale[0], 120, 1e-9);
}

TEST_F(FormObject3DTest, AddingFromTheFileDialog) {
  testing_support::FakeFileDialogs dialogs;
  dialogs.answers.push_back({true, {WriteFile("m.obj", "v 0 0 0\nv 1 0 0\nv 0 2 0\nf 1 2 3\n")}, 0});
  dialogs.answers.push_back({false, {}, 0});
  editor.Item("ObjectAddFileItem")->trigger();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].filter, L"3D-Model (*.obj;*.mqo)|*.obj;*.mqo|obj (*.obj)|*.obj|mqo (*.mqo)|*.mqo");
  EXPECT_EQ(editor.List().Active()->name, L"m.obj");
  editor.AddFromFile();
  EXPECT_EQ(editor.List().count(), 2);
}

TEST_F(FormObject3DTest, DragsMoveTheActiveObjectAndTheCamera) {
  editor.show();
  QApplication::processEvents();
  editor.AddBox();
  const neet::CObject3D* box = editor.List().Active();
  QWidget* s = editor.FormSurface();
  auto drag = [s](Qt::MouseButton button, int dx, int dy, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(s, QEvent::MouseMove, 200, 200, button, modifiers);
    Mouse(s, QEvent::MouseButtonPress, 200, 200, button, modifiers);
    Mouse(s, QEvent::MouseMove, 200 + dx, 200 + dy, button, modifiers);
    Mouse(s, QEvent::MouseButtonRelease, 200 + dx, 200 + dy, button, modifiers);
  };
  editor.View().mode = 1;
  const neet::CVector3 start = box->position;
  drag(Qt::LeftButton, 40, 0);
  EXPECT_NE(box->position.x, start.x);
  EXPECT_EQ(box->position.y, start.y);
  const neet::CVector3 across = box->position;
  drag(Qt::RightButton, 0, -40);
  EXPECT_GT(box->position.y, across.y);
  EXPECT_EQ(box->position.x, across.x);
  EXPECT_EQ(box->position.z, across.z);
  EXPECT_TRUE(editor.View().changed);

  // Space with the right button pans the aim, with Ctrl a vertical drag zooms;
  // the box stays put.
  const neet::CVector3 placed = box->position;
  platform::SetKeyDown(platform::VK_SPACE, true);
  const double aimX = editor.Scene().aim.x;
  drag(Qt::RightButton, 30, 0);
  EXPECT_NE(editor.Scene().aim.x, aimX);
  const double distance = editor.Scene().distance;
  drag(Qt::LeftButton, 0, 30, Qt::ControlModifier);
  EXPECT_LT(editor.Scene().distance, distance);
  platform::ClearKeyState();
  EXPECT_EQ(box->position.x, placed.x);
  EXPECT_EQ(box->position.y, placed.y);
  editor.hide();
}

TEST_F(FormObject3DTest, ADragWhoseReleaseWentElsewhereEndsThere) {
  editor.show();
  QApplication::processEvents();
  editor.AddBox();
  const neet::CObject3D* box = editor.List().Active();
  QWidget* s = editor.FormSurface();
  editor.View().mode = 1;
  // The release goes to another window: the close question asked over the
  // drag, another program, or a release outside that never came back.
  const std::pair<const char*, std::function<void()>> losses[] = {
      {"deactivated",
       [s] {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(s, &deactivate);
       }},
      {"button up on return", [] {}},
  };
  for (const auto& [why, lose] : losses) {
    SCOPED_TRACE(why);
    Mouse(s, QEvent::MouseMove, 200, 200);
    Mouse(s, QEvent::MouseButtonPress, 200, 200);
    Mouse(s, QEvent::MouseMove, 230, 200);
    const neet::CVector3 dropped = box->position;
    lose();
    // The pointer passes over the view with no button held.
    Mouse(s, QEvent::MouseMove, 260, 180, Qt::NoButton);
    Mouse(s, QEvent::MouseMove, 300, 150, Qt::NoButton);
    EXPECT_FALSE(editor.Pressed());
    EXPECT_EQ(box->position.x, dropped.x);
    EXPECT_EQ(box->position.y, dropped.y);
    EXPECT_EQ(box->position.z, dropped.z);
  }
  editor.hide();
}

TEST_F(FormObject3DTest, ClosingAsksAfterAnyEdit) {
  // A scene with a box, opened as the object window opens it.
  editor.AddBox();
  neet::CMangaVector object;
  object.rect = neet::NRECT(0, 0, 400, 300);
  editor.SetStyle(&object);
  const auto typeInto = [](QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"nothing", [] {}},
      {"a typed size", [&] { typeInto(editor.Edit("EditBoxX"), QStringLiteral("37")); }},
      {"an added object", [&] { editor.Item("ObjectAddPlaneItem")->trigger(); }},
      {"a saved camera",
       [&] {
         editor.CameraItemClick();
         editor.Item("CameraAddItem")->trigger();
       }},
      {"culling", [&] { editor.Item("SceneCullingItem")->trigger(); }},
      {"a row hidden in the list",
       [&] {
         QWidget* s = editor.FormSurface();
         const int x = editor.ViewWidth() + 5;
         const int y = editor.ListView().top + 10;
         Mouse(s, QEvent::MouseMove, x, y);
         Mouse(s, QEvent::MouseButtonPress, x, y);
         Mouse(s, QEvent::MouseButtonRelease, x, y);
       }},
      {"properties OK", [&] { editor.Prop(editor.List().current()); }},
  };
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    const bool edited = std::string(what) != "nothing";
    editor.GetStyle(&object);
    services.messages.clear();
    services.answer = platform::MessageResult::No;
    bool keptOnNo = false;
    int shown = 0;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      if (&d == &property) {
        property.EditName()->setText(QStringLiteral("Desk"));
        return platform::kModalOk;
      }
      if (&d != &editor || shown++ > 0) return platform::kModalNone;
      edit();
      d.close();
      keptOnNo = d.isVisible();
      services.answer = platform::MessageResult::Yes;
      if (keptOnNo) d.close();
      return platform::kModalNone;
    });
    EXPECT_EQ(editor.ShowModal(), platform::kModalCancel);
    EXPECT_EQ(keptOnNo, edited);
    EXPECT_EQ(services.messages.size(), edited ? 2u : 0u);
    if (edited && !services.messages.empty()) {
      EXPECT_NE(services.messages[0].find(L"Do you want to exit without applying the editing?"), std::wstring::npos);
    }
    // Closing dropped nothing from the object: the editor edits copies.
    EXPECT_EQ(object.objects3D->count(), 2);
  }

  // A camera turn in the view: the close box asks; No keeps the window.
  editor.GetStyle(&object);
  services.messages.clear();
  services.answer = platform::MessageResult::No;
  int asked = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &editor) return platform::kModalNone;
    if (asked++ == 0) {
      platform::SetKeyDown(platform::VK_SPACE, true);
      Drag(editor.FormSurface(), 200, 200, 240, 200);
      platform::SetKeyDown(platform::VK_SPACE, false);
      d.close();
      EXPECT_TRUE(d.isVisible());
      // Escape neither closes nor drops the edit.
      QTest::keyClick(&d, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_TRUE(d.isVisible());
      services.answer = platform::MessageResult::Yes;
      d.close();
    }
    return platform::kModalNone;
  });
  const double rotY = editor.Scene().rotY;
  EXPECT_EQ(editor.ShowModal(), platform::kModalCancel);
  EXPECT_NE(editor.Scene().rotY, rotY);
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_NE(services.messages[0].find(L"Do you want to exit without applying the editing?"), std::wstring::npos);
}

TEST_F(FormObject3DTest, OkHandsTheSceneToTheObjectAndCancelLeavesIt) {
  neet::CMangaVector object;
  object.objects3D = std::make_unique<neet::CObjects3DList>();
  object.scene.Initialize(object.objects3D.get());
  editor.SetStyle(&object);
  ASSERT_EQ(object.objects3D->count(), 1);
  object.rect = neet::NRECT(0, 0, 400, 300);

  // The object window's round: GetStyle, edit, OK → SetStyle.
  auto edit = [&](int button) {
    editor.GetStyle(&object);
    platform::ModalDialog::SetModalAnswer([&, button](platform::ModalDialog& d) {
      if (&d != &editor) return platform::kModalNone;
      editor.AddBox();
      platform::SetKeyDown(platform::VK_SPACE, true);
      Drag(editor.FormSurface(), 200, 200, 260, 220);
      platform::SetKeyDown(platform::VK_SPACE, false);
      if (button == platform::kModalOk) {
        QTest::mouseClick(editor.BitBtnOk(), Qt::LeftButton);
      } else {
        d.close();
      }
      return platform::kModalNone;
    });
    const int result = editor.ShowModal();
    if (result == platform::kModalOk) editor.SetStyle(&object);
    return result;
  };
  services.answer = platform::MessageResult::Yes;
  EXPECT_EQ(edit(platform::kModalCancel), platform::kModalCancel);
  EXPECT_EQ(object.objects3D->count(), 1);
  EXPECT_EQ(object.scene.distance, 600);
  services.messages.clear();
  EXPECT_EQ(edit(platform::kModalOk), platform::kModalOk);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_EQ(object.objects3D->count(), 2);
  EXPECT_EQ(object.objects3D->at(1)->name, L"Box1");
  EXPECT_EQ(object.scene.rotY, editor.Scene().rotY);
  EXPECT_NE(object.scene.rotY, 0);
  EXPECT_EQ(editor.View().pictureSize.w, 400);
}

// A scene of no objects (a file may hold one) shows as empty: neither the
// view nor the pages keep the scene edited before.
TEST_F(FormObject3DTest, AnEmptySceneShowsNothingOfTheLastOne) {
  editor.show();
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  box->color = neet::Bpp32(0xffff0000u);
  editor.UpdateView();
  const neet::CImageViewWin32& screen = editor.View().Screen();
  auto redPixels = [&screen] {
    int n = 0;
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) n += screen.PixelGet(x, y) == neet::Bpp32(0xffff0000u);
    return n;
  };
  ASSERT_GT(redPixels(), 0);
  ASSERT_TRUE(editor.PageControl()->isEnabled());

  neet::CMangaVector empty;
  empty.Set3D(L"scene");
  editor.GetStyle(&empty);
  ASSERT_EQ(editor.List().count(), 0);
  EXPECT_EQ(redPixels(), 0);
  EXPECT_FALSE(editor.PageControl()->isEnabled());
  // Something to edit again gives the pages back.
  editor.AddBox();
  EXPECT_TRUE(editor.PageControl()->isEnabled());
  EXPECT_EQ(editor.Edit("EditBoxX")->text(), QStringLiteral("100"));
  editor.hide();
}

TEST_F(FormObject3DTest, SmallAndMinimisedWindowsDrawNothingNegative) {
  editor.show();
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{120, 60}, std::pair{900, 700}}) {
    editor.resize(w, h);
    QApplication::processEvents();
    EXPECT_GE(editor.ViewWidth(), 0);
    EXPECT_GE(editor.ViewHeight(), 0);
    editor.AddBox();
    editor.UpdateView();
  }
  EXPECT_EQ(editor.ViewWidth(), editor.Client()->width() - 196);
  editor.showMinimized();
  QApplication::processEvents();
  editor.AddRoof();
  editor.showNormal();
  editor.hide();
}

// The controls lie over the view's surface. After the window shrinks, where
// they now stand the surface still holds the scene drawn when the window
// was larger: nothing of it may show outside the view (the list's colour
// swatches are its own).
TEST_F(FormObject3DTest, ShrinkingLeavesNoSceneBesideTheView) {
  editor.show();
  editor.resize(1200, 900);
  QApplication::processEvents();
  editor.AddBox();
  editor.UpdateView();
  editor.resize(681, 486 + editor.MainMenu()->height());
  QApplication::processEvents();
  editor.UpdateView();
  const QImage shown = editor.Client()->grab().toImage();
  const QRect view(0, 0, editor.ViewWidth(), editor.ViewHeight());
  const scene_editor::Layout l = scene_editor::ClientLayout(shown.width(), shown.height());
  const QRect list(shown.width() - scene_editor::kPageWidth, scene_editor::kPageTop + scene_editor::kPageHeight,
                   l.listWidth, l.listHeight);
  int green = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (view.contains(x, y) || list.contains(x, y)) continue;
      const QRgb c = shown.pixel(x, y);
      if (qGreen(c) >= 200 && qRed(c) <= 120 && qBlue(c) <= 120) ++green;
    }
  EXPECT_EQ(green, 0);
  editor.hide();
}

TEST_F(FormObject3DTest, ToolStripShowsTheModeClear) {
  editor.show();
  editor.resize(681, 486 + editor.MainMenu()->height());
  QApplication::processEvents();
  editor.View().mode = 1;
  editor.UpdateDisplay();
  const neet::CImageViewWin32& strip = editor.ToolStrip();
  // The inactive icons' corners are the checker dimmed by black at 64.
  const neet::TBpp32 active = *strip.PixelAddress(24, 0);
  const neet::TBpp32 dimmed = *strip.PixelAddress(0, 0);
  EXPECT_GT(int(active.r), int(dimmed.r));
  EXPECT_EQ(int(dimmed.r), 255 - 255 * 64 / 255);
  editor.hide();
}

// Under a desktop font a third larger the pages' texts widen the side
// column and the taller tabs lengthen the pages, so that every page shows
// its rows whole; the view keeps its width, and the tool strip and the
// object list take their presses where they are now drawn.
TEST_F(FormObject3DTest, AWiderColumnTakesItsPressesWhereItIsDrawn) {
  const QFont saved = QApplication::font();
  QFont larger = saved;
  larger.setPointSizeF(saved.pointSizeF() * 4 / 3);
  QApplication::setFont(larger);
  QApplication::processEvents();
  editor.AddBox();
  editor.show();
  QApplication::processEvents();
  const int column = editor.PageWidth();
  EXPECT_GT(column, scene_editor::kPageWidth);
  EXPECT_EQ(editor.PageControl()->width(), column);
  EXPECT_EQ(editor.ViewWidth(), 681 - scene_editor::kPageWidth);
  EXPECT_EQ(editor.ViewWidth(), editor.Client()->width() - column);
  QTabWidget* pages = editor.PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    for (QWidget* c : pages->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      EXPECT_LE(c->geometry().bottom(), pages->widget(i)->height() - 1) << c->objectName().toStdString();
  }

  QWidget* surface = editor.FormSurface();
  const int left = editor.ViewWidth();
  Mouse(surface, QEvent::MouseMove, left + 30, 5);
  Mouse(surface, QEvent::MouseButtonPress, left + 30, 5);
  Mouse(surface, QEvent::MouseButtonRelease, left + 30, 5);
  EXPECT_EQ(editor.View().mode, 1);
  // The top row's visibility cell hides the box.
  const int row = scene_editor::kPageTop + editor.PageHeight() + 20;
  Mouse(surface, QEvent::MouseMove, left + 10, row);
  Mouse(surface, QEvent::MouseButtonPress, left + 10, row);
  Mouse(surface, QEvent::MouseButtonRelease, left + 10, row);
  EXPECT_FALSE(editor.List().at(1)->visible);
  EXPECT_TRUE(editor.List().at(0)->visible);
  // A second showing keeps the column and the window as they are.
  const QSize size = editor.size();
  editor.hide();
  editor.show();
  QApplication::processEvents();
  EXPECT_EQ(editor.PageWidth(), column);
  EXPECT_EQ(editor.size(), size);
  editor.hide();
  QApplication::setFont(saved);
}

TEST_F(FormObject3DTest, PropertyDialogKeepsOrRestores) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  box->position = neet::CVector3(12.5, 0, -40);
  property.GetProperty(box);
  EXPECT_EQ(property.EditBoxX()->text(), QStringLiteral("12.5"));
  EXPECT_EQ(property.EditBoxY()->text(), QStringLiteral("0"));
  EXPECT_EQ(property.EditBoxZ()->text(), QStringLiteral("-40"));
  EXPECT_TRUE(property.EditBoxX()->isEnabled());

  const neet::TBpp32 before = box->color;
  const QRect grad = TFormObject3DProperty::PaintBoxGradRect();
  std::vector<uint32_t> seen;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &property) return platform::kModalNone;
    QWidget* s = property.FormSurface();
    Mouse(s, QEvent::MouseMove, grad.x() + 100, grad.y() + 10);
    Mouse(s, QEvent::MouseButtonPress, grad.x() + 100, grad.y() + 10);
    seen.push_back(box->color.Value());
    Mouse(s, QEvent::MouseMove, grad.x() + 40, grad.y() + 60);
    seen.push_back(box->color.Value());
    EXPECT_EQ(property.LabelR()->text(), QStringLiteral("R : %1").arg(box->color.r));
    Mouse(s, QEvent::MouseButtonRelease, grad.x() + 40, grad.y() + 60);
    property.EditBoxX()->setText(QStringLiteral("7"));
    return platform::kModalCancel;
  });
  editor.Prop(editor.List().current());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], before.Value());
  EXPECT_NE(seen[1], seen[0]);
  EXPECT_EQ(box->color.Value(), before.Value());
  EXPECT_EQ(box->position.x, 12.5);

  // OK: name, colour (also for new objects) and a typed position.
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &property) return platform::kModalNone;
    Mouse(property.FormSurface(), QEvent::MouseMove, grad.x() + 20, grad.y() + 100);
    Mouse(property.FormSurface(), QEvent::MouseButtonPress, grad.x() + 20, grad.y() + 100);
    Mouse(property.FormSurface(), QEvent::MouseButtonRelease, grad.x() + 20, grad.y() + 100);
    property.EditName()->setText(QStringLiteral("Desk"));
    property.EditBoxX()->setText(QStringLiteral("3"));
    return platform::kModalOk;
  });
  editor.Prop(editor.List().current());
  EXPECT_EQ(box->name, L"Desk");
  EXPECT_EQ(box->position.x, 3);
  EXPECT_EQ(editor.NewColor.Value(), box->color.Value());
  EXPECT_NE(box->color.Value(), before.Value());

  // A position that is not a number keeps the old one.
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &property) return platform::kModalNone;
    property.EditBoxY()->setText(QStringLiteral("up"));
    return platform::kModalOk;
  });
  editor.Prop(editor.List().current());
  EXPECT_EQ(box->position.x, 3);
}

// The boxes show a tenth of a centimetre; OK writes back only what was
// typed, so renaming leaves a model standing on the ground where it was.
TEST_F(FormObject3DTest, PropertyDialogKeepsTheExactPlaceOfUntouchedBoxes) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  box->position = neet::CVector3(12.345, 14.999, -0.04);
  const auto answer = [&](const char* name, const char* z) {
    platform::ModalDialog::SetModalAnswer([&, name, z](platform::ModalDialog& d) {
      if (&d != &property) return platform::kModalNone;
      property.EditName()->setText(QString::fromLatin1(name));
      if (z) property.EditBoxZ()->setText(QString::fromLatin1(z));
      return platform::kModalOk;
    });
  };
  answer("Desk", nullptr);
  editor.Prop(editor.List().current());
  EXPECT_EQ(box->name, L"Desk");
  EXPECT_EQ(box->position.x, 12.345);
  EXPECT_EQ(box->position.y, 14.999);
  EXPECT_EQ(box->position.z, -0.04);
  // A typed box is taken; the others keep their exact values.
  answer("Desk", "-7.25");
  editor.Prop(editor.List().current());
  EXPECT_EQ(box->position.x, 12.345);
  EXPECT_EQ(box->position.y, 14.999);
  EXPECT_EQ(box->position.z, -7.25);
  // The stage's boxes cannot be typed into: its place never moves.
  editor.List().SelectOnly(0);
  neet::CObject3D* stage = editor.List().Active();
  stage->position.y = 0.049;
  answer("Floor", nullptr);
  editor.Prop(0);
  EXPECT_EQ(stage->position.y, 0.049);
}

TEST_F(FormObject3DTest, PropertyDialogForCamerasAndTheStage) {
  editor.SaveCamera();
  property.GetProperty(editor.List().Active());
  EXPECT_FALSE(property.LabelColor()->isEnabled());
  EXPECT_EQ(property.LabelR()->text(), QStringLiteral("R : ---"));
  EXPECT_EQ(property.LabelB()->text(), QStringLiteral("B : ---"));
  EXPECT_FALSE(property.EditBoxX()->isEnabled());
  const neet::TBpp32 colour = editor.List().Active()->color;
  property.SetTarget(editor.List().Active());
  const QRect grad = TFormObject3DProperty::PaintBoxGradRect();
  Mouse(property.FormSurface(), QEvent::MouseButtonPress, grad.x() + 30, grad.y() + 30);
  Mouse(property.FormSurface(), QEvent::MouseButtonRelease, grad.x() + 30, grad.y() + 30);
  EXPECT_EQ(editor.List().Active()->color.Value(), colour.Value());
  // The picker area shows the checkerboard.
  const neet::TBpp32 corner = *property.Surface().PixelAddress(grad.x(), grad.y());
  EXPECT_EQ(corner.Value(), 0xffffffffu);
  property.SetTarget(nullptr);

  editor.List().SelectOnly(0);
  property.GetProperty(editor.List().Active());
  EXPECT_TRUE(property.LabelColor()->isEnabled());
  EXPECT_FALSE(property.EditBoxX()->isEnabled());

  // The name rule: an empty name disables OK, a character enables it again.
  property.show();
  property.EditName()->setFocus();
  property.EditName()->selectAll();
  QTest::keyClick(property.EditName(), Qt::Key_Delete);
  EXPECT_FALSE(property.BitBtnOk()->isEnabled());
  QTest::keyClick(property.EditName(), Qt::Key_A);
  EXPECT_TRUE(property.BitBtnOk()->isEnabled());
  // Cleared with the mouse, by the context menu's Delete or Cut, the same.
  for (void (QLineEdit::*clear)() : {&QLineEdit::del, &QLineEdit::cut}) {
    property.EditName()->selectAll();
    (property.EditName()->*clear)();
    EXPECT_FALSE(property.BitBtnOk()->isEnabled());
    QTest::keyClick(property.EditName(), Qt::Key_A);
    EXPECT_TRUE(property.BitBtnOk()->isEnabled());
  }
  property.hide();
}

// The picker can only show the rendered pixel nearest to a colour: a click
// on the dialog beside the square and the hue bar must not put that pixel
// in place of the object's colour (a grey turned faintly red).
// A model's name pasted into its property dialog is kept on one line, as
// the field showed it.
TEST_F(FormObject3DTest, PropertyDialogKeepsAPastedNameOnOneLine) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  for (const testing_support::PastedName& c : testing_support::PastedNames()) {
    SCOPED_TRACE(c.pasted.toStdString());
    QApplication::clipboard()->setText(c.pasted);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      if (&d != &property) return platform::kModalNone;
      property.EditName()->selectAll();
      property.EditName()->paste();
      return platform::kModalOk;
    });
    editor.Prop(editor.List().current());
    EXPECT_EQ(QString::fromStdWString(box->name), c.kept);
  }
}

TEST_F(FormObject3DTest, PropertyDialogClickBesideThePickerKeepsTheColour) {
  editor.AddBox();
  neet::CObject3D* box = editor.List().Active();
  const QRect grad = TFormObject3DProperty::PaintBoxGradRect();
  const neet::NRECT square = property.Palette().GradientRect();
  // The bare dialog, just below the picker, and the gap between the square
  // and the hue bar.
  const struct {
    int x, y;
  } beside[] = {{5, 200}, {grad.x() + 2, grad.bottom() + 3}, {grad.x() + square.x + square.w + 1, grad.y() + 40}};
  for (const uint32_t colour : {0xff808080u, 0xff40ff40u, 0xff123456u}) {
    for (const auto& at : beside) {
      SCOPED_TRACE(testing::Message() << std::hex << colour << std::dec << " at " << at.x << "," << at.y);
      box->color = neet::Bpp32(colour);
      editor.NewColor = neet::CObject3D::ColorDefault();
      platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
        if (&d != &property) return platform::kModalNone;
        QWidget* s = property.FormSurface();
        Mouse(s, QEvent::MouseMove, at.x, at.y);
        Mouse(s, QEvent::MouseButtonPress, at.x, at.y);
        Mouse(s, QEvent::MouseButtonRelease, at.x, at.y);
        return platform::kModalOk;
      });
      editor.Prop(editor.List().current());
      EXPECT_EQ(box->color.Value(), colour);
      EXPECT_EQ(editor.NewColor.Value(), colour);
    }
  }
  // A pick in the square still takes the pixel under it, and a click beside
  // the picker afterwards keeps that pick.
  box->color = neet::Bpp32(0xff808080u);
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &property) return platform::kModalNone;
    QWidget* s = property.FormSurface();
    for (const auto& [x, y] : {std::pair{grad.x() + 100, grad.y() + 10}, std::pair{5, 200}}) {
      Mouse(s, QEvent::MouseMove, x, y);
      Mouse(s, QEvent::MouseButtonPress, x, y);
      Mouse(s, QEvent::MouseButtonRelease, x, y);
    }
    return platform::kModalOk;
  });
  editor.Prop(editor.List().current());
  EXPECT_NE(box->color.Value(), 0xff808080u);
  EXPECT_EQ(box->color.Value(), property.Palette().GetColor().Value());
  EXPECT_EQ(editor.NewColor.Value(), box->color.Value());
}

TEST_F(FormObject3DTest, ShortcutsWorkWhateverTheMenusLastShowed) {
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  // The menus opened while the stage was active and no camera was saved.
  editor.ObjectItemClick();
  editor.CameraItemClick();
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(editor.List().count(), 2);
  neet::CObject3D* box = editor.List().Active();
  const double standing = box->position.y;
  box->position.y += 80;
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_NEAR(box->position.y, standing, 1e-9);

  editor.Scene().distance = 300;
  editor.SaveCamera();
  editor.ResetCamera();
  QTest::keyClick(editor.BitBtnOk(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(editor.Scene().distance, 300);
  editor.hide();
}

TEST_F(FormObject3DTest, RenamingACameraKeepsTheColourOfNewObjects) {
  editor.SaveCamera();
  const uint32_t colour = editor.NewColor.Value();
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d != &property) return platform::kModalNone;
    property.EditName()->setText(QStringLiteral("Front"));
    return platform::kModalOk;
  });
  editor.Prop(editor.List().current());
  EXPECT_EQ(editor.List().at(1)->name, L"Front");
  EXPECT_EQ(editor.NewColor.Value(), colour);
  editor.AddBox();
  EXPECT_EQ(editor.List().Active()->color.Value(), colour);
}

TEST_F(FormObject3DTest, EveryNewSceneStartsInSelectMode) {
  editor.View().mode = 2;
  editor.InitScene();
  EXPECT_EQ(editor.View().mode, 0);
  editor.show();
  EXPECT_EQ(editor.windowTitle().toStdWString(), editor.Str(20));
  editor.hide();

  // The status line of the last use, which named its mode, is not shown
  // over the next scene, new or opened from an object.
  neet::CMangaVector object;
  object.Set3D(L"scene");
  object.rect = neet::NRECT(0, 0, 400, 300);
  editor.SetStyle(&object);
  for (const std::function<void()>& open : std::initializer_list<std::function<void()>>{
           [&] { editor.InitScene(); }, [&] { editor.GetStyle(&object); }}) {
    editor.show();
    QTest::keyClick(editor.BitBtnOk(), Qt::Key_3);
    ASSERT_EQ(editor.View().mode, 2);
    ASSERT_EQ(editor.StatusText().toStdWString(), editor.Str(2));
    editor.hide();
    open();
    editor.show();
    EXPECT_EQ(editor.View().mode, 0);
    EXPECT_TRUE(editor.StatusText().isEmpty()) << editor.StatusText().toStdString();
    editor.hide();
  }
}

TEST_F(FormObject3DTest, OverlayDrawsTheCanvasUnderTheObjectBehindTheScene) {
  ASSERT_TRUE(document.engine.Initialize(400, 300, neet::layerTypeVector));
  document.engine.SetCheckerBG(false);
  document.engine.SetBGColor(neet::Bpp32(0xff2040c0u));
  editor.InitScene();
  editor.show();
  editor.resize(681, 486 + editor.MainMenu()->height());
  QApplication::processEvents();
  QAction* overlay = editor.Item("SceneOverlayItem");
  overlay->trigger();
  ASSERT_TRUE(overlay->isChecked());
  const neet::NRECT fitted = editor.View().ImgRect(editor.ViewWidth(), editor.ViewHeight());
  EXPECT_EQ(editor.Backdrop().Width(), fitted.w);
  EXPECT_EQ(editor.Backdrop().Height(), fitted.h);
  // The sky above the stage shows the canvas colour instead of white.
  EXPECT_EQ(editor.View().Picture().PixelGet(2, 2).Value(), 0xff2040c0u);
  overlay->trigger();
  EXPECT_EQ(editor.View().Picture().PixelGet(2, 2).Value(), 0xffffffffu);
  editor.hide();
}

// A size typed beyond what the numbers hold leaves the model as it was: an
// overflowing size would be saved as a number the file cannot read back,
// and the document's scene would not open again.
TEST_F(FormObject3DTest, MeshSizesTooLargeToStoreLeaveTheModel) {
  // Extents 0.5 x 1 x 0.25: 15 x 30 x 7.5 cm.
  ASSERT_TRUE(
      editor.AddModelFile(WriteFile("small.obj", "v 0 0 0\nv 0.5 0 0\nv 0.5 1 0\nv 0 1 0.25\nf 1 2 3\nf 1 3 4\n")));
  const neet::CObject3D* o = editor.List().Active();
  // 1e308 wide: with the proportions kept 2e308 tall; alone a scale of 2e308.
  for (bool aspect : {true, false}) {
    SCOPED_TRACE(aspect);
    editor.CheckBoxObjAspect()->setChecked(aspect);
    editor.Edit("EditObjX")->setText(QStringLiteral("1e308"));
    editor.ObjSizeKeyUp(0);
    EXPECT_DOUBLE_EQ(o->meshSize[0], 15);
    EXPECT_DOUBLE_EQ(o->meshSize[1], 30);
    EXPECT_DOUBLE_EQ(o->meshSize[2], 7.5);
    for (double s : o->meshScale) EXPECT_TRUE(std::isfinite(s));
    EXPECT_TRUE(std::isfinite(o->position.y));
    EXPECT_EQ(editor.Edit("EditObjZ")->text(), QStringLiteral("7.5"));
  }
  // A size that fits is still taken.
  editor.Edit("EditObjX")->setText(QStringLiteral("60"));
  editor.ObjSizeKeyUp(0);
  EXPECT_DOUBLE_EQ(o->meshSize[0], 60);

  neet::testing_vector::VectorLayer read;
  ASSERT_TRUE(ThroughTheFile(read));
  EXPECT_EQ(read.At(0).objects3D->count(), editor.List().count());
}

}  // namespace
