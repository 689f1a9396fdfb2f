#pragma once
// One running program per user. The first start holds an advisory lock
// (flock) on $XDG_RUNTIME_DIR/zar_nip-<uid>.lock (the temporary folder when
// that variable is unset; the file is the user's own, mode 0600) for as
// long as it runs, and listens on a local socket named from "zar_nip" and
// the user id, with user-only access. A later start finds the lock taken,
// connects (retrying for up to 5 s while the first one is still starting),
// sends its file and waits for the answer, then ends with 0.
//
// Hand-over record, little-endian:
//   u32 0x48064806   identifier
//   u32 n            byte count of the path: even, at most kMaxPathBytes
//   n bytes          the absolute path as UTF-16LE, no terminator
// n = 0 asks only to bring the running window to the front. A byte of a
// file name that is not UTF-8 travels as its lone low surrogate unit
// (platform::DecodeFileName), so the running program opens that very file.
// The receiver answers with one byte once the file is open (or was
// refused), then closes. It reads without blocking, checks the count before
// it reads the path, and drops a client that sends a bad record, closes
// early or stalls. Each side makes sure the other runs as the same user.
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace handover {

constexpr uint32_t kIdentifier = 0x48064806;
// Room for any path a command line can give (one argument is at most
// 128 KiB, the current folder put before it less than 16 KiB; each byte
// takes at most one UTF-16 unit): a path too long to name a file is handed
// over whole, and the running program reports it missing instead of
// opening a cut name.
constexpr uint32_t kMaxPathBytes = 2 * (128 * 1024 + 16 * 1024);
constexpr int kConnectMs = 5000;
constexpr int kStallMs = 10000;
constexpr int kRetryMs = 200;

QString LockPath();
QString ServerName();
// The file an argument of the command line names, absolute: the argument's
// bytes as a file name (relative ones in the current folder, or where $PWD
// says when that was removed), or the local path of a file: address as
// some file managers pass. Empty for an empty argument.
std::wstring CommandLinePath(std::string_view argument);
// The record for a path; empty when the path is too long to send.
QByteArray Record(const std::wstring& path);

enum class RecordState { kIncomplete, kBad, kComplete };
// Reads a record from the bytes received so far: kComplete with the path
// (bytes past the record are ignored), kIncomplete while more must come,
// kBad for another identifier or a count that is odd or too large (known
// from the header alone, before any path byte is waited for). The path
// ends at its first zero unit, if any.
RecordState ParseRecord(const char* data, qint64 size, std::wstring& path);

// The process-long lock of the first start.
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // True when this process is the first start (it then holds the lock),
  // also when no lock can be made at all: better two programs than none.
  bool Acquire();

 private:
  int fd_ = -1;
};

enum class HandOverResult {
  kHanded,    // the running program has taken the path
  kNoAnswer,  // no program of this user listened within connectMs
  kHungUp,    // it took the record but ended without answering
  kTooLong,   // the path does not fit a record
  kTookOver,  // HandOverOrTakeOver: this start holds the lock now
};
// A later start: path (absolute, may be empty) handed to the running
// program; waits until the running program has dealt with it.
HandOverResult HandOver(const std::wstring& path, int connectMs = kConnectMs);

// The start of a program that found the lock taken: hands its path over;
// when the running program ends meanwhile without taking it (it was
// closing), this start takes the lock and becomes the first start
// (kTookOver). lock is the start's own, not yet held.
HandOverResult HandOverOrTakeOver(InstanceLock& lock, const std::wstring& path, int connectMs = kConnectMs);

// The running program's side.
class Server : public QObject {
  Q_OBJECT
 public:
  using OpenHandler = std::function<void(const std::wstring& path)>;
  using RaiseHandler = std::function<void()>;

  explicit Server(int stallMs = kStallMs, QObject* parent = nullptr);
  ~Server() override;

  // Removes a stale socket and listens; false when it cannot.
  bool Listen(const QString& name = ServerName());
  // open runs for each received path (not for an empty one), then the
  // client gets its answer, then raise runs.
  void SetHandlers(OpenHandler open, RaiseHandler raise);
  // Records received before this wait (start-up); from now on and for the
  // waiting ones, the handlers run.
  void SetReady();
  // While busy says so, received records wait, in the order they came, and
  // their starts wait for their answer; it is asked again every kRetryMs.
  void SetWaitWhile(std::function<bool()> busy);

  int PendingCount() const { return static_cast<int>(pending_.size()); }

 private:
  struct Request {
    QPointer<QLocalSocket> socket;
    std::wstring path;
  };
  void Accept();
  void Read(QLocalSocket* socket);
  void Drop(QLocalSocket* socket);
  void Serve();

  int stallMs_;
  QLocalServer* server_ = nullptr;
  bool ready_ = false;
  bool serving_ = false;
  bool retrying_ = false;
  std::function<bool()> busy_;
  std::deque<Request> pending_;
  OpenHandler open_;
  RaiseHandler raise_;
};

}  // namespace handover
