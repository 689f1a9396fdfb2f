#pragma once
// Span blitters: one run of a source row laid onto one run of a destination
// row under a blit request (blt_info.h), for every pairing of pixel kinds.
//
// Rows: TBpp32 and TBpp8 rows are arrays of pixels; 1-bit rows are arrays of
// TBpp1 bytes holding eight pixels each, pixel x in bit (x & 7) of byte
// x >> 3, and their indices count pixels (bits). A high 8-bit value or a set
// bit is ink.
//
// Every function writes only the count destination pixels from the
// destination index (in 1-bit rows the other bits of the bytes touched stay
// as they were), processes them left to right, tests the blend code once per
// span, and does nothing for a count of 0 or less, a null request, source,
// destination or mask, or a code its pairing does not list. Callers clip the
// request first (span_fill.h). Coverage of an 8-bit value v is
// Div255(v × alpha). Operators are those of blend_ops.h.
//
// Codes per pairing (destination ← source):
//   32 ← 32  0 copy, 1 AND, 2 OR, 6 normal, 7..16 plain operators (11
//            inversion), 22/23 erase alpha, 25 colour key, 28..38
//            destination-alpha operators.
//   32 ← 1   set bits paint the request's colour: 0, 2, 3 (complement),
//            6..16, 22, 23, 28..38.
//   32 ← 8   the value is coverage of the request's colour (all zero means
//            opaque black): 6..16, 19, 22, 23, 24, 26 (palette), 28..38.
//   8 ← 32   ink is sA × (255 − luminance): 0, 4, 6, 20, 21, 28.
//   8 ← 8    0, 1, 2, 4, 5, 6, 7, 17, 25, 27.
//   8 ← 1    0, 2.
//   1 ← 32   4, 6 (pixels with sA >= 128 only).
//   1 ← 8    2, 4, 5.
//   1 ← 1    0 copy, 1 AND, 2 OR, 3 XOR, 4 clear where set.
#include <cstdint>

#include "engine/image/blt_info.h"
#include "engine/image/pixel.h"
#include "engine/image/span_fill.h"

namespace neet {

// Lays count source pixels from srcIndex onto the destination from dstIndex.
void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int srcIndex, TBpp32* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcIndex, TBpp32* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int srcIndex, TBpp32* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int srcIndex, TBpp8* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcIndex, TBpp8* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int srcIndex, TBpp8* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int srcIndex, TBpp1* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcIndex, TBpp1* dst, int dstIndex, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int srcIndex, TBpp1* dst, int dstIndex, int count);

// Stretched span onto a 32-bit row: destination pixel dstIndex + i takes the
// source pixel at (srcStart + i × step) >> 16 (16.16 fixed point). srcWidth
// is not read. Codes 0, 6 and 28; an 8-bit source paints the colour as it is
// (all zero stays all zero).
void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int srcWidth, int step);
void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int srcWidth, int step);
void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int srcWidth, int step);

// The 16.16 fixed-point walk of a stretched blit clipped by ClipBltStrInfo,
// shared by the plain and the tiled stretch blits: destination rows
// FirstRow() .. EndRow() − 1, each Count() pixels from column Column(). The
// source position starts at the clipped source corner (512/65536 of a pixel
// further along both axes with the offset flag) and advances by the steps
// per pixel and per row. A position that the offset or the rounding of the
// steps carries past the last source column or row reads that column or row,
// never the memory after it.
class CBltStrWalk {
 public:
  // False when the positions of a row would not fit the spans' int.
  bool Setup(const TClipBltStrInfo& clip, bool offset, int srcWidth, int srcHeight);

  int FirstRow() const noexcept { return m_firstRow; }
  int EndRow() const noexcept { return m_endRow; }
  int Column() const noexcept { return m_column; }
  int Count() const noexcept { return m_count; }
  // The source row read by destination row `row`.
  int SourceRow(int row) const noexcept {
    const int64_t s = (m_ys + int64_t(row - m_firstRow) * m_stepY) >> 16;
    return int(s < m_srcHeight ? s : m_srcHeight - 1);
  }
  // Lays the source row onto the destination row (both indexed by absolute
  // column).
  template <class S>
  void Row(const CBltInfo<TBpp32>* info, const S* srcRow, TBpp32* dstRow) const {
    BltStr(info, srcRow, dstRow, m_column, m_inside, m_xs, m_srcWidth, m_stepX);
    if (m_inside < m_count)
      BltStr(info, srcRow, dstRow, m_column + m_inside, m_count - m_inside, m_lastColumn, m_srcWidth, 0);
  }

 private:
  int m_firstRow = 0, m_endRow = 0, m_column = 0, m_count = 0;
  // The first m_inside pixels of a row read inside the source.
  int m_inside = 0;
  int m_xs = 0, m_stepX = 0, m_lastColumn = 0;
  int64_t m_ys = 0, m_stepY = 0;
  int m_srcWidth = 0, m_srcHeight = 0;
};

// Masked span: an 8-bit source painting the request's colour, each pixel
// further weighted by the mask value at the same source index. Pixels where
// the value or the mask is 0 are left out. 32-bit codes 6, 22, 28; 8-bit
// codes 6, 17; 1-bit codes 2, 4 (value and mask both >= 128).
void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcIndex, TBpp32* dst, int dstIndex, int count,
             const TBpp8* mask);
void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcIndex, TBpp8* dst, int dstIndex, int count,
             const TBpp8* mask);
void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcIndex, TBpp1* dst, int dstIndex, int count,
             const TBpp8* mask);

}  // namespace neet
