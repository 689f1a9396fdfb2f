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
#include "engine/image/blt_info.h"
#include "engine/image/pixel.h"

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
