/*
 * Builds, fills and copies whole documents, hands out layer IDs and switches the active layer.
 * Initialisation sizes the canvas through OnResize, then refills the emptied tables; picture
 * loading builds on it and writes into the one layer it made. Typed initialisation, picture
 * loading and Copy end in SetActive, which brings the backup copies, scratch images and animation
 * companion in line with the table's current entry. Copy results are gathered rather than acted on
 * at once, so a false answer can leave a partly filled document.
 */
#include "engine/document/manga_engine.h"

#include <algorithm>
#include <climits>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"

namespace neet {
namespace {

// The image of the layer's kind becomes a copy of the picture.
bool CopyPixels(CMangaLayer& layer, const CImageTile32& image) { return layer.Image32().Copy(image); }
bool CopyPixels(CMangaLayer& layer, const CImageTile8& image) { return layer.Image8().Copy(image); }
bool CopyPixels(CMangaLayer& layer, const CImageTile1& image) { return layer.Image1().Copy(image); }
bool CopyPixels(CMangaLayer& layer, const CImage32& image) { return layer.Image32().Copy(&image); }
bool CopyPixels(CMangaLayer& layer, const CImage8& image) { return layer.Image8().Copy(&image); }
bool CopyPixels(CMangaLayer& layer, const CImage1& image) { return layer.Image1().Copy(&image); }

}  // namespace

CMangaEngine::CMangaEngine(CMangaAlign* align, CMangaSystem* system)
    : CMangaCore(align, system),
      m_animation(std::make_unique<CMangaEngineAnimation>(this)),
      m_merged(std::make_unique<CMangaEngineMerged>(this)),
      m_raster(std::make_unique<CMangaEngineRaster>(this)),
      m_overlay(std::make_unique<CMangaEngineOverlay>(this)) {}

// The companions go first, in the order they were made, while the layers
// they look at still exist; the rest unwinds as the members are declared.
CMangaEngine::~CMangaEngine() {
  m_animation.reset();
  m_merged.reset();
  m_raster.reset();
  m_overlay.reset();
}

// ---- Whole document ----

bool CMangaEngine::Initialize(int w, int h) {
  // OnResize clamps the size, so the mask below must use Width() and Height() rather than w and h.
  OnResize(w, h);
  m_layers.clear();
  m_selects.clear();
  CMangaSelect* select = AddSelect8(nullptr);
  if (select == nullptr) return false;
  bool sized = select->Mask().Resize(Width(), Height());
  // The call stands left of && so that the levels are sized even when the mask failed.
  sized = select->Mip().Resize() && sized;
  select->Mip().Clear();
  select->ResizeThumb();
  select->ClearThumb();
  return sized;
}

bool CMangaEngine::Initialize(int w, int h, TLayerType type) {
  if (!Initialize(w, h)) return false;
  int at = 0;
  // The table is empty here, so the end position is index 0, and the layer keeps ID 0, which
  // NewLayerName shows as 1.
  CMangaLayer* layer = InsertNewLayer(-1, &at);
  if (layer == nullptr) return false;
  const bool sized = layer->Initialize(Width(), Height());
  layer->SetType(type);
  layer->ResizeThumb();
  layer->ClearThumb();
  layer->SetName(NewLayerName(kMessageLayer, layer->ID()));
  layer->UpdateHistogram();
  SetActive(m_layers.current());
  return sized;
}

template <class Image>
bool CMangaEngine::SetImageOf(const Image& image, TLayerType type) {
  // Tested before Initialize, which destroys the existing layers.
  if (image.Width() < 1 || image.Height() < 1) return false;
  if (!Initialize(image.Width(), image.Height(), type)) return false;
  CMangaLayer* layer = ActiveLayer();
  const bool copied = CopyPixels(*layer, image);
  layer->ResizeThumb();
  layer->OnUpdate();
  layer->UpdateHistogram();
  // Initialize already made this layer active, but its backup copy was taken from the blank image.
  // Activating it again takes the copy from the new pixels.
  SetActive(m_layers.current());
  return copied;
}

bool CMangaEngine::SetImage(const CImageTile32& image) { return SetImageOf(image, layerType32); }
bool CMangaEngine::SetImage(const CImageTile8& image) { return SetImageOf(image, layerType8); }
bool CMangaEngine::SetImage(const CImageTile1& image) { return SetImageOf(image, layerType1); }
bool CMangaEngine::SetImage(const CImage32& image) { return SetImageOf(image, layerType32); }
bool CMangaEngine::SetImage(const CImage8& image) { return SetImageOf(image, layerType8); }
bool CMangaEngine::SetImage(const CImage1& image) { return SetImageOf(image, layerType1); }

void CMangaEngine::CopyProp(const CMangaEngine& source) {
  if (&source == this) return;
  CMangaCore::Copy(source);
  // The core copy stored only the canvas numbers; this sizes the buffers that depend on them.
  OnResize(source.Width(), source.Height());
  m_layers.clear();
  for (int i = 0; i < source.LayerNum(); ++i) {
    if (CMangaLayer* layer = m_layers.add()) layer->SetOwner(this);
  }
  m_selects.clear();
  for (int i = 0; i < source.SelectNum(); ++i) {
    if (CMangaSelect* select = m_selects.add()) select->SetOwner(this);
  }
}

bool CMangaEngine::Copy(const CMangaEngine& source) {
  if (&source == this) return true;
  CopyProp(source);
  bool copied = m_layers.count() == source.LayerNum() && m_selects.count() == source.SelectNum();
  // Copy is called before the earlier result is tested, so one failed layer does not stop the
  // remaining ones from being copied.
  for (int i = 0; i < m_layers.count(); ++i) copied = m_layers[i]->Copy(*source.LayerAt(i), this) && copied;
  for (int i = 0; i < m_selects.count(); ++i) copied = m_selects[i]->Copy(*source.SelectAt(i), this) && copied;
  m_overlay->ClearOverlay();
  for (int i = 0; i < source.m_overlay->OverlayNum(); ++i) {
    if (COverlayImage* overlay = m_overlay->AddOverlay()) overlay->Copy(source.m_overlay->Overlay(i));
  }
  // Must precede SetActive, whose UpdateCopySelect reads the current selection.
  m_selects.set_current(source.m_selects.current());
  SetActive(source.ActiveIndex());
  return copied;
}

// ---- IDs and the active layer ----

int CMangaEngine::IndexOfID(int id) const {
  for (int i = 0; i < m_layers.count(); ++i)
    if (m_layers[i]->ID() == id) return i;
  return -1;
}

// With least 1, IDs 0 and 5 give 6, and an empty table gives 0 + 1 = 1. With IDs 0, 1 and
// INT32_MAX there is no larger int, so the search for a gap answers 2. The 64-bit maximum keeps
// least - 1 and the comparison free of overflow.
int CMangaEngine::NextNumber(NumberOf number, int least) const {
  int64_t largest = int64_t(least) - 1;
  for (int i = 0; i < m_layers.count(); ++i) largest = std::max<int64_t>(largest, (m_layers[i]->*number)());
  if (largest < INT32_MAX) return int(largest + 1);
  // At most 1024 layers: one of 0..count is free.
  std::vector<bool> used(size_t(m_layers.count()) + 1, false);
  for (int i = 0; i < m_layers.count(); ++i) {
    const int v = (m_layers[i]->*number)();
    // Negative values and values beyond the count cannot affect the smallest gap, so they are
    // skipped.
    if (v >= 0 && v < int(used.size())) used[size_t(v)] = true;
  }
  return int(std::find(used.begin(), used.end(), false) - used.begin());
}

int CMangaEngine::NextLayerID() const { return NextNumber(&CMangaLayer::ID, 1); }

int CMangaEngine::MaxLayerID() const {
  if (m_layers.empty()) return 0;
  // Starting at the smallest int gives the true maximum even when every ID is negative.
  int largest = INT32_MIN;
  for (int i = 0; i < m_layers.count(); ++i) largest = std::max(largest, m_layers[i]->ID());
  return largest;
}

// -1 is the top-level marker in ParentID, so it is refused even if a layer carries it as its ID.
CMangaLayer* CMangaEngine::FindLayerByID(int id) const { return id == -1 ? nullptr : m_layers.at(IndexOfID(id)); }

void CMangaEngine::SetActiveByID(int id) {
  if (id == -1) return;
  const int i = IndexOfID(id);
  if (i >= 0) SetActive(i);
}

void CMangaEngine::SetActive(int i) {
  if (m_activeListener) m_activeListener->BeforeActiveChange();
  // Read after the listener has finished its work and before set_current moves the entry. It may
  // be the same layer as i, since callers also use SetActive to refresh the current one.
  CMangaLayer* previous = ActiveLayer();
  if (m_layers.empty()) return;
  i = std::clamp(i, 0, m_layers.count() - 1);
  m_layers.set_current(i);
  // These three calls work from the table's current entries, so they must follow set_current.
  UpdateCopy();
  UpdateCopySelect();
  ResizeWorkBuffer();
  // An edited layer's histogram is recomputed here, when it is left or activated again.
  if (previous != nullptr && previous->IsEdited()) {
    previous->UpdateHistogram();
    if (previous->TypeVector()) {
      previous->UpdateNavi();
      previous->OnUpdate();
    }
  }
  m_animation->Follow(i);
}

void CMangaEngine::Edit() {
  SetEdited(true);
  if (CMangaLayer* layer = ActiveLayer()) layer->Edit();
}

bool CMangaEngine::SetLayer(int i, std::unique_ptr<CMangaLayer>& layer) {
  // The swap puts the outgoing layer into the caller's pointer, so the incoming one is remembered
  // first to receive its owner.
  CMangaLayer* entering = layer.get();
  if (!m_layers.swap_entry(i, layer)) return false;
  entering->SetOwner(this);
  return true;
}

// The sum is made in 64 bits, so ID INT32_MAX yields 2147483648 instead of overflowing.
std::wstring CMangaEngine::NewLayerName(int message, int id) { return S(message) + std::to_wstring(int64_t(id) + 1); }

}  // namespace neet
