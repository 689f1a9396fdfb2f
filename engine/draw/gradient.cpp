/*
 * Draws linear and circular gradients into plain 32-bit and tiled 32-, 8- and 1-bit images. Each
 * entry point builds a ramp that turns pixel coordinates into a position 0 .. 255, a reader for
 * the optional mask and a writer for the pixel format, and hands them to one row loop. For each
 * row that loop fills a buffer of positions and, if there is a mask, one of weights, and the
 * writer combines the two into pixels. An empty ramp has to be rejected before any row is asked
 * for, because the row code divides by the squared length of the gradient.
 */
#include "engine/draw/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/image/blend_ops.h"

namespace neet {

namespace {

constexpr int kTileShift = 7;
constexpr int kTileMask = 127;

// a / b rounded toward minus infinity, b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero, so a negative inexact quotient is one too high: −7 / 4
  // gives −1 with remainder −3, and the result becomes −2. The ramp needs this so that the
  // remainder it carries along a row is never negative.
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Folds an unbounded position into 0 .. 255, with 256 units to one period.
template <TGradationWrap kWrap>
inline uint8_t WrapPosition(int64_t v) {
  if constexpr (kWrap == gradationRepeat) {
    // In two's complement the AND also wraps negative positions upward: −1 becomes 255 and 256
    // becomes 0.
    return uint8_t(v & 255);
  } else if constexpr (kWrap == gradationMirror) {
    // The ramp is symmetric about 0, so the sign can be dropped. Odd periods run backwards: 300
    // lies in period 1 at offset 44 and gives 255 − 44 = 211, while 256 gives 255, so there is no
    // jump at the turn.
    const int64_t a = v < 0 ? -v : v;
    return uint8_t(((a >> 8) & 1) ? 255 - (a & 255) : (a & 255));
  } else {
    return uint8_t(v < 0 ? 0 : (v >= 256 ? 255 : v));
  }
}

// The position t of every pixel of a row span.
class CGradRamp {
 public:
  // Points farther than kMaxCoordinate from the origin make an empty ramp,
  // which keeps every product below 2^63.
  static constexpr int kMaxCoordinate = 1 << 24;

  // The differences are formed in 64 bits because two int coordinates may be too far apart for an
  // int. Both early returns leave m_l2 at 0, one for a coordinate out of range and one for
  // coinciding points, so Empty() reports either case.
  CGradRamp(int x0, int y0, int x1, int y1, TGradationType type, TGradationWrap wrap)
      : m_x0(x0), m_y0(y0), m_dx(int64_t(x1) - x0), m_dy(int64_t(y1) - y0), m_type(type), m_wrap(wrap) {
    for (int v : {x0, y0, x1, y1})
      if (v > kMaxCoordinate || v < -kMaxCoordinate) return;
    m_l2 = m_dx * m_dx + m_dy * m_dy;
    m_l = std::sqrt(double(m_l2));
    if (m_l2 == 0) return;
    // Linear: the projection steps by 256 dx / L² per column.
    m_stepQ = FloorDiv(256 * m_dx, m_l2);
    // The remainder of the column step, 0 <= m_stepR < L². With dx = −3, dy = 0: L² = 9, 256 dx =
    // −768, m_stepQ = −86 and m_stepR = 6.
    m_stepR = 256 * m_dx - m_stepQ * m_l2;
    // Circle, Clamp: t is the largest k with d² >= threshold[k] = ⌈k L² / 255⌉.
    for (int k = 0; k < 256; ++k) m_threshold[k] = (int64_t(k) * m_l2 + 254) / 255;
  }

  // Must be false before Row is called, since every row form divides by L² or L.
  bool Empty() const { return m_l2 == 0; }

  // Writes the positions of pixels x .. x + count − 1 of row y to t; t must hold count bytes.
  void Row(int y, int x, int count, uint8_t* t) const {
    // One number selects both shape and wrap: linear wraps use their own value and circles are
    // shifted by 3, so the wrap values have to stay below 3 for the two groups not to collide. A
    // clamped circle falls to the default.
    switch (m_type == gradationLinear ? m_wrap : 3 + m_wrap) {
      case gradationClamp: LinearRow<gradationClamp>(y, x, count, t); break;
      case gradationRepeat: LinearRow<gradationRepeat>(y, x, count, t); break;
      case gradationMirror: LinearRow<gradationMirror>(y, x, count, t); break;
      case 3 + gradationRepeat: CircleWrapRow<gradationRepeat>(y, x, count, t); break;
      case 3 + gradationMirror: CircleWrapRow<gradationMirror>(y, x, count, t); break;
      default: CircleClampRow(y, x, count, t); break;
    }
    // The second circle type is the first one reversed. The inversion comes after wrapping, so it
    // applies to the final 0 .. 255 value in every wrap mode.
    if (m_type == gradationCircle2)
      for (int i = 0; i < count; ++i) t[i] = uint8_t(255 - t[i]);
  }

