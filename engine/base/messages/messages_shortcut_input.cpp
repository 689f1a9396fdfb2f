// The key-capture dialog: the duplicate-key warning.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"キーが重複しています", L"Key is duplicated.", L"按键有重复"}},
};

}  // namespace

std::wstring ShortcutInputStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kShortcutInputStrTable{"ShortcutInputStr", kRows, &ShortcutInputStr};
}  // namespace neet
