// The object window: its captions, the stretch dialog's captions, an
// unreadable-picture message and the refusal of a paste that would not fit.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"レイヤー情報", L"Layer Information", L"图层信息"}},
    {1, {L"レイヤー情報 (Bitmap)", L"Layer Information (Bitmap)", L"图层信息(位图)"}},
    {2, {L"レイヤー情報 (Vector)", L"Layer Information (Vector)", L"图层信息(矢量)"}},
    {3, {L"拡大縮小", L"Stretch", L"缩放"}},
    {4, {L"拡大縮小 (位置固定)", L"Stretch (Fixed Pos)", L"缩放(固定位置)"}},
    {5, {L"ファイルの読み込みに失敗しました", L"Failed to open file", L"未能读取文件"}},
    {6,
     {L"オブジェクト数が上限（1024）を超えるため、貼り付けできません",
      L"Nothing was pasted: the layer cannot hold that many objects (1024 at most).",
      L"对象数量将超过上限（1024），无法粘贴"}},
};

}  // namespace

std::wstring ObjectStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kObjectStrTable{"ObjectStr", kRows, &ObjectStr};
}  // namespace neet
