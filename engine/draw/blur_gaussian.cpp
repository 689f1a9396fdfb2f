#include "engine/draw/blur_gaussian.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/huge_pages.h"
#include "engine/draw/filter_kernels.h"
#include "engine/image/blend_ops.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// The integer kernel of one pass. Taps at |m| >= the pass length never fall
// inside the rectangle, and zero weights add nothing, so both are dropped.
struct GaussKernel {
  std::vector<uint32_t> w;    // w[0 .. r]
  std::vector<uint64_t> cum;  // cum[k] = w[0] + .. + w[k]
  int r = 0;
  uint64_t total = 0;  // sum over −r .. r

  // Sum of the weights whose taps from position j lie inside [0, n).
  uint64_t WeightAt(int j, int n) const {
    const uint64_t left = cum[r] - cum[std::min(j, r)];
    const uint64_t right = cum[r] - cum[std::min(n - 1 - j, r)];
    return total - left - right;
  }
};

GaussKernel MakeKernel(double sigma, int length) {
  GaussKernel k;
  int r = 0;
  if (sigma > 0.0) {
    const double full = std::floor(3.0 * sigma);
    r = full >= double(length) ? std::max(length - 1, 0) : int(full);
  }
  k.w.assign(size_t(r) + 1, 0);
  k.w[0] = 64;
  for (int i = 1; i <= r; ++i) k.w[i] = uint32_t(64.0 * std::exp(-double(i) * i / (2.0 * sigma * sigma)));
  while (r > 0 && k.w[r] == 0) --r;
  k.w.resize(size_t(r) + 1);
  k.r = r;
  k.cum.resize(size_t(r) + 1);
  uint64_t sum = 0;
  for (int i = 0; i <= r; ++i) k.cum[i] = sum += k.w[i];
  k.total = 2 * sum - k.w[0];
  return k;
}

// A wide kernel as a sum of boxes. Its integer weights fall with distance
// and take at most 65 values, so w[|t|] is the sum of the counts of the
// boxes whose reach is at least |t|. Summed through running totals, a box
// costs two reads whatever its reach: a blur of a large radius (the blur
// brush at its largest) takes a few dozen operations per pixel instead of
// a thousand, with the very same integer sums.
struct KernelBox {
  int reach;
  uint32_t count;
};

std::vector<KernelBox> KernelBoxes(const GaussKernel& k) {
  std::vector<KernelBox> boxes;
  for (int i = 0; i <= k.r; ++i) {
    const uint32_t next = i < k.r ? k.w[size_t(i) + 1] : 0;
    if (k.w[size_t(i)] < next) return {};  // not falling: no boxes
    if (k.w[size_t(i)] > next) boxes.push_back({i, k.w[size_t(i)] - next});
  }
  return boxes;
}

// Adds the boxes over a table of running totals: out[j] += count ×
// (totals[j + (r + 1 + reach) × stride] − totals[j + (r − reach) × stride]),
// where totals[u + stride] holds the sum of the values at u, u − stride, …
// of a line that starts r × stride before the first output. Unsigned
// differences wrap back to the exact box sums, which fit as the callers
// ensure for the whole kernel.
template <class Out>
void AddBoxes(Out* out, const Out* totals, ptrdiff_t stride, int count, int r, const std::vector<KernelBox>& boxes) {
  std::fill(out, out + count, Out(0));
  for (const KernelBox& b : boxes) {
    const Out* hi = totals + (r + 1 + b.reach) * stride;
    const Out* lo = totals + (r - b.reach) * stride;
    const Out c = Out(b.count);
    for (int j = 0; j < count; ++j) out[j] += c * Out(hi[j] - lo[j]);
  }
}

// Running totals along stride of the span values, with stride zeros in front.
template <class In, class Out>
void RunningTotals(const In* values, size_t span, ptrdiff_t stride, std::vector<Out>& totals) {
  totals.assign(span + size_t(stride), Out(0));
  for (size_t u = 0; u < span; ++u) totals[u + size_t(stride)] = Out(totals[u] + Out(values[u]));
}

// Per pixel kind: the channels a pass sums and how a pixel is made from them.
template <class P>
struct GaussChannels;

template <>
struct GaussChannels<TBpp32> {
  // a·b, a·g, a·r, a: colour weighted by alpha.
  static constexpr int C = 4;
  static constexpr uint64_t kMaxValue = 255 * 255;
  static void Expand(const TBpp32* in, int n, uint32_t* out) {
    filter_kernels::ExpandAlphaWeighted(reinterpret_cast<const uint8_t*>(in), n, out);
  }
  static TBpp32 Finish(const uint64_t* s, uint64_t weight) {
    const uint64_t sa = s[3];
    if (sa == 0) return TBpp32{};
    return TBpp32{uint8_t(s[0] / sa), uint8_t(s[1] / sa), uint8_t(s[2] / sa), uint8_t(sa / weight)};
  }
  static void FinishLine(const uint32_t* sums, const uint32_t* weights, ptrdiff_t step, TBpp32* out, int n) {
    filter_kernels::FinishAlphaWeighted(sums, weights, step, reinterpret_cast<uint8_t*>(out), n);
  }
  static bool IsZero(TBpp32 p) { return p.Value() == 0; }
  static bool Opaque(const TBpp32* p, int n) {
    return (filter_kernels::AndAll(reinterpret_cast<const uint32_t*>(p), n) >> 24) == 255;
  }
  // The channel bytes as they are.
  static void Widen(const TBpp32* in, int n, uint16_t* out) {
    filter_kernels::ExpandBytes(reinterpret_cast<const uint8_t*>(in), 4 * n, out);
  }
};

