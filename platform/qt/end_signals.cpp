#include "platform/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <utility>

namespace platform {
namespace {

// The pipe's write end for the handler; -1 while no EndSignals lives.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;

extern "C" void WriteSignal(int signal) {
  const int saved = errno;
  const int fd = g_writeEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds requests enough; the write never blocks.
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> requested, QObject* parent)
    : QObject(parent), requested_(std::move(requested)) {
  if (g_writeEnd.load() >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_readEnd = ends[0];
  g_writeEnd.store(ends[1]);
  notifier_ = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Drain);
  struct sigaction action = {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes of files the signal interrupts go on by themselves.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
}

EndSignals::~EndSignals() {
  if (!notifier_) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  delete notifier_;
  const int writeEnd = g_writeEnd.exchange(-1);
  ::close(writeEnd);
  ::close(g_readEnd);
  g_readEnd = -1;
}

void EndSignals::Drain() {
  // Signals that came together are one request: a second kill while the
  // first is being answered asks nothing new.
  unsigned char numbers[64];
  int last = 0;
  for (;;) {
    const ssize_t got = ::read(g_readEnd, numbers, sizeof numbers);
    if (got > 0) {
      last = numbers[got - 1];
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  if (last != 0 && requested_) requested_(last);
}

}  // namespace platform
