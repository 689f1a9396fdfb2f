#pragma once
// CBrushInfo: one brush definition of the brush list or of the drawing state:
// kind, name, diameter, opacity, the pressure response of width and opacity,
// the kind's slots (CBrushProperty) and the per-stroke state of the kinds
// that carry paint or particles.
//
// Diameters are pixels, 1..2000: curR is the one drawn with, R the one stored
// in the brush list (the brush-control reset copies R into curR). Opacity
// `alpha` and `minR` (the width at zero pressure as a fraction of the
// diameter) run 0..1.
//
// Copies (construction, assignment, Copy) take every field except
// `waterColor`, which belongs to the stroke in progress.
#include <cstdint>
#include <string>

#include "engine/brush/brush_property.h"
#include "engine/brush/brush_type.h"
#include "engine/brush/water_color.h"
#include "engine/image/pixel.h"

namespace neet {

class CStrokeMaterialMulti;

class CBrushInfo {
 public:
  static constexpr double kMinDiameter = 1.0;
  static constexpr double kMaxDiameter = 2000.0;

  CBrushInfo() = default;
  CBrushInfo(const CBrushInfo& other) { CopyFields(other); }
  CBrushInfo& operator=(const CBrushInfo& other) {
    if (this != &other) CopyFields(other);
    return *this;
  }
  void Copy(const CBrushInfo* other) {
    if (other && other != this) CopyFields(*other);
  }

  // The preset of the kind; 6, 7, 8, 10 and values outside 0..16 change
  // nothing.
  void SetType(TBrushType type);
  // Presets: nothing when the definition already has the kind (its tuned
  // slot values stay); otherwise type, prop.count and the kind's slots.
  // Slots at or beyond the new count keep what they held.
  void SetPen();
  void SetErase();
  void SetWC();
  void SetAir();
  void SetEdge();
  void SetBlur();
  void SetPattern();
  void SetProgram();
  void SetBitmap();
  void SetScatter();
  void SetScatterWC();
  void SetFinger();
  void SetBitmapWC();
  // Slot groups shared by the presets (slot indices 0..9).
  void SetDefaultPropRot(int along, int angle, int random, bool randomOn);
  void SetDefaultPropJitter(int colour, int hue, bool on);
  void SetDefaultPropParticle(int strength, int size, int random, bool wc);
  void SetDefaultPropWc(int mixing, int refill);

  // curR = R = r and the pressure settings.
  void SetStatus(double r, bool pressWidthOn, bool pressTransOn, double minRatio);
  // Diameter at pressure p: curR, or with pressWidth curR·minR + (1 − minR)·curR·p.
  double Width(double p) const { return Size(curR, p); }
  // The same for the diameter d.
  double Size(double d, double p) const { return pressWidth ? d * minR + (1.0 - minR) * d * p : d; }
  // Effective pressure: 0 below 0, else p^control.
  double Control(double p) const;
  // curR clamped to 1..2000 (R unchanged).
  void SetR(double r);
  // Clamps both curR and R to 1..2000.
  void ForceR();
  static double MinR() { return kMinDiameter; }
  // minR clamped to 0..1.
  void SetRMin(double ratio);
  static double MinRMin() { return 0.0; }

  // Ink of a colour on 8-bit layers: 255 − (R + G + B) / 3.
  static uint8_t Color8(TBpp32 c);
  // Pixel of a colour on 1-bit layers: 1 when (R + G + B) / 3 < 128.
  static uint8_t Color1(TBpp32 c);

  // The soft-edge option exists (eraser, water colour, pattern).
  bool SoftEdgeEnabled() const { return type == brushErase || type == brushWC || type == brushPattern; }
  // A closing stroke may be redrawn for a taper-in alone (pen, edge pen).
  bool RedrawEnabled() const { return type == brushPen || type == brushEdge; }
  bool DitherEnabled() const { return type != brushProgram; }
  // Dabs reach beyond the nominal diameter: the engine draws them 1.4 times larger.
  bool ExtendType() const;
  bool UseMouseEvent() const { return type == brushBlur; }
  // Consecutive edge-pen strokes may share one density buffer.
  bool CanKeepEdge() const { return alpha == 1.0 && !pressTrans; }
  bool UseBitmapFile() const;
  // The kind mixes colours through waterColor.
  bool UseWC() const { return type == brushWC || type == brushScatterWC || type == brushBitmapWC; }

  TBrushType type = brushPen;
  // Stamp tips of the bitmap-file kinds; borrowed from the brush window.
  CStrokeMaterialMulti* material = nullptr;
  std::wstring name = L"NONAME";
  int32_t group = -1;
  double curR = 10.0;
  double R = 10.0;
  double alpha = 1.0;
  double minR = 0.0;
  bool pressWidth = true;
  bool pressTrans = false;
  double control = 1.0;
  bool softEdge = false;
  bool iriNuki = false;  // taper in and out (pen)
  int32_t stampOffsetX = 0;
  int32_t stampOffsetY = 0;
  int32_t dotWidth = 1;
  CWaterColor waterColor;
  CBrushProperty prop;
  double scatterCarry = 0.0;
  std::wstring scriptFile;
  bool useBase = false;
  std::wstring bitmapFile;

 private:
  void CopyFields(const CBrushInfo& other);
  // Name, range and default of one preset slot (value = default, offset 0,
  // no switching slot).
  void PresetSlot(int i, const wchar_t* slotName, int min, int max, int def);
  // True, after setting type and prop.count, when the kind changes.
  bool BeginPreset(TBrushType kind, int count);
};

// Brings slot values stored by the earliest brush-list layout (version 0)
// into the present layout, in place; names and ranges stay.
void ConvertBrushPropBitmap(CBrushProperty* prop);
void ConvertBrushPropBitmapWc(CBrushProperty* prop);
void ConvertBrushPropScatter(CBrushProperty* prop);
void ConvertBrushPropScatterWc(CBrushProperty* prop);

}  // namespace neet
