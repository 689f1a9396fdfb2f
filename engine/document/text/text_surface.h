#pragma once
// CTextSurface: what the text renderer draws into, the small stand-in for a
// drawing context. A surface holds the font selected into it and lays glyph
// coverage in a colour onto its pixels; CTextSurface32 draws into a CImage32
// (plain or window-bound), CImageWin (image_win.h) into its 24-, 8- or 1-bit
// section.
//
// Coverage masks are rows of w bytes, `pitch` bytes apart, 0 (no ink) to
// 255 (full ink). A colour is laid as dst + (colour − dst) × coverage / 255
// per channel; alpha of a 32-bit surface is kept. Text is always drawn with a
// transparent background: nothing outside the ink changes. Masks are clipped
// to the surface.
#include <cstddef>
#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/pixel.h"

namespace neet {

class CTextFont;

class CTextSurface {
 public:
  CTextSurface() = default;
  CTextSurface(const CTextSurface&) = delete;
  CTextSurface& operator=(const CTextSurface&) = delete;
  virtual ~CTextSurface() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True for one bit per pixel: every glyph is rasterised monochrome there.
  virtual bool Monochrome() const { return false; }
  virtual void DrawCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch,
                            TBpp32 colour) = 0;

  // Selects a font (not owned; it must outlive its selection) and returns the
  // one selected before, null standing for the stock system font that a new
  // surface starts with.
  const CTextFont* SelectFont(const CTextFont* font) {
    const CTextFont* previous = m_font;
    m_font = font;
    return previous;
  }
  // The selected font, or the stock system font.
  const CTextFont& Font() const;

 private:
  const CTextFont* m_font = nullptr;
};

// Draws into a CImage32 that outlives the surface; its size is read at each
// call, so the image may be resized between drawings.
class CTextSurface32 : public CTextSurface {
 public:
  explicit CTextSurface32(CImage32* image) : m_image(image) {}
  int Width() const override { return m_image ? m_image->Width() : 0; }
  int Height() const override { return m_image ? m_image->Height() : 0; }
  void DrawCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch,
                    TBpp32 colour) override;

 private:
  CImage32* m_image;
};

// The part of a w × h mask at (x, y) that lies on a surface of the given
// size: columns x0 .. x1 − 1 and rows y0 .. y1 − 1 of the mask. False when
// nothing lies on it.
struct TCoverageClip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Set(int x, int y, int w, int h, int width, int height);
};

// dst + (src − dst) × coverage / 255, rounded.
inline uint8_t LayCoverage(uint8_t dst, uint8_t src, uint8_t coverage) {
  const int d = dst, s = src;
  return uint8_t(s >= d ? d + int(Div255(uint32_t(s - d) * coverage + 127))
                        : d - int(Div255(uint32_t(d - s) * coverage + 127)));
}

}  // namespace neet
