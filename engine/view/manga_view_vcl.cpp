/*
 * Hands the view state and both bars to the free scroll-bar functions; the neet:: prefix keeps
 * each method from calling itself.
 */
#include "engine/view/manga_view_vcl.h"

#include "engine/view/view_scroll_bars.h"

namespace neet {

void CMangaViewVcl::ResizeScrollBar() { neet::ResizeScrollBar(*info, hbar, vbar); }
void CMangaViewVcl::CorrectScrollBar() { neet::CorrectScrollBar(*info, hbar, vbar); }
void CMangaViewVcl::EffectScrollBar() { neet::EffectScrollBar(*info, hbar, vbar); }

}  // namespace neet
