/*
 * Gives a brush the settings of its kind, carries definitions between brushes, and reworks stored
 * slot values from the old layout. SetType picks a preset; the preset passes through BeginPreset,
 * then fills its slots through PresetSlot, directly or by way of the shared group helpers. Slot
 * numbers chosen here are a contract with the drawing code, which reads the same positions through
 * its TStampSlots tables. The ConvertBrushProp functions work on bare slot values, not on a brush.
 */
#include "engine/brush/brush_info.h"

#include <algorithm>
#include <cmath>

namespace neet {

namespace {

// Slot names shown by the brush-control panel.
constexpr const wchar_t* kRotateAlong = L"沿って回転";
constexpr const wchar_t* kRotateAngle = L"回転角";
constexpr const wchar_t* kRotateRandom = L"ランダム回転";
constexpr const wchar_t* kColourJitter = L"色ジッター";
constexpr const wchar_t* kHueJitter = L"色相ジッター";
constexpr const wchar_t* kScatterStrength = L"散布強さ";
constexpr const wchar_t* kParticleSize = L"粒子サイズ";
constexpr const wchar_t* kParticleRandom = L"粒子ランダム";
constexpr const wchar_t* kMixing = L"混ざりやすさ";
constexpr const wchar_t* kRefill = L"色補充";
constexpr const wchar_t* kSpacing = L"描画間隔";
constexpr const wchar_t* kEdgeWidth = L"ふち幅";
constexpr const wchar_t* kBlurAmount = L"ぼかし量";
constexpr const wchar_t* kForeground = L"前景色の適用";

// The rotation-angle slot shows -50..50.
constexpr int kAngleOffset = -50;

}  // namespace

// The list is kept by hand, so a new field must be added here or copies will silently miss it. The
// material pointer is shared, not duplicated.
void CBrushInfo::CopyFields(const CBrushInfo& o) {
  type = o.type;
  material = o.material;
  name = o.name;
  group = o.group;
  curR = o.curR;
  R = o.R;
  alpha = o.alpha;
  minR = o.minR;
  pressWidth = o.pressWidth;
  pressTrans = o.pressTrans;
  control = o.control;
  softEdge = o.softEdge;
  iriNuki = o.iriNuki;
  stampOffsetX = o.stampOffsetX;
  stampOffsetY = o.stampOffsetY;
  dotWidth = o.dotWidth;
  prop = o.prop;
  scatterCarry = o.scatterCarry;
  scriptFile = o.scriptFile;
  useBase = o.useBase;
  bitmapFile = o.bitmapFile;
}

void CBrushInfo::SetType(TBrushType kind) {
  switch (kind) {
    case brushPen: SetPen(); break;
    case brushErase: SetErase(); break;
    case brushWC: SetWC(); break;
    case brushAir: SetAir(); break;
    case brushEdge: SetEdge(); break;
    case brushBlur: SetBlur(); break;
    case brushPattern: SetPattern(); break;
    case brushProgram: SetProgram(); break;
    case brushBitmap: SetBitmap(); break;
    case brushScatter: SetScatter(); break;
    case brushScatterWC: SetScatterWC(); break;
    case brushFinger: SetFinger(); break;
    case brushBitmapWC: SetBitmapWC(); break;
    default: break;  // no preset: 6, 7, 8, 10 and unknown values
  }
}

// Doubles as the guard of the presets: on false the caller must leave the slots alone, or it would
// overwrite tuned values with defaults.
bool CBrushInfo::BeginPreset(TBrushType kind, int count) {
  if (type == kind) return false;
  type = kind;
  prop.count = count;
  return true;
}

// The unsigned comparison rejects negative indices too, since -1 becomes a huge number.
void CBrushInfo::PresetSlot(int i, const wchar_t* slotName, int min, int max, int def) {
  if (unsigned(i) >= unsigned(CBrushProperty::kSlots)) return;
  prop.names[i] = slotName;
  prop.Init(i, min, max, def);
}

// A newly constructed brush is already brushPen, so calling this on it changes nothing.
void CBrushInfo::SetPen() { BeginPreset(brushPen, 0); }
void CBrushInfo::SetErase() { BeginPreset(brushErase, 0); }
void CBrushInfo::SetAir() { BeginPreset(brushAir, 0); }
void CBrushInfo::SetProgram() { BeginPreset(brushProgram, 0); }
void CBrushInfo::SetFinger() { BeginPreset(brushFinger, 0); }

void CBrushInfo::SetWC() {
  if (BeginPreset(brushWC, 2)) SetDefaultPropWc(0, 1);
}

void CBrushInfo::SetEdge() {
  if (BeginPreset(brushEdge, 1)) PresetSlot(0, kEdgeWidth, 5, 80, 25);
}

void CBrushInfo::SetBlur() {
  if (BeginPreset(brushBlur, 1)) PresetSlot(0, kBlurAmount, 0, 100, 40);
}

void CBrushInfo::SetPattern() {
  if (BeginPreset(brushPattern, 1)) PresetSlot(0, kForeground, 0, 1, 0);
}

// Slot order must match kBitmapSlots, with spacing at 0. The default spacing of 50 lets a later
// dab stamp once step reaches 2 * 50 / 100 = 1.0.
void CBrushInfo::SetBitmap() {
  if (!BeginPreset(brushBitmap, 7)) return;
  PresetSlot(0, kSpacing, 5, 100, 50);
  SetDefaultPropRot(1, 2, 3, false);
  PresetSlot(4, kForeground, 0, 1, 1);
  SetDefaultPropJitter(5, 6, false);
}

void CBrushInfo::SetScatter() {
  if (!BeginPreset(brushScatter, 9)) return;
  // Presets turn this on but none turns it off, so a brush switched from scatter to pen keeps it.
  pressTrans = true;
  SetDefaultPropParticle(0, 1, 2, false);
  SetDefaultPropRot(3, 4, 5, true);
  PresetSlot(6, kForeground, 0, 1, 1);
  SetDefaultPropJitter(7, 8, true);
}

// There is no foreground slot, so mixing and refill follow the rotation group directly at 6 and 7,
// as kScatterWcSlots expects.
void CBrushInfo::SetScatterWC() {
  if (!BeginPreset(brushScatterWC, 8)) return;
  pressTrans = true;
  SetDefaultPropParticle(0, 1, 2, true);
  SetDefaultPropRot(3, 4, 5, true);
  SetDefaultPropWc(6, 7);
}

void CBrushInfo::SetBitmapWC() {
  if (!BeginPreset(brushBitmapWC, 6)) return;
  pressTrans = true;
  PresetSlot(0, kSpacing, 5, 100, 25);
  SetDefaultPropRot(1, 2, 3, false);
  SetDefaultPropWc(4, 5);
}

void CBrushInfo::SetDefaultPropRot(int along, int angle, int random, bool randomOn) {
  PresetSlot(along, kRotateAlong, 0, 1, 1);
  PresetSlot(angle, kRotateAngle, 0, 100, 50);
  // Has to come after PresetSlot, which resets the offset to 0. The stored default 50 then shows
  // as 0 and a stored 0 as -50.
  if (unsigned(angle) < unsigned(CBrushProperty::kSlots)) prop.offsets[angle] = kAngleOffset;
  PresetSlot(random, kRotateRandom, 0, 100, randomOn ? 100 : 0);
}

// Callers must place the foreground slot directly before the colour slot: 5 gives switch 4 for
// bitmap, 7 gives switch 6 for scatter.
void CBrushInfo::SetDefaultPropJitter(int colour, int hue, bool on) {
  PresetSlot(colour, kColourJitter, 0, 100, on ? 40 : 0);
  PresetSlot(hue, kHueJitter, 0, 100, 0);
  // Both are switched by the foreground-colour check box just before them.
  for (int i : {colour, hue})
    if (unsigned(i) < unsigned(CBrushProperty::kSlots)) prop.enableSlots[i] = colour - 1;
}

void CBrushInfo::SetDefaultPropParticle(int strength, int size, int random, bool wc) {
  // ScatterStrong is far from linear: 20 gives a rate of 0.2 particles per dab diameter travelled,
  // while 80 gives 0.8 + 10 + 10 = 20.8.
  PresetSlot(strength, kScatterStrength, 1, 100, wc ? 80 : 20);
  PresetSlot(size, kParticleSize, 5, 100, wc ? 50 : 30);
  PresetSlot(random, kParticleRandom, 0, 100, 20);
}

void CBrushInfo::SetDefaultPropWc(int mixing, int refill) {
  PresetSlot(mixing, kMixing, 0, 100, 70);
  PresetSlot(refill, kRefill, 0, 100, 30);
}

// Stores the values unclamped; ForceR and SetRMin apply the limits.
void CBrushInfo::SetStatus(double r, bool pressWidthOn, bool pressTransOn, double minRatio) {
  curR = r;
  R = r;
  pressWidth = pressWidthOn;
  pressTrans = pressTransOn;
  minR = minRatio;
}

// Negative pressure is cut off first because pow of a negative base with a fractional exponent is
// NaN. With control 2, pressure 0.5 becomes 0.25; results above 1 are not capped.
double CBrushInfo::Control(double p) const { return p < 0.0 ? 0.0 : std::pow(p, control); }

void CBrushInfo::SetR(double r) { curR = std::clamp(r, kMinDiameter, kMaxDiameter); }

void CBrushInfo::ForceR() {
  curR = std::clamp(curR, kMinDiameter, kMaxDiameter);
  R = std::clamp(R, kMinDiameter, kMaxDiameter);
}

void CBrushInfo::SetRMin(double ratio) { minR = std::clamp(ratio, 0.0, 1.0); }

uint8_t CBrushInfo::Color8(TBpp32 c) { return uint8_t(255 - (c.r + c.g + c.b) / 3); }

// Integer division decides the border: a sum of 383 averages to 127 and sets the pixel, 384 gives
// 128 and does not.
uint8_t CBrushInfo::Color1(TBpp32 c) { return (c.r + c.g + c.b) / 3 < 128 ? 1 : 0; }

bool CBrushInfo::ExtendType() const {
  switch (type) {
    case brushAir:
    case brushBlur:
    case brushFinger:
      return true;
    case brushErase:
    case brushWC:
    case brushPattern:
      // These are the kinds SoftEdgeEnabled accepts; a softEdge flag left set on another kind has
      // no effect here.
      return softEdge;
    default:
      return false;
  }
}

bool CBrushInfo::UseBitmapFile() const {
  return type == brushPattern || type == brushBitmap || type == brushScatter || type == brushScatterWC ||
         type == brushBitmapWC;
}

// ---------------------------------------------------------------------------
// Version-0 slot layouts. Random rotation was a 0/1 switch (now 0..100) and
// there was no rotation-angle slot (50 is no turn); the scatter kinds also
// had no rotate-along slot. Each conversion maps the old values, kept in a
// copy, onto the new slots; slots it does not name keep their values.

namespace {

void ConvertBitmapLayout(CBrushProperty* prop, bool hasSlot6) {
  if (!prop) return;
  // The copy is needed because values move upward: v[3] is overwritten before the old slot 3 is
  // read for v[4].
  const CBrushProperty::TValues old = prop->values;
  CBrushProperty::TValues& v = prop->values;
  v[0] = old[0];
  v[1] = old[1];
  v[2] = 50;
  // Run this once per stored brush: a second pass would read the new angle 50 as the switch and
  // store 5000.
  v[3] = 100 * old[2];
  v[4] = old[3];
  v[5] = old[4];
  if (hasSlot6) v[6] = old[5];
}

// For example, old values 20, 30, 20, 1, 1, 40, 0 become 20, 30, 20, 0, 50, 100, 1, 40, 0.
void ConvertScatterLayout(CBrushProperty* prop, bool hasSlot8) {
  if (!prop) return;
  const CBrushProperty::TValues old = prop->values;
  CBrushProperty::TValues& v = prop->values;
  v[0] = old[0];
  v[1] = old[1];
  v[2] = old[2];
  // Rotate-along is off for converted brushes, unlike the preset's default of 1.
  v[3] = 0;
  v[4] = 50;
  v[5] = 100 * old[3];
  v[6] = old[4];
  v[7] = old[5];
  if (hasSlot8) v[8] = old[6];
}

}  // namespace

void ConvertBrushPropBitmap(CBrushProperty* prop) { ConvertBitmapLayout(prop, true); }
// The same moves carry mixing and refill to slots 4 and 5; this kind has six slots, so slot 6 is
// left untouched.
void ConvertBrushPropBitmapWc(CBrushProperty* prop) { ConvertBitmapLayout(prop, false); }
void ConvertBrushPropScatter(CBrushProperty* prop) { ConvertScatterLayout(prop, true); }
void ConvertBrushPropScatterWc(CBrushProperty* prop) { ConvertScatterLayout(prop, false); }

}  // namespace neet
