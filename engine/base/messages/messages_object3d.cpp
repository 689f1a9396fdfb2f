// The 3D scene editor: status-bar texts, captions, messages and the names
// of new scene objects (ids 12-17, English in every interface).
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0,
     {L"[オブジェクト選択] クリックで操作対象を選択",
      L"[Select Object] Select to click an object",
      L"[选择对象] 单击以选择操作的对象"}},
    {1,
     {L"[オブジェクトの移動] アクティブなオブジェクトを操作",
      L"[Move Object] Move an active object",
      L"[移动对象] 移动当前的对象"}},
    {2,
     {L"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 (右クリックで0度に)",
      L"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)",
      L"[旋转对象] 拖动屏幕内的栏以指定旋转角度(右键单击为 0 度)"}},
    {3, {L"非対応のフォーマットです", L"Unsupported file format.", L"不支持的格式"}},
    {4, {L"回転: ", L"Rotate: ", L"旋转: "}},
    {5, {L"前後傾き: ", L"Back/Forth Tilt: ", L"前后倾斜: "}},
    {6, {L"左右傾き: ", L"Left/Right Tilt: ", L"左右倾斜: "}},
    {7, {L"(右クリックでリセット)", L"(Right-click to reset)", L"(右键单击重置)"}},
    {8, {L"移動・回転させられません", L"Cannot to move/rotate.", L"无法移动/旋转"}},
    {9, {L"ステージは移動・回転させられません", L"Cannot move/rotate the stage", L"无法移动/旋转舞台"}},
    {10, {L"距離: ", L"Distance: ", L"距离: "}},
    {11, {L"回転角: ", L"Rotate Angle: ", L"旋转角度: "}},
    {12, {L"Stage", L"Stage", L"Stage"}, true},
    {13, {L"Box", L"Box", L"Box"}, true},
    {14, {L"Plane", L"Plane", L"Plane"}, true},
    {15, {L"Camera", L"Camera", L"Camera"}, true},
    {16, {L"Roof", L"Roof", L"Roof"}, true},
    {17, {L"Stairway", L"Stairway", L"Stairway"}, true},
    {20,
     {L"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後",
      L"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom",
      L"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"}},
    {21,
     {L"オブジェクト操作: ドラッグで水平に移動, 右ドラッグで上下に移動",
      L"Object Op: Drag to move horizontal, RightDrag to move vertical",
      L"对象操作: 拖动以水平移动，右键拖动以上下移动"}},
    {22,
     {L"編集を適用せずに終了しますか？",
      L"Do you want to exit without applying the editing?",
      L"确定要放弃编辑内容并退出吗?"}},
};

}  // namespace

// Rows 12-17 set everyLanguage, so their text is taken from the English column before the language
// is checked. With a language value of 7, Object3DStr(13) still gives "Box", while Object3DStr(4)
// gives the empty string. A change to only the Japanese or Chinese column of those six rows would
// never show. Texts 4-6, 10 and 11 end in a colon and a blank, which are returned as part of the
// text.
std::wstring Object3DStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The initialiser holds only addresses and the length of a constexpr array, so the table is filled
// in at compile time. Code that runs during the start-up of other source files can therefore read
// it without depending on the order in which they are initialised.
const TMessageTable kObject3DStrTable{"Object3DStr", kRows, &Object3DStr};
}  // namespace neet
