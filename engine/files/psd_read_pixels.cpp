#include "engine/files/psd_read_pixels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/psd_util.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace neet {
namespace {

// Rows decoded at once: one band of tiles.
constexpr int kBand = CImageTile32::kTileSize;

// How the planes of a record's channels go into the work image.
enum class PlaneKind { RGB, CMYK, Grey };

PlaneKind KindOf(const TPsdHeader& header) {
  if (header.mode == kPsdModeRGB) return PlaneKind::RGB;
  if (header.mode == kPsdModeCMYK) return PlaneKind::CMYK;
  return PlaneKind::Grey;
}

bool Used(PlaneKind kind, uint16_t id) {
  if (id == CPSDUtil::kTransparencyId) return true;
  switch (kind) {
    case PlaneKind::RGB: return id <= 2;
    case PlaneKind::CMYK: return id <= 3;
    case PlaneKind::Grey: return id == 0;
  }
  return false;
}

// Reads the channel's rows after its compression word (w × h, PackBits or
// raw) into data. The cursor's section is the channel's data. False for an
// unknown compression or rows the section does not hold.
bool ReadChannelRows(CPsdCursor& cursor, uint16_t compression, int w, int h, TPsdChannelData& data) {
  data.compression = compression;
  if (compression == 1) {
    if (uint64_t(h) * 2 > cursor.Left() || !CPSDUtil::ReadRLECounts(cursor.File(), data.counts, h)) return false;
    uint64_t packed = 0;
    for (uint16_t c : data.counts) packed += c;
    if (packed > cursor.Left()) return false;
    data.bytes.resize(size_t(packed));
    return cursor.Read(data.bytes.data(), packed);
  }
  if (compression != 0 || uint64_t(w) * uint64_t(h) > cursor.Left()) return false;
  data.bytes.resize(size_t(uint64_t(w) * uint64_t(h)));
  return cursor.Read(data.bytes.data(), data.bytes.size());
}

// One packed or raw band of rows of a channel: rows y0 .. y0 + rows − 1,
// the channel's bytes from `in` on (advanced past them).
bool DecodeBand(const TPsdChannelData& data, int w, int y0, int rows, const uint8_t*& in, CImage8& band) {
  if (data.compression == 1) {
    for (int r = 0; r < rows; ++r) {
      const size_t n = data.counts[size_t(y0 + r)];
      auto* row = reinterpret_cast<uint8_t*>(band.PixelAddressNC(0, r));
      if (CPSDUtil::UnpackRow(in, n, row, size_t(w)) != int64_t(w)) return false;
      in += n;
    }
  } else {
    const size_t n = size_t(w) * size_t(rows);
    std::memcpy(band.PixelAddressNC(0, 0), in, n);
    in += n;
  }
  return true;
}

// The channel's rows (w × h) band by band into the plane, each band handed
// to put(band, first row). False when a packed row does not unpack to
// exactly w bytes within its count, or the band cannot be had.
template <class Put>
bool DecodeChannel(const TPsdChannelData& data, int w, int h, CImage8& band, Put put) {
  const uint8_t* in = data.bytes.data();
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int rows = std::min(kBand, h - y0);
    if (!band.Resize(w, rows) || !DecodeBand(data, w, y0, rows, in, band)) return false;
    put(band, y0);
  }
  return true;
}

// The CMYK conversion of the image's pixels; alpha from the transparency
// image, or opaque when it is null.
void ConvertCmyk(CImageTile32& image, const CImageTile8* alpha) {
  constexpr int kTile = CImageTile32::kTileSize;
  for (int row = 0; row < image.TilesDown(); ++row)
    for (int column = 0; column < image.TilesAcross(); ++column) {
      const CImage8* a = alpha ? alpha->TileGet(column, row) : nullptr;
      CImage32* tile = image.TileGet(column, row);
      if (!tile) {
        if (alpha && !a) continue;
        tile = image.TileAllocNC(column, row);
        if (!tile) continue;
      }
      const int w = std::min(kTile, image.Width() - column * kTile);
      const int h = std::min(kTile, image.Height() - row * kTile);
      for (int y = 0; y < h; ++y) {
        TBpp32* p = tile->PixelAddressNC(0, y);
        for (int x = 0; x < w; ++x) {
          CMYK2RGB(p[x]);
          p[x].a = alpha ? (a ? a->PixelGetNC(x, y).v : uint8_t(0)) : uint8_t(255);
        }
      }
    }
}

