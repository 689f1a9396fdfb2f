#include "engine/draw/flood_fill.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstring>
#include <memory>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace neet {

namespace {

constexpr int kTileShift = 7;
constexpr int kTileMask = 127;

// Bits 0 .. n − 1 of a word, 0 <= n <= 64.
inline uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// ---- Matchers: one row of "same value as the seed" bits ------------------------
//
// Build(y, bits, w0, w1) sets, in words w0 .. w1 of a zeroed row, the bit of
// every pixel that equals the seed's value (pixel x is bit x & 63 of word
// x >> 6). Bits beyond the image width may come out set; the caller clears
// everything outside the searched area.

// Whole 32-bit words.
struct WordKey {
  uint32_t ref;
  bool Match(TBpp32 p) const { return p.Value() == ref; }
  bool MatchZero() const { return ref == 0; }
};
// Whole words, every alpha-0 pixel read as the word 0.
struct AlphaWordKey {
  uint32_t ref;
  static uint32_t Key(TBpp32 p) { return p.a ? p.Value() : 0; }
  bool Match(TBpp32 p) const { return Key(p) == ref; }
  bool MatchZero() const { return ref == 0; }
};
struct ByteKey {
  uint8_t ref;
  bool Match(TBpp8 p) const { return p.v == ref; }
  bool MatchZero() const { return ref == 0; }
};
struct BitKey {
  uint8_t ref;  // 0 or 1
  bool MatchZero() const { return ref == 0; }
};

// The match bits of 64 pixels.
template <class P, class Key>
inline uint64_t MatchWord(const P* p, int n, const Key& key) {
  uint64_t word = 0;
  for (int i = 0; i < n; ++i) word |= uint64_t(key.Match(p[i])) << i;
  return word;
}

#ifdef __SSE2__
// 64 bytes at a time: one compare and one mask extraction per 16.
inline uint64_t MatchWord(const TBpp8* p, int n, const ByteKey& key) {
  if (n < 64) {
    uint64_t word = 0;
    for (int i = 0; i < n; ++i) word |= uint64_t(key.Match(p[i])) << i;
    return word;
  }
  const __m128i ref = _mm_set1_epi8(char(key.ref));
  uint64_t word = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    word |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ref)))) << (16 * i);
  }
  return word;
}

// 64 words: one compare per 4. With the alpha rule a reference of 0 matches
// every pixel of alpha 0, and any other reference (whose alpha is then not 0)
// only its own word.
template <class Key>
  requires std::same_as<Key, WordKey> || std::same_as<Key, AlphaWordKey>
inline uint64_t MatchWord(const TBpp32* p, int n, const Key& key) {
  if (n < 64) {
    uint64_t word = 0;
    for (int i = 0; i < n; ++i) word |= uint64_t(key.Match(p[i])) << i;
    return word;
  }
  const bool alphaOnly = std::same_as<Key, AlphaWordKey> && key.ref == 0;
  const __m128i ref = _mm_set1_epi32(int(key.ref));
  const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
  uint64_t word = 0;
  for (int i = 0; i < 16; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i));
    if (alphaOnly) v = _mm_and_si128(v, alpha);
    word |= uint64_t(uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, ref))))) << (4 * i);
  }
  return word;
}
#endif

// 64 packed 1-bit pixels (eight bytes, least significant bit first).
inline uint64_t MatchWord(const TBpp1* p, int /*n*/, const BitKey& key) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= uint64_t(p[i].v) << (8 * i);
  return key.ref ? word : ~word;
}

// Pixels per 64-bit word in a tile row, for the pointer step.
template <class P>
constexpr int kWordStep = 64;
template <>
constexpr int kWordStep<TBpp1> = 8;  // bytes

// Row ly of a tile.
inline const TBpp32* TileRow(const CImage32* tile, int ly) { return tile->PixelAddressNC(0, ly); }
inline const TBpp8* TileRow(const CImage8* tile, int ly) { return tile->PixelAddressNC(0, ly); }
inline const TBpp1* TileRow(const CImage1* tile, int ly) { return tile->PixelAddressY(ly); }

