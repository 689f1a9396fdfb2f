#include "engine/document/text/text_balloon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/arith.h"
#include "engine/document/text/image_win.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_scratch.h"
#include "engine/draw/mask_grow.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/rotate.h"
#include "engine/image/span_blit.h"
#include "engine/image/tiled_image.h"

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

struct CTextScratch::Buffers {
  CImageWin section;
  CImage8 grown;
  CImage32 block, work, turned;
  std::vector<TBpp8> coverage;
  std::vector<TBpp32> row;
  std::vector<uint8_t> inked;
};

CTextScratch::CTextScratch() : m(std::make_unique<Buffers>()) {}
CTextScratch::~CTextScratch() = default;
void CTextScratch::Free() { m = std::make_unique<Buffers>(); }

namespace {

// Where a rendering's rows go: Begin sizes the output, then every row y
// in order is written whole into Row(y) and handed over by Put(y).
class CTextRows {
 public:
  virtual ~CTextRows() = default;
  virtual bool Begin(int w, int h) = 0;
  virtual TBpp32* Row(int y) = 0;
  virtual void Put(int y) = 0;
  // The refused result: an empty 1 × 1 output; returns false.
  virtual bool Refuse() = 0;
};

class CImageRows final : public CTextRows {
 public:
  explicit CImageRows(CImage32& image) : m_image(image) {}
  bool Begin(int w, int h) override { return m_image.Resize(w, h); }
  TBpp32* Row(int y) override { return m_image.PixelAddressNC(0, y); }
  void Put(int) override {}
  bool Refuse() override { return neet::Refuse(&m_image); }

 private:
  CImage32& m_image;
};

// Rows written into a tiled image as CImageTile::Copy of a plain image
// would leave it (a tile only where a row segment holds a non-zero byte,
// zeros past the width and height), but into the tiles the image already
// has while its size stays.
class CTileRows final : public CTextRows {
 public:
  CTileRows(CImageTile32& tiles, std::vector<TBpp32>& row, std::vector<uint8_t>& inked)
      : m_tiles(tiles), m_row(row), m_inked(inked) {}

  bool Begin(int w, int h) override {
    if ((m_tiles.Width() != w || m_tiles.Height() != h) && !m_tiles.Resize(w, h)) return false;
    m_height = h;
    const size_t across = size_t(m_tiles.TilesAcross());
    m_row.assign(across * kTile, TBpp32{});
    m_inked.assign(across, 0);
    return true;
  }
  TBpp32* Row(int) override { return m_row.data(); }
  void Put(int y) override {
    const int band = y / kTile;
    for (int c = 0; c < m_tiles.TilesAcross(); ++c) {
      const TBpp32* segment = m_row.data() + size_t(c) * kTile;
      const bool ink = tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(segment), kRowBytes);
      CImage32* tile = ink ? m_tiles.TileAllocNC(c, band) : m_tiles.TileGet(c, band);
      if (!tile) continue;
      std::memcpy(tile->PixelAddressNC(0, y % kTile), segment, kRowBytes);
      if (ink) m_inked[size_t(c)] = 1;
    }
    if (y % kTile != kTile - 1 && y != m_height - 1) return;
    // The band is done: rows below the image read zero, and a tile that
    // took no ink would not exist in a copy.
    for (int c = 0; c < m_tiles.TilesAcross(); ++c) {
      if (!m_inked[size_t(c)]) {
        m_tiles.TileFree(c, band);
        continue;
      }
      m_inked[size_t(c)] = 0;
      CImage32* tile = m_tiles.TileGet(c, band);
      for (int r = y % kTile + 1; tile && r < kTile; ++r) std::memset(tile->PixelAddressNC(0, r), 0, kRowBytes);
    }
  }
  bool Refuse() override {
    m_tiles.Resize(1, 1);
    return false;
  }

 private:
  static constexpr int kTile = CImageTile32::kTileSize;
  static constexpr size_t kRowBytes = size_t(CImageTile32::kRowBytes);
  CImageTile32& m_tiles;
  std::vector<TBpp32>& m_row;
  std::vector<uint8_t>& m_inked;
  int m_height = 0;
};

// A plain image handed over row by row.
bool PutImage(const CImage32& image, CTextRows& out) {
  if (!out.Begin(image.Width(), image.Height())) return out.Refuse();
  for (int y = 0; y < image.Height(); ++y) {
    std::memcpy(out.Row(y), image.PixelAddressNC(0, y), size_t(image.Width()) * sizeof(TBpp32));
    out.Put(y);
  }
  return true;
}

// The sizes of the 32-bit rendering, measured on the 1 × 1 section: the
// block with its edge (w × h) and, when turned, the turned box. False when
// any of them exceeds the limits, before anything is drawn.
struct TBalloonPlan {
  CTextRender render;
  TBalloonLayout layout;
  int64_t w = 1, h = 1;
  double angle = 0, turnedW = 0, turnedH = 0;
};

