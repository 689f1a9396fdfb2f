// The document window: message boxes of saving and closing, the mirrored
// caption mark, the canvas context menus and the transform panel.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ラスタライズ用のメモリが足りません", L"Insufficient memory to rasterize.", L"内存不足以处理栅格化"}},
    {1, {L"このファイル形式は上書き保存できません", L"This file format cannot be overwritten.", L"无法覆盖保存该文件格式"}},
    {2,
     {L"レイヤー統合状態で保存されますがよろしいですか？",
      L"Proceed to save a file with merged layers condition?",
      L"确定要在保存之前合并图层吗?"}},
    {3,
     {L"バックアップに失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n\n可能性があります",
      L"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected.",
      L"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"}},
    {4,
     {L"保存に失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n- ファイル名が不正である\n\n可能性があります",
      L"Failed to save.\n\nDisk capacity may be insufficient, a disk may be write-protected, or a file name may be improper.",
      L"未能保存，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入\n- 文件名错误"}},
    {5, {L"閉じる前に保存しますか？", L"Save before closing?", L"要在关闭之前保存吗?"}},
    {6, {L" (反転)", L" (Invert)", L" (翻转)"}},
    {10, {L"スナップしない", L"Snap Off", L"关闭对齐"}},
    {11, {L"平行にスナップ", L"Parallel Snap", L"对齐到平行"}},
    {12, {L"縦横にスナップ", L"Crisscross Snap", L"对齐到纵横"}},
    {13, {L"消失点スナップ", L"Vanishing Point Snap", L"对齐到消失点"}},
    {14, {L"放射状にスナップ", L"Radial Snap", L"对齐到放射线"}},
    {15, {L"同心円にスナップ", L"Circle Snap", L"对齐到同心圆"}},
    {16, {L"曲線にスナップ", L"Curve Snap", L"对齐到曲线"}},
    {17, {L"3Dパースにスナップ", L"3D Snap", L"对齐到 3D 透视"}},
    {18, {L"スナップの方向を指定", L"Snap Direction", L"指定对齐方向"}},
    {19, {L"スナップの中心をここに設定", L"Set Snap Center", L"设置对齐的中心点"}},
    {20, {L"スナップしない", L"Snap Off", L"关闭对齐"}},
    {21, {L"グリッドでスナップ", L"Grid Snap", L"对齐到网格"}},
    {22, {L"ルーラーでスナップ (cm)", L"Ruler Snap (cm)", L"对齐到标尺(cm)"}},
    {23, {L"ルーラーでスナップ (mm)", L"Ruler Snap (mm)", L"对齐到标尺(mm)"}},
    {24, {L"曲線スナップの回転中心をここに設定", L"Set Center of Curve Snap", L"将曲线尺的旋转中心设置于此"}},
    {25, {L"曲線スナップの回転中心を解除", L"Clear Center of Curve Snap", L"解除曲线尺的旋转中心"}},
    {26, {L"曲線スナップの全長を固定", L"Fix Length of Curve Snap", L"固定曲线尺的长度"}},
    {27, {L"コマを横に分割", L"Divide Frame Row", L"横向分割格子"}},
    {28, {L"コマを縦に分割", L"Divide Frame Column", L"纵向分割格子"}},
    {29, {L"コマを分割...", L"Divide Frame...", L"分割格子..."}},
    {30,
     {L"選択領域の回転・拡縮・移動 (頂点をCtrl ドラッグで自由変形)",
      L"Transform Image (Apply Free Transform by moving a vertex while holding down the Ctrl key.)",
      L"旋转、缩放和移动选区图像(按住 Ctrl 并拖动顶点可自由变换)"}},
    {31, {L"パース補正", L"Perspective", L"修正透视"}},
    {32, {L"フィルタリング", L"Filtering", L"筛选"}},
    {33, {L"適用", L"Apply", L"应用"}},
    {34, {L"キャンセル", L"Cancel", L"取消"}},
    {35, {L"ニアレストネイバー", L"Nearest neighbor", L"最邻近"}},
    {36, {L"バイリニア (滑らか)", L"Bilinear (Smooth)", L"两次线性 (平滑)"}},
    {37, {L"バイキュービック (シャープ)", L"Bicubic (Sharp)", L"两次立方 (锐利)"}},
};

}  // namespace

// Texts come back as written in the row, for one language and without marker replacement. Id 6
// starts with a space so that it can be put straight after a caption, as in "name (Invert)";
// trimming it would run the two together. Ids 3 and 4 carry their own line breaks. Ids 10 and 20
// hold the same words but open different runs, 10 the one with the parallel and radial snaps, 20
// the one with the grid and ruler snaps, so they should stay two rows.
std::wstring ChildStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The rows run from 0 to 6 and then from 10 to 37, so id 10 sits at index 7 and a position in the
// table is not an id. In C++ a const object at namespace scope is local to its file unless an
// earlier declaration says extern, so other files can use this one only if such a declaration
// comes before this line.
const TMessageTable kChildStrTable{"ChildStr", kRows, &ChildStr};
}  // namespace neet
