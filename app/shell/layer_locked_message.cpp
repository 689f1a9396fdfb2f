/*
 * Tests the active layer's lock for editing commands and reports a refusal.
 */
#include "app/shell/layer_locked_message.h"

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"

namespace {
constexpr int kMessageLayerLocked = 59;
}  // namespace

bool RefusedForLockedLayer(const neet::CMangaEngine& engine) {
  // False also covers having no active layer, so it does not prove there is one to edit.
  if (!engine.ActiveLayer() || !engine.LayerLocked(engine.ActiveIndex())) return false;
  neet::ShowDialog(nullptr, neet::S(neet::TMangaString(kMessageLayerLocked)), neet::DT_EXCLAMATION, neet::DB_OK);
  return true;
}
