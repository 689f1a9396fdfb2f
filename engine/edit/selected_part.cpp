#include "engine/edit/selected_part.h"

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/image/tile_blit.h"

#include <type_traits>

namespace neet {

namespace {

template <class Image>
bool Crop(Image& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep, Image& part) {
  if (!part.Resize(r.w, r.h)) return false;
  CBltInfo<typename Image::PixelType> info;
  info.type = bltCopy;
  // Tiles of the part that could not be made would pass for transparent
  // pixels: no part at all.
  bool lost = false;
  BltTT(&info, part, ofsx - r.x, ofsy - r.y, image, 0, 0, image.Width(), image.Height(), &lost);
  if (lost) return false;
  info.type = keep;
  BltTT(&info, part, -r.x, -r.y, mask, 0, 0, mask.Width(), mask.Height());
  return true;
}

// Only the box's columns of the 256-row slices over its rows are
// composited: a small selection of a large page costs what its area costs.
// Pixels as the whole-width flatten gives them (blit kinds included);
// refused while the edit lock is held elsewhere.
template <class Image>
bool FlattenBox(CMangaEngine& document, const CRasterizeOption& option, const NRECT& r, Image& work,
                ProgressCallback callback) {
  CEventLockScope lock;
  if (!lock.Held()) return false;
  constexpr int kSlice = CMangaEngineRaster::kSliceHeight;
  CImage32 scratch;
  if (!scratch.Resize(r.w, kSlice)) return false;
  CBltInfo<typename Image::PixelType> info;
  info.type = std::is_same_v<typename Image::PixelType, TBpp32> ? bltOr : bltInk;
  const int first = r.y / kSlice;
  const int last = (r.y + r.h - 1) / kSlice;
  for (int i = first; i <= last; ++i) {
    CallbackStep(callback, i - first, last - first + 1);
    document.Raster().RasterizeSlice(&scratch, &option, i, -r.x);
    // A band whose tiles could not be made (out of memory) would leave a
    // hole that looks like transparency: the flatten has failed.
    bool lost = false;
    BltT(&info, work, r.x, i * kSlice, &scratch, 0, 0, r.w, kSlice, &lost);
    if (lost) return false;
  }
  return true;
}

template <class Image>
bool Flatten(CMangaEngine& document, const CRasterizeOption& option, TBltType keep, Image& out,
             ProgressCallback callback) {
  NRECT r;
  CImageTile8* mask = SelectionBox(document, r);
  if (!mask) {
    if (!out.Resize(document.Width(), document.Height())) return false;
    return document.Raster().Rasterize(&out, &option, 0, document.Height(), callback);
  }
  // Tiles that hold only zeros select nothing: no 0 × 0 picture.
  if (r.w <= 0 || r.h <= 0) return false;
  // Canvas-sized, but tiles are made only under the box.
  Image work;
  if (!work.Resize(document.Width(), document.Height())) return false;
  if (!FlattenBox(document, option, r, work, callback)) return false;
  return SelectedPart(work, 0, 0, r, *mask, keep, out);
}

}  // namespace

CImageTile8* SelectionBox(CMangaEngine& document, NRECT& r) {
  CMangaSelect* select = document.ActiveSelect();
  if (!select || select->Mask().AllocatedRect().IsNull()) return nullptr;
  r = select->Mask().AllocatedRectDetail();
  return &select->Mask();
}

bool SelectedPart(CImageTile32& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile32& part) {
  return Crop(image, ofsx, ofsy, r, mask, keep, part);
}

bool SelectedPart(CImageTile8& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile8& part) {
  return Crop(image, ofsx, ofsy, r, mask, keep, part);
}

bool SelectedPart(CImageTile1& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile1& part) {
  return Crop(image, ofsx, ofsy, r, mask, keep, part);
}

bool FlattenSelected(CMangaEngine& document, const CRasterizeOption& option, CImageTile32& out,
                     ProgressCallback callback) {
  return Flatten(document, option, bltEraseAlphaOutside, out, callback);
}

bool FlattenSelected(CMangaEngine& document, const CRasterizeOption& option, CImageTile8& out,
                     ProgressCallback callback) {
  return Flatten(document, option, bltEraseOutside, out, callback);
}

}  // namespace neet
