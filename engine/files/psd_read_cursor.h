#pragma once
// CPsdCursor: bounded reading of a PSD file front to back.
//
// A PSD file is a chain of length-prefixed sections nested in each other
// (the image resources, the layer and mask section, the layer records and
// their extra data, each channel's data). The cursor keeps a stack of the
// ends of the sections that are open; the file's size is the outermost
// end. Every read and skip is checked against the innermost end before the
// file is touched, so a length, count or offset from the file can never
// move the reader outside its section, and Leave() puts the reader at the
// section's declared end whatever its contents held.
//
// Numbers are big-endian in the file and returned in machine order.
#include <cstdint>
#include <vector>

#include "engine/base/file_access.h"

namespace neet {

class CPsdCursor {
 public:
  // Over a file opened for reading at its start.
  explicit CPsdCursor(CFileSeek& file);

  CFileSeek& File() { return file_; }
  uint64_t Position() const { return file_.Position(); }
  // The innermost section's end.
  uint64_t End() const { return ends_.back(); }
  // Bytes between the position and the innermost end (0 when past it).
  uint64_t Left() const;

  // Read n bytes; false when they are not all left in the section or the
  // read fails.
  bool Read(void* out, uint64_t n);
  bool ReadU8(uint8_t& v);
  bool ReadU16(uint16_t& v);
  bool ReadI16(int16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  // Moves forward n bytes within the section.
  bool Skip(uint64_t n);
  // Moves to an absolute position between the file's start and the
  // innermost end.
  bool SeekTo(uint64_t position);

  // Opens a section of length bytes from the position; false (nothing
  // opened) when it does not fit the innermost one.
  bool Enter(uint64_t length);
  // Moves to the innermost section's end and closes it. False when it was
  // the file itself or the move failed.
  bool Leave();

 private:
  template <class T>
  bool ReadBigEndian(T& v);

  CFileSeek& file_;
  std::vector<uint64_t> ends_;
};

}  // namespace neet
