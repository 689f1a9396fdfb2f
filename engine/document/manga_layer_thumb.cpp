// The small images derived from a layer: thumbnails for the layer panel, the
// navigator image of vector layers, renderings of vector layers, and the
// mipmap level the view draws.
#include "engine/base/arith.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_system.h"
#include "engine/image/stretch.h"

namespace neet {

using layer_detail::StretchedRect;

namespace {

// Stretches the whole source over the whole thumbnail, computing only the
// part that shows the source rectangle (source coordinates).
template <class Dst, class Src, class Stretch>
void StretchPart(Dst* thumb, const Src& source, int x, int y, int w, int h, Stretch stretch) {
  if (!thumb || source.Width() <= 0 || source.Height() <= 0) return;
  const double sx = double(thumb->Width()) / source.Width();
  const double sy = double(thumb->Height()) / source.Height();
  const NRECT r = StretchedRect(x, y, w, h, sx, sy);
  stretch(thumb, &source, r);
}

// The rectangle in the coordinates of mipmap level 2, rounded outward.
NRECT QuarterRect(int x, int y, int w, int h) {
  const int left = IDiv(x, 4), top = IDiv(y, 4);
  const int right = -IDiv(-(x + w), 4), bottom = -IDiv(-(y + h), 4);
  return NRECT(left, top, right - left, bottom - top);
}

// From mipmap level 2 when the thumbnail is smaller than it both ways (a
// quarter of the pixels to read), else from the full image. A level only a
// pixel or two thick has its picture's edge averaged with the empty margin
// below it: a one-pixel strip would show faint.
template <class Dst, class Level, class Full, class FromLevel, class FromFull>
void StretchThumb(Dst* thumb, const Level* level, const Full& full, int x, int y, int w, int h,
                  FromLevel fromLevel, FromFull fromFull) {
  if (!thumb) return;
  if (level && thumb->Width() < level->Width() && thumb->Height() < level->Height()) {
    const NRECT q = QuarterRect(x, y, w, h);
    StretchPart(thumb, *level, q.x, q.y, q.w, q.h, fromLevel);
  } else {
    StretchPart(thumb, full, x, y, w, h, fromFull);
  }
}

}  // namespace

void CMangaLayer::ResizeThumb() {
  const CMangaSystem* system = m_owner ? m_owner->System() : nullptr;
  const int box = system ? system->LayerThumb() : CMangaSystem::kDefaultLayerThumb;
  NRECT fitted;
  FitRect(box, box, Width(), Height(), fitted);
  m_thumb.Resize(fitted.w, fitted.h);
  m_thumb8.Resize(fitted.w, fitted.h);
}

void CMangaLayer::ClearThumb() {
  m_thumb.Fill(TBpp32{});
  m_thumb8.Fill(TBpp8(0));
}

void CMangaLayer::UpdateThumb() { UpdateThumb(&m_thumb, &m_thumb8); }

void CMangaLayer::UpdateThumb(int x, int y, int w, int h) { UpdateThumb(&m_thumb, &m_thumb8, x, y, w, h); }

void CMangaLayer::UpdateThumb(CImage32* image32, CImage8* image8) {
  switch (m_type) {
    case layerTypeVector:
      if (image32) Stretch32(image32, &m_navi, 0, 0, image32->Width(), image32->Height(), stretchAverage, nullptr);
      break;
    case layerTypeFolder:
      break;
    default:
      UpdateThumb(image32, image8, 0, 0, Width(), Height());
      break;
  }
}

void CMangaLayer::UpdateThumb(CImage32* image32, CImage8* image8, int x, int y, int w, int h) {
  auto stretch32 = [](CImage32* dst, const CImageTile32* src, const NRECT& r) {
    Stretch32(dst, src, r.x, r.y, r.w, r.h, stretchAverage, nullptr);
  };
  auto stretch8 = [](CImage8* dst, const CImageTile8* src, const NRECT& r) {
    Stretch8(dst, src, r.x, r.y, r.w, r.h, stretchAverage, nullptr);
  };
  auto stretch1 = [](CImage8* dst, const CImageTile1* src, const NRECT& r) {
    Stretch1to8(dst, src, r.x, r.y, r.w, r.h, stretchAverage, nullptr);
  };
  switch (m_type) {
    case layerTypeText:
      StretchPart(image32, m_image32, x, y, w, h, stretch32);
      break;
    case layerType32:
      StretchThumb(image32, m_mip32.Level(2), m_image32, x, y, w, h, stretch32, stretch32);
      break;
    case layerType8:
      StretchThumb(image8, m_mip8.Level(2), m_image8, x, y, w, h, stretch8, stretch8);
      break;
    case layerType1:
      StretchThumb(image8, m_mip1.Level(2), m_image1, x, y, w, h, stretch8, stretch1);
      break;
    default:
      break;
  }
}

void CMangaLayer::UpdateNavi() { UpdateNavi(&m_navi); }

void CMangaLayer::UpdateNavi(CImage32* image) {
  if (!image) return;
  image->Fill(TBpp32{});
  RenderObjects(image);
  Stretch32(&m_thumb, image, 0, 0, m_thumb.Width(), m_thumb.Height(), stretchAverage, nullptr);
}

void CMangaLayer::UpdateNaviClear() { m_navi.Fill(TBpp32{}); }

CImageTile32* CMangaLayer::Img32View(int level) noexcept {
  if (level < 0 || level > kMipLevels) return nullptr;
  if (ActiveEffect() != layerEffectNone) return m_wcMip.Level(level);
  return m_mip32.Level(level);
}

}  // namespace neet
