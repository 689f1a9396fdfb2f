// The palette window's caption while the pointer is over none of its colours.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"パレット", L"Palette", L"调色板"}},
};

}  // namespace

std::wstring PaletteStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kPaletteStrTable{"PaletteStr", kRows, &PaletteStr};
}  // namespace neet
