#include "engine/image/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/image/bilinear.h"
#include "engine/image/simd_level.h"
#include "engine/image/tile_transform.h"
#include "platform/os/workers.h"

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

namespace {

// ---- Quarter and half turns ---------------------------------------------------

// Rebuilds image from the copy in work; pixel (X, Y) of the result is
// work pixel from(X, Y) of the old W × H image.
template <class Image, class From>
bool TurnPlain(Image& image, Image& work, bool quarter, From from, ProgressCallback callback) {
  if (!work.Copy(image)) return false;
  const int W = work.Width(), H = work.Height();
  if (W == 0 || H == 0) return true;
  if (quarter && !image.Resize(H, W)) {
    image.Copy(work);
    return false;
  }
  const int outW = image.Width(), outH = image.Height();
  for (int Y = 0; Y < outH; ++Y) {
    for (int X = 0; X < outW; ++X) {
      const auto [sx, sy] = from(X, Y, W, H);
      image.PixelSetNC(X, Y, work.PixelGetNC(sx, sy));
    }
    CallbackPercent(callback, Y, outH);
  }
  return true;
}

struct Point {
  int x;
  int y;
};

// Where a pixel of the result comes from, and where a pixel goes.
constexpr auto kHalfFrom = [](int X, int Y, int W, int H) { return Point{W - 1 - X, H - 1 - Y}; };
constexpr auto kLeftFrom = [](int X, int Y, int W, int /*H*/) { return Point{W - 1 - Y, X}; };
constexpr auto kRightFrom = [](int X, int Y, int /*W*/, int H) { return Point{Y, H - 1 - X}; };
constexpr auto kHalfTo = [](int x, int y, int W, int H) { return Point{W - 1 - x, H - 1 - y}; };
constexpr auto kLeftTo = [](int x, int y, int W, int /*H*/) { return Point{y, W - 1 - x}; };
constexpr auto kRightTo = [](int x, int y, int /*W*/, int H) { return Point{H - 1 - y, x}; };

// Rebuilds a tiled image from the copy in work (tile_detail::RebuildFromCopy);
// work pixel (x, y) of the old W × H image goes to to(x, y).
template <class Tile, class To>
bool TurnTile(Tile& image, Tile& work, bool quarter, To to, ProgressCallback callback) {
  if (!work.Copy(image)) return false;
  if (quarter) {
    if (!image.Resize(work.Height(), work.Width())) {
      image.Copy(work);
      return false;
    }
  } else {
    image.Clear();
  }
  tile_detail::RebuildFromCopy(image, work, to, callback);
  return true;
}

// ---- The fixed-point walk of the rotated blits ------------------------------

constexpr int kFixedShift = 16;
// Limits of the 64-bit walk. A step is at most 2^30 (16384 source pixels per
// destination pixel) and a row start at most 2^62, so a row of up to 2^31
// pixels stays within 2^62 + 2^61 and never overflows. A start cut to 2^62
// lies 2^46 pixels out, and no row can walk it back into any source, so the
// cut changes no drawn pixel. The origin of BltRot32 is cut at 2^61 so that
// origin + X × column step + Y × row step cannot overflow.
constexpr int64_t kStepLimit = int64_t(1) << 30;
constexpr int64_t kOriginLimit = int64_t(1) << 61;
constexpr int64_t kStartLimit = int64_t(1) << 62;

// v × 65536 truncated toward zero, cut to ±limit; NaN lies far out.
int64_t ToFixed(double v, int64_t limit) {
  const double f = v * 65536.0;
  if (std::isnan(f) || f >= double(limit)) return limit;
  if (f <= -double(limit)) return -limit;
  return int64_t(f);
}

int64_t Cut(int64_t v, int64_t limit) { return std::clamp(v, -limit, limit); }

struct RotRequest {
  double angle;
  double scale;
  bool aa;
  const CVector2<double>* factors;
  int x, y, w, h, cx, cy;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// [pos, pos + size) cut to [0, limit); a negative size extends left of pos.
bool ClipAxis(int64_t pos, int64_t size, int limit, int& first, int& count) {
  if (size < 0) {
    pos += size;
    size = -size;
  }
  const int64_t a = std::max<int64_t>(pos, 0), b = std::min<int64_t>(pos + size, limit);
  if (b <= a) return false;
  first = int(a);
  count = int(b - a);
  return true;
}

// Source positions of destination pixels. Two forms: BltRot32 steps from the
// position of pixel (0, 0) by column and row steps; BltRot and BltRotSlow
// compute each row's first pixel from the formula.
class SourceWalk {
 public:
  enum Form { kStepped, kPerRow };

