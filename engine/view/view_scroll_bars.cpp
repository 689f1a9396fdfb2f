/*
 * Converts between the view's scroll offset and the positions of two scroll bars. ResizeScrollBar
 * sets page, steps and range and then lets CorrectScrollBar place the bars; EffectScrollBar solves
 * the same formula for the offset. ScrollCentreRangeOf applies it to the end positions to find
 * which image points may be centred.
 */
#include "engine/view/view_scroll_bars.h"

#include "engine/base/arith.h"

namespace neet {

namespace {

constexpr int kLargeStep = 32;
constexpr int kSmallStep = 16;

// Bar position of a scroll offset along one axis: client size `client`,
// scaled document size `doc`.
int BarPosition(int client, double doc, double offset) {
  // A client of 800 and a scaled document of 1000 at offset 0 give 800 + 500 - 0 - 400 = 900. A
  // larger offset gives a smaller position.
  return TruncToInt32(client + doc * 0.5 - offset - client / 2);
}

// The centre points along one axis whose bar positions lie in [0, last]:
// BarPosition is K − offset with K = client − client / 2 + doc / 2, and
// SetViewCenter makes the offset (size / 2 − centre) · zoom.
void CentreRange(int client, int size, double zoom, double* lo, double* hi) {
  const double doc = size * zoom;
  const int last = platform::LastScrollPosition(0, TruncToInt32(2.0 * client + doc), client);
  // Position 0 means offset k and yields the low bound; position last yields the high one. Client
  // 800, size 1000 and zoom 1 give k = 900 and a low bound of 500 - 900 = -400.
  const double k = client - client / 2 + doc * 0.5;
  *lo = size * 0.5 - k / zoom;
  *hi = size * 0.5 - (k - last) / zoom;
}

}  // namespace

void ResizeScrollBar(const CMangaViewInfo& info, platform::ScrollBar* hbar, platform::ScrollBar* vbar) {
  if (!hbar || !vbar) return;
  const CMangaViewOwner& view = *info.view;
  const int w = view.ClientWidth(), h = view.ClientHeight();
  hbar->SetPage(w);
  vbar->SetPage(h);
  hbar->SetSteps(kSmallStep, kLargeStep);
  hbar->SetRange(0, TruncToInt32(2.0 * w + view.DocWidth() * info.zoom));
  vbar->SetSteps(kSmallStep, kLargeStep);
  vbar->SetRange(0, TruncToInt32(2.0 * h + view.DocHeight() * info.zoom));
  // Comes after SetRange because the positions are measured in the new range.
  CorrectScrollBar(info, hbar, vbar);
  if (!hbar->Visible()) hbar->SetVisible(true);
  if (!vbar->Visible()) vbar->SetVisible(true);
}

void CorrectScrollBar(const CMangaViewInfo& info, platform::ScrollBar* hbar, platform::ScrollBar* vbar) {
  if (!hbar || !vbar) return;
  const CMangaViewOwner& view = *info.view;
  const int hp = BarPosition(view.ClientWidth(), view.DocWidth() * info.zoom, info.viewX);
  const int vp = BarPosition(view.ClientHeight(), view.DocHeight() * info.zoom, info.viewY);
  if (hbar->Position() != hp) hbar->SetPosition(hp);
  if (vbar->Position() != vp) vbar->SetPosition(vp);
}

void EffectScrollBar(CMangaViewInfo& info, const platform::ScrollBar* hbar, const platform::ScrollBar* vbar) {
  if (!hbar || !vbar) return;
  const CMangaViewOwner& view = *info.view;
  const int w = view.ClientWidth(), h = view.ClientHeight();
  // The integer halves match BarPosition: a width of 801 uses 400 both ways, so odd sizes do not
  // shift the view.
  info.SetView(view.DocWidth() * info.zoom * 0.5 + w - hbar->Position() - w / 2,
               h + view.DocHeight() * info.zoom * 0.5 - vbar->Position() - h / 2);
}

ScrollCentreRange ScrollCentreRangeOf(const CMangaViewInfo& info) {
  const CMangaViewOwner& view = *info.view;
  ScrollCentreRange r;
  // CentreRange divides by the zoom. A zero, negative or NaN zoom leaves all bounds at 0.
  if (!(info.zoom > 0)) return r;
  CentreRange(view.ClientWidth(), view.DocWidth(), info.zoom, &r.minX, &r.maxX);
  CentreRange(view.ClientHeight(), view.DocHeight(), info.zoom, &r.minY, &r.maxY);
  return r;
}

}  // namespace neet
