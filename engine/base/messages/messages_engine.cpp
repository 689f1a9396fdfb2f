/*
 * Holds the engine's own texts in three languages and the process-wide language that the window
 * tables read through SLocale. A caller stores values with SParam and then asks S for a text; S
 * finds the row, settles the language and hands the result to SReplace, which fills the markers.
 * The order matters, since S uses whatever values are stored at that moment. SetSLocale has to
 * come before texts are fetched, as a string already returned does not change with the language.
 */
#include "engine/base/messages/messages_engine.h"

#include "engine/base/messages/messages_table.h"

namespace neet {

int g_mangaLocale = ML_JAPANESE;
// Shared by all texts with a marker and not cleared by SReplace. If a layer name was stored for id
// 4 and id 96 is fetched next without a new SParam(0, ...), the name turns up where the seconds
// belong.
std::array<std::wstring, 3> g_mangaStringParam;

namespace {

// Every id 0-117 in order, each with a text in every language.
// Japanese, English, Simplified Chinese.
constexpr TMessageRow kRows[] = {
    {0, {L"不透明度を維持しますか？", L"Keep the opacity?", L"要保持不透明度吗?"}},
    {1, {L"ウィンドウの位置を初期化しますか？", L"Initialize the window position?", L"要初始化窗口位置吗?"}},
    {2, {L"編集中...", L"Editing...", L"编辑中..."}},
    {3, {L"キーが押されています", L"key is being pressed.", L"键已被按下"}},
    {4, {L"%0のコピー", L"Copy of %0", L"%0 副本"}},
    {5, {L"のコピー", L"Copy of", L"副本"}},
    {6, {L"画像サイズの変更", L"Change Canvas Size", L"更改画布尺寸"}},
    {7, {L"画像解像度の変更", L"Change Image Size", L"更改图像尺寸"}},
    {8, {L"レイヤーの拡大縮小", L"Scale Layer Size", L"缩放图层尺寸"}},
    {9, {L"塗りつぶし", L"Fill", L"填充"}},
    {10, {L"選択", L"Select", L"选择"}},
    {11, {L"矩形", L"Rect", L"矩形"}},
    {12, {L"矩形 (角丸)", L"Rect (Round)", L"矩形 (圆角)"}},
    {13, {L"楕円", L"Ellipse", L"椭圆"}},
    {14, {L"多角形", L"Polygon", L"多边形"}},
    {15, {L"ライン", L"Line", L"线条"}},
    {16, {L"バケツ", L"Bucket", L"油漆桶"}},
    {17, {L"ストローク", L"Stroke", L"笔画"}},
    {18, {L"画像", L"Image", L"图像"}},
    {19, {L"フレーム", L"Frame", L"格子"}},
    {20, {L"矩形フレーム", L"Frame Rect", L"矩形格子"}},
    {21, {L"漫画補助線", L"Comic Guide", L"漫画辅助线"}},
    {22, {L"3Dパース", L"3D Perspective", L"3D 透视"}},
    {23, {L"位置", L"Position", L"位置"}},
    {24, {L"貼り付け", L"Paste", L"粘贴"}},
    {25, {L"範囲", L"Range", L"范围"}},
    {26, {L"サイズ", L"Size", L"尺寸"}},
    {27, {L"度", L"deg", L"度"}},
    {28, {L"レイヤー", L"Layer", L"图层"}},
    {29, {L"フォルダ", L"Folder", L"文件夹"}},
    {30,
     {L"存在しないフォントのため、編集するとスタイルが崩れる可能性がありますが、宜しいですか？",
      L"The font used in the document does not exist in the program.  If you edit it, the font style may corrupt. Do you want to proceed?",
      L"文档中使用了本地不存在的字体。继续编辑有可能会损坏样式，您确定要继续吗?"}},
    {31, {L"選択範囲の拡張", L"Expand Selection", L"扩展选区"}},
    {32, {L"選択範囲の縮小", L"Contract Selection", L"收缩选区"}},
    {33, {L"選択範囲にガウスぼかし", L"Gaussian Blur to Selection", L"对选区进行高斯模糊"}},
    {34, {L"選択境界を描画", L"Draw Selection Outline ", L"描边选区 "}},
    {35, {L"画像領域の拡張", L"Expand Image Area", L"扩展图像区域"}},
    {36, {L"画像領域の縮小", L"Contract Image Area", L"收缩图像区域"}},
    {37, {L"拡張しますが、よろしいですか？", L"Proceed to expand?", L"确定要扩展吗?"}},
    {38, {L"幅", L"Width", L"宽度"}},
    {39, {L"頂点", L"Vertex", L"顶点"}},
    {40, {L"テキスト", L"Text", L"文本"}},
    {41, {L"テキスト (AA)", L"Text (AA)", L"文本 (AA)"}},
    {42, {L"二値化設定", L"Binarization Setting", L"二值化设置"}},
    {43, {L"移動量", L"Move Distance", L"移动距离"}},
    {44, {L"範囲", L"Range", L"范围"}},
    {45, {L"距離", L"Distance", L"距离"}},
    {46, {L"角度", L"Angle", L"角度"}},
    {47, {L"度", L"deg", L"度"}},
    {48, {L"統合色RGB", L"Merged RGB Color", L"拼合颜色 RGB"}},
    {49, {L"32bppレイヤー RGB/A", L"32bpp Layer RGB/A", L"32bpp 图层 RGB/A"}},
    {50, {L"8bppレイヤー 濃度", L"8bpp Layer Density", L"8bpp 图层 浓度"}},
    {51, {L"1bppレイヤー 濃度", L"1bpp Layer Density", L"1bpp 图层 浓度"}},
    {52, {L"画素をクリックでレイヤー選択", L"Select a layer by clicking on a visible pixel", L"单击可见的像素以选择图层"}},
    {53,
     {L"+Shiftで追加、+Ctrlで削除",
      L"Add with holding down Shift, Delete with holding down Ctrl",
      L"按住 Shift 添加，按住 Ctrl 删除"}},
    {54,
     {L"[回転表示中] 無変換キー、または回転操作時のダブルクリックで回転表示の解除",
      L"[While Displaying the Rotation] Release the rotation display by double-click. ",
      L"[现已旋转视图] 用旋转工具双击可取消旋转 "}},
    {55,
     {L"ドラッグしないでボタン離すとブラシサイズをリセット",
      L"Reset the brush size by releasing a button without dragging",
      L"不拖动直接松开按钮可重置画笔大小"}},
    {56,
     {L"+Shiftで移動方向制限。選択範囲内なら部分移動、+Ctrlでコピー。",
      L"Restrict the move direction by holding down the Shift key.  Partial move within the selected area, Copy with the Ctrl key.",
      L"按住 Shift 限制移动方向。在选区内开始移动可只移动选区内容，按住 Ctrl 可复制"}},
    {57,
     {L"Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更",
      L"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, Alt, and drag",
      L"Shift＋单击可画直线，Ctrl＋Alt＋拖动可更改画笔大小"}},
    {58, {L"Alt＋クリックで参照元取得", L"Obtain the reference source by Alt+Click", L"Alt＋单击可获取参照源"}},
    {59, {L"レイヤーがロックされているので編集できません", L"Cannot edit because the layer is locked", L"图层已锁定，无法编辑"}},
    {60, {L"テキストはベクターレイヤーに追加できます", L"Text can be added to a vector layer.", L"文本可以添加到矢量图层"}},
    {61,
     {L"分割ツールはベクターレイヤーで使用できます",
      L"Split tool is available for a vector layer.",
      L"分割工具可用于矢量图层"}},
    {62, {L"4点クリックで消失点を指定", L"Determine a vanishing point with 4-point click", L"单击 4 个点以确定消失点"}},
    {63, {L"Ctrl＋ドラッグで楕円スナップ作成", L"Create ellipse snap by Ctrl + drag", L"Ctrl＋拖动可创建椭圆尺子"}},
    {64,
     {L"Ctrl キーを押しながらで、15度刻みの回転",
      L"Rotate every 15 degrees by holding down the Ctrl key.",
      L"按住 Ctrl 可按 15 度的增量旋转"}},
    {65,
     {L"Ctrl＋ドラッグでスナップ頂点の移動、右クリックからスナップ設定",
      L"Move snap vertex by Ctrl + drag",
      L"Ctrl＋拖动可移动尺子的顶点，右键单击可设置尺子"}},
    {66,
     {L"[ふちペン] Ctrlキーを押しながらでエッジを保持して描画",
      L"[Edge Pen] Draw with an edge by holding down the Ctrl key.",
      L"[描边笔] 按住 Ctrl 可保持边缘绘制"}},
    {67,
     {L"[ふちペン] 不透明ブラシの場合、エッジを保持して描画できます",
      L"[Edge Pen] Opaque brush enables you to draw with an edge.",
      L"[描边笔] 使用不透明画笔时可保持边缘绘制"}},
    {68, {L"Ctrl+クリックで基点指定", L"Ctrl+Click to set base point", L"Ctrl+单击可设置基点"}},
    {69,
     {L"+Shiftで縦横に移動方向制限",
      L"Restrict the move direction with the Shift key",
      L"按住 Shift 限制为水平或垂直移动"}},
    {70,
     {L"[保護] 黒い部分の塗りつぶしは保護されています (Ctrlキーで一時的に無効)",
      L"[Protection] An area filled with black is protected. (Temporarily invalid with the Ctrl key)",
      L"[保护] 填充为黑色的区域受到保护 (按住 Ctrl 可暂时取消)"}},
    {71,
     {L"+Shiftで水平・垂直に操作",
      L"Move Horizontally/Perpendicularly by holding down Shift",
      L"按住 Shift 可水平/垂直移动"}},
    {72,
     {L"+Shiftで頂点追加、+Ctrlで頂点削除、Ctrl+Alt+左右ドラッグで太さ調整",
      L"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness with Ctrl+Alt+drag right/left",
      L"按住 Shift 添加顶点，按住 Ctrl 删除顶点，Ctrl+Alt+左右拖动可调整粗细"}},
    {73, {L"頂点間をクリックで頂点追加", L"Click between vertexes to add a vertex", L"单击顶点之间可添加顶点"}},
    {74, {L"頂点をクリックで頂点削除", L"Click a vertex to delete", L"单击顶点可将其删除"}},
    {75, {L"ドラッグで線の変形", L"Drag to transform a line", L"拖动可变形线条"}},
    {76, {L"頂点をドラッグで太さ調整 ", L"Drag a vertex to adjust a thickness ", L"拖动顶点可调整粗细 "}},
    {77,
     {L"回転表示中はオブジェクト操作できません",
      L"Cannot to control an object while displaying the rotation.",
      L"旋转视图时无法操作对象"}},
    {78,
     {L"ドラッグで分割、+Ctrlでマージンなしで分割、+Shiftで自由な角度",
      L"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key",
      L"拖动以分割，按住 Ctrl 无间距分割，按住 Shift 可任意角度"}},
    {79, {L"クリックで拡大、", L"Click to ZoomIn, ", L"单击放大, "}},
    {80, {L"クリックで縮小、", L"Click to ZoomOut, ", L"单击缩小, "}},
    {81, {L"上下ドラッグで拡大/縮小", L"Upper/Lower drag to ZoomIn/Out", L"上下拖动以放大/缩小"}},
    {82, {L"左右ドラッグで拡大/縮小", L"Left/Right drag to ZoomIn/Out", L"左右拖动以放大/缩小"}},
    {83, {L"平行", L"Parallel", L"平行"}},
    {84, {L"縦横", L"Crisscross", L"纵横"}},
    {85, {L"3Dパース", L"3D Perspective", L"3D 透视"}},
    {86, {L"放射状", L"Radial", L"放射线"}},
    {87, {L"同心円", L"Circle", L"同心圆"}},
    {88, {L"曲線", L"Curve", L"曲线"}},
    {89, {L"消失点", L"Vanishing Point", L"消失点"}},
    {90, {L"グリッド", L"Grid", L"网格"}},
    {91, {L"ルーラー (cm)", L"Ruler (cm)", L"标尺 (cm)"}},
    {92, {L"ルーラー (mm)", L"Ruler (mm)", L"标尺 (mm)"}},
    {93, {L"テキストオブジェクトの編集", L"Edit Text Object", L"编辑文本对象"}},
    {94, {L"テキストオブジェクトの追加", L"Add Text Object", L"添加文本对象"}},
    {95, {L"複数のテキストオブジェクトの編集", L"Edit Text Objects", L"编辑多个文本对象"}},
    {96, {L"残り %0 秒", L"Remaining %0 seconds", L"剩余 %0 秒"}},
    {97, {L"%0 秒経過", L"%0 seconds elapsed", L"经过 %0 秒"}},
    {98, {L"通過", L"Through", L"穿透"}},
    {99, {L"通常", L"Normal", L"正常"}},
    {100, {L"乗算", L"Multiply", L"正片叠底"}},
    {101, {L"加算・発光", L"Add/Emission", L"线性减淡/发光"}},
    {102, {L"反転", L"Invert", L"反相"}},
    {103, {L"オーバーレイ", L"Overlay", L"叠加"}},
    {104, {L"スクリーン", L"Screen", L"滤色"}},
    {105, {L"比較 (明)", L"Lighten", L"变亮"}},
    {106, {L"比較 (暗)", L"Darken", L"变暗"}},
    {107, {L"差の絶対値", L"Difference", L"差值"}},
    {108, {L"覆い焼き", L"Dodge", L"颜色减淡"}},
    {109, {L"焼き込み", L"Burn", L"颜色加深"}},
    {110, {L"マスク", L"Mask", L"蒙版"}},
    {111, {L"逆マスク", L"Mask (Invert)", L"反相蒙版"}},
    {112, {L"ヒストグラム", L"Histogram", L"直方图"}},
    {113, {L"ヒストグラム (RGB)", L"Histogram (RGB)", L"直方图 (RGB)"}},
    {114, {L"網点 / なし", L"Halftone / None", L"网点 / 禁用"}},
    {115, {L"網点 / 網点", L"Halftone / Circle", L"网点 / 网点"}},
    {116, {L"網点 / 横ライン", L"Halftone / XLine", L"网点 / 横线"}},
    {117, {L"網点 / 縦ライン", L"Halftone / YLine", L"网点 / 竖线"}},
};

// Gives false at the first row whose id differs from its position, so two swapped rows, a gap or a
// repeated id are all caught.
constexpr bool IdsAreIndices() {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].id != static_cast<int>(i)) return false;
  }
  return true;
}
// Together the two conditions give each id from 0 to 117 exactly one row. A new text therefore
// goes at the end as id 118, with kMangaStringCount raised to 119; either change alone stops the
// build.
static_assert(std::size(kRows) == kMangaStringCount && IdsAreIndices());

