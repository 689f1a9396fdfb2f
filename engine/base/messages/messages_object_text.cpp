// The text-object editor: text alignments and its messages.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"左揃え", L"Left", L"左对齐"}},
    {1, {L"中央揃え", L"Center", L"居中对齐"}},
    {2, {L"右揃え", L"Right", L"右对齐"}},
    {3,
     {L"文字が大きすぎて描画できません。文字数か文字サイズを減らしてください。",
      L"The text is too large to draw. Use fewer characters or a smaller size.",
      L"文字过大，无法绘制。请减少字数或缩小文字。"}},
};

}  // namespace

std::wstring ObjectTextStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kObjectTextStrTable{"ObjectTextStr", kRows, &ObjectTextStr};
}  // namespace neet
