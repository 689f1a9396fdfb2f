#include "app/shell/start_probe.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

long long Micros(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

const char* LogPath() {
  const char* path = std::getenv("ZARNIP_START_LOG");
  return path && *path ? path : nullptr;
}

}  // namespace

void StartProbe::Mark(const char* stage) {
  const char* path = LogPath();
  if (!path) return;
  // Read before the file is opened: the stage ends here, not after the write.
  const long long now = Micros(CLOCK_MONOTONIC);
  const long long cpu = Micros(CLOCK_PROCESS_CPUTIME_ID);
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%lld\t%lld\n", stage, now, cpu);
    std::fclose(f);
  }
}

StartProbe::StartProbe(QWidget* window) {
  if (!LogPath() || !window) return;
  window_ = window;
  window->installEventFilter(this);
}

bool StartProbe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Paint) {
    window_->removeEventFilter(this);
    window_ = nullptr;
    // The window's paint event comes first in its painting pass; the pass
    // paints the children and hands the picture to the window system before
    // the event loop runs this.
    QTimer::singleShot(0, this, [] { Mark("painted"); });
  }
  return false;
}
