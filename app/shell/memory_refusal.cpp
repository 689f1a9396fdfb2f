#include "app/shell/memory_refusal.h"

#include "engine/files/zri_memory.h"
#include "engine/image/addressable_size.h"

bool RefuseUnaddressable(int64_t width, int64_t height) {
  if (neet::ImageAddressable(width, height)) return false;
  ShowNoMemory(width, height);
  return true;
}

bool RefuseUnaddressable(const neet::TZRIMemory& need) {
  if (neet::ZRIMemoryAddressable(need, uint64_t(PTRDIFF_MAX), uint64_t(SIZE_MAX))) return false;
  ShowNoMemoryBytes(double(need.Total()));
  return true;
}
