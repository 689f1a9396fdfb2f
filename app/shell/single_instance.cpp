#include "app/shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/os/text_codec.h"
#include "platform/qt/dropped_files.h"

namespace handover {
namespace {

constexpr int kHeaderBytes = 8;
constexpr const char* kStallTimer = "zarnipStallTimer";

// $XDG_RUNTIME_DIR when it names a folder, else the temporary folder.
QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  return QDir::tempPath();
}

QString BaseName() { return QStringLiteral("zar_nip-%1").arg(getuid()); }

// The other end of a connected local socket runs as this user. Another
// user's program listening under our name (a name in a shared temporary
// folder taken first) must not learn our file names, nor hand us its own.
bool SameUser(const QLocalSocket& socket) {
  struct ucred peer{};
  socklen_t size = sizeof(peer);
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

QString LockPath() { return RuntimeFolder() + '/' + BaseName() + QStringLiteral(".lock"); }

QString ServerName() {
  // A full path puts the socket beside the lock; a plain name goes to the
  // temporary folder.
  if (!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty()) return RuntimeFolder() + '/' + BaseName();
  return BaseName();
}

std::wstring CommandLinePath(std::string_view argument) {
  if (argument.empty()) return {};
  namespace fs = std::filesystem;
  std::wstring path;
  // Only the full form: a name like "file:a.png" is a file's name.
  const QByteArray bytes(argument.data(), static_cast<qsizetype>(argument.size()));
  if (bytes.startsWith("file://") && platform::LocalFilePath(QUrl::fromEncoded(bytes), path)) return path;
  // Bytes as they are: a name that is not UTF-8 still names its file, and
  // the current folder, whatever its name, is taken as the system gives it.
  fs::path name(std::string{argument});
  std::error_code error;
  if (name.is_relative()) {
    fs::path folder = fs::current_path(error);
    // The shell's folder was removed: the name is still looked for there
    // (and reported missing), not in the running program's folder, which
    // may hold another file of that name.
    if (error) folder = qgetenv("PWD").toStdString();
    if (folder.is_absolute()) name = folder / name;
  }
  return platform::DecodeFileName(name.lexically_normal().native());
}

QByteArray Record(const std::wstring& path) {
  // UTF-16 units; a lone surrogate (a byte of a file name that is not
  // UTF-8) goes as the one unit it is.
  std::u16string units;
  units.reserve(path.size());
  for (const wchar_t c : path) {
    const auto code = static_cast<char32_t>(c);
    if (code >= 0x10000 && code <= 0x10FFFF) {
      units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(code > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(code));
    }
  }
  const size_t bytes = units.size() * 2;
  if (bytes > kMaxPathBytes) return {};
  QByteArray record(kHeaderBytes + static_cast<qsizetype>(bytes), Qt::Uninitialized);
  qToLittleEndian<uint32_t>(kIdentifier, record.data());
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(bytes), record.data() + 4);
  for (size_t i = 0; i < units.size(); ++i)
    qToLittleEndian<uint16_t>(units[i], record.data() + kHeaderBytes + 2 * i);
  return record;
}

RecordState ParseRecord(const char* data, qint64 size, std::wstring& path) {
  if (size < kHeaderBytes) return RecordState::kIncomplete;
  const uint32_t id = qFromLittleEndian<uint32_t>(data);
  const uint32_t bytes = qFromLittleEndian<uint32_t>(data + 4);
  if (id != kIdentifier || bytes % 2 != 0 || bytes > kMaxPathBytes) return RecordState::kBad;
  if (size < kHeaderBytes + static_cast<qint64>(bytes)) return RecordState::kIncomplete;
  // The path is read as zero-terminated: a zero inside the count ends it,
  // rather than reaching the file system, which would stop there anyway
  // while the extension was taken from the junk after it.
  // A surrogate pair is one code point; a lone surrogate stays itself, as
  // platform::DecodeFileName holds a byte that is not UTF-8.
  path.clear();
  const uint32_t count = bytes / 2;
  auto unitAt = [&](uint32_t i) {
    return static_cast<char32_t>(qFromLittleEndian<uint16_t>(data + kHeaderBytes + 2 * i));
  };
  for (uint32_t i = 0; i < count; ++i) {
    char32_t code = unitAt(i);
    if (code == 0) break;
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
      ++i;
    }
    path.push_back(static_cast<wchar_t>(code));
  }
  return RecordState::kComplete;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::Acquire() {
  const QByteArray path = QFile::encodeName(LockPath());
  fd_ = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  struct stat info{};
  // A file of another user (planted in a shared temporary folder) is no
  // lock of ours.
  if (fd_ < 0 || fstat(fd_, &info) != 0 || info.st_uid != getuid()) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return true;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  const bool taken = errno == EWOULDBLOCK;
  close(fd_);
  fd_ = -1;
  return !taken;
}

HandOverResult HandOver(const std::wstring& path, int connectMs) {
  const QByteArray record = Record(path);
  if (record.isEmpty()) return HandOverResult::kTooLong;

  QLocalSocket socket;
  const QDeadlineTimer deadline(connectMs);
  for (;;) {
    socket.connectToServer(ServerName());
    const auto wait = static_cast<int>(std::min<qint64>(500, std::max<qint64>(1, deadline.remainingTime())));
    if (socket.waitForConnected(wait) && SameUser(socket)) break;
    socket.abort();
    if (deadline.hasExpired()) return HandOverResult::kNoAnswer;
    QThread::msleep(100);
  }
  socket.write(record);
  if (!socket.waitForBytesWritten(connectMs)) return HandOverResult::kHungUp;
  // The answer comes once the running program has opened the file, which
  // may ask the user first: no time limit here. A program that ends
  // meanwhile (it was closing) hangs up without it.
  while (socket.bytesAvailable() == 0)
    if (!socket.waitForReadyRead(-1)) return HandOverResult::kHungUp;
  return HandOverResult::kHanded;
}

HandOverResult HandOverOrTakeOver(InstanceLock& lock, const std::wstring& path, int connectMs) {
  // A few rounds: one that hangs up on every record is no program to wait
  // for.
  HandOverResult result = HandOverResult::kHungUp;
  for (int round = 0; round < 3 && result == HandOverResult::kHungUp; ++round) {
    result = HandOver(path, connectMs);
    if (result == HandOverResult::kNoAnswer) {
      // Nobody listened: the program holding the lock has ended since, or
      // hangs (then one more would fight it over the settings).
      if (lock.Acquire()) return HandOverResult::kTookOver;
    } else if (result == HandOverResult::kHungUp) {
      // The running program is ending: its lock goes with it, and then
      // this start is the one to open the file. Another start may have
      // become the program meanwhile: then hand over to it.
      const QDeadlineTimer gone(connectMs);
      while (!gone.hasExpired()) {
        if (lock.Acquire()) return HandOverResult::kTookOver;
        QThread::msleep(100);
      }
    }
  }
  return result;
}

Server::Server(int stallMs, QObject* parent) : QObject(parent), stallMs_(stallMs) {}

Server::~Server() = default;

bool Server::Listen(const QString& name) {
  delete server_;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Only the lock holder listens, so a socket left here is stale.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) return false;
  connect(server_, &QLocalServer::newConnection, this, &Server::Accept);
  return true;
}

