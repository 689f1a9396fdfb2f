#include "tests/support/allocation_probe.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

#include "engine/image/pixel_block_pool.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZARNIP_PROBE_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZARNIP_PROBE_HOOK 1
#endif
#endif

namespace {

std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_limit{SIZE_MAX};
std::atomic<int> g_spared{0};

// Records a request; false when it is to be refused.
bool Note(size_t size) {
  if (!g_watching.load(std::memory_order_relaxed)) return true;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  if (size <= g_limit.load(std::memory_order_relaxed)) return true;
  return g_spared.fetch_sub(1, std::memory_order_relaxed) > 0;
}

}  // namespace

#ifdef ZARNIP_PROBE_HOOK

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {
void MallocHook(const volatile void*, size_t size) { Note(size); }
void FreeHook(const volatile void*) {}
}  // namespace

#else

// The C library's own entry points, which the replacements forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
  if (!Note(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  const size_t total = size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
  if (!Note(total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  if (!Note(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(block, size);
}
}

#endif

namespace testing_support {

AllocationProbe::AllocationProbe(size_t refuseAbove, int spared) {
#ifdef ZARNIP_PROBE_HOOK
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
  (void)installed;
  (void)refuseAbove;
  (void)spared;
#else
  g_limit.store(refuseAbove, std::memory_order_relaxed);
  g_spared.store(spared, std::memory_order_relaxed);
#endif
  neet::SetPixelPoolEnabled(false);  // tiles too from malloc, where the probe sees them
  g_largest.store(0, std::memory_order_relaxed);
  g_watching.store(true, std::memory_order_relaxed);
}

AllocationProbe::~AllocationProbe() {
  g_watching.store(false, std::memory_order_relaxed);
  g_limit.store(SIZE_MAX, std::memory_order_relaxed);
  g_spared.store(0, std::memory_order_relaxed);
  neet::SetPixelPoolEnabled(true);
}

size_t AllocationProbe::Largest() const { return g_largest.load(std::memory_order_relaxed); }

// Every request above the limit takes one from the spared count, so it
// falls below zero with the first refusal.
bool AllocationProbe::Refused() const { return g_spared.load(std::memory_order_relaxed) < 0; }

bool AllocationProbe::CanRefuse() {
#ifdef ZARNIP_PROBE_HOOK
  return false;
#else
  return true;
#endif
}

size_t HeapBytesInUse() {
#ifdef ZARNIP_PROBE_HOOK
  // The pool stays on under the thread sanitizer: its blocks are not the
  // sanitizer's (under AddressSanitizer the pool is off and adds nothing).
  return __sanitizer_get_current_allocated_bytes() + neet::PixelPoolState().bytesInUse;
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd + neet::PixelPoolState().bytesInUse;
#endif
}

}  // namespace testing_support
