// The delete-pages dialog: "%0" and "%1" are page numbers, filled in from
// the engine's message parameters before the text is returned.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"削除対象 (%0p のみ)", L"Delete Page (Only p.%0)", L"删除页 (仅 %0p)"}},
    {1, {L"削除対象 (%0p から %1p まで)", L"Delete Pages (From p.%0 to p.%1)", L"删除页 (从 %0p 到 %1p)"}},
    {2, {L"未作成", L"Uncreated", L"未创建"}},
};

}  // namespace

std::wstring ProjectDeleteStr(int id) {
  std::wstring text = neet::MessageText(kRows, id, neet::SLocale());
  neet::SReplace(text);
  return text;
}

namespace neet {
const TMessageTable kProjectDeleteStrTable{"ProjectDeleteStr", kRows, &ProjectDeleteStr};
}  // namespace neet
