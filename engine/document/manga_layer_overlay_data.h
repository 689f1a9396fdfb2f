#pragma once
// One material of a layer (CMangaLayerOverlayData): a picture placed freely
// on the layer, or a frame outline (a rectangle or a polygon drawn as a band
// of a given width), and the placement record that carries a material's
// placement into the list (CMangaLayerOverlayProp).
//
// Coordinates are canvas pixels, rotations radians. A placed image of w × h
// is centred at (x, y): its local point (u, v), relative to the image centre,
// lands at (x + u' cos rot − v' sin rot, y + u' sin rot + v' cos rot) with
// u' = u × mulx and v' = v × muly (scaled, then rotated, then moved).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/mipmap.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

// What every caller starts from; the fields a material needs replace these.
struct CMangaLayerOverlayProp {
  double x = 0;  // placed image: centre
  double y = 0;
  double mulx = 1.0;  // placed image: scale
  double muly = 1.0;
  double rot = 0;  // placed image: rotation about its centre
  double x0 = 0;   // frame rectangle: corners
  double y0 = 0;
  double x1 = 100;
  double y1 = 100;
  std::vector<CVector2<double>> points;  // frame polygon: corners
  TBpp32 color{0, 0, 0, 255};            // frame colour
  int32_t fw = 1;                        // frame width in pixels
};

// A material's placement is its CMangaLayerOverlayProp part.
class CMangaLayerOverlayData : public CMangaLayerOverlayProp {
 public:
  enum TKind : int32_t { kindImage = 0, kindFrameRect = 1, kindFramePoly = 2 };
  static constexpr int kLevels = 7;

  // A placed image without pixels, at the record's defaults.
  CMangaLayerOverlayData();
  CMangaLayerOverlayData(const CMangaLayerOverlayData&) = delete;
  CMangaLayerOverlayData& operator=(const CMangaLayerOverlayData&) = delete;

  // The picture at its own size (placed images; empty for frames) and its
  // mipmap: Level(k), k = 1 .. 7, is the picture halved k times.
  CImageTile32 image;
  CMipmapTile<CImageTile32, kLevels> mipmap;
  int32_t kind = kindImage;

  // Copies every placement field of the record (not the kind).
  void SetPlacement(const CMangaLayerOverlayProp& prop) { static_cast<CMangaLayerOverlayProp&>(*this) = prop; }
  // Copies the kind and the placement of another material, not its pixels.
  void CopyPlacement(const CMangaLayerOverlayData& other) {
    SetPlacement(other);
    kind = other.kind;
  }
  // Rebuilds every mipmap level from the picture (sizes included).
  void UpdateMipmap();

  // The four corners in order round the outline: a placed image's corners
  // from its top-left, clockwise before rotation; a rectangle's (x0, y0),
  // (x1, y0), (x1, y1), (x0, y1); all (0, 0) for a polygon.
  void GetCoordinate(CVector2<double>* p0, CVector2<double>* p1, CVector2<double>* p2, CVector2<double>* p3) const;
  // The eight handles clockwise from the top-left: corners and edge middles
  // alternating. Empty for a polygon.
  std::vector<CVector2<double>> GetCoordinate8() const;
  // The mean of the four corners, or of a polygon's points ((0, 0) without
  // points).
  CVector2<double> GetCenterCoordinate() const;
  // The corner (or polygon point) with the largest y, the earlier one on
  // ties: where the rotation handle goes. (0, 0) for a polygon without points.
  CVector2<double> GetBottomCoordinate() const;

  // The scales that would bring the picture's half size to the point:
  // |px − x| / (w / 2) and |py − y| / (h / 2). False, outputs kept, for a
  // material without pixels.
  bool GetMul(double px, double py, double* mx, double* my) const;
  // The picture's pixel under a canvas point, by the inverse placement
  // (each offset truncated toward zero, then shifted by w / 2 and h / 2 in
  // integers). 0 outside the picture, in a missing tile, for a zero or
  // non-finite scale or rotation, and for frames.
  TBpp32 GetPixel(int px, int py) const;
  // True when the point lies in the outline (the four corners, or the
  // polygon), edges included, for either winding; exact for convex
  // outlines. False for a polygon of fewer than 3 points and for an outline
  // without area.
  bool IsInside(int px, int py) const;
  // Frame rectangle: x0 <= x1 and y0 <= y1, then all four rounded; frame
  // polygon: every point rounded. Halves round away from zero. Placed images
  // stay.
  void Align();

  void SetImagePos(double x_, double y_, double mulx_, double muly_, double rot_);
  void SetFrameRectPos(double x0_, double y0_, double x1_, double y1_, int fw_);
  void SetFramePolyPos(const std::vector<CVector2<double>>& points_, int fw_);
  // The pixel a placed image is drawn about: its centre, floored. False for
  // a centre no canvas reaches (beyond a billion pixels, room left for half
  // a picture's side).
  bool DrawnCentre(int& ix, int& iy) const;
  // Scale 1 in both directions and no rotation: drawn by a plain blit.
  bool IsNormal() const { return mulx == 1.0 && muly == 1.0 && rot == 0.0; }
  // 65536 bytes per allocated tile of the picture and of its levels.
  size_t Size() const;
};

// Allocated tiles of a 32-bit tiled image.
int AllocatedTiles(const CImageTile32& image);

}  // namespace neet
