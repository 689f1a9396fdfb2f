#pragma once
// Blits between plain images (CImage32, CImage8, CImage1), window-bound
// images (CImageViewWin32) and tiled images (tiled_image.h). Each clips the
// request to both images (false when nothing remains, true otherwise, also
// when every row was passed over), walks the rectangle row by row, brings
// tiled rows into line caches, runs the span function of span_blit.h on the
// row and writes tiled destination rows back. Two blits read tiles in place
// instead: BltP, and BltTT between two images whose tile grids line up (the
// offsets between source and destination multiples of the tile size), which
// runs tile by tile: the order in which pixels are written differs, the
// pixels written do not.
//
// Arguments: the request, the destination, the destination position, the
// source, the source position and the size. Of the request the blits read the
// type, the offset flag (BltStrP) and the slot, and BltP extends the changed
// area; the span functions read the rest.
//
// Skipping: a source row whose tiles are all missing holds only zeros; where
// SkipableOp(type) is true such a row cannot change the destination and is
// not read.
//
// Line caches come from the calling thread (CImageTile::LineCache), so
// workers blitting disjoint rows of one destination need nothing of their
// own; a blit whose line cache cannot be had draws nothing and returns
// false. Tiles are created by CachePop as rows are written, so workers must
// write into tiles created beforehand (CImageTile::TileAllocPosRect).
//
// Source and destination may be one image (also overlapping): the source row
// is then taken through a temporary row, and rows run in the order that reads
// every source row before it is overwritten.
//
// Stretched blits use 16.16 fixed-point source positions in int along a row
// (CBltStrWalk), so the columns they read must lie below 32768; others are
// refused (false).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/image/blt_info.h"
#include "engine/image/span_blit.h"
#include "engine/image/span_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

namespace tile_detail {

template <class Dst, class Src>
bool ClipToBoth(const Dst& dst, const Src& src, TClipBltInfo& clip) {
  TClipSize sourceSize{src.Width(), src.Height()};
  TClipSize destinationSize{dst.Width(), dst.Height()};
  return ClipBltInfo(&sourceSize, &destinationSize, &clip);
}

inline bool SameImage(const void* a, const void* b) { return a == b; }


// Bytes of one row of a plain image or of a tiled image's line cache.
template <class Image>
size_t RowBytes(const Image& image) {
  if constexpr (TiledImage<Image>)
    return size_t(image.TilesAcross() + 1) * Image::kRowBytes;
  else
    return size_t(image.LineBytes());
}

}  // namespace tile_detail

// Tiled source onto a plain or window-bound image. Extends info->changed by
// the points (dx, row) and (dx + width + 1, row) of every row it writes.
template <class Dst, TiledImage Src>
bool BltP(CBltInfo<typename Dst::Pixel>* info, Dst* dst, int dx, int dy, Src& src, int sx, int sy, int width,
          int height) {
  if (!info || !dst) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(*dst, src, c)) return false;
  // Straight from the source tiles, without a line cache; row by row, since
  // the rows of a plain destination lie a whole image width apart.
  using SrcPixel = typename Src::PixelType;
  constexpr int kShift = std::countr_zero(unsigned(Src::kTileSize));
  constexpr int kMask = Src::kTileSize - 1;
  alignas(64) static constexpr uint8_t kZeroRow[Src::kRowBytes] = {};
  const bool skippable = SkipableOp(info->type);
  for (int i = 0; i < c.h; ++i) {
    const int row = c.dy + i;
    const int s = c.sy + i;
    if (skippable && !src.IsLineAllocated(c.sx, s, c.w)) continue;
    auto* dstRow = dst->PixelAddress(0, row);
    for (int x = c.sx, end = c.sx + c.w; x < end;) {
      const int n = std::min(end, ((x >> kShift) + 1) * Src::kTileSize) - x;
      const auto* tile = src.TileGet(x >> kShift, s >> kShift);
      if (tile || !skippable)
        neet::Blt(info, tile ? tile_detail::TileRow<Src>(tile, s & kMask) : reinterpret_cast<const SrcPixel*>(kZeroRow),
                  x & kMask, dstRow, x - c.sx + c.dx, n);
      x += n;
    }
    info->changed.Add(c.dx, row);
    info->changed.Add(c.dx + c.w + 1, row);
  }
  return true;
}

