#pragma once
// Two-tone feedback outlines (rubber bands, straight-line previews) drawn
// straight onto the canvas window, over what it shows, never into the view's
// image or the document: the next redraw of the window covers them. Pixels
// are overwritten (no exclusive-or), so an outline cannot be erased by
// drawing it again.
//
// Coordinates are client pixels of the window. Every outline is black with a
// white twin one pixel beside it, so it shows on any picture. Lines leave
// their end pixel out (a polyline's inner points are drawn as the start of
// the next segment). Everything is clipped to the window before it is
// rasterised: a zoomed-in drag may give points millions of pixels away, and
// the work is bounded by the window, not by the outline.
//
// The pixels of one CViewFeedback go to the window in at most two batches
// (black, white) when it is flushed or destroyed; where two pixels of the
// batch fall on the same spot, the one drawn later wins, as if drawn one by
// one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/pixel.h"
#include "platform/os/image_display.h"

namespace neet {

// Feedback colours (0x00RRGGBB).
inline constexpr uint32_t kFeedbackBlack = 0x000000;
inline constexpr uint32_t kFeedbackWhite = 0xffffff;

// The pixels drawn on one window of width × height client pixels until the
// next flush. A null window takes nothing.
class CViewFeedback {
 public:
  CViewFeedback(platform::ImageDisplay* window, int width, int height);
  ~CViewFeedback() { Flush(); }
  CViewFeedback(const CViewFeedback&) = delete;
  CViewFeedback& operator=(const CViewFeedback&) = delete;

  // Sends the pixels drawn so far to the window and forgets them.
  void Flush();

  // A line from (x1, y1) to (x2, y2) without its end pixel, in one colour.
  void Line(int x1, int y1, int x2, int y2, uint32_t rgb);
  // The outline of the ellipse inscribed in the box from (x1, y1) to
  // (x2, y2), the right and bottom edges outside the box; nothing for an
  // empty box.
  void Ellipse(int x1, int y1, int x2, int y2, uint32_t rgb);

  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  struct Dot {
    int32_t x, y;
    uint32_t rgb;
  };
  void Run(int64_t y, int64_t x0, int64_t x1, uint32_t rgb);

  platform::ImageDisplay* m_window;
  int m_width;
  int m_height;
  std::vector<Dot> m_dots;
};

// A client coordinate from a double: truncated toward zero, limited to
// ±2^28 (far beyond any window; keeps the rasteriser's arithmetic exact) and
// 0 for a value that is not a number.
int ViewPixel(double v);

// Black line, then its white twin one pixel down when the line is wider than
// tall (|x1 − x2| > |y1 − y2|), otherwise one pixel right.
void ViewDrawLine(CViewFeedback& window, int x1, int y1, int x2, int y2);
// Four lines: top, bottom, left, right; a negative w or h extends the
// rectangle left or up.
void ViewDrawRect(CViewFeedback& window, int x, int y, int w, int h);
// Black ellipse inscribed in the box, then its white twin in the box one
// pixel down (box wider than tall) or one pixel right.
void ViewDrawEllipse(CViewFeedback& window, int x1, int y1, int x2, int y2);
// An open polyline through the points (truncated): white moved by (+1, +1)
// first, then black on top.
void ViewDrawPolygon(CViewFeedback& window, const std::vector<CVector2<double>>& points);
// Black cubic Bézier curve through four control points, then its white twin
// moved as a line from P0 to P3 would be.
void ViewDrawBezier(CViewFeedback& window, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
// The cubic form with the inner control points 0.7 of the way from each end
// towards (cx, cy).
void ViewDrawBezier(CViewFeedback& window, int x0, int y0, int cx, int cy, int x2, int y2);
// Draws nothing: single feedback pixels are not shown.
void ViewDrawPixel(CViewFeedback& window, int x, int y, TBpp32 colour);

}  // namespace neet
