#pragma once
// Replaces the millisecond clock for the life of the object; tests move it by
// hand.
#include <cstdint>

namespace testing_support {

class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 100000);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Set(uint32_t ms);
  void Advance(uint32_t ms);
  uint32_t Now() const;
};

}  // namespace testing_support
