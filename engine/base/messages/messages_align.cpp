// The snap bar: the first word of its caption.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"スナップ:", L"Snap:", L"对齐:"}},
};

}  // namespace

std::wstring AlignStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kAlignStrTable{"AlignStr", kRows, &AlignStr};
}  // namespace neet
