#pragma once
// Resampling a whole source image onto a whole destination image of another
// size: thumbnails, previews, page images and the resampling of layers.
//
// The mapping always relates the whole source to the whole destination:
// rx = source width / destination width and ry likewise (doubles), stepped in
// 16.16 fixed point held in 64-bit integers, so sources and destinations of
// any int size map exactly. Destination column j covers the source span
// [j × rx, (j + 1) × rx); rows likewise. The rectangle (x, y, w, h) only
// limits which destination pixels are written; it is clipped to the
// destination and pixels outside it are never touched. Neither image is
// resized.
//
// Reads: a plain source reads 0 outside itself; a tiled source reads 0
// outside its size and in missing tiles. Writes: a plain destination takes
// every computed pixel; a tiled destination creates a tile only for a
// segment that receives a non-zero value, so a transparent result leaves an
// empty layer empty. Colour pixels have straight alpha; a colour result of
// alpha 0 is written as 0 in all four bytes.
//
// The requested kind is used only while rx > 0.5 and ry > 0.5; any
// enlargement by a factor of 2 or more in either direction is resampled by
// nearest neighbour. Progress is reported after each destination row of the
// clipped rectangle (CallbackPercent: row index, row count); a false answer
// does not stop the stretch.
//
// Result: true, also for an empty rectangle; false for a null image, when
// working memory cannot be had (nothing is written then), or when a tiled
// destination found no memory for a tile it had to create (the rows written
// until then stay).
//
// Instances (destination, source):
//   Stretch32    CImage32 ← CImage32, CImageViewWin32 ← CImageViewWin32,
//                CImageTile32 ← CImageTile32, CImage32 ← CImageTile32
//   Stretch8     CImageTile8 ← CImageTile8, CImage8 ← CImageTile8
//   Stretch1to8  CImage8 ← CImageTile1 (a set pixel counts 255)
//   Stretch1     CImageTile1 ← CImageTile1 (nearest neighbour only)
#include "engine/base/progress.h"

namespace neet {

enum TStretchType : int {
  // The source pixel (j × rx, i × ry), copied unchanged.
  stretchNearest = 0,
  // Area average with 8-bit coverage weights: every source pixel under the
  // destination pixel counts by the part of it that is covered (255 whole);
  // colour is weighted by alpha. Sums are 64-bit, so any reduction is exact.
  stretchAverage = 1,
  // No algorithm of its own: resampled as stretchAverage, as is any value
  // other than 0, 1 and 3.
  stretchReserved = 2,
  // Six samples, three across (offsets 0, rx / 3, 2 rx / 3) on two rows
  // (offsets 0, ry / 2); colour weighted by alpha.
  stretchSixPoint = 3,
};

template <class Dst, class Src>
bool Stretch32(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback);
template <class Dst, class Src>
bool Stretch8(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback);
template <class Dst, class Src>
bool Stretch1to8(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback);
template <class Dst, class Src>
bool Stretch1(Dst* dst, const Src* src, int x, int y, int w, int h, ProgressCallback callback);

}  // namespace neet