  // False when the request draws nothing: a null image, a scale of 0, a
  // value that is not finite, or a rectangle outside the destination.
  bool Setup(const RotRequest& r, int dstW, int dstH, int srcW, int srcH, Form form, Rect& rect) {
    const double px = r.factors ? r.factors->x : 1.0, py = r.factors ? r.factors->y : 1.0;
    if (r.scale == 0 || !std::isfinite(r.scale) || !std::isfinite(r.angle) || !std::isfinite(px) ||
        !std::isfinite(py))
      return false;
    if (srcW <= 0 || srcH <= 0) return false;
    if (!ClipAxis(r.x, r.w, dstW, rect.x, rect.w) || !ClipAxis(r.y, r.h, dstH, rect.y, rect.h)) return false;
    m_form = form;
    m_k = 1.0 / r.scale;
    m_cos = std::cos(r.angle);
    m_sin = std::sin(r.angle);
    m_px = px;
    m_py = py;
    m_cx = r.cx;
    m_cy = r.cy;
    if (form == kStepped) {
      m_mx = dstW * 0.5;
      m_my = dstH * 0.5;
      m_offset = r.aa ? 0.0 : 0.5;
    } else {
      m_mx = dstW / 2;
      m_my = dstH / 2;
      m_offset = 0.5;
    }
    colX = ToFixed(m_k * px * m_cos, kStepLimit);
    colY = ToFixed(m_k * px * m_sin, kStepLimit);
    m_rowX = ToFixed(-m_k * py * m_sin, kStepLimit);
    m_rowY = ToFixed(m_k * py * m_cos, kStepLimit);
    m_centreX = m_centreY = 0;
    if (form == kStepped) {
      // A turned or mirrored picture is sampled at the turned centres of the
      // destination pixels; the offset alone centres only an unturned one,
      // and would show each pixel one place over from where the view maps
      // it (the pointer would paint beside the pixel under it).
      const double hx = 0.5 * px, hy = 0.5 * py;
      m_centreX = m_k * (hx * m_cos - hy * m_sin - 0.5);
      m_centreY = m_k * (hx * m_sin + hy * m_cos - 0.5);
      Formula(0, 0, kOriginLimit, m_originX, m_originY);
    }
    return true;
  }

  // Position of destination pixel (X, Y), the first of a row.
  void RowStart(int X, int Y, int64_t& sx, int64_t& sy) const {
    if (m_form == kStepped) {
      sx = Cut(m_originX + int64_t(X) * colX + int64_t(Y) * m_rowX, kStartLimit);
      sy = Cut(m_originY + int64_t(X) * colY + int64_t(Y) * m_rowY, kStartLimit);
    } else {
      Formula(X, Y, kStartLimit, sx, sy);
    }
  }

  // Added to the position for each next pixel of a row.
  int64_t colX = 0;
  int64_t colY = 0;
  // Added to a row's first position for each next row.
  int64_t RowX() const noexcept { return m_rowX; }

 private:
  void Formula(int X, int Y, int64_t limit, int64_t& sx, int64_t& sy) const {
    const double dx = (X - m_mx) * m_px, dy = (Y - m_my) * m_py;
    sx = ToFixed(m_k * (dx * m_cos - dy * m_sin) + m_cx + m_offset + m_centreX, limit);
    sy = ToFixed(m_k * (dx * m_sin + dy * m_cos) + m_cy + m_offset + m_centreY, limit);
  }

