// The object window's panel for a 1-, 8- or 32-bit layer: an information
// box per row of 70 pixels (binarization setting with a dithered ramp;
// histogram and screen-tone preview; histogram and RGB histogram) and below
// them a reduced image of the whole layer.
//
// The panel redraws on every pointer move, so the reduced image comes from
// the layer's mip levels, never from the full image when a level will do,
// and only the rows the panel can show are scaled: a layer of extreme
// proportions (1 × 32760) would otherwise scale to a picture hundreds of
// panels high.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/dither.h"
#include "engine/draw/gradient.h"
#include "engine/draw/histogram.h"
#include "engine/image/stretch.h"
#include "engine/image/tile_blit.h"
#include "engine/panels/object_list_view.h"
#include "engine/panels/panel_frame.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kBlue = Bpp32(0xff0000ff);
constexpr TBpp32 kBars = Bpp32(0xffa0a0a0);
constexpr TBpp32 kCheckerLight = Bpp32(0xfff8f8f8);
constexpr TBpp32 kCheckerDark = Bpp32(0xffe8e8e8);
constexpr uint8_t kFrameOpacity = 128;
constexpr uint8_t kHoverOpacity = 96;
constexpr uint8_t kMarkerOpacity = 32;
constexpr uint8_t kBandOpacity = 220;
// Engine messages of the boxes' titles: the 1-bit box, the histograms and
// the halftone box (none, circle, X line, Y line in turn).
constexpr int kBinarizationTitle = 42;
constexpr int kHistogramCaption = 112;
constexpr int kHistogramRgbCaption = 113;
constexpr int kHalftoneCaptionNone = 114;
// Below this width the boxes have no room for their insides.
constexpr int kMinBoxWidth = 11;

// The layer's 256 counts, zeros where it keeps fewer.
void Counts(const std::vector<uint32_t>& source, uint32_t (&out)[256]) {
  for (size_t i = 0; i < 256; ++i) out[i] = i < source.size() ? source[i] : 0;
}

// The counts as a chart `columns` wide shows them. A chart column stands
// for the levels from x / columns × 256 up to the next column's; with fewer
// than 256 columns it would show only the first of them, and a level that
// holds every pixel of the layer could vanish from the panel. Each column's
// level gets the largest count among the levels it covers instead.
void FoldCountsForChart(const uint32_t (&counts)[256], int columns, uint32_t (&out)[256]) {
  std::copy(counts, counts + 256, out);
  if (columns <= 0 || columns >= 256) return;
  for (int x = 0; x < columns; ++x) {
    const int first = int(double(x) / columns * 256);
    const int end = std::max(first + 1, std::min(256, int(double(x + 1) / columns * 256)));
    out[first] = *std::max_element(counts + first, counts + end);
  }
}

void Caption(CImage32* image, const std::wstring& text, int x, int y, int size, TBpp32 colour) {
  CTextSurface32 surface(image);
  CTextRender render;
  render.SetColor(colour);
  render.SetCharSize(size);
  NRECT out;
  render.DrawString(&surface, text, x, y, &out, true);
}

