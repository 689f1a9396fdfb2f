#include "engine/files/psd_util.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/base/byte_order.h"
#include "engine/files/psd_read_cursor.h"
#include "engine/files/psd_read_sections.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace neet {
namespace {

constexpr int kTile = CImageTile32::kTileSize;
constexpr int kTileShift = 7;
static_assert(1 << kTileShift == kTile);

// Byte of a TBpp32 holding plane 0 red, 1 green, 2 blue, 3 alpha.
constexpr int kPlaneByte[4] = {2, 1, 0, 3};

uint64_t BytesLeft(const CFileSeek& file) {
  const uint64_t size = file.FileSize();
  return file.Position() < size ? size - file.Position() : 0;
}

// Walks the rows the plane (its row r at image row y0 + r) and the image
// share, one tile segment at a time:
// fn(tile row bytes, plane bytes, n) for each segment of n pixels. A missing
// tile is created only when the segment of the plane holds a non-zero byte,
// or always when `always` is set.
template <class Tiled, class Fn>
void ForEachSegment(Tiled& tiles, const CImage8* plane, int y0, bool always, Fn fn) {
  if (!plane || y0 < 0) return;
  const int w = std::min(tiles.Width(), plane->Width());
  const int h = int(std::min<int64_t>(tiles.Height(), int64_t(y0) + plane->Height()));
  for (int y = y0; y < h; ++y) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(plane->PixelAddressNC(0, y - y0));
    for (int x0 = 0; x0 < w; x0 += kTile) {
      const int n = std::min(kTile, w - x0);
      const int column = x0 >> kTileShift, row = y >> kTileShift;
      auto* tile = tiles.TileGet(column, row);
      if (!tile) {
        if (!always && !tile_detail::AnyNonZero(src + x0, size_t(n))) continue;
        tile = tiles.TileAllocNC(column, row);
        if (!tile) continue;
      }
      fn(reinterpret_cast<uint8_t*>(tile->PixelAddressNC(0, y & (kTile - 1))), src + x0, n);
    }
  }
}

// The plane into one byte of every pixel.
void PutPlaneByte(CImageTile32& tiles, const CImage8* plane, int y0, int byte) {
  ForEachSegment(tiles, plane, y0, false, [byte](uint8_t* out, const uint8_t* in, int n) {
    for (int i = 0; i < n; ++i) out[4 * i + byte] = in[i];
  });
}

// The plane as grey into red, green and blue; with opaque, alpha 255 too.
void PutPlaneGrey(CImageTile32& tiles, const CImage8* plane, int y0, bool opaque) {
  ForEachSegment(tiles, plane, y0, opaque, [opaque](uint8_t* out, const uint8_t* in, int n) {
    for (int i = 0; i < n; ++i) {
      out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = in[i];
      if (opaque) out[4 * i + 3] = 255;
    }
  });
}