template <>
struct GaussChannels<TBpp8> {
  static constexpr int C = 1;
  static constexpr uint64_t kMaxValue = 255;
  static void Expand(const TBpp8* in, int n, uint32_t* out) {
    filter_kernels::ExpandBytes(reinterpret_cast<const uint8_t*>(in), n, out);
  }
  static TBpp8 Finish(const uint64_t* s, uint64_t weight) { return TBpp8(uint8_t(s[0] / weight)); }
  static void FinishLine(const uint32_t* sums, const uint32_t* weights, ptrdiff_t step, TBpp8* out, int n) {
    filter_kernels::FinishMean(sums, weights, step, reinterpret_cast<uint8_t*>(out), n);
  }
  static bool IsZero(TBpp8 p) { return p.v == 0; }
  static bool Opaque(const TBpp8*, int) { return true; }
  static void Widen(const TBpp8* in, int n, uint16_t* out) {
    filter_kernels::ExpandBytes(reinterpret_cast<const uint8_t*>(in), n, out);
  }
};

// Pixels of a line from its sums; weights[j × step] is pixel j's weight.
template <class P, class Acc>
void FinishLine(const Acc* sums, const Acc* weights, ptrdiff_t step, P* out, int n) {
  using Ch = GaussChannels<P>;
  if constexpr (std::is_same_v<Acc, uint32_t>)
    Ch::FinishLine(sums, weights, step, out, n);
  else
    for (int j = 0; j < n; ++j) out[j] = Ch::Finish(sums + size_t(j) * Ch::C, weights[j * step]);
}

// The clipped rectangle of a pass.
struct PassArea {
  int x0, x1, y0, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

template <class Tile>
PassArea AreaOf(const CFilterInfo* info, const Tile& source) {
  const NRECT& r = info->rect;
  PassArea a;
  a.x0 = std::max(r.x, 0);
  a.x1 = int(std::min<long long>(static_cast<long long>(r.x) + r.w, source.Width()));
  a.y0 = std::max(r.y, 0);
  a.y1 = int(std::min<long long>(static_cast<long long>(r.y) + r.h, source.Height()));
  return a;
}

// Progress of a pass: the 32-bit passes report the position within rect,
// the 8-bit passes the share of lines processed.
template <class P>
void ReportLine(const CFilterInfo* info, bool vertical, int position, int rectStart, int rectSize, int done,
                int lines) {
  double percent;
  if constexpr (std::is_same_v<P, TBpp32>)
    percent = rectSize > 0 ? 50.0 * (position - rectStart) / rectSize : 0.0;
  else
    percent = lines > 0 ? 50.0 * done / lines : 0.0;
  CallbackPercent(info->callback, vertical ? 50.0 + percent : percent);
}

// The tile row holding pixel x of row y and the pixels after it in its tile;
// null when the tile is missing.
template <class Tile>
const typename Tile::PixelType* TileRowOrNull(const Tile& image, int x, int y) {
  const auto* tile = image.TileGet(x >> 7, y >> 7);
  return tile ? tile->PixelAddressNC(x & 127, y & 127) : nullptr;
}

// ---- Passes without a mask: vectorised sums over whole lines. ----

// True when pixels x .. x + n − 1 of row y (inside the image) hold a non-zero
// byte.
template <class Tile>
bool RowHasContent(const Tile& image, int x, int y, int n) {
  using P = typename Tile::PixelType;
  for (int px = x; px < x + n;) {
    const int end = std::min(x + n, ((px >> 7) + 1) << 7);
    if (const auto* tile = image.TileGet(px >> 7, y >> 7))
      if (tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(tile->PixelAddressNC(px & 127, y & 127)),
                                  sizeof(P) * size_t(end - px)))
        return true;
    px = end;
  }
  return false;
}

// One kernel applied along lines, with its working buffers.
template <class P, class Acc>
class LineBlur {
 public:
  using Ch = GaussChannels<P>;
  static constexpr int C = Ch::C;

  explicit LineBlur(const GaussKernel& k) : m_k(k), m_boxes(KernelBoxes(k)) {}

