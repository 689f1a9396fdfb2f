/*
 * Computes the paint of a water-colour stroke in doubles and samples the picture it mixes with. An
 * Initialize call sets the refill colour and the starting paint, each Mix call pulls the paint
 * toward the samples and then toward the refill colour, and the Color calls read it without
 * changing it. The 32-bit and 8-bit methods share the field red with different meanings, so one
 * stroke must stay with one family. SetAveragePos builds point lists of the kind PixelGetAverage
 * reads.
 */
#include "engine/brush/water_color.h"

#include <cstdint>

#include "engine/draw/sample_count.h"
#include "engine/image/pixel_helpers.h"

namespace neet {

namespace {

constexpr int kGridSteps = 16;  // 17 × 17 points

// A point at -0.5 reads pixel 0, not -1, so points just outside the left or top edge still read
// the border pixel.
template <class Tile>
typename Tile::PixelType PixelAt(const Tile* image, const CVector2<double>& p) {
  return image->PixelGet(TruncToInt32(p.x), TruncToInt32(p.y));
}

}  // namespace

void CWaterColor::Initialize32(TBpp32 picked, TBpp32 brush, double amount) {
  base = brush;
  // A transparent pick gives k = 0 and leaves pure brush colour. An opaque pick of red 200 with
  // brush red 100 and amount 0.5 starts at 150.
  const double k = picked.a / 255.0 * amount;
  red = brush.r + (double(picked.r) - brush.r) * k;
  green = brush.g + (double(picked.g) - brush.g) * k;
  blue = brush.b + (double(picked.b) - brush.b) * k;
}

void CWaterColor::Mix32(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill) {
  const TBpp32 s[4] = {s0, s1, s2, s3};
  const int total = s0.a + s1.a + s2.a + s3.a;
  double ar = 0.0, ag = 0.0, ab = 0.0;
  // Without any alpha there is no mean colour. The zeros left in the means do not darken the
  // paint, because strength is then 0 too.
  if (total != 0) {
    for (const TBpp32& p : s) {
      ar += double(p.r) * p.a;
      ag += double(p.g) * p.a;
      ab += double(p.b) * p.a;
    }
    ar /= total;
    ag /= total;
    ab /= total;
  }
  // Two opaque and two transparent samples give total 510, so only half of mix is applied.
  const double strength = mix * (0.25 * total / 255.0);
  red += (ar - red) * strength;
  green += (ag - green) * strength;
  blue += (ab - blue) * strength;
  red += (base.r - red) * refill;
  green += (base.g - green) * refill;
  blue += (base.b - blue) * refill;
}

TBpp32 CWaterColor::Color32() const {
  // The narrowing wraps outside 0..255, so amount, mix and refill must lie in 0..1 to keep the
  // channels in range.
  return TBpp32{uint8_t(int(blue)), uint8_t(int(green)), uint8_t(int(red)), 255};
}

void CWaterColor::Initialize8(TBpp32 picked, TBpp32 brush, double amount) {
  const int ink = 255 - ARGB2Y(brush);
  base = TBpp32{0, 0, uint8_t(ink), 0};
  red = ink + (double(picked.r) - ink) * amount;
}

void CWaterColor::Mix8(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill) {
  const double mean = 0.25 * (s0.r + s1.r + s2.r + s3.r);
  // With paint 100, mean 200 and mix 0.5 this gives 150; a refill of 0.2 toward base 100 then
  // gives 140.
  red += (mean - red) * mix;
  red += (base.r - red) * refill;
}

TBpp8 CWaterColor::Color8() const { return TBpp8(uint8_t(int(red))); }

TBpp32 PixelGetAverage(const CImageTile32* image, const std::vector<CVector2<double>>& points) {
  if (!image || points.empty()) return TBpp32{};
  int64_t alpha = 0, red = 0, green = 0, blue = 0;
  for (const CVector2<double>& p : points) {
    const TBpp32 c = PixelAt(image, p);
    alpha += c.a;
    red += int64_t(c.r) * c.a;
    green += int64_t(c.g) * c.a;
    blue += int64_t(c.b) * c.a;
  }
  // Points that read nothing lower the alpha but not the colour: one opaque pixel of red 200 among
  // four points gives red 200 and alpha 63.
  if (alpha == 0) return TBpp32{};
  const int64_t n = int64_t(points.size());
  return TBpp32{uint8_t(blue / alpha), uint8_t(green / alpha), uint8_t(red / alpha), uint8_t(alpha / n)};
}

TBpp8 PixelGetAverage(const CImageTile8* image, const std::vector<CVector2<double>>& points) {
  if (!image || points.empty()) return TBpp8(0);
  int64_t sum = 0;
  for (const CVector2<double>& p : points) sum += PixelAt(image, p).v;
  return TBpp8(uint8_t(sum / int64_t(points.size())));
}

// Points are added to what the list holds, so a reused list must be cleared first. For x = 100 and
// side 32 the columns run from 84 to 116 in steps of 2.
void SetAveragePos(std::vector<CVector2<double>>& points, double x, double y, double side) {
  points.reserve(points.size() + (kGridSteps + 1) * (kGridSteps + 1));
  const double left = x - 0.5 * side, top = y - 0.5 * side;
  for (int j = 0; j <= kGridSteps; ++j)
    for (int i = 0; i <= kGridSteps; ++i)
      points.emplace_back(left + i * side / kGridSteps, top + j * side / kGridSteps);
}

}  // namespace neet
