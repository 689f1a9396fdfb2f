#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <vector>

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
    // QTest's double click is the double-click event alone; a hand
    // releases the button after it.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, corner);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, corner);
  }
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "no button is left held";
  EXPECT_EQ(document.Centre(), before);
  EXPECT_TRUE(document.canvas.areas.empty());
  QTest::mousePress(panel, Qt::LeftButton, {}, corner);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, corner);
  EXPECT_LT(document.Centre().x(), before.x() / 2);
}

// Closed, the navigator draws nothing. Shown again as the command that
// resets the window positions shows it (at the size it had), it must show
// the view and the document as they are, not as they were when it closed.
TEST(FormNaviPanel, ShownAgainItShowsTheViewOfNowNotOfWhenItWasClosed) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  NaviDocument document;
  shell.document = &document;
  TFormNavi form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  form.UpdateToolbar();
  form.FormResize();
  platform::ImageDisplayWidget* panel = form.PanelView();
  auto picture = [panel] {
    std::vector<uint8_t> pixels(size_t(panel->width()) * panel->height() * 4);
    panel->Read(pixels.data(), panel->width(), panel->height());
    return pixels;
  };
  const std::function<void()> changes[] = {
      // The canvas scrolled while the navigator was closed.
      [&] {
        document.f.view.SetViewCenter(300, 200);
        form.UpdateView();
      },
      // The document was closed: the watch timer refits the empty panel.
      [&] {
        shell.document = nullptr;
        form.UpdateToolbar();
        form.FormResize();
      },
  };
  for (const auto& change : changes) {
    ASSERT_TRUE(form.isVisible());
    const std::vector<uint8_t> before = picture();
    form.close();
    change();
    form.ShowTool();
    QCoreApplication::processEvents();
    const std::vector<uint8_t> shown = picture();
    form.UpdateView();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, picture());
  }
}

TEST(FormNaviLayout, EveryToolButtonShowsWholeAtAnyWidth) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  window_test::FakeDocument document;
  shell.document = &document;
  TFormNavi form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  form.UpdateToolbar();
  ASSERT_TRUE(form.ToolBar()->isVisible());
  // Also in a window the user dragged as narrow as it goes.
  for (const int width : {TFormNavi::kClientWidth, 40}) {
    SCOPED_TRACE(width);
    form.resize(width, form.height());
    QCoreApplication::processEvents();
    for (int i = 0; i < TFormNavi::kButtons; ++i) {
      QToolButton* button = form.Button(i);
      EXPECT_TRUE(button->isVisible()) << i;
      const QRect inWindow(button->mapTo(&form, QPoint(0, 0)), button->size());
      EXPECT_TRUE(form.rect().contains(inWindow)) << i;
      EXPECT_LE(inWindow.bottom(), TFormNavi::kToolBarHeight) << i;
    }
  }
}

}  // namespace
