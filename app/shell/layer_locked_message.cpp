#include "app/shell/layer_locked_message.h"

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"

namespace {
constexpr int kMessageLayerLocked = 59;
}  // namespace

void ShowLayerLocked() {
  neet::ShowDialog(nullptr, neet::S(neet::TMangaString(kMessageLayerLocked)), neet::DT_EXCLAMATION, neet::DB_OK);
}
