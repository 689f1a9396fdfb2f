// The object window's commands on the real main window: the undo step of
// every command and the undo that takes it back, stretching (and the
// percentages that end it), pictures by extension in any case, duplicating,
// the full object list, and adding text through the editor.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/image/image32.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "app/objects/form_object3d_property.h"
#include "app/objects/shape_placement.h"
#include "app/windows/import_image_filter.h"
#include "platform/qt/memo_text.h"
#include "tests/objects/object_window_fixture.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/refusing_clipboard.h"

namespace {

using platform::kModalCancel;
using platform::kModalOk;

class ObjectCommandsTest : public ObjectWindowFixture {
 public:
  // A 5 × 3 picture written as PNG under the given name.
  std::wstring Picture(const std::string& name) {
    const std::wstring path = Temp(name);
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    EXPECT_TRUE(image.save(QString::fromStdWString(path), "PNG"));
    return path;
  }
  // Types text as the user does, replacing what the edit held.
  static void Type(QLineEdit* edit, const QString& value) {
    edit->selectAll();
    QTest::keyClicks(edit, value);
  }
  // The text editor's answer: the lines typed, then OK clicked.
  Answer TypeText(std::vector<std::wstring> lines) {
    return [lines](platform::ModalDialog& d) {
      auto* editor = dynamic_cast<TFormObjectText*>(&d);
      if (!editor) return kModalOk;
      editor->Memo()->SetLines(lines);
      // The editor's 100 ms tick enables OK for a memo with text; on a slow
      // machine it may have disabled it for the empty memo first.
      EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->BitBtnOk()->isEnabled(); }, 5000)) << "OK never enabled";
      editor->BitBtnOk()->click();
      return platform::kModalNone;
    };
  }
  // Rectangles a and b and the four-point polygon p, nothing else.
  void ThreeObjects() {
    ClearObjects();
    AddRect(10, 10, 100, 50, L"a");
    AddRect(300, 200, 40, 40, L"b");
    neet::CMangaVector* p = Doc().AddVector(Layer(), -1);
    p->SetPolygon({{500, 100}, {600, 100}, {600, 180}, {500, 180}}, false, 1.0);
    p->prop.name = L"p";
  }
  // Move with 30 pixels to the right, and Stretch to twice the width.
  void MoveRight30() {
    answer = [](platform::ModalDialog& d) {
      if (auto* m = dynamic_cast<TFormMove*>(&d)) Type(m->EditX(), QStringLiteral("30"));
      return kModalOk;
    };
    object.ObjectMoveItemClick();
  }
  void StretchWide() {
    answer = [](platform::ModalDialog& d) {
      if (auto* z = dynamic_cast<TFormZoom*>(&d)) z->EditX()->setText(QStringLiteral("200"));
      return kModalOk;
    };
    object.ObjectStretchItemClick();
  }
  // Without the selection flags: an undo restores objects, not always
  // which of them were selected.
  std::string Objects() {
    std::string f = Fingerprint();
    std::string out;
    for (char c : f)
      if (c != '*') out += c;
    return out.substr(0, out.rfind("current"));
  }

  // The object's list picture has the proportions a fresh one would have.
  void ExpectListPictureFits(const neet::CMangaVector& v) {
    neet::CMangaVector drawn;
    drawn.Copy(&v, &Doc());
    drawn.ResizeThumb();
    drawn.UpdateThumb();
    EXPECT_EQ(v.thumb32.Width(), drawn.thumb32.Width());
    EXPECT_EQ(v.thumb32.Height(), drawn.thumb32.Height());
  }

  testing_support::FakeFileDialogs files;
};

