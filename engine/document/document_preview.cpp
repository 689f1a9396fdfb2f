/*
 * Draws the document at a reduced scale from images the layers already keep in reduced form.
 * DrawPreviewWindow walks the layers in index order, draws each into the destination or clip
 * buffer its role calls for, and merges the clip before going on. The thumbnail functions choose a
 * power-of-two scale, prepare the navigator images of vector layers, render at that scale and
 * average the result to the requested size. They use the document as workspace, so vector
 * navigator images keep the size of the last thumbnail.
 */
#include "engine/document/document_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/image/stretch.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// The reduced level a scale reads and whether the level shows it exactly.
struct TPreviewLevel {
  int level = 0;
  bool exact = false;
};

// Picks the level at or just above the scale's size, so detail is not lost: 0.3 is above 1/4 and
// gives level 1, while 0.25 gives level 2. Scales above 0.5 use level 0, and level 6 serves
// everything from 1/64 down.
TPreviewLevel PreviewLevel(double scale) {
  TPreviewLevel out;
  if (scale <= 0.5) {
    out.level = 6;
    for (int k = 1; k <= 6; ++k)
      if (scale > std::ldexp(1.0, -(k + 1))) {
        out.level = k;
        break;
      }
  }
  // Dividing by a power of two does not round here, so the comparison is reliable: 0.25 yields 1,
  // while 0.3 yields 0.6.
  out.exact = scale / std::ldexp(1.0, -out.level) == 1.0;
  return out;
}

template <class Tiles>
void DrawLevel(const CBltInfo<TBpp32>& setting, CImage32* target, int x, int y, Tiles* tiles) {
  if (tiles == nullptr) return;
  // The blit takes a non-const pointer, so it gets a copy; the caller uses the same setting again
  // for the layer's materials.
  CBltInfo<TBpp32> info = setting;
  BltP(&info, target, x, y, *tiles, 0, 0, tiles->Width(), tiles->Height());
}

// The canvas preview scale for a navigator of width w (1/32 to 1): 1/16 when
// w passes a 32nd of the canvas, else 1/32, doubled while w still passes the
// scaled width, at most four times.
double PreviewScaleFor(int w, int canvasWidth) {
  // For a canvas 3200 wide and w = 300 the scale starts at 1/16 (200 pixels) and doubles once to
  // 1/8 (400 pixels). Four doublings from 1/16 reach 1, so the canvas is never enlarged. The
  // result stays a power of two, which DrawPreviewWindow needs for an exact level.
  double scale = w > canvasWidth / 32.0 ? 1.0 / 16 : 1.0 / 32;
  for (int k = 0; k < 4 && w > scale * canvasWidth; ++k) scale *= 2;
  return scale;
}

}  // namespace

void DrawPreview(CMangaEngine& document, CImage32* target, double scale, TBpp32 background) {
  DrawPreviewWindow(document, target, scale, background, 0, 0);
}

void DrawPreviewWindow(CMangaEngine& document, CImage32* target, double scale, TBpp32 background, int originX,
                       int originY) {
  // Written as a negation so that a NaN scale is rejected too.
  if (target == nullptr || target->Width() < 1 || target->Height() < 1 || !(scale > 0)) return;
  const int w = target->Width();
  const int h = target->Height();
  const bool checker = document.CheckerBG();
  // With the checker on, the layers are composed on a transparent target and the background is
  // merged in after the last one.
  target->Fill(checker ? TBpp32{} : background);
  document.InitFirstFolder(-1);
  const TPreviewLevel level = PreviewLevel(scale);
  const CMangaEngineAnimation& animation = document.Animation();

  for (int i = 0; i < document.LayerNum(); ++i) {
    CMangaLayer* layer = document.LayerAt(i);
    const TLayerRole role = LayerRole(document, i);
    if (role.skip) continue;
    bool visible = role.visible;

    CImage32* destination = PassDestination(document, role, target, w, h, 0);
    if (destination == nullptr) continue;
    CImage32* clip = PassClipBuffer(document, i, role, w, h, 0);
    // This turns off only the layer's own pixels; a hidden layer still reaches PassMergeClip
    // below.
    if (animation.On() && !animation.LayerVisible(i)) visible = false;

    int ox = layer->OffsetX();
    int oy = layer->OffsetY();
    if (layer->Type() == layerTypeText) {
      ox += layer->TextOffsetX();
      oy += layer->TextOffsetY();
    }
    // Floor keeps negative offsets from moving toward zero: -3 at scale 0.5 lands on -2, not -1.
    // The origin is subtracted after rounding, so a window places layers on the same pixels as the
    // whole preview would.
    const int px = int(std::floor(ox * scale)) - originX;
    const int py = int(std::floor(oy * scale)) - originY;

    // Masks too at the folded opacity, as the flattening draws them.
    const CBltInfo<TBpp32> setting = LayerSetting(*layer, role.mode, role.opacity, layer->Color());
    CImage32* out = role.mode == drawModeNormal ? destination : clip;

    if (visible && out != nullptr) {
      // Stored pixels are drawn only at their own size, so callers pass a power of two from 1/64
      // to 1. Vector layers and folders have images made for the current scale and do not depend
      // on this test.
      if (level.exact) {
        switch (layer->Type()) {
          case layerType32:
          case layerTypeText: DrawLevel(setting, out, px, py, layer->Img32View(level.level)); break;
          case layerType8:
            DrawLevel(setting, out, px, py, level.level == 0 ? &layer->Image8() : layer->Mip8().Level(level.level));
            break;
          case layerType1:
            if (scale > 0.5)
              DrawLevel(setting, out, px, py, &layer->Image1());
            else
              DrawLevel(setting, out, px, py, layer->Mip1().Level(level.level));
            break;
          default: break;
        }
        if (layer->Materials().Exists())
          DrawLevel(setting, out, -originX, -originY, layer->Materials().Level(level.level));
      }
      // The navigator image must already be sized and drawn for this scale, as SizeVectorNavi does
      // for the thumbnails.
      if (layer->Type() == layerTypeVector) {
        CBltInfo<TBpp32> info = setting;
        BltPP(&info, out, px, py, &layer->NaviImage(), 0, 0, layer->NaviImage().Width(), layer->NaviImage().Height());
      }
      // The folder's buffer is already in window coordinates, so it goes to 0, 0; adding px and py
      // would shift its content twice.
      if (layer->Type() == layerTypeFolder && !layer->FirstFolder(0)) {
        CBltInfo<TBpp32> info = setting;
        BltPP(&info, out, 0, 0, layer->FolderBuffer(0), 0, 0, w, h);
      }
    }

    PassMergeClip(document, role, destination, 0);
  }
  if (checker) target->MergeColor(background);
}

