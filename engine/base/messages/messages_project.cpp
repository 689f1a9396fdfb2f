// The project window: questions and messages of its page commands.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ファイルを上書きしてしまいますが、よろしいですか？", L"Proceed to overwrite the file?", L"确定要覆盖文件吗?"}},
    {1, {L"ファイルを上書きしますが、よろしいですか？", L"Proceed to overwrite the file?", L"确定要覆盖文件吗?"}},
    {2, {L"プリンタが取得できませんでした", L"The printer could not be obtained.", L"无法获取打印机"}},
    {3, {L"プロジェクト設定", L"Project Settings", L"项目设置"}},
    {4, {L"プロジェクトから外しますが、宜しいですか？", L"Proceed to remove from the project?", L"确定要从项目中移除吗?"}},
    {5, {L"プロジェクトファイルを書き込めませんでした", L"The project file could not be written.", L"无法写入项目文件"}},
    {6, {L"次のページを書き出せませんでした:", L"These pages could not be written:", L"以下页面无法导出:"}},
    {7, {L"次のページを印刷できませんでした:", L"These pages could not be printed:", L"以下页面无法打印:"}},
    {8, {L"次のファイルは書き込み禁止のため、上書きしませんでした:", L"These files are write-protected and were not overwritten:",
         L"以下文件受写保护,未被覆盖:"}},
};

}  // namespace

// Rows 0 and 1 read the same in English and Chinese but differ in Japanese, so they cannot be
// merged without losing a wording. Texts 6-8 end in a colon and hold no marker: the pages or files
// they announce are not filled in here.
std::wstring ProjectStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The name is a plain string typed beside the function pointer, so renaming ProjectStr means
// changing both.
const TMessageTable kProjectStrTable{"ProjectStr", kRows, &ProjectStr};
}  // namespace neet
