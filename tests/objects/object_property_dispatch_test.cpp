// Double clicks in the object window on the real main window: the bands of
// a bitmap layer's information, the lock message, the property dialog of
// each object kind (live changes taken back on Cancel, one named step on OK
// that one undo takes back), several text objects at once, a
// Ctrl+double-click that edits only its row, and the view brought to an
// object out of sight.
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_layer_file.h"
#include "engine/view/manga_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/qt/memo_text.h"
#include "platform/qt/mouse_order.h"
#include "tests/objects/object_window_fixture.h"
#include "platform/qt/qt_strings.h"
#include "tests/support/pasted_names.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::kModalCancel;
using platform::kModalOk;

// Adds two helpers to the window fixture: one makes a text object, the other changes whatever
// property dialog is open. The tests install an answer callback that runs while a dialog is up and
// returns its result; the fixture's shown list then tells which dialogs opened.
class PropertyDispatchTest : public ObjectWindowFixture {
 public:
  // The line goes in twice, through SetText and as a line of the balloon, because UpdateText is
  // handed the balloon to work from. It has to come after AddLine, or the new line would not be in
  // what it is given.
  neet::CMangaVector* AddText(const wchar_t* line) {
    neet::CMangaVector* v = Doc().AddVector(Layer(), -1);
    v->SetText(line);
    v->balloon.AddLine(line);
    neet::UpdateText(v, v->balloon);
    v->SetOffset(20, 20);
    return v;
  }
  // A live change in whichever dialog is open.
  static void ChangeLive(platform::ModalDialog& d) {
    // The casts are tried in turn and the first match is changed; a dialog of another class is
    // left alone without a failure. The red colour and the text "changed" are also what the
    // Ctrl+double-click test looks for, so they must be changed together with it.
    if (auto* p = dynamic_cast<TFormObjectProperty*>(&d)) {
      p->SetColour(neet::Bpp32(0xffff0000u));
      p->ApplyStyle();
    } else if (auto* text = dynamic_cast<TFormObjectText*>(&d)) {
      text->Memo()->SetLines({L"changed"});
      // The preview box is ticked before UpdateChild, so the refresh runs with the preview on and
      // the change reaches the document while the dialog is still open.
      text->CheckBoxPreview()->setChecked(true);
      text->UpdateChild();
    } else if (auto* img = dynamic_cast<TFormObjectImg*>(&d)) {
      // A press and release on the opacity slider's left end.
      QWidget* surface = img->FormSurface();
      // Two pixels inside the left edge and at half height, so the press lands on the slider and
      // not on its border.
      const QPointF at(TFormObjectImg::kAlphaX + 2, TFormObjectImg::kAlphaY + TFormObjectImg::kAlphaH / 2);
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // As in real Qt events, the held buttons include the left one on the press and no longer
        // on the release. sendEvent delivers at once, so the slider has reacted before this helper
        // returns.
        QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
      }
    } else if (auto* comic = dynamic_cast<TFormObjectComic*>(&d)) {
      comic->EditName()->setText(QStringLiteral("renamed"));
    } else if (auto* scene = dynamic_cast<TFormObject3D*>(&d)) {
      scene->AddBox();
    }
  }
};

