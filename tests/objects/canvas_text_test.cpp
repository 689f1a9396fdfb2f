// The text tool on the canvas: a click where no text can be edited places
// a new text object through the editor; a double click on a text object
// opens that object's dialog, and on another tool a click adds nothing.
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "platform/qt/memo_text.h"
#include "tests/objects/object_window_fixture.h"

namespace {

class CanvasTextTest : public ObjectWindowFixture {
 public:
  CanvasTextTest() {
    child->Zoom(1.0);
    QApplication::processEvents();
  }
  ~CanvasTextTest() override { neet::MangaTool().SetBrushNormal(); }

  QPoint At(double ix, double iy) {
    double cx = 0, cy = 0;
    child->ViewVcl().ImageToClient(ix, iy, cx, cy);
    return QPoint(int(cx), int(cy));
  }
  void Mouse(QEvent::Type type, QPoint p) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), child->CanvasWidget->mapToGlobal(QPointF(p)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(child->CanvasWidget, &event);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, p);
    Mouse(QEvent::MouseButtonRelease, p);
  }
  // The editor's answer: one line typed, then OK.
  void TypeOnOk(const std::wstring& line) {
    answer = [line](platform::ModalDialog& d) {
      auto* editor = dynamic_cast<TFormObjectText*>(&d);
      if (!editor) return platform::kModalOk;
      editor->Memo()->SetLines({line});
      // The editor's tick may have disabled OK for the empty memo first.
      EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->BitBtnOk()->isEnabled(); }, 5000)) << "OK never enabled";
      editor->BitBtnOk()->click();
      return platform::kModalNone;
    };
  }
};

TEST_F(CanvasTextTest, AClickOfTheTextToolPlacesTextAndADoubleClickOnItEditsIt) {
  // Another tool: a click adds nothing and asks nothing.
  neet::MangaTool().SetBrushNormal();
  Click(At(40, 30));
  EXPECT_EQ(List().count(), 0);
  EXPECT_TRUE(shown.empty());

  neet::MangaTool().SetText();
  TypeOnOk(L"hello");
  Click(At(40, 30));
  ASSERT_EQ(List().count(), 1);
  const neet::CMangaVector& t = *List()[0];
  EXPECT_EQ(t.prop.type, neet::vectorTypeText);
  EXPECT_EQ(t.prop.name, L"hello");
  EXPECT_NEAR(t.OfsX(), 40, 1);
  EXPECT_NEAR(t.OfsY(), 30, 1);
  EXPECT_EQ(LastStep(), "Vector (Add Text)");

  // On the text just placed a click adds no second one; a double click
  // opens the editor on it, and Cancel leaves it as it was.
  const auto region = t.RegionRect();
  ASSERT_GT(region.w, 4);
  ASSERT_GT(region.h, 4);
  const QPoint inside = At(region.x + region.w / 2, region.y + region.h / 2);
  shown.clear();
  answer = [](platform::ModalDialog&) { return platform::kModalCancel; };
  Click(inside);
  EXPECT_EQ(List().count(), 1);
  EXPECT_TRUE(shown.empty());
  Mouse(QEvent::MouseButtonDblClick, inside);
  Mouse(QEvent::MouseButtonRelease, inside);
  EXPECT_EQ(List().count(), 1);
  // Only the text editor opened (the hook may be asked more than once while
  // the one dialog is up).
  ASSERT_FALSE(shown.empty());
  for (const std::string& name : shown) EXPECT_EQ(name, "TFormObjectText");
  EXPECT_EQ(List()[0]->prop.name, L"hello");
}

// A double click near the end of a text whose dialog then makes it shorter:
// the press and release that end that double click now lie beside the
// text, but they are no click, so no second editor asks to add a text
// there. The next plain click beside it places one as ever.
TEST_F(CanvasTextTest, TheDoubleClickThatEditedATextPlacesNoNewOne) {
  neet::MangaTool().SetText();
  TypeOnOk(L"a wide balloon of words");
  Click(At(40, 30));
  ASSERT_EQ(List().count(), 1);
  const auto region = List()[0]->RegionRect();
  const QPoint nearEnd = At(region.x + region.w - 10, region.y + region.h / 2);
  const int steps = Steps();
  shown.clear();
  TypeOnOk(L"x");
  Mouse(QEvent::MouseButtonPress, nearEnd);
  Mouse(QEvent::MouseButtonRelease, nearEnd);
  Mouse(QEvent::MouseButtonDblClick, nearEnd);
  Mouse(QEvent::MouseButtonRelease, nearEnd);
  ASSERT_EQ(List().count(), 1);
  EXPECT_EQ(List()[0]->prop.name, L"x");
  ASSERT_LT(List()[0]->RegionRect().w, region.w - 10) << "the text did not shrink away from the point";
  EXPECT_EQ(shown.size(), 1u) << "only the edit asked";
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastStep(), "Vector Property");

  TypeOnOk(L"next");
  Click(nearEnd);
  EXPECT_EQ(List().count(), 2);
}

// The text tool chosen (by its key or the tool window) with the button
// still down after a press of another tool: the release is that drag's end,
// not a text tool click, so no text is placed and no editor asks.
TEST_F(CanvasTextTest, TheTextToolChosenUnderAnotherToolsDragPlacesNoText) {
  for (auto from : {+[] { neet::MangaTool().SetViewMove(); }, +[] { neet::MangaTool().SetViewSpoit(); }}) {
    from();
    shown.clear();
    TypeOnOk(L"stray");
    Mouse(QEvent::MouseButtonPress, At(40, 30));
    neet::MangaTool().SetText();
    Mouse(QEvent::MouseButtonRelease, At(40, 30));
    EXPECT_EQ(List().count(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(neet::MangaTool().IsText()) << "the choice stays for the next press";
  }
}

// The button still down on the text tool when a key or the Window menu
// makes another document active: the release that follows belongs to no
// click, and no text lands on the document now active or the one left.
TEST_F(CanvasTextTest, AReleaseAfterAnotherDocumentBecameActivePlacesNoText) {
  TMDIChild* other = form.CreateDocument(300, 200, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
  auto activate = [this](TMDIChild* window) {
    form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    QApplication::processEvents();
  };
  activate(child);
  neet::MangaTool().SetText();
  shown.clear();
  TypeOnOk(L"stray");
  Mouse(QEvent::MouseButtonPress, At(40, 30));
  activate(other);
  ASSERT_EQ(form.AC(), other);
  Mouse(QEvent::MouseButtonRelease, At(40, 30));
  EXPECT_TRUE(shown.empty()) << "no editor asks";
  EXPECT_EQ(List().count(), 0);
  EXPECT_EQ(other->Core()->ActiveLayer()->Vectors().count(), 0);
}

}  // namespace
