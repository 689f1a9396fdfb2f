/*
 * Shows the current brush as a panel image and lets the mouse edit it: a preview disc, three
 * sliders and one row per option slot. Initialize takes the control and icons and loads the
 * sliders from the brush; UpdateView then repaints everything from the brush and the sliders. The
 * mouse handlers write straight into the brush that the control holds and paint nothing, so a
 * change shows at the next UpdateView. Drawing and hit testing share the same row constants and
 * OptionType, and must change together.
 */
#include "engine/panels/brush_control_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/arith.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/number_strings.h"
#include "engine/base/ui_style.h"
#include "engine/brush/manga_control.h"
#include "engine/document/text/text_render.h"
#include "engine/draw/circle_plain.h"
#include "engine/panels/panel_frame.h"

namespace neet {

namespace {

constexpr TBpp32 kPanel = Bpp32(0xff808080);
constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kStar = Bpp32(0xff404040);
constexpr TBpp32 kLabelGround = Bpp32(0xfff0f0f0);
constexpr TBpp32 kLabelOff = Bpp32(0xffb0b0b0);
constexpr TBpp32 kTrackFrame = Bpp32(0xff606060);

constexpr int kPreviewSide = 64;
constexpr int kSliderX = 83;
constexpr int kSliderW = 120;
constexpr int kSliderH = 15;
constexpr int kIconX = 66;
constexpr int kSizeY = 4, kMinY = 24, kOpacityY = 44;
constexpr int kRowTop = 65;
constexpr int kRowStep = 16;
// Equals ten cells of kStepPixels, the longest cell row OptionType allows, so one hit rectangle
// fits both kinds of track.
constexpr int kTrackW = 100;
constexpr int kTrackH = 14;
constexpr int kLabelW = 80;
constexpr int kValueX = 187;
constexpr int kStepPixels = 10;
constexpr int kTextSize = 12;

int RowY(int i) { return kRowTop + kRowStep * i; }

// The count is limited to the size of the slot arrays, so loops over the rows can index them
// without a further check.
int SlotCount(const CBrushInfo& brush) { return std::clamp(int(brush.prop.count), 0, CBrushProperty::kSlots); }

// The position of a label in its list is the slot index it names.
struct SlotLabels {
  TBrushType type;
  std::vector<const wchar_t*> english;
  std::vector<const wchar_t*> chinese;
};

const std::vector<SlotLabels>& LabelTable() {
  static const std::vector<SlotLabels> table = {
      {brushWC, {L"Mixing Colors", L"Load Color"}, {L"混合难易度", L"补色"}},
      {brushEdge, {L"Edge Width"}, {L"中空宽度"}},
      {brushBlur, {L"Blur Intensity"}, {L"模糊强度"}},
      {brushPattern, {L"Fore Color"}, {L"应用前景色"}},
      {brushBitmap,
       {L"Brush Spacing", L"Rotate Along", L"Rotate Angle", L"Rotate Random", L"Fore Color", L"Color Jitter",
        L"Hue Jitter"},
       {L"绘图间隔", L"向前旋转", L"旋转角度", L"随机旋转", L"应用前景色", L"色彩抖动", L"色相抖动"}},
      {brushScatter,
       {L"Strength", L"Particle Size", L"Particle Rand", L"Rotate Along", L"Rotate Angle", L"Rotate Random",
        L"Fore Color", L"Color Jitter", L"Hue Jitter"},
       {L"散布强度", L"粒子尺寸", L"粒子随机", L"向前旋转", L"旋转角度", L"随机旋转", L"应用前景色", L"色彩抖动",
        L"色相抖动"}},
      {brushScatterWC,
       {L"Strength", L"Particle Size", L"Particle Rand", L"Rotate Along", L"Rotate Angle", L"Rotate Random",
        L"Mixing Colors", L"Load Color"},
       {L"散布强度", L"粒子尺寸", L"粒子随机", L"向前旋转", L"旋转角度", L"随机旋转", L"混合难易度", L"补色"}},
      {brushBitmapWC,
       {L"Brush Spacing", L"Rotate Along", L"Rotate Angle", L"Rotate Random", L"Mixing Colors", L"Load Color"},
       {L"绘图间隔", L"向前旋转", L"旋转角度", L"随机旋转", L"混合难易度", L"补色"}},
  };
  return table;
}

}  // namespace

CMangaBrushControlView::CMangaBrushControlView() : preview(kPreviewSide, kPreviewSide) {}

// Asked anew on each call, so the handlers follow whatever brush the control holds at that moment.
// Callers must expect null.
CBrushInfo* CMangaBrushControlView::Brush() const { return control_ ? control_->stroke.Info() : nullptr; }

// The icons are kept as pointers, not copied, so they must outlive their use here. Null icons are
// skipped when drawing.
void CMangaBrushControlView::Initialize(const CImage32* sizeIcon, const CImage32* minIcon,
                                        const CImage32* opacityIcon, const CImage32* uncheckIcon,
                                        const CImage32* checkIcon, CMangaControl* control) {
  sizeIcon_ = sizeIcon;
  minIcon_ = minIcon;
  opacityIcon_ = opacityIcon;
  uncheckIcon_ = uncheckIcon;
  checkIcon_ = checkIcon;
  control_ = control;
  const CBrushInfo* brush = Brush();

  sizeSlider.InitPos(kSliderX, kSizeY, kSliderW, kSliderH);
  sizeSlider.ClearPosValue();
  // Half of the position range is given to sizes up to 100 and the other half to 100 through 2000,
  // so small sizes get more travel.
  for (auto [position, size] : {std::pair{0.0, 0.0}, {0.5, 25.0}, {0.75, 50.0}, {1.0, 100.0}, {1.5, 500.0},
                                {2.0, 2000.0}})
    sizeSlider.AddPosValue(position, size);
  sizeSlider.SetValue(brush ? brush->curR : 0.0);

  minSlider.InitPos(kSliderX, kMinY, kSliderW, kSliderH);
  minSlider.InitRange(0.0, 1.0, 1.0);
  // Emptied before the brush's value is added, so that a repeated Initialize leaves it at index 0,
  // which OnMouseMove reads with Pos(0).
  minSlider.values.clear();
  minSlider.AddPos(brush ? brush->minR : 0.0);

  opacitySlider.InitPos(kSliderX, kOpacityY, kSliderW, kSliderH);
  opacitySlider.InitRange(0.0, 1.0, 1.0);
  opacitySlider.values.clear();
  opacitySlider.AddPos(brush ? brush->alpha : 1.0);
}

// Gives 1 for a check box (exactly 0 to 1), 2 for a row of cells (a span of at most 10) and 0 for
// a plain track. So 0 to 10 is cells, 0 to 11 a track, and 1 to 2 cells, not a check box. The
// difference is taken in 64 bits, as extreme limits would overflow 32.
int CMangaBrushControlView::OptionType(const CBrushInfo* brush, int i) {
  if (!brush || i < 0 || i >= CBrushProperty::kSlots) return 0;
  const int64_t min = brush->prop.mins[size_t(i)], max = brush->prop.maxs[size_t(i)];
  if (min == 0 && max == 1) return 1;
  if (max - min <= kStepPixels) return 2;
  return 0;
}

NRECT CMangaBrushControlView::OptionTrackRect(int i) { return NRECT(kSliderX, RowY(i), kTrackW, kTrackH); }

// Both states use the unchecked icon's size; without that icon the rectangle is empty.
NRECT CMangaBrushControlView::OptionCheckRect(int i) const {
  return NRECT(kSliderX, RowY(i), uncheckIcon_ ? uncheckIcon_->Width() : 0, uncheckIcon_ ? uncheckIcon_->Height() : 0);
}

// The shown number is the stored value plus the slot's offset: 45 with offset -180 shows -135. The
// sum is made in 64 bits and then limited, so it cannot wrap.
std::wstring CMangaBrushControlView::OptionValueText(const CBrushInfo& brush, int i) {
  if (i < 0 || i >= SlotCount(brush) || OptionType(&brush, i) == 1) return L"";
  const int64_t shown = int64_t(brush.prop.values[size_t(i)]) + brush.prop.offsets[size_t(i)];
  return IntToStringN(int32_t(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX)));
}

