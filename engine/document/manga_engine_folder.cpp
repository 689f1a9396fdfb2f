// Folders, inherited states, clipping and link groups: relations the flat
// layer table expresses through ParentID, Group, the clipping and masking
// flags and table order.
#include "engine/document/manga_engine.h"

namespace neet {

// ---- Folder structure ----

bool CMangaEngine::FolderRange(int i, int* first, int* last) const {
  // Set before the test, so a caller that ignores the return value still reads -1 for an empty
  // folder or a non-folder; *last is left untouched in those cases.
  if (first != nullptr) *first = -1;
  const std::vector<int> members = BelongLayers(i);
  if (members.empty()) return false;
  if (first != nullptr) *first = members.front();
  // BelongLayers lists members in ascending order, so the front is the lowest index, while the
  // upper end is the folder's own row rather than its last member.
  if (last != nullptr) *last = i;
  return true;
}

std::vector<int> CMangaEngine::BelongLayers(int i) const {
  std::vector<int> members;
  const CMangaLayer* folder = m_layers.at(i);
  if (folder == nullptr || folder->Type() != layerTypeFolder) return members;
  for (int k = 0; k < m_layers.count(); ++k)
    if (k != i && BelongFolder(k, folder->ID())) members.push_back(k);
  return members;
}

bool CMangaEngine::BelongFolder(int i, int folderId) const {
  if (!m_layers.valid(i)) return false;
  // The walk stops at the folder with the wanted ID, at whatever depth, so members of nested
  // folders count too. Reaching the top or a broken chain gives false.
  return WalkUp(i, [&](int folder) { return m_layers[folder]->ID() != folderId; }) == TChainEnd::stopped;
}

int CMangaEngine::FolderIndex(int i) const {
  int found = -1;
  if (m_layers.valid(i)) {
    WalkUp(i, [&](int folder) {
      // Stopping at the first folder visited yields the direct parent; without a parent the result
      // stays -1.
      found = folder;
      return false;
    });
  }
  return found;
}

int CMangaEngine::FolderIndexThrough(int i, bool* visible, int* opacity) const {
  int found = -1;
  if (!m_layers.valid(i)) return found;
  WalkUp(i, [&](int index) {
    const CMangaLayer* folder = m_layers[index];
    // The first folder with another mode ends the walk, and its own alpha and visibility are not
    // folded in; only the pass-through folders below it are.
    if (folder->Mode() != layerModeThrough) {
      found = index;
      return false;
    }
    // Scales the caller's value in place, so it must be initialised beforehand. Each folder
    // truncates: 200 through alpha 128 gives 100, and a second such folder gives 50.
    if (opacity != nullptr) *opacity = *opacity * folder->Alpha() / 255;
    if (visible != nullptr && !folder->Visible()) *visible = false;
    return true;
  });
  return found;
}

int CMangaEngine::GetLevel(int i) const {
  int level = 0;
  if (m_layers.valid(i)) {
    WalkUp(i, [&](int) {
      ++level;
      return true;
    });
  }
  return level;
}

int CMangaEngine::LayerIndent(int i, bool* clipOrMask) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr) return 0;
  if (clipOrMask != nullptr) *clipOrMask = layer->Clipping() || layer->Masking();
  return GetLevel(i);
}

int CMangaEngine::LayerRoot(int i) const {
  if (!m_layers.valid(i)) return 0;
  int root = i;
  const TChainEnd end = WalkUp(i, [&](int folder) {
    root = folder;
    return true;
  });
  // A top-level layer is its own root. Since 0 is returned for a broken chain and for an invalid
  // index as well, it does not prove that layer 0 is the root.
  return end == TChainEnd::broken ? 0 : root;
}

void CMangaEngine::OpenBelongFolder(int i) {
  if (!m_layers.valid(i)) return;
  WalkUp(i, [&](int folder) {
    // Opens the enclosing folders but not layer i itself when that is a folder; LayerOpened tests
    // these same flags.
    m_layers[folder]->SetOpenFolder(true);
    return true;
  });
}

void CMangaEngine::UILayerList(std::vector<CMangaLayer*>& layers, std::vector<int>& indices) const {
  for (int k = 0; k < m_layers.count(); ++k) {
    if (!LayerOpened(k)) continue;
    // Both vectors are appended to, not cleared, and grow together so that equal positions
    // describe the same layer.
    layers.push_back(m_layers[k]);
    indices.push_back(k);
  }
}

int CMangaEngine::LayerNumWithoutFolder() const {
  int n = 0;
  for (int k = 0; k < m_layers.count(); ++k) n += m_layers[k]->Type() != layerTypeFolder;
  return n;
}

// ---- Inherited states ----

bool CMangaEngine::LayerVisible(int i) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr || !layer->Visible()) return false;
  // Requiring the walk to reach the top makes a layer with a broken parent chain count as hidden,
  // even if the folders it did pass are visible.
  return WalkUp(i, [&](int folder) { return m_layers[folder]->Visible(); }) == TChainEnd::top;
}

bool CMangaEngine::LayerLocked(int i) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr) return false;
  // The test is inverted because returning false is what stops the walk: it ends as stopped
  // exactly when a locked folder is met. LayerDraft uses the same scheme.
  return layer->Locked() || WalkUp(i, [&](int folder) { return !m_layers[folder]->Locked(); }) == TChainEnd::stopped;
}

