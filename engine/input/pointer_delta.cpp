/*
 * Converts a pointer movement rather than a position, so no scroll offset enters.
 */
#include "engine/input/pointer_delta.h"

#include <cmath>

#include "engine/view/manga_view_info.h"

namespace neet {

void ClientDeltaToImage(const CMangaViewInfo& info, double dx, double dy, double& ix, double& iy) {
  const double c = std::cos(info.rot), s = std::sin(info.rot);
  // Mirroring must precede the turn: swapped, a one-axis mirror would reverse the rotation.
  const double mx = dx * info.mirrorX, my = dy * info.mirrorY;
  ix = (mx * c - my * s) / info.zoom;
  iy = (mx * s + my * c) / info.zoom;
}

}  // namespace neet