bool PlanRender(const CTextBalloon& balloon, const std::vector<std::wstring>& lines, int dpi, CImageWin& section,
                TBalloonPlan& plan) {
  constexpr int kMaxSide = CTextBalloon::kMaxSide;
  constexpr int64_t kMaxPixels = CTextBalloon::kMaxPixels;
  if (!section.Create8(1, 1) || !Measure(balloon, lines, dpi, balloon.aa, plan.render, section.hDC(), plan.layout))
    return false;
  const int e = plan.layout.edge;
  const int64_t w = std::max<int64_t>(1, plan.layout.width + 2 * e), h = std::max<int64_t>(1, plan.layout.height + 2 * e);
  if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return false;
  plan.w = w;
  plan.h = h;
  plan.angle = std::isfinite(balloon.rotation) ? balloon.rotation : 0.0;
  if (plan.angle != 0.0) {
    MinRotRect(balloon.vertical ? NRECT(0, 0, int(h), int(w)) : NRECT(0, 0, int(w), int(h)), plan.angle,
               plan.turnedW, plan.turnedH);
    plan.turnedW = std::max(1.0, std::ceil(plan.turnedW));
    plan.turnedH = std::max(1.0, std::ceil(plan.turnedH));
    if (plan.turnedW > kMaxSide || plan.turnedH > kMaxSide || plan.turnedW * plan.turnedH > double(kMaxPixels))
      return false;
  }
  return true;
}

std::vector<std::wstring> LinesOf(const CTextBalloon& balloon) {
  std::vector<std::wstring> lines(size_t(balloon.LineNum()));
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = balloon.Line(int(i));
  return lines;
}

// The 32-bit rendering of the balloon (see text_balloon.h) into the rows.
bool Render(const CTextBalloon& balloon, int dpi, CTextScratch::Buffers& buffers, CTextRows& rows) {
  const bool aa = balloon.aa, vertical = balloon.vertical;
  const TBpp32 color = balloon.color, edgeColor = balloon.edgeColor;
  const std::vector<std::wstring> lines = LinesOf(balloon);
  CImageWin& section = buffers.section;
  TBalloonPlan plan;
  // The sizes are known before anything is drawn: refuse them now.
  if (!PlanRender(balloon, lines, dpi, section, plan)) return rows.Refuse();
  CTextRender& render = plan.render;
  const TBalloonLayout& layout = plan.layout;
  const int e = layout.edge;
  const int64_t w = plan.w, h = plan.h;
  const double angle = plan.angle, turnedW = plan.turnedW, turnedH = plan.turnedH;

  // Coverage of the text: the section is black, the text white. It is read
  // from the section row by row; only the grown edge needs a whole copy.
  if (!section.Create8(int(w), int(h))) return rows.Refuse();
  DrawLines(lines, layout, balloon.align, e, render, section.hDC());

  // A balloon to turn is composed aside and turned before it goes out.
  const bool aside = vertical || angle != 0.0;
  CImageRows block(buffers.block);
  CTextRows& out = aside ? block : rows;
  if (!out.Begin(int(w), int(h))) return rows.Refuse();
  std::vector<TBpp8>& coverage = buffers.coverage;
  coverage.resize(static_cast<size_t>(w));
  if (aa && e == 0) {
    for (int y = 0; y < int(h); ++y) {
      section.PasteRow(y, coverage.data());
      TBpp32* p = out.Row(y);
      for (int x = 0; x < int(w); ++x) p[x] = TBpp32{color.b, color.g, color.r, coverage[size_t(x)].v};
      out.Put(y);
    }
  } else {
    // The edge is the coverage grown by e pixels in the edge colour, under
    // the text in its colour. Without anti-aliasing this runs also for e = 0.
    // Each output row is made whole while it is in cache.
    CImage8& grown = buffers.grown;
    if (!grown.Resize(int(w), int(h))) return rows.Refuse();
    section.Paste(&grown);
    Extend(&grown, e, nullptr);
    for (int y = 0; y < int(h); ++y) {
      TBpp32* p = out.Row(y);
      std::fill_n(p, int(w), TBpp32{});
      LayCoverageRow(p, grown.PixelAddressNC(0, y), int(w), edgeColor);
      section.PasteRow(y, coverage.data());
      LayCoverageRow(p, coverage.data(), int(w), color);
      out.Put(y);
    }
  }
  if (!aside) return true;

  CImage32* result = &buffers.block;
  if (vertical && !RotRight(buffers.block, buffers.work, nullptr)) return rows.Refuse();
  if (angle != 0.0) {
    CImage32& turned = buffers.turned;
    if (!turned.Resize(int(turnedW), int(turnedH))) return rows.Refuse();
    // Smoothed turns write every pixel; nearest ones only where the source
    // lies (a reused image holds the last turn: clear it either way).
    turned.Fill(TBpp32{});
    BltRot(&turned, &buffers.block, -angle, 1.0, aa, nullptr, 0, 0, turned.Width(), turned.Height(),
           int(buffers.block.Width() * 0.5), int(buffers.block.Height() * 0.5));
    result = &turned;
  }
  return PutImage(*result, rows);
}

}  // namespace

bool CTextBalloon::Fits(int dpi) const {
  CImageWin section;
  TBalloonPlan plan;
  return PlanRender(*this, LinesOf(*this), dpi, section, plan);
}

bool CTextBalloon::UpdateImage(CImage32* image, int dpi) const {
  if (!image) return false;
  CTextScratch scratch;
  CImageRows rows(*image);
  return Render(*this, dpi, scratch.Get(), rows);
}

bool UpdateImage(const CTextBalloon& balloon, CImageTile32* tiles, int dpi, CTextScratch& scratch) {
  if (!tiles) return false;
  CTextScratch::Buffers& buffers = scratch.Get();
  CTileRows rows(*tiles, buffers.row, buffers.inked);
  return Render(balloon, dpi, buffers, rows);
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
