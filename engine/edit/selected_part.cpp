#include "engine/edit/selected_part.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

template <class Image>
bool Crop(Image& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep, Image& part) {
  if (!part.Resize(r.w, r.h)) return false;
  CBltInfo<typename Image::PixelType> info;
  info.type = bltCopy;
  BltTT(&info, part, ofsx - r.x, ofsy - r.y, image, 0, 0, image.Width(), image.Height());
  info.type = keep;
  BltTT(&info, part, -r.x, -r.y, mask, 0, 0, mask.Width(), mask.Height());
  return true;
}

template <class Image>
bool Flatten(CMangaEngine& document, const CRasterizeOption& option, TBltType keep, Image& out,
             ProgressCallback callback) {
  CMangaEngineRaster& raster = document.Raster();
  NRECT r;
  CImageTile8* mask = SelectionBox(document, r);
  if (!mask) {
    if (!out.Resize(document.Width(), document.Height())) return false;
    return raster.Rasterize(&out, &option, 0, document.Height(), callback);
  }
  // Tiles that hold only zeros select nothing: no 0 × 0 picture.
  if (r.w <= 0 || r.h <= 0) return false;
  // Canvas-sized, but tiles are made only in the rows flattened.
  Image work;
  if (!work.Resize(document.Width(), document.Height())) return false;
  if (!raster.Rasterize(&work, &option, r.y, r.h, callback)) return false;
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
