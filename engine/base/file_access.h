#pragma once
// Sequential binary file access and whole-file loading. Paths are wide
// strings, handed to the file system as UTF-8.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace neet {

// A sequential binary reader or writer over one open file.
//
// position counts the bytes moved since the file was opened or rewound:
// every Read, Write, WriteNum, Seek, AlignSeek and AlignWrite adds the count it
// was asked to move, whether or not the move succeeded.
//
// readError and writeError are true until a successful OpenRead / OpenWrite
// clears them, are set again by a short read / write, and survive Close, so a
// writer writes, closes and returns !WriteError().
//
// Writing never touches the target until it is complete: OpenWrite creates a
// temporary file in the target's folder, and Close flushes it to disk and
// renames it over the target only when every write succeeded (a failed
// flush or rename sets writeError). Otherwise the temporary file is removed
// and the target keeps its old content. Discard() abandons a write, and so
// does destroying a writer that was never closed: a writer that returns
// early on an error cannot put a half-written file in place.
//
// Files that must be replaced together (a document and its companion) are
// written in two phases: CloseNoRename() completes each temporary file
// without touching its target, and only when all of them are complete does
// the caller Commit() each in turn. A completed write that is never committed
// is abandoned and its temporary file removed: by Discard(), Close(), a new
// OpenRead / OpenWrite or the destructor.
class CFileSeek {
 public:
  CFileSeek() = default;
  // Ends a read; abandons a write that was not closed, as Discard() does.
  ~CFileSeek();
  CFileSeek(const CFileSeek&) = delete;
  CFileSeek& operator=(const CFileSeek&) = delete;

  bool OpenRead(const std::wstring& path);
  // Reads a block of memory the caller keeps alive until Close; the same
  // reads, seeks and size checks as a file.
  bool OpenReadMemory(const void* data, uint64_t size);
  bool OpenWrite(const std::wstring& path);
  // Ends a read, or commits a write as described above; position becomes 0.
  void Close();
  // Ends a write without touching the target; writeError is set.
  void Discard();
  // The first phase: flushes the write to disk and closes the temporary
  // file, leaving the target as it was; position becomes 0. True when every
  // write succeeded and the complete file now waits for Commit(); otherwise
  // the temporary file is removed and writeError set. A read is ended and
  // gives false.
  bool CloseNoRename();
  // The second phase: renames the completed temporary file over the target
  // (a write still open is completed first). False when no write waits, and
  // when completing or renaming fails: the temporary file is then removed,
  // the target kept and writeError set.
  bool Commit();
  // A completed write waits for Commit().
  bool IsPrepared() const { return file_ == nullptr && !tempPath_.empty(); }

  // Relative move; true when it succeeded.
  bool Seek(int64_t offset);
  // Back to the start; position becomes 0.
  bool SeekSet();
  // False for len <= 0 without doing anything; a short read sets readError.
  bool Read(void* buffer, int32_t len);
  // False for len <= 0 without doing anything; a short write sets writeError.
  bool Write(const void* buffer, int32_t len);
  // Read / Write for blocks of any size (count 0 succeeds at once).
  bool ReadBlock(void* buffer, uint64_t count);
  bool WriteBlock(const void* buffer, uint64_t count);
  // The len (1..4) low bytes of value, least significant first; any other len
  // writes nothing and returns false.
  bool WriteNum(int32_t value, int32_t len);
  // Moves forward to the next multiple of n (n > 0).
  void AlignSeek(int32_t n);
  // Writes zero bytes up to the next multiple of n (n > 0).
  void AlignWrite(int32_t n);

  bool IsOpen() const { return file_ != nullptr; }
  uint64_t Position() const { return position_; }
  bool ReadError() const { return readError_; }
  bool WriteError() const { return writeError_; }
  // Length of the open file in bytes (0 when closed); readers bound the sizes
  // and counts they read against it.
  uint64_t FileSize() const;

 private:
  void CloseFile(bool commit);
  // Flushes and closes the temporary file; false, with it removed, on failure.
  bool FinishTemp();
  // Renames the closed temporary file over the target; false, with it
  // removed, on failure.
  bool RenameTemp();
  // Closes and removes the temporary file of a write.
  void AbandonTemp();
  // Has what was written since the last start written to the disk (on a
  // thread of its own), and waits for that thread at the end of a write.
  struct TWriteBack;
  struct TWriteBackEnd {
    void operator()(TWriteBack* w) const noexcept;
  };
  void StartWriteBack();
  void StopWriteBack();

