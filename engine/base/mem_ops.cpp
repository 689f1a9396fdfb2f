#include "engine/base/mem_ops.h"

#include <cstring>

namespace neet {

// The library routines already pick the widest stores the processor offers.
void NMemSet(void* memory, int value, uint64_t count) {
  if (count == 0) return;
  std::memset(memory, value & 0xff, static_cast<size_t>(count));
}

void NMemCpy(void* destination, const void* source, uint64_t count) {
  if (count == 0) return;
  std::memcpy(destination, source, static_cast<size_t>(count));
}

}  // namespace neet