// Byte `byte` of each of n pixels at bgra into out.
void ExtractPlane(const uint8_t* bgra, int byte, uint8_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i shift = _mm_cvtsi32_si128(8 * byte);
  const auto take = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra + 4 * (i + k)));
    return _mm_and_si128(_mm_srl_epi32(v, shift), low);
  };
  for (; i + 16 <= n; i += 16) {
    // Values of 0..255 pass both saturating packs unchanged.
    const __m128i a = _mm_packs_epi32(take(0), take(4)), b = _mm_packs_epi32(take(8), take(12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
#endif
  for (; i < n; ++i) out[i] = bgra[4 * i + byte];
}

// Rows of one channel appended to a block of memory, raw or packed. Packed
// rows are preceded by a table of their lengths, filled in as rows come.
class CChannelRows {
 public:
  CChannelRows(std::vector<uint8_t>& out, bool rle, int width, int height)
      : out_(out), start_(out.size()), rle_(rle && CPSDUtil::RowsPackable(width)), width_(size_t(width)) {
    if (rle_) out.resize(start_ + size_t(height) * 2, 0);
  }

  void Row(const uint8_t* bytes) {
    if (!rle_) {
      out_.insert(out_.end(), bytes, bytes + width_);
      return;
    }
    const size_t before = out_.size();
    CPSDUtil::PackRLE(bytes, width_, out_);
    PutLength(out_.size() - before);
  }

  void Constant(uint8_t value) {
    if (!rle_) {
      out_.resize(out_.size() + width_, value);
      return;
    }
    const size_t before = out_.size();
    CPSDUtil::PackRLERun(int64_t(width_), value, out_);
    PutLength(out_.size() - before);
  }

  int64_t Finish() const { return int64_t(out_.size() - start_); }

 private:
  // At most 1.5 × kMaxPackedRowWidth + 1 bytes: fits 16 bits.
  void PutLength(size_t n) {
    out_[start_ + 2 * row_] = uint8_t(n >> 8);
    out_[start_ + 2 * row_ + 1] = uint8_t(n);
    ++row_;
  }

  std::vector<uint8_t>& out_;
  const size_t start_;
  const bool rle_;
  const size_t width_;
  size_t row_ = 0;
};

// Appends the rows of rect: rowOf(y, x0, x1, out) fills out[x0 − rect.x ..
// x1 − rect.x) from the image's columns x0 .. x1 − 1 of row y (the rest of
// out is 0); rows outside the image are constant zero.
template <class RowOf>
int64_t PackRect(std::vector<uint8_t>& out, bool rle, const NRECT& rect, int width, int height, RowOf rowOf) {
  if (rect.w <= 0 || rect.h <= 0) return 0;
  CChannelRows rows(out, rle, rect.w, rect.h);
  std::vector<uint8_t> row(size_t(rect.w));
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.w, width);
  for (int64_t y = rect.y; y < int64_t(rect.y) + rect.h; ++y) {
    if (y < 0 || y >= height || left >= right) {
      rows.Constant(0);
      continue;
    }
    std::fill(row.begin(), row.end(), uint8_t(0));
    rowOf(int(y), int(left), int(right), row.data() + (left - rect.x));
    rows.Row(row.data());
  }
  return rows.Finish();
}

// Plane 0..2 of a layer colour: every row the same byte, packed without
// reading a pixel.
int64_t PackColourPlane(std::vector<uint8_t>& out, bool rle, const NRECT& rect, TBpp32 colour, int index) {
  if (rect.w <= 0 || rect.h <= 0) return 0;
  const uint8_t value = reinterpret_cast<const uint8_t*>(&colour)[kPlaneByte[index]];
  CChannelRows rows(out, rle, rect.w, rect.h);
  for (int y = 0; y < rect.h; ++y) rows.Constant(value);
  return rows.Finish();
}

// A channel packed in memory, then written.
template <class Pack>
int64_t WriteChannel(CFileSeek& file, Pack pack) {
  std::vector<uint8_t> block;
  pack(block);
  file.WriteBlock(block.data(), block.size());
  return int64_t(block.size());
}

// Calls fn(tile or null, first column in the tile, n, output offset) for
// the tile segments of row y covering columns x0 .. x1 − 1.
template <class Tiled, class Fn>
void ForEachTileSpan(const Tiled& tiles, int y, int x0, int x1, Fn fn) {
  for (int x = x0; x < x1;) {
    const int inTile = x & (kTile - 1);
    const int n = std::min(kTile - inTile, x1 - x);
    fn(tiles.TileGet(x >> kTileShift, y >> kTileShift), inTile, n, x - x0);
    x += n;
  }
}

// Buffered reading of packets for UnPackRLE_Old; what was read beyond the
// last packet is given back by seeking.
class CPacketSource {
 public:
  explicit CPacketSource(CFileSeek& file) : file_(file), left_(BytesLeft(file)), buffer_(size_t(1) << 16) {}

  // At least n bytes (n ≤ 129) available at Data(); false at the file's end.
  bool Need(size_t n) {
    if (len_ - pos_ >= n) return true;
    std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
    const size_t room = buffer_.size() - len_;
    const size_t take = size_t(std::min<uint64_t>(room, left_));
    if (take > 0) {
      if (!file_.ReadBlock(buffer_.data() + len_, take)) return false;
      len_ += take;
      left_ -= take;
    }
    return len_ >= n;
  }
  const uint8_t* Data() const { return buffer_.data() + pos_; }
  void Take(size_t n) { pos_ += n; }
  // Seeks back over the bytes read but not taken.
  bool GiveBack() { return len_ == pos_ || file_.Seek(-int64_t(len_ - pos_)); }

 private:
  CFileSeek& file_;
  uint64_t left_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t len_ = 0;
};

bool ReadHeaderOf(const std::wstring& path, TPsdHeader& header) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  CPsdCursor cursor(file);
  return ReadPsdHeader(cursor, header);
}

}  // namespace

