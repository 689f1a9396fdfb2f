#pragma once
// CTextRender: a font description with colours that draws strings character
// by character into a text surface (text_surface.h), measuring what it
// draws. Text balloons render their lines with it; panels draw labels.
//
// Units are pixels. A character's cell is (x, y, advance, cell height) with
// the cell top at y (text_font.h gives the metrics); the character margin is
// added after every character and may be negative. Strings are UTF-32
// (std::wstring); each code point is one character, except that a variation
// selector forms one character with the code point before it.
//
// Style: SetStyle selects the described font into a surface (the stock
// fonts for kinds 0 and 1; for kind 2 a font made from the fields, or none
// when the face name is empty, so that the surface's font draws) and
// ReleaseStyle selects the previous font back. Applying a style while one is
// applied releases the first. The background colour is kept for callers but
// text is always drawn on a transparent background.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/document/text/text_surface.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"

namespace neet {

class CTextFont;

// Which font SetStyle selects.
enum TTextRenderFont : int32_t {
  trfDefaultGui = 0,  // the stock interface font
  trfSystem = 1,      // the stock system font
  trfCreate = 2,      // a font made from the face name, size and style
};

// Placement by DrawStringAlign: 0 top left, 1 top centre, 2 top right,
// 3 middle left, 4 centre, 5 middle right, 6 bottom left, 7 bottom centre,
// 8 bottom right.
enum TTextRenderAlign : int32_t {
  traTopLeft = 0,
  traTopCenter = 1,
  traTopRight = 2,
  traMiddleLeft = 3,
  traCenter = 4,
  traMiddleRight = 5,
  traBottomLeft = 6,
  traBottomCenter = 7,
  traBottomRight = 8,
};

class CTextRender {
 public:
  CTextRender() = default;
  CTextRender(const CTextRender&) = delete;
  CTextRender& operator=(const CTextRender&) = delete;
  // Releases a style still applied.
  ~CTextRender();

  // Every field back to its default (an applied style is released first).
  void Clear();

  // Characters are drawn only when their cell lies wholly inside the clip
  // rectangle (not owned; null: no clipping).
  void SetClipRect(const NRECT* clip) { m_clip = clip; }
  void SetBold(bool on) { m_bold = on; }
  void SetItalic(bool on) { m_italic = on; }
  void SetUnderline(bool on) { m_underline = on; }
  void SetStrikeOut(bool on) { m_strikeOut = on; }
  void SetAA(bool on) { m_aa = on; }
  void SetColor(TBpp32 colour) { m_color = colour; }
  void SetBGColor(TBpp32 colour) { m_bgColor = colour; }
  void SetFont(TTextRenderFont kind) { m_fontKind = kind; }
  void SetFont(const std::wstring& face, int32_t charset) {
    m_face = face;
    m_charset = charset;
  }
  // Cell height in pixels (text_font.h: negative the em size).
  void SetCharSize(int32_t pixels) { m_charSize = pixels; }
  void SetCharMargin(int32_t pixels) { m_charMargin = pixels; }

  TBpp32 Color() const { return m_color; }
  TBpp32 BGColor() const { return m_bgColor; }

  void SetStyle(CTextSurface* dc);
  void ReleaseStyle(CTextSurface* dc);

  // Works on the first character of text (with the variation selector
  // that follows it, if any). out = (x, y, advance, cell
  // height); with draw, the character is drawn at (x, y) unless a clip
  // rectangle is set and the cell does not lie inside it. apply applies the
  // style for this character and releases it afterwards. Always true.
  bool DrawChar(CTextSurface* dc, const std::wstring& text, int x, int y, bool apply, NRECT* out, bool draw);
  // Applies the style, draws (or with draw false only measures) the text
  // from (x, y) and releases the style. out becomes the union of the cells,
  // each widened by a margin of 0 or more; an empty text gives
  // (x, y, 1, cell height). Always true.
  bool DrawString(CTextSurface* dc, const std::wstring& text, int x, int y, NRECT* out, bool draw);
  // Draws like DrawString but stops at the first character that would start
  // more than maxWidth pixels right of x, so a long text in a narrow place
  // costs only what can show. False when it stopped early.
  bool DrawStringWithin(CTextSurface* dc, const std::wstring& text, int x, int y, int64_t maxWidth, NRECT* out);
  // Measures like DrawString at (0, 0) but stops once the pen has gone past
  // maxWidth pixels: false then, with out covering what was measured.
  bool MeasureString(CTextSurface* dc, const std::wstring& text, NRECT* out, int64_t maxWidth);
  // Measures the text, places it in rect by the alignment (TTextRenderAlign;
  // horizontally by alignment mod 3, vertically by rows 0-2, 3-5, 6-8, any
  // other value at y 0) and draws it; out becomes the drawn extent.
  bool DrawStringAlign(CTextSurface* dc, const std::wstring& text, const NRECT& rect, int32_t alignment, NRECT* out);

 private:
  bool Walk(CTextSurface* dc, const std::wstring& text, int x, int y, NRECT* out, bool draw, int64_t maxWidth);
  // The cell of character c (with its variation selector, and the character
  // it sits on when it is a mark, or 0 each) at (x, y), drawn when draw is
  // set and the cell lies within the clip rectangle. Style applied.
  NRECT Cell(CTextSurface* dc, char32_t c, char32_t selector, char32_t on, int x, int y, bool draw);

  const NRECT* m_clip = nullptr;
  TTextRenderFont m_fontKind = trfCreate;
  std::wstring m_face = L"MS UI Gothic";
  int32_t m_charset = 128;
  bool m_bold = false;
  bool m_italic = false;
  bool m_underline = false;
  bool m_strikeOut = false;
  bool m_aa = false;
  TBpp32 m_color = Bpp32(0xFF000000u);
  TBpp32 m_bgColor = Bpp32(0xFFFFFFFFu);
  int32_t m_charSize = 10;
  int32_t m_charMargin = 0;
  // While a style is applied: the surface, the font made for it and the
  // font that was selected before.
  CTextSurface* m_dc = nullptr;
  std::shared_ptr<const CTextFont> m_font;
  const CTextFont* m_prevFont = nullptr;
};

}  // namespace neet
