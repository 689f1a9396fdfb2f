/*
 * Writes and reads a run of named chunks, each a fixed header followed by its stored bytes. The
 * writer fills a header in memory, serialises it and appends it with the raw or compressed block.
 * The readers share one kind of walk: decode a header, check it against the bytes left, then step
 * on by its chunk size. Locate does this in the loaded block for Get, View and Find, while
 * GetDirect and WalkDirect seek through the file. Get and GetDirect both hand the bytes they find
 * to DecodePayload.
 */
#include "engine/base/chunk_container.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/base/compression.h"

namespace neet {
namespace {

constexpr uint32_t kHeaderSize = 132;
constexpr size_t kNameField = 64;
constexpr char kMagic[4] = {'P', 'A', 'C', ' '};
// Deflate cannot shrink data by more than about 1032:1, so a decoded size
// beyond this bound cannot be true and is not allocated.
constexpr uint64_t kMaxRatio = 1032;

// Shifts make the stored order little-endian whatever the machine's own order is.
void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void EncodeHeader(const TPackerHeader& h, uint8_t* out) {
  std::memcpy(out, h.magic, 4);
  PutU32(out + 4, h.chunkSize);
  PutU32(out + 8, h.mode);
  PutU32(out + 12, h.storedSize);
  PutU32(out + 16, h.decodedSize);
  std::memcpy(out + 20, h.reserved, sizeof h.reserved);
  std::memcpy(out + 68, h.name, sizeof h.name);
}

void DecodeHeader(const uint8_t* in, TPackerHeader& h) {
  std::memcpy(h.magic, in, 4);
  h.chunkSize = GetU32(in + 4);
  h.mode = GetU32(in + 8);
  h.storedSize = GetU32(in + 12);
  h.decodedSize = GetU32(in + 16);
  std::memcpy(h.reserved, in + 20, sizeof h.reserved);
  std::memcpy(h.name, in + 68, sizeof h.name);
}

// The test for a NUL at h.name[n] makes the match exact: a search for "ab" does not stop at "abc".
// Longer names are refused first, because h.name[n] would lie outside the field.
bool NameMatches(const TPackerHeader& h, const char* name) {
  const size_t n = std::strlen(name);
  if (n >= kNameField) return false;
  return std::memcmp(h.name, name, n) == 0 && h.name[n] == '\0';
}

// Whether a header can be walked at all: the magic, chunk size = 132 + stored
// size, and stored bytes within the `available` bytes after the header.
bool HeaderSound(const TPackerHeader& h, uint64_t available) {
  // The sum is taken in 64 bits, so a stored size near 2^32 cannot wrap round to a matching chunk
  // size. A sound chunk size is therefore at least 132, and each walk moves forward.
  return std::memcmp(h.magic, kMagic, 4) == 0 &&
         uint64_t{h.chunkSize} == uint64_t{kHeaderSize} + h.storedSize &&
         h.storedSize <= available;
}

// Turns the stored bytes of a found chunk into its payload; false when they do
// not give exactly decodedSize bytes.
bool DecodePayload(const TPackerHeader& h, const uint8_t* stored,
                   std::unique_ptr<uint8_t[]>& payload) {
  payload.reset();
  // An empty block succeeds with a null payload in either mode, before its stored bytes are looked
  // at.
  if (h.decodedSize == 0) return true;
  if (h.mode == 0) {
    if (h.decodedSize != h.storedSize) return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[h.decodedSize]);
    if (!block) return false;
    std::memcpy(block.get(), stored, h.decodedSize);
    payload = std::move(block);
    return true;
  }
  constexpr uint64_t kIntMax = std::numeric_limits<int32_t>::max();
  // Tested before anything is allocated: 10 stored bytes admit at most 10 * 1032 + 64 = 10384
  // decoded ones, so a damaged header cannot ask for gigabytes on the strength of a tiny chunk.
  if (h.storedSize > kIntMax || h.decodedSize > kIntMax ||
      h.decodedSize > uint64_t{h.storedSize} * kMaxRatio + 64) {
    return false;
  }
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[h.decodedSize]);
  if (!block) return false;
  int32_t out = 0;
  // A stream that yields fewer bytes than the header states also fails, and payload stays null.
  if (!ZlibDecode(stored, static_cast<int32_t>(h.storedSize), block.get(), out,
                  static_cast<int32_t>(h.decodedSize)) ||
      static_cast<uint32_t>(out) != h.decodedSize) {
    return false;
  }
  payload = std::move(block);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- writer

bool CPackerEncode::Open(const std::wstring& path) { return OpenWrite(path); }

bool CPackerEncode::AddData(const void* data, int32_t size, const char* name, uint32_t mode) {
  if (name == nullptr || std::strlen(name) >= kNameField) return false;
  if (mode != 0 && mode != 1) return false;
  if (size < 0 || (size > 0 && data == nullptr) || !IsOpen()) return false;

  // The braces zero the whole header, so the reserved bytes are 0 and the name, copied without its
  // NUL, is still terminated.
  TPackerHeader h{};
  std::memcpy(h.magic, kMagic, 4);
  h.mode = mode;
  std::memcpy(h.name, name, std::strlen(name));
  h.decodedSize = static_cast<uint32_t>(size);

  const uint8_t* stored = static_cast<const uint8_t*>(data);
  std::unique_ptr<uint8_t[]> compressed;
  if (mode == 0) {
    h.storedSize = static_cast<uint32_t>(size);
  } else {
    // The compressed size is known only after ZlibEncode, so the block is sized by the bound and
    // storedSize is set from out.
    const uint64_t room = ZlibEncodeBound(size);
    if (room > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    compressed.reset(new (std::nothrow) uint8_t[static_cast<size_t>(room)]);
    if (!compressed) return false;
    int32_t out = 0;
    if (!ZlibEncode(data, size, compressed.get(), out, static_cast<int32_t>(room))) return false;
    h.storedSize = static_cast<uint32_t>(out);
    stored = compressed.get();
  }
  h.chunkSize = kHeaderSize + h.storedSize;

  uint8_t bytes[kHeaderSize];
  EncodeHeader(h, bytes);
  return Write(bytes, kHeaderSize) && WriteBlock(stored, h.storedSize);
}

bool CPackerEncode::AddStream(const char* name, const std::function<bool(const ChunkSink& sink)>& fill) {
  if (name == nullptr || std::strlen(name) >= kNameField || !IsOpen()) return false;
  TPackerHeader h{};
  std::memcpy(h.magic, kMagic, 4);
  std::memcpy(h.name, name, std::strlen(name));
  uint8_t bytes[kHeaderSize];
  // This header has zero sizes and only holds the place of the final one; mode stays 0.
  EncodeHeader(h, bytes);
  if (!Write(bytes, kHeaderSize)) return false;
  uint64_t stored = 0;
  // The total is raised before the write, so the piece that would pass INT32_MAX is not written,
  // and fill learns of it from the sink's false.
  const ChunkSink sink = [&](const void* piece, size_t n) {
    stored += n;
    return stored <= uint64_t(std::numeric_limits<int32_t>::max()) && WriteBlock(piece, n);
  };
  if (!fill(sink)) return false;
  h.storedSize = h.decodedSize = static_cast<uint32_t>(stored);
  h.chunkSize = kHeaderSize + h.storedSize;
  EncodeHeader(h, bytes);
  // Seek counts from the current position. After 1000 stored bytes it goes back 1132, the header
  // is rewritten, and a move of 1000 returns to the chunk's end, where the next one begins.
  const int64_t back = int64_t(stored) + int64_t(kHeaderSize);
  return Seek(-back) && Write(bytes, kHeaderSize) && Seek(int64_t(stored));
}

bool CPackerEncode::AddFile(const std::wstring& path, const char* name, uint32_t mode) {
  if (name == nullptr || std::strlen(name) > 62) return false;
  CFileRead file;
  if (file.Open(path)) {
    if (file.size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    return AddData(file.data.get(), static_cast<int32_t>(file.size), name, mode);
  }
  // Open refuses an empty file; it still makes an empty chunk.
  CFileSeek probe;
  // Tells a file of length 0 from one that is missing or unreadable, which must not become an
  // empty chunk.
  if (!probe.OpenRead(path) || probe.FileSize() != 0) return false;
  return AddData(nullptr, 0, name, mode);
}

bool CPackerEncode::Save() {
  // WriteError is asked after Close, so that a failure while closing can count too.
  Close();
  return !WriteError();
}

// ---------------------------------------------------------------- reader

// The first chunk named name in a known mode: its header and stored bytes,
// or null when the container is broken before it or has none.
const uint8_t* CPackerDecode::Locate(const char* name, TPackerHeader& header) const {
  if (name == nullptr || !data) return nullptr;
  // A negative offset is taken as 0 here, whereas GetDirect and WalkDirect refuse it.
  uint64_t pos = offset > 0 ? static_cast<uint64_t>(offset) : 0;
  while (pos < size && size - pos >= kHeaderSize) {
    const uint8_t* at = data.get() + pos;
    TPackerHeader h;
    DecodeHeader(at, h);
    // Past a broken header the place of the next chunk is unknown, so the search ends here.
    if (!HeaderSound(h, size - pos - kHeaderSize)) return nullptr;
    // A chunk of the right name but another mode is passed over, and a later one of that name can
    // still be found.
    if (NameMatches(h, name) && (h.mode == 0 || h.mode == 1)) {
      header = h;
      return at + kHeaderSize;
    }
    pos += h.chunkSize;
  }
  return nullptr;
}

bool CPackerDecode::Intact() const {
  if (!data) return false;
  uint64_t pos = offset > 0 ? static_cast<uint64_t>(offset) : 0;
  while (pos < size) {
    // A tail too short for a header counts as damage here, while Locate merely ends its search
    // there.
    if (size - pos < kHeaderSize) return false;
    TPackerHeader h;
    DecodeHeader(data.get() + pos, h);
    if (!HeaderSound(h, size - pos - kHeaderSize)) return false;
    pos += h.chunkSize;
  }
  // Sound chunks cannot carry pos past the end, so this is false only when the offset began beyond
  // it.
  return pos == size;
}

bool CPackerDecode::Find(const char* name, TPackerHeader& header) const {
  TPackerHeader h;
  if (!Locate(name, h)) return false;
  header = h;
  return true;
}

bool CPackerDecode::Get(const char* name, TPackerHeader& header,
                        std::unique_ptr<uint8_t[]>& payload) const {
  payload.reset();
  // The caller's header is filled from this local one only after the payload has decoded.
  TPackerHeader h;
  const uint8_t* stored = Locate(name, h);
  if (!stored || !DecodePayload(h, stored, payload)) return false;
  header = h;
  return true;
}

bool CPackerDecode::View(const char* name, TPackerHeader& header, const uint8_t** bytes) const {
  if (!bytes) return false;
  *bytes = nullptr;
  TPackerHeader h;
  const uint8_t* stored = Locate(name, h);
  // The size test matters because the caller reads decodedSize bytes at the pointer, while
  // HeaderSound has checked only storedSize against the block.
  if (!stored || h.mode != 0 || h.decodedSize != h.storedSize) return false;
  if (h.decodedSize > 0) *bytes = stored;
  header = h;
  return true;
}

bool CPackerDecode::GetDirect(const std::wstring& path, int64_t offset, const char* name,
                              TPackerHeader& header, std::unique_ptr<uint8_t[]>& payload) {
  payload.reset();
  if (name == nullptr || offset < 0) return false;
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  const uint64_t fileSize = file.FileSize();
  uint64_t pos = static_cast<uint64_t>(offset);
  if (pos > 0 && !file.Seek(offset)) return false;
  while (pos < fileSize && fileSize - pos >= kHeaderSize) {
    uint8_t bytes[kHeaderSize];
    if (!file.Read(bytes, kHeaderSize)) return false;
    TPackerHeader h;
    DecodeHeader(bytes, h);
    if (!HeaderSound(h, fileSize - pos - kHeaderSize)) return false;
    if (NameMatches(h, name) && (h.mode == 0 || h.mode == 1)) {
      std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[h.storedSize > 0 ? h.storedSize : 1]);
      if (!stored || !file.ReadBlock(stored.get(), h.storedSize)) return false;
      if (!DecodePayload(h, stored.get(), payload)) return false;
      header = h;
      return true;
    }
    // Reading the header has already moved the file on by 132 bytes, so only the stored bytes are
    // skipped, while pos takes the whole chunk: 132 + 500 = 632.
    if (!file.Seek(h.storedSize)) return false;
    pos += h.chunkSize;
  }
  return false;
}

bool CPackerDecode::WalkDirect(const std::wstring& path, int64_t offset, const HeadVisitor& each) {
  if (offset < 0) return false;
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  const uint64_t fileSize = file.FileSize();
  uint64_t pos = static_cast<uint64_t>(offset);
  if (pos > 0 && !file.Seek(offset)) return false;
  while (pos < fileSize) {
    uint8_t bytes[kHeaderSize];
    if (fileSize - pos < kHeaderSize || !file.Read(bytes, kHeaderSize)) return false;
    TPackerHeader h;
    DecodeHeader(bytes, h);
    if (!HeaderSound(h, fileSize - pos - kHeaderSize)) return false;
    uint8_t lead[8];
    // A block of 500 bytes gives 8 here and leaves 492 to skip below; one of 3 bytes gives 3 and
    // leaves none.
    const uint32_t leadBytes = h.storedSize < sizeof lead ? h.storedSize : uint32_t(sizeof lead);
    if (leadBytes > 0 && !file.Read(lead, int32_t(leadBytes))) return false;
    // Stopping early counts as success, though the chunks after this one have not been checked.
    if (!each(h, lead, leadBytes)) return true;
    if (h.storedSize > leadBytes && !file.Seek(int64_t(h.storedSize - leadBytes))) return false;
    pos += h.chunkSize;
  }
  return true;
}

}  // namespace neet