  Form m_form = kStepped;
  double m_k = 1, m_cos = 1, m_sin = 0, m_px = 1, m_py = 1;
  double m_mx = 0, m_my = 0, m_cx = 0, m_cy = 0, m_offset = 0, m_centreX = 0, m_centreY = 0;
  int64_t m_rowX = 0, m_rowY = 0;
  int64_t m_originX = 0, m_originY = 0;
};

// ---- Bilinear sampling ------------------------------------------------------------

// The opaque mix of the 2 × 2 filter of BltRot32: colour weighted without
// alpha, rounded up by 510 / 256. Red and blue share one 32-bit word as two
// 16-bit lanes: a lane's sum is at most 255 × 255 + 510 = 65535 because the
// weights sum to 255, so no lane carries into the next.
inline TBpp32 MixOpaque(TBpp32 p00, TBpp32 p10, TBpp32 p01, TBpp32 p11, const Bilinear& w) {
  const uint32_t v00 = p00.Value(), v10 = p10.Value(), v01 = p01.Value(), v11 = p11.Value();
  const uint32_t rb = (v00 & 0xff00ffu) * w.w00 + (v10 & 0xff00ffu) * w.w10 + (v01 & 0xff00ffu) * w.w01 +
                      (v11 & 0xff00ffu) * w.w11 + 0x01fe01feu;
  const uint32_t g = (v00 >> 8 & 0xffu) * w.w00 + (v10 >> 8 & 0xffu) * w.w10 + (v01 >> 8 & 0xffu) * w.w01 +
                     (v11 >> 8 & 0xffu) * w.w11 + 510u;
  return Bpp32(0xff000000u | (rb >> 8 & 0xff00ffu) | (g & 0xff00u));
}

template <class Image, class Pixel>
bool SampleAA(const Image& image, int64_t fx, int64_t fy, Pixel& out) {
  out = Pixel{};
  const int64_t ix = fx >> kFixedShift, iy = fy >> kFixedShift;
  if (ix < -1 || iy < -1 || ix >= image.Width() || iy >= image.Height()) return false;
  const int x = int(ix), y = int(iy);
  out = MixAlpha(image.PixelGet(x, y), image.PixelGet(x + 1, y), image.PixelGet(x, y + 1),
                 image.PixelGet(x + 1, y + 1), WeightsAt(fx, fy));
  return true;
}

// ---- BltRot32 -------------------------------------------------------------------------

struct Rot32Job {
  CImage32* dst = nullptr;
  const CImage32* src = nullptr;
  bool aa = false;
  SourceWalk walk;
  Rect rect;
};

bool PrepareRot32(const TBltRot32ThreadInfo& info, Rot32Job& job) {
  if (!info.dst || !info.src) return false;
  job.dst = info.dst;
  job.src = info.src;
  job.aa = info.aa;
  const RotRequest r{info.angle, info.scale, info.aa, info.factors, info.x, info.y, info.w, info.h, info.cx, info.cy};
  return job.walk.Setup(r, info.dst->Width(), info.dst->Height(), info.src->Width(), info.src->Height(),
                        SourceWalk::kStepped, job.rect);
}

// One run of n destination pixels from d on, starting at source position
// (fx, fy).
void DrawRot32Run(const Rot32Job& job, TBpp32* d, int n, int64_t fx, int64_t fy) {
  const int64_t W = job.src->Width(), H = job.src->Height();
  const TBpp32* base = job.src->PixelAddressNC(0, 0);
  const int64_t colX = job.walk.colX, colY = job.walk.colY;
  if (!job.aa) {
    for (int i = 0; i < n; ++i, fx += colX, fy += colY) {
      const int64_t sx = fx >> kFixedShift, sy = fy >> kFixedShift;
      if (uint64_t(sx) < uint64_t(W) && uint64_t(sy) < uint64_t(H)) d[i] = base[sy * W + sx];
    }
    return;
  }
  // The block (sx, sy) .. (sx + 1, sy + 1) must lie inside, so the last
  // column and row are never the block's origin.
  for (int i = 0; i < n; ++i, fx += colX, fy += colY) {
    const int64_t sx = fx >> kFixedShift, sy = fy >> kFixedShift;
    if (uint64_t(sx) >= uint64_t(W - 1) || uint64_t(sy) >= uint64_t(H - 1)) continue;
    const TBpp32* p = base + (sy * W + sx);
    const TBpp32 p00 = p[0], p10 = p[1], p01 = p[W], p11 = p[W + 1];
    if (p00 == p10 && p00 == p01 && p00 == p11)
      d[i] = p00;
    else
      d[i] = MixOpaque(p00, p10, p01, p11, WeightsAt(fx, fy));
  }
}

// ---- Anti-aliased scaling without turning ----
// When the walk does not turn (no column step down, no row step across) and
// enlarges (a column step of at most one source pixel), every row starts at
// the same source column and reads one source row pair: the columns, their
// fractions and the range whose block lies inside are worked out once, and
// eight pixels at a time take their four neighbours from eight consecutive
// source pixels. The pixels are those DrawRot32Run gives.

// The columns of a scaled row: source column and 8-bit fraction of each
// destination pixel, and the pixels [first, end) whose block lies inside.
struct ScaledColumns {
  std::vector<int32_t> column, fraction;
  int first = 0, end = 0;
};

bool ScalesWithoutTurning(const Rot32Job& job) {
  return job.aa && job.walk.colY == 0 && job.walk.RowX() == 0 && job.walk.colX > 0 && job.walk.colX <= 65536;
}

ScaledColumns ColumnsOfScale(const Rot32Job& job) {
  ScaledColumns c;
  int64_t fx, fy;
  job.walk.RowStart(job.rect.x, job.rect.y, fx, fy);
  const int64_t W = job.src->Width();
  const int n = job.rect.w;
  c.column.resize(size_t(n));
  c.fraction.resize(size_t(n));
  c.first = n;
  c.end = 0;
  for (int i = 0; i < n; ++i, fx += job.walk.colX) {
    const int64_t sx = fx >> kFixedShift;
    const bool inside = uint64_t(sx) < uint64_t(W - 1);
    c.column[size_t(i)] = inside ? int32_t(sx) : 0;
    c.fraction[size_t(i)] = int32_t(fx >> 8) & 255;
    if (inside) {
      c.first = std::min(c.first, i);
      c.end = i + 1;
    }
  }
  return c;
}

// One destination pixel of a scaled row from rows r0 and r1.
inline TBpp32 ScaledPixel(const TBpp32* r0, const TBpp32* r1, int sx, int ax, int ay) {
  const TBpp32 p00 = r0[sx], p10 = r0[sx + 1], p01 = r1[sx], p11 = r1[sx + 1];
  if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
  return MixOpaque(p00, p10, p01, p11, WeightsAt(int64_t(ax) << 8, int64_t(ay) << 8));
}

#if defined(NEET_X86_VECTORS)
// Σ c × w + 510 of the red and blue bytes of four pixels kept in place
// (16-bit halves of a 32-bit lane: each at most 65535, no carry) and of the
// green bytes moved down, as in MixOpaque.
NEET_AVX2 inline __m256i RedBlue(__m256i p, __m256i w) {
  return _mm256_mullo_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xff00ff)), w);
}
NEET_AVX2 inline __m256i Green(__m256i p, __m256i w) {
  return _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(255)), w);
}