  // raw holds count + 2r pixels: the r neighbours on each side (0 outside
  // the pass rectangle) around the count pixels to blur; raw[inFirst ..
  // inEnd − 1] are the ones inside the rectangle. weights[j] is the kernel
  // weight inside the rectangle at pixel j.
  void Row(const P* raw, int count, int inFirst, int inEnd, const Acc* weights, P* out) {
    const int r = m_k.r, n = count + 2 * r;
    if (UseBytes(Ch::Opaque(raw + inFirst, inEnd - inFirst))) {
      m_bytes.resize(size_t(n) * C);
      m_sums.resize(size_t(count) * C);
      Ch::Widen(raw, n, m_bytes.data());
      if (UseBoxes()) {
        RunningTotals(m_bytes.data(), size_t(n) * C, C, m_totals32);
        AddBoxes(Sums32(), m_totals32.data(), C, count * C, r, m_boxes);
      } else {
        filter_kernels::ConvolveSymmetricBytes(Sums32(), m_bytes.data() + size_t(r) * C, C, count * C, m_k.w.data(),
                                               r);
      }
      FinishBytes(Sums32(), Weights32(weights), 1, out, count);
      return;
    }
    m_expanded.resize(size_t(n) * C);
    m_sums.resize(size_t(count) * C);
    Ch::Expand(raw, n, m_expanded.data());
    if (UseBoxes()) {
      RunningTotals(m_expanded.data(), size_t(n) * C, C, m_totals);
      AddBoxes(m_sums.data(), m_totals.data(), C, count * C, r, m_boxes);
    } else {
      filter_kernels::ConvolveSymmetric(m_sums.data(), m_expanded.data() + size_t(r) * C, C, count * C, m_k.w.data(),
                                        r);
    }
    FinishLine(m_sums.data(), weights, 1, out, count);
  }

  // Blurs `width` (at most 128) columns down n rows: rowAt(i) gives the
  // pixels of row i, or null for a row of zeros. write(i, pixels) receives
  // output row i.
  template <class RowAt, class Write>
  void Columns(RowAt&& rowAt, int n, int width, const Acc* weights, Write&& write) {
    const int r = m_k.r;
    // Output rows per chunk; a chunk reads r more rows above and below.
    const int chunk = std::max(256, 2 * r);
    const size_t pitch = size_t(128) * C;
    const size_t rows = size_t(std::min(chunk, n)) + 2 * size_t(r);
    m_sums.resize(pitch);
    m_out.resize(128);
    for (int first = 0; first < n; first += chunk) {
      const int last = std::min(n, first + chunk);
      bool opaque = true;
      for (int i = std::max(first - r, 0); i < std::min(last + r, n) && opaque; ++i) {
        const P* p = rowAt(i);
        opaque = p && Ch::Opaque(p, width);
      }
      const bool bytes = UseBytes(opaque);
      if (bytes)
        m_bytes.resize(rows * pitch);
      else
        m_expanded.resize(rows * pitch);
      for (int i = first - r; i < last + r; ++i) {
        const size_t at = size_t(i - (first - r)) * pitch;
        const P* p = (i >= 0 && i < n) ? rowAt(i) : nullptr;
        if (bytes) {
          if (p)
            Ch::Widen(p, width, m_bytes.data() + at);
          else
            std::memset(m_bytes.data() + at, 0, sizeof(uint16_t) * size_t(width) * C);
        } else if (p) {
          Ch::Expand(p, width, m_expanded.data() + at);
        } else {
          std::memset(m_expanded.data() + at, 0, sizeof(uint32_t) * size_t(width) * C);
        }
      }
      // Down the columns: running totals of the chunk's rows, once.
      const size_t chunkRows = size_t(last - first) + 2 * size_t(r);
      if (UseBoxes()) {
        if (bytes)
          RunningTotals(m_bytes.data(), chunkRows * pitch, ptrdiff_t(pitch), m_totals32);
        else
          RunningTotals(m_expanded.data(), chunkRows * pitch, ptrdiff_t(pitch), m_totals);
      }
      for (int i = first; i < last; ++i) {
        const size_t at = size_t(i - first + r) * pitch;
        if (UseBoxes()) {
          const size_t from = size_t(i - first) * pitch;
          if (bytes) {
            AddBoxes(Sums32(), m_totals32.data() + from, ptrdiff_t(pitch), width * C, r, m_boxes);
            FinishBytes(Sums32(), Weights32(weights + i), 0, m_out.data(), width);
          } else {
            AddBoxes(m_sums.data(), m_totals.data() + from, ptrdiff_t(pitch), width * C, r, m_boxes);
            FinishLine(m_sums.data(), weights + i, 0, m_out.data(), width);
          }
        } else if (bytes) {
          filter_kernels::ConvolveSymmetricBytes(Sums32(), m_bytes.data() + at, ptrdiff_t(pitch), width * C,
                                                 m_k.w.data(), r);
          FinishBytes(Sums32(), Weights32(weights + i), 0, m_out.data(), width);
        } else {
          filter_kernels::ConvolveSymmetric(m_sums.data(), m_expanded.data() + at, ptrdiff_t(pitch), width * C,
                                            m_k.w.data(), r);
          FinishLine(m_sums.data(), weights + i, 0, m_out.data(), width);
        }
        write(i, m_out.data());
      }
    }
  }

