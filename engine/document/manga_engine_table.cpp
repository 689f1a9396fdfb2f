// Adding, duplicating and removing the layers of a document.
#include <algorithm>
#include <climits>
#include <functional>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"
#include "engine/image/span_fill.h"

namespace neet {
namespace {

constexpr int kMessageCopyOf = 4;    // "Copy of %0"
constexpr int kMessageCopyMark = 5;  // "Copy of"

// The name of a duplicate: a name that already says it is a copy stays.
std::wstring CopyName(const std::wstring& name) {
  if (name.find(S(kMessageCopyMark)) != std::wstring::npos) return name;
  SParam(0, name);
  return S(kMessageCopyOf);
}

}  // namespace

CMangaLayer* CMangaEngine::InsertNewLayer(int position, int* at) {
  const int oldCount = m_layers.count();
  int added = 0;
  CMangaLayer* layer = m_layers.add(&added);
  if (layer == nullptr) return nullptr;
  layer->SetOwner(this);
  if (position >= 0 && position < oldCount && m_layers.insert(position, added)) added = position;
  *at = added;
  return layer;
}

CMangaLayer* CMangaEngine::AddLayerOption(bool* intoFolder, bool* below, bool emptyAsClosed, bool useFolder) {
  if (!useFolder) return nullptr;
  const auto set = [](bool* flag) {
    if (flag != nullptr) *flag = true;
  };
  CMangaLayer* active = ActiveLayer();
  if (active == nullptr) {
    set(intoFolder);
    set(below);
    return nullptr;
  }
  if (active->Type() == layerTypeFolder && active->OpenFolder() &&
      !(emptyAsClosed && BelongLayers(m_layers.current()).empty())) {
    set(intoFolder);
    set(below);
    return active;
  }
  if (active->ParentID() == -1) return nullptr;
  set(intoFolder);
  return FindLayerByID(active->ParentID());
}

CMangaLayer* CMangaEngine::AddLayerPlaced(int* index, bool useFolder, bool below, TLayerType type) {
  const bool isFolder = type == layerTypeFolder;
  bool intoFolder = false;
  CMangaLayer* folder = AddLayerOption(&intoFolder, &below, isFolder, useFolder);
  int position = 0;
  if (m_layers.empty()) {
    position = below ? -1 : 0;
  } else {
    // current + 1 cannot overflow: an out-of-range current only sends the
    // layer to the end.
    const int current = std::min(m_layers.current(), m_layers.count());
    position = below ? current : current + 1;
  }
  if (index != nullptr) *index = position;
  if (m_layers.full()) return nullptr;

  const int id = NextLayerID();
  int at = 0;
  CMangaLayer* layer = InsertNewLayer(position, &at);
  if (layer == nullptr) return nullptr;
  if (index != nullptr) *index = at;
  layer->Initialize(Width(), Height());
  layer->SetID(id);
  layer->SetType(type);
  if (isFolder) layer->SetMode(layerModeThrough);
  layer->ResizeThumb();
  layer->ClearThumb();
  layer->SetName(NewLayerName(isFolder ? kMessageFolder : kMessageLayer, id));
  if (type == layerTypeVector || type == layerTypeText) {
    // At the canvas preview's size, from which the preview draws it 1:1.
    layer->NaviImage().Resize(CanvasPreview().Width(), CanvasPreview().Height());
    layer->UpdateNavi();
  } else {
    layer->UpdateHistogram();
  }
  // The parent is set before activation so that the animation frame of the
  // new layer is that of its folder.
  if (folder != nullptr) {
    layer->SetParentID(folder->ID());
    OpenBelongFolder(at);
  }
  SetActive(at);
  return layer;
}

CMangaLayer* CMangaEngine::AddLayer32(int* index, bool useFolder, bool below) {
  return AddLayerPlaced(index, useFolder, below, layerType32);
}

CMangaLayer* CMangaEngine::AddLayer8(int* index, bool useFolder) {
  return AddLayerPlaced(index, useFolder, false, layerType8);
}

CMangaLayer* CMangaEngine::AddLayer1(int* index, bool useFolder) {
  return AddLayerPlaced(index, useFolder, false, layerType1);
}

CMangaLayer* CMangaEngine::AddLayerVector(int* index, bool useFolder) {
  return AddLayerPlaced(index, useFolder, false, layerTypeVector);
}

CMangaLayer* CMangaEngine::AddLayerText(int* index, bool useFolder) {
  return AddLayerPlaced(index, useFolder, false, layerTypeText);
}

CMangaLayer* CMangaEngine::AddLayerFolder(int* index, bool useFolder) {
  return AddLayerPlaced(index, useFolder, false, layerTypeFolder);
}

CMangaLayer* CMangaEngine::AddLayer(int i, const CMangaLayer* src) {
  if (src == nullptr) return nullptr;
  int at = 0;
  CMangaLayer* copy = InsertNewLayer(i >= -1 && i < m_layers.count() ? i + 1 : -1, &at);
  if (copy == nullptr) return nullptr;
  if (!copy->Copy(*src, this)) {
    // A copy short of pixels would pass for the layer: none at all.
    m_layers.erase(at);
    return nullptr;
  }
  return copy;
}

std::vector<int> CMangaEngine::FolderBlock(int i) const {
  std::vector<int> block = BelongLayers(i);
  block.push_back(i);
  return block;
}

bool CMangaEngine::SimpleDuplicate() const {
  const CMangaLayer* active = ActiveLayer();
  return active == nullptr || active->Type() != layerTypeFolder || BelongLayers(m_layers.current()).empty();
}

// The copies take the source IDs shifted by NextLayerID(), so a copy's parent
// is its source parent's ID shifted alike. Where a shifted ID would leave the
// range or not lie above every ID in use (IDs from files), the copies take
// the smallest free IDs instead and parents are renamed through the same map.
bool CMangaEngine::DuplicateBlock(const std::vector<int>& block) {
  std::vector<const CMangaLayer*> sources;
  for (int i : block) sources.push_back(m_layers[i]);
  const int folderIndex = block.back();

  const int64_t shift = NextLayerID();
  const int64_t largest = MaxLayerID();
  const bool shifted = std::all_of(sources.begin(), sources.end(), [&](const CMangaLayer* s) {
    const int64_t id = s->ID() + shift;
    return id > largest && id >= 0 && id <= INT32_MAX;
  });
  std::vector<int> newIds;
  if (shifted) {
    for (const CMangaLayer* s : sources) newIds.push_back(int(s->ID() + shift));
  } else {
    std::vector<bool> used(size_t(m_layers.count()) + sources.size(), false);
    for (int i = 0; i < m_layers.count(); ++i) {
      const int id = m_layers[i]->ID();
      if (id >= 0 && size_t(id) < used.size()) used[size_t(id)] = true;
    }
    int candidate = 0;
    for (size_t j = 0; j < sources.size(); ++j) {
      while (used[size_t(candidate)]) ++candidate;
      newIds.push_back(candidate++);
    }
  }
  const auto newIdOf = [&](int oldId) {
    for (size_t j = 0; j < sources.size(); ++j)
      if (sources[j]->ID() == oldId) return newIds[j];
    return oldId;
  };

  for (size_t j = 0; j < sources.size(); ++j) {
    CMangaLayer* copy = AddLayer(folderIndex + int(j), sources[j]);
    if (copy == nullptr) {
      // Out of memory (the caller made room): the copies made so far go,
      // and the table is as it was.
      for (size_t k = j; k > 0; --k) m_layers.erase(folderIndex + int(k));
      SetActive(folderIndex);
      return false;
    }
    copy->SetID(newIds[j]);
    // The folder's copy stays where the folder is; members follow their
    // parents' copies.
    if (j + 1 < sources.size() && copy->ParentID() != -1) copy->SetParentID(newIdOf(copy->ParentID()));
  }
  return true;
}

CMangaLayer* CMangaEngine::AddLayerCopy(int* index) {
  CMangaLayer* active = ActiveLayer();
  if (active == nullptr) return nullptr;
  const int a = m_layers.current();
  if (active->Type() == layerTypeFolder) {
    const std::vector<int> block = FolderBlock(a);
    if (block.size() > 1) {
      if (size_t(m_layers.count()) + block.size() > size_t(kMaxLayers)) return nullptr;
      DuplicateBlock(block);
      return nullptr;
    }
  }
  if (index != nullptr) *index = a + 1;
  if (m_layers.full()) return nullptr;
  const int id = NextLayerID();
  int at = 0;
  CMangaLayer* copy = InsertNewLayer(a + 1, &at);
  if (copy == nullptr) return nullptr;
  if (!copy->Copy(*active, this)) {
    // Out of memory: an empty or partial copy would pass for the layer.
    m_layers.erase(at);
    SetActive(a);
    return nullptr;
  }
  copy->SetID(id);
  copy->SetName(CopyName(active->Name()));
  if (index != nullptr) *index = at;
  SetActive(at);
  return copy;
}

CMangaLayer* CMangaEngine::AddLayerForPSD(TBpp32 color) {
  if (m_layers.full()) return nullptr;
  const int id = NextLayerID();
  int at = 0;
  CMangaLayer* layer = InsertNewLayer(0, &at);
  if (layer == nullptr) return nullptr;
  layer->Initialize(Width(), Height());
  layer->SetType(layerType1);
  CFillInfo<TBpp1> ink;
  ink.colour = TBpp1(1);
  layer->Image1().Fill(&ink, 0, 0, Width(), Height());
  layer->SetColor(color);
  layer->SetID(id);
  layer->SetName(L"BG");
  return layer;
}

CMangaSelect* CMangaEngine::AddSelect8(int* index) {
  CMangaSelect* select = m_selects.add(index);
  if (select != nullptr) select->SetOwner(this);
  return select;
}

void CMangaEngine::RemoveLayer(int i) {
  if (!m_layers.valid(i)) return;
  std::vector<int> doomed = FolderBlock(i);
  std::sort(doomed.begin(), doomed.end(), std::greater<>());
  for (int k : doomed) m_layers.erase(k);
  SetActive(m_layers.current());
}

}  // namespace neet
