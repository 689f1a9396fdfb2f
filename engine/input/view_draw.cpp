#include "engine/input/view_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace neet {
namespace {

// Client coordinates are limited to this magnitude, so that the products of
// the line stepping (2 · i · minor + n, all below 2^31) stay exact in int64.
constexpr double kPixelLimit = double(1 << 28);

// Inner control points of the three-point Bézier form lie this far from the
// ends towards the middle point.
constexpr double kBezierPull = 0.7;
// Flattening: one segment per this many pixels of control polygon, within
// these bounds (far-off curves are clipped segment by segment).
constexpr double kBezierStep = 4.0;
constexpr int kBezierMaxSegments = 1024;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// An int64 sum of client coordinates back to a coordinate of the limited
// range.
int Lim(int64_t v) {
  const int64_t limit = int64_t(kPixelLimit);
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// The white twin lies below a line wider than tall, else to its right.
bool TwinBelow(int x1, int y1, int x2, int y2) {
  return Abs64(int64_t(x1) - x2) > Abs64(int64_t(y1) - y2);
}

int RoundPixel(double v) { return ViewPixel(std::floor(v + 0.5)); }

void BezierPolyline(CViewFeedback& window, const CVector2<double> (&p)[4], int ox, int oy, uint32_t rgb) {
  double length = 0;
  for (int i = 0; i < 3; ++i) length += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
  const int n = static_cast<int>(std::clamp(length / kBezierStep + 1.0, 1.0, double(kBezierMaxSegments)));
  int px = RoundPixel(p[0].x), py = RoundPixel(p[0].y);
  for (int k = 1; k <= n; ++k) {
    const double t = double(k) / n, u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    const int x = RoundPixel(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x);
    const int y = RoundPixel(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y);
    window.Line(px + ox, py + oy, x + ox, y + oy, rgb);
    px = x;
    py = y;
  }
}

}  // namespace

int ViewPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// ---- CViewFeedback -------------------------------------------------------------

CViewFeedback::CViewFeedback(platform::ImageDisplay* window, int width, int height)
    : m_window(window), m_width(std::max(width, 0)), m_height(std::max(height, 0)) {}

void CViewFeedback::Flush() {
  if (m_dots.empty()) return;
  if (!m_window) {
    m_dots.clear();
    return;
  }
  // Each spot keeps the colour drawn last: walk backwards and take a spot
  // the first time it is met. One list per colour, sent in one batch each.
  std::vector<std::pair<uint32_t, std::vector<int32_t>>> lists;
  std::vector<uint64_t> seen((size_t(m_width) * size_t(m_height) + 63) / 64);
  for (size_t i = m_dots.size(); i-- > 0;) {
    const Dot& d = m_dots[i];
    const size_t spot = size_t(d.y) * size_t(m_width) + size_t(d.x);
    uint64_t& word = seen[spot / 64];
    const uint64_t bit = uint64_t(1) << (spot % 64);
    if (word & bit) continue;
    word |= bit;
    auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == d.rgb; });
    if (list == lists.end()) {
      lists.push_back({d.rgb, {}});
      lists.back().second.reserve(m_dots.size() * 2);
      list = lists.end() - 1;
    }
    list->second.push_back(d.x);
    list->second.push_back(d.y);
  }
  m_dots.clear();
  for (const auto& [rgb, xy] : lists) m_window->Plot(xy.data(), xy.size() / 2, rgb);
}

void CViewFeedback::Run(int64_t y, int64_t x0, int64_t x1, uint32_t rgb) {
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, m_width - 1);
  for (int64_t x = x0; x <= x1; ++x) m_dots.push_back({int32_t(x), int32_t(y), rgb});
}

// Steps along the major axis from the start; the minor coordinate of step i
// is the start's plus i · minor / n rounded (halves away from the start).
// Only the steps whose major coordinate lies in the window are visited.
void CViewFeedback::Line(int x1, int y1, int x2, int y2, uint32_t rgb) {
  if (m_width == 0 || m_height == 0) return;
  x1 = Lim(x1);
  y1 = Lim(y1);
  x2 = Lim(x2);
  y2 = Lim(y2);
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  if (dx == 0 && dy == 0) return;
  if (std::max(x1, x2) < 0 || std::min(x1, x2) >= m_width || std::max(y1, y2) < 0 || std::min(y1, y2) >= m_height)
    return;
  const bool xMajor = Abs64(dx) >= Abs64(dy);
  const int64_t n = xMajor ? Abs64(dx) : Abs64(dy);
  const int64_t minor = xMajor ? Abs64(dy) : Abs64(dx);
  const int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorLimit = xMajor ? m_width : m_height, minorLimit = xMajor ? m_height : m_width;
  int64_t first = 0, last = n - 1;  // the end pixel is left out
  if (majorStep > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorLimit - 1 - major0);
  } else {
    first = std::max(first, major0 - (majorLimit - 1));
    last = std::min(last, major0);
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t m = major0 + majorStep * i;
    const int64_t s = minor0 + minorStep * ((2 * i * minor + n) / (2 * n));
    if (s < 0 || s >= minorLimit) continue;
    if (xMajor) m_dots.push_back({int32_t(m), int32_t(s), rgb});
    else m_dots.push_back({int32_t(s), int32_t(m), rgb});
  }
}

