#include "engine/image/addressable_size.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(AddressableSize, AddressableImagesFitOneBlockOfTheProcess) {
  constexpr uint64_t k32 = uint64_t(INT32_MAX);  // a 32-bit process
  constexpr uint64_t k64 = uint64_t(INT64_MAX);
  struct Case {
    int64_t w, h;
    uint64_t largest;
    bool fits;
  };
  const Case cases[] = {
      {32760, 32760, k32, false},  // 4 GiB
      {32760, 32760, k64, true},
      {23170, 23170, k32, true},  // just under 2 GiB
      {23171, 23171, k32, false},
      {1, 536870911, k32, true},  // one row of the largest block
      {1, 536870912, k32, false},
      {0, -5, k32, true},  // sides below 1 count as 1
      {INT64_MAX, INT64_MAX, k64, false},  // no overflow of the product
      {int64_t(1) << 32, int64_t(1) << 32, k64, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageAddressable(c.w, c.h, c.largest), c.fits) << c.w << " x " << c.h << " in " << c.largest;
  }
  EXPECT_EQ(ImageAddressable(32760, 32760), sizeof(void*) == 8);
}

}  // namespace
}  // namespace neet