 private:
  template <TGradationWrap kWrap>
  void LinearRow(int y, int x, int count, uint8_t* t) const {
    // v = ⌊N / L²⌋ with N = 256 ((x − x0) dx + (y − y0) dy), kept as
    // quotient q and remainder r (0 <= r < L²).
    const int64_t n = 256 * ((int64_t(x) - m_x0) * m_dx + (int64_t(y) - m_y0) * m_dy);
    // Only the first pixel of the row needs a division; the others follow by addition. With dx =
    // 100, dy = 0, a start 50 columns after x0 has N = 1280000 and L² = 10000, so q = 128 and r =
    // 0.
    int64_t q = FloorDiv(n, m_l2);
    int64_t r = n - q * m_l2;
    for (int i = 0; i < count; ++i) {
      t[i] = WrapPosition<kWrap>(q);
      r += m_stepR;
      // r and m_stepR are both below L², so their sum is below 2 L² and a single carry restores
      // the range. −carry is all ones or zero, which makes the subtraction below conditional
      // without a branch.
      const int64_t carry = r >= m_l2;
      q += m_stepQ + carry;
      r -= m_l2 & -carry;
    }
  }

  void CircleClampRow(int y, int x, int count, uint8_t* t) const {
    // t = ⌊255 d² / L²⌋ from a floating estimate, corrected against the
    // exact thresholds (the estimate is off by at most one).
    const int64_t ry = int64_t(y) - m_y0;
    int64_t rx = int64_t(x) - m_x0;
    const double scale = 255.0 / double(m_l2);
    for (int i = 0; i < count; ++i, ++rx) {
      const int64_t d2 = rx * rx + ry * ry;
      // Everything on or outside the circle is 255, which leaves only d² < L² for the estimate.
      if (d2 >= m_l2) {
        t[i] = 255;
        continue;
      }
      int k = int(double(d2) * scale);
      // Keeps k + 1 within the table. For L² = 100 and d² = 50 the estimate is 127; threshold[127]
      // = 50 and threshold[128] = 51, so 127 stands. threshold[0] is 0, so the downward correction
      // cannot go below 0.
      k = k > 254 ? 254 : k;
      if (d2 >= m_threshold[k + 1]) ++k;
      if (d2 < m_threshold[k]) --k;
      t[i] = uint8_t(k);
    }
  }

  // Repeated and mirrored circles use the floating distance directly, without the exact correction
  // of the clamped form. One radius spans 255 units here, against 256 in the linear form: with L =
  // 10 a distance of 20 gives 510, which repeats to 254 and mirrors to 1.
  template <TGradationWrap kWrap>
  void CircleWrapRow(int y, int x, int count, uint8_t* t) const {
    const int64_t ry = int64_t(y) - m_y0;
    int64_t rx = int64_t(x) - m_x0;
    const double scale = 255.0 / m_l;
    for (int i = 0; i < count; ++i, ++rx)
      t[i] = WrapPosition<kWrap>(int64_t(std::sqrt(double(rx * rx + ry * ry)) * scale));
  }

  int64_t m_x0, m_y0, m_dx, m_dy;
  TGradationType m_type;
  TGradationWrap m_wrap;
  int64_t m_l2 = 0;
  double m_l = 0;
  int64_t m_stepQ = 0, m_stepR = 0;
  // Filled only for a ramp that is not empty; the last entry equals L² exactly.
  int64_t m_threshold[256] = {};
};

// Mask weights of a row span: mask(x + ox, y + oy), 0 outside the mask.
class CMaskRow {
 public:
  // At most one of plain and tiled is given by the callers here; with neither, the row loop never
  // calls Read. The cache is indexed by mask column, not by position in the span, so it is sized
  // from the tiles across the mask.
  CMaskRow(const CImage8* plain, CImageTile8* tiled, int ox, int oy) : m_plain(plain), m_tiled(tiled), m_ox(ox), m_oy(oy) {
    if (tiled) m_cache.resize(size_t(tiled->TilesAcross() + 1) * CImageTile8::kTileSize);
  }

