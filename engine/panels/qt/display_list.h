#pragma once
// CDisplayList: the rectangles of the connected screens in virtual-desktop
// coordinates (x, y, width, height), to check that a restored window lies on
// one of them. Where the window system gives no positions (Wayland) every
// screen sits at (0, 0).
#include <vector>

#include "engine/image/rect.h"

namespace neet {

class CDisplayList {
 public:
  // Lists the screens anew.
  void ListUpDisplay();
  void AddDisplay(const NRECT& rect, void* device = nullptr);
  // True when some screen holds (x, y), or when there is no screen at all.
  bool IsInsideDisplay(int x, int y) const;
  // Null outside 0..Num() − 1.
  const NRECT* Rect(int i) const;
  // There are no screen device contexts here: always null.
  void* Device(int i) const;
  int Num() const { return int(rects_.size()); }

 private:
  std::vector<NRECT> rects_;
};

}  // namespace neet
