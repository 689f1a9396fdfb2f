// The environment-settings dialog: thumbnail-folder status texts and list items.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"フォルダ名が不適切です", L"The folder name is inappropriate.", L"不当的文件夹名称"}},
    {1, {L"フォルダを作成し、そこに保存します", L"Create a folder to save a file.", L"将保存于新建的文件夹内"}},
    {2, {L"ファイル名_t.png として保存します", L"Save a file as filename_t.png.", L"以文件名_t.png 保存"}},
    {3, {L"現在のブラシ設定のまま消しゴムモード", L"Eraser (Use current brush setting)", L"用当前的画笔设置切换到橡皮擦模式"}},
    {4, {L"一時的に消しゴムツールに切り替える", L"Switch to the Eraser Tool", L"暂时切换到橡皮擦工具"}},
    {5, {L"固定ズーム", L"Constant Zoom", L"固定缩放"}},
    {6, {L"スムーズズーム", L"Smooth Zoom", L"平滑缩放"}},
    {7, {L"上下にドラッグ", L"Up/Down Drag", L"上下拖动"}},
    {8, {L"左右にドラッグ", L"Left/Right Drag", L"左右拖动"}},
};

}  // namespace

// The language is read on each call, so a list filled from these texts keeps its old language
// until it is filled again. No marker is replaced; "filename_t.png" in id 2 is returned as it
// stands.
std::wstring EnvStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// Rows 3 to 8 come in pairs of alternatives; a new text is best added after 8, which leaves the
// existing ids unchanged.
const TMessageTable kEnvStrTable{"EnvStr", kRows, &EnvStr};
}  // namespace neet
