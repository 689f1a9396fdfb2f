// What the layer panel, the menus and the edits ask before acting, and tests
// over the whole document.
#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_overlay.h"

namespace neet {
namespace {

// The allocated tile area of a bitmap layer's image, in canvas coordinates;
// the null rectangle for other kinds and empty images.
NRECT AllocatedArea(const CMangaLayer& layer) {
  NRECT area;
  switch (layer.Type()) {
    case layerType1: area = layer.Image1().AllocatedRect(); break;
    case layerType8: area = layer.Image8().AllocatedRect(); break;
    case layerType32: area = layer.Image32().AllocatedRect(); break;
    default: return area;
  }
  // Returned before the offset is added, so that an empty image stays a null rectangle wherever
  // its layer lies.
  if (area.IsNull()) return area;
  area.x = layer_detail::AddClamped(area.x, layer.OffsetX());
  area.y = layer_detail::AddClamped(area.y, layer.OffsetY());
  return area;
}

template <class Test>
bool AnyLayer(const CMangaEngine::LayerTable& layers, Test test) {
  // Stops at the first match; an empty table gives false.
  for (int k = 0; k < layers.count(); ++k)
    if (test(*layers[k])) return true;
  return false;
}

}  // namespace

bool CMangaEngine::CanAddLayer() const { return !m_layers.full(); }

bool CMangaEngine::CanDuplicateLayer() const {
  const int a = ActiveIndex();
  if (a < 0) return false;
  // A folder is duplicated as a whole block, so all its rows need room: a block of 3 fits only
  // while the count is at most kMaxLayers - 3.
  const size_t block = m_layers[a]->Type() == layerTypeFolder ? FolderBlock(a).size() : 1;
  return size_t(m_layers.count()) + block <= size_t(kMaxLayers);
}

bool CMangaEngine::CanRemoveLayer() const {
  const int a = ActiveIndex();
  // The last remaining layer cannot go, and a lock on any enclosing folder protects the layer as
  // well.
  if (m_layers.count() <= 1 || a < 0 || LayerLocked(a)) return false;
  if (m_layers[a]->Type() != layerTypeFolder) return true;
  // Something must remain after the block is gone: of 5 layers, a folder block of 4 may be removed
  // but one of 5 may not.
  return size_t(m_layers.count()) > FolderBlock(a).size();
}

bool CMangaEngine::CanTransformLayer() const {
  const int a = ActiveIndex();
  if (a < 0 || !LayerVisible(a) || LayerLocked(a)) return false;
  const CMangaLayer* layer = m_layers[a];
  if (layer->TypeBitmap()) return layer->PixelExists();
  // A folder qualifies when at least one visible, unlocked member has allocated tiles; layers that
  // are neither bitmaps nor folders never do.
  if (layer->Type() == layerTypeFolder) return !FolderRect().IsNull();
  return false;
}

bool CMangaEngine::CanLayerToSelect() const { return CanTransformLayer(); }

bool CMangaEngine::CanLayerUpper() const {
  const int a = ActiveIndex();
  return m_layers.count() >= 2 && a >= 0 && a != m_layers.count() - 1;
}

bool CMangaEngine::CanLayerLower() const {
  const int a = ActiveIndex();
  // The lowest row can still move down while it has a parent, because its place in the folder
  // structure can change even though its index cannot get smaller.
  return m_layers.count() >= 2 && a >= 0 && (a != 0 || m_layers[0]->ParentID() != -1);
}

bool CMangaEngine::CanMaterialUpper() const {
  const CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return false;
  const auto& materials = layer->Materials().Materials();
  // The current index is validated first, so an empty list or no selection gives false.
  return materials.objects.valid(materials.current()) && materials.current() < materials.count() - 1;
}

bool CMangaEngine::CanMaterialLower() const {
  const CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return false;
  const auto& materials = layer->Materials().Materials();
  return materials.objects.valid(materials.current()) && materials.current() > 0;
}

NRECT CMangaEngine::FolderRect() const {
  NRECT rect;
  const int a = ActiveIndex();
  if (a < 0 || m_layers[a]->Type() != layerTypeFolder) return rect;
  for (int k : BelongLayers(a)) {
    // Visibility is inherited, so a hidden folder yields a null rectangle. Members come from every
    // depth, and nested folders add no area of their own. The result covers whole tiles and can be
    // larger than the drawn pixels.
    if (LayerVisible(k) && !LayerLocked(k)) rect.Add(AllocatedArea(*m_layers[k]));
  }
  return rect;
}

bool CMangaEngine::IncludeClip() const {
  return AnyLayer(m_layers, [](const CMangaLayer& l) { return l.Clipping(); });
}

bool CMangaEngine::IncludeMask() const {
  return AnyLayer(m_layers, [](const CMangaLayer& l) { return l.Masking(); });
}

bool CMangaEngine::IncludeVectorLayer() const {
  return AnyLayer(m_layers, [](const CMangaLayer& l) { return l.TypeVector(); });
}

bool CMangaEngine::IncludeHalftone() const {
  return AnyLayer(m_layers, [](const CMangaLayer& l) { return l.Type() == layerType8 && l.HalftoneType() != halftoneNone; });
}

bool CMangaEngine::IncludeColoredLayer() const {
  return AnyLayer(m_layers, [](const CMangaLayer& l) {
    // Black and white do not count as colours, but a grey such as 0xff808080 does. 32-bit layers
    // are ignored, whatever their pixels hold.
    return (l.Type() == layerType1 || l.Type() == layerType8) && l.Color() != Bpp32(0xff000000u) &&
           l.Color() != Bpp32(0xffffffffu);
  });
}

}  // namespace neet