 private:
  // Lines of plain bytes (8-bit values, or opaque colour, where the sum of
  // a·c over the sum of a is the sum of c over the weight) take the faster
  // byte sums, while the weights allow them.
  bool UseBytes(bool opaque) const { return opaque && std::is_same_v<Acc, uint32_t> && m_k.w[0] <= 64; }
  // Boxes pay from kernels several times wider than they have boxes.
  bool UseBoxes() const { return !m_boxes.empty() && 4 * m_boxes.size() < size_t(m_k.r); }
  uint32_t* Sums32() { return reinterpret_cast<uint32_t*>(m_sums.data()); }
  static const uint32_t* Weights32(const Acc* w) { return reinterpret_cast<const uint32_t*>(w); }
  // Every channel sum / weight (opaque colour gives alpha 255).
  static void FinishBytes(const uint32_t* sums, const uint32_t* weights, ptrdiff_t step, P* out, int count) {
    filter_kernels::FinishMean(sums, weights, step, reinterpret_cast<uint8_t*>(out), count * C, C);
  }

  const GaussKernel& m_k;
  std::vector<KernelBox> m_boxes;
  std::vector<uint32_t> m_totals32;
  std::vector<Acc> m_totals;
  std::vector<uint32_t> m_expanded;
  std::vector<uint16_t> m_bytes;
  std::vector<Acc> m_sums;
  std::vector<P> m_out;
};

// The kernel weights inside a line of n pixels.
template <class Acc>
std::vector<Acc> LineWeights(const GaussKernel& k, int n) {
  std::vector<Acc> w(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) w[j] = Acc(k.WeightAt(j, n));
  return w;
}

// Writes pixel j of a strip row where used[j] is set, creating the tile only
// for a non-zero value. A tile that cannot be had fails the blur (it would
// leave a hole in the result).
template <class Tile>
void WriteStripRow(Tile& dst, int x, int y, int width, const uint8_t* used, const typename Tile::PixelType* in) {
  using Ch = GaussChannels<typename Tile::PixelType>;
  auto* tile = dst.TileGet(x >> 7, y >> 7);
  auto* out = tile ? tile->PixelAddressNC(x & 127, y & 127) : nullptr;
  if (out && std::all_of(used, used + width, [](uint8_t u) { return u != 0; })) {
    std::memcpy(static_cast<void*>(out), in, sizeof(*in) * size_t(width));
    return;
  }
  for (int j = 0; j < width; ++j) {
    if (!used[j]) continue;
    if (!out) {
      if (Ch::IsZero(in[j])) continue;
      tile = dst.TileAllocNC(x >> 7, y >> 7);
      if (!tile) throw std::bad_alloc();
      out = tile->PixelAddressNC(x & 127, y & 127);
    }
    out[j] = in[j];
  }
}

// Marks the columns of a strip that hold a non-zero pixel in some row; the
// number marked.
template <class P, class RowAt>
int UsedColumns(RowAt&& rowAt, int n, int width, uint8_t* used) {
  // OR of the pixel words of each column (four 8-bit columns to a word).
  uint32_t any[128] = {};
  const int words = (width * int(sizeof(P)) + 3) / 4;
  for (int i = 0; i < n; ++i) {
    const P* p = rowAt(i);
    if (!p) continue;
    if (sizeof(P) * width % 4 == 0) {
      filter_kernels::OrInto(any, reinterpret_cast<const uint32_t*>(p), words);
    } else {
      uint8_t* bytes = reinterpret_cast<uint8_t*>(any);
      for (size_t b = 0; b < sizeof(P) * width; ++b) bytes[b] |= reinterpret_cast<const uint8_t*>(p)[b];
    }
  }
  int count = 0;
  for (int j = 0; j < width; ++j) {
    P column;
    std::memcpy(static_cast<void*>(&column), reinterpret_cast<const uint8_t*>(any) + sizeof(P) * j, sizeof(P));
    used[j] = !GaussChannels<P>::IsZero(column);
    count += used[j];
  }
  return count;
}

template <class Tile, class Acc>
void RowsPlain(const CFilterInfo* info, Tile& src, Tile& dst, const GaussKernel& k, const PassArea& a) {
  using P = typename Tile::PixelType;
  const int n = a.x1 - a.x0;
  const int r = k.r;
  std::vector<P> raw(static_cast<size_t>(n) + 2 * size_t(r)), result(static_cast<size_t>(n));
  const std::vector<Acc> weights = LineWeights<Acc>(k, n);
  LineBlur<P, Acc> blur(k);
  int done = 0;
  for (int y = a.y0; y < a.y1; ++y) {
    if (!RowHasContent(src, a.x0, y, n)) continue;
    ReadTileSpan(src, a.x0, y, n, raw.data() + r);
    blur.Row(raw.data(), n, r, r + n, weights.data(), result.data());
    if (!WriteTileSpan(dst, a.x0, y, n, result.data())) throw std::bad_alloc();
    ReportLine<P>(info, false, y, info->rect.y, info->rect.h, ++done, a.y1 - a.y0);
  }
}

