// The palette window's caption while the pointer is over none of its colours,
// and its reports about the palette files.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"パレット", L"Palette", L"调色板"}},
    {1,
     {L"パレットを読み込めませんでした。元のファイルは次の名前で残しました。",
      L"A palette could not be read. The file was kept under the name below.",
      L"无法读取调色板。原文件已用下列名称保留。"}},
    {2,
     {L"パレットを保存できませんでした。", L"A palette could not be saved.", L"无法保存调色板。"}},
};

}  // namespace

std::wstring PaletteStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kPaletteStrTable{"PaletteStr", kRows, &PaletteStr};
}  // namespace neet