bool CPSDUtil::ReadRLECounts(CFileSeek& file, std::vector<uint16_t>& counts, int n) {
  counts.clear();
  if (n < 0 || uint64_t(n) * 2 > BytesLeft(file)) return false;
  counts.resize(size_t(n));
  if (n > 0 && !file.ReadBlock(counts.data(), uint64_t(n) * 2)) {
    counts.clear();
    return false;
  }
  for (uint16_t& c : counts) ESWAP(&c, SwapEndian());
  return true;
}

int64_t CPSDUtil::UnpackRow(const uint8_t* in, size_t n, uint8_t* out, size_t width) {
  size_t i = 0, o = 0;
  while (i < n) {
    const int header = int8_t(in[i++]);
#if defined(__SSE2__)
    // A packet of at most 16 bytes with 16 bytes of room in the row (and, for
    // a literal, 16 bytes of input) is one 16-byte store; the bytes past it
    // are rewritten by the packets that follow.
    if (header > -16 && header < 16 && width - o >= 16) {
      if (header >= 0 && n - i >= 16) {
        const size_t len = size_t(header) + 1;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        i += len;
        o += len;
        continue;
      }
      if (header < 0 && i < n) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_set1_epi8(char(in[i++])));
        o += size_t(1 - header);
        continue;
      }
    }
#endif
    if (header >= 0) {
      const size_t len = size_t(header) + 1;
      if (len > n - i || len > width - o) return -1;
      std::memcpy(out + o, in + i, len);
      i += len;
      o += len;
    } else if (header != -128) {
      const size_t len = size_t(1 - header);
      if (i >= n || len > width - o) return -1;
      std::memset(out + o, in[i++], len);
      o += len;
    }
  }
  return int64_t(o);
}

bool CPSDUtil::UnPackRLE(CFileSeek& file, CImage8* image, const std::vector<uint16_t>& counts, int index) {
  if (!image || image->Width() <= 0 || image->Height() <= 0 || index < 0) return false;
  const size_t rows = size_t(image->Height());
  const size_t width = size_t(image->Width());
  if ((uint64_t(index) + 1) * rows > counts.size()) return false;
  std::vector<uint8_t> packed;
  for (size_t y = 0; y < rows; ++y) {
    const size_t c = counts[size_t(index) * rows + y];
    packed.resize(c);
    if (c > 0 && !file.ReadBlock(packed.data(), c)) return false;
    auto* row = reinterpret_cast<uint8_t*>(image->PixelAddressNC(0, int(y)));
    if (UnpackRow(packed.data(), c, row, width) != int64_t(width)) return false;
  }
  return true;
}

bool CPSDUtil::UnPackRLE_Old(CFileSeek& file, CImage8* image, int64_t total) {
  if (!image || total < 0 || uint64_t(total) > image->BlockBytes()) return false;
  if (total == 0) return true;
  auto* out = reinterpret_cast<uint8_t*>(image->PixelAddressNC(0, 0));
  CPacketSource source(file);
  int64_t produced = 0;
  bool ok = true;
  while (produced < total) {
    if (!source.Need(1)) {
      ok = false;
      break;
    }
    const int header = int8_t(source.Data()[0]);
    if (header == -128) {
      source.Take(1);
      continue;
    }
    const int64_t len = header >= 0 ? header + 1 : 1 - header;
    const size_t data = header >= 0 ? size_t(len) : 1;
    if (len > total - produced || !source.Need(1 + data)) {
      ok = false;
      break;
    }
    const uint8_t* p = source.Data() + 1;
    if (header >= 0)
      std::memcpy(out + produced, p, size_t(len));
    else
      std::memset(out + produced, *p, size_t(len));
    source.Take(1 + data);
    produced += len;
  }
  return source.GiveBack() && ok;
}

bool CPSDUtil::PackRLE(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  return PackRLE(in.data(), in.size(), out);
}

namespace {

// The first k in [from, limit) with in[k] == in[k − 1] (from ≥ 1), or limit.
size_t FirstRepeat(const uint8_t* in, size_t from, size_t limit) {
  size_t k = from;
#if defined(__SSE2__)
  for (; k + 16 <= limit; k += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k - 1));
    if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before))))
      return k + size_t(std::countr_zero(mask));
  }
#endif
  for (; k < limit; ++k)
    if (in[k] == in[k - 1]) return k;
  return limit;
}

// The first k in [from, limit) with in[k] != v, or limit.
size_t FirstOther(const uint8_t* in, size_t from, size_t limit, uint8_t v) {
  size_t k = from;
#if defined(__SSE2__)
  const __m128i value = _mm_set1_epi8(char(v));
  for (; k + 16 <= limit; k += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, value))) ^ 0xffffu)
      return k + size_t(std::countr_zero(mask));
  }
