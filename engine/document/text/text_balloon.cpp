#include "engine/document/text/text_balloon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/arith.h"
#include "engine/document/text/image_win.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/mask_grow.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/rotate.h"
#include "engine/image/span_blit.h"

namespace neet {
namespace {

// The block of text before the edge, turning and rotation.
struct TBalloonLayout {
  int charSize = 1;
  int charMargin = 0;
  int lineMargin = 0;
  int edge = 0;
  std::vector<int> widths;  // measured width of each line
  std::vector<int> steps;   // where the next line starts, from this one's top
  int64_t width = 0;
  int64_t height = 0;
};

int ClampedPixels(double pixels, int low, int high) { return std::clamp(TruncToInt32(pixels), low, high); }

// Converts the sizes, sets up the renderer and measures every line on the
// surface that will be drawn on (monochrome and grey hinting advance
// differently). False as soon as the block is known to exceed the largest
// side, so that hostile texts and sizes are refused without measuring them
// whole.
bool Measure(const CTextBalloon& balloon, const std::vector<std::wstring>& lines, int dpi, bool aa,
             CTextRender& render, CTextSurface* dc, TBalloonLayout& layout) {
  const int side = CTextBalloon::kMaxSide;
  layout.charSize = ClampedPixels(balloon.SizeToPixel(balloon.size, dpi), 1, side);
  layout.charMargin = ClampedPixels(balloon.SizeToPixel(balloon.charMargin, dpi), -side, side);
  layout.lineMargin = ClampedPixels(balloon.SizeToPixel(balloon.lineMargin, dpi), -side, side);
  layout.edge = std::clamp(balloon.edgePixel, 0, CTextBalloon::kMaxEdge);

  render.SetFont(balloon.face, balloon.charset);
  render.SetBold(balloon.bold);
  render.SetItalic(balloon.italic);
  render.SetStrikeOut(balloon.strikeOut);
  render.SetUnderline(balloon.underline);
  render.SetCharSize(layout.charSize);
  render.SetCharMargin(layout.charMargin);
  render.SetAA(aa);
  // Ink is drawn as white coverage on the black section.
  render.SetColor(Bpp32(0xFFFFFFFFu));

  const int64_t n = int64_t(lines.size());
  const int64_t overlap = layout.lineMargin < 0 ? n * -int64_t(layout.lineMargin) : 0;
  if (overlap > side) return false;
  int64_t top = 0, width = 0;
  for (const std::wstring& line : lines) {
    NRECT cell;
    if (!render.MeasureString(dc, line, &cell, side)) return false;
    const int step = std::max(0, cell.h + layout.lineMargin);
    layout.widths.push_back(cell.w);
    layout.steps.push_back(step);
    width = std::max<int64_t>(width, int64_t(cell.x) + cell.w);
    top += step;
    if (top > side || width > side) return false;
  }
  layout.width = width + (balloon.italic ? layout.charSize / 2 : 0);
  layout.height = top + overlap;
  return true;
}

int LineOffset(const TBalloonLayout& layout, int align, size_t line) {
  const int64_t total = layout.width, w = layout.widths[line];
  if (align == 1) return int(total / 2 - w / 2);
  if (align == 2) return int(total - w);
  return 0;
}

// Draws every line with the block's top-left at (origin, origin).
void DrawLines(const std::vector<std::wstring>& lines, const TBalloonLayout& layout, int align, int origin,
               CTextRender& render, CTextSurface* dc) {
  int64_t y = origin;
  for (size_t j = 0; j < lines.size(); ++j) {
    render.DrawString(dc, lines[j], LineOffset(layout, align, j) + origin, int(y), nullptr, true);
    y += layout.steps[j];
  }
}

template <class Image>
bool Refuse(Image* image) {
  if (image->Resize(1, 1)) image->PixelSet(0, 0, typename Image::Pixel{});
  return false;
}

// Lays a row of coverage onto an output row in the colour (destination-alpha
// blend).
void LayCoverageRow(TBpp32* out, const TBpp8* coverage, int width, TBpp32 colour) {
  if (colour.a == 0) return;  // nothing to paint (an all-zero colour would read as black)
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  info.colour = colour;
  Blt(&info, coverage, 0, out, 0, width);
}

}  // namespace

std::wstring CTextBalloon::Line(int i) const {
  return i >= 0 && size_t(i) < m_lines.size() ? m_lines[size_t(i)] : std::wstring();
}

std::wstring CTextBalloon::JoinedText(const std::wstring& separator) const {
  std::wstring joined;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (i > 0) joined += separator;
    joined += m_lines[i];
  }
  return joined;
}

