// The page-number settings dialog: page-number positions.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"中央", L"Center", L"中心"}},
    {1, {L"外側", L"Outside", L"外侧"}},
    {2, {L"内側", L"Inside", L"内侧"}},
    {3, {L"隠しノンブル", L"Hidden", L"隐蔽页码"}},
};

}  // namespace

std::wstring ProjectExportStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kProjectExportStrTable{"ProjectExportStr", kRows, &ProjectExportStr};
}  // namespace neet