TEST_F(PropertyDispatchTest, BitmapBandsOpenTheDialogOfTheirBand) {
  int i1 = -1, i8 = -1, i32 = -1;
  Doc().AddLayer1(&i1, false);
  Doc().AddLayer8(&i8, false);
  Doc().AddLayer32(&i32, false);
  const char* kLevel = "TFormFilterLevel";
  // The y values sit on both sides of the edges: 69 is the last row of the upper band, 70 the
  // first of the lower one, 139 its last, and 140 is already below both. The 32-bit layer opens
  // the levels filter from either band, with display 0 from the upper and 1 from the lower; the
  // 1-bit layer has a dialog in the upper band only.
  const struct {
    int* layer;
    int y;
    const char* dialog;  // null: none
    int display;         // the levels filter's preselected display
  } cases[] = {
      {&i1, 69, "TFormDither", -1},  {&i1, 70, nullptr, -1},     {&i1, 139, nullptr, -1}, {&i1, 140, nullptr, -1},
      {&i8, 69, kLevel, 0},          {&i8, 70, "TFormLayerHalftone", -1},
      {&i8, 139, "TFormLayerHalftone", -1},                      {&i8, 140, nullptr, -1},
      {&i32, 0, kLevel, 0},          {&i32, 69, kLevel, 0},      {&i32, 70, kLevel, 1},   {&i32, 139, kLevel, 1},
      {&i32, 140, nullptr, -1},
  };
  int display = -1;
  // The display has to be read here, while the dialog is open. Cancelling leaves the layers as
  // they were for the cases that follow.
  answer = [&](platform::ModalDialog& d) {
    if (auto* l = dynamic_cast<TFormFilterLevel*>(&d)) display = l->ComboBoxHist()->currentIndex();
    return kModalCancel;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(*c.layer) + " y " + std::to_string(c.y));
    Doc().SetActive(*c.layer);
    object.FormResize();
    shown.clear();
    // Reset for each case, so a case without the levels filter compares -1 with -1 and a value
    // left by the previous case cannot pass for a new one.
    display = -1;
    DoubleClick(60, c.y);
    if (c.dialog) {
      // An assertion, not an expectation, since the next line reads shown[0] and needs the entry
      // to exist.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.dialog);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(display, c.display);
    EXPECT_FALSE(object.ListView().Pressed()) << "no drag stays armed after the dialog";
  }
  // Once the pointer has left the panel no band is under it.
  Doc().SetActive(i1);
  object.FormMouseMove(-1, -1);
  shown.clear();
  // Called directly with -1, meaning no row, so there is no click to give a position: the band can
  // only come from the mouse move above.
  object.PopupProp(-1);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(counting.messages.empty());
}

TEST_F(PropertyDispatchTest, ALockedLayerShowsTheMessageOnly) {
  AddRect(10, 10, 20, 20, L"a");
  int i8 = -1;
  Doc().AddLayer8(&i8, false);
  // Layer 0 is the vector layer holding the rectangle, the other a bitmap layer. The first is
  // asked by its row, the second with -1 and then also by a double click in the upper band. The
  // bitmap layer may therefore report twice, which is why only the last message is compared and
  // not their number.
  for (int layer : {0, i8}) {
    SCOPED_TRACE(layer);
    Doc().SetActive(layer);
    Layer()->SetLocked(true);
    object.FormResize();
    counting.messages.clear();
    shown.clear();
    object.PopupProp(layer == 0 ? 0 : -1);
    if (layer == i8) DoubleClick(60, 10);
    EXPECT_TRUE(shown.empty());
    ASSERT_FALSE(counting.messages.empty());
    EXPECT_EQ(counting.messages.back(), neet::S(59));
  }
}

// A locked folder locks what it holds: its vector layer's objects and its
// bitmap layer's bands open no dialog and change nothing.
TEST_F(PropertyDispatchTest, ALayerInALockedFolderShowsTheMessageOnly) {
  AddRect(10, 10, 20, 20, L"a");
  int i8 = -1, folderIndex = -1;
  Doc().AddLayer8(&i8, false);
  neet::CMangaLayer* folder = Doc().AddLayerFolder(&folderIndex, false);
  ASSERT_NE(folder, nullptr);
  // Only the folder is locked; the layers in it never are. The refusal must therefore come from
  // following the parent ID set below.
  folder->SetLocked(true);
  const int steps = Steps();
  for (int layer : {0, i8}) {
    SCOPED_TRACE(layer);
    Doc().LayerAt(layer)->SetParentID(folder->ID());
    Doc().SetActive(layer);
    object.FormResize();
    counting.messages.clear();
    shown.clear();
    if (layer == 0)
      object.PopupProp(0);
    else
      DoubleClick(60, 10);
    EXPECT_TRUE(shown.empty());
    // Each layer is tried in just one way here, so the message must appear exactly once.
    ASSERT_EQ(counting.messages.size(), 1u);
    EXPECT_EQ(counting.messages.back(), neet::S(59));
    EXPECT_EQ(Steps(), steps);
  }
}

