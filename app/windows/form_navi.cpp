#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/stopwatch.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
// Qt after this line.
#include "app/windows/form_navi.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/dev/form_debug_log.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/windows/document_wheel.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/windows/default_place.h"
#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

constexpr char kNaviSection[] = "NaviWindow";

// A press while a long operation pumps events would move and redraw the view
// under the operation's feet: buttons, panel presses and double clicks wait.
bool Refused() { return neet::InLongOperation(); }

}  // namespace

TFormNavi::TFormNavi(QWidget* mainWindow) : ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("FormNavi"));
  setWindowTitle(QStringLiteral("ナビゲータ"));
  resize(kClientWidth, kClientHeight);
  setCursor(Qt::PointingHandCursor);
  view_ = new platform::ImageDisplayWidget(this);
  view_->setObjectName(QStringLiteral("PanelView"));
  view_->setMouseTracking(true);
  view_->installEventFilter(this);
  // A drag whose release went elsewhere (focus taken, the button let go
  // outside) ends where the pointer last was: no view follows a free pointer.
  platform::MouseHandlers h;
  h.down = [this](int x, int y, neet::TButtonType b) { MouseDown(x, y, b); };
  h.up = [this](int x, int y, neet::TButtonType) { MouseUp(x, y); };
  h.move = [this](int x, int y) { MouseMove(x, y); };
  h.doubleClick = [](int, int, neet::TButtonType) {
    if (MainForm && ActDocument() && !Refused()) MainForm->SetView(2);
  };
  h.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  mouse_.SetHandlers(std::move(h));
  mouse_.SetEndLostReleases(true);
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setIconSize(QSize(20, 20));
  toolBar_->setMovable(false);
  // The buttons fill the bar's 22 pixels: the style's own margins would
  // push them down and cut off the lower part of their pictures.
  toolBar_->setContentsMargins(0, 0, 0, 0);
  toolBar_->layout()->setContentsMargins(0, 0, 0, 0);
  toolBar_->layout()->setSpacing(0);
  toolBar_->hide();
  struct Spec {
    const char* name;
    const char* picture;
    const char* hint;
  };
  const Spec specs[kButtons] = {{"ToolButtonZoomIn", "navi_zoom_in", "ズームイン"},
                                {"ToolButtonZoomOut", "navi_zoom_out", "ズームアウト"},
                                {"ToolButtonZoomDefault", "navi_zoom_default", "100%表示"},
                                {"ToolButtonLeft", "navi_left", "左回転"},
                                {"ToolButtonRight", "navi_right", "右回転"},
                                {"ToolButtonFlip", "navi_flip", "左右反転"},
                                {"ToolButtonDefault", "navi_default", "回転・反転の解除"}};
  for (int i = 0; i < kButtons; ++i) {
    if (i == kLeft) toolBar_->addSeparator();
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(QString::fromLatin1(specs[i].name));
    // The bar lies over the navigator's own grey ground, grey in every scheme.
    b->setIcon(platform::BuiltinIcon(specs[i].picture, platform::IconGround::Fixed));
    b->setToolTip(QString::fromUtf8(specs[i].hint));
    b->setAutoRaise(true);
    b->setFixedSize(24, kToolBarHeight);
    // Each acts on the press of any button, as the Part's buttons do.
    b->installEventFilter(this);
    toolBar_->addWidget(b);
    buttons_[i] = b;
  }
  // However narrow the user makes the window, the bar keeps every button:
  // a shorter bar would hide the last ones behind its overflow arrow, out
  // of reach on a bar this low.
  setMinimumWidth(toolBar_->sizeHint().width());
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(statusBar_);
    statusBar_->addWidget(panels_[i], i == 0 ? 0 : 1);
  }
  navi_.Initialize(kToolBarHeight);
}

void TFormNavi::FormCreate(const neet::CConfigFile& store) {
  QRect outer = platform::OuterGeometry(this);
  if (!platform::ReadPlacement(store, kNaviSection, QSize(80, 80), platform::AvailableScreenAreas(), outer)) {
    InitWindowPos();
    FormResize();
    return;
  }
  SetShown(true);
  platform::ApplyPlacement(this, outer, true);
  bool visible = true;
  if (neet::ConfigGetBool(store, kNaviSection, "Visible", visible)) SetShown(visible);
  if (Shown()) ShowTool();
  FormResize();
}

