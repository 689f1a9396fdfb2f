// The window-bound canvas view driving real scroll bars through the Qt
// adapter: user moves scroll the view, and the view's own corrections never
// come back as moves.
#include "engine/view/manga_view_vcl.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "platform/qt/qt_scroll_bar.h"

namespace neet {
namespace {

struct ViewWithQtBars : ::testing::Test {
  ViewWithQtBars() {
    document.Initialize(2000, 1500, layerType32);
    view.Initialize(&document);
    view.ResizeView(1000, 800);
    view.info->SetZoom(0.5);
    view.SetScrollBars(&h, &v);
    auto onUser = [this](int) {
      ++userMoves;
      view.EffectScrollBar();
      // What the document window does after a redraw: bars follow the view.
      view.CorrectScrollBar();
    };
    QObject::connect(&h, &platform::QtScrollBar::userMoved, onUser);
    QObject::connect(&v, &platform::QtScrollBar::userMoved, onUser);
    view.ResizeScrollBar();
  }
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine document{&align, &system};
  CMangaViewVcl view;
  std::unique_ptr<QScrollBar> hq = std::make_unique<QScrollBar>(Qt::Horizontal);
  std::unique_ptr<QScrollBar> vq = std::make_unique<QScrollBar>(Qt::Vertical);
  platform::QtScrollBar h{hq.get()};
  platform::QtScrollBar v{vq.get()};
  int userMoves = 0;
};

TEST_F(ViewWithQtBars, UserReachesTheEndAndCorrectionsDoNotFeedBack) {
  EXPECT_EQ(h.Max(), 3000);
  EXPECT_EQ(h.Page(), 1000);
  EXPECT_EQ(hq->maximum(), 2001);
  EXPECT_EQ(h.Position(), 1000);
  EXPECT_EQ(userMoves, 0);

  hq->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(userMoves, 1);
  EXPECT_EQ(view.info->viewX, -1001.0);  // the document's right edge meets the window's left side
  hq->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(userMoves, 2);
  EXPECT_EQ(view.info->viewX, -1001.0 + 16);

  // Scrolling by other means moves the bars without reporting a move.
  view.info->SetView(123.0, -45.0);
  view.CorrectScrollBar();
  view.ResizeScrollBar();
  EXPECT_EQ(userMoves, 2);
  EXPECT_EQ(view.info->viewX, 123.0);
  view.EffectScrollBar();
  EXPECT_EQ(view.info->viewX, 123.0);
  EXPECT_EQ(view.info->viewY, -45.0);
}

}  // namespace
}  // namespace neet
