/*
 * Gives the brush engine its images and holds what its drawing operations share. A bind call
 * empties every image slot, fills the group of one depth and sets depth last, and LayerBound then
 * tests the layer of that depth. During drawing, BeginCircleDab decides from firstDab and the
 * spacing whether a dab counts, and grows the update's rectangle.
 */
#include "engine/brush/manga_brush.h"

#include "engine/base/system_services.h"
#include "engine/draw/sample_count.h"

namespace neet {

bool g_drawingPreview = false;
CMangaBrush* g_currentBrush = nullptr;
std::wstring g_brushScriptRoot;
int32_t g_brushScriptCount = 0;
int32_t g_brushScriptMode = 0;
std::string g_brushScriptLang;
bool g_brushScriptPreview = false;

CMangaBrush::CMangaBrush() = default;

// lua is a raw pointer, so no member destructor would close the state.
CMangaBrush::~CMangaBrush() { FreeLua(); }

// Textures, mask offset, seed and stroke state survive, so they carry over a rebinding.
void CMangaBrush::ClearSet() {
  depth = 0;
  layer32 = backup32 = color32 = blur32 = nullptr;
  density32 = innerDensity32 = mask32 = nullptr;
  layer8 = backup8 = density8 = innerDensity8 = mask8 = blur8 = nullptr;
  layer1 = backup1 = nullptr;
  density1 = innerDensity1 = mask1 = nullptr;
}

void CMangaBrush::Set32(CBrushStroke*, CImageTile32* layer, CImageTile32* backup, CImageTile8* density,
                        CImageTile8* innerDensity, CImageTile32* color, CImageTile8* mask, CImageTile32* blur) {
  // Without this, going from 8 to 32 bits would leave layer8 pointing at an image the engine only
  // borrowed.
  ClearSet();
  layer32 = layer;
  backup32 = backup;
  density32 = density;
  innerDensity32 = innerDensity;
  color32 = color;
  mask32 = mask;
  blur32 = blur;
  depth = 32;
}

void CMangaBrush::Set8(CBrushStroke*, CImageTile8* layer, CImageTile8* backup, CImageTile8* density,
                       CImageTile8* innerDensity, CImageTile8* mask, CImageTile8* blur) {
  ClearSet();
  layer8 = layer;
  backup8 = backup;
  density8 = density;
  innerDensity8 = innerDensity;
  mask8 = mask;
  blur8 = blur;
  depth = 8;
}

void CMangaBrush::Set1(CBrushStroke*, CImageTile1* layer, CImageTile1* backup, CImageTile8* density,
                       CImageTile8* innerDensity, CImageTile8* mask) {
  ClearSet();
  layer1 = layer;
  backup1 = backup;
  density1 = density;
  innerDensity1 = innerDensity;
  mask1 = mask;
  depth = 1;
}

void CMangaBrush::SetTexture(CImage32* t32, CImage8* t8, CImage1* t1) {
  texture32 = t32;
  texture8 = t8;
  texture1 = t1;
}

void CMangaBrush::UpdateSeed() { seed = NTick(); }

bool CMangaBrush::BeginCircleDab(CMangaBrushParam* param, double step, double threshold) const {
  // A step equal to the threshold still draws; a refused dab leaves param->rect untouched.
  if (!firstDab && step < threshold) return false;
  const double r = param->radius;
  // With r = 5 and x = 20 the side is 14 and the left edge 13.
  const int side = TruncToInt32(2.0 * r + 4.0);
  param->rect.Add(NRECT(TruncToInt32(param->x - r - 2.0), TruncToInt32(param->y - r - 2.0), side, side));
  return true;
}

bool CMangaBrush::Enabled(TBrushType kind, int depth) {
  // Any depth other than 1 passes, even 0 with nothing bound.
  if (depth != 1) return true;
  switch (kind) {
    case brushWC:
    case brushBlur:
    case brushScatterWC:
    case brushFinger:
    case brushBitmapWC:
      return false;
    default:
      return true;
  }
}

}  // namespace neet