// Tiled or plain source onto a plain or window-bound 32-bit image through the
// destination's row access. Rows without source tiles are passed over only
// for bltNormal and bltNormalDA.
template <class Dst, class Src>
bool BltAnyway(CBltInfo<typename Dst::Pixel>* info, Dst& dst, int dx, int dy, Src& src, int sx, int sy, int width,
               int height) {
  if (!info) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(dst, src, c)) return false;
  const bool same = tile_detail::SameImage(&dst, &src);
  tile_detail::RowCopy temp;
  if (!temp.Prepare(same, tile_detail::RowBytes(src))) return false;
  [[maybe_unused]] typename Src::Pixel* line = nullptr;
  const tile_detail::RowLineFor<Src> srcLine(src);
  if constexpr (TiledImage<Src>) {
    line = srcLine.Row();
    if (!line) return false;
  }
  const bool bottomUp = same && c.dy > c.sy;
  for (int i = 0; i < c.h; ++i) {
    const int k = tile_detail::RowIndex(i, c.h, bottomUp);
    const int row = c.dy + k;
    const int s = c.sy + k;
    const typename Src::Pixel* srcRow;
    if constexpr (TiledImage<Src>) {
      if ((info->type == bltNormal || info->type == bltNormalDA) && !src.IsLineAllocated(c.sx, s, c.w)) continue;
      srcRow = src.CachePush(line, c.sx, s, c.w);
    } else {
      srcRow = temp.Take(src.CachePush(c.sx, s, c.w));
    }
    typename Dst::Pixel* dstRow = dst.CachePush(c.dx, row, c.w);
    if (!srcRow || !dstRow) continue;
    neet::Blt(info, srcRow, c.sx, dstRow, c.dx, c.w);
    dst.CachePop(dstRow, c.dx, row, c.w);
  }
  return true;
}

// Plain source onto a tiled image through its own line cache; every clipped
// row is written. Tiles are created only for non-zero segments; *lost, when
// given, becomes true where such a segment found no memory for its tile (or
// the line cache could not be had), so that a caller building a result it
// keeps can tell a whole image from one with holes.
template <TiledImage Dst, class Src>
bool BltT(CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, const Src* src, int sx, int sy,
          int width, int height, bool* lost = nullptr) {
  if (!info || !src) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(dst, *src, c)) return false;
  const typename Dst::LineCache line(dst);
  typename Dst::PixelType* cache = line.Row();
  if (!cache) {
    if (lost) *lost = true;
    return false;
  }
  for (int i = 0; i < c.h; ++i) {
    const int row = c.dy + i;
    if (!dst.CachePush(cache, c.dx, row, c.w)) continue;
    neet::Blt(info, src->PixelAddress(0, c.sy + i), c.sx, cache, c.dx, c.w);
    dst.CachePop(cache, c.dx, row, c.w, lost);
  }
  return true;
}

// Tiled source onto a tiled destination of any depth, through a line cache
// for each. *lost, when given, reports memory that ran out as BltT's does.
template <TiledImage Dst, TiledImage Src>
bool BltTT(CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, Src& src, int sx, int sy, int width,
           int height, bool* lost = nullptr) {
  if (!info) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(dst, src, c)) return false;
  return tile_detail::BltTileRows(info, dst, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, lost);
}

// Plain source onto a plain or window-bound image.
template <class Dst, class Src>
bool BltPP(CBltInfo<typename Dst::Pixel>* info, Dst* dst, int dx, int dy, const Src* src, int sx, int sy, int width,
           int height) {
  if (!info || !dst || !src) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(*dst, *src, c)) return false;
  const bool same = tile_detail::SameImage(dst, src);
  tile_detail::RowCopy temp;
  if (!temp.Prepare(same, tile_detail::RowBytes(*src))) return false;
  const bool bottomUp = same && c.dy > c.sy;
  for (int i = 0; i < c.h; ++i) {
    const int k = tile_detail::RowIndex(i, c.h, bottomUp);
    neet::Blt(info, temp.Take(src->PixelAddress(0, c.sy + k)), c.sx, dst->PixelAddress(0, c.dy + k), c.dx, c.w);
  }
  return true;
}

