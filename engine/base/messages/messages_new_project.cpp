// The new-project dialog: binding sides, page sizes and layer kinds.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"右とじ (日本の漫画)", L"Right Side (Bind)", L"右侧装订(日本漫画)"}},
    {1, {L"左とじ (海外漫画)", L"Left Side (Bind)", L"左侧装订(中美漫画)"}},
    {2, {L"投稿漫画 ( 25.8 x 36.4 cm )", L"Pro ( 25.8 x 36.4 cm )", L"投稿漫画 ( 25.8 x 36.4 cm )"}},
    {3, {L"同人漫画 ( 21.0 x 29.8 cm )", L"Doujin ( 21.0 x 29.8 cm )", L"同人漫画 ( 21.0 x 29.8 cm )"}},
    {4, {L"1bpp (モノクロ)", L"1bpp (Monochrome)", L"1bpp (黑白)"}},
    {5, {L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"}},
    {6, {L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"}},
    {7, {L"Vector", L"Vector", L"矢量"}},
    {8, {L"ページ数は 1 から 9999 の整数で指定してください", L"The page count must be a whole number from 1 to 9999.",
         L"页数必须是 1 到 9999 之间的整数"}},
    {9, {L"開始ページは -9999 から 9999 の整数で指定してください",
         L"The first page number must be a whole number from -9999 to 9999.", L"开始页必须是 -9999 到 9999 之间的整数"}},
};

}  // namespace

// Rows 2 and 3 give the paper size in English too, unlike rows 10 and 11 behind NewStr, so the two
// tables cannot simply share them. Ids run from 0 to 9 without a gap, and NewProjectStr(10) gives
// the empty string.
std::wstring NewProjectStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The span refers to the kRows of this source file. The unnamed namespace around the array lets
// each table file use that same name without a clash.
const TMessageTable kNewProjectStrTable{"NewProjectStr", kRows, &NewProjectStr};
}  // namespace neet
