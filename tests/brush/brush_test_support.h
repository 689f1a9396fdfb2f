#pragma once
// A layer, its work images, an engine and a stroke, set up as the brush
// events set them up, for the tests of the brush engine.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"

namespace neet::testing_brush {

inline TStrokePoint Sample(double x, double y, double pressure = 1.0) {
  TStrokePoint p;
  InitStrokePoint(p);
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  return p;
}

struct StrokeRig {
  explicit StrokeRig(int depth, int size = 64) {
    EXPECT_TRUE(buffers.Resize(depth, size, size, size, size));
    stroke.SetInfo(&brush);
    stroke.bezier = false;
    info.antiAlias = false;
    info.size = 10.0;
  }

  void Point(double x, double y, double pressure = 1.0) { stroke.points.push_back(Sample(x, y, pressure)); }

  // Stroke start as the brush events make it.
  void Begin(TBrushType kind) {
    engine.SetType(kind);
    BindStrokeTarget(engine, &stroke, buffers);
    buffers.BeginStroke();
  }
  // The whole stroke from its first point, as a redraw after pen-up does.
  bool Draw(TBrushType kind) {
    Begin(kind);
    return engine.Update(&stroke, &rect, &info, 0, stroke.Count());
  }

  CStrokeBuffers buffers;
  CMangaBrush engine;
  CBrushInfo brush;
  CBrushStroke stroke;
  CMangaBrushUpdateInfo info;
  NRECT rect;
};

inline bool IsInk(TBpp8 v) { return v.v >= 128; }
inline bool IsInk(TBpp1 v) { return (v.v & 1) != 0; }

// Rows of '#' (bit set, or value at least 128) and '.' over w × h pixels.
template <class Tile>
std::vector<std::string> Picture(const Tile& image, int w, int h) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += IsInk(image.PixelGet(x, y)) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// True when both tiled images hold the same pixels everywhere.
template <class Tile>
bool SamePixels(const Tile& a, const Tile& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
  return true;
}

}  // namespace neet::testing_brush
