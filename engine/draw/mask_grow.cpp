#include "engine/draw/mask_grow.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace neet {

namespace {

constexpr int kTile = 128;
constexpr int kTileShift = 7;

struct MaxOp {
  static uint8_t One(uint8_t a, uint8_t b) { return a > b ? a : b; }
#ifdef __SSE2__
  static __m128i Sixteen(__m128i a, __m128i b) { return _mm_max_epu8(a, b); }
#endif
};
struct MinOp {
  static uint8_t One(uint8_t a, uint8_t b) { return a < b ? a : b; }
#ifdef __SSE2__
  static __m128i Sixteen(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }
#endif
};

// p[i] = op(p[i], p[i + offset]) for i = 0 .. count − 1, in place. Each
// block of bytes is loaded before it is stored, so reading ahead of the
// bytes already written is safe.
template <class Op>
void CombineAhead(uint8_t* p, size_t offset, size_t count) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + offset));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), Op::Sixteen(a, b));
  }
#endif
  for (; i < count; ++i) p[i] = Op::One(p[i], p[i + offset]);
}

// Sliding window over a padded sequence of elements, each `stride` bytes
// (stride 1: pixels of a row; stride 128: lines of a tile-wide strip).
// p holds len + 2n elements; afterwards element i (i < len) is op over the
// elements i .. i + 2n, so with n padding elements on each side element i is
// the window around the i-th real element. Doubling steps make the cost
// O(log n) per byte: after the step of size s, element i covers i .. i + 2s − 1.
template <class Op>
void SlidingWindow(uint8_t* p, int len, int n, size_t stride) {
  const int k = 2 * n + 1;
  const int total = len + 2 * n;
  int covered = 1;
  while (2 * covered <= k) {
    CombineAhead<Op>(p, size_t(covered) * stride, size_t(total - covered) * stride);
    covered *= 2;
  }
  if (covered < k) CombineAhead<Op>(p, size_t(k - covered) * stride, size_t(len) * stride);
}

// ---- Pixel spans of the tiled images as bytes (1-bit: 0 or 255) ---------------

void ReadSpan(const CImageTile8& img, int y, int x0, int x1, uint8_t* out) {
  for (int x = x0; x < x1;) {
    const int c = x >> kTileShift;
    const int end = std::min(x1, (c + 1) << kTileShift);
    const CImage8* tile = img.TileGet(c, y >> kTileShift);
    if (tile)
      std::memcpy(out + (x - x0), tile->PixelAddressNC(x & (kTile - 1), y & (kTile - 1)), size_t(end - x));
    else
      std::memset(out + (x - x0), 0, size_t(end - x));
    x = end;
  }
}

void ReadSpan(const CImageTile1& img, int y, int x0, int x1, uint8_t* out) {
  for (int x = x0; x < x1;) {
    const int c = x >> kTileShift;
    const int end = std::min(x1, (c + 1) << kTileShift);
    const CImage1* tile = img.TileGet(c, y >> kTileShift);
    if (!tile) {
      std::memset(out + (x - x0), 0, size_t(end - x));
    } else {
      const TBpp1* row = tile->PixelAddressY(y & (kTile - 1));
      for (; x < end; ++x) {
        const int lx = x & (kTile - 1);
        out[x - x0] = (row[lx >> 3].v >> (lx & 7) & 1) ? 255 : 0;
      }
    }
    x = end;
  }
}

// Writes pixels x0 .. x1 − 1 of row y into an image that holds 0 there;
// segments without a non-zero byte create no tile. False when a tile that
// content needs cannot be had: the result would have a hole.
bool WriteSpan(CImageTile8& img, int y, int x0, int x1, const uint8_t* in) {
  for (int x = x0; x < x1;) {
    const int c = x >> kTileShift;
    const int end = std::min(x1, (c + 1) << kTileShift);
    const uint8_t* src = in + (x - x0);
    if (tile_detail::AnyNonZero(src, size_t(end - x))) {
      CImage8* tile = img.TileAllocNC(c, y >> kTileShift);
      if (!tile) return false;
      std::memcpy(tile->PixelAddressNC(x & (kTile - 1), y & (kTile - 1)), src, size_t(end - x));
    }
    x = end;
  }
  return true;
}