// A user mask read into the layer's bounds: hidden holds 255 − mask value
// inside the mask's bounds (so the common fully shown areas need no tile);
// outside them the mask's default colour holds.
struct TMaskPlane {
  CImageTile8 hidden;
  // The mask's bounds in the layer's coordinates, clipped to the layer.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint8_t outside = 0;
};

// Whether the record's user mask can be read: present, switched on, and of
// bounds a layer could have.
bool MaskUsable(const TPsdLayerRecord& record) {
  const TPsdMask& m = record.mask;
  return m.present && !m.disabled && m.Width() >= 0 && m.Height() >= 0 && m.Width() <= kPsdMaxSide &&
         m.Height() <= kPsdMaxSide;
}

// Decodes a mask channel into plane, sized to the layer's w × h.
bool DecodeMask(const TPsdChannelData& data, const TPsdLayerRecord& record, int w, int h, CImage8& band,
                TMaskPlane& plane) {
  const TPsdMask& m = record.mask;
  plane.outside = m.defaultColour;
  plane.x0 = int(std::clamp<int64_t>(m.left - record.left, 0, w));
  plane.x1 = int(std::clamp<int64_t>(m.right - record.left, 0, w));
  plane.y0 = int(std::clamp<int64_t>(m.top - record.top, 0, h));
  plane.y1 = int(std::clamp<int64_t>(m.bottom - record.top, 0, h));
  if (!plane.hidden.Resize(w, h)) return false;
  if (m.Width() == 0 || m.Height() == 0) return true;
  const int n = plane.x1 - plane.x0;
  const int64_t skip = record.left + plane.x0 - m.left;  // mask columns left of the layer
  return DecodeChannel(data, int(m.Width()), int(m.Height()), band, [&](const CImage8& rows, int y0) {
    if (n <= 0) return;
    const CImageTile8::LineCache line(plane.hidden);
    for (int r = 0; r < rows.Height(); ++r) {
      const int64_t y = m.top + y0 + r - record.top;
      if (y < plane.y0 || y >= plane.y1) continue;
      TBpp8* row = plane.hidden.CachePush(line.Row(), plane.x0, int(y), n);
      if (!row) continue;
      const TBpp8* in = rows.PixelAddressNC(int(skip), r);
      for (int i = 0; i < n; ++i) row[plane.x0 + i].v = uint8_t(255 - in[i].v);
      plane.hidden.CachePop(row, plane.x0, int(y), n);
    }
  });
}

// Every pixel's alpha times the mask value / 255, rounded; a pixel the
// mask hides completely becomes 0 so that its tile can be freed.
void ApplyMask(CImageTile32& work, const TMaskPlane& plane) {
  constexpr int kTile = CImageTile32::kTileSize;
  for (int row = 0; row < work.TilesDown(); ++row)
    for (int column = 0; column < work.TilesAcross(); ++column) {
      CImage32* tile = work.TileGet(column, row);
      if (!tile) continue;
      const CImage8* hidden = plane.hidden.TileGet(column, row);
      const int w = std::min(kTile, work.Width() - column * kTile);
      const int h = std::min(kTile, work.Height() - row * kTile);
      for (int y = 0; y < h; ++y) {
        const int ly = row * kTile + y;
        const bool rowInside = ly >= plane.y0 && ly < plane.y1;
        TBpp32* p = tile->PixelAddressNC(0, y);
        for (int x = 0; x < w; ++x) {
          const int lx = column * kTile + x;
          int m = plane.outside;
          if (rowInside && lx >= plane.x0 && lx < plane.x1) m = hidden ? 255 - hidden->PixelGetNC(x, y).v : 255;
          if (m == 255) continue;
          const int a = (p[x].a * m + 127) / 255;
          p[x] = a == 0 ? TBpp32{} : TBpp32{p[x].b, p[x].g, p[x].r, uint8_t(a)};
        }
      }
    }
}

