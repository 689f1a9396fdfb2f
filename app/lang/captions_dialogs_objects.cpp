// Shape creation, comic guide, image object, object property and text
// dialogs, and the 3D scene editor with its property dialog.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// T fills the CaptionRow fields by position: component name, parent left empty, the property to
// set, English, Chinese, and the flag that marks Chinese a translator still has to check.
// T("LabelW", "Width", "宽度") becomes {"LabelW", "", CaptionProp::Caption, "Width", "宽度", false}.
// The compiler can't tell two strings apart, so swapped languages still build and only show up on
// screen. The first argument is a key rather than displayed text; change its spelling only
// together with the component it names.
#define T(c, en, zh) {c, "", CaptionProp::Caption, en, zh, false}
// M adds the parent's name, which lets the scene editor's rows spell out their menu tree.
// ObjectConvertBoxItem names ObjectConvertItem, that row names ObjectItem, and that one names
// MainMenu. When an item moves to another submenu, its second argument has to move with it.
#define M(c, parent, en, zh) {c, parent, CaptionProp::Caption, en, zh, false}
// One row serves each dialog here that lists CANCEL, so a new wording reaches them all at once.
// The macro expands to T where it is used, not here, so T has to stay defined until the last
// table.
#define CANCEL T("BitBtnCancel", "Cancel", "取消")

// ComboBoxPos keeps the entry the dialog chose (the view centre at
// creation): the three entries stand in the layout's order.
const CaptionRow kObjectAdd[] = {
    T("FormObjectAdd", "Add Object", "添加对象"),
    CANCEL,
    T("TabSheet", "Rect", "矩形"),
    T("LabelPos", "Position", "位置"),
    T("LabelSize", "Size", "大小"),
    T("LabelW", "Width", "宽度"),
    T("LabelH", "Height", "高度"),
    {"ComboBoxPos", "", CaptionProp::Items, "Designation\nView Center\nCanvas Center", "指定位置\n视图中心\n画布中心",
     false},
};

// Component names count within one form only. LabelSize, LabelName or TabSheet may therefore
// appear in several tables with different texts, and a row copied from another table has to be
// checked against this form's own names; the tab here is TabSheetGear, not TabSheet.
const CaptionRow kObjectAddPolygon[] = {
    T("FormObjectAddPolygon", "Polygon", "多边形"),
    CANCEL,
    T("TabSheetGear", "Gear", "齿轮"),
    T("LabelDia", "Diameter", "直径"),
    T("LabelRound", "Round", "圆角"),
    T("LabelVertex", "Vertex", "角数"),
};

