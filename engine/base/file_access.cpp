// 64-bit file offsets also in 32-bit builds.
#define _FILE_OFFSET_BITS 64

#include "engine/base/file_access.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/base/address_sanitizer.h"
#include "engine/base/file_ops.h"
#include "engine/base/huge_pages.h"
#include "engine/base/stale_work_files.h"
#include "engine/base/text_encoding.h"
#include "platform/os/text_codec.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// Numbers the work files of this process.
std::atomic<uint32_t> g_workFileCounter{0};

// Files from this size on are removed on a thread of their own.
constexpr int64_t kRemoveSoonBytes = int64_t(32) << 20;

}  // namespace

std::FILE* CreateTempBeside(const std::string& target, std::string& tempPath) {
  RemoveStaleWorkFiles(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = WorkFilePath(target, g_workFileCounter.fetch_add(1));
    // 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
      ::close(fd);
      ::unlink(candidate.c_str());
      return nullptr;
    }
    tempPath = std::move(candidate);
    return f;
  }
  return nullptr;
}

namespace {

// Whether removing the last name of a file would keep the caller waiting
// while the file system drops it: a large regular file with no other name.
bool SlowToDrop(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         st.st_size >= kRemoveSoonBytes;
}

// A second name for path beside target, this process's work-file name;
// empty when none could be made (a file system without links).
std::string SecondName(const std::string& path, const std::string& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string work = WorkFilePath(target, g_workFileCounter.fetch_add(1));
    if (::link(path.c_str(), work.c_str()) == 0) return work;
    if (errno != EEXIST) break;
  }
  return {};
}

// Removals still running on their threads. A normal end of the process
// waits for them: a user who saves and quits at once would otherwise keep
// the old content on disk under a work-file name until that file is saved
// again.
struct PendingRemovals {
  std::mutex lock;
  std::condition_variable done;
  int count = 0;
};

PendingRemovals& Removals() {
  // Never destroyed: the wait at exit may run after static destructors.
  static PendingRemovals* removals = new PendingRemovals;
  return *removals;
}

void WaitForRemovals() {
  PendingRemovals& r = Removals();
  std::unique_lock hold(r.lock);
  // A file system that hangs must not keep the process from ending.
  r.done.wait_for(hold, std::chrono::seconds(10), [&r] { return r.count == 0; });
}

void UnlinkOnOwnThread(std::string path) {
  static const bool waitsAtExit = std::atexit(WaitForRemovals) == 0;
  (void)waitsAtExit;
  PendingRemovals& r = Removals();
  {
    std::lock_guard hold(r.lock);
    ++r.count;
  }
  const auto finished = [&r] {
    {
      std::lock_guard hold(r.lock);
      --r.count;
    }
    r.done.notify_all();
  };
  try {
    std::thread([path, finished] {
      ::unlink(path.c_str());
      finished();
    }).detach();
  } catch (const std::system_error&) {
    ::unlink(path.c_str());
    finished();
  }
}

}  // namespace

bool RemoveFileSoon(const std::string& path, const std::string& target) {
  const std::string work = SlowToDrop(path) ? SecondName(path, target) : std::string();
  const bool removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
  if (!work.empty()) {
    if (removed)
      UnlinkOnOwnThread(work);
    else
      ::unlink(work.c_str());
  }
  return removed;
}

namespace {

// A symbolic link as target is followed link by link (also to a name where
// no file is yet), so the link stays and the file it names is written. A
// chain longer than the system follows is left as it is.
std::string ResolveTarget(const std::string& path) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinks = 40;
  std::error_code ec;
  fs::path p(path);
  for (int hop = 0; hop < kMaxLinks && fs::is_symlink(p, ec); ++hop) {
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return path;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return fs::is_symlink(p, ec) ? path : p.string();
}

}  // namespace

std::string FileSystemPath(const std::wstring& path) { return platform::EncodeFileName(path); }

std::wstring FromFileSystemPath(const std::string& path) { return platform::DecodeFileName(path); }