// Pixels [i, end) of a scaled row while a group of eight reads inside the
// two rows (W pixels each); returns the first pixel not drawn.
NEET_AVX2 int ScaledRowAvx2(const TBpp32* r0, const TBpp32* r1, int64_t W, const ScaledColumns& c, int i, int end,
                            int ay, TBpp32* d) {
  const __m256i iay = _mm256_set1_epi32(255 - ay), ay32 = _mm256_set1_epi32(ay);
  const __m256i k255 = _mm256_set1_epi32(255), k256 = _mm256_set1_epi32(256), one = _mm256_set1_epi32(1);
  for (; i + 8 <= end; i += 8) {
    const int base = c.column[size_t(i)];
    if (base + 9 > W) break;
    const __m256i cols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.column.data() + i));
    const __m256i idx = _mm256_sub_epi32(cols, _mm256_set1_epi32(base));
    const __m256i p00 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + base)), idx);
    const __m256i p10 =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + base + 1)), idx);
    const __m256i p01 = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + base)), idx);
    const __m256i p11 =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + base + 1)), idx);
    const __m256i ax = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.fraction.data() + i));
    const __m256i iax = _mm256_sub_epi32(k256, ax), ax1 = _mm256_add_epi32(ax, one);
    const __m256i w00 = _mm256_srli_epi32(_mm256_mullo_epi16(iax, iay), 8);
    const __m256i w10 = _mm256_srli_epi32(_mm256_mullo_epi16(ax1, iay), 8);
    const __m256i w01 = _mm256_srli_epi32(_mm256_mullo_epi16(iax, ay32), 8);
    const __m256i w11 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(k255, w00), w10), w01);
    const __m256i rb = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_add_epi32(RedBlue(p00, w00), RedBlue(p10, w10)),
                         _mm256_add_epi32(RedBlue(p01, w01), RedBlue(p11, w11))),
        _mm256_set1_epi32(0x01fe01fe));
    const __m256i g = _mm256_add_epi32(_mm256_add_epi32(_mm256_add_epi32(Green(p00, w00), Green(p10, w10)),
                                                        _mm256_add_epi32(Green(p01, w01), Green(p11, w11))),
                                       _mm256_set1_epi32(510));
    const __m256i mixed =
        _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int(0xff000000u)),
                                        _mm256_and_si256(_mm256_srli_epi32(rb, 8), _mm256_set1_epi32(0xff00ff))),
                        _mm256_and_si256(g, _mm256_set1_epi32(0xff00)));
    const __m256i equal = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(p00, p10), _mm256_cmpeq_epi32(p00, p01)),
                                           _mm256_cmpeq_epi32(p00, p11));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(mixed, p00, equal));
  }
  return i;
}
#endif