  std::FILE* file_ = nullptr;
  // Size of a block read through OpenReadMemory, which fstat cannot give.
  uint64_t memorySize_ = 0;
  uint64_t position_ = 0;
  // Where the last StartWriteBack left off, and the bytes between two.
  uint64_t writtenBack_ = 0;
  static constexpr uint64_t kWriteBackStep = uint64_t(8) << 20;
  std::unique_ptr<TWriteBack, TWriteBackEnd> writeBack_;
  bool readError_ = true;
  bool writeError_ = true;
  // Set while writing and while a completed write waits for Commit(): the
  // temporary file and the target it replaces (UTF-8).
  std::string tempPath_;
  std::string targetPath_;
};

// Releases a CFileRead block: a large one is of whole huge pages.
struct TFileBlockRelease {
  size_t huge = 0;  // bytes of a huge-page block, 0 for a block from new[]
  void operator()(uint8_t* block) const noexcept;
};

// The whole content of a file (or a copy of a memory block) in one block.
// Callers read data and size directly.
class CFileRead {
 public:
  CFileRead() = default;
  CFileRead(const CFileRead&) = delete;
  CFileRead& operator=(const CFileRead&) = delete;

  // Loads the whole file. Fails on a missing, empty or unreadable file and on
  // a short read, and then keeps the previous content.
  bool Open(const std::wstring& path);
  // Replaces the content by a copy of size bytes at memory.
  bool OpenMem(const void* memory, uint64_t size);

  std::unique_ptr<uint8_t[], TFileBlockRelease> data;
  uint64_t size = 0;
};

// Size in bytes; 0 when the file cannot be examined. A file held open by
// another program can still be sized.
uint64_t GetFileSize(const std::wstring& path);
// What tells one version of a regular file from another: its size, its
// modification time (nanoseconds) and its file number. All zero when the
// file cannot be examined.
struct TFileVersion {
  uint64_t size = 0;
  int64_t modified = 0;
  uint64_t inode = 0;
  bool operator==(const TFileVersion&) const = default;
};
TFileVersion GetFileVersion(const std::wstring& path);
// True when an entry exists at path (a folder counts).
bool IsFileExists(const std::wstring& path);
bool IsFolderExists(const std::wstring& path);
// Deletes the file; true on success.
bool NRemoveFile(const std::wstring& path);
// The system's folder for temporary files, ending with '/'; empty on failure.
std::wstring NTempPath();

// Creates a new empty file beside target (UTF-8 path; same folder, so that a
// rename onto target stays on one file system), named target + ".tmp" + a
// unique suffix, and opens it for writing; tempPath receives its path. An
// existing target lends it its permission bits. What killed saves of target
// left beside it is removed first (stale_work_files.h). Null on failure.
std::FILE* CreateTempBeside(const std::string& target, std::string& tempPath);

// Removes the file at path (UTF-8), an old content of target that nothing
// needs any more. Dropping the blocks and cached pages of a few hundred MiB
// keeps the file system busy for a quarter of a second, which a save need
// not wait for: a large regular file is given a work-file name of target
// (stale_work_files.h) and removed there on a thread of its own, which a
// normal end of the process waits for; should the process die first, the
// next save of target removes it. True when path is gone.
bool RemoveFileSoon(const std::string& path, const std::string& target);

// Wide path to the bytes the file system takes (UTF-8), and back. A path
// that is not UTF-8 (a home folder named in another encoding) goes both ways
// unchanged: platform::DecodeFileName holds its other bytes.
std::string FileSystemPath(const std::wstring& path);
std::wstring FromFileSystemPath(const std::string& path);

// The file a write to path replaces (as OpenWrite resolves it): path itself,
// or for a symbolic link, also a chain of them or one naming no file yet, the
// file it names, so that the link stays a link. Files written beside another
// (a companion) are named from this path.
std::wstring WriteTargetPath(const std::wstring& path);

// One spelling for every path that names the same file: absolute, "." ".."
// and links of its existing part resolved, that part spelt as its folders
// list it where case is ignored. Two paths name one file when forms match.
std::wstring CanonicalPath(const std::wstring& path);

}  // namespace neet
