#include "engine/draw/blur_radial.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/os/workers.h"

namespace neet {

namespace {

template <class Tile>
class RadialCore {
 public:
  using P = typename Tile::PixelType;
  static constexpr bool k32 = std::is_same_v<P, TBpp32>;

  RadialCore(const CFilterInfo* info, Tile& src, Tile& dst, double strength, int cx, int cy)
      : m_info(info), m_src(src), m_dst(dst), m_strength(strength > 0.0 ? strength : 0.0), m_cx(cx), m_cy(cy) {
    const double w = src.Width(), h = src.Height();
    m_diagonal = std::sqrt(w * w + h * h);
    // Samples further than width + height away from their pixel never land
    // inside the source.
    m_maxHalf = 2.0 * (w + h) + 4.0;
  }

  void Run() {
    if (m_diagonal <= 0.0) return;
    const FilterTileRange range(&m_info->rect);
    struct Job {
      int px0, py0, tw, th, index;
    };
    std::vector<Job> jobs;
    range.ForEach(m_src, [&](int column, int row, int index) {
      const int px0 = column * 128, py0 = row * 128;
      const int tw = std::min(128, m_src.Width() - px0), th = std::min(128, m_src.Height() - py0);
      if (tw <= 0 || th <= 0) return;
      // The farthest pixel of the tile has the longest line.
      const double fx = std::max(std::abs(px0 - double(m_cx)), std::abs(px0 + tw - 1 - double(m_cx)));
      const double fy = std::max(std::abs(py0 - double(m_cy)), std::abs(py0 + th - 1 - double(m_cy)));
      const long long reach = HalfCount(std::sqrt(fx * fx + fy * fy)) / 2 + 1;
      if (!AnyTileInRect(m_src, px0 - reach, py0 - reach, px0 + tw + reach, py0 + th + reach)) return;
      jobs.push_back({px0, py0, tw, th, index});
    });
    // A pixel of a strong blur on a full page takes hundreds of samples:
    // batches of tiles are blurred on worker threads into buffers, and
    // written (tiles are created there) and reported here, in tile order.
    // An image blurred into itself reads what earlier tiles wrote, so it
    // stays on this thread, one tile after the other.
    const int workers = &m_src == &m_dst ? 1 : std::max(1, platform::ProcessorCount());
    const size_t batch = size_t(workers) * 8;
    std::vector<P> buffers(std::min(batch, jobs.size()) * 128 * 128);
    for (size_t first = 0; first < jobs.size(); first += batch) {
      const size_t count = std::min(batch, jobs.size() - first);
      auto blur = [&](size_t k) {
        const Job& j = jobs[first + k];
        BlurTile(j.px0, j.py0, j.tw, j.th, buffers.data() + k * 128 * 128);
      };
      if (workers == 1 || count == 1) {
        for (size_t k = 0; k < count; ++k) blur(k);
      } else {
        std::atomic<size_t> next{0};
        platform::RunBands(int(std::min<size_t>(size_t(workers), count)), [&](int) {
          for (size_t k = next++; k < count; k = next++) blur(k);
        });
      }
      for (size_t k = 0; k < count; ++k) {
        const Job& j = jobs[first + k];
        CallbackPercent(m_info->callback, j.index, range.Total());
        const P* out = buffers.data() + k * 128 * 128;
        for (int ly = 0; ly < j.th; ++ly)
          if (!WriteTileSpan(m_dst, j.px0, j.py0 + ly, j.tw, out + size_t(ly) * 128))
            throw std::bad_alloc();  // a tile of the result could not be had
      }
    }
  }

 private:
  long long HalfCount(double d) const {
    // Capped for both depths: a centre dragged far outside the image would
    // otherwise give every pixel tens of thousands of samples.
    const double ratio = std::min(1.0, d / m_diagonal);
    return (long long)std::min(ratio * 2.0 * m_strength, m_maxHalf);
  }

  // The blurred tile into out (rows 128 pixels apart). Reads only: runs on
  // any thread.
  void BlurTile(int px0, int py0, int tw, int th, P* out) const {
    std::vector<P> source(size_t(tw), P{});
    std::vector<uint8_t> mask(static_cast<size_t>(tw));
    for (int y = py0; y < py0 + th; ++y) {
      ReadTileSpan(m_src, px0, y, tw, source.data());
      FilterMaskSpan(m_info, px0, y, tw, mask.data());
      P* row = out + size_t(y - py0) * 128;
      for (int j = 0; j < tw; ++j) row[j] = FilterMaskBlend(Sample(px0 + j, y), source[j], mask[j]);
    }
  }