namespace {

// The name folder lists for its entry name where the file system ignores
// letter case (FAT and exFAT sticks, shares of Windows machines), which
// finds an entry under any spelling: "PAGE.ZRI" gives the listed
// "Page.zri". name itself where letter case counts. Only a name whose
// swapped spelling is found too costs a listing of its folder.
std::string ListedName(const std::filesystem::path& folder, const std::string& name) {
  std::string swapped = name;
  for (char& c : swapped)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
  struct stat st;
  if (swapped == name || ::lstat((folder / swapped).c_str(), &st) != 0) return name;
  return FileSystemPath(ListedEntryName(FromFileSystemPath(folder.string()), FromFileSystemPath(name)));
}

}  // namespace

std::wstring CanonicalPath(const std::wstring& path) {
  if (path.empty()) return path;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(FileSystemPath(path)), ec);
  if (ec) return path;
  const fs::path resolved = fs::weakly_canonical(p, ec);
  if (ec) return FromFileSystemPath(p.lexically_normal().string());
  // Each part as its folder lists it, so that two spellings of one file on
  // a file system that ignores letter case come out the same.
  fs::path listed = resolved.root_path();
  for (const fs::path& part : resolved.relative_path()) listed /= ListedName(listed, part.string());
  return FromFileSystemPath(listed.string());
}

std::wstring WriteTargetPath(const std::wstring& path) {
  return FromFileSystemPath(ResolveTarget(FileSystemPath(path)));
}

// ---------------------------------------------------------------- CFileSeek

CFileSeek::~CFileSeek() { CloseFile(false); }

void CFileSeek::CloseFile(bool commit) {
  if (file_ != nullptr && tempPath_.empty()) {
    std::fclose(file_);
    file_ = nullptr;
    memorySize_ = 0;
  } else if (file_ != nullptr && commit) {
    if (FinishTemp()) RenameTemp();
  } else if (!tempPath_.empty()) {
    // A write not to be committed, or a completed one that never was.
    AbandonTemp();
  }
  position_ = 0;
}

bool CFileSeek::FinishTemp() {
  StopWriteBack();
  // ferror: a write that failed inside another call (a seek's flush) counts.
  bool ok = !writeError_ && std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) AbandonTemp();
  return ok;
}

bool CFileSeek::RenameTemp() {
  // A large old file keeps a second name through the rename, so that the
  // rename does not wait for the file system to drop it (RemoveFileSoon).
  const std::string old = SlowToDrop(targetPath_) ? SecondName(targetPath_, targetPath_) : std::string();
  if (std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
    if (!old.empty()) ::unlink(old.c_str());
    AbandonTemp();
    return false;
  }
  // The rename itself on disk: a power cut must not bring the old name back.
  const std::string folder = std::filesystem::path(targetPath_).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  if (!old.empty()) UnlinkOnOwnThread(old);
  tempPath_.clear();
  targetPath_.clear();
  return true;
}

void CFileSeek::AbandonTemp() {
  StopWriteBack();
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  ::unlink(tempPath_.c_str());
  tempPath_.clear();
  targetPath_.clear();
  writeError_ = true;
}

void CFileSeek::Close() { CloseFile(true); }

void CFileSeek::Discard() { CloseFile(false); }

bool CFileSeek::CloseNoRename() {
  position_ = 0;
  if (IsPrepared()) return true;
  if (file_ == nullptr || tempPath_.empty()) {
    Close();
    return false;
  }
  return FinishTemp();
}

bool CFileSeek::Commit() {
  if (file_ != nullptr && !tempPath_.empty() && !CloseNoRename()) return false;
  return IsPrepared() && RenameTemp();
}

bool CFileSeek::OpenReadMemory(const void* data, uint64_t size) {
  Close();
  if (data == nullptr || size == 0 || size > std::numeric_limits<size_t>::max()) return false;
  std::FILE* f = ::fmemopen(const_cast<void*>(data), static_cast<size_t>(size), "rb");
  if (f == nullptr) return false;
  file_ = f;
  memorySize_ = size;
  readError_ = false;
  return true;
}

