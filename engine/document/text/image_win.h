#pragma once
// CImageWin: an off-screen drawing surface of 24, 8 or 1 bits per pixel into
// which text is drawn (hDC()) and whose pixels are then copied into plain
// images (Paste).
//
// Section layout: rows bottom-up (the first row in memory is the image's
// last), each padded to a multiple of 4 bytes. 24 bits: bytes blue, green,
// red. 8 bits: a grey value (palette entry i is grey i). 1 bit: the leftmost
// pixel in the highest bit; palette entry 0 black, 1 white. New sections are
// all zero. Text colours map onto the section: a grey section takes the
// colour's luminance (ARGB2Y), a monochrome one entry 1 when that luminance
// is 128 or more, else entry 0, wherever the glyph's (always monochrome)
// coverage is 128 or more.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/document/text/text_surface.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace neet {

class CImageWin {
 public:
  CImageWin();
  CImageWin(const CImageWin&) = delete;
  CImageWin& operator=(const CImageWin&) = delete;
  ~CImageWin();

  // Releases the section; hDC() and hBitmap() are null afterwards.
  void Free();
  // Makes a zeroed section of the size and depth. A section no larger than
  // the memory this object holds reuses it (a preview rendered again and
  // again then faults no fresh pages in); Free gives it back. False (no
  // section) for a side below 1 or above 32760, or without memory.
  bool Create24(int width, int height) { return Create(width, height, 24); }
  bool Create8(int width, int height) { return Create(width, height, 8); }
  bool Create1(int width, int height) { return Create(width, height, 1); }

  // The surface to draw into, or null while there is no section. It lives
  // as long as this object; its selected font survives new sections.
  CTextSurface* hDC();
  // The section's pixels (layout above), or null.
  const uint8_t* hBitmap() const { return m_bits.get(); }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Depth() const { return m_depth; }
  // Bytes from one row to the next.
  size_t LineBytes() const { return m_lineBytes; }

  // Only for a 1-bit section: the image becomes the section's size and takes
  // every row.
  void Paste(CImage1* image) const;
  // Only for an 8-bit section: copies the grey values into the image where
  // both overlap (the image should already have the section's size).
  void Paste(CImage8* image) const;
  // Only for an 8-bit section: the Width() grey values of row y (0 at the
  // top), so that a caller can work row by row without a whole copy.
  void PasteRow(int y, TBpp8* out) const;
  // Only for a 24-bit section: the same, as opaque colours.
  void Paste(CImage32* image) const;

 private:
  class CSurface;
  bool Create(int width, int height, int depth);
  // Start of image row y (0 at the top).
  uint8_t* Row(int y) const { return m_bits.get() + size_t(m_height - 1 - y) * m_lineBytes; }

  int m_width = 0;
  int m_height = 0;
  int m_depth = 0;
  size_t m_lineBytes = 0;
  size_t m_capacity = 0;  // bytes held by m_bits
  std::unique_ptr<uint8_t[]> m_bits;
  std::unique_ptr<CSurface> m_surface;
};

}  // namespace neet