// The inner and outer lines each have a Width and a Height row with equal texts, and only the
// component name tells them apart, so none of them is a duplicate to merge. The Chinese for the
// finish line, 成品框, is used again by CheckBoxCut in kProjectWeb; change both together to keep one
// term for one thing.
const CaptionRow kObjectComic[] = {
    T("FormObjectComic", "Comic Guide Property", "漫画辅助线属性"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelTemplate", "Template", "自动设置"),
    T("LabelInner", "Safe Line", "安全框"),
    T("LabelOuter", "Finish Line", "成品框"),
    T("LabelBleed", "Bleed", "出血位"),
    T("LabelInnerWidth", "Width", "宽度"),
    T("LabelInnerHeight", "Height", "高度"),
    T("LabelOuterWidth", "Width", "宽度"),
    T("LabelOuterHeight", "Height", "高度"),
    T("CheckBoxOpen", "2-Page Spread", "跨页"),
    T("LabelOpenOffset", "Spread Offset", "跨页偏移"),
};

// The opacity label is LabelOpacity in this form but LabelOpaque in kObjectProperty, although both
// show the same two texts. Keep each name as its own form has it.
const CaptionRow kObjectImg[] = {
    T("FormObjectImg", "Image Object Property", "图像对象属性"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelOpacity", "Opacity", "不透明度"),
    T("LabelReso", "Resolution", "分辨率"),
    T("LabelMul", "Magnification", "缩放倍率"),
    T("LabelRepeat", "Repeat", "重复"),
};

// The Chinese depends on the control and can't be looked up from the English word. "Color" is 填充颜色
// (fill colour) here, 文字色 in kObjectText and 颜色 in kObject3DProperty, while "Width" is 线宽 (line
// width) here and 宽度 in kObjectAdd.
const CaptionRow kObjectProperty[] = {
    T("FormObjectProperty", "Object Property", "对象属性"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelOpaque", "Opacity", "不透明度"),
    T("LabelColor", "Color", "填充颜色"),
    T("CheckBoxAA", "Anti-aliasing", "消除锯齿"),
    T("GroupBox", "Shape", "形状"),
    T("LabelLineWidth", "Width", "线宽"),
    T("CheckBoxRound", "Round", "圆角"),
    T("LabelFillRoundRate", "Ratio", "曲率"),
};

// The three outline rows share the stem 描边 in Chinese, and Bordering, Border Color and Border
// Width in English. Change them as a group, or the check box and its settings stop reading as one
// feature.
const CaptionRow kObjectText[] = {
    T("FormObjectText", "Text Object", "文本对象"),
    CANCEL,
    T("LabelFont", "Font", "字体"),
    T("LabelSize", "Size", "大小"),
    T("LabelUnit", "Unit", "单位"),
    T("CheckBoxBold", "Bold", "粗体"),
    T("CheckBoxItalic", "Italic", "斜体"),
    T("CheckBoxUnder", "Underline", "下划线"),
    T("CheckBoxStrike", "Strike Out", "删除线"),
    T("CheckBoxColumn", "Column", "直排"),
    T("CheckBoxEdge", "Bordering", "描边"),
    T("LabelColor", "Color", "文字色"),
    T("LabelCharMargin", "Kerning", "字距"),
    T("LabelLineMargin", "Leading", "行距"),
    T("LabelRot", "Rot", "旋转"),
    T("LabelEdgeColor", "Border Color", "描边色"),
    T("LabelEdgeWidth", "Border Width", "描边粗细"),
    T("CheckBoxPreview", "Preview", "预览"),
    T("LabelAlign", "Align", "文字对齐"),
    T("LabelDeg", "deg", "度"),
};

// The scene editor: its menu items first, then the controls of its pages.
// Its title, tabs and unit labels read the same in every language.
const CaptionRow kObject3D[] = {
    M("ObjectItem", "MainMenu", "Object", "对象(&O)"),
    M("CameraItem", "MainMenu", "Camera", "摄像机(&C)"),
    M("SceneItem", "MainMenu", "Scene", "场景(&S)"),
    M("ObjectAddBoxItem", "ObjectItem", "Add Box", "添加立方体(&B)"),
    M("ObjectAddPlaneItem", "ObjectItem", "Add Plane", "添加平面(&P)"),
    M("ObjectAddRoofItem", "ObjectItem", "Add Roof", "添加屋顶(&R)"),
    M("ObjectAddStairwayItem", "ObjectItem", "Add Stairway", "添加楼梯(&S)"),
    M("ObjectAddFileItem", "ObjectItem", "Add From File...", "从文件添加(&F)..."),
    M("ObjectGroundItem", "ObjectItem", "Ground", "贴紧地面(&G)"),
    M("ObjectBillboardItem", "ObjectItem", "Always Front", "总是向前(&M)"),
    M("ObjectDupItem", "ObjectItem", "Duplicate", "复制(&C)"),
    M("ObjectConvertItem", "ObjectItem", "Convert/Transform", "转换/变换(&T)"),
    M("ObjectConvertBoxItem", "ObjectConvertItem", "Convert to Box", "转换为立方体(&B)"),
    M("ObjectConvertPlaneItem", "ObjectConvertItem", "Convert to Plane", "转换为平面(&P)"),
    M("ObjectConvertRoofItem", "ObjectConvertItem", "Convert to Roof", "转换为屋顶(&R)"),
    M("ObjectConvertNormalItem", "ObjectConvertItem", "Invert Normal", "反转法线(&N)"),
    M("ObjectConvertXItem", "ObjectConvertItem", "Invert by X Axis", "反转 X 轴(&X)"),
    M("ObjectConvertYItem", "ObjectConvertItem", "Invert by Y Axis", "反转 Y 轴(&Y)"),
    M("ObjectConvertZItem", "ObjectConvertItem", "Invert by Z Axis", "反转 Z 轴(&Z)"),
    M("ObjectRotXItem", "ObjectConvertItem", "Rotate 90 deg around X Axis", "以 X 轴为中心旋转 90 度(&1)"),
    M("ObjectRotYItem", "ObjectConvertItem", "Rotate 90 deg around Y Axis", "以 Y 轴为中心旋转 90 度(&2)"),
    M("ObjectRotZItem", "ObjectConvertItem", "Rotate 90 deg around Z Axis", "以 Z 轴为中心旋转 90 度(&3)"),
    M("ObjectDeleteItem", "ObjectItem", "Delete", "删除(&D)"),
    M("ObjectPropItem", "ObjectItem", "Property...", "属性(&O)..."),
    M("CameraAddItem", "CameraItem", "Save Current Camera", "保存当前视点(&A)"),
    M("CameraDefaultItem", "CameraItem", "Set Default Camera", "设置标准摄影机(&C)"),
    M("CameraActiveItem", "CameraItem", "Attention to Object", "聚焦到对象(&O)"),
    M("CameraInitItem", "CameraItem", "Initialize", "初始化摄像机(&I)"),
    M("SceneCullingItem", "SceneItem", "Hide the Back", "隐藏背面(&C)"),
    M("SceneShadowingItem", "SceneItem", "Drop Shadow", "投影(&S)"),
    M("SceneOverlayItem", "SceneItem", "Overlay Canvas", "叠加显示画布(&O)"),
    T("LabelBoxLong", "Div (Long)", "长边分割数"),
    T("LabelBoxShort", "Div (Short)", "短边分割数"),
    T("LabelPlaneLong", "Div (Long)", "长边分割数"),
    T("LabelPlaneShort", "Div (Short)", "短边分割数"),
    T("LabelPlaneTemplate", "Template", "规格"),
    T("LabelCameraAngle", "AOV", "视角"),
    T("LabelCameraRot", "Rot", "旋转"),
    T("CheckBoxDefaultCamera", "Default Camera", "标准摄影机"),
    T("ButtonCameraUpdate", "Update", "更新"),
    T("LabelRoofLong", "Div (Long)", "长边分割数"),
    T("LabelRoofShort", "Div (Short)", "短边分割数"),
    T("LabelRoofCenter", "Center", "中心"),
    T("LabelStairwayLong", "Div (Long)", "长边分割数"),
    T("LabelStairwayShort", "Div (Short)", "短边分割数"),
    T("LabelStairwayStep", "Steps", "阶数"),
    T("CheckBoxObjAspect", "Constrain Proportions", "约束比例"),
};

// This title equals the one in kObjectProperty in both languages, but the two belong to separate
// forms, so editing one leaves the other as it was.
const CaptionRow kObject3DProperty[] = {
    T("FormObject3DProperty", "Object Property", "对象属性"),
    CANCEL,
    T("LabelName", "Name", "名称"),
    T("LabelPos", "Pos/XYZ", "位置/XYZ"),
    T("LabelColor", "Color", "颜色"),
};

#undef CANCEL
#undef M
#undef T

}  // namespace

// Entries are appended and the vector is never cleared, so tables added earlier by the other Add
// functions stay in place; a second call on the same vector would enter these windows twice. The
// tables are constants at namespace scope and live as long as the program, so an entry can go on
// referring to its table after this function returns.
void AddObjectDialogCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateObject3D", "FormObject3D", kObject3D, std::size(kObject3D)});
  // std::size takes the row count from the array type, 5 for this table, so adding or removing a
  // row needs no edit here. It has to be given the array itself, since a plain pointer would not
  // compile.
  out.push_back({"TranslateObject3DProperty", "FormObject3DProperty", kObject3DProperty, std::size(kObject3DProperty)});
  // The form name is repeated here apart from the title row inside the table, so renaming a form
  // means changing both strings.
  out.push_back({"TranslateObjectAdd", "FormObjectAdd", kObjectAdd, std::size(kObjectAdd)});
  out.push_back({"TranslateObjectAddPolygon", "FormObjectAddPolygon", kObjectAddPolygon, std::size(kObjectAddPolygon)});
  out.push_back({"TranslateObjectComic", "FormObjectComic", kObjectComic, std::size(kObjectComic)});
  out.push_back({"TranslateObjectImg", "FormObjectImg", kObjectImg, std::size(kObjectImg)});
  out.push_back({"TranslateObjectProperty", "FormObjectProperty", kObjectProperty, std::size(kObjectProperty)});
  out.push_back({"TranslateObjectText", "FormObjectText", kObjectText, std::size(kObjectText)});
}

}  // namespace lang