TEST_F(PropertyDispatchTest, CancelTakesLiveChangesBackAndOkIsOneStepUndoneByOne) {
  // Declared before the cases because the image case's callback holds it by reference and reads it
  // each time it makes an object.
  neet::CImage32 picture(6, 4);
  picture.Fill(neet::Bpp32(0xff336699u));
  // For the page template and the 3D scene live is false: their edit stays in the dialog until OK,
  // so the document must look unchanged while it is open. The step is the name that the undo
  // history must show after OK.
  const struct {
    const char* kind;
    bool live;  // the document shows the change while the dialog is open
    const char* step;
    std::function<void(PropertyDispatchTest&)> make;
  } cases[] = {
      {"shape", true, "Vector Property", [](PropertyDispatchTest& t) { t.AddRect(10, 10, 30, 20, L"a"); }},
      {"image", true, "Vector Property",
       [&picture](PropertyDispatchTest& t) {
         neet::CMangaVector* v = t.Doc().AddVector(t.Layer(), -1);
         v->SetImg32(&picture, neet::vectorTypeImage);
         v->prop.name = L"pic";
       }},
      {"text", true, "Vector Property", [](PropertyDispatchTest& t) { t.AddText(L"before"); }},
      {"page template", false, "Comic Template",
       [](PropertyDispatchTest& t) {
         neet::CMangaVector* v = t.Doc().AddVector(t.Layer(), -1);
         v->SetComic(L"Custom");
       }},
      {"3D scene", false, "Vector(3D)",
       [](PropertyDispatchTest& t) {
         neet::CMangaVector* v = t.Doc().AddVector(t.Layer(), -1);
         v->Set3D(L"scene");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Cancel after the 3D scene's edit asks before dropping it: yes, drop it.
    counting.answer = std::string(c.kind) == "3D scene" ? platform::MessageResult::Yes : platform::MessageResult::Ok;
    ClearObjects();
    c.make(*this);
    object.FormResize();
    // Both are taken after the object has been made, so creating it is not counted as part of the
    // edit.
    const std::string before = Fingerprint();
    const int steps = Steps();
    // Cancel runs first and OK second on the same object, so OK starts from what Cancel gave back.
    // If the history held 5 steps, it must still hold 5 after Cancel and 6 after OK.
    for (int result : {kModalCancel, kModalOk}) {
      std::string during;
      answer = [&](platform::ModalDialog& d) {
        EXPECT_EQ(counting.depth, 0) << "no wait cursor over an open dialog";
        ChangeLive(d);
        // Taken between the change and the closing of the dialog, the only moment at which a live
        // change can be told from one made on OK.
        during = Fingerprint();
        return result;
      };
      DoubleClick(60, RowY(0));
      ASSERT_EQ(shown.size(), 1u);
      shown.clear();
      EXPECT_EQ(during != before, c.live) << during;
      if (result == kModalCancel) {
        EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(Steps(), steps);
      }
    }
    const std::string after = Fingerprint();
    EXPECT_NE(after, before);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), c.step);
    // A single undo has to reach the starting state. Had the live preview recorded a step of its
    // own, this would stop halfway.
    Undo();
    EXPECT_EQ(Fingerprint(), before);
    Redo();
    EXPECT_EQ(Fingerprint(), after) << "redo";
  }
}