// Replaces one occurrence at most and does not search the inserted value again, so a value
// containing its own marker cannot loop. Without the marker the text stays unchanged; in this
// table only ids 4, 96 and 97 carry one.
void ReplaceFirst(std::wstring& text, std::wstring_view marker, const std::wstring& value) {
  const size_t at = text.find(marker);
  if (at != std::wstring::npos) text.replace(at, marker.size(), value);
}

}  // namespace

// S fits where the window functions do because TMangaString is int. The rows keep their markers,
// while a call through the pointer gives the text filled in.
const TMessageTable kEngineMessageTable{"S", kRows, &S};

// These three name their language themselves, so g_mangaLocale has no effect on them: S_EN(4) is
// "Copy of %0" under any setting. S builds its fallback on S_JPN.
std::wstring S_JPN(TMangaString id) { return MessageText(kRows, id, ML_JAPANESE); }
std::wstring S_EN(TMangaString id) { return MessageText(kRows, id, ML_ENGLISH); }
std::wstring S_CH(TMangaString id) { return MessageText(kRows, id, ML_CHINESE); }

// Fetches the Japanese text first, so that there is something to fall back on, then swaps in a
// translation if one is found. With language 1 and parameter 0 set to "Ink", id 4 goes from
// "%0のコピー" to "Copy of %0" to "Copy of Ink".
std::wstring S(TMangaString id) {
  std::wstring text = S_JPN(id);
  if (g_mangaLocale == ML_ENGLISH || g_mangaLocale == ML_CHINESE) {
    std::wstring translated = MessageText(kRows, id, g_mangaLocale);
    if (!translated.empty()) text = std::move(translated);
  }
  // Markers are filled in once the language is settled, because they stand at different places:
  // first in the Japanese and Chinese texts of id 4, last in the English one.
  SReplace(text);
  return text;
}

