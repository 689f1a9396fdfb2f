// New canvas, new project, add page, delete and insert pages, page-number
// settings (of the project and of one page) and web export dialogs. The new project dialog's title is set by
// its command; the lists filled from message tables are never touched here.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// T always sets the last flag to false. A row that needs true, such as the title in kNombreAdjust,
// has to be written out field by field.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

// "Template" stands on three components with three Chinese texts: 模板 for the tab, 规格 for the list
// of preset sizes beside LabelType, and 模板文件 for the template file. The two Preview labels do
// share their text, and differ only by the 2 in the name.
const CaptionRow kNew[] = {
    T("FormNew", "New Document", "新建图像"),
    T("TabSheetSize", "Size", "尺寸"),
    T("TabSheetTemplate", "Template", "模板"),
    CANCEL,
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("LabelType", "Template", "规格"),
    T("LabelReso", "Resolution", "分辨率"),
    T("LabelLayer", "Layer", "图层"),
    T("LabelBG", "BG", "背景颜色"),
    T("LabelPreview", "Preview", "预览"),
    T("LabelStyle", "Recent Styles", "最近使用的样式"),
    T("ButtonDelete", "Delete Style", "删除样式"),
    T("LabelPreview2", "Preview", "预览"),
    T("LabelTemplateFile", "Template", "模板文件"),
    T("ButtonTemplate", "Open Template Folder", "打开模板文件夹"),
};

// The missing title row is deliberate, since the command that opens the dialog sets the title; a
// FormNewProject row here would set a second, competing one. The form is still registered below so
// that its controls get their texts.
const CaptionRow kNewProject[] = {
    CANCEL,
    T("GroupBoxProject", "Project Settings", "项目设置"),
    T("LabelPageNum", "Page Num", "页数"),
    T("LabelPageBegin", "Begin Page", "开始页"),
    T("CheckBoxNombre", "Show Nombre", "输出页码"),
    T("GroupBoxPage", "Page Settings", "纸张设置"),
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("LabelType", "Template", "规格"),
    T("LabelReso", "Resolution", "分辨率"),
    T("LabelLayer", "Layer", "图层"),
};

// The rows from GroupBoxPage to LabelLayer match those in kNewProject word for word, as both
// dialogs describe a page. Change them in both tables.
const CaptionRow kPageAdd[] = {
    T("FormPageAdd", "Add Page", "新建页面"),
    CANCEL,
    T("TabSheetNew", "New", "新建"),
    T("TabSheetTemplate", "New (from template)", "从模板新建"),
    T("TabSheetFile", "New (from file)", "从文件新建"),
    T("CheckBoxProject", "Use Project Settings", "使用项目设置"),
    T("GroupBoxPage", "Page Settings", "纸张设置"),
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("LabelType", "Template", "规格"),
    T("LabelReso", "Resolution", "分辨率"),
    T("LabelLayer", "Layer", "图层"),
    T("LabelFilename", "Filename", "文件名"),
    T("LabelTemplate", "Template", "模板列表"),
    T("LabelZrp", "*.zrp files", "*.zrp 格式文件列表"),
};

const CaptionRow kProjectDelete[] = {
    T("FormProjectDelete", "Remove Pages", "删除页面"),
    CANCEL,
    T("LabelPage", "Page", "页面"),
};

// Its page label is lower case in English, unlike the one in kProjectDelete, while the Chinese is
// the same, so the two tables keep separate rows.
const CaptionRow kProjectInsert[] = {
    T("FormProjectInsert", "Insert Empty Page", "插入空白页"),
    CANCEL,
    T("LabelPage", "page", "页面"),
};

// Despite the name, these are the texts of the project's page-number settings. The export dialogs
// have their texts in kProjectWeb and in kPSDOption. LabelInside and LabelUpper begin with the
// unit, mm, and appear with the same wording in kNombreAdjust, so edit the pairs together.
const CaptionRow kProjectExport[] = {
    T("FormProjectExport", "Nombre Settings (Project)", "页码设置(项目)"),
    CANCEL,
    T("GroupBoxNom", "Nombre Settings", "页码设置"),
    T("LabelLocation", "Location", "位置"),
    T("LabelFont", "Font", "字体"),
    T("LabelSize", "Font Size", "字体大小"),
    T("CheckBoxEdge", "Edge", "白边"),
    T("LabelEdge", "Width", "粗细"),
    T("LabelInside", "mm locate inside", "mm 缩进到内侧"),
    T("LabelUpper", "mm locate upper", "mm 缩进到上侧"),
};

// One page's extra shift of its number, opened from the project window's
// page menu; the labels are those of the project's own shift.
const CaptionRow kNombreAdjust[] = {
    {"FormNombreAdjust", "", CaptionProp::Caption, "Nombre Adjustment (Page)", "页码位置调整(页面)", true},
    CANCEL,
    T("LabelInside", "mm locate inside", "mm 缩进到内侧"),
    T("LabelUpper", "mm locate upper", "mm 缩进到上侧"),
};

// LabelWidth2 and LabelHeight2 say that the sizes are upper limits in pixels, not exact results.
// CheckBoxIgnoreLayercolor has the same Chinese as CheckBoxColor in kPSDOption, though the English
// differs.
const CaptionRow kProjectWeb[] = {
    T("FormProjectWeb", "Web Export", "输出项目为 Web 格式"),
    CANCEL,
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("LabelWidth2", "px (Within)", "pixel 以内"),
    T("LabelHeight2", "px (Within)", "pixel 以内"),
    T("CheckBoxAspect", "Constrain Proportions", "宽高一致"),
    T("LabelDepth", "Color Depth", "色深"),
    T("LabelFormat", "File Format", "图像格式"),
    T("GroupBoxRange", "Export Range", "输出范围"),
    T("LabelKara", "to", "到"),
    T("CheckBoxCut", "Export Within Finish Line", "裁切到成品框"),
    T("CheckBoxNombre", "Draw Nombre", "输出页码"),
    T("CheckBoxIgnoreHalftone", "Ignore Halftone", "忽略网点信息"),
    T("CheckBoxIgnoreLayercolor", "Ignore LayerColor", "强制转换图层颜色为黑白"),
};

#undef CANCEL
#undef T

}  // namespace

// Appends one entry for each table above, without clearing the vector or looking for entries
// already there, so it should run once per vector.
void AddProjectDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateNew", "FormNew", kNew, std::size(kNew)});
  // The form name given here is the only mention of FormNewProject among the captions, because its
  // table has no title row.
  out.push_back({"TranslateNewProject", "FormNewProject", kNewProject, std::size(kNewProject)});
  out.push_back({"TranslatePageAdd", "FormPageAdd", kPageAdd, std::size(kPageAdd)});
  out.push_back({"TranslateProjectDelete", "FormProjectDelete", kProjectDelete, std::size(kProjectDelete)});
  out.push_back({"TranslateProjectInsert", "FormProjectInsert", kProjectInsert, std::size(kProjectInsert)});
  out.push_back({"TranslateProjectExport", "FormProjectExport", kProjectExport, std::size(kProjectExport)});
  out.push_back({"TranslateProjectWeb", "FormProjectWeb", kProjectWeb, std::size(kProjectWeb)});
  // The entry stands last although its table comes before kProjectWeb; each line carries its own
  // form name and table, so the pairing doesn't depend on position.
  out.push_back({"TranslateNombreAdjust", "FormNombreAdjust", kNombreAdjust, std::size(kNombreAdjust)});
}

}  // namespace lang
