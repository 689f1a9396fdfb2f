/*
 * Moves through a file under a stack of section ends. The constructor pushes the file size, which
 * Leave() never pops, so End() has a value throughout; each successful Enter() needs its Leave()
 * before outer data is read.
 */
#include "engine/files/psd_read_cursor.h"

#include "engine/base/byte_order.h"

namespace neet {

CPsdCursor::CPsdCursor(CFileSeek& file) : file_(file) { ends_.push_back(file.FileSize()); }

uint64_t CPsdCursor::Left() const {
  const uint64_t position = Position();
  // Past the end, the unsigned subtraction would wrap to a huge count.
  return position < End() ? End() - position : 0;
}

bool CPsdCursor::Read(void* out, uint64_t n) {
  if (n > Left()) return false;
  return file_.ReadBlock(out, n);
}

bool CPsdCursor::ReadU8(uint8_t& v) { return Read(&v, 1); }

template <class T>
bool CPsdCursor::ReadBigEndian(T& v) {
  if (!Read(&v, sizeof v)) return false;
  ESWAP(&v, true);
  return true;
}

bool CPsdCursor::ReadU16(uint16_t& v) { return ReadBigEndian(v); }
bool CPsdCursor::ReadI16(int16_t& v) { return ReadBigEndian(v); }
bool CPsdCursor::ReadU32(uint32_t& v) { return ReadBigEndian(v); }
bool CPsdCursor::ReadI32(int32_t& v) { return ReadBigEndian(v); }

bool CPsdCursor::Skip(uint64_t n) {
  if (n > Left()) return false;
  return n == 0 || file_.Seek(int64_t(n));
}

bool CPsdCursor::SeekTo(uint64_t position) {
  if (position > End()) return false;
  const uint64_t here = Position();
  if (position == here) return true;
  // Seek is relative, so the smaller position is subtracted first: from 100 to 40 gives -60.
  return file_.Seek(position >= here ? int64_t(position - here) : -int64_t(here - position));
}

bool CPsdCursor::Enter(uint64_t length) {
  if (length > Left()) return false;
  ends_.push_back(Position() + length);
  return true;
}

bool CPsdCursor::Leave() {
  if (ends_.size() < 2) return false;
  const uint64_t end = ends_.back();
  // The section is closed even if the move then fails.
  ends_.pop_back();
  return SeekTo(end);
}

}  // namespace neet
