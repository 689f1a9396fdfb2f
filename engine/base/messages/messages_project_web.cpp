// The export-pages-as-images dialog: colour depths.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"}},
    {1, {L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"}},
};

}  // namespace

std::wstring ProjectWebStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kProjectWebStrTable{"ProjectWebStr", kRows, &ProjectWebStr};
}  // namespace neet
