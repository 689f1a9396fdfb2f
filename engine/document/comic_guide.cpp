#include "engine/document/comic_guide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/units.h"
#include "engine/draw/line_draw.h"

namespace neet {

namespace {

constexpr TBpp32 kMarkColour{0, 0, 0, 255};
constexpr double kMarkLengthCm = 2.0;
constexpr double kInnerMarginCm = 3.0;
constexpr double kMinInnerCm = 0.1;

// Draws marks as 2-pixel lines: each line again one pixel across itself.
class CMarkPen {
 public:
  CMarkPen(CImageTile32& image, double length) : m_image(image), m_length(length) {}

  void Line(double x0, double y0, double x1, double y1) {
    DrawLine(&m_image, x0, y0, x1, y1, kMarkColour, 255);
    if (std::fabs(y1 - y0) >= std::fabs(x1 - x0))
      DrawLine(&m_image, x0 + 1, y0, x1 + 1, y1, kMarkColour, 255);
    else
      DrawLine(&m_image, x0, y0 + 1, x1, y1 + 1, kMarkColour, 255);
  }
  // A mark from (x, y) straight up (dy −1) or down (dy +1).
  void Vertical(double x, double y, int dy) { Line(x, y, x, y + dy * m_length); }
  // A mark from (x, y) to the left (dx −1) or right (dx +1).
  void Horizontal(double x, double y, int dx) { Line(x, y, x + dx * m_length, y); }
  // The corner mark at bleed-box corner (x, y); inward is the direction of
  // the page (dx, dy each ±1), the marks run the other way.
  void Corner(double x, double y, int inwardX, int inwardY, double bleed) {
    Vertical(x, y, -inwardY);
    Vertical(x + inwardX * bleed, y, -inwardY);
    Horizontal(x, y, -inwardX);
    Horizontal(x, y + inwardY * bleed, -inwardX);
  }

 private:
  CImageTile32& m_image;
  double m_length;
};

}  // namespace

void CMangaComicGuide::Init(int width, int height, int dpi) {
  outerWidth = Pixel2Cm(width, dpi);
  outerHeight = Pixel2Cm(height, dpi);
  innerWidth = std::max(outerWidth - kInnerMarginCm, kMinInnerCm);
  innerHeight = std::max(outerHeight - kInnerMarginCm, kMinInnerCm);
}

void CMangaComicGuide::DrawTombo(CImageTile32& image, int dpi) const {
  const double cx = image.Width() * 0.5, cy = image.Height() * 0.5;
  const double b = Cm2Pixel(nuritashi, dpi);
  const double trimW = Cm2Pixel(outerWidth, dpi);
  const double boxW = Cm2Pixel(outerWidth + 2 * nuritashi, dpi);
  const double boxH = Cm2Pixel(outerHeight + 2 * nuritashi, dpi);
  const double top = cy - boxH / 2, bottom = cy + boxH / 2;
  CMarkPen pen(image, Cm2Pixel(kMarkLengthCm, dpi));

  if (!spread) {
    const double left = cx - boxW / 2, right = cx + boxW / 2;
    pen.Corner(left, top, 1, 1, b);
    pen.Corner(right, top, -1, 1, b);
    pen.Corner(left, bottom, 1, -1, b);
    pen.Corner(right, bottom, -1, -1, b);
    pen.Vertical(cx, top, -1);
    pen.Vertical(cx, bottom, 1);
    pen.Horizontal(left, cy, -1);
    pen.Horizontal(right, cy, 1);
    return;
  }

  // Each page's trim edge on the spine side lies at cx ∓ s / 2, so its bleed
  // box reaches b past it into the spine.
  const double s = Cm2Pixel(spineWidth, dpi);
  const double left = cx - s / 2 - boxW + b, right = cx + s / 2 + boxW - b;
  std::vector<double> spineMarks{cx};
  if (s > 0) spineMarks.insert(spineMarks.end(), {cx + s / 2, cx - s / 2});
  for (double x : spineMarks) {
    pen.Vertical(x, top, -1);
    pen.Vertical(x, bottom, 1);
  }
  const double leftMiddle = cx - s / 2 - trimW / 2, rightMiddle = cx + s / 2 + trimW / 2;
  pen.Corner(left, top, 1, 1, b);
  pen.Corner(left, bottom, 1, -1, b);
  pen.Vertical(leftMiddle, top, -1);
  pen.Vertical(leftMiddle, bottom, 1);
  pen.Horizontal(left, cy, -1);
  pen.Corner(right, top, -1, 1, b);
  pen.Corner(right, bottom, -1, -1, b);
  pen.Vertical(rightMiddle, top, -1);
  pen.Vertical(rightMiddle, bottom, 1);
  pen.Horizontal(right, cy, 1);
}

void InitComicTemplatePro(TComicTemplate* t) {
  if (!t) return;
  *t = TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.3, false, 0};
}

void InitComicTemplateDoujin(TComicTemplate* t) {
  if (!t) return;
  *t = TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, false, 0};
}

}  // namespace neet