template <class Tile, class Acc>
void ColumnsPlain(const CFilterInfo* info, Tile& src, Tile& dst, const GaussKernel& k, const PassArea& a) {
  using P = typename Tile::PixelType;
  const int n = a.y1 - a.y0;
  const std::vector<Acc> weights = LineWeights<Acc>(k, n);
  LineBlur<P, Acc> blur(k);
  uint8_t used[128];
  int done = 0;
  for (int tc = a.x0 >> 7; tc <= (a.x1 - 1) >> 7; ++tc) {
    const int sx0 = std::max(a.x0, tc << 7);
    const int width = std::min(a.x1, (tc + 1) << 7) - sx0;
    if (!AnyTileInRect(src, sx0, a.y0, sx0 + width, a.y1)) continue;
    auto rowAt = [&](int i) { return TileRowOrNull(src, sx0, a.y0 + i); };
    const int count = UsedColumns<P>(rowAt, n, width, used);
    if (count == 0) continue;
    blur.Columns(rowAt, n, width, weights.data(),
                 [&](int i, const P* row) { WriteStripRow(dst, sx0, a.y0 + i, width, used, row); });
    done += count;
    ReportLine<P>(info, true, sx0 + width - 1, info->rect.x, info->rect.w, done, a.x1 - a.x0);
  }
}

// Working memory of the strips, megabytes per worker: on Linux in blocks
// that may be backed by huge pages, so that a blur does not spend its time
// on first touches of thousands of small pages (which also hold the threads
// of the process up one another).
template <class T>
class ScratchArray {
 public:
  explicit ScratchArray(size_t n) {
    static_assert(std::is_trivial_v<T>);
    const size_t bytes = std::max<size_t>(n * sizeof(T), 1);
    if (bytes >= kHugePageBytes) m_data.reset(static_cast<T*>(HugePageAlloc(bytes)));
    if (!m_data) m_data.reset(static_cast<T*>(std::malloc(bytes)));
    if (!m_data) throw std::bad_alloc();
  }
  T* data() noexcept { return m_data.get(); }
  const T* data() const noexcept { return m_data.get(); }

 private:
  struct Free {
    void operator()(T* p) const noexcept { std::free(p); }
  };
  std::unique_ptr<T, Free> m_data;
};

