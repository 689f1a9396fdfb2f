/*
 * Holds the texts shown for each command and writes them into a shortcut table. Translate goes
 * through the categories and hands each row's id, name and category text to the table, which finds
 * its entry by id; Name and Prefix answer single lookups by index. All of it rests on kTables
 * standing in the order of the Category enum, since a category number is used directly as its
 * index. The data is constant, so the only thing changed is the caller's table.
 */
#include "app/settings/shortcut_names.h"

#include <iterator>

#include "app/settings/zarnip_shortcut.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"

namespace shortcut_names {

namespace {

// The id ties a row to its entry in CZarnipShortcut and must be spelled exactly as there. A row
// whose id the table lacks is passed over, and a table entry without a row goes on showing its id
// as its name.
struct NameRow {
  const wchar_t* id;
  const wchar_t* en;
  const wchar_t* ja;
};

// Within this unnamed namespace kFile means this array and hides the enumerator of the same name
// in Category. Below the namespace the plain name would be ambiguous, so the Tool rows are called
// kToolNames: Name and Translate need kTool to mean the category.
const NameRow kFile[] = {
    {L"FileNew", L"New", L"新規作成"},
    {L"FileNewProject", L"New Project", L"新規プロジェクト"},
    {L"FileNewClip", L"New via Clipboard", L"クリップボードから新規作成"},
    {L"FileOpen", L"Open", L"開く"},
    {L"FileSave", L"Save", L"保存"},
    {L"FileSaveAs", L"Save As", L"名前をつけて保存"},
    {L"FileClose", L"Close", L"閉じる"},
    {L"FileRasterNew", L"New Image (Rasterize)", L"新規画像として書き出す (ラスタライズ)"},
    {L"FileRasterClip", L"To Clipboard (Rasterize)", L"結果をクリップボードにコピー (ラスタライズ)"},
    {L"FilePrint", L"Print", L"印刷"},
    {L"FileEnv", L"Settings", L"環境設定"},
};

const NameRow kEdit[] = {
    {L"EditUndo", L"Undo", L"取り消し"},
    {L"EditRedo", L"Redo", L"やり直し"},
    {L"EditCut", L"Cut", L"切り取り"},
    {L"EditCopy", L"Copy", L"コピー"},
    {L"EditPaste", L"Paste", L"貼り付け"},
    {L"EditFill", L"Fill", L"塗りつぶし"},
    {L"EditFillPat", L"Fill Pattern", L"パターン塗りつぶし"},
    {L"EditClear", L"Clear", L"クリア"},
    {L"EditCrop", L"Crop", L"選択範囲で切り抜く"},
    {L"EditResolution", L"Image Size", L"画像解像度の変更"},
    {L"EditResize", L"Canvas Size", L"キャンバスサイズの変更"},
    {L"EditRotLeft", L"Rotate Left (90 deg)", L"左に90度回転"},
    {L"EditRotRight", L"Rotate Right (90 deg)", L"右に90度回転"},
    {L"EditRot180", L"Rotate 180 deg", L"180度回転"},
    {L"EditRotMirror", L"Flip Horizontally", L"左右反転"},
    {L"EditRotUpside", L"Flip Vertically", L"上下反転"},
    {L"EditLayerMerge", L"Merge Layer", L"レイヤーの統合"},
    {L"EditDeleteDraft", L"Delete Draft Layer", L"下書きレイヤーの削除"},
};

// Names need not be unique across categories: the Japanese for SelectGauss is also that of
// FilterBlurGauss. The id or the category text has to tell such entries apart.
const NameRow kSelect[] = {
    {L"SelectAll", L"All", L"全て選択"},
    {L"SelectDeselect", L"Deselect", L"解除"},
    {L"SelectInverse", L"Invert", L"反転"},
    {L"SelectExpand", L"Expand", L"領域の拡張"},
    {L"SelectContract", L"Contract", L"領域の収縮"},
    {L"SelectGauss", L"Gaussian", L"ガウスぼかし"},
    {L"SelectRectize", L"Minimum Rect", L"矩形化"},
    {L"SelectTransform", L"Transform", L"選択領域の画像変形"},
    {L"SelectDrawBorder", L"Draw Border", L"選択境界の描画"},
};

// FilterLast stands last here but first among the Filter ids of the shortcut table. Translate is
// not troubled by that, as it matches by id, but an index given to Name counts in this order:
// index 19 is "Last Filter".
const NameRow kFilter[] = {
    {L"FilterColorLevel", L"Levels", L"レベル補正"},
    {L"FilterColorTone", L"Tonecurve", L"トーンカーブ"},
    {L"FilterColorChannel", L"Channel Amplifier", L"チャンネル増幅"},
    {L"FilterColorARGB", L"ARGB Transform", L"ARGB変換"},
    {L"FilterColorHue", L"Hue", L"色相"},
    {L"FilterColorBalance", L"Color Balance", L"カラーバランス"},
    {L"FilterColorMonoY", L"Monochrome (Y)", L"モノクロ化/輝度"},
    {L"FilterColorMonoRGB", L"Monochrome (RGB)", L"モノクロ化/RGB平均"},
    {L"FilterColorPoster", L"Posterization", L"ポスタリゼーション"},
    {L"FilterBlurGauss", L"Gaussian Blur", L"ガウスぼかし"},
    {L"FilterBlurMotion", L"Motion Blur", L"モーションブラー"},
    {L"FilterBlurRadial", L"Radial Blur", L"ラディアルブラー"},
    {L"FilterPixelMosaic", L"Mosaic", L"モザイク"},
    {L"FilterPixelNoise", L"Noise", L"ノイズ"},
    {L"FilterDrawConcent", L"Radial Lines", L"集中線"},
    {L"FilterDrawRyusen", L"Parallel Lines", L"流線"},
    {L"FilterDrawUni", L"Sea Urchin Lines", L"ウニフラッシュ"},
    {L"FilterDrawCloud", L"Cloud", L"雲模様"},
    {L"FilterDrawSand", L"Sand", L"砂模様"},
    {L"FilterLast", L"Last Filter", L"フィルタの再実行"},
};

const NameRow kView[] = {
    {L"ViewZoomIn", L"Zoom In", L"ズームイン"},
    {L"ViewZoomOut", L"Zoom Out", L"ズームアウト"},
    {L"ViewZoomAdjust", L"Adjust", L"ウィンドウに合わせる"},
    {L"ViewZoom100", L"Set Zoom 100%", L"表示倍率設定 100%"},
    {L"ViewLeft", L"Rotate Left", L"左回転"},
    {L"ViewFlipInit", L"Reset Rotation/Flip", L"回転・反転の解除"},
    {L"ViewRight", L"Rotate Right", L"右回転"},
    {L"ViewFlip", L"Flip (Mirror)", L"左右反転"},
    {L"ViewRuler", L"Show Ruler", L"ルーラーの表示"},
    {L"ViewGrid", L"Show Grid", L"グリッドの表示"},
    {L"ViewPixelGrid", L"Show Pixel Grid", L"拡大時のピクセル単位グリッドの表示"},
    {L"ViewTransparentBG", L"Transparent Background", L"透明背景"},
    {L"ViewBGColor", L"Background Color", L"背景色の指定"},
    {L"ViewOnion", L"Onion Skin Mode", L"オニオンスキンモード"},
};

const NameRow kSnap[] = {
    {L"SnapOff", L"Off", L"Off"},
    {L"SnapParallel", L"Parallel", L"平行スナップ"},
    {L"SnapCrisscross", L"Crisscross", L"縦横スナップ"},
    {L"SnapFour", L"Vanishing Point", L"消失点スナップ"},
    {L"SnapRadial", L"Radial", L"放射状スナップ"},
    {L"SnapCircle", L"Circle", L"同心円スナップ"},
    {L"SnapCurve", L"Curve", L"曲線スナップ"},
    {L"Snap3D", L"3D Perspective", L"3Dスナップ"},
    {L"SnapGrid", L"Grid", L"グリッド"},
    {L"SnapCm", L"cm", L"cm"},
    {L"SnapMm", L"mm", L"mm"},
    {L"SnapDraw", L"Draw Curve", L"曲線スナップを描画"},
    {L"SnapDrawIri", L"Draw Curve (FadeIn/Out)", L"曲線スナップを描画 (入り抜き)"},
    {L"SnapSave", L"Save", L"ブラシスナップの保存"},
};

const NameRow kColor[] = {
    {L"ColorInit", L"Initialize", L"色の初期化"},
    {L"ColorSwap", L"Exchange Fore/BG", L"前景・背景色の交換"},
    {L"ColorForeBG", L"Fore/BG", L"前景色・背景色"},
    {L"ColorTrans", L"Transparent (Brush)", L"透明色"},
    {L"ColorToggle", L"Toggle Fore/Transparent", L"前景色・背景色と透明色をトグル"},
};

// The Tool rows take their names from the tool-name table, by index.
const NameRow kToolNames[] = {
    {L"ToolBrush", nullptr, nullptr},         {L"ToolEraser", nullptr, nullptr},
    {L"ToolDotBrush", nullptr, nullptr},      {L"ToolStamp", nullptr, nullptr},
    {L"ToolFillRect", nullptr, nullptr},      {L"ToolFillEllipse", nullptr, nullptr},
    {L"ToolFillPolygon", nullptr, nullptr},   {L"ToolFillLine", nullptr, nullptr},
    {L"ToolFillFrame", nullptr, nullptr},     {L"ToolFillFrameRect", nullptr, nullptr},
    {L"ToolObject", nullptr, nullptr},        {L"ToolDivide", nullptr, nullptr},
    {L"ToolBucket", nullptr, nullptr},        {L"ToolGradient", nullptr, nullptr},
    {L"ToolText", nullptr, nullptr},          {L"ToolMove", nullptr, nullptr},
    {L"ToolSelectRect", nullptr, nullptr},    {L"ToolSelectEllipse", nullptr, nullptr},
    {L"ToolSelectPolygon", nullptr, nullptr}, {L"ToolLasso", nullptr, nullptr},
    {L"ToolWand", nullptr, nullptr},          {L"ToolSelectPen", nullptr, nullptr},
    {L"ToolSpoit", nullptr, nullptr},         {L"ToolRuler", nullptr, nullptr},
    {L"ToolHand", nullptr, nullptr},          {L"ToolHandRot", nullptr, nullptr},
};

const NameRow kLayer[] = {
    {L"LayerAdd1", L"Add (1bpp)", L"追加・1bpp"},
    {L"LayerAdd8", L"Add (8bpp)", L"追加・8bpp"},
    {L"LayerAdd32", L"Add (32bpp)", L"追加・32bpp"},
    {L"LayerAddVector", L"Add (Vector)", L"追加・ベクター"},
    {L"LayerAddFolder", L"Add (Folder)", L"追加・フォルダー"},
    {L"LayerDup", L"Duplicate", L"複製"},
    {L"LayerRaster", L"Rasterize", L"ラスタライズ"},
    {L"LayerMask", L"Mask", L"下のレイヤーのマスクにする"},
    {L"LayerMaskInv", L"Invert Mask", L"下のレイヤーの逆マスクにする"},
    {L"LayerMergeDown", L"Merge Down", L"下のレイヤーに統合"},
    {L"LayerMergeFolder", L"Merge Folder", L"フォルダ内の結合"},
    {L"LayerFore2Layer", L"Fore Color to Layer Color", L"前景色をレイヤーカラーに"},
    {L"LayerLayer2Fore", L"Layer Color to Fore Color", L"レイヤーカラーを前景色に"},
    {L"LayerProtectAlpha", L"Lock Alpha (Property)", L"透明度保護 (プロパティ)"},
    {L"LayerClipping", L"Clipping (Property)", L"クリッピング (プロパティ)"},
    {L"LayerLock", L"Lock (Property)", L"ロック (プロパティ)"},
    {L"LayerProperty", L"Property", L"プロパティ"},
};

// "Samll Size" as the name tables have always read.
const NameRow kBrush[] = {
    {L"BrushPrev", L"Prev Brush", L"前のブラシを選択"},
    {L"BrushNext", L"Next Brush", L"次のブラシを選択"},
    {L"BrushSizeLarge", L"Large Size", L"直径を大きくする"},
    {L"BrushSizeSmall", L"Samll Size", L"直径を小さくする"},
};

struct Table {
  const wchar_t* prefix;
  const NameRow* rows;
  int count;
};

// One row per Category value, in the enum's order; a swapped pair would give both categories the
// wrong prefix and names. The counts come from the arrays, so a row added to one of them is picked
// up without a change here.
const Table kTables[kCategoryCount] = {
    {L"File", kFile, int(std::size(kFile))},       {L"Edit", kEdit, int(std::size(kEdit))},
    {L"Select", kSelect, int(std::size(kSelect))}, {L"Filter", kFilter, int(std::size(kFilter))},
    {L"View", kView, int(std::size(kView))},       {L"Snap", kSnap, int(std::size(kSnap))},
    {L"Color", kColor, int(std::size(kColor))},    {L"Tool", kToolNames, int(std::size(kToolNames))},
    {L"Layer", kLayer, int(std::size(kLayer))},    {L"Brush", kBrush, int(std::size(kBrush))},
};

}  // namespace

// Category 3 gives "Filter". A number out of range gives an empty text rather than null, and
// CZarnipShortcut::GetCategory finds no entries for an empty prefix.
const wchar_t* Prefix(int category) {
  return category >= 0 && category < kCategoryCount ? kTables[category].prefix : L"";
}

std::wstring Name(int category, int index, int language) {
  // Tool is turned away because its rows hold null names, and building a wstring from a null
  // pointer is undefined. Translate gets those names from ToolbarStr instead.
  if (category < 0 || category >= kCategoryCount || category == kTool) return {};
  const Table& table = kTables[category];
  if (index < 0 || index >= table.count) return {};
  // For category 0 and index 3, language 0 gives the Japanese for FileOpen, while 1 or 2 both give
  // "Open".
  return language == 0 ? table.rows[index].ja : table.rows[index].en;
}

// Can be run again after a change of language, as it overwrites the earlier names and leaves the
// keys alone. It has to be run again after PrepareList, which rebuilds the entries with their ids
// as names.
void Translate(CZarnipShortcut& table, int language) {
  for (int c = 0; c < kCategoryCount; ++c) {
    const std::wstring category = ShortcutMenuStr(c);
    for (int i = 0; i < kTables[c].count; ++i) {
      // The row's position in kToolNames is the index given to ToolbarStr, so those rows must keep
      // the order of the tool names; moving one would put another tool's name on its id. The
      // language argument acts only on the names from the fixed tables.
      const std::wstring name = c == kTool ? ToolbarStr(i) : Name(c, i, language);
      table.Translate(kTables[c].rows[i].id, name, category);
    }
  }
}

}  // namespace shortcut_names