void TFormNavi::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kNaviSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kNaviSection, "Visible", Shown());
}

void TFormNavi::InitWindowPos() {
  // 2 pixels inside the main window's right edge, 8 below its menu: measured
  // as the colour window and the snap bar measure it, so that they line up
  // beside and below it whether or not the main window shows yet.
  const TMainWindowFrame m = MainWindowFrame(parentWidget());
  const int left = m.frame.left() + m.frame.width() - 2 - kDefaultWidth;
  platform::ApplyPlacement(this, QRect(left, m.minTop, kDefaultWidth, kDefaultHeight), true);
  ShowTool();
}

bool TFormNavi::AlwaysHQ() const { return MainForm && MainForm->Config().naviHQ; }

void TFormNavi::resizeEvent(QResizeEvent* event) {
  ToolWindow::resizeEvent(event);
  FormResize();
}

// Hidden, the panel drew nothing: the edits, scrolls and document changes
// since then are shown at once, not at the next one.
void TFormNavi::showEvent(QShowEvent* event) {
  ToolWindow::showEvent(event);
  UpdateView();
}

void TFormNavi::FormResize() {
  const int w = width();
  const int h = std::max(0, height() - kStatusHeight);
  statusBar_->setGeometry(0, h, w, kStatusHeight);
  toolBar_->setGeometry(0, 0, w, kToolBarHeight);
  view_->setGeometry(0, 0, w, h);
  toolBar_->raise();
  DocumentWindow* child = ActDocument();
  navi_.OnResize(child ? child->View() : nullptr, w, h, AlwaysHQ());
  if (isVisible()) navi_.UpdateView(view_, child ? child->View() : nullptr);
  panels_[0]->setFixedWidth(w / 2);
  UpdateControl();
}

void TFormNavi::UpdateView() {
  if (!isVisible()) return;
  DocumentWindow* child = ActDocument();
  navi_.UpdateView(view_, child ? child->View() : nullptr);
}

void TFormNavi::UpdateToolbar() {
  toolBar_->setVisible(ActDocument() != nullptr);
  UpdateControl();
}

void TFormNavi::UpdateControl() {
  DocumentWindow* child = ActDocument();
  if (!child || !child->View()) {
    panels_[0]->clear();
    panels_[1]->clear();
    return;
  }
  const neet::CMangaViewInfo& info = *child->View()->info;
  buttons_[kZoomDefault]->setEnabled(info.zoom != 1.0);
  buttons_[kDefault]->setEnabled(info.UseRM());
  const neet::CMangaUndo* undo = child->Undo();
  const neet::TUndoData* next = undo ? undo->NextUndo() : nullptr;
  const neet::TUndoData* back = undo ? undo->NextRedo() : nullptr;
  const QString undoName = next ? QString::fromStdString(next->name) : QString();
  const QString redoName = back ? QString::fromStdString(back->name) : QString();
  ShowStep(panels_[0], undoName.isEmpty() ? QString() : QStringLiteral("<< ") + undoName);
  ShowStep(panels_[1], redoName.isEmpty() ? QString() : QStringLiteral(">> ") + redoName);
}

void TFormNavi::ShowStep(QLabel* panel, const QString& text) {
  // Each name has half of a window that is often narrow: a long one ends in
  // an ellipsis instead of being cut mid-letter, and shows whole as a tip.
  const int room = std::max(0, width() / 2 - kStepMargin);
  panel->setText(panel->fontMetrics().elidedText(text, Qt::ElideRight, room));
  panel->setToolTip(text);
}

void TFormNavi::CheckDirty() {
  DocumentWindow* child = ActDocument();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || engine->Busy()) return;
  const neet::NRECT* dirty = engine->Merged().DirtyRect();
  if (!dirty || dirty->IsNull()) return;
  // The resize renders the preview anew and clears the dirty rectangle.
  FormResize();
}

void TFormNavi::FpsCaption(uint32_t ms) {
  if (!ActDocument()) return;
  ringPosition_ = (ringPosition_ + 1) % 8;
  ring_[ringPosition_] = ms;
  uint64_t sum = 0;
  for (uint32_t v : ring_) sum += v;
  const uint64_t average = sum / 8;
  if (average == 0) return;
  const QString text = QStringLiteral("%1 [ms] / %2 [fps] ").arg(average).arg(1000 / average);
  if (text != statusBar_->currentMessage()) statusBar_->showMessage(text);
}