// Overwrites the names in the brush itself. Language 0 leaves them alone, 2 takes the Chinese list
// and other values the English one; types without an entry and slots past the list keep their
// names.
void CMangaBrushControlView::Relabel(CBrushInfo* brush, int language) {
  if (!brush || language == 0) return;
  for (const SlotLabels& kind : LabelTable()) {
    if (kind.type != brush->type) continue;
    const std::vector<const wchar_t*>& labels = language == 2 ? kind.chinese : kind.english;
    for (size_t i = 0; i < labels.size() && i < size_t(CBrushProperty::kSlots); ++i) brush->prop.names[i] = labels[i];
    return;
  }
}

void CMangaBrushControlView::OnResize(int width, int height) { panel.Resize(width, height); }

void CMangaBrushControlView::DrawPreview(const CBrushInfo& brush, double zoom) {
  const uint8_t o = uint8_t(std::clamp(TruncToInt32(brush.alpha * 255.0), 0, 255));
  // curR acts as a diameter and minR as a fraction of it: zoom 2, curR 20 and minR 0.5 give radii
  // 20 and 10.
  const double R = zoom * brush.curR * 0.5;
  const double r = R * brush.minR;
  // A disc wider than the preview covers it: one fill instead of a circle
  // that the circle fill would refuse or spend time on.
  const auto disc = [&](double radius, TBpp32 colour) {
    // A NaN would pass both comparisons below and reach the circle fill, hence the explicit test.
    if (!std::isfinite(radius) || radius <= 0.0) return;
    if (radius > kPreviewSide) {
      preview.Fill(colour, o);
      return;
    }
    CCircleInfo<TBpp32> info;
    info.color = colour;
    info.alpha = o;
    FillCircleAA(&preview, 32.0, 32.0, radius, &info);
  };
  disc(R, kPanel);
  disc(r, kBlack);
  // The star marks a brush whose curR differs from its R.
  if (brush.curR != brush.R) {
    CTextSurface32 surface(&preview);
    CTextRender text;
    text.SetCharSize(kTextSize);
    text.SetColor(kStar);
    NRECT out;
    text.DrawString(&surface, L"*", 3, 2, &out, true);
  }
  DrawPanelFrame(&preview, 0, 0, kPreviewSide - 1, kPreviewSide - 1, kBlack, 128);
  // The preview sits at the panel's origin, so the pointer position stored by OnMouseMove can be
  // compared without conversion.
  if (pointerX >= 0 && pointerX < kPreviewSide && pointerY >= 0 && pointerY < kPreviewSide) {
    DrawPanelFrame(&preview, 0, 0, kPreviewSide - 1, kPreviewSide - 1, kRed, 96);
    DrawPanelFrame(&preview, 1, 1, kPreviewSide - 3, kPreviewSide - 3, kRed, 96);
  }
}