void DrawScaledRows(const Rot32Job& job, const ScaledColumns& c, int rowBegin, int rowEnd, TSimdLevel level) {
  const int64_t W = job.src->Width(), H = job.src->Height();
  for (int Y = rowBegin; Y < rowEnd; ++Y) {
    int64_t fx, fy;
    job.walk.RowStart(job.rect.x, Y, fx, fy);
    const int64_t sy = fy >> kFixedShift;
    if (uint64_t(sy) >= uint64_t(H - 1)) continue;
    const TBpp32* r0 = job.src->PixelAddressNC(0, int(sy));
    const TBpp32* r1 = r0 + W;
    const int ay = int(fy >> 8) & 255;
    TBpp32* d = job.dst->PixelAddressNC(job.rect.x, Y);
    int i = c.first;
#if defined(NEET_X86_VECTORS)
    if (UsableSimdLevel(level) >= TSimdLevel::avx2) i = ScaledRowAvx2(r0, r1, W, c, i, c.end, ay, d);
#else
    (void)level;
#endif
    for (; i < c.end; ++i) d[i] = ScaledPixel(r0, r1, c.column[size_t(i)], c.fraction[size_t(i)], ay);
  }
}

// Rows [rowBegin, rowEnd) of the clipped rectangle, each walked left to
// right from its own start, so bands drawn apart give the same pixels.
void DrawRot32Rows(const Rot32Job& job, int rowBegin, int rowEnd) {
  if (ScalesWithoutTurning(job)) {
    DrawScaledRows(job, ColumnsOfScale(job), rowBegin, rowEnd, BestSimdLevel());
    return;
  }
  for (int Y = rowBegin; Y < rowEnd; ++Y) {
    int64_t fx, fy;
    job.walk.RowStart(job.rect.x, Y, fx, fy);
    DrawRot32Run(job, job.dst->PixelAddressNC(job.rect.x, Y), job.rect.w, fx, fy);
  }
}

TBltRot32ThreadInfo MakeInfo(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
                             const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
  TBltRot32ThreadInfo info;
  info.dst = dst;
  info.src = src;
  info.angle = angle;
  info.scale = scale;
  info.aa = aa;
  info.factors = factors;
  info.x = x;
  info.y = y;
  info.w = w;
  info.h = h;
  info.cx = cx;
  info.cy = cy;
  return info;
}

constexpr int kRot32Bands = 16;

// ---- BltRot and BltRotSlow ---------------------------------------------------------

template <class Image>
void BltRotPlain(Image* dst, const Image* src, const RotRequest& r) {
  SourceWalk walk;
  Rect rect;
  if (!dst || !src ||
      !walk.Setup(r, dst->Width(), dst->Height(), src->Width(), src->Height(), SourceWalk::kPerRow, rect))
    return;
  const int64_t W = src->Width(), H = src->Height();
  for (int Y = rect.y; Y < rect.y + rect.h; ++Y) {
    int64_t fx, fy;
    walk.RowStart(rect.x, Y, fx, fy);
    auto* d = dst->PixelAddressNC(rect.x, Y);
    for (int n = 0; n < rect.w; ++n, fx += walk.colX, fy += walk.colY) {
      if (r.aa) {
        PixelGetAA(src, fx, fy, d[n]);
      } else {
        const int64_t sx = fx >> kFixedShift, sy = fy >> kFixedShift;
        if (uint64_t(sx) < uint64_t(W) && uint64_t(sy) < uint64_t(H)) d[n] = src->PixelGetNC(int(sx), int(sy));
      }
    }
  }
}

