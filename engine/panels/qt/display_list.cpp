/*
 * Keeps a snapshot of the screens' rectangles and tests points against it, so a screen added or
 * moved later goes unnoticed until ListUpDisplay runs again.
 */
#include "engine/panels/qt/display_list.h"

#include <QGuiApplication>
#include <QScreen>

namespace neet {

void CDisplayList::ListUpDisplay() {
  rects_.clear();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    AddDisplay(NRECT(g.x(), g.y(), g.width(), g.height()));
  }
}

void CDisplayList::AddDisplay(const NRECT& rect, void* /*device*/) { rects_.push_back(rect); }

bool CDisplayList::IsInsideDisplay(int x, int y) const {
  // An object whose list was not filled yet accepts every point too.
  if (rects_.empty()) return true;
  for (const NRECT& r : rects_) {
    if (r.Inside(x, y)) return true;
  }
  return false;
}

const NRECT* CDisplayList::Rect(int i) const { return i >= 0 && i < Num() ? &rects_[size_t(i)] : nullptr; }

void* CDisplayList::Device(int /*i*/) const { return nullptr; }

}  // namespace neet
