#pragma once
// Scroll bars of the owner-drawn lists: a list of rows (or a picture of some
// height) in a panel of a visible height. The bar's range runs from its
// minimum to the content's height and its page is the visible part. A
// content that fits disables the bar and scrolls it back to 0.
//
// The last legal position here is Max() − Page(), one below the last
// position the bar itself allows: the lists keep it so. Nothing is reported
// back to the owner: it redraws after fitting. A null bar does nothing.
#include "platform/os/scroll_bar.h"

namespace neet {

// rows × rowHeight pixels in visibleHeight: steps of a third of a row and a
// row, a page of visibleHeight + 1.
void FitScrollBar(platform::ScrollBar* bar, int rows, int rowHeight, int visibleHeight);
// total pixels in visibleHeight: steps of 16 and 32, a page of visibleHeight.
void FitScrollBar(platform::ScrollBar* bar, int visibleHeight, int total);
// The bar's page; 0 without a bar.
int ScrollBarNPage(const platform::ScrollBar* bar);
// An enabled bar's position pulled back to at most Max() − Page().
void ForceScrollBar(platform::ScrollBar* bar);
// An enabled bar moved to min(position, Max() − Page()); a disabled bar keeps
// its position.
void ForceSetScrollBar(platform::ScrollBar* bar, int position);
// Scrolls an enabled bar just far enough that the content pixels top ..
// top + height − 1 show in visibleHeight (as far as its last position
// allows); pixels already shown leave the bar where it is.
void ScrollIntoView(platform::ScrollBar* bar, int top, int height, int visibleHeight);

}  // namespace neet
