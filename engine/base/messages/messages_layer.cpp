// The layer window: confirmations of layer conversions and deletion, and its
// status line. The "%0" markers stand for the layer's name (in the status
// line for the history's and "%1" for the whole size) and are filled in by
// the window.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"%0 を 1bppレイヤーに変換しますか？", L"Convert %0 to 1bpp layer?", L"确定要将 %0 转换为 1bpp 图层吗?"}},
    {1, {L"%0 を 8bppレイヤーに変換しますか？", L"Convert %0 to 8bpp layer?", L"确定要将 %0 转换为 8bpp 图层吗?"}},
    {2,
     {L"レイヤーカラーを透明度に適用しますか？",
      L"Apply the layer color to the opacity level?",
      L"确定要将透明度应用到图层颜色吗?"}},
    {3, {L"%0 を 32bppレイヤーに変換しますか？", L"Convert %0 to 32bpp layer?", L"确定要将 %0 转换为 32bpp 图层吗?"}},
    {4, {L"%0 の透過部分を不透明化しますか？", L"Opacify the transparent area of %0?", L"确定要将 %0 的透明区域不透明化吗?"}},
    {5,
     {L"%0 を前景色で主線に変換 (輝度->透明度化) しますか？",
      L"Convert %0 into the foreground color as a main line (brightness->opacity)?",
      L"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"}},
    {6, {L"%0 のハーフトーンを定着させますか？", L"Stabilize the halftone of %0?", L"确定要将网点应用到 %0 吗?"}},
    {7, {L"レイヤーを削除しますが、よろしいですか？", L"Proceed to delete the layer?", L"确定要删除下列图层吗?"}},
    {8, {L"取り消し %0MB / 合計 %1MB", L"Undo %0MB / Total %1MB", L"撤销 %0MB / 总计 %1MB"}},
};

}  // namespace

std::wstring LayerStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kLayerStrTable{"LayerStr", kRows, &LayerStr};
}  // namespace neet
