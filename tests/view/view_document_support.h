#pragma once
// A document mixing every layer kind the canvas composites, every blend
// mode, folders (pass-through and hidden), a clipping group with masks of
// both types, and a view bound to it.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/image/image32.h"
#include "engine/view/manga_view.h"
#include "tests/document/flatten_support.h"

namespace neet::testing_view {

using testing_flatten::Append;

using testing_flatten::Pattern;

inline void PaintPattern(CMangaLayer* layer, int x0, int y0, int x1, int y1, uint32_t seed, uint32_t orMask = 0) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) layer->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, seed) | orMask));
}

// The mixed stack on a w × h canvas (ids are unique; the stack is built
// bottom first).
inline void BuildViewStack(CMangaEngine& doc, int w, int h) {
  ASSERT_TRUE(doc.Initialize(w, h));
  CMangaLayer* base = Append(doc, layerType32, 1);
  PaintPattern(base, 0, 0, w, h, 1);

  // One layer per blend mode, each over a band of its own.
  const TLayerMode modes[] = {layerModeNormal,  layerModeMul,   layerModeAdd,  layerModeInverse,
                              layerModeOverlay, layerModeScreen, layerModeLight, layerModeDark,
                              layerModeDiff,    layerModeDodge,  layerModeBurn};
  int id = 100;
  int band = 0;
  for (TLayerMode mode : modes) {
    CMangaLayer* layer = Append(doc, layerType32, id++);
    layer->SetMode(mode);
    layer->SetAlpha(uint8_t(150 + band * 9));
    const int y0 = band * h / 11;
    PaintPattern(layer, band * 7, y0, w, y0 + h / 11 + 8, uint32_t(id));
    ++band;
  }

  testing_flatten::AppendGreyAndBits(doc, w, h, 2, 3);
  CMangaLayer* tone = Append(doc, layerType8, 8);
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < w; ++x) tone->Image8().PixelSet(x, y, TBpp8(uint8_t(x / 2 + y / 3)));
  tone->SetHalftone(halftoneCircle, 60, true);
  tone->UpdateHalftone();
  ASSERT_GT(tone->Image1().TileCount(), 0);  // the tone is drawn from its dots

  // A top-level clipping group: base, a clipped layer, masks of both types.
  CMangaLayer* groupBase = Append(doc, layerType32, 4);
  PaintPattern(groupBase, 20, 20, w - 30, h - 20, 2, 0xff000000u);
  groupBase->SetAlpha(220);
  CMangaLayer* clipped = Append(doc, layerType32, 5);
  clipped->SetClipping(true);
  clipped->SetMode(layerModeScreen);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 2) clipped->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 3)));
  CMangaLayer* mask0 = Append(doc, layerType8, 6);
  mask0->SetMasking(true);
  for (int y = 40; y < 70; ++y)
    for (int x = 0; x < w; ++x) mask0->Image8().PixelSet(x, y, TBpp8(uint8_t(x * 3)));
  CMangaLayer* mask1 = Append(doc, layerType8, 7);
  mask1->SetMasking(true);
  mask1->SetMaskingType(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w - 50; ++x) mask1->Image8().PixelSet(x, y, TBpp8(uint8_t(255 - (y & 0x7f))));

  // A pass-through folder at 128 holding a clipping group of its own.
  CMangaLayer* inner = Append(doc, layerType32, 21, 20);
  PaintPattern(inner, 0, 100, w, h, 4);
  CMangaLayer* innerClip = Append(doc, layerType32, 22, 20);
  innerClip->SetClipping(true);
  innerClip->SetMode(layerModeDiff);
  PaintPattern(innerClip, 0, 0, w, h, 5);
  CMangaLayer* through = Append(doc, layerTypeFolder, 20);
  through->SetMode(layerModeThrough);
  through->SetAlpha(128);

  // A normal folder with a layer, and a hidden one.
  CMangaLayer* inFolder = Append(doc, layerType32, 31, 30);
  PaintPattern(inFolder, 50, 0, w, 120, 6);
  CMangaLayer* folder = Append(doc, layerTypeFolder, 30);
  folder->SetMode(layerModeOverlay);
  folder->SetAlpha(170);
  CMangaLayer* hiddenChild = Append(doc, layerType32, 41, 40);
  PaintPattern(hiddenChild, 0, 0, w, h, 7, 0xff000000u);
  CMangaLayer* hidden = Append(doc, layerTypeFolder, 40);
  hidden->SetVisible(false);

  CImage32 picture(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.PixelSet(x, y, Bpp32(0x80ffff00u + uint32_t(x)));
  COverlayImage* overlay = doc.Overlay().AddOverlay(&picture);
  ASSERT_NE(overlay, nullptr);
  overlay->SetOfs(w - 30, h - 20);
  for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
}

// Index of the first differing pixel, −1 when equal, −2 for other sizes.
inline long FirstDifference(const CImage32& a, const CImage32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -2;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGetNC(x, y) != b.PixelGetNC(x, y)) return long(y) * a.Width() + x;
  return -1;
}

// The part (x, y, w, h) of an image.
inline CImage32 Crop(const CImage32& image, int x, int y, int w, int h) {
  CImage32 out(w, h);
  out.Blt(-x, -y, &image);
  return out;
}

}  // namespace neet::testing_view
