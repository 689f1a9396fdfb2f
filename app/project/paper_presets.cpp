/*
 * Holds the paper sizes in one constant table and answers lookups of size texts and list names by
 * row. Both lookups check the row before they index the table.
 */
#include "app/project/paper_presets.h"

#include "engine/base/messages/messages_window.h"

namespace neet {
namespace {

struct TPaperPreset {
  const char* width;
  const char* height;
  const wchar_t* name;  // null: the new-canvas message table's row 10 + index
};

// A row's place here is its list index, so reordering changes what callers get. With fewer than
// kPaperPresetCount rows this still compiles, but the rest hold null sizes, which GetTemplateSize
// must not assign to a string.
constexpr TPaperPreset kPresets[kPaperPresetCount] = {
    {"25.8", "36.4", nullptr},
    {"21.0", "29.8", nullptr},
    {"51.6", "36.4", nullptr},
    {"42.0", "29.8", nullptr},
    {"10.0", "14.8", nullptr},
    {"84.1", "118.9", L"A0 ( 84.1 x 118.9 cm )"},
    {"59.4", "84.1", L"A1 ( 59.4 x 84.1 cm )"},
    {"42.0", "59.4", L"A2 ( 42.0 x 59.4 cm )"},
    {"29.7", "42.0", L"A3 ( 29.7 x 42.0 cm )"},
    {"21.0", "29.7", L"A4 ( 21.0 x 29.7 cm )"},
    {"14.8", "21.0", L"A5 ( 14.8 x 21.0 cm )"},
    {"10.5", "14.8", L"A6 ( 10.5 x 14.8 cm )"},
    {"7.4", "10.5", L"A7 ( 7.4 x 10.5 cm )"},
    {"5.2", "7.4", L"A8 ( 5.2 x 7.4 cm )"},
    {"103.0", "145.6", L"B0 ( 103.0 x 145.6 cm )"},
    {"72.8", "103.0", L"B1 ( 72.8 x 103.0 cm )"},
    {"51.5", "72.8", L"B2 ( 51.5 x 72.8 cm )"},
    {"36.4", "51.5", L"B3 ( 36.4 x 51.5 cm )"},
    {"25.7", "36.4", L"B4 ( 25.7 x 36.4 cm )"},
    {"18.2", "25.7", L"B5 ( 18.2 x 25.7 cm )"},
    {"12.8", "18.2", L"B6 ( 12.8 x 18.2 cm )"},
    {"9.1", "12.8", L"B7 ( 9.1 x 12.8 cm )"},
    {"6.4", "9.1", L"B8 ( 6.4 x 9.1 cm )"},
};

// The new-canvas message table holds the names of rows 0-4 from entry 10.
constexpr int kFirstNameEntry = 10;

bool InList(int row) { return row >= 0 && row < kPaperPresetCount; }

}  // namespace

void GetTemplateSize(std::string& width, std::string& height, int row) {
  if (!InList(row)) return;
  width = kPresets[row].width;
  height = kPresets[row].height;
}

std::wstring PaperPresetName(int row) {
  if (!InList(row)) return {};
  if (const wchar_t* name = kPresets[row].name) return name;
  // Reached only for rows with a null name: row 4 reads entry 14. A null name at row 10 would read
  // entry 20, the page setup's size fault message.
  return NewStr(kFirstNameEntry + row);
}

}  // namespace neet