// Object names pasted into each property dialog are kept on one line, as the
// field showed them, and read back the same from the vector-layer file.
TEST_F(PropertyDispatchTest, PastedObjectNamesReadBackFromTheVectorLayerFile) {
  const std::vector<testing_support::PastedName> cases = testing_support::PastedNames();
  neet::CImage32 picture(6, 4);
  picture.Fill(neet::Bpp32(0xff336699u));
  const struct {
    const char* kind;
    std::function<void(PropertyDispatchTest&)> make;
  } kinds[] = {
      {"shape", [](PropertyDispatchTest& t) { t.AddRect(10, 10, 30, 20, L"a"); }},
      {"image",
       [&picture](PropertyDispatchTest& t) {
         t.Doc().AddVector(t.Layer(), -1)->SetImg32(&picture, neet::vectorTypeImage);
       }},
      {"page template", [](PropertyDispatchTest& t) { t.Doc().AddVector(t.Layer(), -1)->SetComic(L"Custom"); }},
  };
  ClearObjects();
  // Makes one object per kind and case, kind by kind, so an object's index gives both: the kind is
  // i / cases.size() and the case i % cases.size(). With four cases, object 5 would be kind 1, the
  // image, with case 1. The loops below rely on this order.
  for (const auto& kind : kinds)
    for (size_t i = 0; i < cases.size(); ++i) kind.make(*this);
  object.FormResize();
  for (int i = 0; i < List().count(); ++i) {
    const testing_support::PastedName& c = cases[size_t(i) % cases.size()];
    SCOPED_TRACE(kinds[size_t(i) / cases.size()].kind + (" " + c.pasted.toStdString()));
    // The name goes through the clipboard and paste(), not setText(), so that it takes the route a
    // pasted name takes in the field.
    QApplication::clipboard()->setText(c.pasted);
    answer = [](platform::ModalDialog& d) {
      QLineEdit* name = d.findChild<QLineEdit*>(QStringLiteral("EditName"));
      // ASSERT_NE cannot be used here: it returns without a value, and this callback must return a
      // dialog result. Hence the expectation followed by a plain check.
      EXPECT_NE(name, nullptr);
      if (!name) return kModalCancel;
      name->selectAll();
      name->paste();
      return kModalOk;
    };
    Select({i});
    object.PopupProp(i);
    EXPECT_EQ(neet::ToQString(List()[i]->prop.name), c.kept);
  }

  testing_support::TempDir dir;
  const std::wstring path = (dir.path() / "objects.rvl").wstring();
  ASSERT_TRUE(neet::SaveVectorLayer(Doc().Width(), Doc().Height(), Layer(), path, false));
  // Counted before the next layer is added, so the number belongs to the layer that was saved. The
  // file is then read into that separate, new layer, where the names can come only from the file.
  const int count = List().count();
  int read = -1;
  neet::CMangaLayer* back = Doc().AddLayerVector(&read, false);
  ASSERT_TRUE(neet::OpenVectorLayer(back, path, nullptr, nullptr));
  ASSERT_EQ(back->Vectors().count(), count);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(neet::ToQString(back->Vectors()[i]->prop.name), cases[size_t(i) % cases.size()].kept) << i;
}

