#pragma once
// Brush tips of the bitmap, scatter and pattern kinds.
//
// CStrokeMaterial holds one tip twice: its colour picture `image` and its ink
// picture `density` (255 − luminance of the picture over white: transparent
// 0, black 255), each with seven halved levels so that a dab starts from a
// level not much larger than itself. A tip made from no picture is empty
// (0 × 0); drawing operations skip an empty tip.
//
// CStrokeMaterialMulti is the set of up to 32 tips of one brush. Slot 0
// always holds a tip (possibly empty); the filled slots are 0 .. Num() − 1
// when the set is filled in order.
#include <cstdint>
#include <memory>

#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/mipmap.h"

namespace neet {

class CStrokeMaterial {
 public:
  CStrokeMaterial();
  CStrokeMaterial(const CStrokeMaterial&) = delete;
  CStrokeMaterial& operator=(const CStrokeMaterial&) = delete;

  // Makes the tip a copy of the picture with its ink picture and both
  // mipmaps; a null or empty picture leaves an empty tip.
  void Set(const CImage32* src);
  // True while the tip has no picture (0 × 0).
  bool IsEmpty() const { return image.Width() <= 0 || image.Height() <= 0; }
  // The longer side of the picture in pixels (0 when empty).
  int MaxSide() const;

  CImage32 image;
  CMipmap<CImage32, 7, TBpp32> imageMip;  // levels 1..7 of image; level 0 is image
  CImage32 imageWork;                     // scratch: the turned and scaled colour tip of one stamp
  CImage8 density;
  CMipmap<CImage8, 7, TBpp8> densityMip;  // levels 1..7 of density
  CImage8 densityWork;                    // scratch: the turned and scaled ink tip of one stamp
  // The picture has a pixel that is not opaque.
  bool hasAlpha = false;
};

class CStrokeMaterialMulti {
 public:
  static constexpr int kSlots = 32;

  CStrokeMaterialMulti();
  CStrokeMaterialMulti(const CStrokeMaterialMulti&) = delete;
  CStrokeMaterialMulti& operator=(const CStrokeMaterialMulti&) = delete;

  // Deletes the tips of slots 1..31; slot 0 keeps its tip and picture.
  void Clear();
  // Non-null slots, 1..32.
  int Num() const;
  // A new tip made from the picture in slot i (the old one deleted); nothing
  // for i outside 0..31.
  void Set(const CImage32* src, int i);
  CStrokeMaterial* SM() const { return slots[0].get(); }
  // The tip's longest side relative to the longest side over all tips
  // (at least 1 pixel): 0..1; 1.0 for an index outside 0..31 or an empty slot.
  double GetZ(int i) const;
  // The tip of slot i (indices outside 0..31 and empty slots give slot 0)
  // with its relative size in *z.
  CStrokeMaterial* SafeSM(int i, double* z) const;
  // SafeSM(Rand() mod Num()).
  CStrokeMaterial* RandomSM(double* z) const;
  // SafeSM(order mod Num()), then order advances: the tips take turns in
  // slot order, continuing from stroke to stroke.
  CStrokeMaterial* OrderSM(double* z);

  std::unique_ptr<CStrokeMaterial> slots[kSlots];
  int32_t order = 0;
};

}  // namespace neet
