// The levels filter dialog: histogram modes and the gamma label.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"標準", L"Default", L"标准"}},
    {1, {L"RGB", L"RGB", L"RGB"}},
    {2, {L"ガンマ", L"Gamma", L"伽玛"}},
};

}  // namespace

std::wstring FilterLevelStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kFilterLevelStrTable{"FilterLevelStr", kRows, &FilterLevelStr};
}  // namespace neet
