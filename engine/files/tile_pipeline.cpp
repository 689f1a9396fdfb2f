#include "engine/files/tile_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include "engine/image/image_memory.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// Slots per worker: enough that uneven tiles (flat next to noisy) do not
// hold the ring up behind one slow item.
constexpr size_t kSlotsPerWorker = 4;

struct ScratchFree {
  void operator()(uint8_t* p) const noexcept { NImageFree(p); }
};

// The ring's shared state; every field is guarded by the mutex.
struct TRing {
  std::mutex mutex;
  std::condition_variable freed;
  size_t next = 0;      // first item no producer has taken
  size_t consumed = 0;  // items consumed so far
  bool consuming = false;  // a worker is running consumers
  bool stopped = false;
};

}  // namespace

bool RunTilePipeline(size_t count, size_t slotBytes, const TileProducer& produce,
                     const TileConsumer& consume) {
  if (count == 0) return true;
  try {
    const size_t workers = std::min(size_t(platform::ProcessorCount()), count);
    const size_t ring = std::min(count, workers * kSlotsPerWorker);
    std::unique_ptr<uint8_t, ScratchFree> scratch;
    if (slotBytes > 0) {
      scratch.reset(static_cast<uint8_t*>(NImageMallocArray(ring, slotBytes)));
      if (!scratch) return false;
    }
    std::unique_ptr<TTileSlot[]> slots(new (std::nothrow) TTileSlot[ring]);
    std::unique_ptr<bool[]> ready(new (std::nothrow) bool[ring]());
    if (!slots || !ready) return false;
    for (size_t k = 0; k < ring; ++k) {
      slots[k].data = scratch ? scratch.get() + k * slotBytes : nullptr;
      slots[k].capacity = slotBytes;
    }

    TRing state;
    const auto work = [&](int) {
      std::unique_lock<std::mutex> lock(state.mutex);
      for (;;) {
        if (state.stopped || state.next >= count) return;
        const size_t item = state.next;
        if (item >= state.consumed + ring) {  // its slot still holds an unconsumed item
          state.freed.wait(lock);
          continue;
        }
        ++state.next;
        TTileSlot& slot = slots[item % ring];
        lock.unlock();
        slot.length = 0;
        slot.code = 0;
        slot.ok = false;
        produce(item, slot);
        lock.lock();
        ready[item % ring] = true;
        // One worker at a time consumes every finished item in order, with
        // the lock released so that the others go on producing meanwhile
        // (a consumer writes a file or copies a tile; run under the lock it
        // held every producer up). An item finished while a consumer runs
        // is seen by that consumer, which checks again after each item.
        if (state.consuming) continue;
        state.consuming = true;
        while (!state.stopped && state.consumed < count && ready[state.consumed % ring]) {
          const size_t index = state.consumed;
          const size_t k = index % ring;
          lock.unlock();
          const bool ok = consume(index, slots[k]);
          lock.lock();
          ready[k] = false;
          if (!ok) state.stopped = true;
          ++state.consumed;
          state.freed.notify_all();
        }
        state.consuming = false;
      }
    };
    platform::RunBands(int(workers), work);
    return !state.stopped;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void RunItems(size_t count, size_t minPerWorker, const std::function<void(size_t item)>& fn) {
  std::atomic<size_t> next{0};
  const auto work = [&](int) {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) fn(i);
  };
  const size_t workers =
      std::clamp<size_t>(count / std::max<size_t>(minPerWorker, 1), 1, size_t(platform::ProcessorCount()));
  if (workers == 1)
    work(0);
  else
    platform::RunBands(int(workers), work);
}

}  // namespace neet
