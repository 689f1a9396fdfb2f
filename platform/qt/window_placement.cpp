#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "engine/base/config_file.h"
#include "platform/qt/desktop_platform.h"
#include "platform/qt/tool_window.h"

namespace platform {
namespace {

// Fits one side: at least layout, at most the screen unless the layout is larger.
int FitSide(int value, int layout, int screen) { return std::max(layout, std::min(value, screen)); }

// Keeps [start, start + length) inside [low, low + span) where it fits, else
// starts it at low.
int FitStart(int start, int length, int low, int span) {
  if (length >= span) return low;
  return std::clamp(start, low, low + span - length);
}

// The screen a frame overlaps most (64-bit areas: sizes come from files),
// the first when it overlaps none; screens must not be empty.
QRect MostOverlapped(const QRect& outer, const QList<QRect>& screens) {
  QRect screen = screens.front();
  long long best = 0;
  for (const QRect& s : screens) {
    const QRect overlap = s.intersected(outer);
    const long long area = overlap.isEmpty() ? 0 : (long long)overlap.width() * overlap.height();
    if (area > best) {
      best = area;
      screen = s;
    }
  }
  return screen;
}

// A side's start at the same fraction of the room left beside it: from
// [savedLow, savedLow + savedSpan) with length savedLength to [low, low +
// span) with length.
int SameFraction(int start, int savedLength, int savedLow, int savedSpan, int length, int low, int span) {
  const long long savedRoom = (long long)savedSpan - savedLength, room = (long long)span - length;
  if (savedRoom <= 0 || room <= 0) return low;
  const double fraction = std::clamp(double((long long)start - savedLow) / double(savedRoom), 0.0, 1.0);
  return low + int(std::lround(fraction * double(room)));
}

// A side's start that keeps its distance to the nearer edge of the screen
// (the top one on a tie), so windows grouped at an edge keep their places to
// one another; where that does not fit on the new screen, the same fraction
// of the room.
int KeepPlace(int start, int savedLength, int savedLow, int savedSpan, int length, int low, int span) {
  const long long before = (long long)start - savedLow;
  const long long after = (long long)savedLow + savedSpan - start - savedLength;
  const long long kept = before <= after ? low + before : (long long)low + span - length - after;
  if (before >= 0 && after >= 0 && kept >= low && kept + length <= (long long)low + span) return int(kept);
  return SameFraction(start, savedLength, savedLow, savedSpan, length, low, span);
}

QMargins FrameMargins(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// Sizes the client from the outer size with the margins the frame has now,
// and again at the window's showing while those margins change.
class PlacementSizer : public QObject {
 public:
  static constexpr const char* kName = "placement_sizer";

  PlacementSizer(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {
    setObjectName(kName);
    Fit();
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
      if (!window_->isVisible()) return false;
      // A window shown again measures no frame until the manager frames it
      // anew: fitted to that, it would grow by its decoration.
      const QMargins now = FrameMargins(window_);
      if (now != margins_ && !(now.isNull() && !margins_.isNull())) Fit();
      // Once framed, the user's own resizing is left alone.
      if (!margins_.isNull()) deleteLater();
    }
    return false;
  }

 private:
  void Fit() {
    margins_ = FrameMargins(window_);
    window_->resize(std::max(1, outer_.width() - margins_.left() - margins_.right()),
                    std::max(1, outer_.height() - margins_.top() - margins_.bottom()));
  }

  QWidget* window_;
  QSize outer_;
  QMargins margins_;
};

// Qt moves a window by its frame, but a resize that comes between the
// window's showing and the window manager's framing hands the position over
// as the client's: the frame then lands higher and further left by its
// decoration, and a little more at every start (the tool options and the
// brush control window take their height from the tool and the brush just
// after they show). After each such resize the frame is put back at the
// place given, until the frame is known.
class FrameAnchor : public QObject {
 public:
  static constexpr const char* kName = "placement_anchor";

  FrameAnchor(QWidget* window, QPoint frameAt) : QObject(window), window_(window), frameAt_(frameAt) {
    setObjectName(kName);
    window->installEventFilter(this);
  }

  void SetPlace(QPoint frameAt) { frameAt_ = frameAt; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible()) {
      if (QWindow* handle = window_->windowHandle()) {
        if (handle->frameMargins().isNull())
          handle->setFramePosition(frameAt_);
        else
          deleteLater();
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  QPoint frameAt_;
};

// Window managers differ in how they read a place asked for: some put the
// frame there, others the client (a tiling manager's floating windows once
// mapped), others a border's width off; a window put back at its saved
// place would then creep by its decoration at every start. Once the window
// shows framed and its frame has settled, a frame elsewhere than asked is
// asked there again, and if it lands off by the same amount, asked that
// much the other way. Done within a few seconds of showing, so a window the
// user moves afterwards is left alone.
class FrameCheck : public QObject {
 public:
  static constexpr const char* kName = "placement_check";
  static constexpr int kInterval = 100, kPolls = 30, kCorrections = 2;

  FrameCheck(QWidget* window, QPoint frameAt) : QObject(window), window_(window), frameAt_(frameAt) {
    setObjectName(kName);
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &FrameCheck::Poll);
    window->installEventFilter(this);
    if (window->isVisible()) timer_.start();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && !timer_.isActive()) timer_.start();
    return false;
  }

  void Done() {
    timer_.stop();
    window_->removeEventFilter(this);
    deleteLater();
  }

 private:
  void Poll() {
    // A maximised or full-screen window's frame is the manager's to place.
    const Qt::WindowStates placed = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (++polls_ > kPolls || !window_->isVisible() || (window_->windowState() & placed)) return Done();
    const QWindow* handle = window_->windowHandle();
    if (!handle || handle->frameMargins().isNull()) return;
    const QPoint at = window_->frameGeometry().topLeft();
    // The manager may still be moving it: judged once two looks agree.
    const bool settled = at == last_;
    last_ = at;
    if (!settled) return;
    if (at == frameAt_ || corrections_ == kCorrections) return Done();
    const QPoint off = at - frameAt_;
    QPoint ask = frameAt_;
    if (corrections_ > 0 && off == lastOff_) ask -= off;
    lastOff_ = off;
    ++corrections_;
    last_ = QPoint(INT_MIN, INT_MIN);
    window_->windowHandle()->setFramePosition(ask);
  }

  QWidget* window_;
  QPoint frameAt_;
  QTimer timer_;
  int polls_ = 0, corrections_ = 0;
  QPoint last_{INT_MIN, INT_MIN}, lastOff_;
};

}  // namespace

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  if (QScreen* primary = QGuiApplication::primaryScreen()) areas.append(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) areas.append(screen->availableGeometry());
  return areas;
}

QRect ClampPlacement(const QRect& outer, const QSize& layout, const QList<QRect>& screens) {
  if (screens.isEmpty())
    return QRect(outer.topLeft(), QSize(std::max(outer.width(), layout.width()), std::max(outer.height(), layout.height())));
  const QRect screen = MostOverlapped(outer, screens);
  const int w = FitSide(outer.width(), layout.width(), screen.width());
  const int h = FitSide(outer.height(), layout.height(), screen.height());
  return QRect(FitStart(outer.left(), w, screen.left(), screen.width()),
               FitStart(outer.top(), h, screen.top(), screen.height()), w, h);
}

bool CentreOnAScreen(const QRect& outer) {
  const QPoint centre(outer.left() + outer.width() / 2, outer.top() + outer.height() / 2);
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().contains(centre)) return true;
  return false;
}