namespace {

// Vector layers are drawn from navigator images of the scaled document size.
void SizeVectorNavi(CMangaEngine& document, int pw, int ph) {
  for (int i = 0; i < document.LayerNum(); ++i) {
    CMangaLayer* layer = document.LayerAt(i);
    if (!layer->TypeVector()) continue;
    layer->NaviImage().Resize(pw, ph);
    layer->UpdateNavi();
  }
}

bool HasVectorLayer(CMangaEngine& document) {
  for (int i = 0; i < document.LayerNum(); ++i)
    if (document.LayerAt(i)->TypeVector()) return true;
  return false;
}

TBpp32 ThumbnailBackground(const CMangaEngine& document) {
  return document.CheckerBG() ? Bpp32(0xffffffffu) : document.BGColor();
}

}  // namespace

void DrawThumbnail(CMangaEngine& document, CImage32* target) {
  if (target == nullptr || target->Width() < 1 || target->Height() < 1) return;
  const TBpp32 background = ThumbnailBackground(document);
  // The navigator image is replaced during the drawing and put back at the end, so any new exit
  // added in between must restore it as well. The canvas preview and the preview scale keep their
  // new values.
  const CImage32 navigator = document.NaviPreview();

  // The preview buffers sized for a navigator of the target's size.
  const int tw = target->Width();
  const int th = target->Height();
  document.NaviPreview().Resize(tw, th);
  const double scale = PreviewScaleFor(tw, document.Width());
  CImage32& preview = document.CanvasPreview();
  // A canvas 20 pixels wide at 1/32 would truncate to 0, hence the minimum of 1.
  const int pw = std::max(1, int(document.Width() * scale));
  const int ph = std::max(1, int(document.Height() * scale));
  preview.Resize(pw, ph);
  document.SetPreviewScale(scale);
  SizeVectorNavi(document, pw, ph);

  // The sizes show whether the resize worked. If it did not, the target keeps its content and the
  // navigator image is still restored.
  if (preview.Width() == pw && preview.Height() == ph) {
    DrawPreview(document, &preview, scale, background);
    Stretch32(target, &preview, 0, 0, tw, th, stretchAverage, nullptr);
  }
  document.NaviPreview() = navigator;
}

// Draws the part of a fullWidth × fullHeight thumbnail that starts at (x, y), rendering only the
// pixels this part needs. Unlike DrawThumbnail it works in a local image and leaves the document's
// canvas preview and preview scale alone.
void DrawThumbnailWindow(CMangaEngine& document, CImage32* target, int fullWidth, int fullHeight, int x, int y) {
  if (target == nullptr || target->Width() < 1 || target->Height() < 1 || fullWidth < 1 || fullHeight < 1) return;
  const int tw = target->Width();
  const int th = target->Height();
  double scale = PreviewScaleFor(fullWidth, document.Width());
  // Navigator images span the whole scaled document: keep them modest.
  constexpr double kMaxVectorPixels = 4096.0 * 4096.0;
  // A 16384 × 8192 canvas at scale 1 is halved twice, to 4096 × 2048. Halving keeps the scale a
  // power of two, and the stop at 1/64 keeps it within the six reduced levels.
  if (HasVectorLayer(document))
    while (scale > 1.0 / 64 && double(document.Width()) * scale * document.Height() * scale > kMaxVectorPixels)
      scale /= 2;
  // Scaled document pixels per thumbnail pixel; the window covers the
  // target's part of the thumbnail.
  const double kx = scale * document.Width() / fullWidth;
  // Rounding outward includes source pixels the target touches only partly. With kx = 1.25, x = 40
  // and a target 80 wide, the window spans 50 to 150.
  const double ky = scale * document.Height() / fullHeight;
  const int x0 = int(std::floor(x * kx));
  const int y0 = int(std::floor(y * ky));
  const int x1 = int(std::ceil((double(x) + tw) * kx));
  const int y1 = int(std::ceil((double(y) + th) * ky));
  CImage32 window;
  if (!window.Resize(std::max(1, x1 - x0), std::max(1, y1 - y0))) return;
  // Vector images cover the whole scaled document even for a small window, because they are placed
  // by the same offset and origin as other layers.
  if (HasVectorLayer(document))
    SizeVectorNavi(document, std::max(1, int(document.Width() * scale)), std::max(1, int(document.Height() * scale)));
  DrawPreviewWindow(document, &window, scale, ThumbnailBackground(document), x0, y0);
  Stretch32(target, &window, 0, 0, tw, th, stretchAverage, nullptr);
}

}  // namespace neet
