#include "engine/files/psd_read_pixels.h"

#include <algorithm>
#include <vector>

#include "engine/files/psd_util.h"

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

// The channel's rows after its compression word, band by band into the
// plane, each band handed to put(band, first row). The cursor's section is
// the channel's data.
template <class Put>
bool DecodeChannel(CPsdCursor& cursor, uint16_t compression, int w, int h, CImage8& band, Put put) {
  std::vector<uint16_t> counts;
  if (compression == 1) {
    if (uint64_t(h) * 2 > cursor.Left() || !CPSDUtil::ReadRLECounts(cursor.File(), counts, h)) return false;
    uint64_t packed = 0;
    for (uint16_t c : counts) packed += c;
    if (packed > cursor.Left()) return false;
  } else if (compression != 0 || uint64_t(w) * uint64_t(h) > cursor.Left()) {
    return false;
  }
  std::vector<uint16_t> slice;
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int rows = std::min(kBand, h - y0);
    if (!band.Resize(w, rows)) return false;
    if (compression == 1) {
      slice.assign(counts.begin() + y0, counts.begin() + y0 + rows);
      if (!CPSDUtil::UnPackRLE(cursor.File(), &band, slice, 0)) return false;
    } else if (!cursor.Read(band.PixelAddressNC(0, 0), uint64_t(w) * uint64_t(rows))) {
      return false;
    }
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

}  // namespace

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

bool ReadRecordPixels(CPsdCursor& cursor, const TPsdHeader& header, const TPsdLayerRecord& record,
                      CImageTile32& work, CImageTile8& cmykAlpha, ProgressCallback progress, int firstStep,
                      int stepCount) {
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

  CImage8 band;
  int step = firstStep;
  for (const TPsdChannel& channel : record.channels) {
    CallbackStep(progress, step++, stepCount);
    if (!cursor.Enter(channel.length)) return false;
    uint16_t compression;
    if (read && Used(kind, channel.id) && channel.length >= 2) {
      if (!cursor.ReadU16(compression)) return false;
      const int id = channel.id;
      const bool ok = DecodeChannel(cursor, compression, w, h, band, [&](const CImage8& plane, int y0) {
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
    if (!cursor.Leave()) return false;
  }
  if (colour) {
    if (kind == PlaneKind::CMYK)
      ConvertCmyk(work, transparency ? &cmykAlpha : nullptr);
    else if (!transparency)
      CPSDUtil::SetOpaque(work);
  }
  if (kind == PlaneKind::CMYK) cmykAlpha.Free();
  work.Optimize();
  return true;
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
