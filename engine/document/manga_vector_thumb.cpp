// The small picture of a vector object for the object list: at most
// 40 × 40 with the object's proportions. Image and text objects show their
// content image scaled down (8- and 1-bit content in thumb8); a comic page
// template shows a page icon; every other kind is rendered with a margin of
// an eighth of its size on a transparent background.
#include <algorithm>

#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/draw/line_draw.h"
#include "engine/image/stretch.h"

namespace neet {

namespace {

constexpr TBpp32 kIconInk = Bpp32(0xff000000u);
constexpr uint8_t kIconOpacity = 64;
// Sides of a page icon: the short side of a page, the long side of a spread.
constexpr int kPageShortSide = 28;

// A rectangle of one-pixel lines from (x0, y0) to (x1, y1), ends included;
// the sides stop a pixel short of the top and bottom lines so that no pixel
// is blended twice.
void IconRect(CImage32* image, int x0, int y0, int x1, int y1) {
  DrawLine(image, x0, y0, x1, y0, kIconInk, kIconOpacity);
  DrawLine(image, x0, y1, x1, y1, kIconInk, kIconOpacity);
  DrawLine(image, x0, y0 + 1.0, x0, y1 - 1.0, kIconInk, kIconOpacity);
  DrawLine(image, x1, y0 + 1.0, x1, y1 - 1.0, kIconInk, kIconOpacity);
}

void PageIcon(CImage32* image, bool spread) {
  const int w = image->Width(), h = image->Height();
  image->Fill(Bpp32(0xffffffffu));
  if (!spread) {
    IconRect(image, 4, 4, w < 10 ? 5 : w - 5, h < 10 ? 5 : h - 5);
    IconRect(image, 8, 8, w < 18 ? 9 : w - 9, h < 18 ? 9 : h - 9);
    return;
  }
  const int m = w / 2;
  const int outerB = h < 8 ? 4 : h - 4, innerB = h < 14 ? 7 : h - 7;
  IconRect(image, 3, 3, std::max(1, m - 7) + 3, outerB);
  IconRect(image, 6, 6, std::max(7, m - 7), innerB);
  IconRect(image, m + 3, 3, m + std::max(1, m - 7) + 3, outerB);
  IconRect(image, m + 6, 6, m + std::max(1, m - 13) + 6, innerB);
  DrawLine(image, m, 0.0, m, h - 1.0, kIconInk, kIconOpacity);
}

}  // namespace

int CMangaVector::ThumbBpp() const {
  const bool content = prop.type == vectorTypeImage || prop.type == vectorTypeText;
  return content && (bpp == 8 || bpp == 1) ? 8 : 32;
}

void CMangaVector::ResizeThumb() {
  int w = kThumbSide, h = kThumbSide;
  NRECT fit;
  if (prop.type == vectorTypeComic) {
    (prop.open ? h : w) = kPageShortSide;
  } else if (prop.type == vectorTypeImage || prop.type == vectorTypeText) {
    if (ContentWidth() > 0 && ContentHeight() > 0) {
      FitRect(kThumbSide, kThumbSide, ContentWidth(), ContentHeight(), fit);
      w = fit.w;
      h = fit.h;
    }
  } else {
    const NRECT r = RegionRect();
    FitRect(kThumbSide, kThumbSide, r.w, r.h, fit);
    w = fit.w;
    h = fit.h;
  }
  // A sliver keeps one pixel.
  w = std::clamp(w, 1, kThumbSide);
  h = std::clamp(h, 1, kThumbSide);
  thumb32.Resize(w, h);
  thumb32.Fill(Bpp32(0xffffffffu));
  thumb8.Resize(w, h);
  thumb8.Fill(TBpp8(0));
}

bool CMangaVector::UpdateThumb(CImage32* thumb, CImage8* thumb8Out) {
  if (!thumb || !thumb8Out) return false;
  if (prop.type == vectorTypeComic) {
    PageIcon(thumb, prop.open);
    return true;
  }
  if (prop.type == vectorTypeImage || prop.type == vectorTypeText) {
    switch (bpp) {
      case 32:
        return Stretch32(thumb, &image32, 0, 0, thumb->Width(), thumb->Height(), stretchAverage, nullptr);
      case 8:
        return Stretch8(thumb8Out, &image8, 0, 0, thumb8Out->Width(), thumb8Out->Height(), stretchAverage, nullptr);
      case 1:
        return Stretch1to8(thumb8Out, &image1, 0, 0, thumb8Out->Width(), thumb8Out->Height(), stretchAverage,
                           nullptr);
      default:
        return false;
    }
  }
  const NRECT r = RegionRect();
  if (r.w <= 0 || r.h <= 0) return false;
  // The margin, in doubles: regions read from files may span the int range.
  const double mx = prop.type == vectorType3D ? 0 : r.w / 8, my = prop.type == vectorType3D ? 0 : r.h / 8;
  thumb->Fill(TBpp32{});
  CRenderVectorInfo info;
  info.scaleX = thumb->Width() / (r.w + 2 * mx);
  info.scaleY = thumb->Height() / (r.h + 2 * my);
  info.originX = -(r.x - mx) * info.scaleX;
  info.originY = -(r.y - my) * info.scaleY;
  info.aaMode = 1;
  return RenderObject(thumb, &info);
}

}  // namespace neet
