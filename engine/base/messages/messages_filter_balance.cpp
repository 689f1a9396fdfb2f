// The colour-balance filter dialog: its blend types.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"合成", L"Mix", L"混合"}},
    {1, {L"加算", L"Add", L"添加"}},
    {2, {L"減算", L"Sub", L"减去"}},
};

}  // namespace

std::wstring FilterBalanceStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kFilterBalanceStrTable{"FilterBalanceStr", kRows, &FilterBalanceStr};
}  // namespace neet
