/*
 * Collects the image pointers a brush stroke works on, from the document's active layer or, for
 * the selection pen, from its active selection. Both StrokeImages methods start from a default
 * TStrokeImages and fill in only what fits the depth they set. The images remain the property of
 * the document, layer or selection.
 */
#include "engine/document/document_stroke_target.h"

#include "engine/document/manga_engine.h"

namespace neet {

TStrokeImages CDocumentStrokeTarget::StrokeImages() {
  TStrokeImages im;
  CMangaLayer* layer = m_document.ActiveLayer();
  if (layer == nullptr) return im;
  im.density = &m_document.BrushDensityA();
  im.innerDensity = &m_document.BrushDensityB();
  CMangaSelect* select = m_document.ActiveSelect();
  // A mask left holding only empty tiles (its selection erased away) limits
  // nothing, as no selection does.
  if (select != nullptr && select->Selects()) im.mask = &select->Mask();
  switch (layer->Type()) {
    case layerType32:
      im.depth = 32;
      im.layer32 = &layer->Image32();
      im.backup32 = &m_document.LayerCopy32();
      im.color32 = &m_document.BrushColorA();
      im.blur32 = &m_document.BrushColorB();
      break;
    case layerType8:
      im.depth = 8;
      im.layer8 = &layer->Image8();
      im.backup8 = &m_document.LayerCopy8();
      im.blur8 = &m_document.BrushDensityC();
      break;
    case layerType1:
      im.depth = 1;
      im.layer1 = &layer->Image1();
      im.backup1 = &m_document.LayerCopy1();
      break;
    default:
      // The density and mask pointers were filled in before the switch, so the whole struct is
      // reset; otherwise a layer without pixels would still hand them out.
      im = TStrokeImages{};
      break;
  }
  return im;
}

IPOINT CDocumentStrokeTarget::LayerOffset() const {
  const CMangaLayer* layer = m_document.ActiveLayer();
  return layer != nullptr ? IPOINT{layer->OffsetX(), layer->OffsetY()} : IPOINT{};
}

bool CDocumentStrokeTarget::ProtectAlpha() const {
  const CMangaLayer* layer = m_document.ActiveLayer();
  return layer != nullptr && layer->ProtectAlpha();
}

TStrokeImages CSelectionStrokeTarget::StrokeImages() {
  TStrokeImages im;
  CMangaSelect* select = m_document.ActiveSelect();
  if (select == nullptr) return im;
  im.depth = 8;
  // The mask is the painted image here, so im.mask stays unset and the selection does not limit
  // the stroke that changes it.
  im.layer8 = &select->Mask();
  im.backup8 = &m_document.SelectCopy();
  im.blur8 = &m_document.BrushDensityC();
  im.density = &m_document.BrushDensityA();
  im.innerDensity = &m_document.BrushDensityB();
  return im;
}

}  // namespace neet
