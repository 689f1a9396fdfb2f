// The binarisation dialog: its styles.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ハーフトーン", L"Halftone", L"网点"}},
    {1, {L"50% を基準に", L"50% Criteria", L"以 50% 为基准"}},
    {2, {L"順列 (4x4 ディザ)", L"Order (4x4 Dither)", L"顺序 (4x4 仿色)"}},
    {3, {L"横ライン (4x4 ディザ)", L"Horizontal Line (4x4 Dither)", L"横线 (4x4 仿色)"}},
    {4, {L"縦ライン (4x4 ディザ)", L"Vertical Line (4x4 Dither)", L"竖线 (4x4 仿色)"}},
};

}  // namespace

// Id 1 contains a plain percent sign, so the result is text to show and not a format string:
// printf would take "% " as the start of a conversion.
std::wstring DitherStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// Ids and positions agree here, 0 to 4.
const TMessageTable kDitherStrTable{"DitherStr", kRows, &DitherStr};
}  // namespace neet