  P Sample(int x, int y) const {
    const double ddx = x - double(m_cx), ddy = y - double(m_cy);
    const double d = std::sqrt(ddx * ddx + ddy * ddy);
    long long half = 0, stepX = 0, stepY = 0;
    if (d != 0.0) {
      half = HalfCount(d);
      stepX = (long long)(ddx / d * 65536.0 * 0.5);
      stepY = (long long)(ddy / d * 65536.0 * 0.5);
    }
    uint64_t sb = 0, sg = 0, sr = 0, sa = 0, count = 0;
    const typename Tile::ImageType* tile = nullptr;
    long long tileKey = -1;
    // Samples are half a pixel apart, so neighbouring ones often fall on
    // the same pixel: a run of them is read once and counted as many.
    auto add = [&](long long sx, long long sy, uint64_t run) {
      if (sx < 0 || sy < 0 || sx >= m_src.Width() || sy >= m_src.Height()) return;
      const long long key = (sy >> 7) * m_src.TilesAcross() + (sx >> 7);
      if (key != tileKey) {
        tileKey = key;
        tile = m_src.TileGet(int(sx >> 7), int(sy >> 7));
      }
      // A missing tile counts as transparent, as stored empty pixels do.
      count += run;
      if (!tile) return;
      const P p = tile->PixelGetNC(int(sx & 127), int(sy & 127));
      if constexpr (k32) {
        sa += run * p.a;
        sb += run * p.a * p.b;
        sg += run * p.a * p.g;
        sr += run * p.a * p.r;
      } else {
        sa += run * p.v;
      }
    };
    // k · step, kept as a running sum.
    long long ax = -half * stepX, ay = -half * stepY;
    long long runX = x + (ax >> 16), runY = y + (ay >> 16);
    uint64_t run = 0;
    for (long long k = -half; k <= half; ++k, ax += stepX, ay += stepY) {
      const long long sx = x + (ax >> 16), sy = y + (ay >> 16);
      if (sx == runX && sy == runY) {
        ++run;
        continue;
      }
      add(runX, runY, run);
      runX = sx;
      runY = sy;
      run = 1;
    }
    add(runX, runY, run);
    if (count == 0) return P{};
    if constexpr (k32) {
      if (sa == 0) return TBpp32{};
      return TBpp32{uint8_t(sb / sa), uint8_t(sg / sa), uint8_t(sr / sa), uint8_t(sa / count)};
    } else {
      return TBpp8(uint8_t(sa / count));
    }
  }

  const CFilterInfo* m_info;
  Tile& m_src;
  Tile& m_dst;
  double m_strength;
  int m_cx, m_cy;
  double m_diagonal = 0.0;
  double m_maxHalf = 0.0;
};

template <class Tile>
bool Core(const CFilterInfo* info, Tile* src, Tile* dst, double strength, int cx, int cy) {
  return FilterGuard([&] {
    if (info && src && dst) RadialCore<Tile>(info, *src, *dst, strength, cx, cy).Run();
  });
}

template <class Tile>
bool InPlace(const CFilterInfo* info, Tile* image, double strength, int cx, int cy) {
  if (!info || !image) return true;
  bool done = false;
  bool ran = true;
  const bool enough = FilterGuard([&] {
    done = FilterOnCopy(image, [&](Tile* copy, Tile* target) { ran = Core(info, copy, target, strength, cx, cy); });
  });
  return enough && done && ran;
}

}  // namespace

bool RadialBlur(const CFilterInfo* info, CImageTile32* image, double strength, int centreX, int centreY, int) {
  return InPlace(info, image, strength, centreX, centreY);
}
bool RadialBlur(const CFilterInfo* info, CImageTile8* image, double strength, int centreX, int centreY, int) {
  return InPlace(info, image, strength, centreX, centreY);
}
bool RadialBlur(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double strength, int centreX,
                int centreY, int) {
  return Core(info, source, destination, strength, centreX, centreY);
}
bool RadialBlur(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double strength, int centreX,
                int centreY, int) {
  return Core(info, source, destination, strength, centreX, centreY);
}

}  // namespace neet
