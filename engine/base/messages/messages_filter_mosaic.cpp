// The mosaic filter dialog: its mosaic shapes.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"選択範囲を優先", L"Prioritize Selected Area", L"选区优先"}},
    {1, {L"正方形をキープ", L"Keep the Square", L"保持正方形"}},
};

}  // namespace

std::wstring FilterMosaicStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kFilterMosaicStrTable{"FilterMosaicStr", kRows, &FilterMosaicStr};
}  // namespace neet
