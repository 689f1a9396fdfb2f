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
};

}  // namespace

std::wstring ProjectStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kProjectStrTable{"ProjectStr", kRows, &ProjectStr};
}  // namespace neet
