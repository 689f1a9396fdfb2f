#include "engine/draw/circle_plain.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/draw/circle_fade.h"
#include "engine/draw/dither_table.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"

namespace neet {

using circle_detail::CircleBox;
using circle_detail::CornerClass;
using circle_detail::TCover;
using circle_detail::TSampleGrid;

template <class TImage, class TPixel>
bool FillCircleAA(TImage* img, double x, double y, double r, const CCircleInfo<TPixel>* info) {
  if (!img || !info) return false;
  TClipFillInfo clip;
  if (!CircleBox(img->Width(), img->Height(), x, y, r, clip)) return false;
  const int64_t cx32 = int64_t(32.0 * x), cy32 = int64_t(32.0 * y);
  const int64_t r32 = int64_t(32.0 * r);
  const int64_t radius32Sq = r32 * r32;
  const bool small = r <= 3.0;
  const TSampleGrid grid = TSampleGrid::Of(*info, x, y, r);
  std::vector<int> fade;
  if (info->fade) fade = CDistanceTable::CreateFadeTable(r, info->alpha, info->fadePower);
  const int64_t fadeCount = int64_t(4.0 * r);
  const int64_t fadeDivisor = radius32Sq / 256;

  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    const int64_t dy32 = 32 * int64_t(row) - cy32;
    const int64_t centreDy = cy32 - (32 * int64_t(row) + 16);
    for (int col = clip.x; col < clip.x + clip.w; ++col) {
      int m = info->alpha;
      if (info->fade) {
        const int64_t dx = cx32 - (32 * int64_t(col) + 16);
        const int64_t d2 = dx * dx + centreDy * centreDy;
        if (d2 >= radius32Sq || fadeDivisor == 0) continue;
        const int64_t index = (d2 / 256) * fadeCount / fadeDivisor;
        if (index < 0 || index >= int64_t(fade.size())) continue;
        m = fade[size_t(index)];
      }
      if (m <= 0) continue;
      if (info->dither) {
        if (DitherTableGet(col, row) > m) continue;
        m = 255;
      }
      TCover cover = TCover::sample;
      if (!small) {
        cover = CornerClass(32 * int64_t(col) - cx32, dy32, 32, radius32Sq, 0);
        if (cover == TCover::none) continue;
      }
      if (cover == TCover::sample) {
        int coverage = grid.Coverage(col, row);
        if (!info->antiAlias) {
          if (coverage < 128) continue;
          coverage = 255;
        }
        m = coverage * m / 255;
        if (m <= 0) continue;
      }
      if (info->blendAlpha)
        img->PixelSetDA(col, row, info->color, uint8_t(m));
      else
        img->PixelSetPA(col, row, info->color, uint8_t(m));
    }
  }
  return true;
}

template <class TImage>
bool FillCircle1(TImage* img, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
  if (!img || !info) return false;
  TClipFillInfo clip;
  if (!CircleBox(img->Width(), img->Height(), x, y, r, clip)) return false;
  const int64_t cx8 = int64_t(8.0 * x), cy8 = int64_t(8.0 * y);
  const int64_t r8 = int64_t(8.0 * r);
  const int64_t inner8 = r - 2.0 > 0.0 ? int64_t(8.0 * (r - 2.0)) : 0;
  const bool small = r <= 3.0;
  const TSampleGrid grid = TSampleGrid::Of(*info, x, y, r);
  const TBpp1 bit(info->color.v & 1);
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    for (int col = clip.x; col < clip.x + clip.w; ++col) {
      TCover cover = TCover::sample;
      if (!small) cover = CornerClass(8 * int64_t(col) - cx8, 8 * int64_t(row) - cy8, 8, r8 * r8, inner8 * inner8);
      if (cover == TCover::none) continue;
      if (cover == TCover::sample && grid.Coverage(col, row) < 128) continue;
      img->PixelSet(col, row, bit);
    }
  }
  return true;
}

template bool FillCircleAA<CImage32, TBpp32>(CImage32*, double, double, double, const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImageViewWin32, TBpp32>(CImageViewWin32*, double, double, double,
                                                    const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImage8, TBpp8>(CImage8*, double, double, double, const CCircleInfo<TBpp8>*);
template bool FillCircle1<CImage1>(CImage1*, double, double, double, const CCircleInfo<TBpp1>*);

}  // namespace neet
