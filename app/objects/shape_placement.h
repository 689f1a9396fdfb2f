#pragma once
// Where a new shape from the add dialog goes. The dialog holds its sizes
// and positions as doubles in pixels, typed in any unit; a placement works
// in whole pixels, each value truncated toward zero and held within
// ±kShapePixelLimit first, so that no typed size (1e12, or one beyond the
// int range) reaches an integer sum.
constexpr int kShapePixelLimit = 1000000;

// The placements of the dialog's position list.
enum TShapePlacement : int {
  shapeAtPosition = 0,     // the typed position
  shapeAtViewCentre = 1,   // centred on the view's centre
  shapeAtCanvasCentre = 2  // centred on the canvas
};

struct TShapeRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// value truncated toward zero, within ±kShapePixelLimit; NaN gives 0.
int ShapePixels(double value);

// The shape's rectangle: w × h from width and height; the corner from x, y
// (placement 0), from the view's centre (viewX, viewY, canvas pixels) less
// the integer halves of w and h (placement 1), or from the canvas's integer
// half less those (placement 2). Any other placement counts as 0.
TShapeRect PlaceShape(int placement, double x, double y, double width, double height, double viewX, double viewY,
                      int canvasWidth, int canvasHeight);
