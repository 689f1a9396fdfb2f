// The layer-property dialog: halftone kinds (0-2) and layer effects (3-5).
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"網点", L"Dot", L"网点"}},
    {1, {L"横ライン", L"Row Line", L"横线"}},
    {2, {L"縦ライン", L"Column Line", L"竖线"}},
    {3, {L"なし", L"Disabled", L"禁用"}},
    {4, {L"水彩境界", L"WaterColor Edge", L"水彩边界"}},
    {5, {L"水彩境界 (濁り)", L"WaterColor Edge (Dull)", L"水彩边界 (浑浊)"}},
};

}  // namespace

std::wstring LayerPropertyStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kLayerPropertyStrTable{"LayerPropertyStr", kRows, &LayerPropertyStr};
}  // namespace neet