void Server::SetHandlers(OpenHandler open, RaiseHandler raise) {
  open_ = std::move(open);
  raise_ = std::move(raise);
}

void Server::SetReady() {
  ready_ = true;
  QMetaObject::invokeMethod(this, &Server::Serve, Qt::QueuedConnection);
}

void Server::SetWaitWhile(std::function<bool()> busy) { busy_ = std::move(busy); }

void Server::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    if (!SameUser(*socket)) {
      Drop(socket);
      continue;
    }
    socket->setReadBufferSize(kHeaderBytes + kMaxPathBytes);
    auto* timer = new QTimer(socket);
    timer->setObjectName(kStallTimer);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, socket] { Drop(socket); });
    timer->start(stallMs_);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      // What arrived before the close still counts; a record left
      // incomplete is dropped, a queued request stays.
      Read(socket);
      if (!socket->property("zarnipComplete").toBool()) Drop(socket);
    });
    Read(socket);
  }
}

void Server::Read(QLocalSocket* socket) {
  if (socket->property("zarnipComplete").toBool()) return;
  // The socket buffers what arrived (at most one record's worth); look at
  // it without taking it until the record is whole.
  const QByteArray received = socket->peek(kHeaderBytes + kMaxPathBytes);
  std::wstring path;
  const RecordState state = ParseRecord(received.constData(), received.size(), path);
  if (state == RecordState::kBad) {
    Drop(socket);
    return;
  }
  if (state == RecordState::kIncomplete) return;
  socket->readAll();
  socket->setProperty("zarnipComplete", true);
  if (auto* timer = socket->findChild<QTimer*>(kStallTimer)) timer->stop();
  pending_.push_back({socket, path});
  if (ready_) QMetaObject::invokeMethod(this, &Server::Serve, Qt::QueuedConnection);
}

void Server::Drop(QLocalSocket* socket) {
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void Server::Serve() {
  // Opening may run a modal loop in which further records arrive: they
  // queue up and are served by this loop, in order.
  if (serving_) return;
  serving_ = true;
  while (ready_ && !pending_.empty()) {
    // One timer for all waiting records keeps them in the order they came.
    if (busy_ && busy_()) {
      if (!retrying_) {
        retrying_ = true;
        QTimer::singleShot(kRetryMs, this, [this] {
          retrying_ = false;
          Serve();
        });
      }
      break;
    }
    Request request = pending_.front();
    pending_.pop_front();
    if (!request.path.empty() && open_) open_(request.path);
    if (request.socket) {
      QLocalSocket* socket = request.socket;
      socket->write("\1", 1);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      socket->disconnectFromServer();
      if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
    }
    if (raise_) raise_();
  }
  serving_ = false;
}

}  // namespace handover
