// The print-options dialog: the missing-printer message and print positions.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"プリンタが取得できませんでした", L"Cannot get printer", L"无法获取打印机"}},
    {1, {L"左上", L"Upper Left", L"左上"}},
    {2, {L"中央", L"Center", L"中心"}},
};

}  // namespace

std::wstring PrintOutStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kPrintOutStrTable{"PrintOutStr", kRows, &PrintOutStr};
}  // namespace neet
