#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/windows/form_navi.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/stub_document_window.h"
#include "tests/view/view_fixture.h"

namespace {

// A document window whose navigator drags reach a real view through its hub.
class NaviDocument : public StubDocumentWindow {
 public:
  NaviDocument() : f(2000, 1000, 200, 150) { hub.Initialize(&f.view, &tool, &undo, &control, nullptr); }
  neet::CMangaEngine* Engine() override { return f.document.get(); }
  neet::CMangaView* View() override { return &f.view; }
  neet::CMangaEvent* Hub() override { return &hub; }
  platform::ImageDisplay* Handle() override { return &canvas; }
  QPointF Centre() const {
    double x = 0, y = 0;
    f.view.GetViewCenter(x, y);
    return {x, y};
  }

  neet::ViewFixture<> f;
  neet::CMangaTool tool;
  neet::CMangaUndo undo;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
  neet::RecordingDisplay canvas;
};

// A save or a filter pumps events while it runs: a press on the panel then
// would move and redraw the view of a document the operation is writing,
// just as the tool bar's buttons would.
TEST(FormNaviPanel, PressesWaitForALongOperationToEnd) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  NaviDocument document;
  shell.document = &document;
  TFormNavi form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  form.UpdateToolbar();
  form.show();
  form.FormResize();
  QWidget* panel = form.PanelView();
  const QPointF before = document.Centre();
  // Near the preview's top-left corner: far from the centred view.
  const QPoint corner(10, TFormNavi::kToolBarHeight + panel->height() / 4);
  {
    neet::LongOperationScope saving(true);
    QTest::mousePress(panel, Qt::LeftButton, {}, corner);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, corner);
    QTest::mouseDClick(panel, Qt::LeftButton, {}, corner);
  }
  EXPECT_EQ(document.Centre(), before);
  EXPECT_TRUE(document.canvas.areas.empty());
  QTest::mousePress(panel, Qt::LeftButton, {}, corner);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, corner);
  EXPECT_LT(document.Centre().x(), before.x() / 2);
}

TEST(FormNaviLayout, EveryToolButtonShowsWholeAtTheDefaultSize) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  window_test::FakeDocument document;
  shell.document = &document;
  TFormNavi form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  form.UpdateToolbar();
  ASSERT_TRUE(form.ToolBar()->isVisible());
  for (int i = 0; i < TFormNavi::kButtons; ++i) {
    QToolButton* button = form.Button(i);
    EXPECT_TRUE(button->isVisible()) << i;
    const QRect inWindow(button->mapTo(&form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(form.rect().contains(inWindow)) << i;
    EXPECT_LE(inWindow.bottom(), TFormNavi::kToolBarHeight) << i;
  }
}

}  // namespace
