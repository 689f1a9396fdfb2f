/*
 * Writes tiled images as uncompressed bottom-up BMP files, and instantiates the header's reader
 * templates for the plain image types. Each save function picks a depth, a palette and a
 * row-converting lambda and hands them to WriteBitmap. That refuses sizes the format cannot state,
 * builds headers and palette in memory, and passes them with the lambda to WriteRowFile, which
 * does the file work.
 */
#include "engine/image/bmp_file.h"

#include <algorithm>

#include "engine/base/byte_buffer.h"

namespace neet {

template bool OpenBitmap24<CImage32>(CImage32&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap8Color<CImage32>(CImage32&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap8<CImage8>(CImage8&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap1<CImage1>(CImage1&, const std::wstring&, int*, ProgressCallback);

namespace {

constexpr uint32_t kHeadersBytes = 54;

// One BMP file of the tiled image: bits per pixel, the palette (0x00RRGGBB
// entries), whether the info header states the pixel bytes, and
// convert(row, out) making the bytes of one image row.
template <class TImage, class Convert>
bool WriteBitmap(TImage& image, const std::wstring& path, int bits, const uint32_t* palette, int paletteCount,
                 bool statesImageSize, int dpi, ProgressCallback callback, Convert convert) {
  const int w = image.Width(), h = image.Height();
  // Keeps w * bits below within an int: at 24 bits a width of 100,000,000 would need
  // 2,400,000,000, above INT32_MAX.
  if (w < 1 || h < 1 || int64_t(w) * bits > INT32_MAX) return false;
  int32_t rowBytes = 0, padBits = 0;
  AlignLineDWORD(w * bits, rowBytes, padBits);
  // 54 for 24-bit files, 54 + 1024 = 1078 with the grey ramp, 62 with two entries.
  const uint32_t dataOffset = kHeadersBytes + 4 * uint32_t(paletteCount);
  const uint64_t imageBytes = uint64_t(rowBytes) * uint64_t(h);
  // Summed in 64 bits before the casts below, as the header holds the file size in 32.
  if (dataOffset + imageBytes > UINT32_MAX) return false;
  // Readers refuse resolutions outside 0..1000000 pixels per metre.
  const int32_t ppm = std::clamp(dpi2PPM(std::max(dpi, 0)), 0, CBmpDecoder::kMaxPelsPerMeter);

  CStringMerge head;
  head.AddBYTE('B');
  head.AddBYTE('M');
  head.AddDWORD(uint32_t(dataOffset + imageBytes));
  head.AddDWORD(0);  // two reserved words
  head.AddDWORD(dataOffset);
  head.AddDWORD(40);
  head.AddDWORD(uint32_t(w));
  head.AddDWORD(uint32_t(h));  // positive: bottom-up rows
  head.AddWORD(1);
  head.AddWORD(uint16_t(bits));
  head.AddDWORD(0);  // no compression
  head.AddDWORD(statesImageSize ? uint32_t(imageBytes) : 0);
  head.AddDWORD(uint32_t(ppm));
  head.AddDWORD(uint32_t(ppm));
  head.AddDWORD(uint32_t(paletteCount));
  head.AddDWORD(uint32_t(paletteCount));
  for (int i = 0; i < paletteCount; ++i) head.AddDWORD(palette[i]);  // blue, green, red, 0

  // rowBytes includes the padding, which the lambdas leave alone, so it stays zero from
  // WriteRowFile's zeroed buffer. At 24 bits, 3 pixels fill 9 bytes of 12.
  return file_rows::WriteRowFile(image, path, head, size_t(rowBytes), true, callback, convert);
}

}  // namespace

bool SaveBitmap24(CImageTile32& image, const std::wstring& path, int dpi, ProgressCallback callback) {
  const int w = image.Width();
  return WriteBitmap(image, path, 24, nullptr, 0, true, dpi, callback, [w](const TBpp32* in, uint8_t* out) {
    for (int x = 0; x < w; ++x, out += 3) {
      const TBpp32 c = file_rows::OverWhite(in[x]);
      out[0] = c.b;
      out[1] = c.g;
      out[2] = c.r;
    }
  });
}

bool SaveBitmap8(CImageTile8& image, const std::wstring& path, int dpi, ProgressCallback callback) {
  uint32_t ramp[256];
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = i << 16 | i << 8 | i;
  const int w = image.Width();
  return WriteBitmap(image, path, 8, ramp, 256, true, dpi, callback, [w](const TBpp8* in, uint8_t* out) {
    // Ink 255 is stored as index 0, black, and ink 0 as index 255, white.
    for (int x = 0; x < w; ++x) out[x] = uint8_t(255 - in[x]);
  });
}

bool SaveBitmap1(CImageTile1& image, const std::wstring& path, int dpi, ProgressCallback callback) {
  const uint32_t blackWhite[2] = {0x000000, 0xffffff};
  const int w = image.Width();
  return WriteBitmap(image, path, 1, blackWhite, 2, false, dpi, callback, [w](const TBpp1* in, uint8_t* out) {
    // Inverting turns ink bits into index 0, black. With 10 pixels, the 6 spare bits of the second
    // byte become 1.
    file_rows::PackFileBits(reinterpret_cast<const uint8_t*>(in), w, true, out);
  });
}

}  // namespace neet
