// The document's operations over the vector objects of its vector layers.
#include "engine/document/manga_engine.h"

namespace neet {

namespace {

// Calls visit(object) for every object of every vector layer.
template <class Table, class Visit>
void ForEachObject(const Table& layers, Visit&& visit) {
  // Both counts are read again at each step, and an object removed by visit would make the next
  // one be skipped, so visitors only read objects or set their fields.
  for (int i = 0; i < layers.count(); ++i) {
    CMangaLayer* layer = layers[i];
    if (!layer->TypeVector()) continue;
    const CMangaLayer::VectorList& objects = layer->Vectors();
    for (int j = 0; j < objects.count(); ++j) visit(*layer, *objects[j]);
  }
}

}  // namespace

// Returns null for a null layer, for a layer of another type, and when the list gives no object.
// The parent is set only once add has returned an object.
CMangaVector* CMangaEngine::AddVector(CMangaLayer* layer, int pos) {
  if (layer == nullptr || !layer->TypeVector()) return nullptr;
  CMangaVector* object = layer->Vectors().add(pos);
  if (object != nullptr) object->SetParent(this);
  return object;
}

CMangaVector* CMangaEngine::VectorAt(int i, int j) const {
  const CMangaLayer* layer = LayerAt(i);
  return layer != nullptr ? layer->Vectors().at(j) : nullptr;
}

CMangaLayer::VectorList* CMangaEngine::ActiveVectors() const {
  CMangaLayer* layer = ActiveLayer();
  return layer != nullptr && layer->TypeVector() ? &layer->Vectors() : nullptr;
}

// Both flags must be set: three visible objects in a hidden layer add 0. The layer is asked
// through Visible(), not through LayerVisible(i) as in UsedColor.
int CMangaEngine::VisibleVectorObjectNum() const {
  int n = 0;
  ForEachObject(m_layers, [&n](const CMangaLayer& layer, const CMangaVector& object) {
    if (layer.Visible() && object.prop.visible) ++n;
  });
  return n;
}

// Hidden layers and hidden objects count too, unlike in VisibleVectorObjectNum.
int CMangaEngine::ComicTemplateNum() const {
  int n = 0;
  ForEachObject(m_layers, [&n](const CMangaLayer&, const CMangaVector& object) {
    if (object.prop.type == vectorTypeComic) ++n;
  });
  return n;
}

void CMangaEngine::InitCutState() {
  ForEachObject(m_layers, [](const CMangaLayer&, CMangaVector& object) { object.prop.cut = false; });
}

}  // namespace neet