template <class Tiled, class Key>
class CTileMatcher {
 public:
  CTileMatcher(const Tiled& image, Key key) : m_image(image), m_key(key) {}

  void Build(int y, uint64_t* bits, int w0, int w1) const {
    const int words = (m_image.Width() + 63) >> 6;
    const uint64_t empty = m_key.MatchZero() ? ~uint64_t(0) : 0;
    for (int c = w0 >> 1; c <= (w1 >> 1); ++c) {
      const auto* tile = m_image.TileGet(c, y >> kTileShift);
      for (int half = 0; half < 2; ++half) {
        const int w = 2 * c + half;
        if (w >= words) break;
        if (!tile) {
          bits[w] = empty;
        } else {
          const auto* row = TileRow(tile, y & kTileMask);
          bits[w] = MatchWord(row + half * kWordStep<typename Tiled::PixelType>, 64, m_key);
        }
      }
    }
  }

 private:
  const Tiled& m_image;
  Key m_key;
};

class CRowSourceMatcher {
 public:
  // seedRow is row seedY, already fetched; ref is the seed pixel's word.
  CRowSourceMatcher(CRowSource& source, bool withSelection, int seedY, const TBpp32* seedRow, uint32_t ref)
      : m_source(source), m_withSelection(withSelection), m_seedY(seedY), m_seedRow(seedRow), m_key{ref} {}

  void Build(int y, uint64_t* bits, int w0, int w1) const {
    const TBpp32* row = y == m_seedY ? m_seedRow : m_source.CacheLine(y, m_withSelection);
    if (!row) return;
    const int width = m_source.Width();
    for (int w = w0; w <= w1; ++w) {
      const int x = w << 6;
      bits[w] = MatchWord(row + x, width - x < 64 ? width - x : 64, m_key);
    }
  }

 private:
  CRowSource& m_source;
  bool m_withSelection;
  int m_seedY;
  const TBpp32* m_seedRow;
  WordKey m_key;
};

// ---- The searched area -----------------------------------------------------------

// Two bit planes per row of the area, `words` words each: "open" (the pixel
// has the seed's value and is not yet in the region) and "filled" (it is in
// the region). Rows are built on first use, each exactly once. The mask is
// written from the filled plane when the walk is done, so a walk that cannot
// finish leaves the mask as it was (a mask tile that cannot be had fails the
// writing itself).
template <class Matcher>
class CFillArea {
 public:
  // Throws std::bad_alloc when the bits cannot be had.
  CFillArea(const Matcher& matcher, const CImageTile8& mask, const NRECT& area, int width)
      : m_matcher(matcher),
        m_mask(mask),
        m_area(area),
        m_words((width + 63) >> 6),
        m_bits(std::make_unique_for_overwrite<uint64_t[]>(2 * size_t(m_words) * size_t(area.h))),
        m_ready(size_t(area.h), 0) {}

  int Words() const { return m_words; }

  // The open plane of row y; the filled plane follows it.
  uint64_t* Row(int y) {
    const size_t index = size_t(y - m_area.y);
    uint64_t* bits = m_bits.get() + 2 * index * size_t(m_words);
    if (!m_ready[index]) {
      Build(y, bits);
      m_ready[index] = 1;
    }
    return bits;
  }

  // Sets value in the mask wherever the filled plane has a bit.
  void WriteMask(CImageTile8& mask, uint8_t value) const;

 private:
  void Build(int y, uint64_t* bits) {
    const int left = m_area.x, right = m_area.x + m_area.w;  // right exclusive
    const int w0 = left >> 6, w1 = (right - 1) >> 6;
    std::memset(bits, 0, 2 * size_t(m_words) * sizeof(uint64_t));
    m_matcher.Build(y, bits, w0, w1);
    bits[w0] &= ~LowBits(left & 63);
    bits[w1] &= LowBits(((right - 1) & 63) + 1);
    // Pixels already set in the mask count as visited.
    for (int c = left >> kTileShift; c <= (right - 1) >> kTileShift; ++c) {
      const CImage8* tile = m_mask.TileGet(c, y >> kTileShift);
      if (!tile) continue;
      const TBpp8* row = tile->PixelAddressNC(0, y & kTileMask);
      for (int half = 0; half < 2; ++half) {
        const int w = 2 * c + half;
        if (w < w0 || w > w1) continue;
        const ByteKey unmarked{0};
        bits[w] &= MatchWord(row + 64 * half, 64, unmarked);
      }
    }
  }

