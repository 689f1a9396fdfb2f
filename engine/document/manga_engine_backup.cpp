// The backup copies of the active layer and selection within a rectangle:
// taken after an edit commits, and written back when a stroke is cancelled.
#include "engine/document/manga_engine.h"
#include "engine/image/tiled_image.h"

namespace neet {

namespace {

template <class Tiles>
bool SameSize(const Tiles& a, const Tiles& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// The copy takes the tiles of the image the rectangle touches; the whole
// image when the rectangle covers it or when the two differ in size (Sync
// cannot match tiles then, and the copy would stay stale).
template <class Tiles>
void TakeRect(Tiles& copy, const Tiles& image, int x, int y, int w, int h) {
  const bool whole = x <= 0 && y <= 0 && int64_t(x) + w >= image.Width() && int64_t(y) + h >= image.Height();
  if (whole || !SameSize(copy, image)) {
    copy.Copy(image);
    return;
  }
  const NRECT rect(x, y, w, h);
  copy.Sync(image, &rect);
}

// The rectangle of the image written back from the copy; false when the two
// differ in size (the copy does not hold this image) or nothing is left.
template <class Tiles>
bool PutRect(Tiles& image, Tiles& copy, const NRECT& rect) {
  if (!SameSize(copy, image)) return false;
  CBltInfo<typename Tiles::PixelType> info;
  info.type = bltCopy;
  return image.Blt(&info, rect.x, rect.y, copy, rect.x, rect.y, rect.w, rect.h);
}

}  // namespace

void CMangaEngine::UpdateCopy(int x, int y, int w, int h) {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return;
  switch (layer->Type()) {
    case layerType32: TakeRect(LayerCopy32(), layer->Image32(), x, y, w, h); break;
    case layerType8: TakeRect(LayerCopy8(), layer->Image8(), x, y, w, h); break;
    case layerType1: TakeRect(LayerCopy1(), layer->Image1(), x, y, w, h); break;
    default: break;
  }
  BrushColorB().Clear();
  BrushDensityC().Clear();
}

void CMangaEngine::UnsyncCopy() {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr) return;
  switch (layer->Type()) {
    case layerType32: layer->Image32().Copy(LayerCopy32()); break;
    case layerType8: layer->Image8().Copy(LayerCopy8()); break;
    case layerType1: layer->Image1().Copy(LayerCopy1()); break;
    default: return;
  }
  layer->OnUpdate();
}

void CMangaEngine::UnsyncCopy(const NRECT* rect) {
  CMangaLayer* layer = ActiveLayer();
  if (layer == nullptr || rect == nullptr) return;
  bool written = false;
  switch (layer->Type()) {
    case layerType32: written = PutRect(layer->Image32(), LayerCopy32(), *rect); break;
    case layerType8: written = PutRect(layer->Image8(), LayerCopy8(), *rect); break;
    case layerType1: written = PutRect(layer->Image1(), LayerCopy1(), *rect); break;
    default: break;
  }
  if (written) layer->OnUpdate(rect->x, rect->y, rect->w, rect->h);
}

void CMangaEngine::UpdateCopySelect(int x, int y, int w, int h) {
  if (CMangaSelect* select = ActiveSelect()) TakeRect(SelectCopy(), select->Mask(), x, y, w, h);
}

bool CMangaEngine::UnsyncCopySelect(const NRECT* rect) {
  CMangaSelect* select = ActiveSelect();
  if (select == nullptr || rect == nullptr) return false;
  if (!PutRect(select->Mask(), SelectCopy(), *rect)) return false;
  select->OnUpdate(rect->x, rect->y, rect->w, rect->h);
  return true;
}

}  // namespace neet
