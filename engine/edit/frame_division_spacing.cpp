/*
 * Turns the stored spacing settings into the pixel gutter for one kind of frame division. The
 * settings are first gathered into a plain struct from the document system and the tool control,
 * then resolved by a switch that picks the source for that division. The environment, tool and
 * grid values code their units differently, so each goes through its own conversion.
 */
#include "engine/edit/frame_division_spacing.h"

#include "engine/base/units.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"

namespace neet {

namespace {

int32_t MillimetresToPixels(int32_t mm, int32_t dpi) { return Cm2PixelI(mm * 0.1, dpi); }

// Environment values: unit 1 is pixels, anything else millimetres.
int32_t FromEnvironment(int32_t value, const TFrameSpacingSettings& s) {
  return s.envUnit == 1 ? value : MillimetresToPixels(value, s.dpi);
}

// Tool-option values: unit 1 is millimetres, anything else pixels.
int32_t FromTool(int32_t value, int32_t unit, int32_t dpi) {
  // Unit 0 means pixels here but millimetres in FromEnvironment, so swapping the two helpers would
  // turn a default tool spacing of 4 pixels into 94 at 600 dpi.
  return unit == 1 ? MillimetresToPixels(value, dpi) : value;
}

}  // namespace

TFrameSpacing ResolveFrameSpacing(TFrameDivision division, const TFrameSpacingSettings& s) {
  TFrameSpacing g;
  switch (division) {
    case TFrameDivision::point:
      if (s.useEnv) {
        g.h = FromEnvironment(s.envH, s);
        g.v = FromEnvironment(s.envV, s);
      } else {
        // The point division takes the tool spacings as pixel counts,
        // whatever their units say.
        g.h = s.toolH;
        g.v = s.toolV;
      }
      if (s.envUnit == 1) {
        // An environment spacing of 5 pixels gives 1, and 6 gives 0. A negative odd value leaves
        // remainder -1 and so gets no correction.
        g.correctionH = s.envH % 2 == 1 ? 1 : 0;
        g.correctionV = s.envV % 2 == 1 ? 1 : 0;
      }
      break;
    case TFrameDivision::gridObject:
      g.h = s.gridUnit == 0 ? MillimetresToPixels(s.gridH, s.dpi) : s.gridH;
      g.v = s.gridUnit == 0 ? MillimetresToPixels(s.gridV, s.dpi) : s.gridV;
      break;
    case TFrameDivision::dragObject:
      if (s.useEnv) {
        g.h = FromEnvironment(s.envH, s);
        g.v = FromEnvironment(s.envV, s);
        break;
      }
      // With the environment switched off, object drags honour the tool units just as material
      // drags do.
      [[fallthrough]];
    case TFrameDivision::gridMaterial:
    case TFrameDivision::dragMaterial:
      g.h = FromTool(s.toolH, s.toolUnitH, s.dpi);
      g.v = FromTool(s.toolV, s.toolUnitV, s.dpi);
      break;
  }
  return g;
}

// Until the caller fills in the grid margins, they resolve to a zero gutter.
TFrameSpacingSettings FrameSpacingSettings(const CMangaSystem* system, const CMangaControl* control, int32_t dpi) {
  TFrameSpacingSettings s;
  s.dpi = dpi;
  if (system) {
    s.envH = system->frameMarginX;
    s.envV = system->frameMarginY;
    s.envUnit = system->frameMarginUnit;
  }
  if (control) {
    s.useEnv = control->divEnv;
    s.toolH = control->divWidth;
    s.toolV = control->divHeight;
    s.toolUnitH = control->divWidthUnit;
    s.toolUnitV = control->divHeightUnit;
  }
  return s;
}

}  // namespace neet
