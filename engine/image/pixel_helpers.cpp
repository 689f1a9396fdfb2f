#include "engine/image/pixel_helpers.h"

#include <atomic>

namespace neet {

namespace {
// Kept for callers that set it; the engine's threaded work never asks.
std::atomic<bool> g_useOpenMP{false};
}  // namespace

bool UseOpenMP() { return false; }

void SetUseOpenMP(bool use) { g_useOpenMP.store(use, std::memory_order_relaxed); }

}  // namespace neet
