#pragma once
// CMangaViewFloating: the floating pixels of a move or transform of one view.
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

class CMangaView;

class CMangaViewFloating {
 public:
  explicit CMangaViewFloating(CMangaView* owner) : view(owner) {}
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  bool TransformMode() const;
  bool TransformFree() const;
  CVector2<double>* TransformV(int index);
  void GetTransformAnchor8(std::vector<CVector2<double>>& out) const;

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