void TFormNavi::ClearCaption() { statusBar_->clearMessage(); }

void TFormNavi::AddLog() {
  neet::CMangaBench* bench = neet::MangaBench();
  if (FormDebugLog && FormDebugLog->Shown()) {
    auto ms = [bench](int i) { return std::to_string(bench->Ms(i)); };
    FormDebugLog->PushString("res tmp " + ms(4) + ", res show " + ms(5) + ", vector " + ms(6) + " , draw show " +
                             ms(7));
    FormDebugLog->PushString("show tmp " + ms(8) + ", tmp dest " + ms(9) + ", post " + ms(10));
    FormDebugLog->PushString("");
  }
  bench->ClearUV();
}

void TFormNavi::ButtonPressed(int index) {
  DocumentWindow* child = ActDocument();
  if (!child || !MainForm || Refused()) return;
  switch (index) {
    case kZoomIn: child->ZoomIn(true); break;
    case kZoomOut: child->ZoomOut(true); break;
    case kZoomDefault: child->Zoom(1.0); break;
    case kLeft:
    case kRight:
      if (child->Hub())
        MainForm->FormUpdate(
            child->Hub()->OnViewRotate(child->Handle(), index == kRight, MainForm->System().viewRotDeg));
      break;
    case kFlip: MainForm->SetView(0); break;
    case kDefault: MainForm->SetView(2); break;
    default: break;
  }
  UpdateControl();
}

void TFormNavi::MouseDown(int x, int y, neet::TButtonType button) {
  // No drag begins: its moves and release then reach no document.
  if (Refused()) return;
  DocumentWindow* child = ActDocument();
  pressed_ = true;
  pressButton_ = button;
  pressWindow_ = child;
  lastY_ = y;
  navi_.OnMouseDown(view_, child ? child->Handle() : nullptr, child ? child->Hub() : nullptr, x, y, button);
}

void TFormNavi::MouseMove(int x, int y) {
  DocumentWindow* child = ActDocument();
  // A drag acts only on the document window it began on.
  if (pressed_ && child != pressWindow_) child = nullptr;
  if (pressed_ && pressButton_ == neet::btnRight) {
    // The zoom factor of this step; a pointer thrown far up would give none.
    const double factor = 1.0 - (lastY_ - y) / 100.0;
    if (!(factor > 0) || !std::isfinite(factor)) return;
    lastY_ = y;
  }
  const uint32_t start = neet::NTick();
  navi_.OnMouseMove(view_, child ? child->Handle() : nullptr, child ? child->Hub() : nullptr, x, y, pressButton_);
  if (!child || !pressed_) return;
  if (pressButton_ == neet::btnLeft) FpsCaption(neet::NTick() - start);
  if (pressButton_ == neet::btnRight) child->UpdateCaption();
}

void TFormNavi::MouseUp(int x, int y) {
  DocumentWindow* child = ActDocument();
  const bool same = child == pressWindow_;
  pressed_ = false;
  pressWindow_ = nullptr;
  // Ended without a document when the active one changed during the drag.
  navi_.OnMouseUp(view_, same && child ? child->Handle() : nullptr, same && child ? child->Hub() : nullptr, x, y,
                  pressButton_);
  if (same && child && pressButton_ == neet::btnRight) {
    // The brush windows show sizes at the zoom.
    if (MainForm) MainForm->FormUpdate(update_flags::kBrushList | update_flags::kBrushControl);
    ++brushRefreshes_;
  }
  ClearCaption();
  UpdateControl();
  AddLog();
}

bool TFormNavi::eventFilter(QObject* watched, QEvent* event) {
  if (auto* button = qobject_cast<QToolButton*>(watched)) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    if (!button->isEnabled()) return false;
    for (int i = 0; i < kButtons; ++i)
      if (buttons_[i] == button) ButtonPressed(i);
    return true;
  }
  if (watched != view_) return ToolWindow::eventFilter(watched, event);
  return mouse_.Handle(event) && event->type() != QEvent::Leave;
}

void TFormNavi::OnFirstShow() { TranslateNavi(); }