// n pixels from the blue, green, red and alpha planes.
void Interleave(uint8_t* out, const uint8_t* b, const uint8_t* g, const uint8_t* r, const uint8_t* a, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const auto load = [i](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
    const __m128i vb = load(b), vg = load(g), vr = load(r), va = load(a);
    const __m128i bgLo = _mm_unpacklo_epi8(vb, vg), bgHi = _mm_unpackhi_epi8(vb, vg);
    const __m128i raLo = _mm_unpacklo_epi8(vr, va), raHi = _mm_unpackhi_epi8(vr, va);
    auto* o = reinterpret_cast<__m128i*>(out + 4 * i);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLo, raLo));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLo, raLo));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHi, raHi));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHi, raHi));
  }
#endif
  for (; i < n; ++i) {
    out[4 * i] = b[i];
    out[4 * i + 1] = g[i];
    out[4 * i + 2] = r[i];
    out[4 * i + 3] = a[i];
  }
}

// Makes the image's tile (column, row) for the record (w × h at left,
// top), whose decoding reached pixel (x, y) of the image, the first
// non-zero one of the tile. A tile wholly inside the record has every
// later pixel written (zeros for record tiles left out), so it is made
// without clearing and only what went before is cleared: the rows above y
// and row y left of x.
CImage32* NewTile(CImageTile32& image, int column, int row, int left, int top, int w, int h, int x, int y) {
  constexpr int kTile = CImageTile32::kTileSize;
  const int x0 = column * kTile, y0 = row * kTile;
  if (x0 < left || y0 < top || x0 + kTile > left + w || y0 + kTile > top + h) return image.TileAllocNC(column, row);
  CImage32* tile = image.TileAllocUnclearedNC(column, row);
  if (!tile) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(tile->PixelAddressNC(0, 0));
  constexpr size_t kRowBytes = size_t(kTile) * 4;
  std::memset(bytes, 0, size_t(y - y0) * kRowBytes + size_t(x - x0) * 4);
  return tile;
}

}  // namespace

bool DecodesInPlace(const TPsdHeader& header, const TPsdLayerRecord& record, const TPsdRecordData& data) {
  if (header.mode != kPsdModeRGB || record.skipPixels || record.Width() <= 0 || record.Height() <= 0 ||
      data.channels.size() != 4)
    return false;
  bool seen[4] = {};
  for (const TPsdChannelData& c : data.channels) {
    const int k = c.id == CPSDUtil::kTransparencyId ? 3 : c.id;
    if (c.mask || k > 3 || seen[k]) return false;
    seen[k] = true;
  }
  return true;
}

