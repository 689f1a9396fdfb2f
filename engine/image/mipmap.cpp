#include "engine/image/mipmap.h"

#include "engine/image/bit_flags.h"

namespace neet {

namespace {

constexpr int kTile = 128;
constexpr int kHalf = kTile / 2;
constexpr int kTile1RowBytes = kTile / 8;

// Calls reduceRow(j, out) for the 64 rows j of the block at target (rows of
// 128 pixels), or zeroes them when there is no source.
template <class Out, class ReduceRow>
void EachBlockRow(bool haveSource, Out* target, ReduceRow reduceRow) {
  for (int j = 0; j < kHalf; ++j) {
    Out* out = target + j * kTile;
    if (haveSource)
      reduceRow(j, out);
    else
      std::memset(static_cast<void*>(out), 0, kHalf * sizeof(Out));
  }
}

}  // namespace

namespace mipmap_detail {

TBpp8 ReduceBlock(const CImage1& tile, int x, int y) {
  const TBpp1* upper = tile.PixelAddress(x, y);
  const TBpp1* lower = upper + tile.LineBytes();
  const int shift = x & 7;
  return TBpp8(BitPairCoverage(upper->v >> shift, lower->v >> shift));
}

}  // namespace mipmap_detail

void BltMipmap32(const TBpp32* source, TBpp32* target) {
  EachBlockRow(source != nullptr, target, [source](int j, TBpp32* out) {
    const TBpp32* upper = source + 2 * j * kTile;
    const TBpp32* lower = upper + kTile;
    for (int i = 0; i < kHalf; ++i) {
      const TBpp32 p0 = upper[2 * i], p1 = upper[2 * i + 1], p2 = lower[2 * i], p3 = lower[2 * i + 1];
      if (p0.a != p1.a || p0.a != p2.a || p0.a != p3.a) {
        out[i] = PixelGetAverage2x2(upper + 2 * i, kTile);
      } else if (p0.a == 0) {
        out[i] = TBpp32{};
      } else if (p0.a == 255 && p0 == p1 && p0 == p2 && p0 == p3) {
        // Four identical opaque pixels are copied as they are.
        out[i] = p0;
      } else {
        // Equal alphas: the alpha-weighted mean is the plain mean.
        out[i] = TBpp32{uint8_t((p0.b + p1.b + p2.b + p3.b) >> 2), uint8_t((p0.g + p1.g + p2.g + p3.g) >> 2),
                        uint8_t((p0.r + p1.r + p2.r + p3.r) >> 2), p0.a};
      }
    }
  });
}

void BltMipmap8(const TBpp8* source, TBpp8* target) {
  EachBlockRow(source != nullptr, target, [source](int j, TBpp8* out) {
    const TBpp8* upper = source + 2 * j * kTile;
    for (int i = 0; i < kHalf; ++i) out[i] = PixelGetAverage2x2(upper + 2 * i, kTile);
  });
}

void BltMipmap1(const TBpp1* source, TBpp8* target) {
  EachBlockRow(source != nullptr, target, [source](int j, TBpp8* out) {
    const TBpp1* upper = source + 2 * j * kTile1RowBytes;
    const TBpp1* lower = upper + kTile1RowBytes;
    // Each byte holds four blocks of two pixels.
    for (int byte = 0; byte < kTile1RowBytes; ++byte)
      for (int pair = 0; pair < 4; ++pair)
        out[byte * 4 + pair] = TBpp8(BitPairCoverage(upper[byte].v >> (2 * pair), lower[byte].v >> (2 * pair)));
  });
}

}  // namespace neet
