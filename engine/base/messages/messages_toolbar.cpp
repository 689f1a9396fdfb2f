// The names of the 26 tools, shown by the tool window and the shortcut editor.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ブラシ", L"Brush", L"画笔"}},
    {1, {L"消しゴム", L"Eraser", L"橡皮擦"}},
    {2, {L"ドットブラシ", L"Dot", L"点线"}},
    {3, {L"スタンプ", L"Stamp", L"图章"}},
    {4, {L"矩形描画", L"Fill Rect", L"矩形填充"}},
    {5, {L"楕円描画", L"Fill Ellipse", L"椭圆填充"}},
    {6, {L"多角形描画", L"Fill Polygon", L"多边形填充"}},
    {7, {L"ライン描画", L"Fill Line", L"折线"}},
    {8, {L"フレーム描画", L"Fill Frame", L"格子"}},
    {9, {L"矩形フレーム描画", L"Fill Frame Rect", L"矩形格子"}},
    {10, {L"オブジェクト操作", L"Object", L"对象操作"}},
    {11, {L"フレーム分割", L"Divide Frame", L"分割格子"}},
    {12, {L"塗りつぶし", L"Bucket", L"填充"}},
    {13, {L"グラデーション", L"Gradient", L"渐变"}},
    {14, {L"テキスト", L"Text", L"文本"}},
    {15, {L"移動", L"Move", L"移动"}},
    {16, {L"矩形選択", L"Select Rect", L"矩形选框"}},
    {17, {L"楕円選択", L"Select Ellipse", L"椭圆选框"}},
    {18, {L"多角形選択", L"Select Polygon", L"多边形选框"}},
    {19, {L"投げなわ選択", L"Lasso", L"套索"}},
    {20, {L"自動選択", L"Select Auto", L"魔棒"}},
    {21, {L"選択ペン", L"Select Pen", L"选择笔"}},
    {22, {L"スポイト", L"Eyedropper", L"吸管"}},
    {23, {L"定規", L"Ruler", L"标尺"}},
    {24, {L"手のひら", L"Hand", L"抓手"}},
    {25, {L"手のひら (回転)", L"Hand (Rotation)", L"抓手(旋转)"}},
};

}  // namespace

// Ids run from 0 to 25 without a gap and equal the row positions, but the lookup does not rely on
// that: ToolbarStr(22) passes over 22 rows before it matches "Eyedropper", and ToolbarStr(26)
// passes over all 26 and gives the empty string. The language is asked for on each call and
// nothing is cached here.
std::wstring ToolbarStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// ToolbarStr is a global function, found from inside neet by looking outward. A function of the
// same name declared in neet would hide it and be taken here instead.
const TMessageTable kToolbarStrTable{"ToolbarStr", kRows, &ToolbarStr};
}  // namespace neet
