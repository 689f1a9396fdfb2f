// A stand-in for the program in the hand-over tests: the same lock, server
// and second start as the program, with the windows replaced by lines on
// standard output ("open <characters> <path bytes>", "raise"; a later start
// says "handed", "not handed", or "took over" when it became the program).
//   handover_probe [--ready-after MS] [--exit-after MS] [--exit-when-held 1] [path]
// --exit-when-held: ends as soon as it holds a later start's record it has
// not answered, as a program that closes during another start does.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell/single_instance.h"
#include "platform/os/text_codec.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int readyAfter = 0;
  int exitAfter = 3000;
  bool exitWhenHeld = false;
  int next = 1;
  for (; next + 1 < argc && argv[next][0] == '-' && argv[next][1] == '-'; next += 2) {
    const std::string option = argv[next];
    if (option == "--ready-after") readyAfter = std::atoi(argv[next + 1]);
    if (option == "--exit-after") exitAfter = std::atoi(argv[next + 1]);
    if (option == "--exit-when-held") exitWhenHeld = std::atoi(argv[next + 1]) != 0;
  }
  const std::wstring path = next < argc ? handover::CommandLinePath(argv[next]) : std::wstring();
  handover::InstanceLock lock;
  if (!lock.Acquire()) {
    const handover::HandOverResult result = handover::HandOverOrTakeOver(lock, path);
    if (result != handover::HandOverResult::kTookOver) {
      Say(result == handover::HandOverResult::kHanded ? "handed" : "not handed");
      return 0;
    }
    Say("took over");
  }
  handover::Server server(500);
  if (!server.Listen()) return 2;
  server.SetHandlers(
      [](const std::wstring& path) {
        Say("open " + std::to_string(path.size()) + " " + platform::EncodeFileName(path));
      },
      [] { Say("raise"); });
  Say("listening");
  QTimer::singleShot(readyAfter, &server, [&server] { server.SetReady(); });
  QTimer::singleShot(exitAfter, &app, &QCoreApplication::quit);
  QTimer held;
  if (exitWhenHeld) {
    QObject::connect(&held, &QTimer::timeout, &app, [&server] {
      if (server.PendingCount() > 0) QCoreApplication::quit();
    });
    held.start(10);
  }
  return app.exec();
}