  bool Present() const { return m_plain || m_tiled; }

  void Read(int y, int x, int count, uint8_t* w) {
    const int my = y + m_oy;
    if (m_plain) {
      for (int i = 0; i < count; ++i) w[i] = m_plain->PixelGet(x + m_ox + i, my).v;
      return;
    }
    const int width = m_tiled->Width();
    const int from = x + m_ox, to = from + count;
    // The span is cut to the mask's columns before the fetch; the weights outside a .. b − 1 keep
    // the 0 they are filled with first.
    const int a = from < 0 ? 0 : from, b = to > width ? width : to;
    std::fill(w, w + count, uint8_t(0));
    if (a >= b || my < 0 || my >= m_tiled->Height()) return;
    m_tiled->CachePush(m_cache.data(), a, my, b - a);
    for (int mx = a; mx < b; ++mx) w[mx - from] = m_cache[size_t(mx)].v;
  }

 private:
  const CImage8* m_plain;
  CImageTile8* m_tiled;
  int m_ox, m_oy;
  std::vector<TBpp8> m_cache;
};

// The rows of the rectangle in order: positions and weights of each row,
// then the writer; progress after each row.
template <class Writer>
bool DrawRows(const CGradRamp& ramp, const NRECT& r, CMaskRow& mask, Writer& writer, ProgressCallback callback) {
  // Weights start at 255 and are overwritten only when a mask is present, so an unmasked gradient
  // draws at full strength. The size is at least 1 so that a rectangle of negative width is not
  // turned into a huge allocation.
  std::vector<uint8_t> t(size_t(r.w > 0 ? r.w : 1)), w(size_t(r.w > 0 ? r.w : 1), 255);
  for (int y = r.y; y < r.y + r.h; ++y) {
    ramp.Row(y, r.x, r.w, t.data());
    if (mask.Present()) mask.Read(y, r.x, r.w, w.data());
    writer.Row(y, r.x, r.w, t.data(), w.data());
    // The callback is asked after the row has been written, so a stopped gradient returns false
    // with the rows up to that point already changed.
    if (!CallbackPercent(callback, y - r.y, r.h)) return false;
  }
  return true;
}

// The rectangle to draw: rect (or the image) cut to the image, and with
// protectAlpha also to its allocated tiles.
template <class Image>
NRECT DrawArea(const Image& image, const NRECT* rect, bool cutToTiles) {
  const NRECT whole(0, 0, image.Width(), image.Height());
  NRECT r = whole;
  if (rect) r.GetAnd(whole, *rect);
  if constexpr (TiledImage<Image>) {
    // With alpha protected the tiled writer creates no tiles, so rows and columns outside the
    // allocated ones would be walked for nothing.
    if (cutToTiles) {
      const NRECT tiles = image.AllocatedRect();
      NRECT cut;
      if (!tiles.IsNull()) cut.GetAnd(r, tiles);
      r = cut;
    }
  }
  return r;
}

// Colours by position for Fore/BG Color.
struct CColourTable32 {
  // k[t] is c0 with c1 laid over it at strength t. Blending once per position here spares the
  // writers a colour mix per pixel.
  TBpp32 k[256];
  CColourTable32(TBpp32 c0, TBpp32 c1) {
    for (int t = 0; t < 256; ++t) {
      k[t] = c0;
      PixelSet(&k[t], &c1, uint8_t(t));
    }
  }
};

// The 8-bit counterpart, a weighted mean rounded down: c0 = 10, c1 = 20, t = 100 gives (2000 +
// 1550) / 255 = 13.
struct CValueTable8 {
  uint8_t k[256];
  CValueTable8(uint8_t c0, uint8_t c1) {
    for (int t = 0; t < 256; ++t)
      k[t] = t == 0 ? c0 : t == 255 ? c1 : uint8_t((t * c1 + (255 - t) * c0) / 255);
  }
};

// Colour and strength of one pixel from its position and weight; strength 0
// means nothing to draw.
template <class Value, class Table>
inline void Paint(bool fore, const Table& table, Value c0, uint8_t t, uint8_t w, Value& colour, uint8_t& m) {
  // In this mode the colour stays c0 and the position fades its strength instead: w = 128 at t =
  // 100 gives 128 × 155 / 255 = 77, and t = 255 draws nothing. The second colour has no influence.
  if (fore) {
    colour = c0;
    m = uint8_t(w * (255 - t) / 255);
  } else {
    colour = table.k[t];
    m = w;
  }
}

// Both the mask weight and the strength computed from it can be 0, hence the two separate skips in
// Row.
class CPlainWriter32 {
 public:
  CPlainWriter32(CImage32& image, TBpp32 c0, TBpp32 c1, bool fore, bool protectAlpha)
      : m_image(image), m_table(c0, c1), m_c0(c0), m_fore(fore), m_protect(protectAlpha) {}

