#pragma once
// Byte fills and copies.
#include <cstdint>

namespace neet {

// Sets count bytes at memory to value (0..255).
void NMemSet(void* memory, int value, uint64_t count);
// Copies count bytes; the areas must not overlap.
void NMemCpy(void* destination, const void* source, uint64_t count);

}  // namespace neet
