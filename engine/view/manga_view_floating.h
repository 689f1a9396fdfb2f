#pragma once
// CMangaViewFloating: the floating pixels of a move or transform of one view.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaView;

class CMangaViewFloating {
 public:
  explicit CMangaViewFloating(CMangaView* owner) : view(owner) {}
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  // What the compositor reads while a move or transform is under way.
  bool MoveActive() const;
  bool TransformMode() const;
  bool TransformFree() const;
  double MovePartOfsX(bool constrain) const;
  double MovePartOfsY(bool constrain) const;
  double TransformOfsX() const;
  double TransformOfsY() const;
  double TransformRot() const;
  double TransformZoomX() const;
  double TransformZoomY() const;
  CVector2<double>* TransformV(int index);
  void GetTransformAnchor8(std::vector<CVector2<double>>& out) const;
  void StoreTransformV();
  // The lifted rectangle in document coordinates.
  NRECT FloatingRect() const;
  // Free transforms use the perspective mapping.
  bool Perspective() const;
  // The floating pixels at a mip level (0 the lifted image, 1 … 7 its
  // reductions); the 1-bit image exists at level 0 only, its reductions are
  // 8-bit. Null when there is none.
  CImageTile32* FloatingImage32(int level);
  CImageTile8* FloatingImage8(int level);
  CImageTile1* FloatingImage1();

  CMangaView* view;  // the owning view, not owned
};

}  // namespace neet
