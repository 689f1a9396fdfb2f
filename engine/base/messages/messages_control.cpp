// The tool-options window: items of its drop-down lists, in list order
// within each group of ids.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"コピー", L"Copy", L"仿制图章"}},
    {1, {L"パターン", L"Pattern", L"图案图章"}},
    {2, {L"ソリッド", L"Solid", L"硬边"}},
    {3, {L"なめらか", L"Soft", L"柔和"}},
    {4, {L"ディザ合成", L"Dither", L"仿色"}},
    {5, {L"統合画像", L"Merged", L"拼合图像"}},
    {6, {L"アクティブレイヤー", L"Active Layer", L"当前图层"}},
    {7, {L"線形", L"Linear", L"线性"}},
    {8, {L"円形", L"Circle", L"径向"}},
    {9, {L"円形２", L"Circle2", L"径向 2"}},
    {10, {L"クランプ", L"Clamp", L"固定"}},
    {11, {L"繰り返し", L"Repeat", L"重复"}},
    {12, {L"ミラー", L"Mirror", L"镜像"}},
    {13, {L"前景～背景", L"Fore/BG Color", L"前景色～背景色"}},
    {14, {L"前景色のみ", L"Fore Color", L"仅前景色"}},
    {20, {L"フリーハンド", L"Freehand", L"手绘"}},
    {21, {L"直線", L"Line", L"直线"}},
    {22, {L"折れ線", L"Polyline", L"折线"}},
    {23, {L"多角形", L"Polygon", L"多边形"}},
    {24, {L"矩形", L"Rectangle", L"矩形"}},
    {25, {L"楕円", L"Ellipse", L"椭圆"}},
    {26, {L"曲線", L"Curve", L"曲线"}},
};

}  // namespace

// Within a group the id is the group's first id plus the place in the list: in the group from 20,
// Polygon is the fourth item, so 20 + 3 = 23. Inserting a text in the middle would shift the items
// after it.
std::wstring ControlStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// Ids 15 to 19 have no row, so id 14 is at index 14 but id 20 at index 15; the first group can
// grow without renumbering the second.
const TMessageTable kControlStrTable{"ControlStr", kRows, &ControlStr};
}  // namespace neet