bool CFileSeek::OpenRead(const std::wstring& path) {
  Close();
  const std::string p = FileSystemPath(path);
  // Regular files only: a folder cannot be read, and opening a pipe would
  // wait for a writer.
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (f == nullptr) return false;
  file_ = f;
  readError_ = false;
  return true;
}

bool CFileSeek::OpenWrite(const std::wstring& path) {
  Close();
  const std::string target = ResolveTarget(FileSystemPath(path));
  std::error_code ec;
  if (target.empty() || std::filesystem::is_directory(target, ec)) return false;
  std::string temp;
  std::FILE* f = CreateTempBeside(target, temp);
  if (f == nullptr) return false;
  file_ = f;
  tempPath_ = std::move(temp);
  targetPath_ = target;
  writtenBack_ = 0;
  writeError_ = false;
  return true;
}

// A seek of a write flushes what is buffered: its failure is a failed write,
// whether or not the caller looks at the result.
bool CFileSeek::Seek(int64_t offset) {
  position_ += static_cast<uint64_t>(offset);
  const bool moved = file_ != nullptr && ::fseeko(file_, static_cast<off_t>(offset), SEEK_CUR) == 0;
  if (!moved && !tempPath_.empty()) writeError_ = true;
  return moved;
}

bool CFileSeek::SeekSet() {
  position_ = 0;
  const bool moved = file_ != nullptr && ::fseeko(file_, 0, SEEK_SET) == 0;
  if (!moved && !tempPath_.empty()) writeError_ = true;
  return moved;
}

bool CFileSeek::Read(void* buffer, int32_t len) {
  if (len <= 0) return false;
  position_ += static_cast<uint64_t>(len);
  if (file_ == nullptr || std::fread(buffer, static_cast<size_t>(len), 1, file_) != 1) {
    readError_ = true;
    return false;
  }
  return true;
}

bool CFileSeek::Write(const void* buffer, int32_t len) {
  if (len <= 0) return false;
  position_ += static_cast<uint64_t>(len);
  if (file_ == nullptr || std::fwrite(buffer, static_cast<size_t>(len), 1, file_) != 1) {
    writeError_ = true;
    return false;
  }
  if (position_ >= writtenBack_ + kWriteBackStep && !tempPath_.empty()) StartWriteBack();
  return true;
}

// The closing fsync of a large file otherwise finds all of it still in
// memory and waits for the disk to take every byte (a third of saving a
// large document). Each few MiB written are handed to the disk on a thread
// of the writer's own, so that the disk works while the rest is being made
// and the writing never waits for the handing over (which allocates the
// blocks, and queues behind a busy disk). Only a start: whether the bytes
// arrived is for the fsync to tell.
struct CFileSeek::TWriteBack {
  std::mutex mutex;
  std::condition_variable more;
  uint64_t upTo = 0;  // bytes written and flushed to the file
  bool done = false;
  std::thread thread;

  void Run(int fd) {
    uint64_t from = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      more.wait(lock, [&] { return done || upTo > from; });
      if (done) return;  // the closing fsync takes the rest
      const uint64_t to = upTo;
      lock.unlock();
      ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
      from = to;
      lock.lock();
    }
  }
};

// Lets the thread finish what it was handed and waits for it.
void CFileSeek::TWriteBackEnd::operator()(TWriteBack* w) const noexcept {
  {
    std::lock_guard lock(w->mutex);
    w->done = true;
  }
  w->more.notify_one();
  w->thread.join();
  delete w;
}

void CFileSeek::StartWriteBack() {
  writtenBack_ = position_;
  // A failed flush stays in the stream for the closing checks to report.
  if (std::fflush(file_) != 0) return;
  try {
    if (!writeBack_) {
      auto start = std::make_unique<TWriteBack>();
      const int fd = ::fileno(file_);
      start->thread = std::thread([w = start.get(), fd] { w->Run(fd); });
      writeBack_.reset(start.release());
    }
  } catch (const std::exception&) {
    return;  // no thread: the fsync does it all
  }
  {
    std::lock_guard lock(writeBack_->mutex);
    writeBack_->upTo = position_;
  }
  writeBack_->more.notify_one();
}

