#include <gtest/gtest.h>

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/shell/single_instance.h"
#include "platform/os/text_codec.h"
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

// A start from a shell in folder, whose argument can hold any bytes: the
// shell reads them from a file.
std::unique_ptr<QProcess> StartProbeWithBytes(const QString& runtime, const QString& folder, const QByteArray& arg) {
  static int made = 0;
  const QString argFile = runtime + QStringLiteral("/arg%1").arg(++made);
  QFile file(argFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(arg) != arg.size()) return nullptr;
  file.close();
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(RuntimeEnvironment(runtime));
  process->setWorkingDirectory(folder);
  process->start("/bin/sh", {"-c", R"sh(exec "$0" "$(cat "$1")")sh", HANDOVER_PROBE, argFile});
  return process;
}

TEST(HandOver, LaterStartsHandTheirPathsWholeAndWaitDuringStartUp) {
  if (!testing_support::kChildProcesses) GTEST_SKIP() << "no child process can be started here";
  QTemporaryDir runtime;
  QTemporaryDir shellFolder;
  const QByteArray folder = QFile::encodeName(shellFolder.path());
  // The first start stays in start-up for 800 ms.
  auto first = StartProbe(runtime.path(), {"--ready-after", "800", "--exit-after", "4000"});
  ASSERT_TRUE(first->waitForReadyRead(5000));
  ASSERT_EQ(first->readLine().trimmed(), "listening");

  // Each argument and the bytes of the path the running program is to open.
  const QByteArray path259 = "/" + QByteArray(258, 'a');
  const QByteArray path4000 = "/" + QString(3999, QChar(0x6f22)).toUtf8();  // outside ASCII too
  // Longer than any file name; handed over whole, to be reported as missing.
  const QByteArray path40000 = "/" + QByteArray(40000, 'b');
  struct Later {
    const char* name;
    QByteArray arg;
    QByteArray opens;  // empty: nothing to open, only raised
  };
  const std::vector<Later> later = {
      {"259", path259, path259},
      {"4000", path4000, path4000},
      {"none", "", ""},
      {"40000", path40000, path40000},
      {"relative, with spaces", "./a b.png", folder + "/a b.png"},
      {"not UTF-8", "\xff\xfe-x.png", folder + "/\xff\xfe-x.png"},
      {"not UTF-8 in a folder", folder + "/\x83\x79\x81[\x83W/p.zri", folder + "/\x83\x79\x81[\x83W/p.zri"},
      {"file address", "file:///tmp/two%20words/%E3%83%9A.zri", "/tmp/two words/\xe3\x83\x9a.zri"},
      {"file address, not UTF-8", "file://localhost/tmp/%FFx.png", "/tmp/\xffx.png"},
  };
  std::vector<std::unique_ptr<QProcess>> starts;
  for (const Later& l : later) starts.push_back(StartProbeWithBytes(runtime.path(), shellFolder.path(), l.arg));
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(later[i].name);
    ASSERT_TRUE(starts[i]);
    ASSERT_TRUE(starts[i]->waitForFinished(8000));
    EXPECT_EQ(starts[i]->exitCode(), 0);
    EXPECT_EQ(starts[i]->readAllStandardOutput().trimmed(), "handed");
  }
  first->waitForFinished(8000);
  const QByteArray out = first->readAllStandardOutput();
  int opened = 0;
  for (const Later& l : later) {
    if (l.opens.isEmpty()) continue;
    ++opened;
    const QByteArray line = "open " + QByteArray::number(platform::DecodeFileName(l.opens.toStdString()).size()) +
                            " " + l.opens + "\n";
    EXPECT_TRUE(out.contains(line)) << l.name;
  }
  EXPECT_EQ(out.count("open "), opened);
  // Every handed-over start raises the window, the one without a path too.
  EXPECT_EQ(out.count("raise"), static_cast<qsizetype>(later.size()));
}

// A start from a shell whose folder was removed names a file there (to be
// reported missing), not one of the running program's own folder.
TEST(HandOver, RelativeNameFromARemovedFolderStaysThere) {
  QTemporaryDir parent;
  const QString gone = parent.path() + "/gone";
  ASSERT_TRUE(QDir().mkpath(gone));
  const QString before = QDir::currentPath();
  const bool hadPwd = qEnvironmentVariableIsSet("PWD");
  const QByteArray pwd = qgetenv("PWD");
  ASSERT_TRUE(QDir::setCurrent(gone));
  ASSERT_TRUE(QDir().rmdir(gone));
  qputenv("PWD", QFile::encodeName(gone));
  const std::wstring path = handover::CommandLinePath("pic.png");
  QDir::setCurrent(before);
  if (hadPwd)
    qputenv("PWD", pwd);
  else
    qunsetenv("PWD");
  EXPECT_EQ(path, (gone + "/pic.png").toStdWString());
}

// A start whose record the running program took but never answered, as
// when it was closing: the file is not lost, this start becomes the
// program (it opens the file itself, at its first activation).
TEST(HandOver, StartDuringTheCloseOfTheRunningOneTakesOver) {
  if (!testing_support::kChildProcesses) GTEST_SKIP() << "no child process can be started here";
  QTemporaryDir runtime;
  // Listens, but ends as soon as it holds the later start's record, without
  // having served anything. Ending on the record rather than after a set
  // time keeps a slow start of the later one (a loaded machine, a sanitizer
  // build) from finding the program already gone.
  auto closing =
      StartProbe(runtime.path(), {"--ready-after", "5000", "--exit-after", "8000", "--exit-when-held", "1"});
  ASSERT_TRUE(closing->waitForReadyRead(5000));
  ASSERT_EQ(closing->readLine().trimmed(), "listening");
  auto later = StartProbe(runtime.path(), {"--exit-after", "300", "/a/b.png"});
  ASSERT_TRUE(later->waitForFinished(8000));
  EXPECT_EQ(later->readAllStandardOutput(), "took over\nlistening\n");
  ASSERT_TRUE(closing->waitForFinished(8000));
  EXPECT_FALSE(closing->readAllStandardOutput().contains("open"));
}

