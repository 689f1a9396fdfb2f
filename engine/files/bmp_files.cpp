/*
 * Classifies BMP files by depth, compression and palette, and loads whole pictures, each call
 * opening its own CBmpDecoder. The tiled readers are instantiated here to match the header's
 * extern template declarations.
 */
#include "engine/files/bmp_files.h"

#include "engine/image/bmp_decoder.h"

namespace neet {

template bool OpenBitmap24<CImageTile32>(CImageTile32&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap8Color<CImageTile32>(CImageTile32&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap8<CImageTile8>(CImageTile8&, const std::wstring&, int*, ProgressCallback);
template bool OpenBitmap1<CImageTile1>(CImageTile1&, const std::wstring&, int*, ProgressCallback);

bool CheckBitmapHeader(const std::wstring& path, int* bitCount, bool* compressed, bool* colourPalette) {
  CBmpDecoder decoder;
  if (!decoder.Open(path)) return false;
  const int bits = decoder.BitCount();
  const bool packed = decoder.Compression() != kDibRGB;
  if (bitCount) *bitCount = bits;
  if (compressed) *compressed = packed;
  if ((bits != 1 && bits != 8 && bits != 24) || packed) return false;
  bool colour = false;
  // Only 8-bit palettes are scanned; a 1-bit file reports false even if its two entries are
  // coloured.
  if (bits == 8) {
    for (int i = 0; i < decoder.PaletteCount() && !colour; ++i) {
      const TBpp32 c = decoder.Palette()[i];
      // Grey means all three channels are equal: 80, 80, 80 continues the scan, while 80, 80, 81
      // sets colour and ends it.
      colour = c.g != c.r || c.g != c.b;
    }
  }
  if (colourPalette) *colourPalette = colour;
  return true;
}

bool OpenBitmapDIB(CImage32& image, const std::wstring& path) {
  CBmpDecoder decoder;
  if (!decoder.Open(path)) return false;
  // The callback takes each row as TBpp32 from the decoder, so no branch on bit depth is needed
  // here.
  return bmp_detail::ReadRows(decoder, image, nullptr, nullptr,
                              [](const CBmpDecoder& d, TBpp32* row) { d.ColourRow(row); });
}

}  // namespace neet
