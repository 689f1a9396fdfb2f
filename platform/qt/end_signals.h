#pragma once
// Requests to end the program that come as signals: SIGTERM (kill, a task
// manager, the service manager stopping the session), SIGHUP (the terminal
// the program was started from closed) and SIGINT (Ctrl+C in it). Their
// default action ends the process on the spot: unsaved documents, the
// settings of the run and the document locks are lost, and a save under way
// leaves its work file cut short.
//
// While an EndSignals lives, the handler of each of these signals only
// writes the signal's number into a pipe (all a handler may safely do: the
// signal can come in the middle of any work, a save or an allocation); the
// read end is watched by the event loop, which calls `requested` there, once
// per batch of signals that arrived together. The previous handlers come
// back with its destruction. One EndSignals at a time.
#include <QObject>
#include <csignal>
#include <iterator>
#include <functional>

class QSocketNotifier;

namespace platform {

class EndSignals : public QObject {
 public:
  // requested(signal) runs on the event loop of the thread that made this.
  explicit EndSignals(std::function<void(int)> requested, QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // False when the pipe could not be made: the signals then keep their
  // default action.
  bool Installed() const { return notifier_ != nullptr; }

  // The signals handled, in the order they are installed.
  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

 private:
  void Drain();

  std::function<void(int)> requested_;
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[3] = {};
};

}  // namespace platform
