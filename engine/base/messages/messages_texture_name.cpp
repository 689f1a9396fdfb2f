// The pattern-rename dialog: why a name is refused.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"不正なファイル名です", L"Invalid file name", L"无效的文件名"}},
    {1, {L"ファイル名が重複しています", L"The file name exists", L"存在重名文件"}},
};

}  // namespace

std::wstring TextureNameStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kTextureNameStrTable{"TextureNameStr", kRows, &TextureNameStr};
}  // namespace neet