// Blending a sample into the destination; *lost reports a tile that could
// not be created.
inline void BlendIn(CImage32& dst, int X, int Y, TBpp32 v, bool*) { dst.PixelSetDA(X, Y, v, 255); }
template <class Tile>
void BlendIn(Tile& dst, int X, int Y, typename Tile::PixelType v, bool* lost) {
  constexpr int T = Tile::kTileSize;
  if (auto* tile = dst.TileAlloc(X / T, Y / T))
    tile->PixelSetDA(X % T, Y % T, v, 255);
  else if (lost)
    *lost = true;
}

template <class Dst, class Src>
void BltRotSlowImpl(Dst* dst, const Src* src, const RotRequest& r, ProgressCallback callback,
                    bool* lost = nullptr) {
  using Pixel = typename Src::Pixel;
  SourceWalk walk;
  Rect rect;
  if (!dst || !src ||
      !walk.Setup(r, dst->Width(), dst->Height(), src->Width(), src->Height(), SourceWalk::kPerRow, rect))
    return;
  const bool aa = r.aa && !std::is_same_v<Pixel, TBpp1>;
  for (int i = 0; i < rect.h; ++i) {
    const int Y = rect.y + i;
    int64_t fx, fy;
    walk.RowStart(rect.x, Y, fx, fy);
    for (int n = 0; n < rect.w; ++n, fx += walk.colX, fy += walk.colY) {
      Pixel v{};
      if constexpr (!std::is_same_v<Pixel, TBpp1>) {
        if (aa) {
          PixelGetAA(src, fx, fy, v);
          if (!tile_detail::IsZeroPixel(v)) BlendIn(*dst, rect.x + n, Y, v, lost);
          continue;
        }
      }
      const int64_t sx = fx >> kFixedShift, sy = fy >> kFixedShift;
      if (uint64_t(sx) >= uint64_t(src->Width()) || uint64_t(sy) >= uint64_t(src->Height())) continue;
      v = src->PixelGet(int(sx), int(sy));
      if (!tile_detail::IsZeroPixel(v)) BlendIn(*dst, rect.x + n, Y, v, lost);
    }
    CallbackPercent(callback, i, rect.h);
    // The result is spoilt already: no use asking for more.
    if (lost && *lost) return;
  }
}

}  // namespace

// ---- Turns ---------------------------------------------------------------------------

template <class Image>
bool Rot180(Image& image, Image& work, ProgressCallback callback) {
  return TurnPlain(image, work, false, kHalfFrom, callback);
}
template <class Image>
bool RotLeft(Image& image, Image& work, ProgressCallback callback) {
  return TurnPlain(image, work, true, kLeftFrom, callback);
}
template <class Image>
bool RotRight(Image& image, Image& work, ProgressCallback callback) {
  return TurnPlain(image, work, true, kRightFrom, callback);
}

template bool Rot180(CImage8&, CImage8&, ProgressCallback);
template bool Rot180(CImage32&, CImage32&, ProgressCallback);
template bool RotLeft(CImage8&, CImage8&, ProgressCallback);
template bool RotLeft(CImage32&, CImage32&, ProgressCallback);
template bool RotRight(CImage8&, CImage8&, ProgressCallback);
template bool RotRight(CImage32&, CImage32&, ProgressCallback);
template bool RotRight(CImage1&, CImage1&, ProgressCallback);

template <class Tile>
bool Rot180Tile(Tile& image, Tile& work, ProgressCallback callback) {
  return TurnTile(image, work, false, kHalfTo, callback);
}
template <class Tile>
bool RotLeftTile(Tile& image, Tile& work, ProgressCallback callback) {
  return TurnTile(image, work, true, kLeftTo, callback);
}
template <class Tile>
bool RotRightTile(Tile& image, Tile& work, ProgressCallback callback) {
  return TurnTile(image, work, true, kRightTo, callback);
}

