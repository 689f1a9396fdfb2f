/*
 * Keeps a packed copy of a document, or of a run of its layers, and writes it back. Inflate here
 * packs and Deflate unpacks. A whole capture, marked by m_whole, is restored only by Deflate,
 * which rebuilds the document's tables; a range is restored only by DeflateRange, over layers that
 * are still there. A capture that fails is cleared, so no half copy remains.
 */
#include "engine/edit/manga_engine_packed.h"

#include <new>

#include "engine/document/manga_engine.h"

namespace neet {

CMangaEnginePacked::CMangaEnginePacked() = default;
CMangaEnginePacked::~CMangaEnginePacked() { Clear(); }

void CMangaEnginePacked::Clear() {
  // Layers go before m_prop, whose address they were given when captured.
  m_layers.clear();
  m_select.reset();
  m_prop.reset();
  m_whole = false;
  m_active = -1;
  m_activeSelect = -1;
  m_selectCount = 0;
  m_selectWidth = m_selectHeight = 0;
  m_selectType = 0;
}

// Must run before CaptureLayers, which hands m_prop to each packed layer.
bool CMangaEnginePacked::CaptureProp(const CMangaEngine& engine) {
  m_prop.reset(new (std::nothrow) CMangaCore(engine.Align(), engine.System()));
  if (!m_prop) return false;
  m_prop->Copy(engine);
  m_selectCount = engine.SelectNum();
  return true;
}

bool CMangaEnginePacked::CaptureLayers(const CMangaEngine& engine, int first, int count) {
  try {
    m_layers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      auto packed = std::make_unique<CMangaLayerPacked>();
      // The property copies belong to the document they are restored into;
      // until then they answer the captured document's size and resolution.
      if (!packed->Inflate(*engine.LayerAt(first + i), m_prop.get())) return false;
      m_layers.push_back(std::move(packed));
    }
  } catch (const std::bad_alloc&) {
    // Layers packed so far stay in m_layers; the callers clear them.
    return false;
  }
  return true;
}

bool CMangaEnginePacked::Inflate(const CMangaEngine& engine) {
  Clear();
  if (!CaptureProp(engine) || !CaptureLayers(engine, 0, engine.LayerNum())) {
    Clear();
    return false;
  }
  m_active = engine.LayerNum() > 0 ? engine.ActiveIndex() : -1;
  if (const CMangaSelect* select = engine.ActiveSelect()) {
    m_select.reset(new (std::nothrow) CTilePacker<CImageTile8>(m_method));
    // Only the allocated part of the mask is packed; an empty mask gets an explicit empty
    // rectangle.
    const NRECT allocated = select->Mask().AllocatedRect();
    const NRECT none(0, 0, 0, 0);
    if (!m_select ||
        !m_select->Inflate(const_cast<CImageTile8&>(select->Mask()), allocated.IsNull() ? &none : &allocated)) {
      Clear();
      return false;
    }
    m_selectWidth = select->Mask().Width();
    m_selectHeight = select->Mask().Height();
    m_selectType = select->ShapeState();
    for (int i = 0; i < engine.SelectNum(); ++i)
      if (engine.SelectAt(i) == select) m_activeSelect = i;
  }
  m_whole = true;
  return true;
}

bool CMangaEnginePacked::Deflate(CMangaEngine& engine) const {
  if (!m_whole || !m_prop) return false;
  // The property frame: the document's properties and size, and fresh empty
  // layer and selection tables of the captured counts.
  engine.CMangaCore::Copy(*m_prop);
  engine.OnResize(m_prop->Width(), m_prop->Height());
  engine.Layers().clear();
  for (size_t i = 0; i < m_layers.size(); ++i)
    if (CMangaLayer* layer = engine.Layers().add()) layer->SetOwner(&engine);
  engine.Selects().clear();
  for (int i = 0; i < m_selectCount; ++i)
    if (CMangaSelect* select = engine.Selects().add()) select->SetOwner(&engine);

  // Adding an entry can fail, so the counts are checked; a short table makes the result false.
  bool whole = engine.LayerNum() == LayerCount() && engine.SelectNum() == m_selectCount;
  // The call stands left of the &&, so layers after a failed one are still unpacked.
  for (int i = 0; i < engine.LayerNum(); ++i) whole = m_layers[size_t(i)]->Deflate(*engine.LayerAt(i), &engine) && whole;

  // Only the active selection's pixels were captured; the others come back empty. It must be made
  // current before ActiveSelect is asked for it.
  if (m_select && engine.Selects().valid(m_activeSelect)) engine.Selects().set_current(m_activeSelect);
  if (CMangaSelect* select = engine.ActiveSelect(); select && m_select) {
    CImageTile8& mask = select->Mask();
    whole = mask.Resize(m_selectWidth, m_selectHeight) && whole;
    whole = m_select->Deflate(mask) && whole;
    // Every level follows the restored mask's size, then the levels,
    // thumbnail and outline are rebuilt from it.
    whole = select->Mip().Resize() && whole;
    select->ResizeThumb();
    select->OnUpdate();
    // Swapping with a new vector also frees the old capacity, which clear would keep.
    std::vector<TAntsData>().swap(select->Ants().edges);
    select->Ants().GetRegion(mask);
    select->SetShapeState(m_selectType);
  }
  engine.SetActive(m_active);
  return whole;
}

bool CMangaEnginePacked::InflateRange(const CMangaEngine& engine, int first, int last) {
  Clear();
  // Both ends are included: 2 to 4 packs three layers.
  if (first < 0 || last < first || last >= engine.LayerNum()) return false;
  if (!CaptureProp(engine) || !CaptureLayers(engine, first, last - first + 1)) {
    Clear();
    return false;
  }
  return true;
}

bool CMangaEnginePacked::DeflateRange(CMangaEngine& engine, int first) const {
  if (m_whole || m_layers.empty()) return false;
  // The sum is made in 64 bits, as a large first would overflow an int.
  if (first < 0 || int64_t(first) + LayerCount() > engine.LayerNum()) return false;
  bool whole = true;
  for (int i = 0; i < LayerCount(); ++i)
    whole = m_layers[size_t(i)]->Deflate(*engine.LayerAt(first + i), &engine) && whole;
  return whole;
}

// The properties count at their struct size; 0 means nothing is captured.
uint64_t CMangaEnginePacked::Size() const {
  if (!m_prop) return 0;
  uint64_t size = sizeof(CMangaCore);
  if (m_select) size += m_select->Size();
  for (const auto& layer : m_layers) size += layer->Size();
  return size;
}

}  // namespace neet