QRect FollowScreen(const QRect& outer, const QRect& saved, const QSize& layout, const QList<QRect>& screens) {
  if (saved.isEmpty() || screens.isEmpty() || screens.contains(saved)) return outer;
  const QRect screen = MostOverlapped(saved, screens);
  const int w = FitSide(outer.width(), layout.width(), screen.width());
  const int h = FitSide(outer.height(), layout.height(), screen.height());
  return QRect(KeepPlace(outer.left(), outer.width(), saved.left(), saved.width(), w, screen.left(), screen.width()),
               KeepPlace(outer.top(), outer.height(), saved.top(), saved.height(), h, screen.top(), screen.height()),
               w, h);
}

bool ReadPlacement(const neet::CConfigFile& store, const std::string& section, const QSize& layout,
                   const QList<QRect>& screens, QRect& outer) {
  int32_t left = 0, top = outer.top(), width = outer.width(), height = outer.height();
  if (!neet::ConfigGetNum(store, section, "Left", left)) return false;
  neet::ConfigGetNum(store, section, "Top", top);
  neet::ConfigGetNum(store, section, "Width", width);
  neet::ConfigGetNum(store, section, "Height", height);
  // QRect keeps right = left + width - 1 in int: bring values from a file
  // into a range where that cannot overflow before building one.
  static constexpr int32_t kLimit = 1 << 24;
  auto bounded = [](int32_t v) { return std::clamp(v, -kLimit, kLimit); };
  const QRect stored(bounded(left), bounded(top), std::max(0, bounded(width)), std::max(0, bounded(height)));
  // Older files keep no screen: their windows are only clamped.
  int32_t screenLeft = 0, screenTop = 0, screenWidth = 0, screenHeight = 0;
  QRect saved;
  if (neet::ConfigGetNum(store, section, "ScreenLeft", screenLeft) &&
      neet::ConfigGetNum(store, section, "ScreenTop", screenTop) &&
      neet::ConfigGetNum(store, section, "ScreenWidth", screenWidth) &&
      neet::ConfigGetNum(store, section, "ScreenHeight", screenHeight))
    saved = QRect(bounded(screenLeft), bounded(screenTop), std::max(0, bounded(screenWidth)),
                  std::max(0, bounded(screenHeight)));
  outer = ClampPlacement(FollowScreen(stored, saved, layout, screens), layout, screens);
  return true;
}

