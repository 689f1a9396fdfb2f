#pragma once
// CTextBalloon: the text of a text layer or a text object: face, size and
// spacing, style, alignment, vertical writing, colours, outline edge,
// rotation and the lines of text; it renders itself into a 32-bit image
// (anti-aliased or not, with edge and rotation) or into a 1-bit image.
//
// Units: `unit` 0 measures size and margins in points, converted at the
// rendering resolution as value / 72 × dpi and capped at 512 pixels; unit 1
// in pixels. Rendering truncates the converted values to whole pixels, then
// keeps the size within 1..32760, the margins within ±32760 and the edge
// within 0..64 (documents may hold anything).
//
// Layout: line i is measured as one string; its height is the cell height
// plus the line margin (never below 0) and it starts where the previous one
// ended. The block is as wide as the widest line (plus size / 2 for italic,
// whose glyphs lean past their cells) and as tall as the lines (plus
// lines × |line margin| when that margin is negative). Lines are placed
// across the block by `align`: 0 at the start, 1 centred, 2 at the end.
// Vertical balloons are drawn as horizontal lines and the block is turned 90
// degrees clockwise, so the first line becomes the rightmost column; a face
// "@Family" stands full-width characters upright in that turn.
//
// Output sides never exceed 32760 and areas never exceed kMaxPixels (a
// file may ask for any size; a whole page is some 35 M pixels): a balloon
// that would render larger renders an empty 1 × 1 image and UpdateImage
// returns false. A balloon
// without lines renders an empty image of 2 × edge on each side (at least
// 1 × 1).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/pixel.h"

namespace neet {

class CImage1;
class CImage32;

class CTextBalloon {
 public:
  // Largest side of a rendering, and the edge width kept.
  static constexpr int kMaxSide = 32760;
  static constexpr int64_t kMaxPixels = int64_t(1) << 26;
  static constexpr int kMaxEdge = 64;

  std::wstring face;          // "font"
  int32_t charset = 0;        // character set of the face
  bool bold = false;          // "bold"
  bool italic = false;        // "italic"
  bool strikeOut = false;     // "strike"
  bool underline = false;     // "under"
  bool vertical = false;      // "column"
  int32_t unit = 0;           // "unit": 0 points, 1 pixels
  double size = 10.0;         // "cs": character size
  double charMargin = 0;      // "cm": extra advance after each character
  double lineMargin = 0;      // "lm": extra space after each line
  int32_t align = 0;          // "align": 0 start, 1 centre, 2 end
  bool aa = true;             // anti-aliased rendering
  TBpp32 color = Bpp32(0xFF000000u);      // text colour
  TBpp32 edgeColor = Bpp32(0xFFFFFFFFu);  // "edgeColor"
  int32_t edgePixel = 0;      // "edgePixel": outline width, 0 none
  double rotation = 0;        // "rotRad": radians

  void SetFont(const std::wstring& name, int32_t set) {
    face = name;
    charset = set;
  }
  // Every field and all lines of the source (the previous lines go).
  void Copy(const CTextBalloon& source) { *this = source; }

  int LineNum() const { return int(m_lines.size()); }
  void AddLine(const std::wstring& text) { m_lines.push_back(text); }
  void ClearLines() { m_lines.clear(); }
  // Line i, or an empty string for an index out of range.
  std::wstring Line(int i) const;
  std::wstring FirstLine() const { return Line(0); }
  // All lines with the separator between them.
  std::wstring JoinedText(const std::wstring& separator) const;

  // The value in pixels at dpi: unchanged in pixel units, else
  // value / 72 × dpi capped at 512.
  double SizeToPixel(double value, int dpi) const;
  double SizeToPseudoPt(double value, int dpi) const { return SizeToPixel(value, dpi); }

  // Whether the 32-bit rendering at dpi stays within the limits above
  // (measured only, nothing drawn): what UpdateImage would refuse.
  bool Fits(int dpi) const;
  // Renders the balloon into the image, which is resized to the result
  // (see above). False, with an empty 1 × 1 image, when it would be too
  // large or memory runs out.
  bool UpdateImage(CImage32* image, int dpi) const;
  // Monochrome rendering: set bits are ink; no edge, colours or rotation.
  bool UpdateImage(CImage1* image, int dpi) const;

 private:
  std::vector<std::wstring> m_lines;
};

}  // namespace neet
