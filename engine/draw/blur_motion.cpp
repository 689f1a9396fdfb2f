#include "engine/draw/blur_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/draw/filter_kernels.h"

namespace neet {

namespace {

// The distinct sample offsets of the line, with the number of samples that
// fall on each.
struct LineTaps {
  struct Tap {
    int ox, oy;
    uint32_t count;
  };
  std::vector<Tap> taps;       // sorted by oy, then ox
  int lastOx = 0, lastOy = 0;  // offset of sample k = n
  int minOx = 0, maxOx = 0, minOy = 0, maxOy = 0;
  uint64_t samples = 1;  // 2n + 1
};

LineTaps MakeTaps(double length, double angle, int width, int height) {
  LineTaps t;
  // Samples more than width + height pixels away never land inside the
  // image; they are left out (the last one stays outside too).
  const double limit = 4.0 * (double(width) + height) + 4.0;
  const double twice = 2.0 * length;
  const long long n = twice > 0.0 ? (long long)std::min(twice, limit) : 0;
  if (!std::isfinite(angle)) angle = 0.0;
  const long long dx = (long long)(std::cos(angle) * 65536.0 * 0.5);
  const long long dy = (long long)(std::sin(angle) * 65536.0 * 0.5);
  std::map<std::pair<int, int>, uint32_t> counts;  // (oy, ox) → samples
  for (long long k = -n; k <= n; ++k) ++counts[{int((k * dy) >> 16), int((k * dx) >> 16)}];
  for (const auto& [key, count] : counts) {
    t.taps.push_back({key.second, key.first, count});
    t.minOx = std::min(t.minOx, key.second);
    t.maxOx = std::max(t.maxOx, key.second);
    t.minOy = std::min(t.minOy, key.first);
    t.maxOy = std::max(t.maxOy, key.first);
  }
  t.lastOx = int((n * dx) >> 16);
  t.lastOy = int((n * dy) >> 16);
  t.samples = uint64_t(2 * n + 1);
  return t;
}

// How the taps of one source row offset are summed: one scaled add per tap,
// or two reads of running sums per interval of equal-count layers, whichever
// costs fewer passes over the row.
struct RowGroup {
  int oy = 0;
  std::vector<LineTaps::Tap> taps;         // direct form
  std::vector<std::pair<int, int>> spans;  // running-sum form: [first, last] ox
  bool prefix = false;
};

std::vector<RowGroup> GroupTaps(const LineTaps& t, bool allowPrefix) {
  std::vector<RowGroup> groups;
  for (size_t i = 0; i < t.taps.size();) {
    RowGroup g;
    g.oy = t.taps[i].oy;
    size_t e = i;
    while (e < t.taps.size() && t.taps[e].oy == g.oy) g.taps.push_back(t.taps[e++]);
    i = e;
    if (allowPrefix) {
      // Layer L holds the offsets with at least L samples; each layer splits
      // into runs of neighbouring offsets.
      uint32_t most = 0;
      for (const auto& tap : g.taps) most = std::max(most, tap.count);
      for (uint32_t layer = 1; layer <= most && 2 * g.spans.size() < g.taps.size(); ++layer) {
        for (size_t j = 0; j < g.taps.size(); ++j) {
          if (g.taps[j].count < layer) continue;
          size_t end = j;
          while (end + 1 < g.taps.size() && g.taps[end + 1].count >= layer && g.taps[end + 1].ox == g.taps[end].ox + 1)
            ++end;
          g.spans.push_back({g.taps[j].ox, g.taps[end].ox});
          j = end;
        }
      }
      g.prefix = 2 * g.spans.size() < g.taps.size();
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

// The motion blur of the tiles of one filter range. Results are collected
// per tile row and written when the whole row is done. When source and
// destination are one image, the original pixels of the rows already
// written that later rows still sample are kept aside, so no copy of the
// image is needed.
template <class Tile, class Acc>
class MotionCore {
 public:
  using P = typename Tile::PixelType;
  static constexpr bool k32 = std::is_same_v<P, TBpp32>;
  static constexpr int C = k32 ? 4 : 1;  // sums per pixel: a·b, a·g, a·r, a (or v)

  MotionCore(const CFilterInfo* info, Tile& src, Tile& dst, const LineTaps& taps)
      : m_info(info),
        m_src(src),
        m_dst(dst),
        m_taps(taps),
        m_inPlace(&src == &dst),
        m_groups(GroupTaps(taps, std::is_same_v<Acc, uint32_t>)) {
    for (const RowGroup& g : m_groups) m_anyPrefix |= g.prefix;
    m_across = src.TilesAcross();
    m_present.resize(size_t(m_across) * src.TilesDown());
    for (int r = 0; r < src.TilesDown(); ++r)
      for (int c = 0; c < m_across; ++c) m_present[size_t(r) * m_across + c] = src.TileGet(c, r) != nullptr;
    if (m_inPlace && taps.minOy < 0) {
      m_keepRows = (-taps.minOy + 127) / 128 * 128;
      m_kept.resize(size_t(m_keepRows) * src.Width());
      m_keptPresent.resize(size_t(m_keepRows) * m_across);
    }
  }

  void Run() {
    const FilterTileRange range(&m_info->rect);
    const int width = m_src.Width();
    m_band.resize(size_t(128) * width);
    int bandRow = -1;
    std::vector<int> columns;  // tiles of the current band that were blurred
    auto flush = [&] {
      if (bandRow < 0) return;
      const int py0 = bandRow * 128, th = std::min(128, m_src.Height() - py0);
      if (m_keepRows > 0) KeepRows(py0, th);
      for (int c : columns)
        for (int ly = 0; ly < th; ++ly)
          if (!WriteTileSpan(m_dst, c * 128, py0 + ly, std::min(128, width - c * 128),
                             m_band.data() + size_t(ly) * width + c * 128))
            throw std::bad_alloc();  // a tile of the result could not be had
      if (m_inPlace) m_writtenEnd = py0 + th;
      columns.clear();
    };
    range.ForEach(m_src, [&](int column, int row, int index) {
      if (row != bandRow) {
        flush();
        bandRow = row;
        if (m_writtenStart < 0 && m_inPlace) m_writtenStart = m_writtenEnd = row * 128;
      }
      if (!AnyOriginalTile(column * 128LL + m_taps.minOx, row * 128LL + m_taps.minOy,
                           column * 128LL + 128 + m_taps.maxOx, row * 128LL + 128 + m_taps.maxOy))
        return;
      CallbackPercent(m_info->callback, index, range.Total());
      if (BlurTile(column * 128, row * 128)) columns.push_back(column);
    });
    flush();
  }

 private:
  bool Present(long long c, long long r) const {
    return c >= 0 && r >= 0 && c < m_across && r < m_src.TilesDown() && m_present[size_t(r) * m_across + c];
  }
  // True when the image had a tile touching [x0, x1) × [y0, y1) at the start.
  bool AnyOriginalTile(long long x0, long long y0, long long x1, long long y1) const {
    for (long long r = std::max(y0, 0LL) >> 7; r <= (y1 - 1) >> 7 && r < m_src.TilesDown(); ++r)
      for (long long c = std::max(x0, 0LL) >> 7; c <= (x1 - 1) >> 7 && c < m_across; ++c)
        if (Present(c, r)) return true;
    return false;
  }
  // True when [x0, x1) × [y0, y1) lies inside the source: every sample there
  // counts.
  bool AllInside(long long x0, long long y0, long long x1, long long y1) const {
    return x0 >= 0 && y0 >= 0 && x1 <= m_src.Width() && y1 <= m_src.Height();
  }

  // Saves the original rows py0 .. py0 + th − 1 before they are overwritten.
  void KeepRows(int py0, int th) {
    const int width = m_src.Width();
    for (int y = py0; y < py0 + th; ++y) {
      const size_t slot = size_t(y % m_keepRows);
      ReadTileSpan(m_src, 0, y, width, m_kept.data() + slot * width);
      for (int c = 0; c < m_across; ++c) m_keptPresent[slot * m_across + c] = Present(c, y >> 7);
    }
  }

  // Original pixels x .. x + n − 1 of row y (n > 0) expanded into values and
  // validity: inside the source every pixel counts, a missing tile as
  // transparent (so a blur does not depend on which empty tiles happen to be
  // stored); outside the source zeros that are not counted.
  void LoadRow(int x, int y, int n, uint32_t* values, uint32_t* valid) {
    std::fill(values, values + size_t(n) * C, 0u);
    if (valid) std::fill(valid, valid + n, 0u);
    if (unsigned(y) >= unsigned(m_src.Height())) return;
    const int first = std::max(x, 0), last = std::min(x + n, m_src.Width());
    if (first >= last) return;
    if (valid) std::fill(valid + (first - x), valid + (last - x), 1u);
    const bool kept = m_inPlace && y >= m_writtenStart && y < m_writtenEnd;
    const size_t slot = kept ? size_t(y % m_keepRows) : 0;
    for (int px = first; px < last;) {
      const int end = std::min(last, ((px >> 7) + 1) << 7);
      const P* pixels = nullptr;
      if (kept) {
        if (m_keptPresent[slot * m_across + (px >> 7)]) pixels = m_kept.data() + slot * m_src.Width() + px;
      } else if (const auto* tile = m_src.TileGet(px >> 7, y >> 7)) {
        pixels = tile->PixelAddressNC(px & 127, y & 127);
      }
      if (pixels) Expand(pixels, end - px, values + size_t(px - x) * C);
      px = end;
    }
  }
  // Original pixels x .. x + n − 1 of row y, inside the source (0 in missing
  // tiles).
  void OriginalSpan(int x, int y, int n, P* out) const {
    if (m_inPlace && y >= m_writtenStart && y < m_writtenEnd) {
      const size_t slot = size_t(y % m_keepRows);
      for (int j = 0; j < n; ++j)
        out[j] = m_keptPresent[slot * m_across + ((x + j) >> 7)] ? m_kept[slot * m_src.Width() + x + j] : P{};
    } else {
      ReadTileSpan(m_src, x, y, n, out);
    }
  }
  // The original pixel (x, y) and whether it lies in an existing tile.
  bool OriginalPixel(int x, int y, P& out) const {
    if (unsigned(x) >= unsigned(m_src.Width()) || unsigned(y) >= unsigned(m_src.Height())) return false;
    if (m_inPlace && y >= m_writtenStart && y < m_writtenEnd) {
      const size_t slot = size_t(y % m_keepRows);
      out = m_kept[slot * m_src.Width() + x];
      return m_keptPresent[slot * m_across + (x >> 7)];
    }
    const auto* tile = m_src.TileGet(x >> 7, y >> 7);
    if (!tile) return false;
    out = tile->PixelGetNC(x & 127, y & 127);
    return true;
  }

  static void Expand(const P* in, int n, uint32_t* out) {
    if constexpr (k32)
      filter_kernels::ExpandAlphaWeighted(reinterpret_cast<const uint8_t*>(in), n, out);
    else
      filter_kernels::ExpandBytes(reinterpret_cast<const uint8_t*>(in), n, out);
  }

  // Running sums of each buffer row, one more entry than the row.
  static void Prefix(const uint32_t* in, int rows, int entries, int channels, uint32_t* out) {
    const size_t pitch = size_t(entries) * channels;
    for (int i = 0; i < rows; ++i)
      filter_kernels::RunningSums(in + pitch * i, entries, channels, out + (pitch + channels) * i);
  }

  // Sums the taps of every row group into sums (channels per pixel) for
  // output row ly of a tile width tw.
  void SumRow(int ly, int tw, int bw, int channels, const uint32_t* buffer, const uint32_t* prefix, Acc* sums) {
    const size_t pitch = size_t(bw) * channels, prefixPitch = pitch + channels;
    std::fill(sums, sums + size_t(tw) * channels, Acc(0));
    for (const RowGroup& g : m_groups) {
      const int by = ly + g.oy - m_taps.minOy;
      if constexpr (std::is_same_v<Acc, uint32_t>) {
        if (g.prefix) {
          const uint32_t* line = prefix + prefixPitch * by;
          for (const auto& [first, last] : g.spans)
            filter_kernels::AddDifference(sums, line + size_t(last + 1 - m_taps.minOx) * channels,
                                          line + size_t(first - m_taps.minOx) * channels, tw * channels);
          continue;
        }
      }
      const uint32_t* line = buffer + pitch * by;
      for (const auto& tap : g.taps)
        filter_kernels::AddScaled(sums, line + size_t(tap.ox - m_taps.minOx) * channels, tap.count, tw * channels);
    }
  }

  // Blurs the pixels of the tile at (px0, py0) that lie inside the source
  // into the band buffer; false when the tile lies outside the source.
  bool BlurTile(int px0, int py0) {
    const int tw = std::min(128, m_src.Width() - px0);
    const int th = std::min(128, m_src.Height() - py0);
    if (tw <= 0 || th <= 0) return false;
    const int bw = tw + m_taps.maxOx - m_taps.minOx;
    const int bh = th + m_taps.maxOy - m_taps.minOy;
    const int bx0 = px0 + m_taps.minOx, by0 = py0 + m_taps.minOy;
    // Inside the source every sample counts.
    const bool allCount = AllInside(bx0, by0, bx0 + bw, by0 + bh);
    if (allCount && BlurTileBytes(px0, py0, tw, th, bw, bh)) return true;
    m_values.resize(size_t(bw) * bh * C);
    m_valid.resize(allCount ? 0 : size_t(bw) * bh);
    for (int i = 0; i < bh; ++i)
      LoadRow(bx0, by0 + i, bw, m_values.data() + size_t(bw) * C * i,
              allCount ? nullptr : m_valid.data() + size_t(bw) * i);
    if (m_anyPrefix) {
      m_valuesPrefix.resize(size_t(bw + 1) * bh * C);
      Prefix(m_values.data(), bh, bw, C, m_valuesPrefix.data());
      if (!allCount) {
        m_validPrefix.resize(size_t(bw + 1) * bh);
        Prefix(m_valid.data(), bh, bw, 1, m_validPrefix.data());
      }
    }
    m_sums.resize(size_t(tw) * C);
    m_counts.assign(size_t(tw), Acc(m_taps.samples));
    m_row.resize(size_t(tw));
    m_source.resize(size_t(tw));
    m_mask.resize(size_t(tw));
    const int width = m_src.Width();
    for (int ly = 0; ly < th; ++ly) {
      SumRow(ly, tw, bw, C, m_values.data(), m_valuesPrefix.data(), m_sums.data());
      if (!allCount) SumRow(ly, tw, bw, 1, m_valid.data(), m_validPrefix.data(), m_counts.data());
      const int y = py0 + ly;
      Finish(px0, y, tw);
      OriginalSpan(px0, y, tw, m_source.data());
      FilterMaskSpan(m_info, px0, y, tw, m_mask.data());
      P* out = m_band.data() + size_t(ly) * width + px0;
      for (int j = 0; j < tw; ++j) out[j] = FilterMaskBlend(m_row[j], m_source[j], m_mask[j]);
    }
    return true;
  }

  // The blur of a tile whose samples all count and are opaque (or 8-bit):
  // the mean of the plain channel bytes, summed in 16-bit lanes as long as
  // they cannot overflow. False, with nothing done, when the tile does not
  // qualify.
  bool BlurTileBytes(int px0, int py0, int tw, int th, int bw, int bh) {
    if (m_anyPrefix || !std::is_same_v<Acc, uint32_t>) return false;
    const int bx0 = px0 + m_taps.minOx, by0 = py0 + m_taps.minOy;
    m_raw.resize(size_t(bw) * bh);
    for (int i = 0; i < bh; ++i) OriginalSpan(bx0, by0 + i, bw, m_raw.data() + size_t(bw) * i);
    if constexpr (k32)
      if ((filter_kernels::AndAll(reinterpret_cast<const uint32_t*>(m_raw.data()), bw * bh) >> 24) != 255) return false;
    const size_t pitch = size_t(bw) * C;
    m_bytes.resize(pitch * bh);
    filter_kernels::ExpandBytes(reinterpret_cast<const uint8_t*>(m_raw.data()), int(pitch * bh), m_bytes.data());
    m_part.resize(size_t(tw) * C);
    m_sums32.resize(size_t(tw) * C);
    m_row.resize(size_t(tw));
    m_source.resize(size_t(tw));
    m_mask.resize(size_t(tw));
    const uint32_t samples = uint32_t(m_taps.samples);
    const int width = m_src.Width();
    for (int ly = 0; ly < th; ++ly) {
      std::fill(m_part.begin(), m_part.end(), uint16_t(0));
      std::fill(m_sums32.begin(), m_sums32.end(), 0u);
      uint32_t bound = 0;  // the largest value a 16-bit sum can hold
      for (const RowGroup& g : m_groups) {
        const uint16_t* line = m_bytes.data() + pitch * (ly + g.oy - m_taps.minOy);
        for (const auto& tap : g.taps) {
          if (bound + 255 * tap.count > 65535) {
            filter_kernels::AddWidened(m_sums32.data(), m_part.data(), tw * C);
            std::fill(m_part.begin(), m_part.end(), uint16_t(0));
            bound = 0;
          }
          filter_kernels::AddScaled(m_part.data(), line + size_t(tap.ox - m_taps.minOx) * C, uint16_t(tap.count),
                                    tw * C);
          bound += 255 * tap.count;
        }
      }
      filter_kernels::AddWidened(m_sums32.data(), m_part.data(), tw * C);
      filter_kernels::FinishMean(m_sums32.data(), &samples, 0, reinterpret_cast<uint8_t*>(m_row.data()), tw * C, C);
      const int y = py0 + ly;
      OriginalSpan(px0, y, tw, m_source.data());
      FilterMaskSpan(m_info, px0, y, tw, m_mask.data());
      P* out = m_band.data() + size_t(ly) * width + px0;
      for (int j = 0; j < tw; ++j) out[j] = FilterMaskBlend(m_row[j], m_source[j], m_mask[j]);
    }
    return true;
  }

  // m_row from the sums and counts of one output row.
  void Finish(int px0, int y, int tw) {
    if constexpr (std::is_same_v<Acc, uint32_t>) {
      if constexpr (k32)
        filter_kernels::FinishAlphaWeighted(m_sums.data(), m_counts.data(), 1, reinterpret_cast<uint8_t*>(m_row.data()),
                                            tw);
      else
        filter_kernels::FinishMean(m_sums.data(), m_counts.data(), 1, reinterpret_cast<uint8_t*>(m_row.data()), tw);
    } else {
      for (int j = 0; j < tw; ++j) {
        const Acc* s = m_sums.data() + size_t(j) * C;
        const Acc count = m_counts[j];
        if constexpr (k32)
          m_row[j] = count == 0 || s[3] == 0 ? TBpp32{}
                                             : TBpp32{uint8_t(s[0] / s[3]), uint8_t(s[1] / s[3]), uint8_t(s[2] / s[3]),
                                                      uint8_t(s[3] / count)};
        else
          m_row[j] = count == 0 ? TBpp8(0) : TBpp8(uint8_t(s[0] / count));
      }
    }
    if constexpr (k32) {
      // Every counted sample transparent: alpha 0 with the colour bytes of
      // the last sample, when that one counted.
      for (int j = 0; j < tw; ++j) {
        if (m_counts[j] == 0 || m_sums[size_t(j) * C + 3] != 0) continue;
        TBpp32 last{};
        if (!OriginalPixel(px0 + j + m_taps.lastOx, y + m_taps.lastOy, last)) last = TBpp32{};
        last.a = 0;
        m_row[j] = last;
      }
    } else {
      (void)px0;
      (void)y;
    }
  }

  const CFilterInfo* m_info;
  Tile& m_src;
  Tile& m_dst;
  const LineTaps& m_taps;
  const bool m_inPlace;
  std::vector<RowGroup> m_groups;
  bool m_anyPrefix = false;
  int m_across = 0;
  std::vector<uint8_t> m_present;  // tiles at the start, by grid position
  // Rows [m_writtenStart, m_writtenEnd) of the image are results already.
  int m_writtenStart = -1, m_writtenEnd = -1;
  int m_keepRows = 0;  // original rows kept, by row modulo m_keepRows
  std::vector<P> m_kept;
  std::vector<uint8_t> m_keptPresent;
  std::vector<P> m_band;  // results of the current tile row, full width
  std::vector<uint32_t> m_values, m_valid, m_valuesPrefix, m_validPrefix;
  std::vector<Acc> m_sums, m_counts;
  std::vector<P> m_row, m_source, m_raw;
  std::vector<uint16_t> m_bytes, m_part;
  std::vector<uint32_t> m_sums32;
  std::vector<uint8_t> m_mask;
};

template <class Tile>
bool Core(const CFilterInfo* info, Tile* src, Tile* dst, double length, double angle) {
  return FilterGuard([&] {
    if (!info || !src || !dst) return;
    const LineTaps taps = MakeTaps(length, angle, src->Width(), src->Height());
    // 32-bit sums while every sum stays below 2^31.
    const uint64_t largest = std::is_same_v<typename Tile::PixelType, TBpp32> ? 255 * 255 : 255;
    if (taps.samples * largest <= INT32_MAX)
      MotionCore<Tile, uint32_t>(info, *src, *dst, taps).Run();
    else
      MotionCore<Tile, uint64_t>(info, *src, *dst, taps).Run();
  });
}

template <class Tile>
bool InPlace(const CFilterInfo* info, Tile* image, double length, double angle) {
  return Core(info, image, image, length, angle);
}

}  // namespace

bool MotionBlur(const CFilterInfo* info, CImageTile32* image, double length, double angle) {
  return InPlace(info, image, length, angle);
}
bool MotionBlur(const CFilterInfo* info, CImageTile8* image, double length, double angle) {
  return InPlace(info, image, length, angle);
}
bool MotionBlur(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double length, double angle) {
  return Core(info, source, destination, length, angle);
}
bool MotionBlur(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double length, double angle) {
  return Core(info, source, destination, length, angle);
}

}  // namespace neet
