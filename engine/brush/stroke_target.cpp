/*
 * Connects a layer's work images to the brush engine and provides a self-owned set of them. Resize
 * sizes the images for one depth, BeginStroke saves the layer, StrokeImages lends out pointers
 * that BindStrokeTarget passes on, and RestartStroke brings the saved layer back. The stored depth
 * selects which images are lent and stays 0 until every image has been sized, so a failed set
 * binds as nothing to draw.
 */
#include "engine/brush/stroke_target.h"

#include "engine/brush/manga_brush.h"

namespace neet {

void BindStrokeTarget(CMangaBrush& brush, CBrushStroke* stroke, CStrokeTarget& target) {
  const TStrokeImages im = target.StrokeImages();
  const IPOINT offset = target.LayerOffset();
  brush.SetMaskOffset(offset.x, offset.y);
  brush.SetProtectAlpha(target.ProtectAlpha());
  switch (im.depth) {
    case 32:
      brush.Set32(stroke, im.layer32, im.backup32, im.density, im.innerDensity, im.color32, im.mask, im.blur32);
      break;
    case 8:
      brush.Set8(stroke, im.layer8, im.backup8, im.density, im.innerDensity, im.mask, im.blur8);
      break;
    case 1:
      brush.Set1(stroke, im.layer1, im.backup1, im.density, im.innerDensity, im.mask);
      break;
    default:
      brush.ClearSet();
      break;
  }
}

bool CStrokeBuffers::Resize(int depth, int layerW, int layerH, int docW, int docH, int offsetX, int offsetY) {
  m_depth = 0;
  m_mask.reset();
  m_offset = IPOINT{offsetX, offsetY};
  // Densities and colour buffer take the document's size, while layer, backup and blur images take
  // the layer's. The first failure stops all further sizing.
  bool ok = m_density.Resize(docW, docH) && m_innerDensity.Resize(docW, docH);
  switch (depth) {
    case 32:
      ok = ok && m_layer32.Resize(layerW, layerH) && m_backup32.Resize(layerW, layerH) &&
           m_blur32.Resize(layerW, layerH) && m_color.Resize(docW, docH);
      break;
    case 8:
      ok = ok && m_layer8.Resize(layerW, layerH) && m_backup8.Resize(layerW, layerH) &&
           m_blur8.Resize(layerW, layerH);
      break;
    case 1:
      ok = ok && m_layer1.Resize(layerW, layerH) && m_backup1.Resize(layerW, layerH);
      break;
    default:
      return false;
  }
  if (ok) m_depth = depth;
  return ok;
}

// The mask takes its size from the density image and Resize removes it, so this must be called
// after Resize. A mask pointer lent out earlier dies when the mask is replaced or removed; bind
// the target again before drawing on.
bool CStrokeBuffers::SetMask(bool on) {
  if (!on) {
    m_mask.reset();
    return true;
  }
  // The new mask is sized before it replaces the old one, so a failure keeps the earlier
  // selection.
  auto mask = std::make_unique<CImageTile8>();
  if (!mask->Resize(m_density.Width(), m_density.Height())) return false;
  m_mask = std::move(mask);
  return true;
}

void CStrokeBuffers::BeginStroke() {
  m_backup32.Copy(m_layer32);
  m_backup8.Copy(m_layer8);
  m_backup1.Copy(m_layer1);
  m_blur32.Clear();
  m_blur8.Clear();
  m_density.Clear();
  m_innerDensity.Clear();
  m_color.Clear();
}

// The backup is only read here, so a stroke can be restarted any number of times. The blur caches
// are kept, unlike in BeginStroke.
void CStrokeBuffers::RestartStroke() {
  m_layer32.Copy(m_backup32);
  m_layer8.Copy(m_backup8);
  m_layer1.Copy(m_backup1);
  m_density.Clear();
  m_innerDensity.Clear();
  m_color.Clear();
}

TStrokeImages CStrokeBuffers::StrokeImages() {
  TStrokeImages im;
  im.depth = m_depth;
  im.density = &m_density;
  im.innerDensity = &m_innerDensity;
  im.mask = m_mask.get();
  switch (m_depth) {
    case 32:
      im.layer32 = &m_layer32;
      im.backup32 = &m_backup32;
      im.color32 = &m_color;
      im.blur32 = &m_blur32;
      break;
    case 8:
      im.layer8 = &m_layer8;
      im.backup8 = &m_backup8;
      im.blur8 = &m_blur8;
      break;
    case 1:
      im.layer1 = &m_layer1;
      im.backup1 = &m_backup1;
      break;
    default:
      break;
  }
  return im;
}

}  // namespace neet
