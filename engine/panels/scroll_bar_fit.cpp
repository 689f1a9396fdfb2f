/*
 * Turns content and visible heights into a scroll bar's range, steps, page and enabled state, and
 * moves its position within what the page leaves. The fitting functions go through Fit or Empty,
 * and the moving ones do nothing on a disabled bar. Fit itself sets no position, so ForceScrollBar
 * has to follow when content shrinks.
 */
#include "engine/panels/scroll_bar_fit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace neet {
namespace {

int Saturate(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

int LastListPosition(const platform::ScrollBar& bar) { return Saturate(int64_t(bar.Max()) - bar.Page()); }

// Shows total pixels of content with the given steps and page.
void Fit(platform::ScrollBar& bar, int64_t total, int small, int large, int64_t page) {
  bar.SetRange(bar.Min(), Saturate(total));
  bar.SetSteps(small, large);
  bar.SetPage(Saturate(page));
  if (!bar.Enabled()) bar.SetEnabled(true);
}

void Empty(platform::ScrollBar& bar) {
  bar.SetPosition(0);
  if (bar.Enabled()) bar.SetEnabled(false);
}

}  // namespace

void FitScrollBar(platform::ScrollBar* bar, int rows, int rowHeight, int visibleHeight) {
  if (!bar) return;
  const int64_t total = int64_t(rows) * rowHeight;
  if (total > visibleHeight) {
    // Ten rows of 25 in 100 pixels give a range end of 250, steps of 8 and 25 and a page of 101.
    Fit(*bar, total, rowHeight / 3, rowHeight, int64_t(visibleHeight) + 1);
  } else {
    Empty(*bar);
  }
}

void FitScrollBar(platform::ScrollBar* bar, int visibleHeight, int total) {
  if (!bar) return;
  if (total > visibleHeight) {
    Fit(*bar, total, 16, 32, visibleHeight);
  } else {
    Empty(*bar);
  }
}

int ScrollBarNPage(const platform::ScrollBar* bar) { return bar ? bar->Page() : 0; }

void ForceScrollBar(platform::ScrollBar* bar) {
  if (!bar || !bar->Enabled()) return;
  const int limit = LastListPosition(*bar);
  if (bar->Position() > limit) bar->SetPosition(limit);
}

void ForceSetScrollBar(platform::ScrollBar* bar, int position) {
  if (!bar || !bar->Enabled()) return;
  bar->SetPosition(std::min(position, LastListPosition(*bar)));
}

void ScrollIntoView(platform::ScrollBar* bar, int top, int height, int visibleHeight) {
  if (!bar || !bar->Enabled()) return;
  const int64_t shown = bar->Position();
  // The top edge is tested first. With 100 visible at position 50, a row at 200 of height 25 ends
  // at 225, past 150, so the bar is sent to 125.
  if (top < shown)
    ForceSetScrollBar(bar, top);
  else if (int64_t(top) + height > shown + visibleHeight)
    ForceSetScrollBar(bar, Saturate(int64_t(top) + height - visibleHeight));
}

}  // namespace neet
