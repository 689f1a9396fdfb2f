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
  LayerCopy32().Clear();
  LayerCopy8().Clear();
  LayerCopy1().Clear();
  const CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return;
  switch (layer->Type()) {
    case layerType32: LayerCopy32().Copy(layer->Image32()); break;
    case layerType8: LayerCopy8().Copy(layer->Image8()); break;
    case layerType1: LayerCopy1().Copy(layer->Image1()); break;
    default: break;
  }
  BrushColorB().Resize(layer->Width(), layer->Height());
  BrushDensityC().Resize(layer->Width(), layer->Height());
}

void CMangaEngine::UpdateCopySelect() {
  SelectCopy().Clear();
  if (const CMangaSelect* select = ActiveSelect()) SelectCopy().Copy(select->Mask());
}

}  // namespace neet