TEST(HandOver, BadClientsAreDroppedWithoutHoldingUpTheNextOne) {
  QTemporaryDir runtime;
  const QString name = runtime.path() + "/probe";
  handover::Server server(300);
  ASSERT_TRUE(server.Listen(name));
  std::vector<std::wstring> opened;
  int raised = 0;
  server.SetHandlers([&](const std::wstring& path) { opened.push_back(path); }, [&] { ++raised; });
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
      {"count above the limit", header(handover::kIdentifier, handover::kMaxPathBytes + 2), false},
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
  good.write(handover::Record(L"/x/y.zri"));
  good.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return good.bytesAvailable() > 0; }, 2000));
  EXPECT_EQ(opened, std::vector<std::wstring>{L"/x/y.zri"});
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
  std::vector<std::wstring> opened;
  bool busy = true;
  server.SetHandlers([&](const std::wstring& path) { opened.push_back(path); }, [] {});
  server.SetWaitWhile([&] { return busy; });
  server.SetReady();

  const std::vector<std::wstring> paths = {L"/a/first.zrps", L"/a/second.png", L"/a/third.zri"};
  std::vector<std::unique_ptr<QLocalSocket>> starts;
  for (const std::wstring& path : paths) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name);
    ASSERT_TRUE(socket->waitForConnected(1000));
    socket->write(handover::Record(path));
    socket->flush();
    starts.push_back(std::move(socket));
    QTest::qWait(handover::kRetryMs / 2 + 30);  // each lands at another point of the retry cycle
  }
  QTest::qWait(2 * handover::kRetryMs);
  EXPECT_TRUE(opened.empty());
  for (auto& s : starts) EXPECT_EQ(s->bytesAvailable(), 0) << "answered before its file was opened";

  busy = false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == paths.size(); }, 2000));
  EXPECT_EQ(opened, paths);
  for (auto& s : starts) EXPECT_TRUE(QTest::qWaitFor([&] { return s->bytesAvailable() > 0; }, 1000));
}

// A path is read as zero-terminated: what follows a zero inside the count
// is no part of it. The bytes of a name that is not UTF-8 and characters
// beyond the basic plane come through as they went.
TEST(HandOver, PathsReadBackAsSentUpToTheirFirstZero) {
  struct Case {
    const char* name;
    std::wstring sent;
    std::wstring read;
  };
  const std::wstring notUtf8 = platform::DecodeFileName("/a/\xff\xfe\x83\x79.png");
  const std::vector<Case> cases = {
      {"whole", L"/a/b.png", L"/a/b.png"},
      {"zero inside", std::wstring(L"/a/b.png") + L'\0' + L"junk.zrps", L"/a/b.png"},
      {"zero first", std::wstring(1, L'\0') + L"/a/b.png", L""},
      {"not UTF-8", notUtf8, notUtf8},
      {"beyond the basic plane", L"/a/\x1f600\x20bb7.png", L"/a/\x1f600\x20bb7.png"},
  };
  for (const Case& c : cases) {
    const QByteArray record = handover::Record(c.sent);
    std::wstring path = L"stale";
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

// Without a runtime folder of its own, the socket's name lies in a folder
// every user writes to, where another user's program can listen under it
// first. A later start must not hand it our file's name.
TEST(HandOver, AnotherUsersProgramUnderOurNameLearnsNoFileName) {
  if (!testing_support::kChildProcesses) GTEST_SKIP() << "no child process can be started here";
  if (getuid() != 0) GTEST_SKIP() << "only the super-user can run a program as another user";
  QTemporaryDir shared;
  ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
  qputenv("XDG_RUNTIME_DIR", shared.path().toUtf8());
  handover::InstanceLock ours;
  ASSERT_TRUE(ours.Acquire());
  const QByteArray name = QFile::encodeName(handover::ServerName());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  int ready[2], heard[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(heard), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other user's program: only calls that are safe after a fork.
    if (setgid(54321) != 0 || setuid(54321) != 0) _exit(1);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(server, 4) != 0) _exit(1);
    if (write(ready[1], "r", 1) != 1) _exit(1);
    const int client = accept(server, nullptr, nullptr);
    char bytes[256];
    const ssize_t got = client >= 0 ? read(client, bytes, sizeof(bytes)) : -1;
    if (got > 0 && write(heard[1], bytes, static_cast<size_t>(got)) != got) _exit(1);
    if (client >= 0 && write(client, "\1", 1) != 1) _exit(1);
    _exit(0);
  }
  close(ready[1]);
  close(heard[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user's program did not listen";
  EXPECT_EQ(handover::HandOver(L"/home/me/private/page.zri", 1000), handover::HandOverResult::kNoAnswer);
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  char bytes[256];
  EXPECT_EQ(read(heard[0], bytes, sizeof(bytes)), 0) << "the other user's program was sent a record";
  close(ready[0]);
  close(heard[0]);
  qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
