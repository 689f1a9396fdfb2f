// The brush-design dialog: brush kinds and the missing-file note.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ペン", L"Pen", L"钢笔"}},
    {1, {L"消しゴム", L"Eraser", L"橡皮擦"}},
    {2, {L"水彩", L"Watercolor", L"水彩"}},
    {3, {L"エアブラシ", L"Airbrush", L"喷枪"}},
    {4, {L"ふちペン", L"Edge Pen", L"描边笔"}},
    {5, {L"ぼかし", L"Blur", L"模糊"}},
    {6, {L"指先", L"Smudge", L"涂抹"}},
    {7, {L"ブラシスクリプト", L"Brush Script", L"画笔脚本"}},
    {8, {L"ビットマップ", L"Bitmap", L"位图"}},
    {9, {L"散布", L"Scatter", L"散布"}},
    {10, {L"散布水彩", L"Scatter Watercolor", L"散布水彩"}},
    {11, {L"ファイルが存在しません", L"File not found", L"文件不存在"}},
    {12, {L"ビットマップ水彩", L"Bitmap Watercolor", L"位图水彩"}},
    {13, {L"パターン", L"Pattern", L"图案"}},
};

}  // namespace

// An id means something only together with its function: Eraser is 1 here but 8 in BrushStr, and
// Pattern is 13 here but 18 there. Mixing the two up gives a wrong text, not a compile error.
std::wstring BrushDesignStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// kRows is in an unnamed namespace, so the name refers to this file's own table.
const TMessageTable kBrushDesignStrTable{"BrushDesignStr", kRows, &BrushDesignStr};
}  // namespace neet