#endif
  for (; k < limit; ++k)
    if (in[k] != v) return k;
  return limit;
}

}  // namespace

bool CPSDUtil::PackRLE(const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  // A row (at most 49 KiB packed) goes through a scratch block of the
  // thread, so that only the packed bytes are copied onto out; larger
  // inputs are packed in out's own room.
  constexpr size_t kScratch = PackedBound(size_t(kMaxPackedRowWidth));
  const size_t bound = PackedBound(n);
  if (bound > kScratch) {
    const size_t at = out.size();
    out.resize(at + bound);
    out.resize(at + PackRLEInto(in, n, out.data() + at));
    return true;
  }
  thread_local std::unique_ptr<uint8_t[]> scratch(new uint8_t[kScratch]);
  const size_t len = PackRLEInto(in, n, scratch.get());
  out.insert(out.end(), scratch.get(), scratch.get() + len);
  return true;
}

size_t CPSDUtil::PackRLEInto(const uint8_t* in, size_t n, uint8_t* out) {
  // Segments hold at most 125 bytes: a packet at pos looks at most at the
  // 124 bytes after it. A run takes the bytes equal to its first; a literal
  // ends before the first byte that equals the one before it.
  constexpr size_t kMaxFollowing = 124;
  const size_t bound = PackedBound(n);
  uint8_t* o = out;
  size_t pos = 0;
  while (pos < n) {
    const size_t limit = std::min(n, pos + 1 + kMaxFollowing);
    if (pos + 1 < n && in[pos + 1] == in[pos]) {
      const size_t end = FirstOther(in, pos + 1, limit, in[pos]);
      *o++ = uint8_t(-int(end - pos - 1));
      *o++ = in[pos];
      pos = end;
    } else {
      const size_t end = FirstRepeat(in, pos + 1, limit);
      const size_t len = end - pos;
      *o++ = uint8_t(len - 1);
#if defined(__SSE2__)
      // Short literals (most of a gradient's) as one 16-byte copy where
      // both sides have the room; the bytes past len are overwritten by
      // the packets that follow or lie beyond the packed length.
      if (len <= 16 && pos + 16 <= n && size_t(o - out) + 16 <= bound) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos)));
      } else {
        std::memcpy(o, in + pos, len);
      }
#else
      std::memcpy(o, in + pos, len);
#endif
      o += len;
      pos = end;
    }
  }
  return size_t(o - out);
}

bool CPSDUtil::PackRLERun(int64_t n, uint8_t value, std::vector<uint8_t>& out) {
  if (n <= 0) return true;
  // 0x89 is −119: 120 copies.
  for (int64_t k = n / 120; k > 0; --k) {
    out.push_back(0x89);
    out.push_back(value);
  }
  const int r = int(n % 120);
  if (r != 0) {
    out.push_back(uint8_t(1 - r));
    out.push_back(value);
  }
  return true;
}

void CPSDUtil::PlaneOfPixels(const TBpp32* pixels, int index, uint8_t* out, int n) {
  ExtractPlane(reinterpret_cast<const uint8_t*>(pixels), kPlaneByte[index & 3], out, n);
}

bool CPSDUtil::Check8BIM(const void* p) { return std::memcmp(p, "8BIM", 4) == 0; }

void CPSDUtil::GetChannel1T(CImageTile32& tiles, const CImage8* plane, int y0) {
  PutPlaneGrey(tiles, plane, y0, true);
}

void CPSDUtil::GetChannel2T(CImageTile32& tiles, const CImage8* plane, int id, int y0) {
  if (id == 0)
    PutPlaneGrey(tiles, plane, y0, false);
  else if (id == kTransparencyId)
    PutPlaneByte(tiles, plane, y0, 3);
}

void CPSDUtil::GetChannel4T(CImageTile32& tiles, const CImage8* plane, int id, int y0) {
  if (id >= 0 && id <= 2)
    PutPlaneByte(tiles, plane, y0, kPlaneByte[id]);
  else if (id == kTransparencyId)
    PutPlaneByte(tiles, plane, y0, 3);
}