void CFileSeek::StopWriteBack() { writeBack_.reset(); }

namespace {

// Largest piece handed to Read / Write at once.
constexpr uint64_t kPiece = 1u << 30;

}  // namespace

bool CFileSeek::ReadBlock(void* buffer, uint64_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (uint64_t done = 0; done < count;) {
    const uint64_t piece = count - done < kPiece ? count - done : kPiece;
    if (!Read(p + done, static_cast<int32_t>(piece))) return false;
    done += piece;
  }
  return true;
}

bool CFileSeek::WriteBlock(const void* buffer, uint64_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  for (uint64_t done = 0; done < count;) {
    const uint64_t piece = count - done < kPiece ? count - done : kPiece;
    if (!Write(p + done, static_cast<int32_t>(piece))) return false;
    done += piece;
  }
  return true;
}

bool CFileSeek::WriteNum(int32_t value, int32_t len) {
  if (len < 1 || len > 4) return false;
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return Write(bytes, len);
}

void CFileSeek::AlignSeek(int32_t n) {
  if (n <= 0) return;
  const uint64_t rest = position_ % static_cast<uint64_t>(n);
  if (rest != 0) Seek(static_cast<int64_t>(n - rest));
}

void CFileSeek::AlignWrite(int32_t n) {
  if (n <= 0) return;
  const uint64_t rest = position_ % static_cast<uint64_t>(n);
  if (rest == 0) return;
  int32_t pad = static_cast<int32_t>(n - rest);
  static const uint8_t zeros[256] = {};
  while (pad > 0) {
    const int32_t chunk = pad < 256 ? pad : 256;
    Write(zeros, chunk);
    pad -= chunk;
  }
}

uint64_t CFileSeek::FileSize() const {
  if (file_ == nullptr) return 0;
  if (memorySize_ != 0) return memorySize_;
  // Buffered writes are not yet in the file; fflush is harmless for reads.
  std::fflush(file_);
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

// ---------------------------------------------------------------- CFileRead

namespace {

// Files from this size on are loaded in pieces side by side: copying from
// the page cache and faulting the new block's pages in were most of opening
// a large document, all on the calling thread.
constexpr uint64_t kSideBySideBytes = uint64_t(32) << 20;
constexpr uint64_t kSideBySidePiece = uint64_t(8) << 20;

// Reads the first length bytes of the file into block by positioned reads
// on the workers; false when any piece cannot be read whole.
bool ReadSideBySide(const std::string& path, uint8_t* block, uint64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const uint64_t pieces = (length + kSideBySidePiece - 1) / kSideBySidePiece;
  std::atomic<uint64_t> next{0};
  std::atomic<bool> ok{true};
  const int bands = static_cast<int>(std::min<uint64_t>(pieces, uint64_t(platform::ProcessorCount())));
  platform::RunBands(bands, [&](int) {
    for (uint64_t k; ok.load(std::memory_order_relaxed) && (k = next.fetch_add(1)) < pieces;) {
      uint64_t at = k * kSideBySidePiece;
      const uint64_t end = std::min(length, at + kSideBySidePiece);
      while (at < end) {
        const ssize_t got = ::pread(fd, block + at, static_cast<size_t>(end - at), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          ok = false;
          break;
        }
        at += static_cast<uint64_t>(got);
      }
    }
  });
  ::close(fd);
  return ok.load();
}

// The block of the last large file read, kept when it is released so that
// the next one (reopening or reverting a document) is read into pages
// already mapped: its pages are left to the system to take back when it
// runs short.
struct TKeptBlock {
  std::mutex mutex;
  uint8_t* block = nullptr;
  size_t bytes = 0;
};
TKeptBlock& KeptBlock() {
  static TKeptBlock* kept = new TKeptBlock;  // used by static destructors too
  return *kept;
}

// A block of length bytes for a file read side by side, of whole huge pages
// (huge_pages.h): the kept one where it is large enough and not twice too
// large, else a new one. Null when none can be had, and under the address
// sanitizer, which guards only blocks of their exact size.
std::unique_ptr<uint8_t[], TFileBlockRelease> HugeBlock(uint64_t length) {
  if constexpr (kAddressSanitizer) return nullptr;
  if (length > std::numeric_limits<size_t>::max() - kHugePageBytes) return nullptr;
  const size_t rounded = HugePageRounded(static_cast<size_t>(length));
  {
    TKeptBlock& kept = KeptBlock();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.block && kept.bytes >= rounded && kept.bytes / 2 <= rounded) {
      std::unique_ptr<uint8_t[], TFileBlockRelease> block(kept.block, TFileBlockRelease{kept.bytes});
      kept.block = nullptr;
      kept.bytes = 0;
      return block;
    }
  }
  auto* fresh = static_cast<uint8_t*>(HugePageAlloc(rounded));
  if (!fresh) return nullptr;
  return std::unique_ptr<uint8_t[], TFileBlockRelease>(fresh, TFileBlockRelease{rounded});
}

}  // namespace

