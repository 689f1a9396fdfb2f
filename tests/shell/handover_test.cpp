#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>
#include <vector>

#include "app/shell/single_instance.h"
#include "tests/support/child_processes.h"

namespace {

QProcessEnvironment RuntimeEnvironment(const QString& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime);
  return env;
}

std::unique_ptr<QProcess> StartProbe(const QString& runtime, const QStringList& args) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(RuntimeEnvironment(runtime));
  process->start(HANDOVER_PROBE, args);
  return process;
}

TEST(HandOver, LaterStartsHandTheirPathsWholeAndWaitDuringStartUp) {
  if (!testing_support::kChildProcesses) GTEST_SKIP() << "no child process can be started here";
  QTemporaryDir runtime;
  // The first start stays in start-up for 800 ms.
  auto first = StartProbe(runtime.path(), {"--ready-after", "800", "--exit-after", "3000"});
  ASSERT_TRUE(first->waitForReadyRead(5000));
  ASSERT_EQ(first->readLine().trimmed(), "listening");

  const QString path259 = "/" + QString(258, 'a');
  const QString path4000 = "/" + QString(3999, QChar(0x6f22));  // outside ASCII too
  const QString tooLong = "/" + QString(40000, 'b');
  struct Later {
    QStringList args;
    QByteArray said;
  };
  std::vector<Later> later = {{{path259}, "handed"}, {{path4000}, "handed"}, {{}, "handed"},
                              {{tooLong}, "not handed"}};
  std::vector<std::unique_ptr<QProcess>> starts;
  for (const Later& l : later) starts.push_back(StartProbe(runtime.path(), l.args));
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(starts[i]->waitForFinished(8000));
    EXPECT_EQ(starts[i]->exitCode(), 0);
    EXPECT_EQ(starts[i]->readAllStandardOutput().trimmed(), later[i].said);
  }
  first->waitForFinished(8000);
  const QString out = QString::fromUtf8(first->readAllStandardOutput());
  EXPECT_TRUE(out.contains("open 259 " + path259 + "\n"));
  EXPECT_TRUE(out.contains("open 4000 " + path4000 + "\n"));
  EXPECT_EQ(out.count("open "), 2);
  // Every handed-over start raises the window, the one without a path too.
  EXPECT_EQ(out.count("raise"), 3);
}

TEST(HandOver, BadClientsAreDroppedWithoutHoldingUpTheNextOne) {
  QTemporaryDir runtime;
  const QString name = runtime.path() + "/probe";
  handover::Server server(300);
  ASSERT_TRUE(server.Listen(name));
  QStringList opened;
  int raised = 0;
  server.SetHandlers([&](const QString& path) { opened << path; }, [&] { ++raised; });
  server.SetReady();

  auto header = [](uint32_t id, uint32_t bytes) {
    QByteArray h(8, 0);
    qToLittleEndian<uint32_t>(id, h.data());
    qToLittleEndian<uint32_t>(bytes, h.data() + 4);
    return h;
  };
  struct Bad {
    const char* name;
    QByteArray data;
    bool closeEarly;
  };
  const std::vector<Bad> bad = {
      {"odd count", header(handover::kIdentifier, 7) + "abcdefg", false},
      {"2 GB count", header(handover::kIdentifier, 0x80000000u), false},
      {"count above 65534", header(handover::kIdentifier, 65536), false},
      {"other identifier", header(0x12345678, 2) + "a\0", false},
      {"closed early", header(handover::kIdentifier, 10) + "abcd", true},
      {"stalled", header(handover::kIdentifier, 10) + "abcd", false},
  };
  std::vector<std::unique_ptr<QLocalSocket>> clients;
  for (const Bad& b : bad) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name);
    ASSERT_TRUE(socket->waitForConnected(1000)) << b.name;
    socket->write(b.data);
    socket->flush();
    if (b.closeEarly) socket->disconnectFromServer();
    clients.push_back(std::move(socket));
  }
  // A good client after them is served at once.
  QLocalSocket good;
  good.connectToServer(name);
  ASSERT_TRUE(good.waitForConnected(1000));
  good.write(handover::Record("/x/y.zri"));
  good.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return good.bytesAvailable() > 0; }, 2000));
  EXPECT_EQ(opened, QStringList{"/x/y.zri"});
  EXPECT_EQ(raised, 1);
  // The bad ones, the stalled one too, have been hung up on.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (auto& c : clients)
          if (c->state() != QLocalSocket::UnconnectedState) return false;
        return true;
      },
      2000));
  EXPECT_EQ(opened.size(), 1);
}

// Files handed over while the program is busy wait in the order their
// starts came, and each start waits for its answer until its file is open.
TEST(HandOver, RecordsWaitInOrderWhileBusy) {
  QTemporaryDir runtime;
  const QString name = runtime.path() + "/probe";
  handover::Server server;
  ASSERT_TRUE(server.Listen(name));
  QStringList opened;
  bool busy = true;
  server.SetHandlers([&](const QString& path) { opened << path; }, [] {});
  server.SetWaitWhile([&] { return busy; });
  server.SetReady();

  const QStringList paths = {"/a/first.zrps", "/a/second.png", "/a/third.zri"};
  std::vector<std::unique_ptr<QLocalSocket>> starts;
  for (const QString& path : paths) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name);
    ASSERT_TRUE(socket->waitForConnected(1000));
    socket->write(handover::Record(path));
    socket->flush();
    starts.push_back(std::move(socket));
    QTest::qWait(handover::kRetryMs / 2 + 30);  // each lands at another point of the retry cycle
  }
  QTest::qWait(2 * handover::kRetryMs);
  EXPECT_TRUE(opened.isEmpty());
  for (auto& s : starts) EXPECT_EQ(s->bytesAvailable(), 0) << "answered before its file was opened";

  busy = false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == paths.size(); }, 2000));
  EXPECT_EQ(opened, paths);
  for (auto& s : starts) EXPECT_TRUE(QTest::qWaitFor([&] { return s->bytesAvailable() > 0; }, 1000));
}

// A path is read as zero-terminated: what follows a zero inside the count
// is no part of it.
TEST(HandOver, PathEndsAtItsFirstZero) {
  struct Case {
    const char* name;
    QString sent;
    QString read;
  };
  const std::vector<Case> cases = {
      {"whole", "/a/b.png", "/a/b.png"},
      {"zero inside", QString("/a/b.png") + QChar(0) + "junk.zrps", "/a/b.png"},
      {"zero first", QString(QChar(0)) + "/a/b.png", ""},
  };
  for (const Case& c : cases) {
    const QByteArray record = handover::Record(c.sent);
    QString path = "stale";
    EXPECT_EQ(handover::ParseRecord(record.constData(), record.size(), path), handover::RecordState::kComplete)
        << c.name;
    EXPECT_EQ(path, c.read) << c.name;
  }
}

TEST(HandOver, SecondLockFailsWhileTheFirstIsHeld) {
  if (!testing_support::kChildProcesses) GTEST_SKIP() << "no child process can be started here";
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  {
    handover::InstanceLock first;
    EXPECT_TRUE(first.Acquire());
    auto probe = StartProbe(runtime.path(), {});
    ASSERT_TRUE(probe->waitForFinished(8000));
    // Nobody listens: the later start gives up after its 5 s.
    EXPECT_EQ(probe->readAllStandardOutput().trimmed(), "not handed");
    EXPECT_EQ(QFile(handover::LockPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  }
  handover::InstanceLock again;
  EXPECT_TRUE(again.Acquire());
  qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
