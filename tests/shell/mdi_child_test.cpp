/*
 * Tests document windows inside a real main form: caption and status bar, zoom and fitting,
 * placement, closing, creation from images or templates, scrolling, cursors and debug output. A
 * test usually asks the form for a document, changes the view info, hub or configuration directly,
 * calls the method under test and reads back widgets or view state. Message boxes go to a services
 * object that records their text and gives a preset answer, so closing runs without a user.
 * Settings the form reads while making a window must be set before the document is created, and
 * closed windows disappear only once deferred deletions are delivered.
 */
#include "app/shell/mdi_child.h"

#include "engine/base/messages/messages_window.h"
#include "engine/base/units.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/image/addressable_size.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/tiled_image.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "platform/os/debug_log.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/language_scope.h"

namespace {

// Counts the paints of a widget: every redraw of the canvas shows at once.
class PaintCounter : public QObject {
 public:
  // The filter only watches the widget, so the counter must be made after the paints that should
  // not count, such as the first showing.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  // Returning false passes the event on, so the widget still paints and behaves as it would
  // without the counter.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The form and the recording services come from the base fixture; this class adds the short cuts
// that the tests share.
class MdiChildTest : public MainWindowFixture {
 protected:
  // Cancel is the default answer, so a close question that a test did not expect leaves the window
  // open instead of dropping the document.
  MdiChildTest() { services.answer = platform::MessageResult::Cancel; }
  // The usual document: 600 dpi, one 32-bit layer, no page colour of its own (the false flag) and
  // no comic template (-1).
  TMDIChild* NewDocument(int w, int h) {
    return form.CreateDocument(w, h, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  }
  // The child is the content of an MDI subwindow, and the caption belongs to that subwindow, hence
  // the step to the parent.
  static QString Title(TMDIChild* child) { return child->parentWidget()->windowTitle(); }
  // Qt puts off deletions asked for with deleteLater, so a closed window would still exist at the
  // next check. Sending the DeferredDelete events here destroys it at once, and a QPointer to it
  // turns null.
  static void CloseDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(MdiChildTest, CaptionAndStatusTexts) {
  TMDIChild* child = NewDocument(300, 200);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Title(child), "Untitled ( 100% )");
  EXPECT_EQ(child->StatusPanel[0]->text(), "100%");
  EXPECT_EQ(child->StatusPanel[1]->text(), "300 * 200 pixel");
  // The size in cm follows from pixels and resolution: 300 / 600 * 2.54 = 1.27 and 200 / 600 *
  // 2.54 = 0.847, shown as 0.85.
  EXPECT_EQ(child->StatusPanel[2]->text(), "1.27 * 0.85 cm");
  EXPECT_EQ(child->StatusPanel[3]->text(), "600dpi");

  neet::CMangaViewInfo& info = *child->View()->info;
  struct Case {
    double zoom;
    bool mirror;
    const wchar_t* path;
    const char* title;
    const char* panel0;
  };
  // A bare name stands alone in the title, while a full path gives the file name, a dash and the
  // path. Mirroring shows in the first status panel only, not in the title.
  const Case cases[] = {
      {0.333, false, L"Untitled", "Untitled ( 33% )", "33%"},
      {0.5, true, L"/tmp/pages/p1.zri", "p1.zri - /tmp/pages/p1.zri ( 50% )", "50% (Invert)"},
      {2.0, false, L"/tmp/pages/p1.zri", "p1.zri - /tmp/pages/p1.zri ( 200% )", "200%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The zoom and mirror are written straight into the view info, which bypasses the zoom
    // commands, so the texts are checked as the work of the UpdateCaption call below.
    info.zoom = c.zoom;
    info.mirrorX = c.mirror ? -1 : 1;
    child->Core()->SetTitle(c.path);
    child->UpdateCaption();
    EXPECT_EQ(Title(child), c.title);
    EXPECT_EQ(child->StatusPanel[0]->text(), c.panel0);
  }
  // Nothing changed: nothing is written again.
  const int writes = child->CaptionWrites();
  child->UpdateCaption();
  child->UpdateCaption();
  EXPECT_EQ(child->CaptionWrites(), writes);
}

// The pointer's coordinates fit whole in the window's first size, and the
// panel ends inside the bar.
TEST_F(MdiChildTest, TheCoordinatesPanelTakesTheRestOfTheBar) {
  TMDIChild* child = NewDocument(2000, 2000);
  ASSERT_NE(child, nullptr);
  child->parentWidget()->show();
  for (const wchar_t* text : {L"Position ( 30000, 20000 )", L"位置 ( 30000, 20000 )"}) {
    // The hub holds the text for the last panel; UpdateCaption carries it there, which the ASSERT
    // below confirms before anything is measured.
    child->Hub()->statusText = text;
    child->UpdateCaption();
    QLabel* panel = child->StatusPanel[TMDIChild::kStatusPanels - 1];
    ASSERT_EQ(panel->text().toStdWString(), text);
    // Layout changes are handled through posted events, so the panel's geometry is read only after
    // they have run.
    QCoreApplication::processEvents();
    // contentsRect leaves out the frame and margins, so this compares the room really left for
    // drawing with the width of the text in the panel's own font.
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
        << panel->text().toStdString();
    EXPECT_LE(panel->mapTo(child->StatusBar, QPoint(panel->width(), 0)).x(), child->StatusBar->width());
  }
}

// What the bar shows never moves the canvas's edge: with Japanese and
// Chinese faces installed, a line of their script may be drawn at another
// height than a Latin one or an empty panel.
TEST_F(MdiChildTest, TheCanvasKeepsItsHeightWhateverTheBarShows) {
  TMDIChild* child = NewDocument(2000, 2000);
  ASSERT_NE(child, nullptr);
  child->parentWidget()->show();
  QCoreApplication::processEvents();
  // Taken after the first layout has settled; every later text is held against this one height.
  const int height = child->CanvasWidget->height();
  for (const wchar_t* text :
       {L"位置 ( -189, -279 )", L"位置 ( 30000, 20000 )", L"这个 ( 1, 1 )", L"", L"Position ( 1, 1 )"}) {
    child->Hub()->statusText = text;
    child->UpdateCaption();
    // The window itself does not change size here, so the resize handler is called by hand to make
    // the layout be worked out again with the new text.
    child->FormResize();
    QCoreApplication::processEvents();
    EXPECT_EQ(child->CanvasWidget->height(), height) << QString::fromStdWString(text).toStdString();
  }
}

// The size panels show the largest canvas whole, at a low resolution too.
// A 32-bit process cannot address a square of the largest side; there the
// page keeps the widest side and is as tall as the process can hold.
TEST_F(MdiChildTest, TheSizePanelsShowTheLargestCanvasWhole) {
  const int side = neet::kMaxCanvasSide;
  // A pixel takes 4 bytes and one block cannot exceed PTRDIFF_MAX bytes. With a side of 32760, a
  // 32-bit process gets 2147483647 / 4 / 32760 = 16388 rows.
  const int height = neet::ImageAddressable(side, side) ? side : int(PTRDIFF_MAX / 4 / side);
  // The low resolution makes the text in cm long: 32760 pixels at 72 dpi are 1155.70 cm, against
  // 138.68 cm at 600 dpi.
  TMDIChild* child = form.CreateDocument(side, height, 72, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(child, nullptr);
  child->parentWidget()->show();
  QCoreApplication::processEvents();
  // The last panel is left out, as it shows the hub's status text and not a figure of the
  // document.
  for (int i = 0; i < TMDIChild::kStatusPanels - 1; ++i) {
    QLabel* panel = child->StatusPanel[i];
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
        << panel->text().toStdString();
  }
}

// However narrow the window, no panel starts before the one to its left
// ends: a squeezed bar cuts each panel's text instead of painting the size
// in cm over the size in pixels.
TEST_F(MdiChildTest, TheStatusPanelsNeverOverlap) {
  TMDIChild* child = NewDocument(2000, 2000);
  ASSERT_NE(child, nullptr);
  QWidget* window = child->parentWidget();
  window->show();
  child->Hub()->statusText = L"Position ( 30000, 20000 )";
  child->UpdateCaption();
  for (int width : {900, 380, 120}) {
    SCOPED_TRACE(width);
    window->resize(width, 300);
    QCoreApplication::processEvents();
    // The first free x position in the bar, starting over for each window width.
    int end = 0;
    for (QLabel* panel : child->StatusPanel) {
      // A panel that is hidden or squeezed to nothing covers no pixels, so it can neither overlap
      // nor move the end.
      if (!panel->isVisible() || panel->width() == 0) continue;
      const QRect r(panel->mapTo(child->StatusBar, QPoint(0, 0)), panel->size());
      EXPECT_GE(r.left(), end) << panel->text().toStdString();
      // QRect::right() is the last pixel inside, left + width - 1. A panel at 0 that is 60 wide
      // has right 59, and the next may start at 60.
      end = r.right() + 1;
    }
    EXPECT_LE(end, child->StatusBar->width());
  }
}

TEST_F(MdiChildTest, ClickMenusAndTransformPanelCarryTheirTexts) {
  TMDIChild* child = NewDocument(64, 64);
  struct Case {
    QMenu* menu;
    const char* item;
    const char* text;
  };
  const Case cases[] = {{child->PopupMenuBrush, "ItemSnapPara", "Parallel Snap"},
                        {child->PopupMenuBrush, "ItemCurveSnapFixed", "Fix Length of Curve Snap"},
                        {child->PopupMenuBrush, "KomaDivItem2", "Divide Frame..."},
                        {child->PopupMenuShape, "ItemShapeRuler2", "Ruler Snap (mm)"},
                        {child->PopupMenuDiv, "ColumnDivItem3", "Divide Frame Column"}};
  for (const Case& c : cases) {
    // The items are found by object name, which must stay stable for this lookup; the ASSERT stops
    // the test before a missing item is dereferenced.
    const QAction* action = c.menu->findChild<QAction*>(c.item);
    ASSERT_NE(action, nullptr) << c.item;
    EXPECT_EQ(action->text(), c.text);
  }
  EXPECT_EQ(child->BitBtnOk->text(), "Apply");
  ASSERT_EQ(child->ComboBoxFilter->count(), 3);
  EXPECT_EQ(child->ComboBoxFilter->itemText(2), "Bicubic (Sharp)");
  EXPECT_EQ(child->ComboBoxFilter->currentIndex(), 1);
  EXPECT_TRUE(child->CheckBoxPersp->isChecked());
  EXPECT_FALSE(child->PanelTransform->isVisible());
}

TEST_F(MdiChildTest, ZoomStepsAndAbsoluteZoomShowInTheCaption) {
  TMDIChild* child = NewDocument(300, 200);
  const double start = child->View()->info->zoom;
  child->ZoomIn(true);
  EXPECT_GT(child->View()->info->zoom, start);
  // One step out must undo one step in, so the steps have to be the same in both directions and
  // not drift with use.
  child->ZoomOut(true);
  EXPECT_DOUBLE_EQ(child->View()->info->zoom, start);
  child->Zoom(0.5);
  EXPECT_DOUBLE_EQ(child->View()->info->zoom, 0.5);
  EXPECT_EQ(Title(child), "Untitled ( 50% )");
}

TEST_F(MdiChildTest, WindowsCascadeFromTheConfiguredPlace) {
  // The place and size are read when a window is made, so they are set before the first document.
  form.MainConfig.childLeft = 10;
  form.MainConfig.childTop = 20;
  form.MainConfig.childWidth = 400;
  form.MainConfig.childHeight = 300;
  std::vector<TMDIChild*> children;
  for (int i = 0; i < 3; ++i) children.push_back(NewDocument(100, 100));
  // Each new window is moved 25 pixels right and down from the one before: (10, 20), (35, 45),
  // (60, 70). The size stays as configured.
  for (int i = 0; i < 3; ++i) {
    QWidget* sub = children[i]->parentWidget();
    EXPECT_EQ(sub->pos(), QPoint(10 + 25 * i, 20 + 25 * i));
    EXPECT_EQ(sub->size(), QSize(400, 300));
  }
  EXPECT_EQ(form.AC(), children.back());
}

// A place or size kept from a larger screen, or read from a damaged file:
// the new window still opens where the workspace shows it, never larger
// than the screen (a view of 16384 pixels a side took gigabytes).
TEST_F(MdiChildTest, ConfiguredPlaceBeyondTheWorkspaceStillOpensInSight) {
  const QSize space = form.MdiArea->viewport()->size();
  const QSize screen = form.screen()->availableGeometry().size();
  struct Case {
    const char* name;
    QRect stored;
  };
  const Case cases[] = {
      {"beyond the right edge", QRect(space.width() + 100, 10, 300, 200)},
      {"far beyond both edges", QRect(5000, 3000, 300, 200)},
      {"above and left of the workspace", QRect(-900, -700, 300, 200)},
      {"larger than the screen", QRect(40, 30, screen.width() + 2000, screen.height() + 1500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.MainConfig.childLeft = c.stored.x();
    form.MainConfig.childTop = c.stored.y();
    form.MainConfig.childWidth = c.stored.width();
    form.MainConfig.childHeight = c.stored.height();
    TMDIChild* child = NewDocument(100, 100);
    const QRect frame = child->parentWidget()->geometry();
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    // The stored width is cut to the screen only when it is larger: 300 stays 300, while screen
    // width + 2000 becomes the screen width.
    EXPECT_EQ(frame.width(), std::min(c.stored.width(), screen.width()));
    EXPECT_GE(frame.left(), 0);
    EXPECT_GE(frame.top(), 0);
    // A frame wider than the workspace cannot have both edges inside, so its right edge is checked
    // only when it fits; the left edge is checked in any case.
    if (frame.width() <= space.width()) {
      EXPECT_LE(frame.right(), space.width() - 1);
    }
    if (frame.height() <= space.height()) {
      EXPECT_LE(frame.bottom(), space.height() - 1);
    }
    // With the edited flag off the window closes without a question, and its deletion is carried
    // out before the next case opens a window at its own configured place.
    child->Core()->SetEdited(false);
    child->parentWidget()->close();
    CloseDeferred();
  }
}

TEST_F(MdiChildTest, FitWindowLeavesTinyCanvasesAlone) {
  struct Case {
    bool rulers;
    int side;
    bool fits;
  };
  // The smallest canvas that is still fitted depends on the rulers: with them 29 pixels is too
  // small and 40 is enough, without them 9 is too small and 15 is enough.
  const Case cases[] = {{true, 29, false}, {true, 40, true}, {false, 9, false}, {false, 15, true}};
  TMDIChild* child = NewDocument(1000, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rulers " << c.rulers << " side " << c.side);
    form.System().rulerShow = c.rulers;
    // The zoom goes back to 1.0 for each case, because a changed zoom is the sign that fitting
    // took place: 1000 pixels cannot fit any of these canvases at 100 %.
    child->View()->info->zoom = 1.0;
    // The view is told its canvas size directly, so sizes no real window would take can be tried.
    child->ViewVcl().event->OnResize(c.side, c.side);
    child->FitWindow();
    EXPECT_EQ(child->View()->info->zoom != 1.0, c.fits);
  }
  // A canvas large enough: the whole document with 1 % to spare, centred.
  form.System().rulerShow = false;
  child->ViewVcl().event->OnResize(500, 400);
  child->FitWindow();
  const double z = child->View()->info->zoom;
  const double canvasH = child->View()->ClientHeight();
  // In a canvas of 500 by 400 the height is the tighter side, so a page of 1000 pixels needs a
  // zoom of 0.4 at most.
  EXPECT_LE(1000 * z, canvasH);
  EXPECT_GT(z, 0.0);
}

TEST_F(MdiChildTest, NewWindowsFitLargeDocumentsOneStepSmaller) {
  TMDIChild* child = NewDocument(5000, 5000);
  neet::CMangaViewInfo& info = *child->View()->info;
  child->ViewVcl().event->OnResize(800, 600);
  form.System().fitZoom = true;
  info.zoom = 1.0;
  form.SetChildViewSetting(child);
  // The expected zoom is worked out on a separate view info, so the test follows the engine's own
  // zoom steps and leaves the child's view alone.
  neet::CMangaViewInfo expected(*child->View());
  // The canvas is 800 by 600 and the page is square, so the height decides: 600 / 5000 = 0.12. One
  // step out from there gives the zoom that a new window gets.
  expected.SetZoom(600.0 / 5000.0);
  expected.ZoomOut();
  EXPECT_DOUBLE_EQ(info.zoom, expected.zoom);
  EXPECT_LT(info.zoom, 0.12);
  EXPECT_TRUE(child->ViewApplied());

  form.System().fitZoom = false;
  info.zoom = 1.0;
  form.SetChildViewSetting(child);
  EXPECT_EQ(info.zoom, 1.0);

  // A document that fits keeps its zoom.
  form.System().fitZoom = true;
  // No call to SetChildViewSetting is needed here, as making a document applies the view settings
  // itself.
  TMDIChild* small = NewDocument(300, 200);
  EXPECT_EQ(small->View()->info->zoom, 1.0);
}

TEST_F(MdiChildTest, CloseQuestion) {
  using platform::MessageResult;
  // How the document reached its state before closing. An edit that is undone without any save
  // still asks, and so does undoing past a saved point. Only a document never edited, or one
  // redone to exactly where it was saved, closes silently.
  enum History { kViewed, kEdited, kUndoneToSavePoint, kSavedThenUndone, kRedoneToSavePoint };
  struct Case {
    const char* name;
    History history;
    MessageResult answer;
    bool asks;
    bool closes;
  };
  const Case cases[] = {
      {"only viewed", kViewed, MessageResult::Cancel, false, true},
      {"edited, cancel", kEdited, MessageResult::Cancel, true, false},
      {"edited, no", kEdited, MessageResult::No, true, true},
      // Saving from the question is not there yet: Yes keeps the window.
      {"edited, yes", kEdited, MessageResult::Yes, true, false},
      {"undone to the save point", kUndoneToSavePoint, MessageResult::Cancel, true, false},
      {"saved then undone", kSavedThenUndone, MessageResult::Cancel, true, false},
      {"saved, undone, redone", kRedoneToSavePoint, MessageResult::Cancel, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The QPointer turns null when the window is destroyed, which is how the test tells a closed
    // window from one that stayed.
    QPointer<TMDIChild> child = NewDocument(64, 64);
    // These references belong to the child, so after the close they may be used only while the
    // QPointer is not null.
    neet::CMangaEngine& doc = *child->Core();
    neet::CMangaUndo& undo = *child->Undo();
    if (c.history != kViewed) {
      undo.PushUndoLayerAdd(0, "edit");
      doc.SetEdited(true);
    }
    if (c.history == kUndoneToSavePoint) undo.PopUndo(doc);
    if (c.history == kSavedThenUndone || c.history == kRedoneToSavePoint) {
      // The mark is set while the edit is applied, so the undo that follows leaves the saved state
      // and a redo returns to it.
      undo.MarkSaved();
      undo.PopUndo(doc);
    }
    if (c.history == kRedoneToSavePoint) undo.PopRedo(doc);
    // Cleared for each case, so that the count below covers this one close only.
    services.messages.clear();
    services.answer = c.answer;
    child->parentWidget()->close();
    CloseDeferred();
    ASSERT_EQ(services.messages.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(services.messages[0], L"Save before closing?\n\nUntitled");
    }
    EXPECT_EQ(child.isNull(), c.closes);
    // A window that stayed is closed here. The edited flag is dropped first, since otherwise the
    // question would come again and the same answer would keep the window open.
    if (child) {
      doc.SetEdited(false);
      child->parentWidget()->close();
      CloseDeferred();
    }
  }
}

TEST_F(MdiChildTest, BusyDocumentRefusesToCloseWithoutAsking) {
  TFormProgress progress;
  FormProgress = &progress;
  for (const char* cause : {"busy", "progress window"}) {
    SCOPED_TRACE(cause);
    QPointer<TMDIChild> child = NewDocument(64, 64);
    // The document is edited and has an undo step, so a normal close would ask. An empty message
    // list therefore shows that the refusal comes before the question.
    child->Core()->SetEdited(true);
    child->Undo()->PushUndoLayerAdd(0, "edit");
    if (std::string(cause) == "busy")
      child->Core()->SetBusy(true);
    else
      progress.show();
    child->parentWidget()->close();
    CloseDeferred();
    EXPECT_TRUE(services.messages.empty());
    ASSERT_FALSE(child.isNull());
    // Both causes are taken back whichever one was set, so the next round tests its cause alone.
    child->Core()->SetBusy(false);
    progress.hide();
  }
  FormProgress = nullptr;
}

TEST_F(MdiChildTest, CreateNewChildCopiesTheImageAndRefusesOversizedOnes) {
  neet::CImage32 picture(300, 200);
  // A resolution of 0 means that none was given, and the document gets 600 dpi.
  TMDIChild* child = form.CreateNewChild(&picture, nullptr, nullptr, 0);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(form.AC(), child);
  EXPECT_EQ(child->Core()->Width(), 300);
  EXPECT_EQ(child->Core()->Height(), 200);
  EXPECT_EQ(child->Core()->Dpi(), 600);
  EXPECT_EQ(child->Core()->LayerNum(), 1);
  EXPECT_FALSE(child->Undo()->CanUndo());
  EXPECT_TRUE(child->ViewApplied());

  // The tiled image goes through its own overload, which must give the same kind of document and
  // keep the resolution passed in.
  neet::CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(120, 80));
  TMDIChild* second = form.CreateNewChild(&tiled, nullptr, nullptr, 350);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Core()->Dpi(), 350);
  EXPECT_EQ(second->Core()->Width(), 120);

  const int windows = static_cast<int>(form.MdiArea->subWindowList().size());
  neet::CImage32 wide(40000, 10);
  neet::CImageTile32 tall;
  // One row more than the largest canvas side of 32760, so the limit is tested right at its edge.
  ASSERT_TRUE(tall.Resize(10, 32761));
  EXPECT_EQ(form.CreateNewChild(&wide, nullptr, nullptr, 300), nullptr);
  EXPECT_EQ(form.CreateNewChild(&tall, nullptr, nullptr, 300), nullptr);
  // The cast picks one overload; a bare nullptr would fit both image types and not compile.
  EXPECT_EQ(form.CreateNewChild(static_cast<neet::CImage32*>(nullptr), nullptr, nullptr, 300), nullptr);
  EXPECT_EQ(static_cast<int>(form.MdiArea->subWindowList().size()), windows);
  // A refusal must leave no trace: the window count, the active window and its document stay as
  // they were.
  EXPECT_EQ(form.AC(), second);
  EXPECT_EQ(second->Core()->Width(), 120);
  EXPECT_EQ(second->Core()->Dpi(), 350);
}

// The commands that come to CreateNewChild (new from the clipboard,
// rasterize to a new document, open) have no window to show when it
// refuses: a picture larger than any canvas, or memory run out while the
// picture is copied into the document, is said, and no window is made.
TEST_F(MdiChildTest, CreateNewChildSaysWhyNoWindowCame) {
  neet::CImage32 fits(300, 200);
  neet::CImage32 wide(40000, 10);
  const int windows = static_cast<int>(form.MdiArea->subWindowList().size());
  struct Case {
    const char* name;
    neet::CImage32* picture;
    bool memoryRunsOut;
    std::wstring said;  // the start of the one message
  } cases[] = {
      {"larger than any canvas", &wide, false, std::wstring()},
      {"memory runs out", &fits, true, ChildStr(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some builds cannot refuse allocations, and there the case is passed over instead of failing
    // for want of a refusal.
    if (c.memoryRunsOut && !testing_support::AllocationProbe::CanRefuse()) continue;
    services.messages.clear();
    TMDIChild* child = nullptr;
    {
      // The probe lives in this inner scope only, so memory is available again before the
      // expectations run and build their own strings.
      std::unique_ptr<testing_support::AllocationProbe> probe;
      // The probe is given 32768 bytes as its limit. It starts after the source picture exists, so
      // the failure falls into making the document and not into preparing the test.
      if (c.memoryRunsOut) probe = std::make_unique<testing_support::AllocationProbe>(size_t(32) << 10);
      child = form.CreateNewChild(c.picture, nullptr, nullptr, 300);
    }
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(static_cast<int>(form.MdiArea->subWindowList().size()), windows);
    ASSERT_EQ(services.messages.size(), 1u);
    // The case without a fixed text is recognised by the width at fault, 40000, which the message
    // must name. The memory case must begin with its own text.
    if (c.said.empty())
      EXPECT_NE(services.messages[0].find(L"40000"), std::wstring::npos) << QString::fromStdWString(services.messages[0]).toStdString();
    else
      EXPECT_EQ(services.messages[0].substr(0, c.said.size()), c.said);
  }
}

TEST_F(MdiChildTest, CreateDocumentWithComicTemplates) {
  TMDIChild* child = form.CreateDocument(800, 1000, 350, neet::layerType8, true, neet::Bpp32(0x00123456), 3);
  neet::CMangaEngine& doc = *child->Core();
  // The template becomes a vector layer at the bottom and the drawing layer lies above it, active,
  // so the user draws over the template. None of this setup can be undone.
  ASSERT_EQ(doc.LayerNum(), 2);
  const neet::CMangaLayer& bottom = *doc.LayerAt(0);
  EXPECT_TRUE(bottom.TypeVector());
  EXPECT_EQ(bottom.Name(), L"Background");
  ASSERT_EQ(bottom.Vectors().count(), 1);
  const neet::CMangaVector& page = *bottom.Vectors().at(0);
  EXPECT_EQ(page.prop.name, L"Doujin Manga (2-Page Spread)");
  EXPECT_TRUE(page.prop.open);
  EXPECT_EQ(doc.LayerAt(1)->Type(), neet::layerType8);
  EXPECT_EQ(doc.ActiveIndex(), 1);
  EXPECT_FALSE(child->Undo()->CanUndo());
  EXPECT_EQ(doc.Dpi(), 350);
  EXPECT_FALSE(doc.CheckerBG());
  // The page colour was passed with alpha 0 and comes back with alpha 0xff: a page colour is
  // opaque whatever alpha it came with.
  EXPECT_EQ(doc.BGColor().Value(), 0xff123456u);

  // An index past the templates, 4, is treated as no template, just as -1 is. With the page colour
  // flag off, the checkered background shows.
  for (int value : {4, -1}) {
    TMDIChild* plain = form.CreateDocument(100, 100, 600, neet::layerType1, false, neet::Bpp32(0), value);
    EXPECT_EQ(plain->Core()->LayerNum(), 1);
    EXPECT_TRUE(plain->Core()->CheckerBG());
  }
  // Sides beyond a canvas are clamped.
  TMDIChild* huge = form.CreateDocument(40000, 0, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  // Too large a side becomes 32760 and a side of 0 becomes 1, so CreateDocument still gives a
  // window where CreateNewChild refuses an oversized image.
  EXPECT_EQ(huge->Core()->Width(), 32760);
  EXPECT_EQ(huge->Core()->Height(), 1);
}

TEST_F(MdiChildTest, DraggingAScrollBarScrollsOnceAndCorrectionsDoNotScroll) {
  TMDIChild* child = NewDocument(3000, 3000);
  child->Zoom(1.0);
  ASSERT_TRUE(child->ScrollBarX->isEnabled());
  // A window that is not exposed gets no paint events, so the counting below would mean nothing
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  neet::CMangaViewInfo& info = *child->View()->info;
  PaintCounter counter(child->CanvasWidget);

  const double before = info.viewX;
  // triggerAction moves the bar as a user's click would. The event loop does not run before the
  // count is read, so the one paint must happen inside this call.
  child->ScrollBarX->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_NE(info.viewX, before);
  EXPECT_EQ(counter.paints, 1);

  // The view scrolls by other means; the bars follow without a redraw.
  counter.paints = 0;
  const int position = child->ScrollBarX->value();
  info.AddView(-100, 0);
  const double moved = info.viewX;
  // This sets the bar's value from the view. If that change were taken for a user's scroll, the
  // view would move or paint again, so both are checked to stay still.
  child->View()->CorrectScrollBar();
  EXPECT_NE(child->ScrollBarX->value(), position);
  EXPECT_EQ(info.viewX, moved);
  EXPECT_EQ(counter.paints, 0);
}

TEST_F(MdiChildTest, CursorValuesMapToScreenCursors) {
  struct Case {
    int value;
    int cursor;
  };
  // The table mixes plain numbers with the named system shapes. The last three values, 0, 9 and
  // 60, have no cursor of their own and give 0.
  const Case cases[] = {{1, 5},    {2, 52},  {7, 16},   {14, 10}, {21, TMDIChild::kCursorForbidden},
                        {26, 66},  {31, 28}, {36, TMDIChild::kCursorWait}, {42, 39}, {54, 51},
                        {56, 55},  {57, TMDIChild::kCursorIBeam}, {59, 58}, {62, 29}, {0, 0}, {9, 0}, {60, 0}};
  for (const Case& c : cases) EXPECT_EQ(TMDIChild::ScreenCursorOf(c.value), c.cursor) << c.value;
  TMDIChild* child = NewDocument(64, 64);
  child->UpdateCursor(neet::cursorText);
  EXPECT_EQ(child->CanvasWidget->cursor().shape(), Qt::IBeamCursor);
  child->UpdateCursor(neet::cursorBrush);
  EXPECT_EQ(child->CursorNumber(), 5);
}

TEST_F(MdiChildTest, LayerClearAndFillActOnTheActiveLayer) {
  TMDIChild* child = NewDocument(32, 32);
  neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
  form.Control().SetColor(neet::Bpp32(0xff0000ffu));
  form.LayerFill(0);
  EXPECT_EQ(layer.Image32().PixelGet(5, 5).Value(), 0xff0000ffu);
  form.LayerClear();
  // Clearing leaves the pixel fully transparent, so only its alpha is checked.
  EXPECT_EQ(layer.Image32().PixelGet(5, 5).a, 0);
  EXPECT_TRUE(child->CanUndo());
  EXPECT_FALSE(child->CanRedo());
  // Not while polygon points are being collected.
  child->Hub()->pressPoints.push_back({3.0, 4.0});
  // CanUndo was true a moment ago, so the collected point alone turns it off.
  EXPECT_FALSE(child->CanUndo());
  child->Hub()->pressPoints.clear();
}

}  // namespace

namespace {

TEST_F(MdiChildTest, MaterialIconsReachTheView) {
  TMDIChild* child = NewDocument(64, 64);
  const neet::CMangaViewAux& aux = *child->View()->aux;
  for (int slot = 0; slot < neet::CMangaViewAux::kMaterialIcons; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(aux.opIcons[slot].Width(), TMDIChild::kMaterialIconSize);
    EXPECT_EQ(aux.opIcons[slot].Height(), TMDIChild::kMaterialIconSize);
    // Each icon differs from the one before it: every slot has its own picture.
    if (slot > 0) {
      const neet::CImage32& a = aux.opIcons[slot - 1];
      const neet::CImage32& b = aux.opIcons[slot];
      bool differ = false;
      // Both loops stop at the first pixel that differs, since one is enough to tell two icons
      // apart.
      for (int y = 0; y < 30 && !differ; ++y)
        for (int x = 0; x < 30 && !differ; ++x) differ = a.PixelGet(x, y) != b.PixelGet(x, y);
      EXPECT_TRUE(differ);
    }
  }
}

TEST_F(MdiChildTest, TinyWindowKeepsTheLastCanvasSize) {
  TMDIChild* child = NewDocument(64, 64);
  const int w = child->View()->ClientWidth();
  const int h = child->View()->ClientHeight();
  ASSERT_GT(w, 0);
  // At this size no useful canvas is left, and the view must keep the size it had, not take a tiny
  // or negative one.
  child->parentWidget()->resize(12, 12);
  child->resize(12, 12);
  EXPECT_EQ(child->View()->ClientWidth(), w);
  EXPECT_EQ(child->View()->ClientHeight(), h);
}

TEST_F(MdiChildTest, PointerInsideTheCanvasIsNoted) {
  TMDIChild* child = NewDocument(64, 64);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QWidget* canvas = child->CanvasWidget;
  struct Case {
    QPoint at;
    bool inside;
  };
  // The outermost pixels count as outside: x = 1 is out while (2, 2) is in, and at the right edge
  // width - 2 is already out.
  const Case cases[] = {{QPoint(50, 50), true}, {QPoint(1, 50), false}, {QPoint(2, 2), true},
                        {QPoint(canvas->width() - 2, 50), false}, {QPoint(-30, -30), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    QCursor::setPos(canvas->mapToGlobal(c.at));
    // Some platforms ignore setPos, and the result would then depend on where the real pointer
    // happens to be, so the test is skipped.
    if (QCursor::pos() != canvas->mapToGlobal(c.at)) GTEST_SKIP() << "this platform does not move the pointer";
    child->CheckCursorInside();
    EXPECT_EQ(child->CursorInside(), c.inside);
    EXPECT_EQ(child->View()->CursorInside(), c.inside);
  }
}

TEST_F(MdiChildTest, NewWhitePageShowsWhiteWithTheSelectionTintOn) {
  form.System().selectDisplay = neet::CMangaSystem::kSelectAnts | neet::CMangaSystem::kSelectColor;
  TMDIChild* child = form.CreateDocument(300, 300, 600, neet::layerType32, true, neet::Bpp32(0xffffffffu), -1);
  const neet::CImage32& shown = *child->View()->viewImage;
  // The mask drops the alpha, so only the colour in the middle of the view's image is compared
  // with white.
  EXPECT_EQ(shown.PixelGet(shown.Width() / 2, shown.Height() / 2).Value() & 0xffffffu, 0xffffffu);
}

// A debug log that keeps what it is given.
class KeptLog : public platform::DebugLog {
 public:
  // The log installs itself for its own lifetime, so only one may exist at a time and it must
  // outlive the calls that write to it.
  KeptLog() { platform::InstallDebugLog(this); }
  ~KeptLog() override { platform::InstallDebugLog(nullptr); }
  void BeginProc() override {}
  void EndProc() override {}
  void PushString(const std::string& text) override { lines.push_back(text); }
  void UpdateLabel(const std::string& text) override { label = text; }
  // The answer is a plain field, so a test can hide the log halfway through.
  bool Shown() const override { return shown; }
  bool shown = true;
  std::vector<std::string> lines;
  std::string label;
};

TEST_F(MdiChildTest, DebugOutputGoesToTheShownLogOnly) {
  TMDIChild* child = NewDocument(64, 64);
  KeptLog log;
  // With false nothing may be written even though the log is shown; further down, a hidden log
  // gets nothing even with true.
  child->StrokeDebugLog(false);
  child->ScrollDebugLog(false);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(log.label.empty());
  child->StrokeDebugLog(true);
  child->ScrollDebugLog(true);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back(), "");
  // rfind with position 0 looks only at the start of the string, so a result of 0 means that the
  // label begins with this text.
  EXPECT_EQ(log.label.rfind("SC: ", 0), 0u) << log.label;
  EXPECT_NE(log.label.find(" [units]"), std::string::npos);
  log.lines.clear();
  log.shown = false;
  child->StrokeDebugLog(true);
  EXPECT_TRUE(log.lines.empty());
}

// StrokeDebugLines only turns numbers into text, so this test needs no main window.
TEST(MdiChildDebugLog, StrokeTimerLines) {
  uint32_t ms[neet::CMangaBench::kCount] = {};
  // The first four times add up to 100, so each share reads the same as its time: 25 of 100 is 25
  // %. The other slots set below feed the detail lines.
  ms[0] = 50;
  ms[1] = 25;
  ms[2] = 20;
  ms[3] = 5;
  ms[11] = 7;
  ms[12] = 8;
  ms[13] = 1;
  ms[17] = 5;
  EXPECT_EQ(TMDIChild::StrokeDebugLines(ms, false),
            (std::vector<std::wstring>{L"draw 50 (50 %), mm 25 (25 %), view 20 (20 %), ht 5 (5 %)",
                                       L"draw:draw 7, draw:blt 8", L""}));
  // With true the second figure is labelled mm+wc and the third line, empty before, lists slots 13
  // to 17. The first 32 characters end just after that second figure.
  EXPECT_EQ(TMDIChild::StrokeDebugLines(ms, true)[0].substr(0, 32), L"draw 50 (50 %), mm+wc 25 (25 %),");
  EXPECT_EQ(TMDIChild::StrokeDebugLines(ms, true)[2], L"wc:get 1, wc:ext 0, wc:cpy 0, wc:apl 0, wc:upd 5");
  ms[0] = 0;  // no drawing time: no percentages, and no division by zero
  // One line fewer than the three above, because the line of shares is left out.
  EXPECT_EQ(TMDIChild::StrokeDebugLines(ms, false).size(), 2u);
}

}  // namespace