bool WriteSpan(CImageTile1& img, int y, int x0, int x1, const uint8_t* in) {
  for (int x = x0; x < x1;) {
    const int c = x >> kTileShift;
    const int end = std::min(x1, (c + 1) << kTileShift);
    const uint8_t* src = in + (x - x0);
    if (tile_detail::AnyNonZero(src, size_t(end - x))) {
      CImage1* tile = img.TileAllocNC(c, y >> kTileShift);
      if (!tile) return false;
      TBpp1* row = tile->PixelAddressY(y & (kTile - 1));
      for (int i = x; i < end; ++i)
        if (in[i - x0]) {
          const int lx = i & (kTile - 1);
          row[lx >> 3].v = uint8_t(row[lx >> 3].v | 1u << (lx & 7));
        }
    }
    x = end;
  }
  return true;
}

// First and last index of an existing tile in a tile row (byColumn false) or
// tile column (byColumn true); false when there is none.
template <class T>
bool TileExtent(const T& img, int index, bool byColumn, int& first, int& last) {
  const int count = byColumn ? img.TilesDown() : img.TilesAcross();
  first = -1;
  for (int i = 0; i < count; ++i) {
    if (!(byColumn ? img.TileGet(index, i) : img.TileGet(i, index))) continue;
    if (first < 0) first = i;
    last = i;
  }
  return first >= 0;
}

// The pixels a pass writes along one line of tiles, from the extent of the
// existing source tiles: a grow reaches n pixels beyond them, a shrink
// writes nothing outside them.
template <class Op>
void OutputRange(int first, int last, int n, int size, int& from, int& to) {
  const bool grow = std::is_same_v<Op, MaxOp>;
  from = std::max(0, (first << kTileShift) - (grow ? n : 0));
  to = std::min(size, ((last + 1) << kTileShift) + (grow ? n : 0));
}

// Rows: dst (empty, same size) receives the window op along x of src. False
// when cancelled or short of a tile.
template <class Op, class T>
bool RowPass(const T& src, T& dst, int n, ProgressCallback callback) {
  const int width = src.Width(), height = src.Height();
  std::vector<uint8_t> line(size_t(width) + 2 * size_t(n));
  for (int r = 0; r < src.TilesDown(); ++r) {
    int first, last;
    if (TileExtent(src, r, false, first, last)) {
      int x0, x1;
      OutputRange<Op>(first, last, n, width, x0, x1);
      // line[i] is pixel x0 − n + i; pixels outside the image stay 0.
      const int readFrom = std::max(0, x0 - n), readTo = std::min(width, x1 + n);
      for (int y = r << kTileShift; y < std::min(height, (r + 1) << kTileShift); ++y) {
        std::fill(line.begin(), line.begin() + (x1 - x0 + 2 * n), uint8_t(0));
        ReadSpan(src, y, readFrom, readTo, line.data() + (readFrom - (x0 - n)));
        SlidingWindow<Op>(line.data(), x1 - x0, n, 1);
        if (!WriteSpan(dst, y, x0, x1, line.data())) return false;
      }
    }
    if (!CallbackPercent(callback, 50.0 * r / src.TilesDown())) return false;
  }
  return true;
}

