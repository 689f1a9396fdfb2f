// Environment settings, shortcut settings and capture, hidden windows, grid
// and selection colour dialogs.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// T covers the rows that set a caption. The shortcut list sets its columns instead and is written
// out in full, with the column titles separated by line breaks and in the same order in both
// languages.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// kShortcut has no CANCEL row; the other tables here do.
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

// Thumbnail, text and backup saving each have a group heading that names the zrp/zri formats, so a
// change to those formats touches three rows. LabelFolder and LabelFolderBackup read the same but
// belong to different settings, one for thumbnails and one for backups.
const CaptionRow kEnv[] = {
    T("FormEnv", "Environment Settings", "首选项"),
    CANCEL,
    T("TabSheetSave", "Save", "保存"),
    T("TabSheetGroup", "Group Name", "组名称"),
    T("TabSheetLayer", "Layer", "图层"),
    T("TabSheetOther", "Other", "其他"),
    T("TabSheetOther2", "Other 2", "其他 2"),
    T("GroupBoxThumb", "Auto Save Thumbnail (when save zrp/zri)", "自动生成缩略图(以 zrp/zri 格式保存时)"),
    T("CheckBoxThumb", "Save Thumbnail Auto", "自动生成缩略图"),
    T("CheckBoxThumbFolder", "Create Folder", "保存到新建文件夹"),
    T("LabelFolder", "Folder Name", "文件夹名称"),
    T("LabelLong", "Max Width/Height", "最大宽高"),
    T("GroupBoxText", "Auto Save Text (when save zrp/zri)", "自动保存文本( 以zrp/zri 格式保存时)"),
    T("CheckBoxText", "Save Text Auto", "将文字对象保存为文本文件"),
    T("GroupBoxBackup", "Auto Backup (when save zrp/zri)", "自动备份( 以zrp/zri 格式保存时)"),
    T("CheckBoxBackup", "Create Backup File at Save", "保存时创建备份"),
    T("LabelFolderBackup", "Folder Name", "文件夹名称"),
    T("LabelPalette", "Palette", "调色板"),
    T("ButtonLabelInit", "Initialize", "初始化"),
    T("GroupBoxLayer", "Layer Name Suggestion", "候选图层名称"),
    T("LabelFrame", "Interval of Frame Rect Object (Divide Tool)", "框线对象的间距(分割格子)"),
    T("LabelLeftRight", "Left/Light", "左右"),
    T("LabelUpDown", "Up/Down", "上下"),
    T("LabelUnit", "Unit", "单位"),
    T("CheckBoxSkipGrid", "Hide Grid while using  Brush Snap", "画笔对齐时隐藏网格"),
    T("CheckBoxNavi", "High quality navigator (High load)", "高品质显示导航器(高负荷)"),
    T("CheckBoxLock", "Enable file lock system", "启用文件锁定功能"),
    T("LabelLockUser", "Lock user name", "锁定用户名"),
    T("LabelTail", "Tail Switch", "尾部开关"),
    T("LabelRotDeg", "Rotation Angle (View)", "视图旋转角度增量"),
    T("LabelDeg", "deg", "度"),
    T("LabelDragZoom", "Drag Zoom", "拖动缩放"),
    T("CheckBoxRightSpoit", "Right Button Eyedropper", "按右键切换到吸管"),
};

// The list's columns are rebuilt: exactly these two, as the dialog sizes
// columns 0 and 1 at every activation.
const CaptionRow kShortcut[] = {
    T("FormShortcut", "Shortcut Settings", "快捷键设置"),
    T("ButtonEdit", "Edit", "编辑"),
    T("ButtonClear", "Clear", "清除"),
    T("ButtonInit", "Initialize", "初始化"),
    {"ListView", "", CaptionProp::Columns, "Action\nShortcut", "动作\n快捷键", false},
};

