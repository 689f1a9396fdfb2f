// The brush-control window: status-bar labels and hints.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"サイズをリセットしました", L"Size has been reset", L"已经重设大小"}},
    {1, {L"クリックでサイズのリセット", L"Click to reset size", L"单击以重置大小"}},
    {2, {L"直径", L"Diameter", L"直径"}},
    {3, {L"最小径", L"Min Width", L"最小直径"}},
    {4, {L"不透明度", L"Opacity", L"不透明度"}},
    {5, {L"クリックでサイズ一覧の表示", L"Click to show size list", L"单击以显示大小列表"}},
};

}  // namespace

// Ids 0, 1 and 5 are complete messages, 2 to 4 bare labels; a number to go with a label is the
// caller's to add.
std::wstring BrushControlStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The quoted name repeats the function's spelling; the compiler does not check that the two agree.
const TMessageTable kBrushControlStrTable{"BrushControlStr", kRows, &BrushControlStr};
}  // namespace neet
