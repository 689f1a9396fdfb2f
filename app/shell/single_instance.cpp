#include "app/shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>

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

}  // namespace

QString LockPath() { return RuntimeFolder() + '/' + BaseName() + QStringLiteral(".lock"); }

QString ServerName() {
  // A full path puts the socket beside the lock; a plain name goes to the
  // temporary folder.
  if (!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty()) return RuntimeFolder() + '/' + BaseName();
  return BaseName();
}

QByteArray Record(const QString& path) {
  const qsizetype bytes = path.size() * 2;
  if (bytes > static_cast<qsizetype>(kMaxPathBytes)) return {};
  QByteArray record(kHeaderBytes + bytes, Qt::Uninitialized);
  qToLittleEndian<uint32_t>(kIdentifier, record.data());
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(bytes), record.data() + 4);
  for (qsizetype i = 0; i < path.size(); ++i)
    qToLittleEndian<uint16_t>(path.at(i).unicode(), record.data() + kHeaderBytes + 2 * i);
  return record;
}

RecordState ParseRecord(const char* data, qint64 size, QString& path) {
  if (size < kHeaderBytes) return RecordState::kIncomplete;
  const uint32_t id = qFromLittleEndian<uint32_t>(data);
  const uint32_t bytes = qFromLittleEndian<uint32_t>(data + 4);
  if (id != kIdentifier || bytes % 2 != 0 || bytes > kMaxPathBytes) return RecordState::kBad;
  if (size < kHeaderBytes + static_cast<qint64>(bytes)) return RecordState::kIncomplete;
  // The path is read as zero-terminated: a zero inside the count ends it,
  // rather than reaching the file system, which would stop there anyway
  // while the extension was taken from the junk after it.
  path.clear();
  for (uint32_t i = 0; i < bytes / 2; ++i) {
    const char16_t unit = qFromLittleEndian<uint16_t>(data + kHeaderBytes + 2 * i);
    if (unit == 0) break;
    path.append(QChar(unit));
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

bool HandOver(const QStringList& args, int connectMs) {
  QString path;
  if (!args.isEmpty() && !args.first().isEmpty()) path = QFileInfo(args.first()).absoluteFilePath();
  const QByteArray record = Record(path);
  if (record.isEmpty()) return false;

  QLocalSocket socket;
  const QDeadlineTimer deadline(connectMs);
  for (;;) {
    socket.connectToServer(ServerName());
    if (socket.waitForConnected(static_cast<int>(std::min<qint64>(500, std::max<qint64>(1, deadline.remainingTime())))))
      break;
    socket.abort();
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  socket.write(record);
  if (!socket.waitForBytesWritten(connectMs)) return false;
  // The answer comes once the running program has opened the file, which
  // may ask the user first: no time limit here.
  socket.waitForReadyRead(-1);
  return true;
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
  QString path;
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
    if (!request.path.isEmpty() && open_) open_(request.path);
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