// The ellipse through the centres of the box's outer pixels. Each visible
// row gets the run of pixels the outline crosses between the row's two
// edges, so neighbouring rows join; the left run mirrors the right one.
void CViewFeedback::Ellipse(int x1, int y1, int x2, int y2, uint32_t rgb) {
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right - left <= 0 || bottom - top <= 0) return;
  if (right <= 0 || left >= m_width || bottom <= 0 || top >= m_height) return;
  const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
  const double a = (right - left - 1) / 2.0, b = (bottom - top - 1) / 2.0;
  const int64_t mirror = left + right - 1;
  // Half the width of the outline at distance d from the centre row.
  auto half = [a, b](double d) {
    if (b <= 0) return d <= 0 ? a : 0.0;
    if (d >= b) return 0.0;
    const double q = d / b;
    return a * std::sqrt(1.0 - q * q);
  };
  const int64_t rowFirst = std::max<int64_t>(top, 0), rowLast = std::min<int64_t>(bottom, m_height) - 1;
  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    const double d = std::abs(double(y) - cy);
    const int64_t start = static_cast<int64_t>(std::floor(cx + half(d + 0.5) + 0.5));
    const int64_t end = static_cast<int64_t>(std::floor(cx + half(std::max(d - 0.5, 0.0)) + 0.5));
    Run(y, start, end, rgb);
    Run(y, mirror - end, mirror - start, rgb);
  }
}

// ---- Outlines ------------------------------------------------------------------

void ViewDrawLine(CViewFeedback& window, int x1, int y1, int x2, int y2) {
  window.Line(x1, y1, x2, y2, kFeedbackBlack);
  if (TwinBelow(x1, y1, x2, y2)) window.Line(x1, Lim(y1 + int64_t(1)), x2, Lim(y2 + int64_t(1)), kFeedbackWhite);
  else window.Line(Lim(x1 + int64_t(1)), y1, Lim(x2 + int64_t(1)), y2, kFeedbackWhite);
}

void ViewDrawRect(CViewFeedback& window, int x, int y, int w, int h) {
  const int right = Lim(int64_t(x) + w), bottom = Lim(int64_t(y) + h);
  ViewDrawLine(window, x, y, right, y);
  ViewDrawLine(window, x, bottom, right, bottom);
  ViewDrawLine(window, x, y, x, bottom);
  ViewDrawLine(window, right, y, right, bottom);
}

void ViewDrawEllipse(CViewFeedback& window, int x1, int y1, int x2, int y2) {
  window.Ellipse(x1, y1, x2, y2, kFeedbackBlack);
  if (TwinBelow(x1, y1, x2, y2)) window.Ellipse(x1, Lim(y1 + int64_t(1)), x2, Lim(y2 + int64_t(1)), kFeedbackWhite);
  else window.Ellipse(Lim(x1 + int64_t(1)), y1, Lim(x2 + int64_t(1)), y2, kFeedbackWhite);
}

void ViewDrawPolygon(CViewFeedback& window, const std::vector<CVector2<double>>& points) {
  if (points.size() < 2) return;
  std::vector<int> xy(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    xy[2 * i] = ViewPixel(points[i].x);
    xy[2 * i + 1] = ViewPixel(points[i].y);
  }
  for (size_t i = 0; i + 1 < points.size(); ++i)
    window.Line(xy[2 * i] + 1, xy[2 * i + 1] + 1, xy[2 * i + 2] + 1, xy[2 * i + 3] + 1, kFeedbackWhite);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    window.Line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3], kFeedbackBlack);
}

void ViewDrawBezier(CViewFeedback& window, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  const CVector2<double> p[4] = {{double(x0), double(y0)}, {double(x1), double(y1)}, {double(x2), double(y2)},
                                 {double(x3), double(y3)}};
  BezierPolyline(window, p, 0, 0, kFeedbackBlack);
  if (TwinBelow(x0, y0, x3, y3)) BezierPolyline(window, p, 0, 1, kFeedbackWhite);
  else BezierPolyline(window, p, 1, 0, kFeedbackWhite);
}

void ViewDrawBezier(CViewFeedback& window, int x0, int y0, int cx, int cy, int x2, int y2) {
  const int x1 = x0 + ViewPixel((cx - double(x0)) * kBezierPull);
  const int y1 = y0 + ViewPixel((cy - double(y0)) * kBezierPull);
  const int x3 = x2 + ViewPixel((cx - double(x2)) * kBezierPull);
  const int y3 = y2 + ViewPixel((cy - double(y2)) * kBezierPull);
  ViewDrawBezier(window, x0, y0, x1, y1, x3, y3, x2, y2);
}

void ViewDrawPixel(CViewFeedback&, int, int, TBpp32) {}

}  // namespace neet
