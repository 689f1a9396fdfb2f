/*
 * Decodes the merged picture or the thumbnail of a PSD file into plain images. Each reader starts
 * with CPsdFront::Open, which supplies the header, palette, resources and a cursor. The
 * merged-picture readers then skip the layer section to reach the planes behind it, and receive
 * them through a callback that sizes the image at the first plane. The thumbnail reader jumps
 * straight to its block instead.
 */
#include "engine/files/psd_read.h"

#include <vector>

#include <climits>
#include <cstring>

#include "engine/document/manga_layer.h"
#include "engine/files/psd_read_pixels.h"
#include "engine/files/psd_read_sections.h"
#include "engine/image/bit_flags.h"

namespace neet {
namespace {

constexpr TBpp32 kWhite = TBpp32{255, 255, 255, 255};
constexpr TBpp32 kBlack = TBpp32{0, 0, 0, 255};

// How many planes of the merged picture the 32-bit reader uses: the
// colour, and the first extra channel as transparency unless the file
// names its extra channels saved ones.
int PlanesUsed(const TPsdHeader& header, const TPsdResources& resources) {
  const int transparency = resources.extraChannelsSaved ? 0 : 1;
  switch (header.mode) {
    case kPsdModeRGB: return 3 + transparency;
    case kPsdModeGrey: return 1 + transparency;
    // Bitmap and indexed pixels come whole from one plane; OpenPSD refuses modes above RGB before
    // it gets here.
    default: return 1;
  }
}

// Plane c of the merged picture into the 32-bit image.
void PutMergedPlane(const TPsdHeader& header, const TPsdPalette& palette, int c, const CImage8& plane,
                    CImage32& image) {
  const int w = header.width;
  for (int y = 0; y < header.height; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(plane.PixelAddressNC(0, y));
    TBpp32* out = image.PixelAddressNC(0, y);
    switch (header.mode) {
      // x >> 3 picks the byte and 7 - (x & 7) the bit: pixel 10 is bit 5 of byte 1.
      case kPsdModeBitmap:
        // The first pixel is the highest bit; a set bit is black.
        for (int x = 0; x < w; ++x) out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? kBlack : kWhite;
        break;
      case kPsdModeIndexed:
        // The palette holds 256 reds, then 256 greens, then 256 blues, while TBpp32 is filled blue
        // first: index 5 takes 517, 261 and 5.
        for (int x = 0; x < w; ++x) out[x] = TBpp32{palette[512 + in[x]], palette[256 + in[x]], palette[in[x]], 255};
        break;
      case kPsdModeGrey:
        if (c == 0) {
          for (int x = 0; x < w; ++x) out[x].r = out[x].g = out[x].b = in[x];
        } else {
          // Replaces the 255 left by the white fill; without this plane the picture stays opaque.
          for (int x = 0; x < w; ++x) out[x].a = in[x];
        }
        break;
      default: {
        // Red, green, blue, alpha.
        static constexpr int kByte[4] = {2, 1, 0, 3};
        // c must stay below 4, which PlanesUsed ensures. Red, plane 0, lands in bytes 2, 6, 10 and
        // so on.
        auto* bytes = reinterpret_cast<uint8_t*>(out) + kByte[c];
        for (int x = 0; x < w; ++x) bytes[4 * x] = in[x];
        break;
      }
    }
  }
}

// The thumbnail block's 28-byte header.
struct TThumbHeader {
  uint32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // Row length in the file, which may exceed width * 3 through padding.
  uint32_t rowBytes = 0;
  // Read only to keep the fields after it in step.
  uint32_t total = 0;
  uint32_t compressed = 0;
  uint16_t bitsPerPixel = 0;
  uint16_t planes = 0;
};

bool ReadThumbnail(CPsdCursor& cursor, const TPsdBlock& block, bool bgr, CImage32& image, PsdThumbDecoder decoder) {
  // Entering the block makes Left() below count its bytes alone. The section is still open on
  // return, so the cursor is not ready for other parts of the file.
  if (!block.present || !cursor.SeekTo(block.position) || !cursor.Enter(block.size)) return false;
  TThumbHeader t;
  if (!cursor.ReadU32(t.format) || !cursor.ReadU32(t.width) || !cursor.ReadU32(t.height) ||
      !cursor.ReadU32(t.rowBytes) || !cursor.ReadU32(t.total) || !cursor.ReadU32(t.compressed) ||
      !cursor.ReadU16(t.bitsPerPixel) || !cursor.ReadU16(t.planes))
    return false;
  if (t.format == 1) {
    // The length is checked against the block before the buffer is allocated, and against
    // INT32_MAX because the decoder takes an int.
    if (!decoder || t.compressed == 0 || t.compressed > cursor.Left() || t.compressed > uint32_t(INT32_MAX))
      return false;
    std::vector<uint8_t> data(t.compressed);
    return cursor.Read(data.data(), data.size()) && decoder(&image, data.data(), int(data.size()));
  }
  // The size product is formed in 64 bits: 1048576 bytes times 4096 rows would wrap to 0 in 32.
  // Passing it also bounds the row buffer by the block.
  if (t.format != 0 || t.bitsPerPixel != 24 || t.width < 1 || t.height < 1 || t.width > uint32_t(kPsdMaxSide) ||
      t.height > uint32_t(kPsdMaxSide) || t.rowBytes < uint64_t(t.width) * 3 ||
      uint64_t(t.rowBytes) * t.height > cursor.Left())
    return false;
  if (!image.Resize(int(t.width), int(t.height))) return false;
  std::vector<uint8_t> row(t.rowBytes);
  const int r = bgr ? 2 : 0, b = bgr ? 0 : 2;
  for (uint32_t y = 0; y < t.height; ++y) {
    // Takes the padding along with the pixels, so that the next read begins on a row.
    if (!cursor.Read(row.data(), row.size())) return false;
    TBpp32* out = image.PixelAddressNC(0, int(y));
    for (uint32_t x = 0; x < t.width; ++x) {
      const uint8_t* p = &row[3 * x];
      out[x] = TBpp32{p[b], p[1], p[r], 255};
    }
  }
  return true;
}

}  // namespace

bool OpenPSD(const std::wstring& path, CImage32* image) {
  if (!image) return false;
  CPsdFront front;
  if (!front.Open(path)) return false;
  CPsdCursor& cursor = *front.cursor;
  const TPsdHeader& header = front.header;
  if (header.mode > kPsdModeRGB || !SkipLayerSection(cursor)) return false;
  return ReadMergedPlanes(cursor, header, PlanesUsed(header, front.resources), [&](int c, const CImage8& plane) {
    // Plane 0 has to come first: it sizes the image and makes it opaque white, and later planes
    // change only their own component.
    if (c == 0) {
      if (!image->Resize(header.width, header.height)) return false;
      image->Fill(kWhite);
    }
    PutMergedPlane(header, front.palette, c, plane, *image);
    return true;
  });
}

bool OpenPSD(const std::wstring& path, CImage8* grey, CImage1* bits) {
  CPsdFront front;
  if (!front.Open(path)) return false;
  CPsdCursor& cursor = *front.cursor;
  const TPsdHeader& header = front.header;
  const bool bitmap = header.mode == kPsdModeBitmap;
  // Only the image matching the file's mode must be given; the other may be null.
  if (header.channels != 1 || (!bitmap && header.mode != kPsdModeGrey) || (bitmap ? !bits : !grey) ||
      !SkipLayerSection(cursor))
    return false;
  return ReadMergedPlanes(cursor, header, 1, [&](int, const CImage8& plane) {
    if (bitmap ? !bits->Resize(header.width, header.height) : !grey->Resize(header.width, header.height))
      return false;
    for (int y = 0; y < header.height; ++y) {
      const auto* in = reinterpret_cast<const uint8_t*>(plane.PixelAddressNC(0, y));
      if (bitmap) {
        for (int x = 0; x < header.width; x += 8) {
          uint8_t byte = in[x >> 3];
          // The file keeps the leftmost pixel in the highest bit, the 1-bit image in the lowest:
          // 0x80 becomes 0x01.
          BitUpsideDown8(&byte);
          bits->PixelSet8(x, y, byte);
        }
      } else {
        auto* out = reinterpret_cast<uint8_t*>(grey->PixelAddressNC(0, y));
        // White paper, 255, becomes 0 ink and black, 0, becomes 255.
        for (int x = 0; x < header.width; ++x) out[x] = uint8_t(255 - in[x]);
      }
    }
    return true;
  });
}

bool OpenPSDThumb(const std::wstring& path, CImage32* image, int* width, int* height, PsdThumbDecoder decoder) {
  if (!image) return false;
  CPsdFront front;
  bool ok = front.Open(path);
  if (ok) {
    // Set before the thumbnail is tried, so the caller has the canvas size even when the result is
    // false.
    if (width) *width = front.header.width;
    if (height) *height = front.header.height;
    // Presence alone decides: a damaged R, G, B block is not retried with the B, G, R one.
    const bool rgb = front.resources.thumbnail.present;
    ok = ReadThumbnail(*front.cursor, rgb ? front.resources.thumbnail : front.resources.thumbnailBGR, !rgb, *image,
                       decoder);
  }
  // Also reached when the file did not open; replaces any rows a failed read left behind.
  if (!ok && image->Resize(128, 128))
    image->FillChecker(TBpp32{240, 240, 240, 255}, TBpp32{208, 208, 208, 255}, 32);
  return ok;
}

void KeyToLayerMode(const char* key, CMangaLayer* layer) {
  static constexpr struct {
    // Four characters and the literal's terminator; the comparison uses only the four, so the
    // caller's key needs no terminator.
    char key[5];
    TLayerMode mode;
  } kModes[] = {
      {"pass", layerModeThrough}, {"mul ", layerModeMul},   {"lddg", layerModeAdd},  {"over", layerModeOverlay},
      {"scrn", layerModeScreen},  {"lite", layerModeLight}, {"dark", layerModeDark}, {"diff", layerModeDiff},
      {"div ", layerModeDodge},   {"idiv", layerModeBurn},
  };
  if (!key || !layer) return;
  for (const auto& m : kModes)
    if (std::memcmp(key, m.key, 4) == 0) {
      layer->SetMode(m.mode);
      return;
    }
}

}  // namespace neet
