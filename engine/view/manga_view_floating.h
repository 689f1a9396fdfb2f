#pragma once
// CMangaViewFloating: the floating pixels of a move or transform of one view.
//
// Lifting copies the pixels of the active layer inside a rectangle (document
// coordinates) into a floating image of the layer's depth whose origin is
// the rectangle's top-left corner, keeps an untouched backup of them (taken
// before the selection masks the floating image) so that the layer can be
// put back exactly, and builds seven reduced levels of the floating image
// for drawing at any zoom. A lifted folder is flattened into the 32-bit
// floating image; with cut, a copy of every member's image is kept for
// restoring.
//
// Pending state: a move is an accumulated drag offset (moveX, moveY) in
// document pixels; a transform is an offset, a rotation in radians kept in
// [0, 2π), two scale factors and, for a free transform, four corners (top-
// left, top-right, bottom-right, bottom-left of the untransformed rectangle)
// in document coordinates. The input hub writes the transform fields
// directly while a handle is dragged.
//
// Nothing here writes undo records or commits a transform; the edits do,
// calling RestoreFloating first. UI thread only; the compositor's workers
// read the floating images and their levels while the UI thread waits.
#include <memory>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/mipmap.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaView;
class CMangaLayer;
class CMangaSelect;

class CMangaViewFloating {
 public:
  using Mipmap32 = CMipmapTile<CImageTile32, 7>;
  using Mipmap8 = CMipmapTile<CImageTile8, 7>;
  using Mipmap1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;

  explicit CMangaViewFloating(CMangaView* owner);
  ~CMangaViewFloating();
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  // Lifts the pixels of the layer: the tight box of the selection's pixels
  // (or, without selection tiles, of the layer's content), with pad grown by
  // one pixel and aligned to 2. With cut the source pixels are erased from
  // the layer. Vector and text layers are not lifted.
  void CreateFloating(CMangaLayer* layer, CMangaSelect* select, bool cut, bool pad);
  // Puts the lifted pixels back exactly as they were before the lift; a
  // folder's members are found by their IDs. The floating data stays.
  void RestoreFloating(CMangaLayer* layer);
  // Forgets the lifted pixels and leaves move and transform; the geometry
  // keeps its values until the next lift.
  void ClearFloatingData();

  // ---- Moving a selected part. Without an active layer these do nothing.
  // While a move or a transform is pending nothing is lifted again: the
  // layer has already lost the lifted pixels, and a second lift would
  // take its backup from the cut layer.
  void BeginMovePart(bool cut);
  void AddMovePartOfs(double dx, double dy) {
    moveX += dx;
    moveY += dy;
  }
  // The drag offset; with constrain the smaller axis reads 0 (equal
  // magnitudes keep both).
  double MovePartOfsX(bool constrain) const;
  double MovePartOfsY(bool constrain) const;
  // The layer area (layer coordinates) a move touches: source and
  // destination with cut, else the destination, grown by 2.
  NRECT RangeMovePart(const CMangaLayer* layer, bool constrain) const;
  // Writes the moved pixels into the active layer (which the caller has
  // restored) at the offset rounded by floor(v + 0.5), Shift constraining
  // it, then forgets the floating data.
  void EndMovePart();
  void CancelMovePart();

  // ---- Transform. Without an active layer, or while a move or transform
  // is pending, these do nothing.
  void BeginTransform();
  void BeginTransformFree();
  void EndTransform() { ClearFloatingData(); }
  // True when the transform changes anything (exact comparisons).
  bool TransformEnabled() const;
  bool TransformMode() const { return transformMode; }
  bool TransformFree() const { return freeTransform; }
  double TransformOfsX() const { return ofsX; }
  double TransformOfsY() const { return ofsY; }
  double TransformRot() const { return rot; }
  double TransformZoomX() const { return zoomX; }
  double TransformZoomY() const { return zoomY; }
  // Corner 0 … 3 (the caller keeps the index in range).
  CVector2<double>* TransformV(int i) { return &corners[i]; }
  // The corners from rectangle, offset, rotation and zoom; the half sizes
  // are truncated to whole pixels.
  void StoreTransformV();
  void TransformVCenter(double* x, double* y) const;
  void TransformVRotate(double cx, double cy, double angle);
  // One correction each way into [0, 2π).
  void SetTransformRot(double angle);
  // Mean diagonal of the corners over the rectangle's diagonal; 1 when
  // either is 0.
  double TransformFreeZoom() const;
  // The eight handles clockwise from the top-left, corners and edge middles.
  void GetTransformAnchor8(std::vector<CVector2<double>>& out) const;
  void GetTransformAnchor4(std::vector<CVector2<double>>& out) const;

  // What the compositor reads.
  bool MoveActive() const { return moveActive; }
  NRECT FloatingRect() const { return rect; }
  bool Perspective() const { return perspective; }
  // The floating pixels at a mip level (0 the lifted image, 1 … 7 its
  // reductions); a 1-bit image exists at level 0 only, its reductions are
  // 8-bit. Null when there is none.
  CImageTile32* FloatingImage32(int level) { return level == 0 ? &floating32 : reduced32.Level(level); }
  CImageTile8* FloatingImage8(int level) {
    if (level == 0) return &floating8;
    return floating1.Width() > 0 ? reduced1.Level(level) : reduced8.Level(level);
  }
  CImageTile1* FloatingImage1() { return &floating1; }

  CMangaView* view;  // the owning view, not owned

  bool moveActive = false;
  bool transformMode = false;
  NRECT rect;  // the lifted rectangle, document coordinates
  bool cut = false;
  double ofsX = 0;
  double ofsY = 0;
  double rot = 0;
  double zoomX = 1;
  double zoomY = 1;
  bool freeTransform = false;
  // Free transforms use the perspective mapping of the corners.
  bool perspective = true;
  CVector2<double> corners[4];
  // The lifted pixels before masking; only the layer's depth is filled.
  CImageTile32 backup32;
  CImageTile8 backup8;
  CImageTile1 backup1;
  // A lifted folder with cut: one copy per member (image of its depth, kind
  // and ID), the folder itself last.
  std::vector<std::unique_ptr<CMangaLayer>> folderCopies;
  // The lifted pixels masked by the selection; origin at rect's corner.
  CImageTile32 floating32;
  CImageTile8 floating8;
  CImageTile1 floating1;
  Mipmap32 reduced32;
  Mipmap8 reduced8;
  Mipmap1 reduced1;
  // rect's corner in the layer's own coordinates.
  int liftX = 0;
  int liftY = 0;
  double moveX = 0;
  double moveY = 0;

 private:
  CMangaLayer* ActiveLayer() const;
  CMangaSelect* ActiveSelect() const;
  // Lifts the active layer with cut and pad, then enters transform mode.
  bool StartTransform();
  // Erases the lifted source from a layer of one depth: the selected pixels
  // when the selection has tiles, else the lifted rectangle.
  void EraseSource(CMangaLayer* layer, CMangaSelect* select, bool selected);
};

}  // namespace neet
