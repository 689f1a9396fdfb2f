#pragma once
// A stroke or a drag ends on the layer it started on even when a key made
// another layer active under it (a layer added above it is current before
// SetActive tells anyone): the edits that commit it work on the active
// layer, so its layer is made the document's current entry for them and the
// user's choice comes back afterwards. The table's current index is set
// directly, so nothing that follows an active-layer change (backup copies,
// listeners) runs for the short switch.
#include "engine/document/manga_engine.h"

namespace neet {

class CurrentLayerScope {
 public:
  CurrentLayerScope(CMangaEngine* doc, const CMangaLayer* layer) {
    if (!doc || !layer) return;
    CMangaEngine::LayerTable& table = doc->Layers();
    for (int i = 0; i < table.count(); ++i) {
      if (table.at(i) != layer) continue;
      m_table = &table;
      m_saved = table.current();
      table.set_current(i);
      return;
    }
    m_found = false;
  }
  ~CurrentLayerScope() {
    if (m_table) m_table->set_current(m_saved);
  }
  CurrentLayerScope(const CurrentLayerScope&) = delete;
  CurrentLayerScope& operator=(const CurrentLayerScope&) = delete;
  // False when the layer has left the table (nothing of it can be recorded
  // or put back); with no layer given (a stroke on the selection mask) the
  // active one stays and this is true.
  bool Found() const { return m_found; }

 private:
  CMangaEngine::LayerTable* m_table = nullptr;
  int m_saved = 0;
  bool m_found = true;
};

}  // namespace neet
