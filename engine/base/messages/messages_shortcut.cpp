// The keyboard-shortcut dialog: the reset question.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"本当に初期化しますか", L"Are you sure you want to initialize?", L"您确定要初始化吗?"}},
};

}  // namespace

std::wstring ShortcutStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kShortcutStrTable{"ShortcutStr", kRows, &ShortcutStr};
}  // namespace neet
