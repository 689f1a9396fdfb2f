// The image filter dialogs and the three effect-line dialogs. Rebuilt lists
// (noise kind, speed-line preset) keep the entry the dialog chose and run no
// handler, so the preset values the dialog shows stay.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// Fits plain captions only. Rows for drop-down entries need CaptionProp::Items and are written out
// in full below.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// With both texts null, RowText supplies "Anti-aliasing" for language 1 and "消除锯齿" for language 2.
// Language 0 still gives null, so the layout's text stays.
#define AA(c) {c, "", CaptionProp::Caption, nullptr, nullptr, false}
#define CANCEL T("BitBtnCancel", "Cancel", "取消")
// Add this only where the window has a CheckBoxPreview: a row whose component is not found comes
// back from ApplyCaptions as unresolved.
#define PREVIEW T("CheckBoxPreview", "Preview", "预览")

// A control without a row keeps whatever text the layout gave it and is not reported, so a
// forgotten row shows up only as untranslated text in the window.
const CaptionRow kARGB[] = {
    T("FormFilterARGB", "ARGB Transform", "ARGB 转换"),
    CANCEL,
    T("ButtonReset", "Reset", "重置"),
};

// Object names are matched whole, so "CheckBox" does not pick up controls whose names merely begin
// with it, such as CheckBoxPreview.
const CaptionRow kBalance[] = {
    T("FormFilterBalance", "Color Balance", "色彩平衡"),
    CANCEL,
    T("ButtonReset", "Reset", "重置"),
    T("LabelCyan", "Cyan", "青色"),
    T("LabelMazenda", "Mazenda", "洋红"),
    T("LabelYellow", "Yellow", "黄色"),
    T("LabelRed", "Red", "红色"),
    T("LabelGreen", "Green", "绿色"),
    T("LabelBlue", "Blue", "蓝色"),
    T("CheckBox", "Multi Channel Op", "多通道操作"),
};

// One row sets one component, so the three reset buttons each need their own row despite the
// shared caption.
const CaptionRow kChannel[] = {
    T("FormFilterChannel", "Channel Amplifier", "通道混合器"),
    CANCEL,
    T("ButtonR", "Reset", "重置"),
    T("ButtonG", "Reset", "重置"),
    T("ButtonB", "Reset", "重置"),
};

const CaptionRow kGauss[] = {
    T("FormFilterGauss", "Gaussian Blur", "高斯模糊"),
    CANCEL,
    T("LabelStrength", "Strength", "强度"),
    PREVIEW,
};

const CaptionRow kHSV[] = {
    T("FormFilterHSV", "Hue Saturation Value", "色相/饱和度/明度"),
    CANCEL,
    T("LabelHue", "Hue", "色相"),
    T("LabelSaturation", "Saturation", "饱和度"),
    T("LabelValue", "Value", "明度"),
};

const CaptionRow kLevel[] = {
    T("FormFilterLevel", "Levels", "色阶"),
    CANCEL,
    T("LabelInput", "Input", "输入"),
    T("LabelOutput", "Output", "输出"),
    T("LabelHistogram", "Histogram", "直方图"),
};

// The "Constrain Proportions" box is called CheckBoxSync here, not CheckBoxAspect as in the canvas
// dialogs; copying their row would leave it unresolved.
const CaptionRow kMosaic[] = {
    T("FormFilterMosaic", "Mosaic", "马赛克"),
    CANCEL,
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("CheckBoxSync", "Constrain Proportions", "宽高一致"),
    T("LabelShape", "Shape", "形状"),
    PREVIEW,
};

const CaptionRow kMotion[] = {
    T("FormFilterMotion", "Motion Blur", "动感模糊"),
    CANCEL,
    T("LabelDir", "Direction", "方向"),
    T("LabelStrength", "Strength", "强度"),
    PREVIEW,
};

// The entries are split at '\n' and replace the old list, so both languages must give them in the
// same order. With entry 1 chosen, the index becomes min(1, 2 - 1) = 1 and Grayscale stays
// selected; with nothing chosen (-1), entry 0 is selected.
const CaptionRow kNoise[] = {
    T("FormFilterNoise", "Noise", "杂色"),
    CANCEL,
    T("LabelStrength", "Strength", "强度"),
    {"ComboBox", "", CaptionProp::Items, "RGB\nGrayscale", "RGB\n灰度", false},
};

const CaptionRow kPoster[] = {
    T("FormFilterPoster", "Posterization", "色调分离"),
    CANCEL,
    T("LabelStep", "Steps", "色阶"),
    PREVIEW,
};

const CaptionRow kRadial[] = {
    T("FormFilterRadial", "Radial Blur", "径向模糊"),
    CANCEL,
    T("LabelStrength", "Strength", "强度"),
};

const CaptionRow kTonecurve[] = {
    T("FormFilterTonecurve", "Tonecurve", "色调曲线"),
    CANCEL,
    T("LabelEdit", "Edit Channel", "操作通道"),
};

