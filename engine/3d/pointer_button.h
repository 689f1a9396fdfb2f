#pragma once
// The button of a pointer event, as every view's handlers take it.
#include <cstdint>

namespace neet {

enum TButtonType : int32_t {
  btnLeft = 1,
  btnRight = 2,
  btnMiddle = 4,
};

}  // namespace neet