bool DecodeRecordPixelsAt(const TPsdRecordData& data, const TPsdLayerRecord& record, CImageTile32& image, int left,
                          int top) {
  constexpr int kTile = CImageTile32::kTileSize;
  const int w = int(record.Width()), h = int(record.Height());
  // Planes by pixel byte: blue, green, red, alpha.
  const TPsdChannelData* planes[4] = {};
  for (const TPsdChannelData& c : data.channels)
    planes[c.id == CPSDUtil::kTransparencyId ? 3 : 2 - c.id] = &c;
  CImage8 bands[4];
  const uint8_t* in[4];
  for (int p = 0; p < 4; ++p) {
    if (!bands[p].Resize(w, std::min(kBand, h))) return false;
    in[p] = planes[p]->bytes.data();
  }
  // Record tile columns whose alpha is all zero in the band: the work
  // image's tile there would be dropped by its Optimize.
  const int columns = (w + kTile - 1) / kTile;
  std::vector<uint8_t> shown(static_cast<size_t>(columns));
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int rows = std::min(kBand, h - y0);
    for (int p = 0; p < 4; ++p)
      if (!DecodeBand(*planes[p], w, y0, rows, in[p], bands[p])) return false;
    for (int c = 0; c < columns; ++c) {
      const int n = std::min(kTile, w - c * kTile);
      bool any = false;
      for (int r = 0; r < rows && !any; ++r)
        any = tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(bands[3].PixelAddressNC(c * kTile, r)),
                                      size_t(n));
      shown[size_t(c)] = any;
    }
    for (int r = 0; r < rows; ++r) {
      const int y = top + y0 + r;
      const uint8_t* src[4];
      for (int p = 0; p < 4; ++p) src[p] = reinterpret_cast<const uint8_t*>(bands[p].PixelAddressNC(0, r));
      // Image tile segments of the row, cut where a record tile column ends.
      for (int x = 0; x < w;) {
        const int dx = left + x;
        const int n = std::min({kTile - (dx & (kTile - 1)), kTile - (x & (kTile - 1)), w - x});
        const bool show = shown[size_t(x / kTile)];
        const int column = dx / kTile, row = y / kTile;
        CImage32* tile = image.TileGet(column, row);
        if (!tile && show) {
          bool any = false;
          for (int p = 0; p < 4 && !any; ++p) any = tile_detail::AnyNonZero(src[p] + x, size_t(n));
          if (any) tile = NewTile(image, column, row, left, top, w, h, dx, y);
        }
        if (tile) {
          auto* out = reinterpret_cast<uint8_t*>(tile->PixelAddressNC(dx & (kTile - 1), y & (kTile - 1)));
          if (show)
            Interleave(out, src[0] + x, src[1] + x, src[2] + x, src[3] + x, n);
          else
            std::memset(out, 0, size_t(n) * 4);
        }
        x += n;
      }
    }
  }
  return true;
}

void CMYK2RGB(TBpp32& pixel) {
  const int c = pixel.a, m = pixel.g, y = pixel.b, k = pixel.r;
  pixel.r = uint8_t(c * k / 255);
  pixel.g = uint8_t(m * k / 255);
  pixel.b = uint8_t(y * k / 255);
}

void CMYK2RGB(CImageTile32& image, CImageTile8& alpha) {
  ConvertCmyk(image, &alpha);
  image.Optimize();
}

bool ReadRecordData(CPsdCursor& cursor, const TPsdHeader& header, const TPsdLayerRecord& record,
                    TPsdRecordData& data, ProgressCallback progress, int firstStep, int stepCount) {
  data.channels.clear();
  const bool read = !record.skipPixels && record.Width() > 0 && record.Height() > 0;
  const int w = read ? int(record.Width()) : 0;
  const int h = read ? int(record.Height()) : 0;
  const PlaneKind kind = KindOf(header);
  int step = firstStep;
  for (const TPsdChannel& channel : record.channels) {
    CallbackStep(progress, step++, stepCount);
    if (!cursor.Enter(channel.length)) return false;
    uint16_t compression;
    if (read && channel.id == CPSDUtil::kUserMaskId && MaskUsable(record) && channel.length >= 2) {
      // Every mask channel that can be read is kept: when one does not
      // decode, the next stands in for it.
      TPsdChannelData mask;
      mask.id = channel.id;
      mask.mask = true;
      const TPsdMask& m = record.mask;
      if (cursor.ReadU16(compression) &&
          (m.Width() == 0 || m.Height() == 0 ||
           ReadChannelRows(cursor, compression, int(m.Width()), int(m.Height()), mask)))
        data.channels.push_back(std::move(mask));
    } else if (read && Used(kind, channel.id) && channel.length >= 2) {
      TPsdChannelData plane;
      plane.id = channel.id;
      if (!cursor.ReadU16(compression) || !ReadChannelRows(cursor, compression, w, h, plane)) return false;
      data.channels.push_back(std::move(plane));
    }
    if (!cursor.Leave()) return false;
  }
  return true;
}

