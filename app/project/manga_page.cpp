/*
 * Builds a page with its source thumbnail freed, and resets a used one to blank with a 1 × 1
 * thumbnail.
 */
#include "app/project/manga_page.h"

namespace neet {

CMangaPage::CMangaPage() { sourceThumb.Free(); }

void CMangaPage::Clear() {
  filename.clear();
  thumb.Resize(1, 1);
  thumb.Fill(TBpp32{});
  spread = false;
  nombreDisabled = false;
  nombrePos = -1;
  ResetNombreAdjust();
  docWidth = 1;
  docHeight = 1;
  docDpi = 600;
  hasTemplate = false;
}

}  // namespace neet