void TFileBlockRelease::operator()(uint8_t* block) const noexcept {
  if (!huge) {
    delete[] block;
    return;
  }
  // The advice is given before the block can be handed out again: given
  // after a new file was read into it, it could let the system drop the
  // file's bytes.
  ::madvise(block, huge, MADV_FREE);
  TKeptBlock& kept = KeptBlock();
  std::unique_lock<std::mutex> lock(kept.mutex);
  uint8_t* drop = block;
  if (!kept.block || kept.bytes < huge) {
    std::swap(drop, kept.block);
    kept.bytes = huge;
  }
  lock.unlock();
  std::free(drop);
}

bool CFileRead::Open(const std::wstring& path) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  const uint64_t length = file.FileSize();
  if (length == 0 || length > std::numeric_limits<size_t>::max() ||
      length > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return false;
  }
  std::unique_ptr<uint8_t[], TFileBlockRelease> block;
  if (length >= kSideBySideBytes) block = HugeBlock(length);
  if (!block) block = std::unique_ptr<uint8_t[], TFileBlockRelease>(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
  if (!block) return false;
  if (length >= kSideBySideBytes) {
    if (!ReadSideBySide(FileSystemPath(path), block.get(), length)) return false;
  } else if (!file.ReadBlock(block.get(), length)) {
    return false;
  }
  data = std::move(block);
  size = length;
  return true;
}

bool CFileRead::OpenMem(const void* memory, uint64_t count) {
  if (count > std::numeric_limits<size_t>::max()) return false;
  std::unique_ptr<uint8_t[], TFileBlockRelease> block;
  if (count > 0) {
    if (memory == nullptr) return false;
    block.reset(new (std::nothrow) uint8_t[static_cast<size_t>(count)]);
    if (!block) return false;
    std::memcpy(block.get(), memory, static_cast<size_t>(count));
  }
  data = std::move(block);
  size = count;
  return true;
}

// ---------------------------------------------------------------- free functions

uint64_t GetFileSize(const std::wstring& path) {
  struct stat st;
  if (::stat(FileSystemPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

TFileVersion GetFileVersion(const std::wstring& path) {
  struct stat st;
  if (::stat(FileSystemPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec),
          static_cast<uint64_t>(st.st_ino)};
}

bool IsFileExists(const std::wstring& path) {
  struct stat st;
  return ::stat(FileSystemPath(path).c_str(), &st) == 0;
}

bool IsFolderExists(const std::wstring& path) {
  struct stat st;
  return ::stat(FileSystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NRemoveFile(const std::wstring& path) {
  const std::string p = FileSystemPath(path);
  struct stat st;
  // Files only: a folder is not removed.
  if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

std::wstring NTempPath() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  if (ec || p.empty()) return std::wstring();
  std::string s = p.string();
  if (s.back() != '/') s += '/';
  return FromFileSystemPath(s);
}

}  // namespace neet
