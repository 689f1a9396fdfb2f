#include "engine/files/tile_pipeline.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/image/image_memory.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// Slots per producer: enough that uneven tiles (flat next to noisy) and a
// producer the system puts aside for a moment do not hold the ring up
// behind one slow item.
constexpr size_t kSlotsPerWorker = 8;

struct ScratchFree {
  void operator()(uint8_t* p) const noexcept { NImageFree(p); }
};

// Each slot passes its items round by round: item i is the slot's round
// i / ring. The slot's word is 2 r while it waits for round r's producer,
// 2 r + 1 once round r is produced, and kStopped after a consumer refused.
// Everyone waits on the word of one slot, so a finished item wakes only the
// consumer waiting for it and a freed slot only the producer of its next
// round: nobody queues behind a shared lock for each tile. (The words lie
// side by side: the library files the waiters of neighbouring words apart,
// and a notify with nobody filed under the word costs no system call.)
constexpr uint32_t kStopped = UINT32_MAX;

struct TSlotTurn {
  std::atomic<uint32_t> word{0};
};

struct TPipeline {
  size_t count = 0;
  size_t ring = 0;
  TTileSlot* slots = nullptr;
  TSlotTurn* turns = nullptr;
  const TileProducer* produce = nullptr;
  const TileConsumer* consume = nullptr;
  std::atomic<size_t> next{0};      // first item nobody has taken
  std::atomic<size_t> consumed{0};  // items consumed so far
  std::atomic<bool> consuming{false};
  std::atomic<bool> stopped{false};

  uint32_t Round(size_t item) const { return uint32_t(item / ring); }
  std::atomic<uint32_t>& Word(size_t item) { return turns[item % ring].word; }

  bool Ready(size_t item) { return Word(item).load() == 2 * Round(item) + 1; }

  // Takes items in increasing order, produces each once its slot is free
  // and consumes whatever is ready in order; returns when no item is left
  // to take or the consumer stopped.
  void Run() {
    for (;;) {
      if (stopped.load(std::memory_order_relaxed)) return;
      const size_t item = next.fetch_add(1, std::memory_order_relaxed);
      if (item >= count) return;
      std::atomic<uint32_t>& word = Word(item);
      uint32_t freeWord = 2 * Round(item);
      for (uint32_t seen; (seen = word.load(std::memory_order_acquire)) != freeWord;) {
        if (seen == kStopped) return;
        word.wait(seen, std::memory_order_acquire);
      }
      TTileSlot& slot = slots[item % ring];
      slot.length = 0;
      slot.code = 0;
      slot.ok = false;
      (*produce)(item, slot);
      // From free to produced; a slot of a stopped pipeline stays stopped.
      if (!word.compare_exchange_strong(freeWord, freeWord + 1)) return;
      ConsumeReady();
    }
  }

  // Whoever finds the next item to consume ready and nobody consuming
  // consumes, in order, as long as items are ready, with the others going on
  // producing. After letting go it looks once more: an item finished just
  // before would otherwise find the consumer still busy and be left.
  void ConsumeReady() {
    for (;;) {
      const size_t head = consumed.load();
      if (head >= count || !Ready(head) || consuming.exchange(true)) return;
      size_t item = consumed.load();
      while (item < count && !stopped.load(std::memory_order_relaxed) && Ready(item)) {
        if (!(*consume)(item, slots[item % ring])) {
          Stop();
          break;
        }
        std::atomic<uint32_t>& word = Word(item);
        word.store(2 * Round(item + ring), std::memory_order_release);
        word.notify_all();
        consumed.store(++item);
      }
      consuming.store(false);
      if (stopped.load(std::memory_order_relaxed)) return;
    }
  }

  void Stop() {
    stopped.store(true);
    for (size_t k = 0; k < ring; ++k) {
      turns[k].word.store(kStopped, std::memory_order_release);
      turns[k].word.notify_all();
    }
  }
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
    std::unique_ptr<TSlotTurn[]> turns(new (std::nothrow) TSlotTurn[ring]);
    if (!slots || !turns) return false;
    for (size_t k = 0; k < ring; ++k) {
      slots[k].data = scratch ? scratch.get() + k * slotBytes : nullptr;
      slots[k].capacity = slotBytes;
    }

    TPipeline pipe;
    pipe.count = count;
    pipe.ring = ring;
    pipe.slots = slots.get();
    pipe.turns = turns.get();
    pipe.produce = &produce;
    pipe.consume = &consume;
    platform::RunBands(int(workers), [&](int) { pipe.Run(); });
    return !pipe.stopped.load();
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