// The captions differ in length between languages, and each label or check box outside a layout
// makes room as its row is applied. Reordering rows can therefore change where the controls end
// up, not just the order of the work.
const CaptionRow kConcent[] = {
    T("FormFilterConcent", "Radial Lines", "集中线"),
    CANCEL,
    T("LabelLength", "Length", "长度"),
    T("LabelWidth", "Width", "线条粗细"),
    T("LabelDensity", "Density", "密度"),
    T("LabelLengthRandom", "Length Random", "长度抖动"),
    T("LabelWidthRandom", "Width Random", "粗细抖动"),
    T("LabelDensityRandom", "Density Random", "间距抖动"),
    T("LabelWavePower", "Wave Power", "波振幅"),
    T("LabelWavePhase", "Wave Phase", "波相位"),
    T("LabelAspect", "Width : Height", "长宽比"),
    T("ButtonReset", "Reset", "重置"),
    T("ButtonRnd", "Init Random", "随机化"),
    T("LabelWaveNum", "Wave Num", "波数"),
    AA("CheckBoxAADraw"),
};

// ComboBoxType must keep as many entries as the layout has. If a language listed only one, a
// chosen index 1 would be clamped to min(1, 1 - 1) = 0, and because signals are blocked no handler
// would bring the dialog's values into line with the new choice.
const CaptionRow kRyusen[] = {
    T("FormFilterRyusen", "Parallel Lines", "流线"),
    CANCEL,
    T("LabelLength", "Length", "长度"),
    T("LabelWidth", "Width", "线条粗细"),
    T("LabelDensity", "Density", "密度"),
    T("LabelLengthRandom", "Length Random", "长度抖动"),
    T("LabelWidthRandom", "Width Random", "粗细抖动"),
    T("LabelDensityRandom", "Density Random", "间距抖动"),
    T("LabelAngle", "Angle", "角度"),
    T("LabelDeg", "deg", "度"),
    T("CheckBoxNuki", "Fade Out", "出锋"),
    T("CheckBoxHalftone", "Halftone", "网点"),
    AA("CheckBoxAADraw"),
    T("ButtonReset", "Reset", "重置"),
    T("ButtonRnd", "Init Random", "随机化"),
    {"ComboBoxType", "", CaptionProp::Items, "Default\nLine", "默认设置\n网屏线设置", false},
};

// Many names here recur in the two tables above with the same texts, but each window is translated
// from its own table alone, so a changed wording has to be repeated in all three.
const CaptionRow kUni[] = {
    T("FormFilterUni", "Sea Urchin Lines", "密集式闪光"),
    CANCEL,
    T("LabelLength", "Length", "长度"),
    T("LabelWidth", "Width", "线条粗细"),
    T("LabelDensity", "Density", "密度"),
    T("LabelLengthRandom", "Length Random", "长度抖动"),
    T("LabelWidthRandom", "Width Random", "粗细抖动"),
    T("LabelDensityRandom", "Density Random", "间距抖动"),
    T("LabelOffsetRandom", "Offset Random", "位置抖动"),
    T("LabelWavePower", "Wave Power", "波振幅"),
    T("LabelWavePhase", "Wave Phase", "波相位"),
    T("LabelWaveNum", "Wave Num", "波数"),
    T("CheckBoxOutside", "Fade Out (Outside)", "外出锋"),
    T("CheckBoxInside", "Fade Out (Inside)", "内出锋"),
    AA("CheckBoxAADraw"),
    T("ButtonReset", "Reset", "重置"),
    T("ButtonRnd", "Init Random", "随机化"),
};

#undef PREVIEW
#undef CANCEL
#undef AA
#undef T

}  // namespace

// A new dialog needs its entry here as well as its row array, or FindCaptions will not find it.
// Lookup is by translator name, so the order matters only to code that walks the whole list; a
// repeated translator name would hide the later table.
void AddFilterDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateFilterARGB", "FormFilterARGB", kARGB, std::size(kARGB)});
  out.push_back({"TranslateFilterBalance", "FormFilterBalance", kBalance, std::size(kBalance)});
  out.push_back({"TranslateFilterChannel", "FormFilterChannel", kChannel, std::size(kChannel)});
  out.push_back({"TranslateFilterConcent", "FormFilterConcent", kConcent, std::size(kConcent)});
  out.push_back({"TranslateFilterGauss", "FormFilterGauss", kGauss, std::size(kGauss)});
  out.push_back({"TranslateFilterHSV", "FormFilterHSV", kHSV, std::size(kHSV)});
  out.push_back({"TranslateFilterLevel", "FormFilterLevel", kLevel, std::size(kLevel)});
  out.push_back({"TranslateFilterMosaic", "FormFilterMosaic", kMosaic, std::size(kMosaic)});
  out.push_back({"TranslateFilterMotion", "FormFilterMotion", kMotion, std::size(kMotion)});
  out.push_back({"TranslateFilterNoise", "FormFilterNoise", kNoise, std::size(kNoise)});
  out.push_back({"TranslateFilterPoster", "FormFilterPoster", kPoster, std::size(kPoster)});
  out.push_back({"TranslateFilterRadial", "FormFilterRadial", kRadial, std::size(kRadial)});
  out.push_back({"TranslateFilterRyusen", "FormFilterRyusen", kRyusen, std::size(kRyusen)});
  out.push_back({"TranslateFilterTonecurve", "FormFilterTonecurve", kTonecurve, std::size(kTonecurve)});
  out.push_back({"TranslateFilterUni", "FormFilterUni", kUni, std::size(kUni)});
}

}  // namespace lang
