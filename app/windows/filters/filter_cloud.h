#pragma once
// The cloud and sand patterns: seeded value noise between the foreground and
// background colours drawn into the active 32- or 8-bit layer, within the
// selection when there is one. The only Filter-menu item without a dialog.

// Pattern kinds of FilterCloudExecute.
enum : int { kPatternCloud = 0, kPatternSand = 1 };

// Works this large (width × height, of the selection's bounding box or the
// layer) ask before drawing.
inline constexpr long long kCloudAskPixels = 2048LL * 2048LL;

// Draws the pattern as one undo step "Filter (Cloud)", seeded by the tick so
// every run differs; does nothing when another long operation holds the edit
// lock, the layer cannot be edited, or the large-work question is declined.
void FilterCloudExecute(int kind);
