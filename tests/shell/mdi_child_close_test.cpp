// The close question of a document window: Yes saves first and closes only
// when the document was written; a failed or stopped save keeps the window
// and its work.
#include "engine/base/file_access.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_vector.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <filesystem>

#include "platform/qt/action_list.h"
#include "platform/qt/image_display_widget.h"
#include "tests/shell/save_fixture.h"

namespace {

namespace fs = std::filesystem;

class CloseTest : public SaveFixture {
 protected:
  // Closes the window as its close button does.
  static void Close(TMDIChild* child) {
    child->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(CloseTest, YesSavesUnderThePathOrKeepsTheWindow) {
  using platform::MessageResult;
  struct Case {
    const char* name;
    std::string file;      // the document's path; empty: Untitled
    bool dialogChooses;    // the save dialog of an Untitled document
    bool twoLayers;        // a flat format then asks to merge (not OK)
    bool closes;
    const wchar_t* failure;  // shown after the question, or null
  };
  const Case cases[] = {
      {"saved file", "page.zrp", false, false, true, nullptr},
      {"folder gone", "gone/page.zrp", false, false, false, L"Failed to save the file"},
      {"untitled, dialog chooses", "", true, false, true, nullptr},
      {"untitled, dialog cancelled", "", false, false, false, nullptr},
      {"flat format, merge refused", "page.png", false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<TMDIChild> child = NewDocument(64, 48, neet::layerType32);
    if (c.twoLayers) {
      ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
    }
    std::wstring path = L"Untitled";
    if (!c.file.empty()) {
      path = Temp(c.file);
      fs::create_directories(fs::path(path).parent_path());
      if (c.twoLayers) {
        services.answer = MessageResult::Ok;
      }
      ASSERT_TRUE(child->SaveProject(path.c_str(), false));
      // The folder vanishes after the save.
      if (c.file.rfind("gone/", 0) == 0) fs::remove_all(fs::path(path).parent_path());
    }
    Touch(child);
    const std::wstring chosen = Temp(std::string(c.name) + ".zrp");
    if (c.dialogChooses) dialogs.answers.push_back({true, {chosen}, 0});
    services.messages.clear();
    services.answer = MessageResult::Yes;
    Close(child);

    EXPECT_EQ(child.isNull(), c.closes);
    ASSERT_GE(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
    if (c.failure) {
      EXPECT_EQ(services.messages.back(), c.failure);
    } else if (!c.closes) {
      EXPECT_NE(services.messages.back(), L"Failed to save the file");
    }
    if (c.closes) {
      EXPECT_TRUE(neet::IsFileExists(c.dialogChooses ? chosen : path));
      continue;
    }
    // The work is still there and still offered for saving.
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_TRUE(child->Undo()->PushedSinceSaved());
    EXPECT_EQ(child->Core()->Title(), path);
    child->Core()->SetEdited(false);
    Close(child);
  }
}

// A new document whose save fails in the save dialog's folder: the dialog
// says so once, with no second failure message, and the window stays.
TEST_F(CloseTest, FailedSaveOfANewDocumentIsReportedOnce) {
  QPointer<TMDIChild> child = NewDocument(64, 48, neet::layerType32);
  Touch(child);
  dialogs.answers.push_back({true, {Temp("missing-folder/page.zrp")}, 0});
  services.answer = platform::MessageResult::Yes;
  Close(child);
  ASSERT_FALSE(child.isNull());
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
  EXPECT_EQ(services.messages[1].rfind(L"Failed to save.", 0), 0u);
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_EQ(child->Core()->Title(), L"Untitled");
  child->Core()->SetEdited(false);
  Close(child);
}

// Quit asks about an edited document even when no document window is the
// active one (the focus left the documents): the answer decides, and the
// work is never dropped unasked.
TEST_F(CloseTest, QuitAsksWithNoActiveDocumentWindow) {
  using platform::MessageResult;
  platform::TAction* quit = form.Action("ActionFileQuit");
  ASSERT_NE(quit, nullptr);
  const struct {
    MessageResult answer;
    bool quits;
  } cases[] = {{MessageResult::Cancel, false}, {MessageResult::No, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    form.show();
    QPointer<TMDIChild> child = NewDocument(64, 48, neet::layerType32);
    Touch(child);
    // With the main window active, the area then has no current window.
    QApplication::setActiveWindow(&form);
    form.MdiArea->setActiveSubWindow(nullptr);
    ASSERT_EQ(form.AC(), nullptr);
    services.messages.clear();
    services.answer = c.answer;
    quit->Execute();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
    EXPECT_EQ(form.isVisible(), !c.quits);
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->Core()->Edited());
    child->Core()->SetEdited(false);
    Close(child);
  }
}

// Quit, File > Close and the close box with a free transform pending (and,
// for Quit, unsaved work in another document): the transform is settled by
// its own question first, and a Cancel anywhere keeps it (pending, or
// applied as a step) with every window.
TEST_F(CloseTest, CancelledCloseKeepsAPendingTransform) {
  using platform::MessageResult;
  platform::TAction* quit = form.Action("ActionFileQuit");
  platform::TAction* closeItem = form.Action("ActionFileClose");
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(closeItem, nullptr);
  enum class How { Quit, FileClose, CloseBox };
  const struct {
    const char* name;
    How how;
    MessageResult atTransform;
    bool pending;  // still pending afterwards; else applied as one step
  } cases[] = {
      {"quit, cancelled at the transform", How::Quit, MessageResult::Cancel, true},
      {"quit, applied, cancelled at its save", How::Quit, MessageResult::Yes, false},
      {"file close, cancelled at the transform", How::FileClose, MessageResult::Cancel, true},
      {"file close, applied, cancelled at its save", How::FileClose, MessageResult::Yes, false},
      {"close box, cancelled at the transform", How::CloseBox, MessageResult::Cancel, true},
      {"close box, applied, cancelled at its save", How::CloseBox, MessageResult::Yes, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.show();
    QPointer<TMDIChild> turned = NewDocument(64, 48, neet::layerType32);
    turned->Core()->ActiveLayer()->Image32().PixelSet(10, 10, neet::Bpp32(0xff000000u));
    turned->Undo()->Clear();
    turned->Core()->SetEdited(false);
    form.BeginTransforming();
    turned->TransformRot(true);
    ASSERT_TRUE(turned->View()->floating->TransformEnabled());
    QPointer<TMDIChild> other = NewDocument(64, 48, neet::layerType32);
    Touch(other);
    // Quit reaches the transform from another window; the single close acts
    // on the window that holds it.
    if (c.how != How::Quit)
      form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(turned->parentWidget()));
    services.messages.clear();
    services.whileShown = [&] {
      services.answer = services.messages.back() == L"Apply Transform?" ? c.atTransform : MessageResult::Cancel;
    };
    switch (c.how) {
      case How::Quit: quit->Execute(); break;
      case How::FileClose: closeItem->Execute(); break;
      case How::CloseBox: turned->parentWidget()->close(); break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services.whileShown = nullptr;

    EXPECT_TRUE(form.isVisible());
    ASSERT_FALSE(turned.isNull());
    ASSERT_FALSE(other.isNull());
    // The transform's question, then (after Yes) the save question that
    // covers the applied step.
    ASSERT_EQ(services.messages.size(), c.pending ? 1u : 2u);
    EXPECT_EQ(services.messages[0], L"Apply Transform?");
    EXPECT_EQ(turned->View()->floating->TransformMode(), c.pending);
    EXPECT_EQ(turned->Undo()->Count(), c.pending ? 0 : 1);
    if (c.pending) turned->CancelTransform();
    for (TMDIChild* child : {turned.data(), other.data()}) {
      child->Core()->SetEdited(false);
      Close(child);
    }
  }
}

// The transform panel's buttons wait while another operation (a save, a
// filter) runs: nothing turns, applies or gives up the transform inside it.
TEST_F(CloseTest, TransformPanelWaitsForALongOperation) {
  form.show();
  QPointer<TMDIChild> child = NewDocument(64, 48, neet::layerType32);
  child->Core()->ActiveLayer()->Image32().PixelSet(10, 10, neet::Bpp32(0xff000000u));
  child->Undo()->Clear();
  form.BeginTransforming();
  const neet::CMangaViewFloating& floating = *child->View()->floating;
  ASSERT_TRUE(floating.TransformMode());
  {
    neet::LongOperationScope saving(true);
    QTest::mouseClick(child->SpeedButtonRight, Qt::LeftButton);
  }
  EXPECT_FALSE(floating.TransformEnabled()) << "turned";
  child->TransformRot(true);
  ASSERT_TRUE(child->BitBtnOk->isEnabled());
  for (QPushButton* button : {child->BitBtnOk, child->BitBtnCancel}) {
    SCOPED_TRACE(button->text().toStdString());
    {
      neet::LongOperationScope saving(true);
      QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(floating.TransformMode());
    EXPECT_EQ(child->Undo()->Count(), 0);
  }
  QTest::mouseClick(child->BitBtnOk, Qt::LeftButton);
  EXPECT_FALSE(floating.TransformMode()) << "once the operation ended";
  EXPECT_EQ(child->Undo()->Count(), 1);
  child->Core()->SetEdited(false);
  Close(child);
}

// A close that arrives by key while the button is still down ends the
// stroke first, as its release would: the stroke records its step, marks
// the document, and the question offers to save it.
TEST_F(CloseTest, CloseDuringAStrokeEndsItAndAsks) {
  neet::MangaTool().SetBrushNormal();
  form.Control().brushMode = 0;
  form.Control().normalBrush.curR = 6;
  form.Control().stroke.SetInfo(&form.Control().normalBrush);
  QPointer<TMDIChild> child = NewDocument(200, 150, neet::layerType32);
  child->Zoom(1.0);
  QApplication::processEvents();
  QWidget* canvas = child->CanvasWidget;
  auto send = [canvas, child](QEvent::Type type, QPoint image) {
    double cx = 0, cy = 0;
    child->ViewVcl().ImageToClient(image.x(), image.y(), cx, cy);
    const QPointF p(cx, cy);
    QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  const int steps = child->Undo()->EditCount();
  send(QEvent::MouseButtonPress, QPoint(30, 30));
  for (int i = 1; i <= 10; ++i) send(QEvent::MouseMove, QPoint(30 + 5 * i, 30 + 3 * i));
  ASSERT_TRUE(child->Hub()->BrushEvent().running);
  ASSERT_FALSE(child->Core()->Edited());
  services.answer = platform::MessageResult::Cancel;
  Close(child);
  ASSERT_FALSE(child.isNull());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
  EXPECT_FALSE(child->Hub()->BrushEvent().running);
  EXPECT_FALSE(child->Hub()->MousePressed());
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
}

// The window's own commands that change the document leave it marked, so
// that closing offers to save what they did.
TEST_F(CloseTest, WindowCommandsMarkTheDocument) {
  struct Case {
    const char* name;
    std::function<void(TMDIChild*)> run;
  };
  const Case cases[] = {
      {"row division",
       [](TMDIChild* child) {
         child->Hub()->MouseEvent().snapImageX = 100;
         child->Hub()->MouseEvent().snapImageY = 60;
         child->DivItemClick(true);
       }},
      {"column division",
       [](TMDIChild* child) {
         child->Hub()->MouseEvent().snapImageX = 100;
         child->Hub()->MouseEvent().snapImageY = 60;
         child->DivItemClick(false);
       }},
  };
  // Gutters of 5 pixels.
  form.System().frameMarginUnit = 1;
  form.System().frameMarginX = 5;
  form.System().frameMarginY = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    child->Engine()->AddVector(child->Engine()->ActiveLayer(), 0)->SetFrameRect(10, 10, 200, 100, 1);
    child->Undo()->Clear();
    child->Core()->SetEdited(false);
    c.run(child);
    ASSERT_EQ(child->Undo()->Count(), 1);
    EXPECT_TRUE(child->Core()->Edited());
  }
  // A committed transform.
  TMDIChild* child = NewDocument(128, 96, neet::layerType32);
  child->Core()->ActiveLayer()->Image32().PixelSet(10, 10, neet::Bpp32(0xff000000u));
  child->Undo()->Clear();
  child->Core()->SetEdited(false);
  form.BeginTransforming();
  ASSERT_TRUE(child->PanelTransform->isVisible());
  child->TransformRot(true);
  child->ApplyTransform();
  ASSERT_EQ(child->Undo()->Count(), 1);
  EXPECT_TRUE(child->Core()->Edited());
}

// A step undone or redone after a save leaves the document unlike its file:
// closing must offer to save it, or a redone turn is lost without a word.
// A selection is not saved, so its steps ask nothing.
TEST_F(CloseTest, UndoAndRedoAfterASaveStillAsk) {
  using platform::MessageResult;
  struct Case {
    const char* action;
    bool saved;  // the command changes what the file holds
  };
  const Case cases[] = {
      {"ActionEditRotateRight", true},
      {"ActionEditRotateMirror", true},
      {"ActionViewTransBG", true},
      {"ActionSelectAll", false},
  };
  auto step = [this](const char* action) { form.Action(QString::fromLatin1(action))->Execute(nullptr); };
  for (const Case& c : cases)
    for (const bool redone : {false, true}) {
      SCOPED_TRACE(std::string(c.action) + (redone ? ", saved undone, then redone" : ", saved, then undone"));
      QPointer<TMDIChild> child = NewDocument(64, 48, neet::layerType32);
      const std::wstring path = Temp(std::string(c.action) + ".zrp");
      step(c.action);
      if (redone) step("ActionEditUndo");
      ASSERT_TRUE(child->SaveProject(path.c_str(), false));
      step(redone ? "ActionEditRedo" : "ActionEditUndo");
      services.messages.clear();
      services.answer = MessageResult::Cancel;
      Close(child);
      const bool asked = !services.messages.empty() && services.messages[0].rfind(L"Save before closing?", 0) == 0;
      EXPECT_EQ(asked, c.saved);
      EXPECT_EQ(child.isNull(), !c.saved);
      if (child.isNull()) continue;
      // Back at what the file holds: nothing to save.
      step(redone ? "ActionEditUndo" : "ActionEditRedo");
      services.messages.clear();
      Close(child);
      EXPECT_TRUE(services.messages.empty());
      EXPECT_TRUE(child.isNull());
    }
}

}  // namespace
