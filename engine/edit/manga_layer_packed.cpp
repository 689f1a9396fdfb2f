#include "engine/edit/manga_layer_packed.h"

#include <new>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"

namespace neet {

namespace {

// A packer of the snapshot's method holding the image's allocated tiles;
// null when memory ran out.
template <class Tile>
std::unique_ptr<CTilePacker<Tile>> PackAllocated(const Tile& image, int32_t method) {
  std::unique_ptr<CTilePacker<Tile>> packer(new (std::nothrow) CTilePacker<Tile>(method));
  if (!packer) return nullptr;
  const NRECT allocated = image.AllocatedRect();
  // No tile at all packs the entry count 0 alone.
  const NRECT none(0, 0, 0, 0);
  if (!packer->Inflate(image, allocated.IsNull() ? &none : &allocated)) return nullptr;
  return packer;
}

template <class Tile>
uint64_t PackerSize(const std::unique_ptr<CTilePacker<Tile>>& packer) {
  return packer ? uint64_t(packer->Size()) : 0;
}

}  // namespace

CMangaLayerPacked::CMangaLayerPacked() = default;
CMangaLayerPacked::~CMangaLayerPacked() { Clear(); }

void CMangaLayerPacked::Clear() {
  m_prop.reset();
  m_packed1.reset();
  m_packed8.reset();
  m_packed32.reset();
  m_materials.reset();
  m_width = m_height = 0;
}

bool CMangaLayerPacked::Inflate(const CMangaLayer& layer, CMangaDocumentBase* core) {
  Clear();
  try {
    m_prop = std::make_unique<CMangaLayer>();
    // The vector objects with their selection are copied here.
    bool packed = m_prop->CopyProp(layer, core);
    switch (layer.Type()) {
      case layerType1:
        m_packed1 = PackAllocated(layer.Image1(), m_method);
        packed = m_packed1 != nullptr && packed;
        break;
      case layerType8:
        m_packed8 = PackAllocated(layer.Image8(), m_method);
        packed = m_packed8 != nullptr && packed;
        break;
      case layerType32:
      case layerTypeText:
        m_packed32 = PackAllocated(layer.Image32(), m_method);
        packed = m_packed32 != nullptr && packed;
        break;
      default:  // vector layers and folders hold no pixels of their own
        break;
    }
    if (packed && layer.Materials().Exists()) {
      m_materials = std::make_unique<CMangaLayerOverlay>();
      packed = m_materials->Copy(layer.Materials());
    }
    if (!packed) {
      Clear();
      return false;
    }
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  m_width = layer.Width();
  m_height = layer.Height();
  return true;
}

bool CMangaLayerPacked::Deflate(CMangaLayer& layer, CMangaDocumentBase* core) const {
  if (!m_prop) return false;
  bool whole = layer.CopyProp(*m_prop, core);
  whole = layer.Initialize(m_width, m_height) && whole;
  switch (layer.Type()) {
    case layerType1:
      if (m_packed1) whole = m_packed1->Deflate(layer.Image1()) && whole;
      layer.OnUpdate();
      break;
    case layerType8:
      if (m_packed8) whole = m_packed8->Deflate(layer.Image8()) && whole;
      layer.OnUpdate();
      break;
    case layerType32:
    case layerTypeText:
      if (m_packed32) whole = m_packed32->Deflate(layer.Image32()) && whole;
      layer.OnUpdate();
      layer.Text().Copy(m_prop->Text());
      break;
    default:
      break;
  }
  if (m_materials) {
    whole = layer.Materials().Copy(*m_materials) && whole;
  } else {
    layer.Materials().Clear();
  }
  // Counted now: a layer brought back is not marked for a later recount,
  // and the panel and the Levels dialog read its histogram at once.
  layer.UpdateHistogram();
  return whole;
}

uint64_t CMangaLayerPacked::Size() const {
  uint64_t size = PackerSize(m_packed32) + PackerSize(m_packed8) + PackerSize(m_packed1);
  if (m_prop) size += m_prop->Size();
  if (m_materials) size += m_materials->Size();
  return size;
}

}  // namespace neet
