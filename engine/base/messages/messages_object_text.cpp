// The text-object editor: text alignments.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"左揃え", L"Left", L"左对齐"}},
    {1, {L"中央揃え", L"Center", L"居中对齐"}},
    {2, {L"右揃え", L"Right", L"右对齐"}},
};

}  // namespace

std::wstring ObjectTextStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kObjectTextStrTable{"ObjectTextStr", kRows, &ObjectTextStr};
}  // namespace neet