// Copies rows 0 .. h − 1 of a tiled image into a tiled image of that
// height, so that scaling the top of a tall source reads only those rows.
template <class Tile>
bool CopyTop(Tile& out, const Tile& src, int h) {
  if (!out.Resize(src.Width(), h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < src.Width(); ++x) {
      const auto v = src.PixelGet(x, y);
      if (v) out.PixelSet(x, y, v);
    }
  return true;
}

template <>
bool CopyTop(CImageTile32& out, const CImageTile32& src, int h) {
  if (!out.Resize(src.Width(), h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < src.Width(); ++x) {
      const TBpp32 v = src.PixelGet(x, y);
      if (v.a) out.PixelSet(x, y, v);
    }
  return true;
}

// Scales src (w × h) to W × fullH and keeps the top visH rows of the result
// in flat (W × visH). When visH < fullH only the source rows those output
// rows come from are scaled.
template <class Flat, class Tile, class Scale>
bool ScaleTop(Flat& flat, const Tile& src, int W, int64_t fullH, int visH, Scale scale) {
  if (!flat.Resize(W, visH)) return false;
  if (visH >= fullH) return scale(&flat, &src);
  const int rows = int(std::min<int64_t>(src.Height(), (int64_t(visH) * src.Height() + fullH - 1) / fullH));
  Tile top;
  if (rows < 1 || !CopyTop(top, src, rows)) return false;
  return scale(&flat, &top);
}

// Set bits of a word, by halves: the build targets processors without a
// population-count instruction, where std::popcount becomes a library call.
inline uint32_t CountBits(uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  return (((v + (v >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24;
}

// Coverage of the f × f blocks (f 32, 64 or 128) of the top `rows` rows of
// a 1-bit image: the share of set pixels among the block's pixels inside
// the image, 0..255, into out (ceil(w / f) × ceil(rows / f)). Bits are
// counted 32 at a time straight from the tiles, as scaling a large 1-bit
// image pixel by pixel is far too slow for a panel that redraws on every
// pointer move. Missing tiles count as clear.
bool ReduceBits(CImageTile8& out, const CImageTile1& src, int f, int rows) {
  const int w = src.Width();
  const int h = std::min(rows, src.Height());
  if (w <= 0 || h <= 0) return false;
  const int bw = (w + f - 1) / f, bh = (h + f - 1) / f;
  if (!out.Resize(bw, bh)) return false;
  std::vector<uint32_t> sums(size_t(bw) * size_t(bh), 0);
  const int shift = f >= 128 ? 7 : f >= 64 ? 6 : 5;
  constexpr int T = CImageTile1::kTileSize;
  for (int tr = 0; tr * T < h; ++tr)
    for (int tc = 0; tc * T < w; ++tc) {
      const CImage1* tile = src.TileGet(tc, tr);
      if (!tile) continue;
      for (int r = 0; r < T && tr * T + r < h; ++r) {
        const int y = tr * T + r;
        const uint8_t* row = reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, r));
        if (!row) break;
        uint32_t* line = &sums[size_t(y >> shift) * size_t(bw)];
        for (int k = 0; k < T / 32; ++k) {
          const int x = tc * T + 32 * k;
          if (x >= w) break;
          uint32_t bits;
          std::memcpy(&bits, row + 4 * k, 4);
          if (x + 32 > w) bits &= (uint32_t(1) << (w - x)) - 1;  // bits past the image's right edge
          line[x >> shift] += CountBits(bits);
        }
      }
    }
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      const uint32_t sum = sums[size_t(by) * size_t(bw) + size_t(bx)];
      if (!sum) continue;
      const uint64_t area = uint64_t(std::min(f, w - bx * f)) * uint64_t(std::min(f, h - by * f));
      out.PixelSet(bx, by, Bpp8(uint8_t(uint64_t(sum) * 255 / area)));
    }
  return true;
}

}  // namespace

int CMangaViewObject::ReducedLevel(int w0, int h0, int W, int L) {
  for (int k = 1; k <= 7; ++k) {
    const double f = 1.0 / double(1 << k);
    if (w0 * f <= W && h0 * f <= L) return k - 1;
  }
  return -1;
}

std::wstring CMangaViewObject::BinarizationTitle(const CDither* dither) {
  std::wstring title = S(kBinarizationTitle);
  if (dither && dither->Type() == ditherHalftone) title += L" (" + std::to_wstring(dither->ScreenLines()) + L"L)";
  return title;
}

std::wstring CMangaViewObject::HalftoneCaption(int type, int lines) {
  switch (type) {
    case halftoneCircle:
    case halftoneXLine:
    case halftoneYLine:
      return S(kHalftoneCaptionNone + int(type)) + L" (" + std::to_wstring(lines) + L"L)";
    default: return S(kHalftoneCaptionNone);
  }
}

void CMangaViewObject::SetHoveredBox(const CMangaLayer* layer) {
  if (!layer) return;
  int kind = -1;
  switch (layer->Type()) {
    case layerType1: kind = 0; break;
    case layerType8: kind = 1; break;
    case layerType32: kind = 2; break;
    default: return;
  }
  if (pointerY_ >= 0 && pointerY_ < kBoxHeight)
    hoveredBox_[kind] = 0;
  else if (kind != 0 && pointerY_ >= kBoxHeight && pointerY_ < 2 * kBoxHeight)
    hoveredBox_[kind] = 1;
}

void CMangaViewObject::DrawBoxFrame(int t, bool hover) {
  const int W = image_.Width();
  DrawPanelFrame(&image_, 0, t, W - 1, kBoxHeight - 1, hover ? kRed : kBlack, hover ? kHoverOpacity : kFrameOpacity);
  if (hover) DrawPanelFrame(&image_, 1, t + 1, W - 3, kBoxHeight - 3, kRed, kHoverOpacity);
}

void CMangaViewObject::UpdateViewBitmap(const CMangaLayer* layer, const CDither* dither) {
  if (!layer) return;
  const TLayerType kind = layer->Type();
  if (kind != layerType1 && kind != layerType8 && kind != layerType32) return;
  const int W = image_.Width();
  const bool boxes = W >= kMinBoxWidth;
  CImage32 box;
  if (boxes) box.Resize(W - 2, kBoxHeight - 2);

  if (kind == layerType1) {
    if (boxes) {
      box.Fill(kWhite);
      Caption(&box, BinarizationTitle(dither), 5, 5, 12, kBlack);
      const int rw = box.Width() - 8;
      CImage32 ramp(rw, 40);
      ramp.Fill(kWhite);
      for (int x = 0; x < rw; ++x) {
        const uint8_t v = uint8_t(double(x) / rw * 255);
        for (int y = 0; y < 40; ++y)
          if (dither && dither->Exists(x, y, v)) ramp.PixelSetNC(x, y, kBlack);
      }
      DrawPanelFrame(&ramp, 0, 0, rw - 1, 39, kBlack, kFrameOpacity);
      box.Blt(4, 24, &ramp);
      image_.Blt(0, 0, &box);
      if (hoveredBox_[0] == 0) DrawBoxFrame(0, true);
    }
    DrawReducedImage(layer, 75);
    return;
  }

  if (boxes) {
    // Drawn at the box's width when that is narrower than the levels, so
    // that the stretch over the box leaves out no column.
    const int chartWidth = std::min(256, box.Width());
    uint32_t counts[256], all[256];
    Counts(layer->Histogram(), counts);
    FoldCountsForChart(counts, chartWidth, all);
    CImage32 histogram(chartWidth, kBoxHeight);
    DrawHistogram(all, &histogram, 1.0, kBars, 0, 255);
    box.BltStr(&histogram);
    image_.Blt(1, 1, &box);
    image_.DrawYLine(W / 2, 0, 35, kBlue, kMarkerOpacity);
    DrawBoxFrame(0, false);
    const int hovered = hoveredBox_[kind == layerType8 ? 1 : 2];
    if (kind == layerType8) {
      Caption(&image_, S(kHistogramCaption), 3, 3, 11, kBlack);
      if (hovered == 0) DrawBoxFrame(0, true);
      DrawHalftonePreview(&image_, 0, kBoxHeight, W, kBoxHeight, layer);
      // The band keeps the caption readable over the dots.
      if (layer->HalftoneType() != halftoneNone) image_.Fill(0, kBoxHeight, W, 16, kWhite, kBandOpacity);
      Caption(&image_, HalftoneCaption(layer->HalftoneType(), layer->HalftoneLine()), 3, kBoxHeight + 3, 11, kBlack);
      DrawBoxFrame(kBoxHeight, false);
      if (hovered == 1) DrawBoxFrame(kBoxHeight, true);
    } else {
      uint32_t red[256], green[256], blue[256];
      Counts(layer->HistogramR(), counts);
      FoldCountsForChart(counts, chartWidth, red);
      Counts(layer->HistogramG(), counts);
      FoldCountsForChart(counts, chartWidth, green);
      Counts(layer->HistogramB(), counts);
      FoldCountsForChart(counts, chartWidth, blue);
      DrawHistogram(red, green, blue, &histogram, 1.0, 0, 255);
      box.BltStr(&histogram);
      image_.Blt(1, kBoxHeight + 1, &box);
      image_.DrawYLine(W / 2, kBoxHeight, kBoxHeight + 35, kBlue, kMarkerOpacity);
      DrawBoxFrame(kBoxHeight, false);
      Caption(&image_, S(kHistogramCaption), 3, 3, 11, kBlack);
      Caption(&image_, S(kHistogramRgbCaption), 3, kBoxHeight + 3, 11, kWhite);
      if (hovered == 0) DrawBoxFrame(0, true);
      if (hovered == 1) DrawBoxFrame(kBoxHeight, true);
    }
  }
  DrawReducedImage(layer, 2 * kBoxHeight + 5);
}

void CMangaViewObject::DrawReducedImage(const CMangaLayer* layer, int y0) {
  const int W = image_.Width();
  const int visible = image_.Height() - y0;
  if (W <= 0 || visible <= 0) return;
  const int L = int(1.5 * W);
  const int level = ReducedLevel(layer->Width(), layer->Height(), W, L);
  // The scaled height of a source of w × h, 0 for a source with no pixels.
  auto scaledHeight = [W](int w, int h) -> int64_t { return w > 0 && h > 0 ? int64_t(h) * W / w : 0; };

  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  if (layer->Type() == layerType1 || layer->Type() == layerType8) {
    CImage8 flat;
    bool ok = false;
    int64_t fullH = 0;
    int visH = 0;
    if (layer->Type() == layerType1) {
      const CImageTile8* reduced = level >= 1 ? layer->Mip1().Level(level) : nullptr;
      if (reduced) {
        fullH = scaledHeight(reduced->Width(), reduced->Height());
        visH = int(std::min<int64_t>(fullH, visible));
        ok = visH > 0 && ScaleTop(flat, *reduced, W, fullH, visH, [](CImage8* d, const CImageTile8* s) {
               return Stretch8(d, s, 0, 0, d->Width(), d->Height(), stretchAverage, nullptr);
             });
      } else {
        // No level fits, or the fitting one is the full image itself.
        const CImageTile1& full = layer->Image1();
        const TStretchType type = W <= full.Width() ? stretchAverage : stretchNearest;
        fullH = scaledHeight(full.Width(), full.Height());
        visH = int(std::min<int64_t>(fullH, visible));
        const int ratio = full.Width() / W;
        if (visH <= 0) {
          ok = false;
        } else if (ratio >= 32) {
          // Blocks first (bit counts), then the area average over them.
          const int f = ratio >= 128 ? 128 : ratio >= 64 ? 64 : 32;
          const int64_t rows = std::min<int64_t>(full.Height(), (int64_t(visH) * full.Height() + fullH - 1) / fullH + f);
          CImageTile8 blocks;
          ok = ReduceBits(blocks, full, f, int(rows)) &&
               ScaleTop(flat, blocks, W, std::max<int64_t>(visH, int64_t(blocks.Height()) * W / blocks.Width()), visH,
                        [](CImage8* d, const CImageTile8* s) {
                          return Stretch8(d, s, 0, 0, d->Width(), d->Height(), stretchAverage, nullptr);
                        });
        } else {
          ok = ScaleTop(flat, full, W, fullH, visH, [type](CImage8* d, const CImageTile1* s) {
            return Stretch1to8(d, s, 0, 0, d->Width(), d->Height(), type, nullptr);
          });
        }
      }
    } else {
      const CImageTile8* source = level >= 0 ? layer->Mip8().Level(level) : nullptr;
      if (!source) return;
      fullH = scaledHeight(source->Width(), source->Height());
      visH = int(std::min<int64_t>(fullH, visible));
      ok = visH > 0 && ScaleTop(flat, *source, W, fullH, visH, [](CImage8* d, const CImageTile8* s) {
             return Stretch8(d, s, 0, 0, d->Width(), d->Height(), stretchAverage, nullptr);
           });
    }
    if (!ok) return;
    image_.FillChecker(0, y0, W, visH, kCheckerLight, kCheckerDark, 8, 0, 0);
    info.colour = kBlack;
    BltPP(&info, &image_, 0, y0, &flat, 0, 0, W, visH);
    return;
  }
  const CImageTile32* source = level >= 0 ? layer->Mip32().Level(level) : nullptr;
  if (!source) return;
  const int64_t fullH = scaledHeight(source->Width(), source->Height());
  const int visH = int(std::min<int64_t>(fullH, visible));
  CImage32 flat;
  if (visH <= 0 || !ScaleTop(flat, *source, W, fullH, visH, [](CImage32* d, const CImageTile32* s) {
        return Stretch32(d, s, 0, 0, d->Width(), d->Height(), stretchAverage, nullptr);
      }))
    return;
  image_.FillChecker(0, y0, W, visH, kCheckerLight, kCheckerDark, 8, 0, 0);
  BltPP(&info, &image_, 0, y0, &flat, 0, 0, W, visH);
}

void CMangaViewObject::DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CMangaLayer* layer) {
  if (!image || w <= 0 || h <= 0) return;
  const NRECT rect(x, y, w, h);
  DrawGrad(*image, nullptr, &rect, x, y, kWhite, 0, x + w, h, kBlack, 0, 0, 0, gradationLinear, gradationClamp,
           gradationForeBack, false, nullptr);
  if (!layer || layer->HalftoneType() == halftoneNone) return;
  const CHalftoneData& cells = layer->Halftone();
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, image->Width()), y1 = std::min(y + h, image->Height());
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const int level = 255 - image->PixelGetY(px, py);
      image->PixelSetNC(px, py, cells.DitherPixel(px, py, level) ? kBlack : kWhite);
    }
}

void CMangaViewObject::DrawLayerThumb(const CImage32* image, int y) {
  if (!image) return;
  image_.FillChecker(0, y + 5, image->Width(), image->Height(), kCheckerLight, kCheckerDark, 8, 0, 0);
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  BltPP(&info, &image_, 0, y + 5, image, 0, 0, image->Width(), image->Height());
}

void CMangaViewObject::DrawLayerThumb(const CImage8* image, int y) {
  if (!image) return;
  image_.FillChecker(0, y + 5, image->Width(), image->Height(), kCheckerLight, kCheckerDark, 8, 0, 0);
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  info.colour = kBlack;
  BltPP(&info, &image_, 0, y + 5, image, 0, 0, image->Width(), image->Height());
}

}  // namespace neet
