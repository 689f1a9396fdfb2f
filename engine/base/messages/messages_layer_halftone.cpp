// The layer-halftone dialog: halftone kinds.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"網点", L"Dot", L"网点"}},
    {1, {L"横ライン", L"Row Line", L"横线"}},
    {2, {L"縦ライン", L"Column Line", L"竖线"}},
};

}  // namespace

std::wstring LayerHalftoneStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kLayerHalftoneStrTable{"LayerHalftoneStr", kRows, &LayerHalftoneStr};
}  // namespace neet