bool CMangaEngine::LayerDraft(int i) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr) return false;
  return layer->Draft() || WalkUp(i, [&](int folder) { return !m_layers[folder]->Draft(); }) == TChainEnd::stopped;
}

bool CMangaEngine::LayerOpened(int i) const {
  if (!m_layers.valid(i)) return false;
  // Only a closed folder above hides the row. A broken chain still counts as opened, unlike in
  // LayerVisible, so such a layer stays in UILayerList.
  return WalkUp(i, [&](int folder) { return m_layers[folder]->OpenFolder(); }) != TChainEnd::stopped;
}

bool CMangaEngine::LayerLinked(int i, int group) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr) return false;
  return layer->Group() == group ||
         WalkUp(i, [&](int folder) { return m_layers[folder]->Group() != group; }) == TChainEnd::stopped;
}

// ---- Clipping and masks ----

bool CMangaEngine::ClipBase(int i) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr || layer->Clipping() || layer->Masking()) return false;
  // The nearest sibling above decides alone; rows with another parent, such as the contents of a
  // folder in between, are skipped.
  for (int k = i + 1; k < m_layers.count(); ++k)
    if (m_layers[k]->ParentID() == layer->ParentID()) return !m_layers[k]->Base();
  return false;
}

bool CMangaEngine::Clippable(int i) const {
  // Looks at every layer below regardless of its parent, so layer 0 can never be clippable.
  for (int k = 0; k < i && k < m_layers.count(); ++k)
    if (!m_layers[k]->Clipping()) return true;
  return false;
}

bool CMangaEngine::Maskable(int i) const { return i > 0 && m_layers.valid(i); }

int CMangaEngine::MergeClipping(const CMangaLayer* layer, int i) const {
  if (layer == nullptr || !m_layers.valid(i)) return -1;
  const int parent = m_layers[i]->ParentID();
  const CMangaLayer* above = m_layers.at(i + 1);
  // Only the topmost layer of a clipping run yields its base. With a base at 2 and clipped
  // siblings at 3 and 4, i = 4 returns 2, but i = 3 returns -1 because 4 continues the run.
  const bool runEnds = above == nullptr || above->ParentID() != parent || above->Base();
  if (layer->Base() || !runEnds) return -1;
  for (int k = i - 1; k >= 0; --k)
    if (m_layers[k]->Base() && m_layers[k]->ParentID() == parent) return k;
  return -1;
}

int CMangaEngine::BaseLayer(int i, bool* found) const {
  // The flag tells the two -1 results apart: it stays true for a layer that does not clip and
  // becomes false only for a clipping layer with no base below it.
  if (found != nullptr) *found = true;
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr || !layer->Clipping()) return -1;
  for (int k = i - 1; k >= 0; --k)
    if (m_layers[k]->Base() && m_layers[k]->ParentID() == layer->ParentID()) return k;
  if (found != nullptr) *found = false;
  return -1;
}

CImage32* CMangaEngine::ClipBuffer(int i, NRECT** dirty, int slot) const {
  const CMangaLayer* layer = m_layers.at(i);
  if (layer == nullptr) return nullptr;
  // Starts at i itself, so a base layer gets its own buffer and a clipped one gets that of the
  // nearest base sibling below. *dirty is written only on success.
  for (int k = i; k >= 0; --k) {
    CMangaLayer* base = m_layers[k];
    if (!base->Base() || base->ParentID() != layer->ParentID()) continue;
    if (dirty != nullptr) *dirty = base->DirtyRect(slot);
    return base->ClipBuffer(slot);
  }
  return nullptr;
}

void CMangaEngine::InitFirstFolder(int slot) {
  for (int k = 0; k < m_layers.count(); ++k) {
    m_layers[k]->SetFirstFolder(true, slot);
    m_layers[k]->SetFirstClip(true, slot);
  }
}

// ---- Link groups ----

bool CMangaEngine::CanSetGroup(int i) const {
  const CMangaLayer* active = ActiveLayer();
  const CMangaLayer* other = m_layers.at(i);
  if (active == nullptr || other == nullptr) return false;
  // A folder can take part only if it already has a group; this holds for both sides of the link.
  const auto folderWithoutGroup = [](const CMangaLayer* l) { return l->Type() == layerTypeFolder && l->Group() == -1; };
  return !folderWithoutGroup(active) && !folderWithoutGroup(other);
}

void CMangaEngine::SetGroup(int i) {
  if (i == m_layers.current() || !CanSetGroup(i)) return;
  CMangaLayer* active = ActiveLayer();
  CMangaLayer* other = m_layers[i];
  // A fresh group number is one no layer holds, so layer i always joins it.
  if (active->Group() == -1) active->SetGroup(NextNumber(&CMangaLayer::Group, 0));
  // Acts as a toggle: a layer already in the active layer's group leaves it, and otherwise it
  // moves over from whatever group it had.
  other->SetGroup(other->Group() == active->Group() ? -1 : active->Group());
  // Dissolves groups left with a single member, so it must follow the toggle. If two layers share
  // group 5 and one leaves, the other is reset to -1 here; a group the layer moved away from is
  // tidied in the same way.
  for (int k = 0; k < m_layers.count(); ++k) {
    const int group = m_layers[k]->Group();
    if (group == -1) continue;
    int sharing = 0;
    for (int j = 0; j < m_layers.count(); ++j) sharing += m_layers[j]->Group() == group;
    if (sharing == 1) m_layers[k]->SetGroup(-1);
  }
}

}  // namespace neet
