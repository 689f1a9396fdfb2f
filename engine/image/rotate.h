#pragma once
// Turning images: quarter and half turns in place, and blits of a source
// turned by any angle, scaled and mirrored into a destination rectangle.
//
// Turns. image is turned in place; work is scratch of the same kind and is
// left holding a copy of the unturned image. A left turn is counter-clockwise:
// new pixel (X, Y) is old pixel (W − 1 − Y, X) of the old W × H image; a right
// turn reads (Y, H − 1 − X); a half turn (W − 1 − X, H − 1 − Y). Quarter turns
// exchange width and height. Tiled turns visit only existing tiles and never
// create a tile for a zero pixel. Progress: plain turns after each row
// (CallbackPercent), tiled turns after each tile row (CallbackStep); a false
// answer does not stop the turn. False when memory for the copy or the new
// size cannot be had: the image is then unchanged, or (when only the new size
// failed) restored from work as far as memory allows; work holds it either way.
//
// Rotated blits. For destination pixel (X, Y), with k = 1 / scale, mirror
// factors (px, py) (null: (1, 1)) and destination centre (mx, my):
//   dx = (X − mx) × px, dy = (Y − my) × py
//   source x = k (dx cos a − dy sin a) + cx + o
//   source y = k (dx sin a + dy cos a) + cy + o
// so the source point (cx, cy) lands on the destination's centre. Positions
// are stepped in 16.16 fixed point held in 64 bits (integer part the pixel,
// bits 8..15 the 8-bit fraction used as weight), so canvases of any size and
// offset map exactly. Every blit: a scale of 0, or a non-finite angle, scale
// or factor, draws nothing; a negative w (h) moves x (y) by w (h) and turns
// positive; the rectangle is clipped to the destination and only pixels
// inside it are touched. A step of more than 16384 source pixels per
// destination pixel (a scale below 1/16384) is cut to 16384.
//
//   BltRot32, BltRot32MT  centre (W / 2, H / 2) in doubles; o = 0 with
//       anti-aliasing, 0.5 without. Pixel (X, Y) is at origin + X × column
//       step + Y × row step, origin being pixel (0, 0) truncated to fixed
//       point. Nearest: copies the source pixel when inside. Anti-aliased:
//       only where the 2 × 2 block lies inside the source; equal neighbours
//       are copied as they are, others mixed by bilinear weights into an
//       opaque pixel (source alpha not weighed). Elsewhere the destination
//       pixel is left as it was. BltRot32MT draws the same pixels on 16
//       worker bands of rows (a band that cannot get a thread runs on the
//       calling thread).
//   BltRot         centre (W / 2, H / 2) in integers, o = 0.5; each row's
//       first pixel from the formula, then column steps. Anti-aliased:
//       PixelGetAA, written also when it gives 0 outside the source;
//       nearest: copied when inside, else left.
//   BltRotSlow     mapping as BltRot; every sample that is not 0 is blended
//       in by the destination-alpha blend (PixelSetDA) at full opacity
//       (monochrome: nearest only, sets the bit); tiles are created where
//       needed. Progress after each row (CallbackPercent); a false answer
//       does not stop it. *lost (tiled forms, when given) becomes true
//       where a tile could not be created: its samples are not stored.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/base/vector2.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Instances: CImage8 and CImage32 (RotRight also CImage1).
template <class Image>
bool Rot180(Image& image, Image& work, ProgressCallback callback);
template <class Image>
bool RotLeft(Image& image, Image& work, ProgressCallback callback);
template <class Image>
bool RotRight(Image& image, Image& work, ProgressCallback callback);

// Instances: CImageTile32, CImageTile8, CImageTile1.
template <class Tile>
bool Rot180Tile(Tile& image, Tile& work, ProgressCallback callback);
template <class Tile>
bool RotLeftTile(Tile& image, Tile& work, ProgressCallback callback);
template <class Tile>
bool RotRightTile(Tile& image, Tile& work, ProgressCallback callback);

// The job of one worker of BltRot32MT. index is the band (0 .. count − 1) of
// count bands; each worker reads only its own record.
struct TBltRot32ThreadInfo {
  int index = 0;
  int count = 1;
  CImage32* dst = nullptr;
  const CImage32* src = nullptr;
  double angle = 0;
  double scale = 1;
  bool aa = false;
  const CVector2<double>* factors = nullptr;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int cx = 0;
  int cy = 0;
};

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
              const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
// The whole destination.
void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
              const CVector2<double>* factors, int cx, int cy);
void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int cx, int cy);
// Draws the rows of band info->index of info->count of the clipped rectangle
// (band height ceil(clipped h / count)); arg points to a TBltRot32ThreadInfo.
void BltRot32ThreadProc(void* arg);

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);
void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool aa,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy);

void BltRotSlow(CImageViewWin32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback);
void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost = nullptr);
void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost = nullptr);
void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost = nullptr);

// Bilinear sample at the 16.16 position (fx, fy): the pixels (ix, iy),
// (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1) with ix = fx >> 16,
// iy = fy >> 16 (0 outside the image or in a missing tile), weighted
//   w00 = ((256 − fx') (255 − fy')) >> 8, w10 = ((fx' + 1) (255 − fy')) >> 8,
//   w01 = ((256 − fx') fy') >> 8,         w11 = 255 − w00 − w10 − w01
// with fx', fy' bits 8..15 of the positions. Colour: T = Σ alpha × w;
// alpha = T / 255 and each channel Σ channel × alpha × w / T (0 when T is 0).
// Grey: Σ value × w / 255. out is set to 0 first; false (out 0) when the
// block lies wholly outside (ix < −1, iy < −1, ix >= width, iy >= height).
bool PixelGetAA(const CImage32* image, int64_t fx, int64_t fy, TBpp32& out);
bool PixelGetAA(const CImage8* image, int64_t fx, int64_t fy, TBpp8& out);
bool PixelGetAA(const CImageTile32* image, int64_t fx, int64_t fy, TBpp32& out);
bool PixelGetAA(const CImageTile8* image, int64_t fx, int64_t fy, TBpp8& out);

}  // namespace neet
