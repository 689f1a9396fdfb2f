// Background colour, brush design, brush-size list, custom layer,
// resolution, canvas-size and binarization dialogs. The resolution and
// canvas-size dialogs have no title row: their commands set the title.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// Leaves `ja` at its null default, so RowText gives null for language 0 and ApplyCaptions skips
// the row: the layout's Japanese text is not written again.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// BitBtnOk has no row, so the OK button keeps the layout's text in every language.
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

const CaptionRow kBgColor[] = {
    T("FormBgColor", "BG Color", "指定背景颜色"),
    T("LabelColor", "Color", "颜色"),
    CANCEL,
};

// Rows are applied from top to bottom. A non-wrapping label or a check box outside a layout makes
// room after its old text, so an earlier row can move the control a later row measures.
const CaptionRow kBrushDesign[] = {
    T("FormBrushDesign", "Brush Design", "定制画笔"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelStyle", "Style", "样式"),
    T("LabelSize", "Size", "大小"),
    T("LabelMin", "Min", "最小范围"),
    T("LabelAlpha", "Opacity", "不透明度"),
    T("LabelPressure", "Pressure Control", "笔压调整"),
    T("CheckBoxPressSize", "Size by Pressure", "笔压大小"),
    T("CheckBoxPressTrans", "Opacity by Pressure", "笔压透明度"),
    T("CheckBoxIrinuki", "Fade In/Out", "出入锋"),
    T("CheckBoxSoft", "Soft Edge", "柔化边缘"),
};

const CaptionRow kBrushSizeList[] = {
    T("FormBrushSizeList", "Brush Size Candidate", "画笔大小列表"),
    CANCEL,
};

const CaptionRow kCustomLayer[] = {
    T("FormCustomLayer", "Custom Layer Settings", "自定设置"),
    CANCEL,
    T("LabelUpdate", "Save To", "保存到"),
    T("LabelName", "Name", "名称"),
};

// Since no row names FormCanvasReso, applying this table never reaches setWindowTitle, and a title
// set before it survives.
const CaptionRow kCanvasReso[] = {
    CANCEL,
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("LabelReso", "Resolution", "分辨率"),
    T("CheckBoxAspect", "Constrain Proportions", "约束长宽比"),
};

const CaptionRow kCanvasSize[] = {
    CANCEL,
    T("LabelDatums", "Position", "定位"),
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("CheckBoxAspect", "Constrain Proportions", "约束长宽比"),
};

// T is fixed to the Caption property, so the status bar's row is written out. SimpleText goes to
// QStatusBar::showMessage without a timeout.
const CaptionRow kDither[] = {
    T("FormDither", "Binarization Settings", "二值化设置"),
    CANCEL,
    T("LabelStyle", "Style", "样式"),
    T("LabelLine", "Lines", "线"),
    {"StatusBar", "", CaptionProp::SimpleText, "Apply to Gradient,Pattern", "应用到渐变和图案", false},
};

#undef CANCEL
#undef T

}  // namespace

// The list keeps only a pointer and a count, so the row arrays must have static storage. The
// second name must equal the title row's component: FindComponent compares the two to pick the
// window itself instead of searching its children.
void AddCanvasDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateBgColor", "FormBgColor", kBgColor, std::size(kBgColor)});
  out.push_back({"TranslateBrushDesign", "FormBrushDesign", kBrushDesign, std::size(kBrushDesign)});
  out.push_back({"TranslateBrushSizeList", "FormBrushSizeList", kBrushSizeList, std::size(kBrushSizeList)});
  out.push_back({"TranslateCustomLayer", "FormCustomLayer", kCustomLayer, std::size(kCustomLayer)});
  out.push_back({"TranslateCanvasReso", "FormCanvasReso", kCanvasReso, std::size(kCanvasReso)});
  out.push_back({"TranslateCanvasSize", "FormCanvasSize", kCanvasSize, std::size(kCanvasSize)});
  out.push_back({"TranslateDither", "FormDither", kDither, std::size(kDither)});
}

}  // namespace lang
