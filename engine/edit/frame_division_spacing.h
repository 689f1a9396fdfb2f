#pragma once
// The gutter a frame division leaves between its pieces, in pixels.
//
// Three places hold spacings, each with its own unit code:
// - the environment (CMangaSystem frameMarginX/Y): unit 1 pixels, anything
//   else millimetres;
// - the tool options (CMangaControl divWidth/divHeight, one unit each): unit
//   1 millimetres, anything else pixels, and the divEnv switch that hands
//   some divisions back to the environment;
// - the grid dialog's margins, passed to the grid division: unit 0
//   millimetres, anything else pixels.
// Millimetres become pixels as Cm2PixelI(mm × 0.1, dpi), truncated (2 mm at
// 600 dpi is 47 pixels). Which place a division reads is decided by
// ResolveFrameSpacing alone.
#include <cstdint>

namespace neet {

class CMangaControl;
class CMangaSystem;

enum class TFrameDivision {
  point,         // a frame rectangle cut in two at a point
  gridObject,    // a frame rectangle object cut into rows × columns
  gridMaterial,  // a frame rectangle material cut into rows × columns
  dragObject,    // frame objects cut along a dragged line
  dragMaterial,  // frame materials cut along a dragged line
};

// Everything a spacing may come from; the defaults are those of a new
// installation.
struct TFrameSpacingSettings {
  int32_t envH = 2;  // environment left-right spacing
  int32_t envV = 6;  // environment top-bottom spacing
  int32_t envUnit = 0;
  bool useEnv = true;  // tool options defer to the environment
  int32_t toolH = 4;
  int32_t toolV = 4;
  int32_t toolUnitH = 0;
  int32_t toolUnitV = 0;
  int32_t gridH = 0;  // grid dialog margins
  int32_t gridV = 0;
  int32_t gridUnit = 1;
  int32_t dpi = 600;  // document resolution
};

// h separates left and right pieces, v upper and lower pieces. The
// corrections widen the point division's gutter by one pixel where an odd
// environment spacing in pixels would otherwise lose a pixel to halving;
// they follow the environment even when the tool options give the spacing,
// and are 0 for every other division.
struct TFrameSpacing {
  int32_t h = 0;
  int32_t v = 0;
  int32_t correctionH = 0;
  int32_t correctionV = 0;
};

TFrameSpacing ResolveFrameSpacing(TFrameDivision division, const TFrameSpacingSettings& settings);

// The environment and tool-option values of the settings (the defaults for
// a null pointer); the grid margins are left for the caller.
TFrameSpacingSettings FrameSpacingSettings(const CMangaSystem* system, const CMangaControl* control, int32_t dpi);

}  // namespace neet
