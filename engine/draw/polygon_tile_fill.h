#pragma once
// Polygon fills of tiled images (layers, masks and selections): FillPolygon_
// by the even-odd rule and FillPolygonNZ_ by the non-zero winding rule, for
// CImageTile32, CImageTile8 and CImageTile1, and the tile write rule that
// these fills and the tiled lines use for single pixels.
//
// Scan conversion as in polygon_sides.h with these differences from the
// plain-image fills:
// - one sample per row is taken at the top of the row, y + ε, so a row is
//   covered where its top edge lies inside the shape;
// - spans are clamped to [0, width] and drawn straight onto the tiles through
//   the image's span members (also in the non-zero fill below opacity 255,
//   where a pixel shared by two meeting spans is blended by both); a span
//   with nothing left on the image after clamping is not drawn;
// - with oversampling a sub-scanline with an odd crossing count is used as it
//   is (the last crossing of the even-odd rule then has no partner);
// - the oversampled coverage v of a pixel is written by the tile write rule:
//   32-bit CImage32::PixelSetDA, 8-bit the value blended at v, 1-bit the bit
//   set to the colour where v >= 128.
// 1-bit targets ignore the opacity in spans; their anti-aliased spans set
// trunc(x1 − x0 + 1) pixels from trunc(x0), without partial coverage.
//
// Rows run from one above the polygon to one below it; those margin rows
// may lie at −1 and at the height: nothing is drawn there, but spans found
// on them still grow the dirty rectangle. A zero colour (transparent black,
// 0, bit 0) never creates a tile.
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/polygon_sides.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Tile write rule, for the pixels of row y: pixel (x, y) is blended by the
// tile's own PixelSetDA at opacity m. Nothing outside the image, at m = 0,
// or on 1-bit images at m < 128; a zero colour is written only into an
// existing tile, any other creates the tile when missing (a tile that cannot
// be created is skipped). The writer keeps the tile of the last column
// written, so a run of pixels looks the grid up once per tile.
template <class T>
class CTileRowWriter {
 public:
  CTileRowWriter(T& img, int y, typename T::PixelType colour)
      : m_img(img),
        m_row(y >> kShift),
        m_y(y & kMask),
        m_colour(colour),
        m_zero(tile_detail::IsZeroPixel(colour)),
        m_inside(unsigned(y) < unsigned(img.Height())) {}

  void Write(int x, uint8_t m) {
    if (m == 0 || !m_inside || unsigned(x) >= unsigned(m_img.Width())) return;
    if constexpr (std::is_same_v<typename T::PixelType, TBpp1>)
      if (m < 128) return;
    const int column = x >> kShift;
    if (column != m_column) {
      m_column = column;
      m_tile = m_zero ? m_img.TileGet(column, m_row) : m_img.TileAllocNC(column, m_row);
    }
    if (m_tile) m_tile->PixelSetDA(x & kMask, m_y, m_colour, m);
  }

 private:
  static constexpr int kShift = std::countr_zero(unsigned(T::kTileSize));
  static constexpr int kMask = T::kTileSize - 1;

  T& m_img;
  int m_row;
  int m_y;
  typename T::PixelType m_colour;
  bool m_zero;
  bool m_inside;
  int m_column = -1;
  typename T::ImageType* m_tile = nullptr;
};

// The tile write rule for one pixel.
template <class T>
inline void TilePixelSetDA(T& img, int x, int y, typename T::PixelType colour, uint8_t m) {
  CTileRowWriter<T>(img, y, colour).Write(x, m);
}

// Even-odd fill of rows y0 .. y1 (inclusive) of an edge list. False only
// when the row buffer cannot be had.
template <class T>
bool FillPolygon_(T* img, const CPolySides& sides, typename T::PixelType colour, uint8_t opacity, CPolygonInfo* info,
                  int y0, int y1);
// One polygon. False, nothing drawn, for fewer than 3 vertices or when its
// rows miss the image.
template <class T>
bool FillPolygon_(T* img, const std::vector<CVector2<double>>& poly, typename T::PixelType colour, uint8_t opacity,
                  CPolygonInfo* info);
// Several polygons as one shape (edges pooled; overlaps become holes).
// Members with fewer than 3 vertices are left out; with none left nothing is
// drawn and the result is true.
template <class T>
bool FillPolygon_(T* img, const std::vector<std::vector<CVector2<double>>>& polys, typename T::PixelType colour,
                  uint8_t opacity, CPolygonInfo* info);

// Non-zero fills of an edge list and of one polygon.
template <class T>
bool FillPolygonNZ_(T* img, const CPolySides& sides, typename T::PixelType colour, uint8_t opacity, CPolygonInfo* info,
                    int y0, int y1);
template <class T>
bool FillPolygonNZ_(T* img, const std::vector<CVector2<double>>& poly, typename T::PixelType colour, uint8_t opacity,
                    CPolygonInfo* info);

}  // namespace neet
