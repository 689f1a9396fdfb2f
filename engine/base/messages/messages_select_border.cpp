// The selection-border dialog: border positions.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"内側", L"Inside", L"内侧"}},
    {1, {L"外側", L"Outside", L"外侧"}},
    {2, {L"境界線上", L"Boundary Line", L"边界线上"}},
};

}  // namespace

std::wstring SelectBorderStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kSelectBorderStrTable{"SelectBorderStr", kRows, &SelectBorderStr};
}  // namespace neet
