/*
 * Draws reduced pictures of a document or of one layer. GetViewCache halves a scale until the
 * document fits the box, resizes the document's own preview buffers to match, has DrawPreview
 * compose the target from them, and then puts the navigator picture back. DisplayLayerPreview
 * works on the view's cache instead: it copies the view image there, chooses one source picture by
 * layer type, blits it centred with a frame, and pushes the cache to the display. The view image
 * itself is only read.
 */
#include "engine/view/view_preview.h"

#include <algorithm>

#include "engine/base/arith.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/blt_info.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// Reduced levels a layer picture may come from (0 is full size).
constexpr int kPreviewLevels = 6;

// Sizes the document's preview buffers for a w × h picture at `scale`:
// the navigator and canvas previews, and every vector layer's navigator
// image re-rendered at that size (the preview draws vector layers from it).
void ResizePreview(CMangaEngine& document, int w, int h, double scale) {
  document.NaviPreview().Resize(w, h);
  document.CanvasPreview().Resize(w, h);
  document.SetPreviewScale(scale);
  for (int i = 0; i < document.LayerNum(); ++i) {
    CMangaLayer* layer = document.LayerAt(i);
    if (!layer || !layer->TypeVector()) continue;
    layer->NaviImage().Resize(w, h);
    layer->UpdateNavi();
  }
}

// Reverses each row in place over Width() pixels only, so any padding at the end of a row stays
// where it is.
void MirrorRows(CImage32& image) {
  for (int y = 0; y < image.Height(); ++y) {
    TBpp32* row = image.PixelAddressNC(0, y);
    std::reverse(row, row + image.Width());
  }
}

// A picture of one layer for the hover preview: a tiled level blitted by
// Blit, or a rendered image of the vector objects.
struct LayerPicture {
  // At most one pointer below is set, and w and h stay 0 when none is. The pointers are borrowed
  // from the layer or from a local image, so the struct must not outlive either.
  int w = 0;
  int h = 0;
  const CImage32* plain = nullptr;
  CImageTile32* tiles32 = nullptr;
  CImageTile8* tiles8 = nullptr;
  CImageTile1* tiles1 = nullptr;
};

// Strictly smaller on both axes: an 800 pixel wide level does not fit an 800 pixel wide canvas.
// Null never fits.
template <class Tiles>
bool Fits(const Tiles* tiles, int cw, int ch) {
  return tiles && tiles->Width() < cw && tiles->Height() < ch;
}

// The first of level 0 … 6 that fits; null when a missing level comes
// first or none fits.
template <class Mip, class Tiles>
Tiles* FirstFitting(Tiles* full, const Mip& mip, int cw, int ch) {
  // A null full size is allowed and simply starts the search at level 1.
  if (Fits(full, cw, ch)) return full;
  for (int k = 1; k <= kPreviewLevels; ++k) {
    Tiles* level = mip.Level(k);
    if (!level) return nullptr;
    if (Fits(level, cw, ch)) return level;
  }
  return nullptr;
}

// Image rectangle outline at opacity a, `inset` pixels inside (x, y, w, h).
void Frame(CImage32* image, int x, int y, int w, int h, int inset, TBpp32 colour, uint8_t a) {
  x += inset;
  y += inset;
  w -= 2 * inset;
  h -= 2 * inset;
  if (w < 1 || h < 1) return;
  // The horizontal lines own the corners and the vertical ones run from y + 1 to y + h - 2, so no
  // pixel is blended twice at opacity a. The height and width tests keep one-pixel shapes from
  // being drawn over themselves.
  image->DrawXLine(x, x + w - 1, y, colour, a);
  if (h > 1) image->DrawXLine(x, x + w - 1, y + h - 1, colour, a);
  if (h > 2) {
    image->DrawYLine(x, y + 1, y + h - 2, colour, a);
    if (w > 1) image->DrawYLine(x + w - 1, y + 1, y + h - 2, colour, a);
  }
}

}  // namespace

void GetViewCache(CMangaView* view, CImage32* target, int bw, int bh, double* scale) {
  double s = 1.0;
  // Written before the checks, so the caller has a valid scale on an early return too.
  if (scale) *scale = s;
  if (!view || !view->engine || !target) return;
  // A collapsed box never fits a document: nothing to draw.
  if (bw < 1 || bh < 1) return;
  CMangaEngine& document = *view->engine;
  const int W = document.Width();
  const int H = document.Height();
  while (W * s > bw || H * s > bh) s *= 0.5;
  // A 3000 × 2000 document in an 800 × 800 box goes from 1 to 0.5 to 0.25, which gives a 750 × 500
  // picture.
  if (scale) *scale = s;
  const int tw = TruncToInt32(W * s);
  const int th = TruncToInt32(H * s);
  if (tw < 2 || th < 2) return;

  // This has to be a copy taken first, since ResizePreview resizes that same buffer. It is put
  // back even if the target cannot be resized.
  const CImage32 navigator = document.NaviPreview();
  ResizePreview(document, tw, th, s);
  if (target->Resize(tw, th)) {
    const TBpp32 background = document.CheckerBG() ? Bpp32(0xfff0f0f0) : Bpp32(0xffffffff);
    DrawPreview(document, target, s, background);
    // DrawPreview is given the document and not the view, so the mirror is applied to the finished
    // pixels.
    if (view->info->UseMirror()) MirrorRows(*target);
  }
  document.NaviPreview() = navigator;
}