// The source rectangle (sx, sy, sw, sh) of a tiled image stretched onto the
// destination rectangle (dx, dy, dw, dh) of a plain or window-bound 32-bit
// image (nearest pixel, BltStr). With the request's offset flag sampling
// starts 512/65536 of a pixel further along both axes.
template <class Dst, TiledImage Src>
bool BltStrP(CBltInfo<typename Dst::Pixel>* info, Dst* dst, double dx, double dy, double dw, double dh, Src& src,
             double sx, double sy, double sw, double sh) {
  if (!info || !dst) return false;
  TClipSize sourceSize{src.Width(), src.Height()};
  TClipSize destinationSize{dst->Width(), dst->Height()};
  TClipBltStrInfo c{sx, sy, sw, sh, dx, dy, dw, dh};
  CBltStrWalk walk;
  if (!ClipBltStrInfo(&sourceSize, &destinationSize, &c) || !walk.Setup(c, info->offset, src.Width(), src.Height()))
    return false;
  const typename Src::LineCache line(src);
  typename Src::PixelType* cache = line.Row();
  if (!cache) return false;
  const bool skippable = SkipableOp(info->type);
  const int x = static_cast<int>(c.sx);
  const int w = static_cast<int>(c.sw);
  for (int row = walk.FirstRow(); row < walk.EndRow(); ++row) {
    const int s = walk.SourceRow(row);
    if (skippable && !src.IsLineAllocated(x, s, w)) continue;
    // Two pixels more than the source width: the fractions of the clipped
    // start and width may carry the last positions onto the pixels after it.
    if (!src.CachePush(cache, x, s, w + 2)) continue;
    walk.Row(info, cache, dst->PixelAddress(0, row));
  }
  return true;
}

// A tiled 8-bit source weighted by a tiled 8-bit mask of the source's size
// onto a tiled destination. Rows without mask tiles are passed over, rows
// without source tiles too when the type is skippable. False also when source
// and mask differ in size.
template <TiledImage Dst, TiledImage Src, TiledImage Mask>
bool BltMask(CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, Src& src, int sx, int sy, int width,
             int height, Mask& mask) {
  if (!info) return false;
  if (src.Width() != mask.Width() || src.Height() != mask.Height()) return false;
  TClipBltInfo c{sx, sy, width, height, dx, dy};
  if (!tile_detail::ClipToBoth(dst, src, c)) return false;
  const typename Dst::LineCache dstLine(dst);
  const typename Src::LineCache srcLine(src);
  const typename Mask::LineCache maskLine(mask);
  typename Dst::PixelType* dstCache = dstLine.Row();
  typename Src::PixelType* srcCache = srcLine.Row();
  typename Mask::PixelType* maskCache = maskLine.Row();
  if (!dstCache || !srcCache || !maskCache) return false;

  // An image read twice, or also written, is read through a temporary row.
  const bool srcIsDst = tile_detail::SameImage(&src, &dst);
  const bool maskShared = tile_detail::SameImage(&mask, &dst) || tile_detail::SameImage(&mask, &src);
  tile_detail::RowCopy srcTemp, maskTemp;
  if (!srcTemp.Prepare(srcIsDst, tile_detail::RowBytes(src)) ||
      !maskTemp.Prepare(maskShared, tile_detail::RowBytes(mask)))
    return false;
  if (srcIsDst) srcCache = srcTemp.Buffer<typename Src::PixelType>();
  if (maskShared) maskCache = maskTemp.Buffer<typename Mask::PixelType>();
  const bool bottomUp = (srcIsDst || tile_detail::SameImage(&mask, &dst)) && c.dy > c.sy;

  const bool skippable = SkipableOp(info->type);
  for (int i = 0; i < c.h; ++i) {
    const int k = tile_detail::RowIndex(i, c.h, bottomUp);
    const int row = c.dy + k;
    const int s = c.sy + k;
    if (!mask.IsLineAllocated(c.sx, s, c.w)) continue;
    if (skippable && !src.IsLineAllocated(c.sx, s, c.w)) continue;
    if (!src.CachePush(srcCache, c.sx, s, c.w) || !mask.CachePush(maskCache, c.sx, s, c.w) ||
        !dst.CachePush(dstCache, c.dx, row, c.w))
      continue;
    neet::BltMask(info, srcCache, c.sx, dstCache, c.dx, c.w, maskCache);
    dst.CachePop(dstCache, c.dx, row, c.w);
  }
  return true;
}

}  // namespace neet