// In Chinese this title is the same as that of kShortcut, the list window; only the English tells
// the two apart.
const CaptionRow kShortcutInput[] = {
    T("FormShortcutInput", "Shortcut Key Settings", "快捷键设置"),
    CANCEL,
    T("LabelInput", "Input Shortcut Key", "请输入快捷键"),
    T("ButtonOver", "Overwrite", "覆盖"),
};

// Each check box stands for a panel that can be hidden. Where the panel is one of the tool
// windows, the Chinese repeats that window's title, for example 工具选项 for FormControl and 画笔控制 for
// FormBrushControl. Renaming a tool window therefore means changing the row here too, as nothing
// links the two texts.
const CaptionRow kTab[] = {
    T("FormTab", "Hide Window Settings", "设置隐藏面板"),
    CANCEL,
    T("GroupBox", "Hide Window", "隐藏面板"),
    T("CheckBoxNavi", "Navigator", "导航器"),
    T("CheckBoxColor", "Color", "颜色"),
    T("CheckBoxLayer", "Layer", "图层"),
    T("CheckBoxPalette", "Palette", "调色板"),
    T("CheckBoxObject", "Layer Info", "对象/图层信息"),
    T("CheckBoxToolbar", "Toolbar", "工具"),
    T("CheckBoxBrush", "Brush/Pattern", "画笔"),
    T("CheckBoxControl", "Tool Option", "工具选项"),
    T("CheckBoxBrushControl", "Brush Control", "画笔控制"),
    T("CheckBoxAlign", "Snap", "对齐"),
    T("CheckBoxProject", "Project", "项目"),
    T("CheckBoxUndo", "Undo/Redo", "撤销/重做"),
};

// There are two sets of width, height and reset, and the displayed texts don't say which is which.
// By the names of the reset buttons one set is in pixels and the other in centimetres, so keep the
// 2 and the Pixel or Cm endings in mind when editing.
const CaptionRow kGridSet[] = {
    T("FormGridSet", "Grid Settings", "网格设置"),
    CANCEL,
    T("LabelWidth", "Width", "宽度"),
    T("LabelHeight", "Height", "高度"),
    T("ButtonResetPixel", "Reset", "重置"),
    T("LabelWidth2", "Width", "宽度"),
    T("LabelHeight2", "Height", "高度"),
    T("ButtonResetCm", "Reset", "重置"),
    T("LabelZoom", "Emphasis Unit", "放大时的强调单位"),
};

// Two colours are set here, each with an opacity and a colour label of equal wording. LabelTrans
// and LabelColor go with the emphasis colour, the names with Quick in them with the quick mask.
const CaptionRow kSelectMode[] = {
    T("FormSelectMode", "Selected Color Settings", "选区颜色设置"),
    CANCEL,
    T("LabelEmphasis", "Emphasis Color (Unselected)", "强调选区外部"),
    T("LabelTrans", "Opacity", "不透明度"),
    T("LabelColor", "Color", "颜色"),
    T("LabelQuickMask", "Quick Mask Color (Select Pen)", "快速蒙版(选择笔)"),
    T("LabelQuickTrans", "Opacity", "不透明度"),
    T("LabelQuickColor", "Color", "颜色"),
};

#undef CANCEL
#undef T

}  // namespace

// Appends to the vector and leaves earlier entries alone. The table's length is taken from the
// array at compile time, so rows can be added above without touching these lines.
void AddSettingsDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateEnv", "FormEnv", kEnv, std::size(kEnv)});
  out.push_back({"TranslateShortcut", "FormShortcut", kShortcut, std::size(kShortcut)});
  out.push_back({"TranslateShortcutInput", "FormShortcutInput", kShortcutInput, std::size(kShortcutInput)});
  // The short name Tab hides what this is: the dialog that chooses which panels are hidden.
  out.push_back({"TranslateTab", "FormTab", kTab, std::size(kTab)});
  out.push_back({"TranslateGridSet", "FormGridSet", kGridSet, std::size(kGridSet)});
  out.push_back({"TranslateSelectMode", "FormSelectMode", kSelectMode, std::size(kSelectMode)});
}

}  // namespace lang
