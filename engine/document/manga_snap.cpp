#include "engine/document/manga_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/units.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_grid.h"

namespace neet {

namespace {

// Beyond this many thousandths a double no longer holds every integer, and
// the coordinate is far outside any canvas.
constexpr double kMaxThousandths = 9.0e15;

double RoundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

double MangaSnap(double v, double step) {
  const double vt = std::trunc(v * 1000.0);
  // The step keeps its fraction of a thousandth: truncated, its error adds up
  // step after step, and far from the origin a fine centimetre grid or the
  // millimetre ruler would snap pixels away from the lines the view draws at
  // the exact multiples. Whole-pixel steps come out as before.
  const double st = std::min(step * 1000.0, kMaxThousandths);
  if (!(st >= 1.0) || !(std::fabs(vt) < kMaxThousandths)) return RoundHalfUp(v);
  double k = std::floor(vt / st);
  double f = vt - k * st;
  // The quotient is rounded: keep the remainder within [0, st).
  if (f < 0) {
    k -= 1;
    f += st;
  } else if (f >= st) {
    k += 1;
    f -= st;
  }
  if (f > st / 2) k += 1;
  return RoundHalfUp(k * st / 1000.0);
}

void MangaSnapImage(const CMangaAlign* align, const CMangaGrid* grid, int dpi, double x, double y, double* ox,
                    double* oy) {
  if (!align || !grid || !ox || !oy) return;
  double sx = 0, sy = 0;  // 0: no snap, rounding only
  switch (align->Shape()) {
    case alignShapeGrid:
      if (!grid->visible) break;
      if (grid->unit == 1) {
        sx = Cm2Pixel(grid->cmX, dpi);
        sy = Cm2Pixel(grid->cmY, dpi);
      } else if (grid->unit == 0) {
        sx = grid->pixelX;
        sy = grid->pixelY;
      }
      break;
    case alignShapeCm:
      sx = sy = Cm2Pixel(1.0, dpi);
      break;
    case alignShapeMm:
      sx = sy = Cm2Pixel(0.1, dpi);
      break;
    default:
      break;
  }
  *ox = MangaSnap(x, sx);
  *oy = MangaSnap(y, sy);
}

}  // namespace neet