void CMangaBrushControlView::DrawOption(const CBrushInfo& brush, int i) {
  const CBrushProperty& prop = brush.prop;
  const size_t s = size_t(i);
  const int y = RowY(i);
  const int value = prop.values[s], min = prop.mins[s];

  // Drawn on its own image so that a long name is cut at 80 pixels and cannot run into the track.
  CImage32 label(kLabelW, kTrackH);
  label.Fill(kLabelGround);
  const int enabler = prop.enableSlots[s];
  // An enabler outside the slot range means the option depends on no other. Here it only changes
  // the label colour.
  const bool switchedOff = enabler >= 0 && enabler < CBrushProperty::kSlots && prop.values[size_t(enabler)] != 1;
  CTextRender text;
  text.SetCharSize(kTextSize);
  text.SetColor(switchedOff ? kLabelOff : kBlack);
  CTextSurface32 labelSurface(&label);
  NRECT out;
  text.DrawString(&labelSurface, prop.names[s], 3, 1, &out, true);
  panel.Blt(1, y, &label);

  const int kind = OptionType(&brush, i);
  if (kind == 1) {
    if (const CImage32* icon = value == 1 ? checkIcon_ : uncheckIcon_) panel.Blt(kSliderX, y, icon);
    return;
  }
  if (kind == 2) {
    const TBpp32 on = TrackbarShade(128);
    // One cell per unit above the minimum: a range of 0 to 5 with value 3 draws five cells, the
    // first three lit. A reversed range draws none.
    const int cells = std::max(0, prop.maxs[s] - min);
    for (int k = 0; k < cells; ++k)
      panel.Fill(kSliderX + kStepPixels * k, y, 8, 13, int64_t(k) < int64_t(value) - min ? on : kWhite);
  } else {
    panel.Fill(kSliderX, y, kTrackW, kTrackH, kWhite);
    // Columns 0 .. value from the track's start, clipped to the panel: a
    // script may declare any range, and its track must not run off the
    // image or cost a loop per unit.
    const int last = std::min(value, panel.Width() - 1 - kSliderX);
    // One column stands for one unit, matching the drag in OnMouseMove. Value 50 shades columns 0
    // to 49 and highlights column 50; a negative value draws no column, and a value clipped by the
    // panel gets no highlight.
    for (int c = 0; c <= last; ++c) {
      const TBpp32 colour = c == value ? Bpp32(UIColorHighlight3()) : TrackbarShade(uint8_t(std::min(255 * c / kTrackW, 255)));
      for (int r = 0; r < kTrackH; ++r) panel.PixelSet(kSliderX + c, y + r, colour);
    }
    DrawPanelFrame(&panel, kSliderX - 1, y - 1, kTrackW + 1, kTrackH + 1, kTrackFrame, 255);
  }
  CTextSurface32 surface(&panel);
  text.SetColor(kWhite);
  text.SetBGColor(kBlack);
  text.DrawString(&surface, OptionValueText(brush, i), kValueX, y + 2, &out, true);
}

