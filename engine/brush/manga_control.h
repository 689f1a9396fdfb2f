#pragma once
// CMangaControl: the program-wide drawing state: the current brush, the
// stroke being drawn, the three built-in brushes, the foreground and
// background colours, and the options of the tool-options window. One
// instance lives from the main window's creation to its close; the options
// are plain data that their writers and readers access directly.
//
// The current brush is a brush-list entry held by the list as a shared
// pointer; the state keeps only a weak reference, so an entry that the list
// drops or moves can never leave a dangling current brush: BrushNormal() then
// falls back to normalBrush, as it does when no entry is selected.
#include <cstdint>
#include <memory>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"

namespace neet {

class CMangaTool;

class CMangaControl {
 public:
  CMangaControl();
  CMangaControl(const CMangaControl&) = delete;
  CMangaControl& operator=(const CMangaControl&) = delete;

  // The current brush: a brush-list entry, or null for normalBrush. The
  // stroke's definition is not changed; the brush events set it.
  void SetBrushNormal(std::shared_ptr<CBrushInfo> brush) { current = std::move(brush); }
  // The current brush while its list entry lives, otherwise normalBrush.
  CBrushInfo* BrushNormal();
  // The brush a tool draws with and the brush-control window edits: the
  // eraser's for the eraser, the pattern brush for the stamp, the current
  // brush for every other tool.
  CBrushInfo* ToolBrush(const CMangaTool& tool);

  // The colours, always opaque.
  TBpp32 Color() const { return Opaque(color); }
  TBpp32 ColorBG() const { return Opaque(colorBG); }
  void SetColor(TBpp32 c) { color = Opaque(c); }
  void SetColorBG(TBpp32 c) { colorBG = Opaque(c); }
  void SwapColor();
  // Opaque black foreground, opaque white background.
  void InitColor();
  // Ink of the colours on 8-bit layers: 255 − (R + G + B) / 3.
  uint8_t Color8() const { return CBrushInfo::Color8(color); }
  uint8_t ColorBG8() const { return CBrushInfo::Color8(colorBG); }
  // Pixel of the colours on 1-bit layers: 1 for dark ((R + G + B) / 3 < 128).
  TBpp1 Color1() const { return Bpp1(CBrushInfo::Color1(color)); }
  TBpp1 ColorBG1() const { return Bpp1(CBrushInfo::Color1(colorBG)); }

  std::weak_ptr<CBrushInfo> current;  // see SetBrushNormal
  CBrushStroke stroke;                // the input stroke; info starts at normalBrush
  CBrushInfo normalBrush;             // pen defaults
  CBrushInfo eraserBrush;             // eraser kind, minR 0
  CBrushInfo patternBrush;            // pattern kind, curR 30
  TBpp32 color = Bpp32(0xff000000u);
  TBpp32 colorBG = Bpp32(0xffffffffu);
  bool transparent = false;  // strokes erase
  bool brushAA = true;
  bool brushPress = true;
  bool brushDither = false;
  bool eraseDither = false;
  bool lowLatency = false;
  // 0 freehand, 1 line, 2 polyline, 3 polygon, 4 rectangle, 5 ellipse, 6 curve.
  int64_t brushMode = 0;
  int64_t brushBezier = 1;
  int64_t taperIn = 0;
  int64_t taperOut = 0;
  int64_t brushBuffer = 0;   // stroke correction level 0..20
  bool tabletMouse = false;
  int32_t dotSize = 1;       // dot-pen width 1..3
  int64_t stampMode = 0;     // 0 clone stamp, 1 pattern
  int64_t stampType = 0;     // 0 solid, 1 soft, 2 dither
  bool stampSourceSet = false;  // the clone stamp has a reference source to copy from
  CImage32* texture32 = nullptr;  // stamp-tool patterns, borrowed
  CImage8* texture8 = nullptr;
  CImage1* texture1 = nullptr;
  bool spoitIgnoreLayerColor = true;
  bool spoitIgnoreDraft = false;
  bool fillAA = false;
  bool fillCenter = false;
  double fillWidth = 10.0;
  int32_t fillAlpha = 255;
  bool fillOddEven = false;
  bool fillAspect = false;
  bool fillRound = false;
  double fillRoundRatio = 1.0;
  bool bucketAA = false;
  int32_t bucketType = 0;    // 0 merged image, 1 active layer
  int32_t bucketExtend = 0;  // 0..32
  bool bucketProtect = true;
  int32_t gradType = 0;      // 0 linear, 1 circle, 2 circle 2
  int32_t gradWrap = 0;      // 0 clamp, 1 repeat, 2 mirror
  int32_t gradFill = 1;      // 0 foreground to background, 1 foreground only
  bool selectAA = true;
  bool selectCenter = false;
  int32_t wandType = 0;      // 0 merged image, 1 active layer
  int32_t wandExtend = 0;    // 0..32
  bool wandRef = true;
  bool wandAA = false;
  bool selectOddEven = false;
  bool selectAspect = false;
  bool selectRound = false;
  double selectRoundRatio = 1.0;
  bool selectPenAA = true;
  bool moveActive = false;
  bool divEnv = true;
  int32_t divWidth = 4;       // 1..1000
  int32_t divHeight = 8;      // 1..1000
  int32_t divWidthUnit = 0;   // 0 pixels, 1 millimetres
  int32_t divHeightUnit = 0;

 private:
  static TBpp32 Opaque(TBpp32 c) {
    c.a = 255;
    return c;
  }
};

}  // namespace neet