void CPSDUtil::GetChannel5T(CImageTile32& tiles, CImageTile8& alpha, const CImage8* plane, int id, int y0) {
  // Cyan waits in the alpha byte, magenta in green, yellow in blue and
  // black in red until CMYK2RGB.
  static constexpr int kStage[4] = {3, 1, 0, 2};
  if (id >= 0 && id <= 3) {
    PutPlaneByte(tiles, plane, y0, kStage[id]);
  } else if (id == kTransparencyId) {
    ForEachSegment(alpha, plane, y0, false,
                   [](uint8_t* out, const uint8_t* in, int n) { std::memcpy(out, in, size_t(n)); });
  }
}

void CPSDUtil::SetOpaque(CImageTile32& tiles) {
  for (int y = 0; y < tiles.Height(); ++y)
    for (int x0 = 0; x0 < tiles.Width(); x0 += kTile) {
      CImage32* tile = tiles.TileAlloc(x0 >> kTileShift, y >> kTileShift);
      if (!tile) continue;
      TBpp32* p = tile->PixelAddressNC(0, y & (kTile - 1));
      const int n = std::min(kTile, tiles.Width() - x0);
      for (int i = 0; i < n; ++i) p[i].a = 255;
    }
}

int64_t CPSDUtil::PackChannel(std::vector<uint8_t>& out, const CImageTile32& tiles, int index, bool rle,
                              const NRECT& rect) {
  const int byte = index >= 0 && index <= 3 ? kPlaneByte[index] : 3;
  return PackRect(out, rle, rect, tiles.Width(), tiles.Height(), [&](int y, int x0, int x1, uint8_t* row) {
    ForEachTileSpan(tiles, y, x0, x1, [&](const CImage32* tile, int first, int n, int at) {
      if (!tile) return;
      ExtractPlane(reinterpret_cast<const uint8_t*>(tile->PixelAddressNC(first, y & (kTile - 1))), byte, row + at, n);
    });
  });
}

int64_t CPSDUtil::PackChannel(std::vector<uint8_t>& out, const CImageTile8& tiles, TBpp32 colour, int index,
                              bool rle, const NRECT& rect) {
  if (index >= 0 && index <= 2) return PackColourPlane(out, rle, rect, colour, index);
  return PackRect(out, rle, rect, tiles.Width(), tiles.Height(), [&](int y, int x0, int x1, uint8_t* row) {
    ForEachTileSpan(tiles, y, x0, x1, [&](const CImage8* tile, int first, int n, int at) {
      if (tile) std::memcpy(row + at, tile->PixelAddressNC(first, y & (kTile - 1)), size_t(n));
    });
  });
}

int64_t CPSDUtil::PackChannel(std::vector<uint8_t>& out, const CImageTile1& tiles, TBpp32 colour, int index,
                              bool rle, const NRECT& rect) {
  if (index >= 0 && index <= 2) return PackColourPlane(out, rle, rect, colour, index);
  return PackRect(out, rle, rect, tiles.Width(), tiles.Height(), [&](int y, int x0, int x1, uint8_t* row) {
    ForEachTileSpan(tiles, y, x0, x1, [&](const CImage1* tile, int first, int n, int at) {
      if (!tile) return;
      for (int i = 0; i < n; ++i) row[at + i] = tile->PixelGetNC(first + i, y & (kTile - 1)).v ? 255 : 0;
    });
  });
}

int64_t CPSDUtil::SetChannel(CFileSeek& file, CImageTile32& tiles, int index, bool rle, const NRECT& rect) {
  return WriteChannel(file, [&](std::vector<uint8_t>& out) { PackChannel(out, tiles, index, rle, rect); });
}

int64_t CPSDUtil::SetChannel(CFileSeek& file, CImageTile8& tiles, TBpp32 colour, int index, bool rle,
                             const NRECT& rect) {
  return WriteChannel(file, [&](std::vector<uint8_t>& out) { PackChannel(out, tiles, colour, index, rle, rect); });
}

int64_t CPSDUtil::SetChannel(CFileSeek& file, CImageTile1& tiles, TBpp32 colour, int index, bool rle,
                             const NRECT& rect) {
  return WriteChannel(file, [&](std::vector<uint8_t>& out) { PackChannel(out, tiles, colour, index, rle, rect); });
}

bool CPSDUtil::CheckPSDHeader(const std::wstring& path, int* bpp) {
  TPsdHeader header;
  if (!ReadHeaderOf(path, header)) return false;
  if (bpp) *bpp = header.DepthClass();
  return true;
}

bool CPSDUtil::CheckPSDGray(const std::wstring& path) {
  TPsdHeader header;
  return ReadHeaderOf(path, header) && header.mode == kPsdModeGrey;
}

}  // namespace neet