// The image dialog opens showing the object it edits: its picture in the
// preview and its opacity on the slider and in the label, before any click,
// also when another object's dialog was open before.
TEST_F(PropertyDispatchTest, TheImageDialogOpensShowingItsObject) {
  struct Case {
    uint32_t colour;
    uint8_t alpha;
  };
  // The two objects differ in both colour and opacity, so anything left over from the first dialog
  // would show up in the second.
  const Case cases[] = {{0xff2040c0u, 128}, {0xffc08020u, 51}};
  for (const Case& c : cases) {
    neet::CImage32 picture(30, 20);
    picture.Fill(neet::Bpp32(c.colour));
    neet::CMangaVector* v = Doc().AddVector(Layer(), -1);
    v->SetImg32(&picture, neet::vectorTypeImage);
    v->prop.alpha = c.alpha;
  }
  object.FormResize();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Select({i});
    // Filled by the callback while the dialog is open and checked after it has closed.
    QString label;
    neet::TBpp32 preview{}, slider{}, sliderBefore{};
    answer = [&](platform::ModalDialog& d) {
      // The cast to a reference throws if another dialog opened, so a wrong one cannot pass
      // unnoticed.
      auto& dialog = dynamic_cast<TFormObjectImg&>(d);
      label = dialog.LabelAlpha()->text();
      const neet::CImageViewWin32& surface = dialog.Surface();
      // The picture is filled with one colour, so the pixel at the middle of the preview is enough
      // to identify it.
      preview = *surface.PixelAddressNC(TFormObjectImg::kPreviewX + TFormObjectImg::kPreviewW / 2,
                                        TFormObjectImg::kPreviewY + TFormObjectImg::kPreviewH / 2);
      // The slider as drawn against the slider drawn afresh.
      const int y = TFormObjectImg::kAlphaY + TFormObjectImg::kAlphaH / 2;
      // The pixel is copied before UpdateView redraws the surface. Read afterwards, both values
      // would come from the fresh drawing and always agree.
      sliderBefore = *surface.PixelAddressNC(TFormObjectImg::kAlphaX + TFormObjectImg::kAlphaW / 2, y);
      dialog.UpdateView();
      slider = *surface.PixelAddressNC(TFormObjectImg::kAlphaX + TFormObjectImg::kAlphaW / 2, y);
      return kModalCancel;
    };
    object.PopupProp(i);
    // The list is not cleared between the rounds, so it grows by one dialog each time.
    ASSERT_EQ(shown.size(), size_t(i + 1));
    EXPECT_EQ(label, TFormObjectImg::AlphaText(cases[i].alpha));
    // Setting the top byte leaves alpha out of the comparison: 0x002040c0 becomes 0xff2040c0, the
    // colour of the first case.
    EXPECT_EQ(preview.Value() | 0xff000000u, cases[i].colour) << std::hex << preview.Value();
    EXPECT_EQ(sliderBefore, slider) << "the slider was drawn for this object";
  }
}

// The text editor's preview redraws the object list with the previewed name
// and picture; Cancel takes them back there too.
TEST_F(PropertyDispatchTest, ACancelledTextPreviewLeavesTheListShowingTheObject) {
  AddText(L"before");
  object.FormResize();
  // The pointer rests on the row, as it will after the double click.
  Panel(QEvent::MouseMove, 60, RowY(0));
  QWidget* list = object.ListHost()->Display();
  // The list is grabbed before the dialog opens and again after Cancel, and the two images must
  // match pixel for pixel. The name check alone would miss a list that was not redrawn.
  const QImage drawn = list->grab().toImage();
  answer = [](platform::ModalDialog& d) {
    ChangeLive(d);
    return kModalCancel;
  };
  DoubleClick(60, RowY(0));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(List()[0]->prop.name, L"before");
  EXPECT_TRUE(list->grab().toImage() == drawn) << "the list still shows the preview";
}

