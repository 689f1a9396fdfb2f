// Rotation, uniform area, frame division, movement, stretch, selection
// border and extent, layer property and layer halftone dialogs. The
// selection border and extent dialogs take their titles from their
// commands.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// The empty parent has no effect on the lookup, which goes by component name alone through all
// levels of the window. Component names are read as Latin-1 and texts as UTF-8, so only the texts
// may hold Chinese.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// ApplyCaptions notes where this button and BitBtnOk stand before the first row and moves them
// after the last. If the pair starts at x 130, ends 10 short of the right edge and the window
// grows by 40, both shift by 40.
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

// CheckBoxAA carries its own text here; with nulls, as in LabelAA's row below, it would show the
// anti-aliasing caption instead.
const CaptionRow kRot[] = {
    T("FormRot", "Specifying a rotation angle", "指定旋转角度"),
    CANCEL,
    T("LabelRot", "Angle", "角度"),
    T("LabelDeg", "deg", "度"),
    T("CheckBoxClock", "Clockwise", "顺时针"),
    T("CheckBoxAA", "Filtering", "高质量处理"),
};

const CaptionRow kHomo[] = {
    T("FormHomo", "Homogenization (exclude 0)", "区域均化(0 以外)"),
    CANCEL,
    T("LabelOpacity", "Opacity", "不透明度"),
};

// A group box title does not push its neighbours aside as a label's or check box's text can; the
// box itself is still passed to GrowToFit.
const CaptionRow kKomaDiv[] = {
    T("FormKomaDiv", "Divide Frame", "分割格子"),
    CANCEL,
    T("GroupBoxDiv", "Divide Num", "分割数"),
    T("LabelRow", "Row", "横"),
    T("LabelColumn", "Column", "竖"),
    T("GroupBoxInterval", "Interval", "间距"),
    T("LabelLeftRight", "Left/Right", "左右"),
    T("LabelUpDown", "Up/Down", "上下"),
    T("LabelUnit", "Unit", "单位"),
    T("ButtonInit", "Initialize", "初始化"),
};

const CaptionRow kMove[] = {
    T("FormMove", "Amount of Movement", "移动量"),
    CANCEL,
};

// The Chinese text of CheckBoxAspect differs from the one in the canvas dialogs although the
// English is the same, so the row cannot simply be shared.
const CaptionRow kZoom[] = {
    T("FormZoom", "Stretch", "缩放"),
    CANCEL,
    T("CheckBoxAspect", "Constrain Proportions", "匹配长宽比"),
};

// A table of one row is still needed: without it FindCaptions returns null, Cancel stays
// untranslated and ApplyCaptions reports the translator's name as unresolved.
const CaptionRow kSelectBorder[] = {CANCEL};
const CaptionRow kSelectExtend[] = {CANCEL};

// ComboBoxAA keeps the entry the dialog chose: the three entries stand in
// the layout's order, so every index keeps its meaning.
const CaptionRow kLayerProperty[] = {
    T("FormLayerProperty", "Layer Property", "图层属性"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelTrans", "Opacity", "不透明度"),
    T("LabelOp", "Blend", "混合模式"),
    T("LabelColor", "Color", "颜色"),
    T("LabelLine", "Lines", "线"),
    T("LabelHalftone", "Halftone", "网点处理"),
    T("CheckBoxHalftone", "Apply", "应用"),
    T("CheckBoxDraft", "Draft (Do not Reference/Rasterize)", "草稿(不能取样和栅格化)"),
    T("LabelEffect", "Effect", "效果"),
    {"LabelAA", "", CaptionProp::Caption, nullptr, nullptr, false},
    {"ComboBoxAA", "", CaptionProp::Items, "Each\nOn\nOff", "分别设置\n强制打开\n强制关闭", false},
};

// LabelHalftone also occurs in the layer property table with another English text. Names need to
// be unique only within one window, because the search starts at the window being translated.
const CaptionRow kLayerHalftone[] = {
    T("FormLayerHalftone", "Halftone Settings", "网点设置"),
    CANCEL,
    T("LabelHalftone", "Halftoning", "网点处理"),
    T("CheckBoxHalftone", "Apply", "应用"),
    T("LabelLine", "Lines", "线"),
};

#undef CANCEL
#undef T

}  // namespace

void AddEditDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateRot", "FormRot", kRot, std::size(kRot)});
  out.push_back({"TranslateHomo", "FormHomo", kHomo, std::size(kHomo)});
  out.push_back({"TranslateKomaDiv", "FormKomaDiv", kKomaDiv, std::size(kKomaDiv)});
  out.push_back({"TranslateMove", "FormMove", kMove, std::size(kMove)});
  out.push_back({"TranslateZoom", "FormZoom", kZoom, std::size(kZoom)});
  out.push_back({"TranslateSelectBorder", "FormSelectBorder", kSelectBorder, std::size(kSelectBorder)});
  out.push_back({"TranslateSelectExtend", "FormSelectExtend", kSelectExtend, std::size(kSelectExtend)});
  out.push_back({"TranslateLayerProperty", "FormLayerProperty", kLayerProperty, std::size(kLayerProperty)});
  out.push_back({"TranslateLayerHalftone", "FormLayerHalftone", kLayerHalftone, std::size(kLayerHalftone)});
}

}  // namespace lang
