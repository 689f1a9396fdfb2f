/*
 * Clips glyph coverage masks to a surface and blends them into a 32-bit image: DrawCoverage lets
 * TCoverageClip::Set find the visible part of the mask, then lays the colour on just those pixels.
 */
#include "engine/document/text/text_surface.h"

#include <algorithm>

#include "engine/document/text/text_font.h"

namespace neet {

const CTextFont& CTextSurface::Font() const { return m_font ? *m_font : *CTextFont::Stock(1); }

bool TCoverageClip::Set(int x, int y, int w, int h, int width, int height) {
  // 64-bit so that glyphs placed far outside cannot overflow the sums.
  const int64_t left = std::max<int64_t>(0, -int64_t(x));
  const int64_t top = std::max<int64_t>(0, -int64_t(y));
  // A mask 10 wide at x = -3 on a surface 5 wide gives left 3 and right min(10, 5 + 3) = 8, so
  // columns 3 to 7 remain.
  const int64_t right = std::min<int64_t>(w, int64_t(width) - x);
  const int64_t bottom = std::min<int64_t>(h, int64_t(height) - y);
  // Returning before the assignments leaves the fields as they were, so they mean nothing new
  // after false.
  if (left >= right || top >= bottom) return false;
  x0 = int(left);
  y0 = int(top);
  x1 = int(right);
  y1 = int(bottom);
  return true;
}

void CTextSurface32::DrawCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch,
                                  TBpp32 colour) {
  TCoverageClip clip;
  if (!m_image || !coverage || !clip.Set(x, y, w, h, m_image->Width(), m_image->Height())) return;
  for (int my = clip.y0; my < clip.y1; ++my) {
    const uint8_t* row = coverage + my * pitch;
    // Starts at the column of clip.x0, so dst and mx advance in step.
    TBpp32* dst = m_image->PixelAddressNC(x + clip.x0, y + my);
    for (int mx = clip.x0; mx < clip.x1; ++mx, ++dst) {
      const uint8_t c = row[mx];
      if (c == 0) continue;
      dst->b = LayCoverage(dst->b, colour.b, c);
      dst->g = LayCoverage(dst->g, colour.g, c);
      dst->r = LayCoverage(dst->r, colour.r, c);
    }
  }
}

}  // namespace neet