TEST_F(PropertyDispatchTest, SeveralTextObjectsAreRestyledTogetherKeepingTheirTexts) {
  AddText(L"one");
  AddRect(10, 10, 20, 20, L"box");
  AddText(L"two");
  // The rectangle between the two texts is selected too. It must neither keep the editor from
  // opening nor be restyled along with them.
  Select({0, 1, 2});
  const std::string before = Fingerprint();
  const int steps = Steps();
  answer = [](platform::ModalDialog& d) {
    auto* editor = dynamic_cast<TFormObjectText*>(&d);
    if (!editor) return kModalCancel;
    // With several objects there is no single text to edit or preview, so the memo is hidden and
    // the preview box is disabled; only the style can be changed.
    EXPECT_TRUE(editor->Memo()->isHidden());
    EXPECT_FALSE(editor->CheckBoxPreview()->isEnabled());
    EXPECT_EQ(editor->windowTitle(), QString::fromStdWString(neet::S(95)));
    editor->CheckBoxBold()->setChecked(true);
    editor->BitBtnOk()->click();
    // The click on OK already gives the dialog its result. Returning kModalNone adds none of its
    // own, so the button's own handling is what gets tested.
    return platform::kModalNone;
  };
  object.PopupProp(2);
  // One step covers both texts, so the one undo below has to restore them together.
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastStep(), "Vector Property");
  EXPECT_TRUE(List()[0]->balloon.bold);
  EXPECT_TRUE(List()[2]->balloon.bold);
  EXPECT_EQ(List()[0]->balloon.FirstLine(), L"one");
  EXPECT_EQ(List()[2]->balloon.FirstLine(), L"two");
  EXPECT_FALSE(List()[1]->balloon.bold);
  // The fixture's editor is the same object at each opening, so what was hidden or disabled for
  // several objects must be put back when it closes.
  EXPECT_FALSE(text.Memo()->isHidden()) << "the next opening of the editor has its memo";
  EXPECT_TRUE(text.CheckBoxPreview()->isEnabled()) << "and its preview box";
  Undo();
  EXPECT_EQ(Fingerprint(), before);
  EXPECT_FALSE(List()[0]->balloon.bold);
  Redo();
  EXPECT_TRUE(List()[0]->balloon.bold);
  EXPECT_TRUE(List()[2]->balloon.bold);
  EXPECT_EQ(List()[2]->balloon.FirstLine(), L"two");
}

