#pragma once
// Grid settings shared by the grid overlay and the snapping of positions to
// the grid: one record inside the engine-wide settings.

#include <cstdint>

namespace neet {

struct CMangaGrid {
    int32_t unit = 1;        // 0 pixels, 1 centimetres, 2 a third unit
    bool visible = true;     // "GridShow"
    int32_t pixelX = 100;    // spacing in pixels, "GridPixelX"
    int32_t pixelY = 100;    // "GridPixelY"
    double cmX = 1.0;        // spacing in centimetres, "GridCmX"
    double cmY = 1.0;        // "GridCmY"
};

}  // namespace neet
