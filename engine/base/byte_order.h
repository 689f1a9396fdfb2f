#pragma once
// Byte-order swaps for file formats with big-endian fields.
#include <cstdint>

namespace neet {

namespace byte_order_detail {
template <typename T>
inline T Reversed(T v) {
  if constexpr (sizeof(T) == 2) {
    return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(v)));
  } else if constexpr (sizeof(T) == 4) {
    return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(v)));
  } else {
    static_assert(sizeof(T) == 8);
    return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(v)));
  }
}
}  // namespace byte_order_detail

// Reverses the bytes at p when size is 2 or 4; other sizes change nothing.
inline void BSWAP(void* p, int size) {
  auto* b = static_cast<unsigned char*>(p);
  if (size == 4) {
    unsigned char t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
  } else if (size == 2) {
    unsigned char t = b[0];
    b[0] = b[1];
    b[1] = t;
  }
}

// Reverse the bytes of *p in place.
inline void BSWAP(uint16_t* p) { *p = byte_order_detail::Reversed(*p); }
inline void BSWAP(int16_t* p) { *p = byte_order_detail::Reversed(*p); }
inline void BSWAP(uint32_t* p) { *p = byte_order_detail::Reversed(*p); }
inline void BSWAP(int32_t* p) { *p = byte_order_detail::Reversed(*p); }
inline void BSWAP(uint64_t* p) { *p = byte_order_detail::Reversed(*p); }
inline void BSWAP(int64_t* p) { *p = byte_order_detail::Reversed(*p); }

// Reverse the bytes of *p in place only when swap is true.
inline void ESWAP(uint16_t* p, bool swap) { if (swap) BSWAP(p); }
inline void ESWAP(int16_t* p, bool swap) { if (swap) BSWAP(p); }
inline void ESWAP(uint32_t* p, bool swap) { if (swap) BSWAP(p); }
inline void ESWAP(int32_t* p, bool swap) { if (swap) BSWAP(p); }
inline void ESWAP(uint64_t* p, bool swap) { if (swap) BSWAP(p); }
inline void ESWAP(int64_t* p, bool swap) { if (swap) BSWAP(p); }

}  // namespace neet
