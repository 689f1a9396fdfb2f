/*
 * Holds the random byte table, zero at start, and refills it in place from a freshly reseeded
 * generator.
 */
#include "engine/draw/dither_table.h"

#include "engine/base/system_services.h"
#include "platform/os/random.h"

namespace neet {

namespace dither_detail {
uint8_t g_ditherTable[kDitherTableSide * kDitherTableSide] = {};
}  // namespace dither_detail

void DitherTableUpdate() {
  Srand(NTick());
  for (uint8_t& v : dither_detail::g_ditherTable) v = uint8_t(Rand() & 0xff);
}

}  // namespace neet
