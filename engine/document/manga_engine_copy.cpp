// The canvas-sized buffers of a document and the backup copies of its
// active layer and selection.
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"

namespace neet {

void CMangaEngine::OnResize(int w, int h) {
  SetCanvasSize(w, h);
  const int width = Width(), height = Height();
  m_rowCache.clear();
  m_mergedPixels.Resize(width, height);
  m_merged->OnResize(width, height);
  try {
    m_rowCache.resize(size_t(height));
  } catch (const std::bad_alloc&) {
    m_rowCache.clear();  // rows are then simply never cached
  }
  m_rowFallback.reset(new (std::nothrow) TBpp32[size_t(width)]);
  ResizeWorkBuffer();
  LayerCopy32().Resize(width, height);
  LayerCopy8().Resize(width, height);
  LayerCopy1().Resize(width, height);
  SelectCopy().Resize(width, height);
  CanvasPreview().Resize(width / 4, height / 4);
}

void CMangaEngine::ResizeWorkBuffer() {
  BrushDensityA().Resize(Width(), Height());
  BrushDensityB().Resize(Width(), Height());
  BrushColorA().Resize(Width(), Height());
}

void CMangaEngine::UpdateCopy() {
  // The copy of the active layer's depth is written over rather than emptied
  // first: a copy of the same size keeps its tiles (CImageTile::Copy), and a
  // click from one large layer to another then copies pixels instead of
  // freeing and allocating the whole page.
  const CMangaLayer* layer = ActiveLayer();
  const TLayerType type = layer ? layer->Type() : layerTypeFolder;
  if (type != layerType32) LayerCopy32().Clear();
  if (type != layerType8) LayerCopy8().Clear();
  if (type != layerType1) LayerCopy1().Clear();
  if (layer == nullptr) return;
  switch (type) {
    case layerType32: LayerCopy32().Copy(layer->Image32()); break;
    case layerType8: LayerCopy8().Copy(layer->Image8()); break;
    case layerType1: LayerCopy1().Copy(layer->Image1()); break;
    default: break;
  }
  BrushColorB().Resize(layer->Width(), layer->Height());
  BrushDensityC().Resize(layer->Width(), layer->Height());
}

void CMangaEngine::UpdateCopySelect() {
  if (const CMangaSelect* select = ActiveSelect())
    SelectCopy().Copy(select->Mask());
  else
    SelectCopy().Clear();
}

}  // namespace neet