// Both passes in place without a temporary image: the image is treated in
// strips of one tile column; each strip's horizontal results (what the
// temporary image would hold there) are blurred down the strip and written
// back. The original pixels of the last strips are kept for the horizontal
// sums of the next ones.
//
// Strips are computed in groups, one strip per worker thread: while a group
// is computed nothing is written, so a strip reads the original pixels to
// its left from the image inside its group and from the kept columns before
// it. Then, on the calling thread, the group's original pixels are kept and
// its results written (tiles are created there only). Every strip gives what
// it gives alone.
template <class Tile, class Acc>
void BlurInPlace(const CFilterInfo* info, Tile& image, double sigma, const PassArea& a) {
  using P = typename Tile::PixelType;
  const int w = a.x1 - a.x0, n = a.y1 - a.y0;
  const GaussKernel kx = MakeKernel(sigma, w), ky = MakeKernel(sigma, n);
  const int r = kx.r;
  const std::vector<Acc> weightsX = LineWeights<Acc>(kx, w), weightsY = LineWeights<Acc>(ky, n);
  // Rows that hold nothing are not blurred horizontally (they stay 0).
  std::vector<uint8_t> active(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) active[i] = RowHasContent(image, a.x0, a.y0 + i, w);
  // Original pixels of the columns left of the current group, by column
  // modulo `keep` (at least r).
  const int keep = (r + 127) / 128 * 128;
  std::vector<P> kept(size_t(keep) * n);

  // The working state of one strip on one worker.
  struct Strip {
    Strip(const GaussKernel& kx, const GaussKernel& ky, int n, int r)
        : horizontal(size_t(128) * n), result(size_t(128) * n), raw(128 + 2 * size_t(r)), blurX(kx), blurY(ky) {}
    ScratchArray<P> horizontal;  // the strip after the horizontal pass
    ScratchArray<P> result;      // after the vertical pass
    std::vector<P> raw;
    LineBlur<P, Acc> blurX, blurY;
    uint8_t used[128] = {};
    int count = 0;
  };
  const int firstColumn = a.x0 >> 7, lastColumn = (a.x1 - 1) >> 7;
  const int workers = std::clamp(platform::ProcessorCount(), 1, std::min(16, lastColumn - firstColumn + 1));
  std::vector<std::unique_ptr<Strip>> strips;
  for (int k = 0; k < workers; ++k) strips.push_back(std::make_unique<Strip>(kx, ky, n, r));

  auto compute = [&](Strip& st, int tc, int groupX0) {
    st.count = 0;
    const int sx0 = std::max(a.x0, tc << 7);
    const int width = std::min(a.x1, (tc + 1) << 7) - sx0;
    const bool content = AnyTileInRect(image, std::max(sx0, a.x0), a.y0, std::min(sx0 + width + r, a.x1), a.y1);
    const bool keptContent = [&] {
      for (int c = std::max(sx0 - r, a.x0) >> 7; c < sx0 >> 7; ++c)
        if (AnyTileInRect(image, c << 7, a.y0, (c + 1) << 7, a.y1)) return true;
      return false;
    }();
    if (!content && !keptContent) return;
    std::vector<P>& raw = st.raw;
    for (int i = 0; i < n; ++i) {
      P* out = st.horizontal.data() + size_t(i) * 128;
      if (!active[i]) {
        std::fill(out, out + width, P{});
        continue;
      }
      // Columns sx0 − r .. sx0 + width + r − 1, 0 outside the rectangle:
      // kept originals before the group, the image from the group on.
      const int left = std::min(r, sx0 - a.x0);
      std::fill(raw.begin(), raw.begin() + (r - left), P{});
      const int fromImage = std::max(sx0 - left, groupX0);
      for (int c = sx0 - left; c < fromImage; ++c) raw[size_t(c - sx0 + r)] = kept[size_t(i) * keep + c % keep];
      const int right = std::min(width + r, a.x1 - sx0);
      ReadTileSpan(image, fromImage, a.y0 + i, sx0 + right - fromImage, raw.data() + (fromImage - sx0 + r));
      std::fill(raw.begin() + r + right, raw.begin() + (width + 2 * r), P{});
      if (tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(raw.data()), sizeof(P) * (width + 2 * size_t(r))))
        st.blurX.Row(raw.data(), width, r - left, r + right, weightsX.data() + (sx0 - a.x0), out);
      else
        std::fill(out, out + width, P{});
    }
    auto rowAt = [&](int i) -> const P* { return st.horizontal.data() + size_t(i) * 128; };
    st.count = UsedColumns<P>(rowAt, n, width, st.used);
    if (st.count > 0)
      st.blurY.Columns(rowAt, n, width, weightsY.data(), [&](int i, const P* row) {
        std::copy(row, row + width, st.result.data() + size_t(i) * 128);
      });
  };

  for (int group = firstColumn; group <= lastColumn; group += workers) {
    const int inGroup = std::min(workers, lastColumn - group + 1);
    const int groupX0 = std::max(a.x0, group << 7);
    // An allocation failure on a worker is raised again here, where the
    // filter's guard catches it.
    std::atomic<bool> failed{false};
    platform::RunBands(inGroup, [&](int k) {
      try {
        compute(*strips[size_t(k)], group + k, groupX0);
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    });
    if (failed) throw std::bad_alloc();
    for (int k = 0; k < inGroup; ++k) {
      const int tc = group + k;
      const int sx0 = std::max(a.x0, tc << 7);
      const int width = std::min(a.x1, (tc + 1) << 7) - sx0;
      // Keep this strip's original pixels before they are overwritten.
      if (r > 0 && sx0 + width < a.x1)
        for (int i = 0; i < n; ++i) {
          P* to = kept.data() + size_t(i) * keep + sx0 % keep;
          if (const P* p = TileRowOrNull(image, sx0, a.y0 + i))
            std::copy(p, p + width, to);
          else
            std::fill(to, to + width, P{});
        }
    }
    for (int k = 0; k < inGroup; ++k) {
      const int tc = group + k;
      const int sx0 = std::max(a.x0, tc << 7);
      const int width = std::min(a.x1, (tc + 1) << 7) - sx0;
      const Strip& st = *strips[size_t(k)];
      if (st.count > 0)
        for (int i = 0; i < n; ++i)
          WriteStripRow(image, sx0, a.y0 + i, width, st.used, st.result.data() + size_t(i) * 128);
      CallbackPercent(info->callback, 100.0 * (sx0 + width - info->rect.x) / info->rect.w);
    }
  }
}

// ---- Passes with a mask: one line at a time, weights per sample. ----

// Blurs one line of n pixels. mask[j] is the mask at pixel j; blend[j] the
// pixel the result is blended with. out holds the destination's values on
// entry (the 32-bit blur leaves pixels of mask 0 alone).
void MaskedLine(const GaussKernel& k, int n, const TBpp32* line, const uint8_t* mask, const TBpp32* blend,
                TBpp32* out) {
  for (int j = 0; j < n; ++j) {
    const int m = mask[j];
    if (m == 0) continue;
    uint64_t sb = 0, sg = 0, sr = 0, sa = 0, sw = 0;
    const int lo = std::max(-k.r, -j), hi = std::min(k.r, n - 1 - j);
    for (int t = lo; t <= hi; ++t) {
      const uint64_t f = uint64_t(k.w[std::abs(t)]) * mask[j + t] / 255;
      const TBpp32 p = line[j + t];
      const uint64_t g = f * p.a;
      sb += g * p.b;
      sg += g * p.g;
      sr += g * p.r;
      sa += g;
      sw += f;
    }
    const uint64_t s[4] = {sb, sg, sr, sa};
    const TBpp32 b = GaussChannels<TBpp32>::Finish(s, sw);
    if (m == 255) {
      out[j] = b;
      continue;
    }
    const TBpp32 p = blend[j];
    const uint32_t im = 255 - m;
    if (p.a == 0) {
      out[j] = TBpp32{b.b, b.g, b.r, uint8_t(Div255(uint32_t(b.a) * m))};
    } else {
      out[j] = TBpp32{uint8_t(Div255(b.b * uint32_t(m) + p.b * im)), uint8_t(Div255(b.g * uint32_t(m) + p.g * im)),
                      uint8_t(Div255(b.r * uint32_t(m) + p.r * im)), uint8_t(Div255(p.a * im + b.a * uint32_t(m)))};
    }
  }
}