  void Row(int y, int x0, int count, const uint8_t* t, const uint8_t* w) {
    for (int i = 0; i < count; ++i) {
      if (w[i] == 0) continue;
      TBpp32 colour;
      uint8_t m;
      Paint(m_fore, m_table, m_c0, t[i], w[i], colour, m);
      if (m == 0) continue;
      if (m_protect)
        m_image.PixelSetPA(x0 + i, y, colour, m);
      else
        m_image.PixelSetDA(x0 + i, y, colour, m);
    }
  }

 private:
  CImage32& m_image;
  CColourTable32 m_table;
  TBpp32 m_c0;
  bool m_fore, m_protect;
};

// Walks a row span tile segment by tile segment, so each tile is looked up
// once per segment; write(tile or null, x, lx, ly, i) is called per pixel.
template <class Tiled, class PixelFn>
void ForRowTiles(Tiled& image, int y, int x0, int count, PixelFn fn) {
  // A span from 100 with 200 pixels is walked as 100 .. 127, 128 .. 255 and 256 .. 299. The tile
  // variable lives for a whole segment and can be taken by reference, so a tile that the callback
  // allocates is seen by the segment's remaining pixels.
  const int row = y >> kTileShift, ly = y & kTileMask;
  for (int x = x0; x < x0 + count;) {
    const int c = x >> kTileShift;
    const int end = std::min(x0 + count, (c + 1) << kTileShift);
    typename Tiled::ImageType* tile = image.TileGet(c, row);
    for (; x < end; ++x) fn(tile, c, row, x, x & kTileMask, ly, x - x0);
  }
}

// Writer for tiled 32-bit and 8-bit images; Table must offer k[t] convertible to Value.
template <class Tiled, class Value, class Table>
class CTiledWriter {
 public:
  CTiledWriter(Tiled& image, Value c0, Value c1, bool fore, bool protectAlpha)
      : m_image(image), m_table(c0, c1), m_c0(c0), m_fore(fore), m_protect(protectAlpha) {}

  void Row(int y, int x0, int count, const uint8_t* t, const uint8_t* w) {
    ForRowTiles(m_image, y, x0, count,
                [&](typename Tiled::ImageType*& tile, int c, int r, int, int lx, int ly, int i) {
                  if (w[i] == 0) return;
                  Value colour;
                  uint8_t m;
                  Paint(m_fore, m_table, m_c0, t[i], w[i], colour, m);
                  if (m == 0) return;
                  if (!tile) {
                    // Pixels of a missing tile read as 0, so drawing a zero colour there would
                    // only cost memory, and protected alpha leaves nothing to colour.
                    if (m_protect || tile_detail::IsZeroPixel(colour)) return;
                    tile = m_image.TileAllocNC(c, r);
                    if (!tile) return;
                  }
                  if constexpr (std::is_same_v<Value, TBpp32>) {
                    if (!m_protect && m == 255 && colour.a == 255)  // replaces the pixel
                      std::memcpy(tile->PixelAddressNC(lx, ly), &colour, sizeof colour);
                    else if (m_protect)
                      tile->PixelSet(lx, ly, colour, m);
                    else
                      tile->PixelSetDA(lx, ly, colour, m);
                  } else {
                    tile->PixelSet(lx, ly, colour, m);
                  }
                });
  }

 private:
  Tiled& m_image;
  Table m_table;
  Value m_c0;
  bool m_fore, m_protect;
};

// Writer for 1-bit images: the gradient becomes a level 0 .. 255 and the dither pattern decides
// whether a pixel at that level is set. It keeps a reference to the dither, which must outlive it.
class CDitherWriter {
 public:
  CDitherWriter(CImageTile1& image, uint8_t first, uint8_t second, bool fore, const CDither& dither)
      : m_image(image), m_first(first), m_second(second), m_fore(fore), m_dither(dither) {}

