/*
 * Draws and measures single characters and one-line strings on a text surface, using a font picked
 * from the style fields. SetStyle selects that font into the surface and ReleaseStyle puts the
 * earlier one back. The string calls all go through Walk, which brackets its loop with that pair
 * and hands each character to Cell, so measuring and drawing advance alike. Since Walk ends by
 * releasing, a style the caller set on that surface beforehand is gone after any string call.
 */
#include "engine/document/text/text_render.h"

#include <algorithm>

#include "engine/document/text/text_font.h"

namespace neet {
namespace {

// The pen stays within this many pixels of the origin, so that cell
// rectangles and their unions cannot overflow whatever the text's length.
constexpr int64_t kPenLimit = int64_t(1) << 30;

}  // namespace

// The surface was given a raw pointer to m_font, so the earlier font goes back before m_font is
// freed; a surface still styled here must therefore be alive.
CTextRender::~CTextRender() {
  if (m_dc) ReleaseStyle(m_dc);
}

void CTextRender::Clear() {
  if (m_dc) ReleaseStyle(m_dc);
  m_clip = nullptr;
  m_fontKind = trfCreate;
  m_face = L"MS UI Gothic";
  m_charset = 128;
  m_bold = m_italic = m_underline = m_strikeOut = m_aa = false;
  m_color = Bpp32(0xFF000000u);
  m_bgColor = Bpp32(0xFFFFFFFFu);
  m_charSize = 10;
  m_charMargin = 0;
}

// With an empty face and a created font kind, m_font stays null and the surface keeps its current
// font.
void CTextRender::SetStyle(CTextSurface* dc) {
  if (m_dc) ReleaseStyle(m_dc);
  if (!dc) return;
  m_dc = dc;
  if (m_fontKind == trfDefaultGui || m_fontKind == trfSystem) {
    m_font = CTextFont::Stock(m_fontKind);
  } else if (!m_face.empty()) {
    CTextFontSpec request;
    request.face = m_face;
    request.charset = m_charset;
    request.height = m_charSize;
    request.bold = m_bold;
    request.italic = m_italic;
    request.underline = m_underline;
    request.strikeOut = m_strikeOut;
    request.antialias = m_aa;
    m_font = CTextFont::Create(request);
  }
  if (m_font) m_prevFont = dc->SelectFont(m_font.get());
}

void CTextRender::ReleaseStyle(CTextSurface* dc) {
  if (!dc || dc != m_dc) return;
  if (m_font) dc->SelectFont(m_prevFont);
  m_font.reset();
  m_prevFont = nullptr;
  m_dc = nullptr;
}

// Handles only the first character and a selector directly after it. With apply false it uses
// whatever font the surface already has selected.
bool CTextRender::DrawChar(CTextSurface* dc, const std::wstring& text, int x, int y, bool apply, NRECT* out,
                           bool draw) {
  if (!dc) {
    if (out) out->SetNull();
    return true;
  }
  if (apply) SetStyle(dc);
  NRECT cell;
  if (text.empty()) {
    cell.Set(x, y, 0, dc->Font().CellHeight());
  } else {
    const char32_t selector = text.size() > 1 && IsVariationSelector(char32_t(text[1])) ? char32_t(text[1]) : 0;
    cell = Cell(dc, char32_t(text[0]), selector, 0, x, y, draw);
  }
  if (out) *out = cell;
  if (apply) ReleaseStyle(dc);
  return true;
}

NRECT CTextRender::Cell(CTextSurface* dc, char32_t c, char32_t selector, char32_t on, int x, int y, bool draw) {
  const CTextFont& font = dc->Font();
  const NRECT cell(x, y, font.Advance(c, dc->Monochrome(), selector), font.CellHeight());
  if (draw && (!m_clip || m_clip->Inside(cell))) font.Draw(*dc, c, x, y, m_color, selector, on);
  return cell;
}

bool CTextRender::Walk(CTextSurface* dc, const std::wstring& text, int x, int y, NRECT* out, bool draw,
                       int64_t maxWidth) {
  NRECT total;
  bool whole = true;
  SetStyle(dc);
  if (dc) {
    int64_t pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
      // Tested before each character, so the last cell may overshoot: with 12-pixel cells and
      // maxWidth 20, two characters return true at width 24, while a third would start at 24 and
      // stops the walk. The pen limit also keeps the int casts below in range.
      if (pen - x > maxWidth || pen > kPenLimit || pen < -kPenLimit) {
        whole = false;
        break;
      }
      // A character and the variation selector and combining marks after it
      // are one cell with one margin: a margin between them would part an
      // accent or a sound mark from its letter. Marks the font has a
      // precomposed character for are drawn as that character.
      size_t end = i + 1;
      while (end < text.size() && IsCombiningMark(char32_t(text[end]))) ++end;
      char32_t head = char32_t(text[i]), selector = 0;
      size_t next = i + 1;
      while (next < end && !IsVariationSelector(char32_t(text[next]))) {
        const char32_t composed = dc->Font().Composed(head, char32_t(text[next]));
        if (composed == 0) break;
        head = composed;
        ++next;
      }
      if (next < end && IsVariationSelector(char32_t(text[next]))) selector = char32_t(text[next++]);
      NRECT cell = Cell(dc, head, selector, 0, int(pen), y, draw);
      for (; next < end; ++next) cell.w += Cell(dc, char32_t(text[next]), 0, head, int(pen + cell.w), y, draw).w;
      i = end - 1;
      // A positive margin widens the cell; a negative one only pulls the pen back, so cells
      // overlap. Three advances of 10 with margin -2 start at 0, 8 and 16 and span 26; with margin
      // 2 they span 36, trailing margin included.
      if (m_charMargin >= 0) cell.w += m_charMargin;
      total.Add(cell);
      pen += int64_t(cell.w) + (m_charMargin >= 0 ? 0 : m_charMargin);
    }
    if (text.empty()) total.Set(x, y, 1, dc->Font().CellHeight());
  }
  ReleaseStyle(dc);
  if (out) *out = total;
  return whole;
}