void MaskedLine(const GaussKernel& k, int n, const TBpp8* line, const uint8_t* mask, const TBpp8* blend, TBpp8* out) {
  for (int j = 0; j < n; ++j) {
    uint64_t s = 0, t = 0;
    const int lo = std::max(-k.r, -j), hi = std::min(k.r, n - 1 - j);
    for (int i = lo; i <= hi; ++i) {
      const uint64_t f = uint64_t(k.w[std::abs(i)]) * mask[j + i] / 255;
      s += f * line[j + i].v;
      t += f;
    }
    const uint32_t value = s == 0 ? 0 : uint32_t(s / t);
    const int m = mask[j];
    out[j] = m == 255 ? TBpp8(uint8_t(value)) : TBpp8(uint8_t(Div255(blend[j].v * uint32_t(255 - m) + value * m)));
  }
}

template <class Tile>
void RowsMasked(const CFilterInfo* info, Tile& src, Tile& dst, const GaussKernel& k, const PassArea& a) {
  using P = typename Tile::PixelType;
  const int n = a.x1 - a.x0;
  std::vector<P> row(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  std::vector<uint8_t> mask(static_cast<size_t>(n));
  int done = 0;
  for (int y = a.y0; y < a.y1; ++y) {
    ReadTileSpan(src, a.x0, y, n, row.data());
    if (!tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(row.data()), sizeof(P) * size_t(n))) continue;
    FilterMaskSpan(info, a.x0, y, n, mask.data());
    ReadTileSpan(dst, a.x0, y, n, out.data());
    MaskedLine(k, n, row.data(), mask.data(), row.data(), out.data());
    if (!WriteTileSpan(dst, a.x0, y, n, out.data())) throw std::bad_alloc();
    ReportLine<P>(info, false, y, info->rect.y, info->rect.h, ++done, a.y1 - a.y0);
  }
}

template <class Tile>
void ColumnsMasked(const CFilterInfo* info, Tile& src, Tile& dst, const GaussKernel& k, const PassArea& a) {
  using P = typename Tile::PixelType;
  const int n = a.y1 - a.y0;
  // One strip of up to 128 columns, stored column by column.
  std::vector<P> line(static_cast<size_t>(n) * 128), current(static_cast<size_t>(n) * 128),
      out(static_cast<size_t>(n) * 128), segment(128);
  std::vector<uint8_t> mask(static_cast<size_t>(n) * 128), maskRow(128);
  int done = 0;
  for (int tc = a.x0 >> 7; tc <= (a.x1 - 1) >> 7; ++tc) {
    const int sx0 = std::max(a.x0, tc << 7);
    const int sw = std::min(a.x1, (tc + 1) << 7) - sx0;
    for (int y = a.y0; y < a.y1; ++y) {
      const int i = y - a.y0;
      ReadTileSpan(src, sx0, y, sw, segment.data());
      for (int j = 0; j < sw; ++j) line[size_t(j) * n + i] = segment[j];
      ReadTileSpan(dst, sx0, y, sw, segment.data());
      for (int j = 0; j < sw; ++j) current[size_t(j) * n + i] = segment[j];
      FilterMaskSpan(info, sx0, y, sw, maskRow.data());
      for (int j = 0; j < sw; ++j) mask[size_t(j) * n + i] = maskRow[j];
    }
    std::copy(current.begin(), current.end(), out.begin());
    bool any = false;
    for (int j = 0; j < sw; ++j) {
      const P* column = line.data() + size_t(j) * n;
      if (!tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(column), sizeof(P) * size_t(n))) continue;
      any = true;
      // 32-bit blends with the pass input, 8-bit with the destination.
      const P* blend = std::is_same_v<P, TBpp32> ? column : current.data() + size_t(j) * n;
      MaskedLine(k, n, column, mask.data() + size_t(j) * n, blend, out.data() + size_t(j) * n);
      done++;
    }
    if (!any) continue;
    for (int y = a.y0; y < a.y1; ++y) {
      for (int j = 0; j < sw; ++j) segment[j] = out[size_t(j) * n + (y - a.y0)];
      if (!WriteTileSpan(dst, sx0, y, sw, segment.data())) throw std::bad_alloc();
    }
    ReportLine<P>(info, true, sx0 + sw - 1, info->rect.x, info->rect.w, done, a.x1 - a.x0);
  }
}

