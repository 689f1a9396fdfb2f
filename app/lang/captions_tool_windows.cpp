// The ten tool windows in English and Chinese, applied at each window's
// first showing. The navigator's layout has no hints at all, so its rows
// also carry the Japanese ones.
#include "app/lang/caption_table.h"

namespace lang {

namespace {

// G: both texts as the translators gave them; I: Chinese written here in
// the given ones' manner, marked for a translator's review; AA: the
// anti-aliasing caption (AAStr); GH/IH: the same as G/I for a hint.
#define G(c, parent, en, zh) {c, parent, CaptionProp::Caption, en, zh, false}
#define I(c, parent, en, zh) {c, parent, CaptionProp::Caption, en, zh, true}
// Both texts are null on purpose, as a sign that the wording comes from elsewhere. Code that walks
// the rows has to test for null before it treats en or zh as a string. With this, the
// anti-aliasing check boxes of the seven panels that use it share one wording, and none of the
// rows can drift from the others.
#define AA(c, parent) {c, parent, CaptionProp::Caption, nullptr, nullptr, false}
// GH sets the hint, the text shown while the pointer rests on a control, and leaves the caption
// alone. The layer panel's speed buttons use it, so their texts appear as tooltips and not on the
// button faces.
#define GH(c, parent, en, zh) {c, parent, CaptionProp::Hint, en, zh, false}
#define IH(c, parent, en, zh) {c, parent, CaptionProp::Hint, en, zh, true}

// A table with a single row sets just the window title. It is still an array, not a lone row, so
// that std::size and the registration below treat it like the longer tables.
const CaptionRow kColor[] = {G("FormColor", "", "Color", "颜色")};
const CaptionRow kPalette[] = {G("FormPalette", "", "Palatte", "调色板")};
// The form is called FormToolbar, while the table and its entry below say Tool. The row has to use
// the form's own name.
const CaptionRow kTool[] = {G("FormToolbar", "", "Tools", "工具")};
// The same Chinese title stands in kTab, on the check box that hides this panel, so change the two
// together.
const CaptionRow kBrushControl[] = {G("FormBrushControl", "", "Brush Control", "画笔控制")};

// These rows are written out because the macros stop at six fields and the button hints need a
// seventh, the Japanese text. The title row leaves the seventh out; C++ then gives the field its
// default, as it does for the macro rows in the other tables. Each button names ToolBar as its
// parent. A new button here needs all three hints, since the layout has none to fall back on in
// Japanese.
const CaptionRow kNavi[] = {
    {"FormNavi", "", CaptionProp::Caption, "Navigator", "导航器", false},
    {"ToolButtonZoomIn", "ToolBar", CaptionProp::Hint, "Zoom In", "放大视图", false, "表示の拡大"},
    {"ToolButtonZoomOut", "ToolBar", CaptionProp::Hint, "Zoom Out", "缩小视图", false, "表示の縮小"},
    {"ToolButtonZoomDefault", "ToolBar", CaptionProp::Hint, "100% Display", "100% 显示", false, "100%表示"},
    {"ToolButtonLeft", "ToolBar", CaptionProp::Hint, "Rotate Left", "向左旋转", false, "左回転"},
    {"ToolButtonRight", "ToolBar", CaptionProp::Hint, "Rotate Right", "向右旋转", false, "右回転"},
    {"ToolButtonFlip", "ToolBar", CaptionProp::Hint, "Flip (Mirror)", "水平翻转", false, "左右反転"},
    {"ToolButtonDefault", "ToolBar", CaptionProp::Hint, "Reset Rotation/Flip", "重置旋转/翻转", false,
     "回転・反転の終了"},
};

// Each option row names the panel of its tool as parent, so a control that moves to another panel
// needs its second argument changed. Several panels repeat one another's wording: PanelFill and
// PanelSelect share Center, Odd/Even, Keep Square, Round and Ratio, and PanelBucket and PanelWand
// share Refer and Expand. A new wording has to be made in both places. The flags go row by row, so
// neighbours in one panel may differ: in PanelBrush, Dither is the translators' text while Pen
// Pressure is marked for checking.
const CaptionRow kControl[] = {
    G("FormControl", "", "Option", "工具选项"),
    G("LabelNoToolOption", "PanelNone", "No Tool Settings", "无可用工具设置"),
    G("LabelLatency", "PanelBrush", "Stabilization", "手抖修正"),
    I("CheckBoxBrushBezier", "PanelBrush", "Curve Interp", "曲线插值"),
    I("CheckBoxBrushPress", "PanelBrush", "Pen Pressure", "压感"),
    AA("CheckBoxBrushAA", "PanelBrush"),
    G("CheckBoxBrushDither", "PanelBrush", "Dither", "仿色"),
    I("CheckBoxErasePressureSize", "PanelErase", "Size by Pressure", "压感大小"),
    I("CheckBoxErasePressureTrans", "PanelErase", "Opacity by Pressure", "压感透明度"),
    I("CheckBoxEraseFade", "PanelErase", "Soft Edge", "柔化边缘"),
    G("CheckBoxEraseDither", "PanelErase", "Dither", "仿色"),
    G("LabelFillOpacity", "PanelFill", "Opacity", "浓度"),
    AA("CheckBoxFillAA", "PanelFill"),
    I("CheckBoxFillCenter", "PanelFill", "Center", "中心"),
    I("CheckBoxFillOddEven", "PanelFill", "Odd/Even", "奇偶规则"),
    G("CheckBoxFillAspect", "PanelFill", "Keep Square", "约束长宽比"),
    I("CheckBoxFillRound", "PanelFill", "Round", "圆角"),
    I("LabelFillRoundRate", "PanelFill", "Ratio", "比率"),
    I("LabelFillWidth", "PanelFill", "Width", "线宽"),
    I("RadioButtonVertex", "PanelPath", "Select/Operation", "选择/操作"),
    G("RadioButtonVertexAdd", "PanelPath", "(+)Add Vertex", "(+)添加顶点"),
    G("RadioButtonVertexDelete", "PanelPath", "(-)Delete Vertex", "(-)删除顶点"),
    I("RadioButtonVertexPick", "PanelPath", "Transform", "变形"),
    I("CheckBoxEnvDiv", "PanelDiv", "Use Environment Settings", "使用环境设置"),
    I("LabelDivWidth", "PanelDiv", "Kerning", "横向间距"),
    I("LabelDivHeight", "PanelDiv", "Leading", "纵向间距"),
    G("LabelRefBucket", "PanelBucket", "Refer", "取样"),
    I("LabelBucketExpand", "PanelBucket", "Expand", "扩展"),
    AA("CheckBoxBucketAA", "PanelBucket"),
    I("CheckBoxBucketProtect", "PanelBucket", "Protect Lineart", "保护线稿"),
    I("LabelGradType", "PanelGrad", "Type", "类型"),
    I("LabelGradFill", "PanelGrad", "Fill", "填充"),
    I("LabelGradWrap", "PanelGrad", "Wrap", "重复"),
    AA("CheckBoxTextAA", "PanelText"),
    I("CheckBoxMoveActive", "PanelMove", "Select Clicked Layer", "选择点击的图层"),
    AA("CheckBoxSelectAA", "PanelSelect"),
    I("CheckBoxSelectCenter", "PanelSelect", "Center", "中心"),
    I("CheckBoxSelectOddEven", "PanelSelect", "Odd/Even", "奇偶规则"),
    G("CheckBoxSelectAspect", "PanelSelect", "Keep Square", "约束长宽比"),
    I("CheckBoxSelectRound", "PanelSelect", "Round", "圆角"),
    I("LabelSelectRoundRatio", "PanelSelect", "Ratio", "比率"),
    G("LabelRefWand", "PanelWand", "Refer", "取样"),
    I("LabelWandExpand", "PanelWand", "Expand", "扩展"),
    AA("CheckBoxWandAA", "PanelWand"),
    I("CheckBoxWandRef", "PanelWand", "Refer to Selection too", "同时参照选区"),
    I("RadioButtonSelectPen", "PanelSelectPen", "Pen", "画笔"),
    I("RadioButtonSelectErase", "PanelSelectPen", "Eraser", "橡皮擦"),
    AA("CheckBoxSelectPenAA", "PanelSelectPen"),
    I("CheckBoxSpoitIgnore", "PanelSpoit", "Ignore Layer Color", "忽略图层颜色"),
    I("CheckBoxSpoitDraft", "PanelSpoit", "Ignore Draft Layer", "忽略草稿图层"),
    I("LabelStampMode", "PanelStamp", "Mode", "模式"),
    I("LabelStampType", "PanelStamp", "Type", "类型"),
};

// An ampersand marks the letter that follows as the access key. The Chinese adds a Latin letter in
// brackets for this, as in 添加(&A)..., because its characters can't serve as keys. Two top-level
// menus both read View, one for brushes and one for patterns; their Chinese differs in the key
// alone, &V against &H, so that each can be reached by its own letter. The last rows belong to
// PopupMenuBrush, a separate menu, so their letters don't compete with those of the main menu.
const CaptionRow kBrush[] = {
    G("FormBrush", "", "Brush", "画笔"),
    G("BrushItem", "MainMenuBrush", "Brush", "画笔"),
    G("BrushAddItem", "BrushItem", "Add...", "添加(&A)..."),
    G("BrushAddBtiampItem", "BrushItem", "Add (Bitmap Brush)...", "添加素材画笔(&B)..."),
    G("BrushAddScriptItem", "BrushItem", "Add (Script)...", "添加画笔脚本(&S)..."),
    G("BrushAddGroupItem", "BrushItem", "Add Group...", "添加组(&G)..."),
    G("BrushCopyItem", "BrushItem", "Duplicate", "复制(&C)"),
    G("BrushDeleteItem", "BrushItem", "Delete...", "删除(&D)..."),
    G("BrushPrevItem", "BrushItem", "Prev Brush", "选择前一个画笔"),
    G("BrushNextItem", "BrushItem", "Next Brush", "选择后一个画笔"),
    G("BrushLargeItem", "BrushItem", "Large Size", "增加直径"),
    G("BrushSmallItem", "BrushItem", "Samll Size", "减小直径"),
    G("BrushSizeListItem", "BrushItem", "Diameter List...", "编辑直径列表(&L)..."),
    G("BrushPropertyItem", "BrushItem", "Property...", "属性(&P)..."),
    G("PatternItem", "MainMenuBrush", "Pattern", "图案(&P)"),
    G("PatternAddFileItem", "PatternItem", "Add (From File)", "从文件添加(&F)..."),
    G("PatternAddDocumentItem", "PatternItem", "Add (From Canvas)", "添加当前编辑的文件(&C)"),
    G("PatternMoveItem", "PatternItem", "Move...", "移动(&M)..."),
    G("PatternNameItem", "PatternItem", "Edit Name...", "重命名(&N)..."),
    G("PatternFolderOpenItem", "PatternItem", "Open Pattern Folder...", "打开文件夹(&O)..."),
    G("PatternFolderCreateItem", "PatternItem", "Create Pattern Folder...", "新建文件夹(&C)..."),
    G("PatternDeleteItem", "PatternItem", "Delete", "删除(&D)..."),
    G("ViewBrushItem", "MainMenuBrush", "View", "查看(&V)"),
    G("ViewBrushPreviewItem", "ViewBrushItem", "Show Preview", "显示预览(&P)"),
    G("ViewPatternItem", "MainMenuBrush", "View", "查看(&H)"),
    G("ViewPatternNormalItem", "ViewPatternItem", "Normal", "正常(&N)"),
    G("ViewPatternListItem", "ViewPatternItem", "List", "列表(&L)"),
    G("ViewPatternCatalogueItem", "ViewPatternItem", "Catalogue", "一览表(&C)"),
    G("ViewPatternPreviewItem", "ViewPatternItem", "Show Preview", "显示预览(&P)"),
    G("RenameGroupItem", "PopupMenuBrush", "Rename Group...", "重命名组(&R)..."),
    G("DeleteGroupItem", "PopupMenuBrush", "Delete Group", "素材组(&D)"),
    G("UpperGroupItem", "PopupMenuBrush", "Move Group Upper", "上移组(&U)"),
    G("LowerGroupItem", "PopupMenuBrush", "Move Group Lower", "下移组(&L)"),
};

const CaptionRow kLayer[] = {
    G("FormLayer", "", "Layer", "图层"),
    G("LabelMode", "Panel", "Blend", "混合模式"),
    I("LabelAlpha", "Panel", "Opacity", "不透明度"),
    I("CheckBoxClipping", "Panel", "Clipping", "剪贴蒙版"),
    I("CheckBoxLock", "Panel", "Lock", "锁定"),
    G("CheckBoxProtect", "Panel", "Lock Alpha", "锁定透明度"),
    G("LayerItem", "MainMenu", "Layer", "图层(&L)"),
    G("LayerAdd1Item", "LayerItem", "Add 1bpp Layer", "添加黑白(1bpp)图层(&M)"),
    I("LayerAdd8Item", "LayerItem", "Add 8bpp Layer", "添加灰度(8bpp)图层(&G)"),
    I("LayerAdd32Item", "LayerItem", "Add Color Layer", "添加彩色(32bpp)图层(&T)"),
    I("LayerAddVectorItem", "LayerItem", "Add Vector Layer", "添加矢量图层(&V)"),
    I("LayerAddFolderItem", "LayerItem", "Add Folder Layer", "添加图层文件夹(&F)"),
    I("LayerAddCustomItem", "LayerItem", "Add Custom Layer", "添加自定义图层(&A)"),
    I("LayerAddCustomCurrentItem", "LayerAddCustomItem", "Save Current Layer' Setting...", "登记当前图层的设置(&A)..."),
    G("LayerAddFileItem", "LayerItem", "Add From File...", "从文件添加(I)..."),
    I("LayerCopyItem", "LayerItem", "Duplicate", "复制(&C)"),
    I("LayerRasterItem", "LayerItem", "Rasterize", "栅格化(&R)..."),
    I("LayerMaskItem", "LayerItem", "Mask", "作为下方图层的蒙版(&K)"),
    I("LayerMaskInverseItem", "LayerItem", "Mask (Invert)", "作为下方图层的反向蒙版(&I)"),
    I("LayerPropertyItem", "LayerItem", "Property...", "属性(&P)..."),
    I("LayerDeleteItem", "LayerItem", "Delete", "删除(&D)"),
    G("EditItem", "MainMenu", "Edit", "编辑(&E)"),
    I("EditMergeItem", "EditItem", "Merge Down", "向下合并(&M)"),
    I("EditMergeFolderItem", "EditItem", "Merge Folder", "合并文件夹(&O)"),
    I("EditStretchItem", "EditItem", "Stretch...", "缩放(&S)..."),
    I("EditRotateItem", "EditItem", "Rotate", "旋转(&T)"),
    I("EditRotateMirrorItem", "EditRotateItem", "Flip Horizontal", "水平翻转(&H)"),
    I("EditRotateUpsideItem", "EditRotateItem", "Flip Vertical", "垂直翻转(&V)"),
    G("EditRotateRightItem", "EditRotateItem", "Rotate Right", "90 度(顺时针)(&R)"),
    I("EditRotateLeftItem", "EditRotateItem", "Rotate Left", "90 度(逆时针)(&L)"),
    I("EditRotate180Item", "EditRotateItem", "Rotate 180 deg", "180 度(&1)"),
    I("EditRotateRadItem", "EditRotateItem", "Rotate...", "任意角度旋转(&A)..."),
    I("EditExpandItem", "EditItem", "Expand...", "扩展(&X)..."),
    I("EditContractItem", "EditItem", "Contract...", "收缩(&C)..."),
    I("EditHomogenItem", "EditItem", "Homogenization...", "均匀化(&U)..."),
    I("EditFore2LayerItem", "EditItem", "ForeColor -> LayerColor", "前景色 -> 图层颜色(&F)"),
    I("EditLayer2ForeItem", "EditItem", "LayerColor -> ForeColor", "图层颜色 -> 前景色(&G)"),
    I("EtcDetailViewItem", "EditItem", "Detail View", "显示图层详细信息(&D)"),
    G("ConvertItem", "MainMenu", "Convert", "转换(&T)"),
    I("Convert1bppItem", "ConvertItem", "To 1bpp Layer...", "转换为黑白(1bpp)图层(&1)..."),
    I("Convert8bppItem", "ConvertItem", "To 8bpp Layer...", "转换为灰度(8bpp)图层(&8)..."),
    I("Convert32bppItem", "ConvertItem", "To Color Layer...", "转换为彩色图层(&C)..."),
    G("ConvertHalftoneItem", "ConvertItem", "Fixing Halftone...", "应用网点(&H)...."),
    I("ConvertAlphaItem", "ConvertItem", "Opaque...", "不透明化(&O)..."),
    I("ConvertBrightItem", "ConvertItem", "Convert to Lineart...", "转换为线稿(&L)..."),
    I("PopupFore2Layer", "PopupMenu", "Fore Color to Layer Color", "将前景色设为图层颜色(&F)"),
    I("PopupLayer2Fore", "PopupMenu", "Layer Color to Fore Color", "将图层颜色设为前景色(&L)"),
    GH("SpeedButtonAdd1", "PanelLayerOp", "Add 1 bpp Layer", "添加 1 bpp 图层"),
    IH("SpeedButtonAdd8", "PanelLayerOp", "Add 8 bpp Layer", "添加 8 bpp 图层"),
    IH("SpeedButtonAdd32", "PanelLayerOp", "Add 32 bpp Layer", "添加 32 bpp 图层"),
    IH("SpeedButtonAddVector", "PanelLayerOp", "Add Vector Layer", "添加矢量图层"),
    IH("SpeedButtonAddCustom", "PanelLayerOp", "Add Custom Layer", "添加自定义图层"),
    IH("SpeedButtonAddFolder", "PanelLayerOp", "Add Layer Folder", "添加图层文件夹"),
    GH("SpeedButtonRemove", "PanelLayerOp", "Delete Layer", "删除图层"),
};

// Here the English texts carry access keys too, unlike those in kBrush and kLayer. The letter is
// chosen for each language: "&3D Perspective..." answers to 3, while its Chinese answers to D, and
// "Conver&t" uses its last letter. When adding an item, look for a free letter among those with
// the same parent, once in each language. ObjectItem, ObjectConvertItem and ObjectDeleteItem are
// also names in the scene editor's kObject3D; the tables are registered for different forms, so
// the rows don't affect each other.
const CaptionRow kObject[] = {
    G("ObjectItem", "MainMenu", "&Object", "对象(&O)"),
    G("ObjectAddItem", "ObjectItem", "&Add", "添加(&A)"),
    G("ObjectAddRectItem", "ObjectAddItem", "&Rect...", "矩形(&R)..."),
    G("ObjectAddEllipseItem", "ObjectAddItem", "&Ellipse...", "椭圆(&E)..."),
    G("ObjectAddPolygonItem", "ObjectAddItem", "&Polygon...", "多边形(&P)..."),
    G("ObjectAddFrameItem", "ObjectAddItem", "&Frame...", "格子(&F)..."),
    G("ObjectAddFrameRectItem", "ObjectAddItem", "Frame Rect...", "矩形格子(&K)..."),
    G("ObjectAddTextItem", "ObjectAddItem", "&Text...", "文本(&T)..."),
    G("ObjectAddImageItem", "ObjectAddItem", "&Image...", "图像(&I)..."),
    G("ObjectAddComicItem", "ObjectAddItem", "&Comic Guide...", "漫画辅助线(&C)..."),
    G("ObjectAdd3DItem", "ObjectAddItem", "&3D Perspective...", "3D 透视(&D)..."),
    G("ObjectCopyItem", "ObjectItem", "&Duplicate", "复制(&C)"),
    G("ObjectTransformItem", "ObjectItem", "Move/Transform", "移动/变换(&M)"),
    G("ObjectMoveItem", "ObjectTransformItem", "&Move...", "移动(&M)..."),
    G("ObjectCenterItem", "ObjectTransformItem", "Move &Center", "居中(&C)"),
    G("ObjectMirrorItem", "ObjectTransformItem", "Flip Horizontal", "水平翻转(&X)"),
    G("ObjectUpsideItem", "ObjectTransformItem", "Flip Vertical", "垂直翻转(&Y)"),
    G("ObjectStretchItem", "ObjectTransformItem", "Stretch...", "缩放(&S)..."),
    G("ObjectStretchFixedItem", "ObjectTransformItem", "Stretch/PositionFixed...", "缩放(固定位置)(&F)..."),
    G("ObjectConvertItem", "ObjectItem", "Conver&t", "转换(&T)"),
    G("ObjectConvertPolygonItem", "ObjectConvertItem", "To &Polygon", "转换为多边形(&P)"),
    G("ObjectConvertFrameItem", "ObjectConvertItem", "To &Frame", "转换为格子(&F)"),
    G("ObjectConvertFrameRectItem", "ObjectConvertItem", "To Frame&Rect", "转换为矩形格子(&K)"),
    G("ObjectConvertImageItem", "ObjectConvertItem", "&Copy (Clipboard)", "拷贝图像到剪贴板(&I)"),
    G("ObjectImportItem", "ObjectItem", "&Import", "导入(&I)"),
    G("ObjectImportFileItem", "ObjectImportItem", "From &File...", "置入文件(&F)..."),
    G("ObjectExportItem", "ObjectItem", "&Export...", "导出(&E)..."),
    G("ObjectPropertyItem", "ObjectItem", "&Property...", "属性(&P)..."),
    G("ObjectDeleteItem", "ObjectItem", "&Delete", "删除(&D)"),
    G("SelectItem", "MainMenu", "&Select", "选择(&S)"),
    G("SelectAllItem", "SelectItem", "Select &All Object", "选择全部对象(&A)"),
    G("SelectInverseItem", "SelectItem", "Select &Inverse Object", "反选(&I)"),
};

// The page-number items and Insert, Remove and Clear read in English in
// Chinese too, as the translators left them.
const CaptionRow kProject[] = {
    G("FormProject", "", "Project", "项目"),
    G("ManageItem", "MainMenu", "&Manage", "管理(&M)"),
    G("ManagePropertyItem", "ManageItem", "&Property...", "属性(&P)..."),
    G("ManageExportItem", "ManageItem", "&Export", "导出(&E)"),
    G("ManageExportPSDItem", "ManageExportItem", "&PSD File...", "PSD 文件(&F)..."),
    G("ManageExportWebItem", "ManageExportItem", "&Web Image...", "输出为 Web 图像(&W)..."),
    G("ManageExportPrintItem", "ManageExportItem", "&Print...", "打印(&P)..."),
    G("ManageExportEmptyItem", "ManageExportItem", "Export &Empty Page", "空白页也输出(&B)"),
    G("ManageNombreItem", "ManageItem", "&Nombre Settings...", "页码设置(&N)..."),
    G("ManageViewItem", "ManageItem", "&View", "查看(&V)"),
    G("ManageViewLarge3Item", "ManageViewItem", "Thumbnail/Super Large", "超大缩略图(&G)"),
    G("ManageViewLarge2Item", "ManageViewItem", "Thumbnail/Very Large", "特大缩略图(&X)"),
    G("ManageViewLargeItem", "ManageViewItem", "Thumbnail/Large", "大缩略图(&L)"),
    G("ManageViewMiddleItem", "ManageViewItem", "Thumbnail/Middle", "中缩略图(&M)"),
    G("ManageViewSmallItem", "ManageViewItem", "Thumbnail/Small", "小缩略图(&S)"),
    G("ManageFolderItem", "ManageItem", "&Open Project Folder...", "打开文件夹(&O)..."),
    G("ManageCloseItem", "ManageItem", "&Close", "关闭(&C)"),
    G("PageItem", "MainMenu", "&Page", "页面(&P)"),
    G("PageCreateItem", "PageItem", "&Create...", "创建(&N)..."),
    G("PageSpreadItem", "PageItem", "2-Page &Spread", "跨页(&S)"),
    G("PageNombreAdjustItem", "PageItem", "&Nombre Adjustment", "&Nombre Adjustment"),
    G("PageNombreDefaultItem", "PageNombreAdjustItem", "&Default Placement", "&Default Placement"),
    G("PageNombreCenterItem", "PageNombreAdjustItem", "&Center", "&Center"),
    G("PageNombreOutsideItem", "PageNombreAdjustItem", "&Outside", "&Outside"),
    G("PageNombreInsideItem", "PageNombreAdjustItem", "&Inside", "&Inside"),
    G("PageNombreHideItem", "PageNombreAdjustItem", "&Hidden", "&Hidden"),
    G("PageNombrePageAdjustItem", "PageNombreAdjustItem", "&Page Adjustment", "&Page Adjustment"),
    G("PageNombreDisableItem", "PageItem", "&Disable", "&Disable"),
    G("PageInsertItem", "PageItem", "&Insert...", "&Insert..."),
    G("PageRemoveItem", "PageItem", "&Remove...", "&Remove..."),
    G("PageClearItem", "PageItem", "&Clear...", "&Clear..."),
};

#undef G
#undef I
#undef AA
#undef GH
#undef IH

}  // namespace

// Appends the ten tool windows to the vector without clearing it, in the same way as the functions
// for the dialogs, so all of them can fill one list. Calling it twice on one vector would list
// each window twice. The rows themselves are constants that outlive the call, and nothing is
// applied to a window here; the function only hands over which table belongs to which form.
void AddToolWindowCaptions(std::vector<WindowCaptions>& out) {
  out.push_back({"TranslateColor", "FormColor", kColor, std::size(kColor)});
  out.push_back({"TranslatePalette", "FormPalette", kPalette, std::size(kPalette)});
  // Elsewhere the first string is the form's name with Translate in place of Form. Here the two
  // differ, TranslateTool against FormToolbar, so neither string can be derived from the other.
  out.push_back({"TranslateTool", "FormToolbar", kTool, std::size(kTool)});
  // The one table whose rows also hold Japanese texts, so code that reads the seventh field finds
  // something there for this window's buttons only.
  out.push_back({"TranslateNavi", "FormNavi", kNavi, std::size(kNavi)});
  // This table holds the rows made by AA, so whoever reads it meets null texts among ordinary
  // ones.
  out.push_back({"TranslateControl", "FormControl", kControl, std::size(kControl)});
  out.push_back({"TranslateBrush", "FormBrush", kBrush, std::size(kBrush)});
  out.push_back({"TranslateBrushControl", "FormBrushControl", kBrushControl, std::size(kBrushControl)});
  out.push_back({"TranslateLayer", "FormLayer", kLayer, std::size(kLayer)});
  out.push_back({"TranslateObject", "FormObject", kObject, std::size(kObject)});
  // Some rows of this table give the same English text for both languages. They repeat the string
  // and don't leave the Chinese null, since null texts are the mark of the AA rows.
  out.push_back({"TranslateProject", "FormProject", kProject, std::size(kProject)});
}

}  // namespace lang