// Columns, one strip of tile width at a time: dst (empty) receives the
// window op along y of src. Each strip's tiles of src are released once the
// strip is done (no later strip reads them), so the pass holds little more
// than one image's tiles at any time.
template <class Op, class T>
bool ColumnPass(T& src, T& dst, int n, ProgressCallback callback) {
  const int width = src.Width(), height = src.Height();
  std::vector<uint8_t> strip;
  for (int c = 0; c < src.TilesAcross(); ++c) {
    int first, last;
    if (TileExtent(src, c, true, first, last)) {
      int y0, y1;
      OutputRange<Op>(first, last, n, height, y0, y1);
      const int x0 = c << kTileShift, x1 = std::min(width, x0 + kTile);
      strip.assign(size_t(y1 - y0 + 2 * n) * kTile, 0);
      // Line i of the strip is row y0 − n + i.
      for (int y = std::max(0, y0 - n); y < std::min(height, y1 + n); ++y)
        ReadSpan(src, y, x0, x1, strip.data() + size_t(y - (y0 - n)) * kTile);
      SlidingWindow<Op>(strip.data(), y1 - y0, n, kTile);
      for (int y = y0; y < y1; ++y)
        if (!WriteSpan(dst, y, x0, x1, strip.data() + size_t(y - y0) * kTile)) return false;
      for (int r = first; r <= last; ++r) src.TileFree(c, r);
    }
    if (!CallbackPercent(callback, 50.0 + 50.0 * c / src.TilesAcross())) return false;
  }
  return true;
}

// Both passes from image into result (made here, of its size); false when
// a pass was cancelled or fell short of memory (a tile, or a line or strip
// buffer).
template <class Op, class T>
bool MorphInto(const T& image, T& result, int n, ProgressCallback callback) {
  if (n <= 0) return result.Copy(image);
  // A window wider than the image covers all of it wherever it stands.
  n = std::min(n, std::max(image.Width(), image.Height()));
  T rows;
  if (!rows.Resize(image.Width(), image.Height()) || !result.Resize(image.Width(), image.Height())) return false;
  try {
    return RowPass<Op>(image, rows, n, callback) && ColumnPass<Op>(rows, result, n, callback);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// In place: the image is replaced only when both passes ran whole.
template <class Op, class T>
bool Morph(T* image, int n, ProgressCallback callback) {
  if (!image) return false;
  if (n <= 0) return true;
  T result;
  if (!MorphInto<Op>(*image, result, n, callback)) return false;
  *image = std::move(result);
  return true;
}

}  // namespace

void Extend(CImage8* image, int n, ProgressCallback callback) {
  if (!image || n <= 0) return;
  const int width = image->Width(), height = image->Height();
  n = std::min(n, std::max(width, height));
  std::vector<uint8_t> line(size_t(width) + 2 * size_t(n), 0);
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), uint8_t(0));
    uint8_t* row = &image->PixelAddressNC(0, y)->v;
    std::memcpy(line.data() + n, row, size_t(width));
    SlidingWindow<MaxOp>(line.data(), width, n, 1);
    std::memcpy(row, line.data(), size_t(width));
    CallbackPercent(callback, 50 * y / height, 100);
  }
  std::vector<uint8_t> strip;
  for (int x0 = 0; x0 < width; x0 += kTile) {
    const int w = std::min(kTile, width - x0);
    strip.assign(size_t(height + 2 * n) * kTile, 0);
    for (int y = 0; y < height; ++y)
      std::memcpy(strip.data() + size_t(y + n) * kTile, image->PixelAddressNC(x0, y), size_t(w));
    SlidingWindow<MaxOp>(strip.data(), height, n, kTile);
    for (int y = 0; y < height; ++y)
      std::memcpy(image->PixelAddressNC(x0, y), strip.data() + size_t(y) * kTile, size_t(w));
    CallbackPercent(callback, 50 + 50 * x0 / width, 100);
  }
}

bool Extend(CImageTile8* image, int n, ProgressCallback callback) { return Morph<MaxOp>(image, n, callback); }
bool Extend(CImageTile1* image, int n, ProgressCallback callback) { return Morph<MaxOp>(image, n, callback); }
bool Shrink(CImageTile8* image, int n, ProgressCallback callback) { return Morph<MinOp>(image, n, callback); }
bool Shrink(CImageTile1* image, int n, ProgressCallback callback) { return Morph<MinOp>(image, n, callback); }
bool Extend(const CImageTile8& source, CImageTile8* result, int n, ProgressCallback callback) {
  return result && MorphInto<MaxOp>(source, *result, n, callback);
}
bool Shrink(const CImageTile8& source, CImageTile8* result, int n, ProgressCallback callback) {
  return result && MorphInto<MinOp>(source, *result, n, callback);
}

}  // namespace neet
