#pragma once
// What the brush engine needs of the layer a stroke is drawn on and of the
// document around it, as a small interface the document model implements:
// the stroke's work images (see manga_brush.h), the layer's offset in the
// document and its protect-alpha flag.
//
// CStrokeBuffers is a complete, self-owned set of work images for one layer,
// for callers without a document (brush previews, tools, tests).
#include <cstdint>
#include <memory>

#include "engine/base/vector2.h"
#include "engine/brush/brush_stroke.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaBrush;

// The work images of one stroke, borrowed; fields of other depths are null.
struct TStrokeImages {
  int32_t depth = 0;  // 32, 8 or 1; 0 when nothing can be drawn
  CImageTile32* layer32 = nullptr;
  CImageTile32* backup32 = nullptr;
  CImageTile32* color32 = nullptr;  // colour buffer
  CImageTile32* blur32 = nullptr;
  CImageTile8* layer8 = nullptr;
  CImageTile8* backup8 = nullptr;
  CImageTile8* blur8 = nullptr;
  CImageTile1* layer1 = nullptr;
  CImageTile1* backup1 = nullptr;
  CImageTile8* density = nullptr;       // document coordinates
  CImageTile8* innerDensity = nullptr;  // document coordinates
  CImageTile8* mask = nullptr;          // document coordinates; null: all selected
};

class CStrokeTarget {
 public:
  virtual ~CStrokeTarget() = default;
  virtual TStrokeImages StrokeImages() = 0;
  // Layer pixel (i, j) is document pixel (i + x, j + y).
  virtual IPOINT LayerOffset() const = 0;
  virtual bool ProtectAlpha() const = 0;
};

// Binds the target to the engine as the brush events do before every
// update: mask offset, protect alpha and Set32/Set8/Set1 by depth
// (ClearSet for depth 0).
void BindStrokeTarget(CMangaBrush& brush, CBrushStroke* stroke, CStrokeTarget& target);

class CStrokeBuffers final : public CStrokeTarget {
 public:
  // A depth-32, -8 or -1 layer of layerW × layerH at (offsetX, offsetY) in a
  // document of docW × docH; all images empty, no selection. False (nothing
  // usable) for another depth or when an image cannot be sized.
  bool Resize(int depth, int layerW, int layerH, int docW, int docH, int offsetX = 0, int offsetY = 0);
  // Adds an empty document-sized selection mask (false when it cannot be
  // sized), or removes it.
  bool SetMask(bool on);
  void SetProtectAlpha(bool on) { m_protectAlpha = on; }

  // Stroke start: backup = layer; densities, colour buffer and blur cache emptied.
  void BeginStroke();
  // Redraw of the same stroke: layer = backup; densities and colour buffer emptied.
  void RestartStroke();

  CImageTile32* Layer32() { return m_depth == 32 ? &m_layer32 : nullptr; }
  CImageTile8* Layer8() { return m_depth == 8 ? &m_layer8 : nullptr; }
  CImageTile1* Layer1() { return m_depth == 1 ? &m_layer1 : nullptr; }
  CImageTile8& Density() { return m_density; }
  CImageTile8& InnerDensity() { return m_innerDensity; }
  CImageTile32& ColorBuffer() { return m_color; }
  CImageTile8* Mask() { return m_mask.get(); }
  int Depth() const { return m_depth; }

  TStrokeImages StrokeImages() override;
  IPOINT LayerOffset() const override { return m_offset; }
  bool ProtectAlpha() const override { return m_protectAlpha; }

 private:
  int m_depth = 0;
  IPOINT m_offset;
  bool m_protectAlpha = false;
  CImageTile32 m_layer32, m_backup32, m_blur32, m_color;
  CImageTile8 m_layer8, m_backup8, m_blur8;
  CImageTile1 m_layer1, m_backup1;
  CImageTile8 m_density, m_innerDensity;
  std::unique_ptr<CImageTile8> m_mask;
};

}  // namespace neet