// Plain passes sum in 32 bits unless the largest possible sum reaches 2^31.
template <class Tile>
bool PassX(const CFilterInfo* info, Tile* src, Tile* dst, double sigma) {
  return FilterGuard([&] {
    if (!info || !src || !dst) return;
    const PassArea a = AreaOf(info, *src);
    if (a.Empty()) return;
    const GaussKernel k = MakeKernel(sigma, a.x1 - a.x0);
    using Ch = GaussChannels<typename Tile::PixelType>;
    if (info->mask)
      RowsMasked(info, *src, *dst, k, a);
    else if (k.total * Ch::kMaxValue <= INT32_MAX)
      RowsPlain<Tile, uint32_t>(info, *src, *dst, k, a);
    else
      RowsPlain<Tile, uint64_t>(info, *src, *dst, k, a);
  });
}

template <class Tile>
bool PassY(const CFilterInfo* info, Tile* src, Tile* dst, double sigma) {
  return FilterGuard([&] {
    if (!info || !src || !dst) return;
    const PassArea a = AreaOf(info, *src);
    if (a.Empty()) return;
    const GaussKernel k = MakeKernel(sigma, a.y1 - a.y0);
    using Ch = GaussChannels<typename Tile::PixelType>;
    // The plain pass reads rows above those it has written: one image is
    // read from a copy.
    std::unique_ptr<Tile> copy;
    if (src == dst && !info->mask) {
      copy = std::make_unique<Tile>();
      if (!copy->Copy(*src)) throw std::bad_alloc();
      src = copy.get();
    }
    if (info->mask)
      ColumnsMasked(info, *src, *dst, k, a);
    else if (k.total * Ch::kMaxValue <= INT32_MAX)
      ColumnsPlain<Tile, uint32_t>(info, *src, *dst, k, a);
    else
      ColumnsPlain<Tile, uint64_t>(info, *src, *dst, k, a);
  });
}

template <class Tile>
bool Blur(const CFilterInfo* info, Tile* image, double sigma) {
  return FilterGuard([&] {
    if (!info || !image) return;
    if (!info->mask) {
      const PassArea a = AreaOf(info, *image);
      if (a.Empty()) return;
      using Ch = GaussChannels<typename Tile::PixelType>;
      const uint64_t largest = std::max(MakeKernel(sigma, a.x1 - a.x0).total, MakeKernel(sigma, a.y1 - a.y0).total);
      if (largest * Ch::kMaxValue <= INT32_MAX)
        BlurInPlace<Tile, uint32_t>(info, *image, sigma, a);
      else
        BlurInPlace<Tile, uint64_t>(info, *image, sigma, a);
      image->Optimize(&info->rect);
      return;
    }
    auto temp = std::make_unique<Tile>();
    if (!temp->Resize(image->Width(), image->Height()) || !temp->Copy(*image)) throw std::bad_alloc();
    if (!PassX(info, image, temp.get(), sigma) || !PassY(info, temp.get(), image, sigma)) throw std::bad_alloc();
    image->Optimize(&info->rect);
  });
}

double SigmaOfRadius(int radius) { return radius <= 0 ? 0.0 : (radius + 0.5) / 3.0; }

}  // namespace

bool GaussBlur(const CFilterInfo* info, CImageTile32* image, double sigma) { return Blur(info, image, sigma); }
bool GaussBlur(const CFilterInfo* info, CImageTile8* image, double sigma) { return Blur(info, image, sigma); }
bool GaussBlurX(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, double sigma) {
  return PassX(info, s, d, sigma);
}
bool GaussBlurX(const CFilterInfo* info, CImageTile8* s, CImageTile8* d, double sigma) {
  return PassX(info, s, d, sigma);
}
bool GaussBlurY(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, double sigma) {
  return PassY(info, s, d, sigma);
}
bool GaussBlurY(const CFilterInfo* info, CImageTile8* s, CImageTile8* d, double sigma) {
  return PassY(info, s, d, sigma);
}

bool GaussBlurAuto(const CFilterInfo* info, CImageTile32* image, double sigma) { return Blur(info, image, sigma); }
bool GaussBlurAuto(const CFilterInfo* info, CImageTile8* image, double sigma) { return Blur(info, image, sigma); }
bool GaussBlurXAuto(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, double sigma) {
  return PassX(info, s, d, sigma);
}
bool GaussBlurXAuto(const CFilterInfo* info, CImageTile8* s, CImageTile8* d, double sigma) {
  return PassX(info, s, d, sigma);
}
bool GaussBlurYAuto(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, double sigma) {
  return PassY(info, s, d, sigma);
}
bool GaussBlurYAuto(const CFilterInfo* info, CImageTile8* s, CImageTile8* d, double sigma) {
  return PassY(info, s, d, sigma);
}

bool GaussBlur_Fast(const CFilterInfo* info, CImageTile32* image, int radius) {
  return Blur(info, image, SigmaOfRadius(radius));
}
bool GaussBlurX_Fast(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, int radius) {
  return PassX(info, s, d, SigmaOfRadius(radius));
}
bool GaussBlurY_Fast(const CFilterInfo* info, CImageTile32* s, CImageTile32* d, int radius) {
  return PassY(info, s, d, SigmaOfRadius(radius));
}

}  // namespace neet
