/*
 * Looks up the document through the view on every call.
 */
#include "engine/edit/edit_hub.h"

#include "engine/view/manga_view.h"

namespace neet {

CMangaEngine* EditHub::Document() {
  CMangaView* view = View();
  return view ? view->engine : nullptr;
}

}  // namespace neet