template bool Rot180Tile(CImageTile32&, CImageTile32&, ProgressCallback);
template bool Rot180Tile(CImageTile8&, CImageTile8&, ProgressCallback);
template bool Rot180Tile(CImageTile1&, CImageTile1&, ProgressCallback);
template bool RotLeftTile(CImageTile32&, CImageTile32&, ProgressCallback);
template bool RotLeftTile(CImageTile8&, CImageTile8&, ProgressCallback);
template bool RotLeftTile(CImageTile1&, CImageTile1&, ProgressCallback);
template bool RotRightTile(CImageTile32&, CImageTile32&, ProgressCallback);
template bool RotRightTile(CImageTile8&, CImageTile8&, ProgressCallback);
template bool RotRightTile(CImageTile1&, CImageTile1&, ProgressCallback);

// ---- Rotated blits ---------------------------------------------------------------------

void BltRot32ThreadProc(void* arg) {
  const auto& info = *static_cast<const TBltRot32ThreadInfo*>(arg);
  if (info.count <= 0 || info.index < 0 || info.index >= info.count) return;
  Rot32Job job;
  if (!PrepareRot32(info, job)) return;
  const int64_t band = (int64_t(job.rect.h) + info.count - 1) / info.count;
  const int64_t end = int64_t(job.rect.y) + job.rect.h;
  const int64_t first = job.rect.y + band * info.index;
  if (first >= end) return;
  DrawRot32Rows(job, int(first), int(std::min(first + band, end)));
}

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
              const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
  TBltRot32ThreadInfo info = MakeInfo(dst, src, angle, scale, aa, factors, x, y, w, h, cx, cy);
  BltRot32ThreadProc(&info);
}

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
              const CVector2<double>* factors, int cx, int cy) {
  if (dst) BltRot32(dst, src, angle, scale, aa, factors, 0, 0, dst->Width(), dst->Height(), cx, cy);
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
  TBltRot32ThreadInfo jobs[kRot32Bands];
  for (int i = 0; i < kRot32Bands; ++i) {
    jobs[i] = MakeInfo(dst, src, angle, scale, aa, factors, x, y, w, h, cx, cy);
    jobs[i].index = i;
    jobs[i].count = kRot32Bands;
  }
  platform::RunBands(kRot32Bands, [&jobs](int band) { BltRot32ThreadProc(&jobs[band]); });
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int cx, int cy) {
  if (dst) BltRot32MT(dst, src, angle, scale, aa, factors, 0, 0, dst->Width(), dst->Height(), cx, cy);
}

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool aa,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
  BltRotPlain(dst, src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy});
}

void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool aa,
            const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy) {
  BltRotPlain(dst, src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy});
}

void BltRotSlow(CImageViewWin32* dst, const CImage32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback) {
  BltRotSlowImpl(static_cast<CImage32*>(dst), src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy},
                 callback);
}

void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost) {
  BltRotSlowImpl(dst, src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy}, callback, lost);
}

void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost) {
  BltRotSlowImpl(dst, src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy}, callback, lost);
}

void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool aa,
                const CVector2<double>* factors, int x, int y, int w, int h, int cx, int cy,
                ProgressCallback callback, bool* lost) {
  BltRotSlowImpl(dst, src, RotRequest{angle, scale, aa, factors, x, y, w, h, cx, cy}, callback, lost);
}

// ---- Bilinear sampler -------------------------------------------------------------------

bool PixelGetAA(const CImage32* image, int64_t fx, int64_t fy, TBpp32& out) {
  out = TBpp32{};
  return image && SampleAA(*image, fx, fy, out);
}
bool PixelGetAA(const CImage8* image, int64_t fx, int64_t fy, TBpp8& out) {
  out = TBpp8(0);
  return image && SampleAA(*image, fx, fy, out);
}
bool PixelGetAA(const CImageTile32* image, int64_t fx, int64_t fy, TBpp32& out) {
  out = TBpp32{};
  return image && SampleAA(*image, fx, fy, out);
}
bool PixelGetAA(const CImageTile8* image, int64_t fx, int64_t fy, TBpp8& out) {
  out = TBpp8(0);
  return image && SampleAA(*image, fx, fy, out);
}

}  // namespace neet
