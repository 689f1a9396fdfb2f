#pragma once
// CMangaViewVcl: the view of a document window, a CMangaView that also
// keeps the window's two scroll bars in step with the scroll offset and
// zoom and turns the user's bar moves back into a scroll offset (the
// scroll-bar arithmetic is view_scroll_bars.h). The bars are not owned and
// stay null until the window hands them over; until then the three
// operations do nothing.
#include "engine/view/manga_view.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CMangaViewVcl : public CMangaView {
 public:
  CMangaViewVcl() = default;

  // Stores the window's bars (either may be null).
  void SetScrollBars(platform::ScrollBar* horizontal, platform::ScrollBar* vertical) {
    hbar = horizontal;
    vbar = vertical;
  }

  void InitScrollBar() override {}
  // After a resize or zoom change: page, range, steps and positions of both
  // bars, which are then shown.
  void ResizeScrollBar() override;
  // After the view scrolled by other means: both bars moved to the offset.
  void CorrectScrollBar() override;
  // After the user moved a bar: the scroll offset from both positions (no
  // redraw).
  void EffectScrollBar() override;

  platform::ScrollBar* hbar = nullptr;  // not owned
  platform::ScrollBar* vbar = nullptr;  // not owned
};

}  // namespace neet
