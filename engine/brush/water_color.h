#pragma once
// CWaterColor: the paint a water-colour stroke carries. At the first dab it
// is taken partly from the picture under the brush and partly from the brush
// colour; at every later dab it mixes with the colours under the brush and
// is refilled a little toward the brush colour.
//
// 32-bit layers carry a colour in red, green, blue (doubles, nominally
// 0..255, never clamped: every step is a convex combination). 8-bit layers
// store ink (0 none, 255 black) and carry one ink value in `red`; an 8-bit
// value travels through the 32-bit interfaces in the red channel of a
// TBpp32. The ink of a colour is 255 − ARGB2Y(colour).
//
// The state lives in the brush definition; it means something only after an
// Initialize and is never copied with the definition.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

struct CWaterColor {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  // The refill colour, the stroke's brush colour; on 8-bit layers its red
  // channel holds the brush's ink.
  TBpp32 base{};

  // Paint = brush + (picked − brush) × picked alpha / 255 × amount, per
  // channel; base = brush.
  void Initialize32(TBpp32 picked, TBpp32 brush, double amount);
  // Moves each channel toward the alpha-weighted mean of the four samples by
  // mix × (mean sample alpha / 255), then toward base by refill.
  void Mix32(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill);
  // Opaque, each channel truncated.
  TBpp32 Color32() const;

  // base ink = 255 − ARGB2Y(brush); red = base ink + (picked.r − base ink) × amount.
  void Initialize8(TBpp32 picked, TBpp32 brush, double amount);
  // red moves toward the plain mean of the samples' red channels by mix,
  // then toward the base ink by refill.
  void Mix8(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill);
  // red truncated.
  TBpp8 Color8() const;
};

// Alpha-weighted mean colour of the pixels at the points: alpha = sum of
// alphas / point count, each colour = sum(colour × alpha) / sum of alphas
// (integer division); transparent black when the list is empty or every
// alpha is 0. A point reads the pixel at its coordinates truncated toward
// zero; points outside the image or in missing tiles read 0 and still count.
TBpp32 PixelGetAverage(const CImageTile32* image, const std::vector<CVector2<double>>& points);
// The plain mean of the values, truncated; 0 for an empty list.
TBpp8 PixelGetAverage(const CImageTile8* image, const std::vector<CVector2<double>>& points);
// Appends the 17 × 17 grid covering the square of the side centred on
// (x, y), both edges included, row by row from the top.
void SetAveragePos(std::vector<CVector2<double>>& points, double x, double y, double side);

}  // namespace neet
