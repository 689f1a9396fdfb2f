#pragma once
// The generated table behind builtin_resource.h: one entry per embedded file,
// sorted by name (the file's path under resources/, '/'-separated).
#include <cstddef>

namespace neet::resources {

struct Entry {
  const char* name;
  const unsigned char* data;
  size_t size;
};

extern const Entry kEntries[];
extern const size_t kEntryCount;

}  // namespace neet::resources