bool DecodeRecordPixels(const TPsdHeader& header, const TPsdLayerRecord& record, const TPsdRecordData& data,
                        CImageTile32& work, CImageTile8& cmykAlpha) {
  const bool read = !record.skipPixels && record.Width() > 0 && record.Height() > 0;
  const int w = read ? int(record.Width()) : 0;
  const int h = read ? int(record.Height()) : 0;
  const PlaneKind kind = KindOf(header);
  if (!work.Resize(w, h)) return false;
  if (kind == PlaneKind::CMYK && !cmykAlpha.Resize(w, h)) return false;
  bool transparency = false;
  for (const TPsdChannel& channel : record.channels)
    transparency = transparency || channel.id == CPSDUtil::kTransparencyId;
  // Set once a colour plane was read: a record without one stays empty
  // rather than becoming an opaque area no data stands for.
  bool colour = false;

  // The user mask, once decoded; one that does not decode is left out, as
  // the colour it would hide is there.
  std::unique_ptr<TMaskPlane> mask;

  CImage8 band;
  for (const TPsdChannelData& channel : data.channels) {
    if (channel.mask) {
      if (mask) continue;
      mask = std::make_unique<TMaskPlane>();
      if (!DecodeMask(channel, record, w, h, band, *mask)) mask.reset();
      continue;
    }
    const int id = channel.id;
    const bool ok = DecodeChannel(channel, w, h, band, [&](const CImage8& plane, int y0) {
      switch (kind) {
        case PlaneKind::RGB: CPSDUtil::GetChannel4T(work, &plane, id, y0); break;
        case PlaneKind::CMYK: CPSDUtil::GetChannel5T(work, cmykAlpha, &plane, id, y0); break;
        case PlaneKind::Grey:
          if (transparency)
            CPSDUtil::GetChannel2T(work, &plane, id, y0);
          else
            CPSDUtil::GetChannel1T(work, &plane, y0);
          break;
      }
    });
    if (!ok) return false;
    colour = colour || id != CPSDUtil::kTransparencyId;
  }
  if (colour) {
    if (kind == PlaneKind::CMYK)
      ConvertCmyk(work, transparency ? &cmykAlpha : nullptr);
    else if (!transparency)
      CPSDUtil::SetOpaque(work);
    if (mask) ApplyMask(work, *mask);
  }
  if (kind == PlaneKind::CMYK) cmykAlpha.Free();
  work.Optimize();
  return true;
}

bool ReadRecordPixels(CPsdCursor& cursor, const TPsdHeader& header, const TPsdLayerRecord& record,
                      CImageTile32& work, CImageTile8& cmykAlpha, ProgressCallback progress, int firstStep,
                      int stepCount) {
  TPsdRecordData data;
  return ReadRecordData(cursor, header, record, data, progress, firstStep, stepCount) &&
         DecodeRecordPixels(header, record, data, work, cmykAlpha);
}

bool ReadMergedPlanes(CPsdCursor& cursor, const TPsdHeader& header, int maxPlanes,
                      const std::function<bool(int, const CImage8&)>& plane) {
  uint16_t compression;
  if (!cursor.ReadU16(compression)) return false;
  if (compression == 1) {
    if (!cursor.Skip(uint64_t(header.channels) * uint64_t(header.height) * 2)) return false;
  } else if (compression != 0) {
    return false;
  }
  const int64_t rowBytes = header.RowBytes();
  const int64_t total = rowBytes * header.height;
  const int n = std::min<int>(header.channels, maxPlanes);
  // Nothing is allocated for planes the file cannot hold: raw planes take
  // their size, packed ones at least 2 bytes per 128 decoded.
  const uint64_t least = compression == 1 ? uint64_t(total + 127) / 128 * 2 : uint64_t(total);
  if (least * uint64_t(n) > cursor.Left()) return false;
  CImage8 image;
  if (!image.Resize(int(rowBytes), header.height)) return false;
  for (int c = 0; c < n; ++c) {
    const bool ok = compression == 1 ? CPSDUtil::UnPackRLE_Old(cursor.File(), &image, total)
                                     : cursor.Read(image.PixelAddressNC(0, 0), uint64_t(total));
    if (!ok || !plane(c, image)) return false;
  }
  return true;
}

}  // namespace neet
