// A stand-in for the program in the hand-over tests: the same lock, server
// and second start as the program, with the windows replaced by lines on
// standard output ("open <units> <path>", "raise").
//   handover_probe [--ready-after MS] [--exit-after MS] [path]
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "app/shell/single_instance.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  int readyAfter = 0;
  int exitAfter = 3000;
  while (args.size() >= 2 && args.first().startsWith("--")) {
    const QString option = args.takeFirst();
    const int value = args.takeFirst().toInt();
    if (option == "--ready-after") readyAfter = value;
    if (option == "--exit-after") exitAfter = value;
  }
  handover::InstanceLock lock;
  if (!lock.Acquire()) {
    const bool handed = handover::HandOver(args);
    std::printf(handed ? "handed\n" : "not handed\n");
    return 0;
  }
  handover::Server server(500);
  if (!server.Listen()) return 2;
  server.SetHandlers(
      [](const QString& path) {
        std::printf("open %lld %s\n", static_cast<long long>(path.size()), path.toUtf8().constData());
        std::fflush(stdout);
      },
      [] {
        std::printf("raise\n");
        std::fflush(stdout);
      });
  std::printf("listening\n");
  std::fflush(stdout);
  QTimer::singleShot(readyAfter, &server, [&server] { server.SetReady(); });
  QTimer::singleShot(exitAfter, &app, &QCoreApplication::quit);
  return app.exec();
}