  void Row(int y, int x0, int count, const uint8_t* t, const uint8_t* w) {
    ForRowTiles(m_image, y, x0, count, [&](CImage1*& tile, int c, int r, int x, int lx, int ly, int i) {
      // A 1-bit pixel cannot be partly covered, so the mask acts as a switch at half strength.
      if (w[i] < 128) return;
      bool bit;
      if (m_fore) {
        const int level = m_first * (255 - t[i]) / 255;
        // Fading out only adds set pixels; those already set stay set. The pattern is looked up by
        // image coordinates, so it continues across tile borders.
        bit = m_dither.Exists(x, y, uint8_t(level)) || (tile && tile->PixelGetNC(lx, ly).v);
      } else {
        // The members are int so that the difference may be negative: first = 200, second = 50, t
        // = 100 gives 200 − 58 = 142. This mode writes clear pixels as well as set ones.
        const int level = m_first + (m_second - m_first) * t[i] / 255;
        bit = m_dither.Exists(x, y, uint8_t(level));
      }
      if (!tile) {
        // A clear pixel needs no tile, so tiles are created only where a pixel is set.
        if (!bit) return;
        tile = m_image.TileAllocNC(c, r);
        if (!tile) return;
      }
      tile->PixelSetNC(lx, ly, TBpp1(bit ? 1 : 0));
    });
  }

 private:
  CImageTile1& m_image;
  int m_first, m_second;
  bool m_fore;
  const CDither& m_dither;
};

}  // namespace

// Returns false with the image unchanged when the ramp is empty, and false with part of the rows
// drawn when the callback stops it. An area with no rows counts as success.
bool DrawGrad(CImage32& image, const CImage8* mask, const NRECT* rect, int x0, int y0, TBpp32 c0, uint8_t, int x1,
              int y1, TBpp32 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback) {
  const CGradRamp ramp(x0, y0, x1, y1, type, wrap);
  if (ramp.Empty()) return false;
  CMaskRow weights(mask, nullptr, maskOffsetX, maskOffsetY);
  CPlainWriter32 writer(image, c0, c1, fill == gradationFore, protectAlpha);
  return DrawRows(ramp, DrawArea(image, rect, protectAlpha), weights, writer, callback);
}

bool DrawGrad(CImageTile32& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, TBpp32 c0, uint8_t, int x1,
              int y1, TBpp32 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback) {
  // The ramp depends only on the two points, the type and the wrap; rect merely selects which
  // pixels are drawn, so gradients drawn piecewise with the same points fit together.
  const CGradRamp ramp(x0, y0, x1, y1, type, wrap);
  if (ramp.Empty()) return false;
  CMaskRow weights(nullptr, mask, maskOffsetX, maskOffsetY);
  CTiledWriter<CImageTile32, TBpp32, CColourTable32> writer(image, c0, c1, fill == gradationFore, protectAlpha);
  return DrawRows(ramp, DrawArea(image, rect, protectAlpha), weights, writer, callback);
}

bool DrawGrad(CImageTile8& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, TBpp8 c0, uint8_t, int x1,
              int y1, TBpp8 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback) {
  const CGradRamp ramp(x0, y0, x1, y1, type, wrap);
  if (ramp.Empty()) return false;
  CMaskRow weights(nullptr, mask, maskOffsetX, maskOffsetY);
  // 8-bit values share the tiled writer, but take neither the whole-pixel copy nor a separate path
  // for protected alpha; there the flag only limits drawing to existing tiles.
  CTiledWriter<CImageTile8, TBpp8, CValueTable8> writer(image, c0, c1, fill == gradationFore, protectAlpha);
  return DrawRows(ramp, DrawArea(image, rect, protectAlpha), weights, writer, callback);
}

bool DrawGrad1(CImageTile1& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, uint8_t first, int x1, int y1,
               uint8_t second, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
               TGradationFill fill, const CDither* dither, ProgressCallback callback) {
  const CGradRamp ramp(x0, y0, x1, y1, type, wrap);
  // The writer binds a reference to *dither, so a null pointer has to be turned away here, before
  // it is constructed.
  if (ramp.Empty() || !dither) return false;
  CMaskRow weights(nullptr, mask, maskOffsetX, maskOffsetY);
  CDitherWriter writer(image, first, second, fill == gradationFore, *dither);
  // There is no alpha to protect, so the area is not cut to the allocated tiles and the gradient
  // may extend into missing ones.
  return DrawRows(ramp, DrawArea(image, rect, false), weights, writer, callback);
}

}  // namespace neet
