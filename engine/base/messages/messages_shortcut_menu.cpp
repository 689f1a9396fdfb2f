// The keyboard-shortcut dialog: names of the command categories.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ファイル", L"File", L"文件"}},
    {1, {L"編集", L"Edit", L"编辑"}},
    {2, {L"選択範囲", L"Select", L"选择"}},
    {3, {L"フィルタ", L"Filter", L"滤镜"}},
    {4, {L"表示", L"View", L"视图"}},
    {5, {L"スナップ", L"Snap", L"对齐"}},
    {6, {L"カラー", L"Color", L"颜色"}},
    {7, {L"ツール", L"Tool", L"工具"}},
    {8, {L"レイヤー", L"Layer", L"图层"}},
    {9, {L"ブラシ", L"Brush", L"画笔"}},
};

}  // namespace

// Ids 0-9 are the category numbers a caller passes in, so inserting a category in the middle would
// shift the names after it. ShortcutMenuStr(10) gives the empty string.
std::wstring ShortcutMenuStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The rows expose all three languages, while the function pointer yields only the current one.
const TMessageTable kShortcutMenuStrTable{"ShortcutMenuStr", kRows, &ShortcutMenuStr};
}  // namespace neet
