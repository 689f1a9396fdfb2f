#pragma once
// Ordered work over many tiles on every core, for the tile stream codecs.
//
// Each item (one tile) is first produced on a worker thread into a scratch
// slot of its own (compressed, or decompressed), then consumed in item
// order (appended to a stream, or written into an image). Producers run
// side by side and must only read shared data and not throw; consumers run
// one at a time, in order, each after every consumer before it, so they may
// create tiles and write streams. Because consumption follows item order
// and producing depends on nothing but the item, the result is byte for
// byte that of a single-threaded run.
//
// Slots form a ring of a few per core that producers refill as consumers
// free them, so the scratch stays small whatever the image size, and the
// workers start once per call.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace neet {

// One item's scratch between the two steps. The producer receives it with
// length 0, code 0 and ok false.
struct TTileSlot {
  uint8_t* data = nullptr;  // the slot's scratch
  size_t capacity = 0;      // bytes of scratch
  size_t length = 0;        // bytes produced
  int32_t code = 0;         // what the producer made, in the caller's terms
  bool ok = false;          // the producer succeeded
};

using TileProducer = std::function<void(size_t item, TTileSlot& slot)>;
using TileConsumer = std::function<bool(size_t item, const TTileSlot& slot)>;

// Runs produce for every item in [0, count) and consume for each in
// increasing item order, slotBytes of scratch per slot. Stops at the first
// consume that returns false (no later item is consumed). False when it
// stopped so, or when the scratch could not be allocated (nothing is
// consumed then).
bool RunTilePipeline(size_t count, size_t slotBytes, const TileProducer& produce,
                     const TileConsumer& consume);

// Runs fn(item) for every item in [0, count) on the workers, each item on
// one thread, items handed out in increasing order as workers free up;
// at least minPerWorker items a worker, so that small counts stay on the
// calling thread. Returns when all are done. fn must not throw.
void RunItems(size_t count, size_t minPerWorker, const std::function<void(size_t item)>& fn);

}  // namespace neet