TEST_F(PropertyDispatchTest, SeveralTextObjectsKeepTheStyleTheirTextCannotBeDrawnIn) {
  AddText(L"one");
  // Fits at 10 pt; at the largest size it is far wider than any picture.
  AddText(std::wstring(200, L'\u3042').c_str());
  Select({0, 1});
  const int width = List()[1]->rect.w;
  const double size = List()[1]->balloon.size;
  counting.messages.clear();
  answer = [](platform::ModalDialog& d) {
    auto* editor = dynamic_cast<TFormObjectText*>(&d);
    if (!editor) return kModalCancel;
    editor->ComboBoxSize()->setEditText(QStringLiteral("100"));
    editor->BitBtnOk()->click();
    return platform::kModalNone;
  };
  object.PopupProp(1);
  // The size is applied object by object: the short text takes 100, while the long one keeps its
  // old size and its old width. One refusal does not undo the other's change.
  EXPECT_EQ(List()[0]->balloon.size, 100);
  EXPECT_EQ(List()[1]->balloon.size, size);
  EXPECT_EQ(List()[1]->rect.w, width);
  // Once, after the question about the face the objects were made in.
  int told = 0;
  // Adds 1 for each message that contains the notice, so other messages raised along the way do
  // not disturb the count.
  for (const std::wstring& m : counting.messages) told += m.find(TFormObjectText::Str(3)) != std::wstring::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(PropertyDispatchTest, CtrlDoubleClickEditsOnlyItsRow) {
  // Both rows selected; the Ctrl press of the double click unselects the
  // row, which leaves the other one current.
  const struct {
    const char* kind;
    std::function<void(PropertyDispatchTest&)> make;
  } cases[] = {
      {"shapes",
       [](PropertyDispatchTest& t) {
         t.AddRect(10, 10, 30, 20, L"a");
         t.AddRect(60, 10, 30, 20, L"b");
       }},
      {"texts",
       [](PropertyDispatchTest& t) {
         t.AddText(L"a");
         t.AddText(L"b");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearObjects();
    c.make(*this);
    // The dialog must follow the row that was clicked, row 0. An editor that went by the selection
    // or the current row would change row 1 instead, which is what the checks on the other object
    // catch.
    Select({0, 1});
    object.FormResize();
    const std::wstring other = List()[1]->prop.name;
    const neet::TBpp32 otherColour = List()[1]->prop.color;
    answer = [](platform::ModalDialog& d) {
      ChangeLive(d);
      return kModalOk;
    };
    DoubleClick(60, RowY(0), Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 1u);
    shown.clear();
    EXPECT_EQ(List()[1]->prop.name, other);
    EXPECT_EQ(List()[1]->prop.color.r, otherColour.r);
    // ChangeLive turns a shape red and a text into "changed", so one condition serves both kinds,
    // whichever of the two applies.
    const bool edited = List()[0]->prop.name == L"changed" || List()[0]->prop.color.r == 0xff;
    EXPECT_TRUE(edited);
  }
  // The modifier state outlives this test's window, so Ctrl is released here; otherwise a later
  // test could start with it held.
  platform::WriteModifierKeys(0);
}

TEST_F(PropertyDispatchTest, AnObjectOutOfSightIsBroughtIntoViewUnlessSeveralAreSelected) {
  // The middle of this rectangle is (580 + 40 / 2, 385 + 30 / 2) = (600, 400), the centre expected
  // below. At zoom 8 around (20, 20) it lies far outside the view.
  AddRect(580, 385, 40, 30, L"far");
  AddRect(10, 10, 20, 20, L"near");
  neet::CMangaView& view = *child->View();
  answer = [](platform::ModalDialog&) { return kModalCancel; };
  for (bool several : {true, false}) {
    SCOPED_TRACE(several);
    Select(several ? std::vector<int>{0, 1} : std::vector<int>{0});
    child->Zoom(8.0);
    view.SetViewCenter(20, 20);
    double x0 = 0, y0 = 0, cx = 0, cy = 0;
    // The centre is read back instead of being taken as (20, 20), so the comparison holds even if
    // the view adjusts what it was given.
    view.GetViewCenter(x0, y0);
    object.PopupProp(0);
    view.GetViewCenter(cx, cy);
    if (several) {
      EXPECT_EQ(cx, x0);
      EXPECT_EQ(cy, y0);
    } else {
      // A tolerance of 2 leaves room for rounding when the view is moved.
      EXPECT_NEAR(cx, 600, 2);
      EXPECT_NEAR(cy, 400, 2);
    }
  }
}

// A value typed into a dialog's editable list and confirmed with Enter
// becomes the object's value; the list keeps its own entries, however often
// the dialog is reused.
TEST_F(PropertyDispatchTest, ValuesTypedIntoAListAreNotAddedToIt) {
  neet::CImage32 picture(6, 4);
  // The value callback brings the stored value to the unit that is typed: roundRate is a fraction,
  // so 96 in the list is stored as 0.96 and multiplied by 100 for the comparison. Each make
  // callback starts from a state in which the typed value is a real change.
  const struct {
    const char* kind;
    const char* list;
    std::function<neet::CMangaVector*(PropertyDispatchTest&)> make;
    std::function<double(const neet::CMangaVector&)> value;
    double typed;
  } cases[] = {
      {"picture resolution", "ComboBoxDpi",
       [&picture](PropertyDispatchTest& t) {
         neet::CMangaVector* v = t.Doc().AddVector(t.Layer(), -1);
         v->SetImg32(&picture, neet::vectorTypeImage);
         v->prop.dpi = 300;
         return v;
       },
       [](const neet::CMangaVector& v) { return double(v.prop.dpi); }, 96},
      {"corner rounding", "ComboBoxFillRound",
       [](PropertyDispatchTest& t) {
         neet::CMangaVector* v = t.AddRect(0, 0, 40, 20, L"r");
         v->prop.round = true;
         return v;
       },
       [](const neet::CMangaVector& v) { return v.prop.roundRate * 100; }, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearObjects();
    neet::CMangaVector* v = c.make(*this);
    // The first round types 96 and the second 95, so both change the object and each must add one
    // step. The second also shows whether the first left an entry in the reused list.
    for (int round = 0; round < 2; ++round) {
      int entries = -1, after = -1, calls = 0;
      answer = [&](platform::ModalDialog& d) {
        // The callback returns kModalNone and leaves the closing to Enter. If it is asked again
        // the dialog is still open, and cancelling keeps the test from hanging; the value check
        // then fails.
        if (calls++ > 0) return kModalCancel;  // Enter did not close it
        auto* list = d.findChild<QComboBox*>(QString::fromLatin1(c.list));
        if (!list) return kModalCancel;
        // Counted just before and just after typing. Should the list not be found, both numbers
        // stay -1 and agree, but the value and step checks still fail.
        entries = list->count();
        QLineEdit* edit = list->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(c.typed - round));
        QTest::keyClick(edit, Qt::Key_Return);
        after = list->count();
        return platform::kModalNone;
      };
      const int steps = Steps();
      object.PopupProp(0);
      EXPECT_EQ(after, entries);
      EXPECT_DOUBLE_EQ(c.value(*v), c.typed - round);
      EXPECT_EQ(Steps(), steps + 1);
    }
  }
}

// A text layer's editor previews on the layer itself: Cancel gives the
// layer back as it was and leaves the document unedited; OK is one step
// "Edit Text" that marks the document edited and that undo takes back.
TEST_F(PropertyDispatchTest, ATextLayerIsRestoredOnCancelAndEditedInOneStepOnOk) {
  int index = -1;
  neet::CMangaLayer* layer = Doc().AddLayerText(&index, false);
  ASSERT_NE(layer, nullptr);
  layer->Text().AddLine(L"before");
  layer->SetName(L"before");
  neet::UpdateText(layer, layer->Text());
  // Puts the first line, line count, size, weight, name and image dimensions into one comparable
  // string. The layer is looked up by its index at each call, so no pointer has to survive undo
  // and redo. Copying wide characters to narrow ones works here because the texts are plain ASCII.
  auto state = [this, index] {
    const neet::CMangaLayer& l = *Doc().LayerAt(index);
    const neet::CTextBalloon& b = l.Text();
    const std::wstring line = b.Line(0);
    return std::string(line.begin(), line.end()) + " lines " + std::to_string(b.LineNum()) + " size " +
           std::to_string(b.size) + " bold " + std::to_string(b.bold) + " name " +
           std::string(l.Name().begin(), l.Name().end()) + " image " + std::to_string(l.Image32().Width()) + "x" +
           std::to_string(l.Image32().Height());
  };
  const std::string before = state();
  // Cleared once the layer has been set up, so that the flag can only be raised again by the
  // dialog.
  Doc().SetEdited(false);
  const int steps = Steps();
  // As with the objects, Cancel comes first and OK works on the restored layer, so the whole loop
  // may add only one step.
  for (const int result : {kModalCancel, kModalOk}) {
    answer = [result](platform::ModalDialog& d) {
      if (auto* editor = dynamic_cast<TFormObjectText*>(&d)) {
        editor->Memo()->SetLines({L"after", L"and more"});
        editor->ComboBoxSize()->setEditText(QStringLiteral("30"));
        editor->CheckBoxBold()->setChecked(true);
        // Applies the change to the layer before the dialog closes; without it, Cancel would have
        // nothing to take back.
        editor->UpdateChild();
      }
      return result;
    };
    layerWindow.PopupLayerProp(index);
    if (result == kModalCancel) {
      EXPECT_EQ(state(), before) << "the preview was left in the layer";
      EXPECT_FALSE(Doc().Edited());
      EXPECT_EQ(Steps(), steps);
    }
  }
  const std::string after = state();
  // rfind with position 0 can match only at the start, so this tests the beginning of the string:
  // first line "after", two lines, size 30. The rest, such as the image dimensions, is left open
  // because it depends on the font.
  EXPECT_EQ(after.rfind("after lines 2 size 30", 0), 0u) << after;
  EXPECT_TRUE(Doc().Edited());
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastStep(), "Edit Text");
  // Undo and redo are compared through the full state string, so the name and the image dimensions
  // have to go back and forth together with the text.
  Undo();
  EXPECT_EQ(state(), before);
  Redo();
  EXPECT_EQ(state(), after);
}

}  // namespace