void SParam(int index, const std::wstring& text) {
  // The sign is tested before the cast to size_t, where -1 would become a huge index. A rejected
  // index leaves the stored values as they were.
  if (index < 0 || index >= static_cast<int>(g_mangaStringParam.size())) return;
  g_mangaStringParam[static_cast<size_t>(index)] = text;
}

// A value put in for an earlier marker is searched for the later ones: with parameter 0 "a%1" and
// parameter 1 "b", the text "%0" ends as "ab". The other way round, a "%0" inside parameter 1
// stays.
void SReplace(std::wstring& text) {
  ReplaceFirst(text, L"%0", g_mangaStringParam[0]);
  ReplaceFirst(text, L"%1", g_mangaStringParam[1]);
  ReplaceFirst(text, L"%2", g_mangaStringParam[2]);
}

// Takes the language, not the setting: passing LS_ENGLISH, which is 2, would select ML_CHINESE.
// Convert with LocaleFromLanguageSetting first. The value is stored unchecked.
void SetSLocale(int locale) { g_mangaLocale = locale; }

int SLocale() { return g_mangaLocale; }

// Settings 1 to 3 map to the language one lower, so 2 gives ML_ENGLISH, which is 1. The result is
// only returned; the caller passes it to SetSLocale for it to take effect.
int LocaleFromLanguageSetting(int setting, int systemLocale) {
  switch (setting) {
    case LS_JAPANESE: return ML_JAPANESE;
    case LS_ENGLISH: return ML_ENGLISH;
    case LS_CHINESE: return ML_CHINESE;
    // LS_AUTOMATIC and a damaged value such as 9 both end here. systemLocale is returned as given,
    // without a check that it is one of the three languages.
    default: return systemLocale;
  }
}

}  // namespace neet
