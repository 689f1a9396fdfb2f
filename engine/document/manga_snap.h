#pragma once
// Snapping canvas points to the grid or to a centimetre or millimetre ruler.
//
// MangaSnap works in thousandths of a pixel: the value is truncated to whole
// thousandths, goes to the nearest multiple of the step (exactly half-way
// goes to the lower one; the step is not truncated, so multiples far out
// stay where the view draws the lines) and the result is rounded to a whole
// pixel. Remainders are taken toward minus infinity, so
// negative coordinates land on the same grid as positive ones.
#include <cstdint>

namespace neet {

class CMangaAlign;
struct CMangaGrid;

// v snapped to step, a whole number. A step below a thousandth of a pixel
// (zero, negative or not a number) does not snap: v is rounded to the
// nearest integer, halves upward.
double MangaSnap(double v, double step);

// The snapped position of (x, y) by the align's canvas snap: always rounded
// to whole pixels; the grid snaps only while it is visible (pixel or
// centimetre spacing by its unit); the centimetre and millimetre rulers snap
// whether or not the grid is shown (steps from dpi). Nothing, outputs kept,
// when any pointer is null.
void MangaSnapImage(const CMangaAlign* align, const CMangaGrid* grid, int dpi, double x, double y, double* ox,
                    double* oy);

}  // namespace neet
