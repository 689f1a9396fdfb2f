#pragma once
// The update flag words that the pointer handler's tool steps return, named
// for what the step did; the main window's update broadcast gives them their
// meaning (the wheel and zoom steps share kUpdateZoom of update_flags.h).
#include <cstdint>

namespace neet {

constexpr int32_t kUpdateHandEnd = 0x10;           // a hand gesture ended, or the rotation was reset
constexpr int32_t kUpdateShapeFill = 0x8081;       // rectangle or ellipse filled
constexpr int32_t kUpdatePathRect = 0x8080;        // vector anchors picked by a rubber band
constexpr int32_t kUpdateDivFrame = 0x80a1;        // frame divided
constexpr int32_t kUpdateWand = 0x220;             // magic wand selection
constexpr int32_t kUpdateGradient = 0x8291;        // gradient tool released, drawn or not
constexpr int32_t kUpdateBucket = 0x23;            // bucket fill
constexpr int32_t kUpdateBrushSizeStep = 0x4;      // pen-size drag step
constexpr int32_t kUpdateBrushSizeEnd = 0x404;     // pen-size drag ended
constexpr int32_t kUpdateStampMove = 0x10000;      // stamp origin taken; stamp brush moves

}  // namespace neet