void CMangaBrushControlView::UpdateView(platform::ImageDisplay* window, double zoom) {
  panel.Fill(kPanel);
  preview.Fill(kWhite);
  CBrushInfo* brush = Brush();
  if (brush) {
    // Must come before the rows are drawn, since DrawOption reads the names from the brush.
    Relabel(brush, SLocale());
    DrawPreview(*brush, zoom);
  }
  panel.Blt(0, 0, &preview);
  if (brush) {
    const auto icon = [this](const CImage32* image, int y) {
      if (image) panel.Blt(kIconX, y, image);
    };
    icon(sizeIcon_, kSizeY);
    icon(minIcon_, kMinY);
    icon(opacityIcon_, kOpacityY);
    sizeSlider.Blt(&panel);
    minSlider.Blt(&panel);
    opacitySlider.Blt(&panel);
    for (int i = 0; i < SlotCount(*brush); ++i) DrawOption(*brush, i);
  }
  panel.Display(window, 0, 0);
}

void CMangaBrushControlView::OnMouseDown(int x, int y, TButtonType button) {
  CBrushInfo* brush = Brush();
  if (!brush) return;
  pressed = true;
  sizeSlider.OnMouseDown(x, y);
  minSlider.OnMouseDown(x, y);
  opacitySlider.OnMouseDown(x, y);
  for (int i = 0; i < SlotCount(*brush); ++i) {
    const int kind = OptionType(brush, i);
    if (kind != 1 && OptionTrackRect(i).Inside(x, y)) {
      dragOption = i;
      draggingOption = true;
    } else if (kind == 1 && OptionCheckRect(i).Inside(x, y)) {
      // Flipped on the press only, so moving with the button held does not toggle it again.
      int32_t& v = brush->prop.values[size_t(i)];
      v = v != 0 ? 0 : 1;
    }
  }
  // Applies the press position at once, so a click without movement also sets a value: x = 133 on
  // a plain track asks for 50.
  OnMouseMove(x, y, button);
}

void CMangaBrushControlView::OnMouseMove(int x, int y, TButtonType) {
  pointerX = x;
  pointerY = y;
  CBrushInfo* brush = Brush();
  if (!brush) return;
  sizeSlider.OnMouseMove(x, y);
  minSlider.OnMouseMove(x, y);
  opacitySlider.OnMouseMove(x, y);
  // Only a slider being dragged writes to the brush; otherwise mere pointer movement would
  // overwrite values set elsewhere.
  if (sizeSlider.dragging) brush->SetR(sizeSlider.GetValue());
  if (minSlider.dragging) brush->minR = minSlider.Pos(0);
  if (opacitySlider.dragging) brush->alpha = opacitySlider.Pos(0);
  if (draggingOption && dragOption >= 0 && dragOption < SlotCount(*brush)) {
    const int d = x - kSliderX;
    int32_t& v = brush->prop.values[size_t(dragOption)];
    // With a minimum of -5, x = 117 is 34 pixels in, floor gives 3 and the value becomes -2.
    // Rounding down also keeps a pointer just left of the track from counting as the first cell.
    if (OptionType(brush, dragOption) == 2)
      // Whole cells counted from the minimum, also for a range below zero.
      v = TruncToInt32(std::floor(d / double(kStepPixels)) + brush->prop.mins[size_t(dragOption)]);
    else
      v = d;
    // The drag continues outside the track, so the raw value may lie beyond the slot's limits
    // until this call: 3 pixels left of a cell row gives the minimum less one.
    brush->prop.ForceValue();
  }
}

// Runs without asking for a brush, so a drag ends even if the brush has gone meanwhile. dragOption
// keeps its old index, which counts only while draggingOption is set.
void CMangaBrushControlView::OnMouseUp(int x, int y, TButtonType) {
  sizeSlider.OnMouseUp(x, y);
  minSlider.OnMouseUp(x, y);
  opacitySlider.OnMouseUp(x, y);
  pressed = false;
  draggingOption = false;
}

}  // namespace neet
