#pragma once
// Watches the heap while a reader runs, so that a test can show that a
// hostile file is refused before the large allocation it asks for, not by
// how long it took.
//
// While a probe exists it records the largest single block requested from
// malloc, calloc or realloc (operator new and the image libraries take
// theirs from malloc too). Without a sanitizer the probe's file replaces
// those three functions for the whole test program (forwarding to the C
// library), and a probe can also refuse blocks above a limit, so that a
// reader that still asked for gigabytes fails at once instead of taking
// them. While a probe exists, tiles' pixel blocks come from malloc too
// (their pool is off). Under AddressSanitizer, which owns the heap, it
// watches through the sanitizer's allocation hook and refuses nothing. One
// probe at a time.
#include <cstddef>
#include <cstdint>

namespace testing_support {

class AllocationProbe {
 public:
  // Requests above refuseAbove bytes fail (where the probe can refuse),
  // but for the first `spared` of them: a command of several steps can be
  // let through its first and made to fail in the next.
  explicit AllocationProbe(size_t refuseAbove = SIZE_MAX, int spared = 0);
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest block requested since the probe was made, refused ones
  // included.
  size_t Largest() const;
  // True when a request was refused since the probe was made: a command
  // run under a probe that refused nothing ran as it would with memory.
  bool Refused() const;
  // True where probes refuse blocks (not under a sanitizer).
  static bool CanRefuse();
};

// Bytes of heap blocks the program holds now (the C library's or the
// sanitizer's count), tiles' pixel blocks from their pool included.
size_t HeapBytesInUse();

}  // namespace testing_support
