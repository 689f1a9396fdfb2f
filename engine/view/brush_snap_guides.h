#pragma once
// The brush snap guides drawn by CMangaViewAux::DrawBrushSnap (parallel
// lines, criss-cross grid, vanishing-point rays, radial rays, concentric
// circles of ticks) and CMangaViewAux::DrawBrushSnapCurve (the curve ruler
// with its box). Every guide line is a pair: red, then white one pixel
// beside it (DrawLinePair). The snap state itself lives in the document's
// CMangaAlign; only the curve guide writes back into it (the displayed
// curve and the box's rectangles, client pixels).
//
// The geometry rules shared with their tests:
#include "engine/image/rect.h"

namespace neet {

// Distance in image pixels between the circles of the circle guide for a
// document of width + height = sum: 30 below 1000, else 100.
int CircleGuideStep(int sum);
// Ticks of one circle of on-screen radius r: n ticks of half-length h, at
// least 4 ticks of 4 while the circumference is below 768, else 48 of 7.
void CircleGuideTicks(double r, int* n, double* h);
// The curve box's widening: a box narrower than 150 grows on the left by
// (150 − width) / 2 and on the right by the rest, so it is exactly 150.
void WidenCurveBox(int* x, int* w);
// The curve box's title bar for a box at x, width w whose top edge is y:
// the 24-pixel bar just above the box, moved (and narrowed when wider) so
// that it lies wholly inside the visible part of the client area. Its
// buttons are the only way to close or flip the ruler, so they must stay
// within reach when the curve lies near or beyond an edge of the view.
NRECT CurveTitleBar(int x, int y, int w, const NRECT& visible);

}  // namespace neet
