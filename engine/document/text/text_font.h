#pragma once
// CTextFont: one sized font of the text renderer, the stand-in for a created
// font handle. Faces come from fontconfig: a name, a character set and a
// style select a chain of faces, best match first, and each character is
// drawn by the first face of the chain that covers it, so text never turns
// into boxes while some installed face has its characters.
//
// Names: documents name Windows faces that are not installed here; a small
// alias table maps them to the installed CJK faces (Gothic and Meiryo kinds
// to Noto Sans CJK, Mincho kinds to Noto Serif CJK), and the character set
// picks the Han variant: 128 Japanese, 134 simplified Chinese, 136
// traditional Chinese, 129 Korean (Japanese otherwise). A name "@Family" is
// the vertical form of Family (see below).
//
// Metrics, in whole pixels. A positive height is the cell height H: every
// face is scaled so that its ascent + descent (OS/2 winAscent + winDescent,
// else the horizontal header's) is H. A negative height is the em size
// (pixels per em) and the cell follows from it; 0 means 12. The ascent A of
// the first face puts the baseline at cell top + A; faces further down the
// chain sit on the same baseline. A character's advance is its hinted
// advance rounded to whole pixels. Bold draws the bold face, or an
// emboldened outline when the chain's face is not bold; italic the italic
// face, or a sheared outline (a glyph stood upright in a vertical column is
// sheared along the column). Underline and strike-out are bars across the
// advance, placed and sized by the first face's tables.
//
// Rasterising: anti-aliased fonts draw 256 levels of grey coverage; fonts
// without anti-aliasing, and every font on a monochrome surface, are hinted
// and rasterised monochrome (coverage 0 or 255 only).
//
// Vertical forms: in an "@" font every full-width character (kana, Han,
// Hangul, CJK punctuation and full-width forms by their code points, also in
// proportional faces, and the upright marks of balloons: ‼ ⁉, ①, ● ○, ★ ♪,
// dingbats; each when it advances at all; any other code point U+1100 or
// above whose advance is at least 0.9 em) takes its vertical form
// (the face's 'vert' substitutions through HarfBuzz) and is drawn turned 90
// degrees counter-clockwise with its vertical advance, centred across the
// cell, so that turning the whole text block clockwise stands it upright and
// reads it top to bottom. Other characters (Latin) are drawn as in the plain
// font and end up on their side, as vertical Japanese typesetting has them.
//
// Variation selectors (U+FE00..FE0F, U+E0100..E01EF, the Mongolian ones)
// belong to the character before them: that character takes the face's
// variant glyph for the pair when the face has one (ideographic variants
// of names), else its usual glyph. A selector on its own draws nothing and
// advances by nothing; it never shows as a replacement box.
//
// Control characters (C0, DEL, C1) likewise draw nothing and advance by
// nothing; a tab is white space as wide as a space.
//
// Threads: faces are shared by every font of the process in one cache
// behind one lock; fonts may be used from any thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/pixel.h"

namespace neet {

class CTextSurface;

struct CTextFontSpec {
  std::wstring face;       // family name, "@Family" for vertical forms; empty: sans-serif
  int32_t charset = 128;   // character set of the face (see above)
  int32_t height = 10;     // > 0 cell height, < 0 em size, 0 the default 12
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool antialias = true;
};

class CTextFont {
 public:
  // Never null. Without any usable face the font keeps its metrics, every
  // advance is 0 and nothing is drawn.
  static std::shared_ptr<const CTextFont> Create(const CTextFontSpec& request);
  // The stock fonts: kind 0 the default interface font (sans-serif, 12 px
  // cell), any other kind the system font (sans-serif, 16 px cell).
  static std::shared_ptr<const CTextFont> Stock(int kind);

  explicit CTextFont(const CTextFontSpec& request);
  CTextFont(const CTextFont&) = delete;
  CTextFont& operator=(const CTextFont&) = delete;
  ~CTextFont();

  int CellHeight() const;
  int Ascent() const;
  bool Vertical() const;
  // Pixels per font unit of the first face, its file and face index (empty
  // and 0 when there is none): what outside checks compare against.
  double Scale() const;
  std::string FacePath() const;
  int FaceIndex() const;

  // Advance of the character in whole pixels, as drawn on a monochrome or a
  // grey surface (0 when not even a replacement glyph exists). selector is
  // the variation selector that follows c in the text, or 0.
  int Advance(char32_t c, bool monochrome, char32_t selector = 0) const;
  // Draws the character with its cell's top-left corner at (x, y) in the
  // colour and returns its advance (monochrome on a monochrome surface).
  // on is the character a combining mark c sits on, drawn just before it
  // (x is the pen after it), or 0: a mark without an advance on a character
  // stood upright in a column stands upright with it, where it would sit on
  // that character in a line.
  int Draw(CTextSurface& surface, char32_t c, int x, int y, TBpp32 colour, char32_t selector = 0,
           char32_t on = 0) const;
  // The precomposed character of base followed by the combining mark (e and
  // U+0301 give é, か and U+3099 give が) when Unicode has one and a face of
  // this font draws it; 0 otherwise. Faces draw a lone mark where their
  // designers put it, often beside the letter instead of on it.
  char32_t Composed(char32_t base, char32_t mark) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// True for the variation selectors, which choose a glyph for the character
// before them and are not drawn themselves.
bool IsVariationSelector(char32_t c);
// True for the combining marks that sit on the character before them
// (non-spacing and enclosing marks: accents, the kana sound marks).
bool IsCombiningMark(char32_t c);

// The installed family a face name draws with: the alias table's target
// (Windows faces), else the name itself; "@Family" gives Family's. UTF-8.
// Windows that show text as it will render (the text editor) use it.
std::string FontFamilyFor(const std::wstring& face, int32_t charset);

}  // namespace neet
