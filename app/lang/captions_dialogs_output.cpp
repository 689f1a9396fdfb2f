// Output option dialogs (export, PSD, rasterize, print), the progress
// window and the small dialogs (name, move item, palette entry, pattern
// name and paste).
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// The macro is undefined again after the last table, which lets each captions source define its
// own T. It fixes the last flag to false, so none of the Chinese for these dialogs is marked for a
// translator to check.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// kProgress doesn't use this macro because its Chinese differs, so a new wording here leaves the
// progress window's button unchanged.
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

// The check box text names the formats it applies to, in both languages, so it has to follow any
// change in which formats can store transparency.
const CaptionRow kExport[] = {
    T("FormExport", "Export Settings", "导出设置"),
    CANCEL,
    T("CheckBoxAlpha", "Save Transparency (PNG/TGA)", "保存透明信息(PNG/TGA 格式)"),
    T("LabelJpeg", "Jpeg Quality", "JPEG 质量"),
};

// CheckBoxColor shares its Chinese with the row of that name in kRasterizeOption but not its
// English, so the two can't be folded into one macro. LabelKara holds the word between the two
// ends of the export range.
const CaptionRow kPSDOption[] = {
    T("FormPSDOption", "PSD Option", "PSD 保存选项"),
    CANCEL,
    T("CheckBoxCompress", "Compression (PackBits)", "压缩(PackBits)"),
    T("CheckBoxCombine", "Merge All Layers", "拼合图像后保存"),
    T("LabelDepth", "Color Depth", "色深"),
    T("CheckBoxColor", "Force Black/White (LayerColor)", "强制转换图层颜色为黑白"),
    T("CheckBoxHalftone", "Ignore Halftone", "忽略网点信息"),
    T("CheckBoxIgnoreText", "Ignore Text Object", "忽略文本对象"),
    T("GroupBoxRange", "Export Range", "输出范围"),
    T("LabelKara", "to", "到"),
};

// GroupBox is a name several forms use: here it heads the target size, in kTextureProperty it
// reads "Settings" and in kObjectProperty "Shape". A row pasted into the wrong table would still
// find a plausible component name and give it the wrong heading.
const CaptionRow kRasterizeOption[] = {
    T("FormRasterizeOption", "Rasterize Option", "栅格化选项"),
    CANCEL,
    T("LabelDepth", "Color Depth", "色深"),
    T("CheckBoxColor", "Black or White (Layer Color)", "强制转换图层颜色为黑白"),
    T("CheckBoxHalftone", "Ignore Halftone Info", "忽略网点信息"),
    T("CheckBoxResize", "Resize after Rasterizing", "栅格化后调整大小"),
    T("GroupBox", "Fit in This Size", "调整到此大小"),
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
};

// Paper and margin each have a Width and a Height with equal texts, told apart by the Paper and
// Margin parts of the names. The Chinese is more exact than the short English: "Num" becomes 打印份数,
// the number of copies.
const CaptionRow kPrintOut[] = {
    T("FormPrintOut", "Print Option", "打印选项"),
    CANCEL,
    T("LabelName", "Printer Name", "打印机名称"),
    T("LabelReso", "Resolution", "纸张分辨率"),
    T("LabelSize", "Paper Size", "纸张大小"),
    T("LabelPaperWidth", "Width", "宽度"),
    T("LabelPaperHeight", "Height", "高度"),
    T("LabelMargin", "Margin", "页边距"),
    T("LabelMarginWidth", "Width", "宽度"),
    T("LabelMarginHeight", "Height", "高度"),
    T("LabelNum", "Num", "打印份数"),
    T("LabelPos", "Position", "打印位置"),
};

// The progress window's Chinese Cancel reads "中断" (interrupt).
const CaptionRow kProgress[] = {
    T("FormProgress", "Processing...", "正在处理..."),
    T("BitBtnCancel", "Cancel", "中断"),
};

const CaptionRow kName[] = {
    T("FormName", "Specify Name", "指定名称"),
    CANCEL,
};

const CaptionRow kMoveItem[] = {
    T("FormMoveItem", "Move Item", "移动项目"),
    CANCEL,
    T("LabelDest", "Destination", "移动到"),
};

const CaptionRow kPaletteProp[] = {
    T("FormPaletteProp", "Palette Property", "调色板信息"),
    CANCEL,
    T("LabelName", "Name", "名称"),
};

// Component names say Texture where the displayed texts say Pattern or 图案, here and in
// kTextureProperty, so search by the word that fits what you are looking for.
const CaptionRow kTextureName[] = {
    T("FormTextureName", "Edit Pattern Name", "重命名图案"),
    CANCEL,
};

// This table also has a row for BitBtnOk, because its button names the action, Paste. Two buttons
// reset something: ButtonResetRad covers the angle, while ButtonReset reads 全部重置 (reset all) in
// Chinese, a difference the plain English "Reset" leaves open.
const CaptionRow kTextureProperty[] = {
    T("FormTextureProperty", "Paste Pattern", "粘贴图案"),
    T("BitBtnOk", "Paste", "粘贴"),
    CANCEL,
    T("GroupBox", "Settings", "设置"),
    T("LabelZoom", "Mag", "倍率"),
    T("LabelAngle", "Angle", "角度"),
    T("LabelDeg", "deg", "度"),
    T("ButtonResetRad", "Reset Angle", "重置角度"),
    T("LabelDensity", "Density", "浓度"),
    T("LabelHue", "Hue", "色相"),
    T("ButtonReset", "Reset", "全部重置"),
    T("CheckBoxSelect", "Use selection (Preview)", "预览选区"),
};

#undef CANCEL
#undef T

}  // namespace

// Appends to whatever the vector already holds. A new dialog needs both a table above and a line
// here; a table without its line is never handed out, as the tables are visible in this source
// only.
void AddOutputDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateExport", "FormExport", kExport, std::size(kExport)});
  out.push_back({"TranslatePSDOption", "FormPSDOption", kPSDOption, std::size(kPSDOption)});
  out.push_back({"TranslateRasterizeOption", "FormRasterizeOption", kRasterizeOption, std::size(kRasterizeOption)});
  out.push_back({"TranslatePrintOut", "FormPrintOut", kPrintOut, std::size(kPrintOut)});
  out.push_back({"TranslateProgress", "FormProgress", kProgress, std::size(kProgress)});
  out.push_back({"TranslateName", "FormName", kName, std::size(kName)});
  out.push_back({"TranslateMoveItem", "FormMoveItem", kMoveItem, std::size(kMoveItem)});
  out.push_back({"TranslatePaletteProp", "FormPaletteProp", kPaletteProp, std::size(kPaletteProp)});
  out.push_back({"TranslateTextureName", "FormTextureName", kTextureName, std::size(kTextureName)});
  out.push_back({"TranslateTextureProperty", "FormTextureProperty", kTextureProperty, std::size(kTextureProperty)});
}

}  // namespace lang