void DisplayLayerPreview(platform::ImageDisplay* hwnd, CMangaView* view, int index) {
  if (!view) return;
  CImageViewWin32* cache = view->viewCache.get();
  // Starting from a fresh copy removes the layer picture drawn by an earlier call.
  cache->Copy(*view->viewImage);
  CMangaEngine* document = view->engine;
  CMangaLayer* layer = document ? document->LayerAt(index) : nullptr;
  if (!layer) return;

  const int cw = cache->Width();
  const int ch = cache->Height();
  LayerPicture picture;
  // Declared outside the switch because picture.plain points to it until the blit below.
  CImage32 rendered;
  switch (layer->Type()) {
    case layerType32:
      picture.tiles32 = FirstFitting(&layer->Image32(), layer->Mip32(), cw, ch);
      break;
    case layerType8:
      picture.tiles8 = FirstFitting(&layer->Image8(), layer->Mip8(), cw, ch);
      break;
    case layerType1:
      // Full size is a 1-bit image but the reduced levels are 8-bit, so the two are tried
      // separately. The typed null makes FirstFitting begin at level 1.
      if (Fits(&layer->Image1(), cw, ch))
        picture.tiles1 = &layer->Image1();
      else
        picture.tiles8 = FirstFitting(static_cast<CImageTile8*>(nullptr), layer->Mip1(), cw, ch);
      break;
    case layerTypeVector: {
      NRECT fit;
      FitRect(TruncToInt32(0.7 * cw), TruncToInt32(0.7 * ch), document->Width(), document->Height(), fit);
      if (fit.w >= 1 && fit.h >= 1 && rendered.Resize(fit.w, fit.h)) {
        // Cleared to transparent so that the white panel shows wherever no object is drawn.
        rendered.Fill(TBpp32{});
        layer->RenderObjects(&rendered);
        picture.plain = &rendered;
      }
      break;
    }
    default:
      break;
  }
  if (picture.tiles32) {
    picture.w = picture.tiles32->Width();
    picture.h = picture.tiles32->Height();
  } else if (picture.tiles8) {
    picture.w = picture.tiles8->Width();
    picture.h = picture.tiles8->Height();
  } else if (picture.tiles1) {
    picture.w = picture.tiles1->Width();
    picture.h = picture.tiles1->Height();
  } else if (picture.plain) {
    picture.w = picture.plain->Width();
    picture.h = picture.plain->Height();
  }

  // Layer types without a picture, and layers with no fitting level, skip this block, and the
  // plain canvas copy is pushed.
  if (picture.w > 0 && picture.h > 0) {
    const int x = cw / 2 - picture.w / 2;
    const int y = ch / 2 - picture.h / 2;
    cache->Fill(x, y, picture.w, picture.h, Bpp32(0xffffffff), 240);
    CBltInfo<TBpp32> blend;
    blend.type = bltNormal;
    blend.alpha = 255;
    blend.colour = Bpp32(0xff000000);
    if (picture.tiles32) BltP(&blend, cache, x, y, *picture.tiles32, 0, 0, picture.w, picture.h);
    if (picture.tiles8) BltP(&blend, cache, x, y, *picture.tiles8, 0, 0, picture.w, picture.h);
    if (picture.tiles1) BltP(&blend, cache, x, y, *picture.tiles1, 0, 0, picture.w, picture.h);
    if (picture.plain) cache->Blt(&blend, x, y, picture.plain);
    Frame(cache, x, y, picture.w, picture.h, 0, Bpp32(0xff000000), 192);
    // Insets 1 and 2 place the red outlines just inside the dark one, so the three never overlap.
    if (index == document->ActiveIndex()) {
      Frame(cache, x, y, picture.w, picture.h, 1, Bpp32(0xffff0000), 96);
      Frame(cache, x, y, picture.w, picture.h, 2, Bpp32(0xffff0000), 96);
    }
  }
  view->PushDisplay(hwnd, cache);
}

}  // namespace neet
