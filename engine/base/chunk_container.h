#pragma once
// The chunk container: named blocks of bytes one after another in one file,
// each stored as is or as a zlib stream. No file header and no index.
//
// Every chunk is a 132-byte header followed at once by its stored bytes; the
// next chunk follows with no padding. Numbers are 32-bit unsigned
// little-endian:
//   0   4  magic        "PAC "
//   4   4  chunk size   132 + stored size (a chunk where these disagree makes
//                       the container unreadable)
//   8   4  mode         0 stored, 1 one zlib stream (RFC 1950)
//   12  4  stored size  bytes after the header
//   16  4  decoded size bytes of the block before compression (= stored size
//                       in mode 0)
//   20  48 reserved     zero
//   68  64 name         0..63 bytes, NUL-padded
// Names compare as exact byte strings; a search returns the first chunk of a
// name in file order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/file_access.h"

namespace neet {

// The header in memory, field for field as in the file.
struct TPackerHeader {
  char magic[4];
  uint32_t chunkSize;
  uint32_t mode;
  uint32_t storedSize;
  uint32_t decodedSize;
  uint8_t reserved[48];
  char name[64];
};
static_assert(sizeof(TPackerHeader) == 132);

// The writer: Open, AddData / AddFile per chunk, then Save. A writer
// destroyed without Save leaves the target as it was. A container replaced
// together with another file is finished with CloseNoRename() instead of
// Save and put in place with Commit() once the other file is complete too
// (CFileSeek's two phases).
class CPackerEncode : public CFileSeek {
 public:
  bool Open(const std::wstring& path);
  // Appends one chunk of size bytes in mode 0 or 1. False, writing nothing,
  // for a name over 63 bytes, another mode, a negative size, a writer that is
  // not open or a block that cannot be compressed. A failed write is
  // reported by Save.
  bool AddData(const void* data, int32_t size, const char* name, uint32_t mode);
  // Appends one chunk in mode 0 whose bytes fill hands, piece by piece, to
  // the sink it is given; the header's sizes are written once the last piece
  // is in. False for a name over 63 bytes, a writer that is not open, a fill
  // that returns false or more than 2^31 − 1 bytes; what was written of the
  // chunk then stays, and the container is not one to keep.
  using ChunkSink = std::function<bool(const void* bytes, size_t n)>;
  bool AddStream(const char* name, const std::function<bool(const ChunkSink& sink)>& fill);
  // Appends the whole file at path as one chunk (an empty file gives an empty
  // chunk). False for a missing or unreadable file, a name over 62 bytes, or
  // when AddData fails.
  bool AddFile(const std::wstring& path, const char* name, uint32_t mode);
  // Closes the file and puts it in place; true when it had been opened and
  // every write since succeeded.
  bool Save();
};

// The reader: the whole container in memory.
class CPackerDecode : public CFileRead {
 public:
  // Open (false when the file is missing or empty) and OpenMem load the
  // block; both are CFileRead's.
  // Byte position of the first chunk within the loaded block.
  void SetOffset(int32_t n) { offset = n; }
  uint64_t Length() const { return size; }

  // Finds the first chunk named name and fills header and payload. payload
  // receives the decoded block (exactly decodedSize bytes), or null for an
  // empty chunk. False, with payload null, when the chunk is not found, the
  // container is broken or truncated before it, or its bytes do not decode.
  bool Get(const char* name, TPackerHeader& header, std::unique_ptr<uint8_t[]>& payload) const;
  // The stored bytes of that chunk where they lie in the loaded block, for
  // a chunk in mode 0 (no copy): header is filled and *bytes points at
  // decodedSize bytes (null for an empty chunk), valid while the decoder
  // holds the block. False, as Get says, and for a chunk in mode 1.
  bool View(const char* name, TPackerHeader& header, const uint8_t** bytes) const;
  // The header alone of that chunk, nothing decoded: false as Get says.
  bool Find(const char* name, TPackerHeader& header) const;
  // Whether sound chunks fill the block from the offset exactly to its end,
  // as a writer leaves it. A file cut short, or damaged inside a header, is
  // not intact: a chunk missing from it may have been lost, where Get alone
  // cannot tell that from a chunk the file never had.
  bool Intact() const;

  // The same by reading the file at path header by header, without loading
  // it; the first chunk begins offset bytes into the file.
  static bool GetDirect(const std::wstring& path, int64_t offset, const char* name,
                        TPackerHeader& header, std::unique_ptr<uint8_t[]>& payload);
  // Every chunk's header in file order, with the first bytes of its stored
  // block (up to 8, fewer for a shorter block), read from the file at path
  // without loading it: what a caller needs to size a document before
  // reading it. Stops early when each returns false; false when the file
  // cannot be read or a header is broken.
  using HeadVisitor = std::function<bool(const TPackerHeader& header, const uint8_t* lead, uint32_t leadBytes)>;
  static bool WalkDirect(const std::wstring& path, int64_t offset, const HeadVisitor& each);

  int32_t offset = 0;

 private:
  const uint8_t* Locate(const char* name, TPackerHeader& header) const;
};

}  // namespace neet
