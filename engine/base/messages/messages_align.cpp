// The snap bar: the first word of its caption, the hint of its setting
// button.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"スナップ:", L"Snap:", L"对齐:"}},
    {1, {L"スナップの中心・角度を設定します", L"Sets the centre and angle of the snap", L"设置对齐的中心和角度"}},
};

}  // namespace

std::wstring AlignStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kAlignStrTable{"AlignStr", kRows, &AlignStr};
}  // namespace neet
