#include "engine/brush/brush_preview.h"

#include <algorithm>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"
#include "engine/image/tile_blit.h"
#include "platform/os/random.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite{255, 255, 255, 255};
constexpr TBpp32 kEraserGround{176, 176, 176, 255};
constexpr TBpp32 kBlurGroundDark{64, 64, 64, 255};
constexpr TBpp32 kCheckerLight{232, 232, 232, 255};
// FillChecker sizes: squares of 2 pixels under blur and smudge, of 4 pixels
// behind the preview.
constexpr int kBlurChecker = 4;
constexpr int kBackgroundChecker = 5;
// The wave from 5 % to 95 % of the width; the script canvas resolution.
constexpr double kWaveEnd = 0.95;
constexpr int kPreviewDpi = 150;
constexpr double kFitRatio = 1.3;

// The picture under the stroke of erasers, blur and smudge.
void PrepareGround(CBrushInfo* brush, CStrokeBuffers& buffers, int w, int h) {
  CImageTile32* layer = buffers.Layer32();
  if (brush->type == brushErase) {
    CFillInfo<TBpp32> grey;
    grey.colour = kEraserGround;
    layer->Fill(&grey, 0, 0, w, h);
  } else if (brush->type == brushBlur || brush->type == brushFinger) {
    CImage32 checker;
    if (!checker.Resize(w, h)) return;
    checker.FillChecker(kWhite, kBlurGroundDark, kBlurChecker);
    layer->Copy(&checker);
  } else {
    return;
  }
  // The backup holds the ground too (BeginStroke copies it).
  buffers.BeginStroke();
}

std::string DrawPreviewStroke(CBrushInfo* brush, CStrokeBuffers& buffers, int w, int h, bool fit, int amplitude) {
  CBrushStroke stroke;
  stroke.SetInfo(brush);
  const double xmax = kWaveEnd * w;
  const int m = h / 2;
  const int a = amplitude != 0 ? amplitude : h / 4;
  const double wave[4][3] = {{0.05 * xmax, double(m), 0.0},
                             {0.4 * xmax, double(m - a), 0.6},
                             {0.75 * xmax, double(m + a / 2), 1.0},
                             {xmax, double(m), 0.0}};
  for (const auto& p : wave) {
    TStrokePoint point;
    InitStrokePoint(point);
    point.x = p[0];
    point.y = p[1];
    point.pressure = p[2];
    stroke.Add(point, 1.0, true, false);
  }

  CMangaBrushUpdateInfo update;
  update.size = brush->Width(1.0);
  if (fit) update.size = std::min(update.size, kFitRatio * h);
  update.color = TBpp32{0, 0, 0, 255};
  update.colorBG = kWhite;
  update.antiAlias = true;
  update.showSize = false;
  update.dither = false;
  update.fineSpacing = false;

  CMangaBrush engine;
  engine.UpdateSeed();
  engine.SetProgCanvas(w, h, kPreviewDpi, 0.0);
  CBrushScript::SetPreview(true);
  engine.SetType(brush->type);
  BindStrokeTarget(engine, &stroke, buffers);

  NRECT rect;
  g_drawingPreview = true;
  engine.Update(&stroke, &rect, &update, 0, 3);
  g_drawingPreview = false;
  std::string result;
  if (brush->type == brushProgram) {
    engine.LastProgram(&stroke, xmax, m, 0.0);
    result = engine.scriptError;
  }
  CBrushScript::SetPreview(false);
  return result;
}

}  // namespace

std::string BrushPreview(CBrushInfo* brush, CImage32* picture, int seed, bool fit, int amplitude) {
  std::string result;
  if (!picture || picture->Width() < 1 || picture->Height() < 1) return result;
  const int w = picture->Width(), h = picture->Height();
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, w, h, w, h)) return result;
  if (brush) {
    Srand(uint32_t(seed));
    PrepareGround(brush, buffers, w, h);
    // A preview may be drawn amid a script stroke (a brush chosen by a key
    // with the pen down): the stroke stays the engine scripts draw on, in
    // its own drawing mode.
    CMangaBrush* const drawing = g_currentBrush;
    const int32_t mode = g_brushScriptMode;
    result = DrawPreviewStroke(brush, buffers, w, h, fit, amplitude);
    g_currentBrush = drawing;
    g_brushScriptMode = mode;
  }
  picture->FillChecker(kWhite, kCheckerLight, kBackgroundChecker, 0, 0);
  CBltInfo<TBpp32> over;
  over.type = bltNormalDA;
  BltP(&over, picture, 0, 0, *buffers.Layer32(), 0, 0, w, h);
  return result;
}

}  // namespace neet