  const Matcher& m_matcher;
  const CImageTile8& m_mask;
  NRECT m_area;
  int m_words;
  std::unique_ptr<uint64_t[]> m_bits;
  std::vector<uint8_t> m_ready;
};

// kByteSpread[b] has byte i all ones where bit i of b is set.
constexpr auto kByteSpread = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b >> i & 1) t[size_t(b)] |= uint64_t(0xff) << (8 * i);
  return t;
}();

template <class Matcher>
void CFillArea<Matcher>::WriteMask(CImageTile8& mask, uint8_t value) const {
  const uint64_t pattern = uint64_t(value) * 0x0101010101010101ull;
  const int c0 = m_area.x >> kTileShift, c1 = (m_area.x + m_area.w - 1) >> kTileShift;
  for (int index = 0; index < m_area.h; ++index) {
    if (!m_ready[size_t(index)]) continue;
    const int y = m_area.y + index;
    const uint64_t* filled = m_bits.get() + (2 * size_t(index) + 1) * size_t(m_words);
    for (int c = c0; c <= c1; ++c) {
      const uint64_t half0 = filled[2 * c];
      const uint64_t half1 = 2 * c + 1 < m_words ? filled[2 * c + 1] : 0;
      if (!half0 && !half1) continue;
      CImage8* tile = mask.TileAllocNC(c, y >> kTileShift);
      // A region with a hole would be taken for the whole: the fill fails.
      if (!tile) throw std::bad_alloc();
      uint8_t* row = &tile->PixelAddressNC(0, y & kTileMask)->v;
      for (int half = 0; half < 2; ++half) {
        const uint64_t word = half ? half1 : half0;
        for (int k = 0; k < 8 && (word >> (8 * k)); ++k) {
          const uint64_t select = kByteSpread[(word >> (8 * k)) & 255];
          if (!select) continue;
          uint8_t* p = row + 64 * half + 8 * k;
          uint64_t bytes;
          std::memcpy(&bytes, p, 8);
          bytes = (bytes & ~select) | (pattern & select);
          std::memcpy(p, &bytes, 8);
        }
      }
    }
  }
}

inline bool TestBit(const uint64_t* bits, int x) { return (bits[x >> 6] >> (x & 63)) & 1; }

// The first pixel of the run of set bits that holds x (bit x is set).
inline int RunStart(const uint64_t* bits, int x) {
  int w = x >> 6;
  uint64_t gaps = ~bits[w] & LowBits(x & 63);
  while (!gaps) {
    if (w == 0) return 0;
    gaps = ~bits[--w];
  }
  return (w << 6) + 63 - std::countl_zero(gaps) + 1;
}

// The last pixel of that run; bits past the area are clear, and the row
// holds `words` words.
inline int RunEnd(const uint64_t* bits, int x, int words) {
  int w = x >> 6;
  uint64_t gaps = ~bits[w] & ~LowBits((x & 63) + 1);
  while (!gaps) {
    if (++w == words) return (words << 6) - 1;
    gaps = ~bits[w];
  }
  return (w << 6) + std::countr_zero(gaps) - 1;
}

// Moves pixels l .. r from the open plane into the filled plane that
// follows it `words` words later.
inline void MoveToFilled(uint64_t* bits, int words, int l, int r) {
  const int w0 = l >> 6, w1 = r >> 6;
  uint64_t* filled = bits + words;
  const uint64_t first = ~LowBits(l & 63), last = LowBits((r & 63) + 1);
  if (w0 == w1) {
    bits[w0] &= ~(first & last);
    filled[w0] |= first & last;
    return;
  }
  bits[w0] &= ~first;
  filled[w0] |= first;
  for (int w = w0 + 1; w < w1; ++w) {
    bits[w] = 0;
    filled[w] = ~uint64_t(0);
  }
  bits[w1] &= ~last;
  filled[w1] |= last;
}

