#pragma once
// The two scroll bars of a document window kept in step with its view.
//
// The bars count client pixels: a bar's range is [0, 2·W + doc·z] with a
// page of W (W the client width, doc the document width and z the zoom; the
// heights for the vertical bar), so the document can be scrolled until its
// edge meets the far side of the client area. With the document centred
// (scroll offset 0) a bar sits in the middle of its positions. The bars show
// the view's scroll offset as it is, along the rotated image axes: rotation
// and mirror do not enter.
//
// Each operation does nothing while either bar is null.
#include "engine/view/manga_view_info.h"
#include "platform/os/scroll_bar.h"

namespace neet {

// After a resize or zoom change: page, range and steps of both bars, their
// positions (CorrectScrollBar), and both made visible.
void ResizeScrollBar(const CMangaViewInfo& info, platform::ScrollBar* hbar, platform::ScrollBar* vbar);
// After the view scrolled by other means: each bar moved to the position of
// the scroll offset, where it is not there already.
void CorrectScrollBar(const CMangaViewInfo& info, platform::ScrollBar* hbar, platform::ScrollBar* vbar);
// After the user moved a bar: the scroll offset taken from both positions,
// the exact inverse of CorrectScrollBar (no redraw).
void EffectScrollBar(CMangaViewInfo& info, const platform::ScrollBar* hbar, const platform::ScrollBar* vbar);

// The image points that may lie at the client's centre (the view centred on
// them with SetViewCenter) while both bars stay within their positions, in
// image pixels, bounds included. A drag that centres the view on a point
// stops here: past it the bars would stand at their ends while the view
// went on, and the next touch of a bar would throw the view back.
struct ScrollCentreRange {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};
ScrollCentreRange ScrollCentreRangeOf(const CMangaViewInfo& info);

}  // namespace neet
