#pragma once
// Blocks of whole huge pages (2 MiB on x86-64 Linux), for large buffers that
// are filled soon after they are made: a huge page is mapped by one fault
// where a small page of 4 KiB needs one each, which on virtual machines can
// cost more than filling the page.
#include <cstddef>

namespace neet {

inline constexpr size_t kHugePageBytes = size_t(2) << 20;

// bytes rounded up to whole huge pages.
constexpr size_t HugePageRounded(size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

// A block of HugePageRounded(bytes) bytes from malloc's heap, starting on a
// huge page and marked for huge pages; released with std::free. Null where
// it cannot be had (or huge pages are unknown to the system), and for 0 or
// a size that cannot be rounded.
void* HugePageAlloc(size_t bytes) noexcept;

}  // namespace neet
