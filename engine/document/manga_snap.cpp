#include "engine/document/manga_snap.h"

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
  const double st = std::trunc(step * 1000.0);
  if (!(st >= 1.0) || !(std::fabs(vt) < kMaxThousandths)) return RoundHalfUp(v);
  const int64_t vi = int64_t(vt);
  const int64_t si = st < kMaxThousandths ? int64_t(st) : int64_t(kMaxThousandths);
  int64_t f = vi % si;
  if (f < 0) f += si;
  const int64_t snapped = vi - f + (f > si / 2 ? si : 0);
  return RoundHalfUp(double(snapped) / 1000.0);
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