bool CTextRender::DrawString(CTextSurface* dc, const std::wstring& text, int x, int y, NRECT* out, bool draw) {
  Walk(dc, text, x, y, out, draw, INT64_MAX);
  return true;
}

bool CTextRender::DrawStringWithin(CTextSurface* dc, const std::wstring& text, int x, int y, int64_t maxWidth,
                                   NRECT* out) {
  return Walk(dc, text, x, y, out, true, maxWidth);
}

bool CTextRender::MeasureString(CTextSurface* dc, const std::wstring& text, NRECT* out, int64_t maxWidth) {
  return Walk(dc, text, 0, 0, out, false, maxWidth);
}

// Measures at the origin first, then places: the remainder by 3 picks the column, the group of
// three the row. Alignment 5 is right and middle: x 10, width 100 and text width 30 give px 80.
bool CTextRender::DrawStringAlign(CTextSurface* dc, const std::wstring& text, const NRECT& rect,
                                  int32_t alignment, NRECT* out) {
  NRECT extent;
  DrawString(dc, text, 0, 0, &extent, false);
  int px = rect.x;
  switch (alignment % 3) {
    case 1: px = rect.x + rect.w / 2 - extent.w / 2; break;
    case 2: px = rect.x + rect.w - extent.w; break;
    default: break;
  }
  int py = 0;
  if (alignment >= 0 && alignment <= 2)
    py = rect.y;
  else if (alignment >= 3 && alignment <= 5)
    py = rect.y + rect.h / 2 - extent.h / 2;
  else if (alignment >= 6 && alignment <= 8)
    py = rect.y + rect.h - extent.h;
  return DrawString(dc, text, px, py, out, true);
}

}  // namespace neet