// One seed at the first pixel of every run of set bits within l .. r.
inline void PushRuns(const uint64_t* bits, int l, int r, int y, std::vector<IPOINT>& seeds) {
  const int w0 = l >> 6, w1 = r >> 6;
  uint64_t carry = 0;  // the bit left of the current word, within l .. r
  for (int w = w0; w <= w1; ++w) {
    uint64_t cur = bits[w];
    if (w == w0) cur &= ~LowBits(l & 63);
    if (w == w1) cur &= LowBits((r & 63) + 1);
    uint64_t starts = cur & ~((cur << 1) | carry);
    carry = cur >> 63;
    while (starts) {
      BucketPushSeed(seeds, (w << 6) + std::countr_zero(starts), y);
      starts &= starts - 1;
    }
  }
}

// The checks every variant makes before reading pixels; the area searched is
// the source cut to the limit.
bool AcceptSeed(int width, int height, const CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit,
                NRECT& area) {
  if (value == 0 || mask.Width() < width || mask.Height() < height) return false;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  area = NRECT(0, 0, width, height);
  if (limit) area.GetAnd(NRECT(0, 0, width, height), *limit);
  return area.Inside(x, y);
}

template <class Matcher>
bool RunFill(const Matcher& matcher, int width, CImageTile8& mask, int x, int y, uint8_t value, const NRECT& area) {
  try {
    CFillArea<Matcher> state(matcher, mask, area, width);
    std::vector<IPOINT> seeds;
    BucketPushSeed(seeds, x, y);
    const int top = area.y, bottom = area.y + area.h;
    while (!seeds.empty()) {
      const IPOINT s = seeds.back();
      seeds.pop_back();
      uint64_t* bits = state.Row(s.y);
      if (!TestBit(bits, s.x)) continue;
      const int l = RunStart(bits, s.x);
      const int r = RunEnd(bits, s.x, state.Words());
      MoveToFilled(bits, state.Words(), l, r);
      if (s.y > top) PushRuns(state.Row(s.y - 1), l, r, s.y - 1, seeds);
      if (s.y + 1 < bottom) PushRuns(state.Row(s.y + 1), l, r, s.y + 1, seeds);
    }
    state.WriteMask(mask, value);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

template <class Tiled, class Key>
bool FillTiled(const Tiled& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit, Key key) {
  NRECT area;
  if (!AcceptSeed(image.Width(), image.Height(), mask, x, y, value, limit, area)) return false;
  const CTileMatcher<Tiled, Key> matcher(image, key);
  return RunFill(matcher, image.Width(), mask, x, y, value, area);
}

}  // namespace

void BucketPushSeed(std::vector<IPOINT>& seeds, int x, int y) { seeds.push_back(IPOINT{x, y}); }

bool FillBucketFast(CRowSource& source, CImageTile8& mask, int x, int y, uint8_t value, bool withSelection,
                    const NRECT* limit) {
  const int width = source.Width(), height = source.Height();
  NRECT area;
  if (!AcceptSeed(width, height, mask, x, y, value, limit, area)) return false;
  const bool selection = withSelection && source.HasSelection();
  const TBpp32* seedRow = source.CacheLine(y, selection);
  if (!seedRow) return false;
  const CRowSourceMatcher matcher(source, selection, y, seedRow, seedRow[x].Value());
  return RunFill(matcher, width, mask, x, y, value, area);
}

bool FillBucket32(const CImageTile32& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit) {
  return FillTiled(image, mask, x, y, value, limit, AlphaWordKey{AlphaWordKey::Key(image.PixelGet(x, y))});
}

bool FillBucket(const CImageTile32& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit) {
  return FillTiled(image, mask, x, y, value, limit, WordKey{image.PixelGet(x, y).Value()});
}

bool FillBucket(const CImageTile8& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit) {
  return FillTiled(image, mask, x, y, value, limit, ByteKey{image.PixelGet(x, y).v});
}

bool FillBucket(const CImageTile1& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit) {
  return FillTiled(image, mask, x, y, value, limit, BitKey{uint8_t(image.PixelGet(x, y).v & 1)});
}

}  // namespace neet