void WritePlacement(neet::CConfigFile& store, const std::string& section, const QRect& outer, bool withSize,
                    const QList<QRect>& screens) {
  // Where the platform cannot tell where the window is, the place kept (and
  // the screen it was kept on) is still the user's; the size is known.
  const bool placeKnown = WindowPlacesReported();
  if (placeKnown) {
    neet::ConfigSetNum(store, section, "Left", outer.left());
    neet::ConfigSetNum(store, section, "Top", outer.top());
  }
  if (withSize) {
    neet::ConfigSetNum(store, section, "Width", outer.width());
    neet::ConfigSetNum(store, section, "Height", outer.height());
  }
  if (!placeKnown || screens.isEmpty()) return;
  const QRect screen = MostOverlapped(outer, screens);
  neet::ConfigSetNum(store, section, "ScreenLeft", screen.left());
  neet::ConfigSetNum(store, section, "ScreenTop", screen.top());
  neet::ConfigSetNum(store, section, "ScreenWidth", screen.width());
  neet::ConfigSetNum(store, section, "ScreenHeight", screen.height());
}

QRect OuterGeometry(const QWidget* window) { return window->frameGeometry(); }

void ApplyPlacement(QWidget* window, const QRect& outer, bool withSize) {
  window->move(outer.topLeft());
  if (auto* anchor = dynamic_cast<FrameAnchor*>(window->findChild<QObject*>(FrameAnchor::kName, Qt::FindDirectChildrenOnly)))
    anchor->SetPlace(outer.topLeft());
  else
    new FrameAnchor(window, outer.topLeft());
  // Later (a move may come back here while one checks).
  for (QObject* old : window->findChildren<QObject*>(FrameCheck::kName, Qt::FindDirectChildrenOnly))
    if (auto* check = dynamic_cast<FrameCheck*>(old)) check->Done();
  if (WindowPlacesReported()) new FrameCheck(window, outer.topLeft());
  if (!withSize) return;
  for (QObject* old : window->findChildren<QObject*>(PlacementSizer::kName, Qt::FindDirectChildrenOnly)) delete old;
  new PlacementSizer(window, outer.size());
}

bool KeepOnScreens(QWidget* window, const QList<QRect>& screens) {
  if (screens.isEmpty()) return false;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return false;
  const QRect outer = OuterGeometry(window);
  for (const QRect& screen : screens)
    if (screen.contains(outer)) return false;
  const QMargins margins = FrameMargins(window);
  const QSize layout = window->minimumSize().expandedTo(window->minimumSizeHint()).expandedTo(QSize(1, 1)) +
                       QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QRect kept = ClampPlacement(outer, layout, screens);
  if (kept == outer) return false;
  ApplyPlacement(window, kept, kept.size() != outer.size());
  return true;
}

ScreenChangeKeeper::ScreenChangeKeeper() {
  // One pass after the window system has told all it has to tell: a change
  // comes as several signals (size, available area, screens added and
  // removed), and a screen removed is still listed while it goes.
  pending_.setSingleShot(true);
  pending_.setInterval(0);
  connect(&pending_, &QTimer::timeout, this, &ScreenChangeKeeper::KeepWindows);
  for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
  connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    Watch(screen);
    pending_.start();
  });
  connect(qApp, &QGuiApplication::screenRemoved, &pending_, qOverload<>(&QTimer::start));
  connect(qApp, &QGuiApplication::primaryScreenChanged, &pending_, qOverload<>(&QTimer::start));
}

void ScreenChangeKeeper::Watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, &pending_, qOverload<>(&QTimer::start));
  connect(screen, &QScreen::availableGeometryChanged, &pending_, qOverload<>(&QTimer::start));
}

void ScreenChangeKeeper::KeepWindows() {
  const QList<QRect> screens = AvailableScreenAreas();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
    if (window->isVisible() || qobject_cast<ToolWindow*>(window)) KeepOnScreens(window, screens);
  }
}

bool RestoreToolWindow(ToolWindow* window, const neet::CConfigFile& store, const std::string& section) {
  QRect outer = OuterGeometry(window);
  // A damaged or stale file cannot put the window off every screen.
  if (!ReadPlacement(store, section, window->size(), AvailableScreenAreas(), outer)) return false;
  window->SetShown(true);
  ApplyPlacement(window, outer, false);
  bool visible = true;
  if (neet::ConfigGetBool(store, section, "Visible", visible)) window->SetShown(visible);
  if (window->Shown()) window->ShowTool();
  return true;
}

}  // namespace platform