double CTextBalloon::SizeToPixel(double value, int dpi) const {
  if (unit == 1) return value;
  return std::min(value / 72.0 * dpi, 512.0);
}

bool CTextBalloon::UpdateImage(CImage32* image, int dpi) const {
  if (!image) return false;
  CImageWin section;
  CTextRender render;
  TBalloonLayout layout;
  if (!section.Create8(1, 1) || !Measure(*this, m_lines, dpi, aa, render, section.hDC(), layout))
    return Refuse(image);
  const int e = layout.edge;
  const int64_t w = std::max<int64_t>(1, layout.width + 2 * e), h = std::max<int64_t>(1, layout.height + 2 * e);
  if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return Refuse(image);
  // The turned box is known before anything is drawn: refuse it now.
  const double angle = std::isfinite(rotation) ? rotation : 0.0;
  double turnedW = 0, turnedH = 0;
  if (angle != 0.0) {
    MinRotRect(vertical ? NRECT(0, 0, int(h), int(w)) : NRECT(0, 0, int(w), int(h)), angle, turnedW, turnedH);
    turnedW = std::max(1.0, std::ceil(turnedW));
    turnedH = std::max(1.0, std::ceil(turnedH));
    if (turnedW > kMaxSide || turnedH > kMaxSide || turnedW * turnedH > double(kMaxPixels)) return Refuse(image);
  }

  // Coverage of the text: the section is black, the text white. It is read
  // from the section row by row; only the grown edge needs a whole copy.
  if (!section.Create8(int(w), int(h))) return Refuse(image);
  DrawLines(m_lines, layout, align, e, render, section.hDC());

  // A turned balloon is composed aside and turned into the image.
  CImage32 block;
  CImage32* out = angle != 0.0 ? &block : image;
  if (!out->Resize(int(w), int(h))) return Refuse(image);
  std::vector<TBpp8> coverage(static_cast<size_t>(w));
  if (aa && e == 0) {
    for (int y = 0; y < out->Height(); ++y) {
      section.PasteRow(y, coverage.data());
      TBpp32* p = out->PixelAddressNC(0, y);
      for (int x = 0; x < out->Width(); ++x) p[x] = TBpp32{color.b, color.g, color.r, coverage[size_t(x)].v};
    }
  } else {
    // The edge is the coverage grown by e pixels in the edge colour, under
    // the text in its colour. Without anti-aliasing this runs also for e = 0.
    // Each output row is made whole while it is in cache.
    CImage8 grown;
    if (!grown.Resize(int(w), int(h))) return Refuse(image);
    section.Paste(&grown);
    Extend(&grown, e, nullptr);
    for (int y = 0; y < out->Height(); ++y) {
      TBpp32* p = out->PixelAddressNC(0, y);
      std::fill_n(p, out->Width(), TBpp32{});
      LayCoverageRow(p, grown.PixelAddressNC(0, y), out->Width(), edgeColor);
      section.PasteRow(y, coverage.data());
      LayCoverageRow(p, coverage.data(), out->Width(), color);
    }
  }
  section.Free();

  if (vertical) {
    CImage32 work;
    if (!RotRight(*out, work, nullptr)) return Refuse(image);
  }

  if (angle != 0.0) {
    if (!image->Resize(int(turnedW), int(turnedH))) return Refuse(image);
    // Smoothed turns write every pixel; nearest ones only where the source lies.
    if (!aa) image->Fill(TBpp32{});
    BltRot(image, &block, -angle, 1.0, aa, nullptr, 0, 0, image->Width(), image->Height(),
           int(block.Width() * 0.5), int(block.Height() * 0.5));
  }
  return true;
}

bool CTextBalloon::UpdateImage(CImage1* image, int dpi) const {
  if (!image) return false;
  CImageWin section;
  CTextRender render;
  TBalloonLayout layout;
  if (!section.Create1(1, 1) || !Measure(*this, m_lines, dpi, false, render, section.hDC(), layout))
    return Refuse(image);
  const int64_t w = std::max<int64_t>(1, layout.width), h = std::max<int64_t>(1, layout.height);
  if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels || !section.Create1(int(w), int(h)))
    return Refuse(image);
  DrawLines(m_lines, layout, align, 0, render, section.hDC());
  section.Paste(image);
  if (image->Width() != int(w) || image->Height() != int(h)) return Refuse(image);
  if (vertical) {
    CImage1 work;
    if (!RotRight(*image, work, nullptr)) return Refuse(image);
  }
  return true;
}

}  // namespace neet
