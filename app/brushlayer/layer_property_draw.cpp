/*
 * Computes the pictures, label texts and click mapping of the layer property dialog from the
 * values passed in, keeping no state between calls. BuildThumb sizes its image through ThumbSize,
 * DrawPreview centres that image over the checkerboard and reports its corner, and
 * PreviewToDocument needs the same corner and size to turn a click back into a document point. A
 * thumbnail rebuilt at another size therefore needs DrawPreview again before clicks are mapped.
 */
#include "app/brushlayer/layer_property_draw.h"

#include <algorithm>

#include "engine/base/arith.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/tile_blit.h"
#include "engine/panels/panel_frame.h"

namespace layer_property {

namespace {

const neet::TBpp32 kWhite = neet::Bpp32(0xffffffffu);
const neet::TBpp32 kBlack = neet::Bpp32(0xff000000u);
const neet::TBpp32 kRed = neet::Bpp32(0xffff0000u);
const neet::TBpp32 kCheckerDark = neet::Bpp32(0xffe0e0e0u);
constexpr int kCheckerCell = 6;

void FillChecker(neet::CImage32& image) {
  neet::FillPanelChecker(&image, 0, 0, image.Width(), image.Height(), kCheckerCell, kWhite, kCheckerDark);
}

}  // namespace

void ThumbSize(int layerWidth, int layerHeight, int* width, int* height) {
  // A layer side of 0 counts as 1 here, so the fit never works with an empty aspect.
  neet::NRECT fit;
  neet::FitRect(kPreviewWidth, kPreviewHeight, std::max(layerWidth, 1), std::max(layerHeight, 1), fit);
  *width = std::clamp(fit.w, 1, kPreviewWidth);
  *height = std::clamp(fit.h, 1, kPreviewHeight);
}

void BuildThumb(neet::CMangaLayer* layer, int canvasWidth, int canvasHeight, neet::CImage32& thumb) {
  int w = 1, h = 1;
  ThumbSize(layer->Width(), layer->Height(), &w, &h);
  thumb.Resize(w, h);
  switch (layer->Type()) {
    case neet::layerType1:
    case neet::layerType8: {
      neet::CImage8 grey(w, h);
      layer->UpdateThumb(nullptr, &grey);
      // The grey thumbnail serves as the blit's mask: black lands in proportion to coverage, and
      // the white fill shows where there is none.
      thumb.Fill(kWhite);
      neet::CBltInfo<neet::TBpp32> info;
      info.type = neet::bltNormal;
      info.colour = kBlack;
      neet::BltPP(&info, &thumb, 0, 0, &grey, 0, 0, w, h);
      break;
    }
    case neet::layerTypeFolder:
      thumb.Fill(kWhite);
      break;
    default: {
      neet::CImage32 colour(w, h);
      colour.Fill(neet::TBpp32{});
      layer->UpdateThumb(&colour, nullptr);
      thumb.Copy(colour);
      break;
    }
  }

  const int lw = std::max(layer->Width(), 1), lh = std::max(layer->Height(), 1);
  if (layer->OffsetX() == 0 && layer->OffsetY() == 0 && lw == canvasWidth && lh == canvasHeight) return;
  // Layer to thumbnail scale. The canvas origin lies at minus the offset in layer coordinates: a
  // 398 × 432 layer at offset (-20, 40) has a 199 × 216 thumbnail, so the scale is 0.5 and the
  // frame starts at (10, -20).
  const double sx = double(w) / lw, sy = double(h) / lh;
  // Far outside the thumbnail every frame looks the same: the limits keep
  // the corner sums below inside int.
  constexpr int kFar = 1 << 20;
  const int x0 = std::clamp(neet::TruncToInt32(-double(layer->OffsetX()) * sx), -kFar, kFar);
  const int y0 = std::clamp(neet::TruncToInt32(-double(layer->OffsetY()) * sy), -kFar, kFar);
  const int cw = std::clamp(neet::TruncToInt32(canvasWidth * sx), 0, kFar);
  const int ch = std::clamp(neet::TruncToInt32(canvasHeight * sy), 0, kFar);
  neet::DrawPanelFrame(&thumb, x0, y0, std::max(cw - 1, 1), std::max(ch - 1, 1), kRed, 192);
  neet::DrawPanelFrame(&thumb, x0 + 1, y0 + 1, std::max(cw - 3, 1), std::max(ch - 3, 1), kWhite, 192);
}

std::wstring OffsetText(int offsetX, int offsetY) {
  if (offsetX == 0 && offsetY == 0) return {};
  return L"ofsx:" + std::to_wstring(offsetX) + L" ofsy:" + std::to_wstring(offsetY);
}

void DrawPreview(neet::CImage32& preview, const neet::CImage32& thumb, int* x, int* y) {
  FillChecker(preview);
  *x = preview.Width() / 2 - thumb.Width() / 2;
  *y = preview.Height() / 2 - thumb.Height() / 2;
  neet::CBltInfo<neet::TBpp32> info;
  info.type = neet::bltNormal;
  neet::BltPP(&info, &preview, *x, *y, &thumb, 0, 0, thumb.Width(), thumb.Height());
  neet::DrawPanelFrame(&preview, *x, *y, std::max(thumb.Width() - 1, 1), std::max(thumb.Height() - 1, 1), kBlack, 128);
}

void DrawSwatch(neet::CImage32& swatch, bool hasColour, neet::TBpp32 colour) {
  if (!hasColour) {
    FillChecker(swatch);
    return;
  }
  swatch.Fill(colour);
  const int w = swatch.Width(), h = swatch.Height();
  neet::DrawPanelFrame(&swatch, 0, 0, w - 1, h - 1, kRed, 255);
  // One pixel further in on all sides: for a 32 pixel swatch the outer frame gets 31 from 0 and
  // this one 29 from 1.
  neet::DrawPanelFrame(&swatch, 1, 1, w - 3, h - 3, kRed, 255);
}

TColourLabels ColourLabels(bool hasColour, neet::TBpp32 colour) {
  TColourLabels labels;
  if (!hasColour) {
    labels.r = L"R : ---";
    labels.g = L"G : ---";
    labels.b = L"B : ---";
    return labels;
  }
  labels.r = L"R : " + std::to_wstring(colour.r);
  labels.g = L"G : " + std::to_wstring(colour.g);
  labels.b = L"B : " + std::to_wstring(colour.b);
  if (colour.r == colour.g && colour.g == colour.b) {
    // The three values are equal, so the mean is that value: grey 128 gives 127 × 100 / 255 = 49.
    const int mean = (colour.r + colour.g + colour.b) / 3;
    labels.density = L"[ " + std::to_wstring((255 - mean) * 100 / 255) + L" % ]";
  }
  return labels;
}

// Truncated, not rounded: 254 gives 99%, and 100% is reached at 255.
std::wstring AlphaText(double alpha) { return std::to_wstring(neet::TruncToInt32(alpha / 255.0 * 100.0)) + L"%"; }

std::wstring EdgeWidthText(int effect, int pixels) {
  return effect < 1 ? std::wstring(L"-") : std::to_wstring(pixels) + L" px";
}

std::wstring EdgeAlphaText(int effect, double alpha) {
  return effect < 1 ? std::wstring(L"-") : std::to_wstring(neet::TruncToInt32(alpha / 255.0 * 100.0)) + L" %";
}

void PreviewToDocument(int x, int y, int thumbX, int thumbY, int thumbW, int thumbH, const neet::CMangaLayer& layer,
                       int* docX, int* docY) {
  // The product is taken in double, so a large layer cannot overflow int. Truncating to a whole
  // layer pixel comes before adding the offset: x = 60, thumbX = 10, thumbW = 199 and a 398 wide
  // layer at offset -20 give 100, then 80. A click beside the thumbnail is not clipped to the
  // layer.
  const double lx = double(x - thumbX) * std::max(layer.Width(), 1) / std::max(thumbW, 1);
  const double ly = double(y - thumbY) * std::max(layer.Height(), 1) / std::max(thumbH, 1);
  *docX = neet::TruncToInt32(neet::TruncToInt32(lx) + double(layer.OffsetX()));
  *docY = neet::TruncToInt32(neet::TruncToInt32(ly) + double(layer.OffsetY()));
}

}  // namespace layer_property
