/*
 * Turns the dialog's doubles into a whole-pixel rectangle, passing each through ShapePixels; the
 * size comes first because both centred placements subtract its halves.
 */
#include "app/objects/shape_placement.h"

#include "engine/base/arith.h"

#include <algorithm>

int ShapePixels(double value) {
  return std::clamp(int(neet::TruncToInt32(value)), -kShapePixelLimit, kShapePixelLimit);
}

TShapeRect PlaceShape(int placement, double x, double y, double width, double height, double viewX, double viewY,
                      int canvasWidth, int canvasHeight) {
  TShapeRect r;
  r.w = ShapePixels(width);
  r.h = ShapePixels(height);
  switch (placement) {
    case shapeAtViewCentre:
      // The subtraction is done in double and truncated afterwards: a centre of 100.5 and a width
      // of 51 give 100.5 - 25 = 75.5, so 75.
      r.x = ShapePixels(std::clamp(viewX, -double(kShapePixelLimit), double(kShapePixelLimit)) - r.w / 2);
      r.y = ShapePixels(std::clamp(viewY, -double(kShapePixelLimit), double(kShapePixelLimit)) - r.h / 2);
      break;
    case shapeAtCanvasCentre:
      r.x = ShapePixels(canvasWidth) / 2 - r.w / 2;
      r.y = ShapePixels(canvasHeight) / 2 - r.h / 2;
      break;
    default:
      r.x = ShapePixels(x);
      r.y = ShapePixels(y);
      break;
  }
  return r;
}
