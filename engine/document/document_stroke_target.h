#pragma once
// CDocumentStrokeTarget: the brush engine's view of a document's active
// layer. It hands the brush the layer's image of its kind, the document's
// backup copy of that kind, the stroke scratch images (densities and colour
// buffer in canvas coordinates, blur caches of the layer's size), the
// active selection's mask when it holds any tile (none means everything is
// selected), the layer's offset and its protect-alpha flag. Vector, text and
// folder layers give depth 0: nothing is drawn.
//
// The images are looked up on every call, so one target follows the
// document as its active layer changes; the brush events bind it again
// before every update (BindStrokeTarget). The backup copy is the document's:
// SetActive and the edits after a stroke keep it equal to the layer.
#include "engine/brush/stroke_target.h"

namespace neet {

class CMangaEngine;

class CDocumentStrokeTarget final : public CStrokeTarget {
 public:
  explicit CDocumentStrokeTarget(CMangaEngine& document) : m_document(document) {}

  TStrokeImages StrokeImages() override;
  IPOINT LayerOffset() const override;
  bool ProtectAlpha() const override;

 private:
  CMangaEngine& m_document;
};

// CSelectionStrokeTarget: the selection pen's view of a document: the
// active selection's mask painted as an 8-bit layer at offset 0, the
// document's selection copy as its backup, the 8-bit density images, no
// mask and no alpha protection. Depth 0 without a selection.
class CSelectionStrokeTarget final : public CStrokeTarget {
 public:
  explicit CSelectionStrokeTarget(CMangaEngine& document) : m_document(document) {}

  TStrokeImages StrokeImages() override;
  IPOINT LayerOffset() const override { return {}; }
  bool ProtectAlpha() const override { return false; }

 private:
  CMangaEngine& m_document;
};

}  // namespace neet