TEST_F(ObjectCommandsTest, EveryCommandIsOneNamedStepThatOneUndoTakesBack) {
  const std::wstring picture = Picture("pic.png");
  struct Case {
    const char* step;
    std::vector<int> selection;
    int added;
    std::function<void(ObjectCommandsTest&)> run;
  };
  const Case cases[] = {
      {"Add (Rect)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddRectItemClick(); }},
      {"Add (Ellipse)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddEllipseItemClick(); }},
      {"Add (RectFrame)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddFrameRectItemClick(); }},
      {"Add (Frame)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddFrameItemClick(); }},
      {"Add (Polygon)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddPolygonItemClick(); }},
      {"Vector (Add Text)", {0}, 1,
       [](ObjectCommandsTest& t) {
         t.answer = t.TypeText({L"hello"});
         t.object.ObjectAddTextItemClick();
       }},
      {"Vector (Add)", {0}, 1,
       [&picture](ObjectCommandsTest& t) {
         t.files.answers.push_back({true, {picture}});
         t.object.ObjectAddImageItemClick();
       }},
      {"Vector (Add Template)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAddComicItemClick(); }},
      {"Vector (3D)", {0}, 1, [](ObjectCommandsTest& t) { t.object.ObjectAdd3DItemClick(); }},
      {"Vector (Copy)", {1}, 1, [](ObjectCommandsTest& t) { t.object.ObjectCopyItemClick(); }},
      {"Vector (Delete)", {1}, -1, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Vector (Deletes)", {0, 2}, -2, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Vector Convert", {2}, 0, [](ObjectCommandsTest& t) { t.object.ObjectConvertFrameItemClick(); }},
      {"Vector Mirror", {0}, 0, [](ObjectCommandsTest& t) { t.object.ObjectMirrorItemClick(); }},
      {"Vector UpsideDown", {0}, 0, [](ObjectCommandsTest& t) { t.object.ObjectUpsideItemClick(); }},
      {"Vector Centering", {0}, 0, [](ObjectCommandsTest& t) { t.object.ObjectCenterItemClick(); }},
      {"Move Vector", {0}, 0, [](ObjectCommandsTest& t) { t.MoveRight30(); }},
      {"Transform Vector", {0}, 0, [](ObjectCommandsTest& t) { t.StretchWide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ThreeObjects();
    Select(c.selection);
    answer = nullptr;
    const std::string before = Objects();
    const int steps = Steps();
    undoWindow.ToolButtonUndo()->setEnabled(false);
    c.run(*this);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), c.step);
    EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled()) << "the undo window offers the step";
    EXPECT_EQ(List().count(), 3 + c.added);
    const std::string after = Objects();
    EXPECT_NE(after, before);
    Undo();
    EXPECT_EQ(Objects(), before);
    Redo();
    EXPECT_EQ(Objects(), after) << "redo";
  }
  ASSERT_FALSE(files.opened.empty());
  EXPECT_EQ(files.opened.back().filter, ImportImageFilter());
}

TEST_F(ObjectCommandsTest, ShapesTakeTheDialogsPlaceAndTheToolColours) {
  form.Control().SetColor(neet::Bpp32(0xff3366ccu));
  form.Control().fillAlpha = 128;
  answer = [](platform::ModalDialog& d) {
    if (auto* a = dynamic_cast<TFormObjectAdd*>(&d)) {
      Type(a->EditW(), QStringLiteral("100"));
      Type(a->EditH(), QStringLiteral("50"));
      a->ComboBoxPos()->setCurrentIndex(shapeAtCanvasCentre);
    }
    return kModalOk;
  };
  object.ObjectAddRectItemClick();
  ASSERT_EQ(List().count(), 1);
  const neet::CMangaVector& r = *List()[0];
  EXPECT_EQ(r.prop.type, neet::vectorTypeRect);
  EXPECT_EQ(r.rect.x, 450);
  EXPECT_EQ(r.rect.y, 325);
  EXPECT_EQ(r.rect.w, 100);
  EXPECT_EQ(r.rect.h, 50);
  EXPECT_EQ(r.prop.color.b, 0xcc);
  EXPECT_EQ(r.prop.alpha, 128);
  EXPECT_EQ(add.TabSheetHost()->tabText(0), QString::fromStdWString(neet::S(11)));
  // The frame is the closed path of the same box.
  object.ObjectAddFrameItemClick();
  ASSERT_EQ(List().count(), 2);
  const std::vector<neet::CVector2<double>> want = {{450, 325}, {550, 325}, {550, 375}, {450, 375}};
  EXPECT_EQ(List()[1]->points, want);
  // The star: 5 points and 5 inner ones about the canvas centre, the first
  // straight above it.
  object.ObjectAddPolygonItemClick();
  ASSERT_EQ(List().count(), 3);
  const neet::CMangaVector& star = *List()[2];
  ASSERT_EQ(star.points.size(), 10u);
  int cx = 0, cy = 0;
  double ix = 0, iy = 0;
  child->View()->info->ClientToImage(child->View()->ClientWidth() / 2, child->View()->ClientHeight() / 2, ix, iy);
  cx = std::clamp(int(ix), 0, 1000);
  cy = std::clamp(int(iy), 0, 700);
  EXPECT_NEAR(star.points[0].x, cx, 1e-9);
  EXPECT_NEAR(star.points[0].y, cy - 50, 1e-9);
}

TEST_F(ObjectCommandsTest, StretchScalesTheSelectedOrEndsSilently) {
  struct Case {
    const char* x;
    const char* y;
    bool fixed;
    bool steps;
    neet::NRECT want;
  } cases[] = {
      {"200", "50", false, true, {200, 30, 80, 10}},
      {"200", "50", true, true, {100, 60, 80, 10}},
      {"0", "100", false, false, {100, 60, 40, 20}},
      {"-10", "100", false, false, {100, 60, 40, 20}},
      {"100", "-10", true, false, {100, 60, 40, 20}},
      {"x", "100", false, false, {100, 60, 40, 20}},
      // Nothing to change: no step either, which would clear Redo.
      {"100", "100", false, false, {100, 60, 40, 20}},
      {"100", "100", true, false, {100, 60, 40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.y + (c.fixed ? " fixed" : ""));
    ClearObjects();
    AddRect(7, 9, 10, 10, L"left alone");
    AddRect(100, 60, 40, 20, L"stretched");
    Select({1});
    answer = [&c](platform::ModalDialog& d) {
      auto* z = dynamic_cast<TFormZoom*>(&d);
      if (!z) return kModalCancel;
      EXPECT_EQ(z->EditX()->text(), QStringLiteral("100"));
      z->EditX()->setText(QString::fromLatin1(c.x));
      z->EditY()->setText(QString::fromLatin1(c.y));
      return kModalOk;
    };
    const int steps = Steps();
    if (c.fixed)
      object.ObjectStretchFixedItemClick();
    else
      object.ObjectStretchItemClick();
    EXPECT_EQ(zoom.windowTitle(), QString::fromStdWString(ObjectStr(c.fixed ? 4 : 3)));
    EXPECT_EQ(Steps(), steps + (c.steps ? 1 : 0));
    const neet::NRECT r = List()[1]->rect;
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    EXPECT_EQ(List()[0]->rect.x, 7);
    EXPECT_EQ(List()[0]->rect.w, 10);
  }
}

// The list's picture of a stretched object takes its new proportions: a
// wide object made tall is not drawn squeezed into its old box.
TEST_F(ObjectCommandsTest, AStretchedObjectsListPictureTakesItsNewShape) {
  neet::CMangaVector* v = AddRect(100, 60, 40, 20, L"stretched");
  v->ResizeThumb();
  v->UpdateThumb();
  answer = [](platform::ModalDialog& d) {
    if (auto* z = dynamic_cast<TFormZoom*>(&d)) {
      z->EditX()->setText(QStringLiteral("50"));
      z->EditY()->setText(QStringLiteral("400"));
    }
    return kModalOk;
  };
  object.ObjectStretchItemClick();
  ASSERT_EQ(v->rect.w, 20);
  ASSERT_EQ(v->rect.h, 80);
  ExpectListPictureFits(*v);
}

// Move Center on objects already in the middle moves nothing, so it records
// no step that would clear Redo.
TEST_F(ObjectCommandsTest, CentringWhatIsCentredRecordsNoStep) {
  AddRect(10, 10, 100, 50, L"off centre");
  AddRect(450, 325, 100, 50, L"centred");
  Select({0});
  object.ObjectCenterItemClick();
  ASSERT_EQ(List()[0]->rect.x, 450);
  Undo();
  ASSERT_TRUE(child->Undo()->CanRedo());
  Select({1});
  const int steps = Steps();
  object.ObjectCenterItemClick();
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(child->Undo()->CanRedo());
  EXPECT_EQ(List()[1]->rect.x, 450);
  EXPECT_EQ(List()[1]->rect.y, 325);
}

// OK in the scene editor is a step only when the scene changed: an
// untouched scene, or a property dialog left as it was, costs no undo press
// and no save question; a real change is one step that undo takes back.
TEST_F(ObjectCommandsTest, SceneEditorOkRecordsAStepOnlyForAChange) {
  TFormObject3DProperty properties{&form};
  FormObject3DProperty = &properties;
  neet::CMangaVector* v = Doc().AddVector(Layer(), -1);
  v->Set3D(L"scene");
  scene.InitScene();
  scene.SetStyle(v);
  object.FormResize();
  const struct {
    const char* edit;
    bool changes;
    const wchar_t* name;  // typed into the property dialog; null leaves it
    std::function<void(TFormObject3D&)> run;
  } cases[] = {
      {"nothing", false, nullptr, [](TFormObject3D&) {}},
      {"property dialog left as it was", false, nullptr, [](TFormObject3D& e) { e.Prop(0); }},
      {"stage renamed", true, L"Ground", [](TFormObject3D& e) { e.Prop(0); }},
      {"culling switched", true, nullptr, [](TFormObject3D& e) { e.ToggleCulling(); }},
      {"box added", true, nullptr, [](TFormObject3D& e) { e.AddBox(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    neet::CObjects3DList list;
    list.Copy(List()[0]->objects3D.get());
    neet::CScene3D camera;
    camera.Copy(&List()[0]->scene);
    Doc().SetEdited(false);
    const int steps = Steps();
    answer = [&c](platform::ModalDialog& d) {
      if (auto* editor = dynamic_cast<TFormObject3D*>(&d)) c.run(*editor);
      auto* dialog = dynamic_cast<TFormObject3DProperty*>(&d);
      if (dialog && c.name) dialog->EditName()->setText(QString::fromWCharArray(c.name));
      return kModalOk;
    };
    DoubleClick(60, RowY(0));
    EXPECT_EQ(Steps(), steps + (c.changes ? 1 : 0));
    EXPECT_EQ(Doc().Edited(), c.changes);
    EXPECT_EQ(List()[0]->objects3D->SameAs(list) && List()[0]->scene.SameAs(camera), !c.changes);
    if (!c.changes) continue;
    EXPECT_EQ(LastStep(), "Vector(3D)");
    Undo();
    EXPECT_TRUE(List()[0]->objects3D->SameAs(list));
    EXPECT_TRUE(List()[0]->scene.SameAs(camera));
  }
  FormObject3DProperty = nullptr;
}

TEST_F(ObjectCommandsTest, PicturesLoadByExtensionInAnyCaseAndKeepTheirName) {
  Doc().SetDpi(350);
  ASSERT_TRUE(object.AddImageFile(Picture("PIC.PNG")));
  ASSERT_EQ(List().count(), 1);
  const neet::CMangaVector& v = *List()[0];
  EXPECT_EQ(v.prop.type, neet::vectorTypeImage);
  EXPECT_EQ(v.prop.name, L"PIC.PNG");
  EXPECT_EQ(v.prop.dpi, 350);
  EXPECT_EQ(v.ContentWidth(), 5);
  EXPECT_EQ(v.ContentHeight(), 3);
  EXPECT_TRUE(services.messages.empty() && counting.messages.empty());

  // Not a picture: the message with the path, nothing added or recorded.
  const std::wstring bad = Temp("bad.png");
  std::ofstream(std::string(bad.begin(), bad.end())) << "not a picture";
  const int steps = Steps();
  EXPECT_FALSE(object.AddImageFile(bad));
  EXPECT_EQ(List().count(), 1);
  EXPECT_EQ(Steps(), steps);
  ASSERT_EQ(counting.messages.size(), 1u);
  EXPECT_EQ(counting.messages[0], ObjectStr(5) + L"\n\n" + bad);
  EXPECT_EQ(counting.depth, 0);
}

// Memory running out for the object's copy of a loaded picture adds
// nothing: no object, no step, the selection as it was, and the message.
TEST_F(ObjectCommandsTest, APictureWithoutMemoryForItsObjectAddsNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "allocations cannot be refused here";
  AddRect(10, 10, 20, 20, L"kept");
  Select({0});
  const std::wstring picture = Picture("pic.png");
  const int steps = Steps();
  {
    // The picture itself loads; the object's 64 KiB pixel tile does not.
    testing_support::AllocationProbe refuse(60000);
    EXPECT_FALSE(object.AddImageFile(picture));
  }
  EXPECT_EQ(List().count(), 1);
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(List().selected(0));
  EXPECT_EQ(List().current(), 0);
  ASSERT_EQ(counting.messages.size(), 1u);
  EXPECT_EQ(counting.messages[0].rfind(ChildStr(0), 0), 0u);
}

// Convert to Image puts the current picture on the clipboard; one the
// clipboard refuses is said, and the clipboard keeps what it held.
TEST_F(ObjectCommandsTest, ConvertToImageTheClipboardRefusesIsSaid) {
  ClearObjects();
  ASSERT_TRUE(object.AddImageFile(Picture("pic.png")));
  counting.messages.clear();
  {
    testing_support::RefusingClipboard board(neet::kMimeText, "before");
    object.ObjectConvertImageItemClick();
    EXPECT_TRUE(neet::ClipboardIsText());
    ASSERT_EQ(counting.messages.size(), 1u);
    EXPECT_EQ(counting.messages[0].rfind(ChildStr(0), 0), 0u);
  }
  counting.messages.clear();
  object.ObjectConvertImageItemClick();
  neet::CImage32 clip;
  ASSERT_TRUE(neet::GetClipImage(&clip, nullptr, nullptr, nullptr));
  EXPECT_EQ(clip.Width(), 5);
  EXPECT_EQ(clip.Height(), 3);
  EXPECT_TRUE(counting.messages.empty());
}

// A picture copied from an object is pasted back over the object, not
// where an earlier copy lay; a page made from it takes the picture's
// resolution; and a pending cut, gone from the clipboard, loses its marks.
TEST_F(ObjectCommandsTest, ConvertToImageRecordsWhereThePictureLies) {
  ClearObjects();
  AddRect(10, 10, 20, 20, L"cut");
  Select({0});
  object.SetClipboardCut();
  ASSERT_TRUE(List()[0]->prop.cut);
  ASSERT_TRUE(object.AddImageFile(Picture("pic.png")));
  ASSERT_EQ(List().count(), 2);
  neet::CMangaVector& picture = *List()[1];
  picture.SetOffset(300, 200);
  picture.prop.dpi = 144;
  form.System().SetCopyPos(7, 9, &Doc());
  form.System().SetCopyDpi(1200);
  object.ObjectConvertImageItemClick();
  ASSERT_TRUE(neet::ClipboardIsImage());
  EXPECT_FALSE(List()[0]->prop.cut);
  EXPECT_EQ(form.System().CopyDpi(), 144);
  form.DoPaste();
  ASSERT_EQ(List().count(), 3);
  EXPECT_EQ(List()[2]->rect.x, 300);
  EXPECT_EQ(List()[2]->rect.y, 200);
}

TEST_F(ObjectCommandsTest, DuplicateInsertsAnEqualCopyRightAfterItsSource) {
  AddRect(10, 10, 20, 20, L"first");
  AddRect(40, 50, 60, 70, L"source")->prop.color = neet::Bpp32(0xff12ab34u);
  AddRect(5, 5, 5, 5, L"last");
  Select({1});
  object.ObjectCopyItemClick();
  ASSERT_EQ(List().count(), 4);
  const neet::CMangaVector& copy = *List()[2];
  const neet::CMangaVector& source = *List()[1];
  EXPECT_NE(&copy, &source);
  EXPECT_EQ(copy.prop.name, L"source");
  EXPECT_EQ(copy.prop.color.g, 0xab);
  EXPECT_EQ(copy.rect.x, 40);
  EXPECT_EQ(copy.rect.h, 70);
  EXPECT_EQ(copy.parent, &Doc());
  EXPECT_EQ(List()[3]->prop.name, L"last");
  EXPECT_EQ(List().current(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(List().selected(i), i == 2) << i;
}

// A picture that memory cannot hold twice is not duplicated as an object
// without its pixels: nothing is added, no step is recorded, the source
// stays the one selected, and the message says why.
TEST_F(ObjectCommandsTest, DuplicateWithoutMemoryForThePictureAddsNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "allocations cannot be refused here";
  ClearObjects();
  ASSERT_TRUE(object.AddImageFile(Picture("pic.png")));
  counting.messages.clear();
  const std::string before = Fingerprint();
  const int steps = Steps();
  {
    // The copy's 64 KiB pixel tile is refused.
    testing_support::AllocationProbe refuse(60000);
    object.ObjectCopyItemClick();
  }
  EXPECT_EQ(Fingerprint(), before);
  EXPECT_EQ(Steps(), steps);
  ASSERT_EQ(counting.messages.size(), 1u);
  EXPECT_EQ(counting.messages[0].rfind(ChildStr(0), 0), 0u);
  EXPECT_EQ(counting.depth, 0);

  object.ObjectCopyItemClick();
  ASSERT_EQ(List().count(), 2);
  EXPECT_EQ(List()[1]->ContentWidth(), 5);
  EXPECT_EQ(List()[1]->ContentHeight(), 3);
}

// The list shows a page template as one page or as a spread: a template
// added as a spread shows the spread at once, as one edited into a spread.
TEST_F(ObjectCommandsTest, AnAddedPageTemplateShowsItsSpreadInTheList) {
  for (const bool spread : {true, false}) {
    SCOPED_TRACE(spread ? "spread" : "one page");
    ClearObjects();
    answer = [spread](platform::ModalDialog& d) {
      if (auto* comic = dynamic_cast<TFormObjectComic*>(&d)) {
        const int index = spread ? 3 : 1;
        comic->ComboBoxTemplate()->setCurrentIndex(index);
        Q_EMIT comic->ComboBoxTemplate()->activated(index);
      }
      return kModalOk;
    };
    object.ObjectAddComicItemClick();
    ASSERT_EQ(List().count(), 1);
    ASSERT_EQ(List()[0]->prop.open, spread);
    ExpectListPictureFits(*List()[0]);
  }
}

TEST_F(ObjectCommandsTest, AFullListAddsNothingAsksNothingAndLeavesNoWaitCursor) {
  while (!List().objects.full()) AddRect(1, 1, 2, 2, L"x");
  Select({5});
  const std::string before = Fingerprint();
  const std::wstring picture = Picture("p.png");
  const struct {
    const char* what;
    std::function<void(ObjectCommandsTest&)> run;
  } cases[] = {
      {"rect", [](ObjectCommandsTest& t) { t.object.ObjectAddRectItemClick(); }},
      {"ellipse", [](ObjectCommandsTest& t) { t.object.ObjectAddEllipseItemClick(); }},
      {"frame rect", [](ObjectCommandsTest& t) { t.object.ObjectAddFrameRectItemClick(); }},
      {"frame", [](ObjectCommandsTest& t) { t.object.ObjectAddFrameItemClick(); }},
      {"polygon", [](ObjectCommandsTest& t) { t.object.ObjectAddPolygonItemClick(); }},
      {"text menu", [](ObjectCommandsTest& t) { t.object.ObjectAddTextItemClick(); }},
      {"text tool", [](ObjectCommandsTest& t) { t.object.AddText(10, 10); }},
      {"image menu", [](ObjectCommandsTest& t) { t.object.ObjectAddImageItemClick(); }},
      {"image file", [&picture](ObjectCommandsTest& t) { EXPECT_FALSE(t.object.AddImageFile(picture)); }},
      {"comic", [](ObjectCommandsTest& t) { t.object.ObjectAddComicItemClick(); }},
      {"3D", [](ObjectCommandsTest& t) { t.object.ObjectAdd3DItemClick(); }},
      {"duplicate", [](ObjectCommandsTest& t) { t.object.ObjectCopyItemClick(); }},
  };
  const int steps = Steps();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run(*this);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(files.opened.empty());
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(counting.depth, 0);
  }
}

TEST_F(ObjectCommandsTest, ALockedLayerIsLeftAloneWhateverCalls) {
  AddRect(10, 10, 20, 20, L"a");
  neet::CMangaVector* p = Doc().AddVector(Layer(), -1);
  p->SetPolygon({{500, 100}, {600, 100}, {600, 180}, {500, 180}}, false, 1.0);
  Select({1});
  Layer()->SetLocked(true);
  const std::string before = Fingerprint();
  const int steps = Steps();
  const struct {
    const char* what;
    void (TFormObject::*run)();
  } cases[] = {
      {"rect", &TFormObject::ObjectAddRectItemClick},       {"text", &TFormObject::ObjectAddTextItemClick},
      {"duplicate", &TFormObject::ObjectCopyItemClick},     {"delete", &TFormObject::ObjectDeleteItemClick},
      {"convert", &TFormObject::ObjectConvertFrameItemClick}, {"mirror", &TFormObject::ObjectMirrorItemClick},
      {"centre", &TFormObject::ObjectCenterItemClick},      {"move", &TFormObject::ObjectMoveItemClick},
      {"stretch", &TFormObject::ObjectStretchItemClick},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (object.*c.run)();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Fingerprint(), before);
  }
}

TEST_F(ObjectCommandsTest, AddTextPreviewsAPlaceholderAndAddsOneObjectOnOk) {
  AddRect(10, 10, 20, 20, L"a");
  AddRect(30, 10, 20, 20, L"b");
  AddRect(50, 10, 20, 20, L"c");
  Select({0, 2});
  const std::string before = Fingerprint();
  const int steps = Steps();

  // While the editor is open a placeholder "Editing..." stands after the
  // selection; Cancel takes it away and gives the selection back.
  int during = 0;
  std::wstring placeholder;
  // The canvas is redrawn as soon as the editor opens: the placeholder's
  // mark shows where the text goes, and the marks of the objects selected
  // before are gone, as the list shows.
  child->FormResize();
  const QImage canvasBefore = child->CanvasWidget->grab().toImage();
  bool placeholderShown = false;
  answer = [&](platform::ModalDialog& d) {
    EXPECT_EQ(counting.depth, 0) << "no wait cursor over the open editor";
    during = List().count();
    placeholder = List()[List().current()]->prop.name;
    placeholderShown = child->CanvasWidget->grab().toImage() != canvasBefore;
    EXPECT_EQ(d.windowTitle(), QString::fromStdWString(neet::S(94)));
    return kModalCancel;
  };
  object.AddText(120, 80);
  EXPECT_EQ(during, 4);
  EXPECT_EQ(placeholder, neet::S(2));
  EXPECT_TRUE(placeholderShown);
  EXPECT_EQ(Fingerprint(), before);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(counting.depth, 0);

  answer = TypeText({L"first line", L"second"});
  object.AddText(120, 80);
  ASSERT_EQ(List().count(), 4);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastStep(), "Vector (Add Text)");
  const neet::CMangaVector& t = *List()[3];
  EXPECT_EQ(t.prop.type, neet::vectorTypeText);
  EXPECT_EQ(t.prop.name, L"first line");
  EXPECT_EQ(t.balloon.LineNum(), 2);
  EXPECT_EQ(t.OfsX(), 120);
  EXPECT_EQ(t.OfsY(), 80);
  EXPECT_EQ(List().current(), 3);
  EXPECT_EQ(counting.depth, 0);
}


// Undo gives back the objects with the selection and the current object the
// edit started from, and redo those it left: a user who undoes an edit of
// several selected objects keeps working on the same ones.
TEST_F(ObjectCommandsTest, UndoAndRedoGiveBackTheSelectionAndTheCurrentObject) {
  struct Case {
    const char* step;
    std::vector<int> selection;  // the last one current
    std::function<void(ObjectCommandsTest&)> run;
  };
  const Case cases[] = {
      {"Add (Rect)", {0, 2}, [](ObjectCommandsTest& t) { t.object.ObjectAddRectItemClick(); }},
      {"Add (Rect)", {2, 0}, [](ObjectCommandsTest& t) { t.object.ObjectAddRectItemClick(); }},
      {"Vector (Add Template)", {1}, [](ObjectCommandsTest& t) { t.object.ObjectAddComicItemClick(); }},
      {"Paste (32bpp)", {2, 0},
       [](ObjectCommandsTest& t) {
         neet::CImage32 picture(6, 4);
         picture.Fill(neet::TBpp32{1, 2, 3, 255});
         neet::EventAddImage(t.child->Hub(), picture, 5, 6, "Paste (32bpp)");
       }},
      {"Vector (Copy)", {1}, [](ObjectCommandsTest& t) { t.object.ObjectCopyItemClick(); }},
      {"Paste Vector", {0, 2},
       [](ObjectCommandsTest& t) {
         t.object.SetClipboardCopy();
         t.object.PasteClipboard();
       }},
      {"Paste Vector", {2, 0},
       [](ObjectCommandsTest& t) {
         t.object.SetClipboardCopy();
         t.object.PasteClipboard();
       }},
      {"Cut/Paste Vector", {2, 0},
       [](ObjectCommandsTest& t) {
         t.object.SetClipboardCut();
         t.object.PasteClipboard();
       }},
      {"Vector (Delete)", {0}, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Vector (Delete)", {1}, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Vector (Delete)", {2}, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Vector (Deletes)", {2, 0}, [](ObjectCommandsTest& t) { t.object.ObjectDeleteItemClick(); }},
      {"Move Vector", {0, 1}, [](ObjectCommandsTest& t) { t.MoveRight30(); }},
      {"Move Vector", {2, 0}, [](ObjectCommandsTest& t) { t.MoveRight30(); }},
      {"Move Vector", {0, 1},
       [](ObjectCommandsTest& t) {
         t.List()[0]->prop.visible = false;  // selected but hidden: it stays put
         t.MoveRight30();
       }},
      {"Vector Centering", {0, 1}, [](ObjectCommandsTest& t) { t.object.ObjectCenterItemClick(); }},
      {"Vector Convert", {2}, [](ObjectCommandsTest& t) { t.object.ObjectConvertFrameItemClick(); }},
      {"Vector Mirror", {1, 0}, [](ObjectCommandsTest& t) { t.object.ObjectMirrorItemClick(); }},
      {"Transform Vector", {2, 1}, [](ObjectCommandsTest& t) { t.StretchWide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " from " << ::testing::PrintToString(c.selection));
    ThreeObjects();
    Select(c.selection);
    answer = nullptr;
    const std::string before = Fingerprint();
    c.run(*this);
    ASSERT_EQ(LastStep(), c.step);
    const std::string after = Fingerprint();
    Undo();
    EXPECT_EQ(Fingerprint(), before) << "undo";
    Redo();
    EXPECT_EQ(Fingerprint(), after) << "redo";
    Undo();
    EXPECT_EQ(Fingerprint(), before) << "undo again";
  }
}

}  // namespace
