// The new-canvas dialog: layer kinds, backgrounds, paper sizes and the
// template-page hint.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"1bpp (モノクロ)", L"1bpp (Monochrome)", L"1bpp (黑白)"}},
    {1, {L"8bpp (グレースケール)", L"8bpp (Grayscale)", L"8bpp (灰度)"}},
    {2, {L"32bpp (カラー)", L"32bpp (Color)", L"32bpp (彩色)"}},
    {3, {L"Vector", L"Vector", L"矢量"}},
    {4, {L"透明", L"Transparent", L"透明"}},
    {5, {L"カラー指定", L"Color", L"指定色"}},
    {6,
     {L"テンプレートフォルダに置いたzrp形式のファイルを元に、新規作成します",
      L"Create new from the .zrp file in the template folder",
      L"以放置于模板文件夹的 zrp 格式文件为原本，新建图像"}},
    {10, {L"投稿漫画 ( 25.8 x 36.4 cm )", L"Pro Manga", L"投稿漫画 ( 25.8 x 36.4 cm )"}},
    {11, {L"同人漫画 ( 21.0 x 29.8 cm )", L"Doujin Manga", L"同人漫画 ( 21.0 x 29.8 cm )"}},
    {12, {L"投稿漫画 (見開き)", L"Pro Manga (2-Page Spread)", L"投稿漫画 (跨页)"}},
    {13, {L"同人漫画 (見開き)", L"Doujin Manga (2-Page Spread)", L"同人漫画 (跨页)"}},
    {14, {L"はがき ( 10.0 x 14.8 cm )", L"Japanese Letter", L"明信片 ( 10.0 x 14.8 cm )"}},
    {20,
     {L"幅と高さは 1 から 32760 ピクセルの範囲で指定してください",
      L"Width and height must be numbers from 1 to 32760 pixels.",
      L"宽度和高度必须是 1 到 32760 像素之间的数值"}},
    {21,
     {L"解像度は 1 から 9600 dpi の整数で指定してください",
      L"Resolution must be a whole number from 1 to 9600 dpi.",
      L"分辨率必须是 1 到 9600 dpi 之间的整数"}},
};

}  // namespace

// The search compares ids, not positions, so the gaps at 7-9 and 15-19 do no harm: NewStr(7)
// matches no row and gives the empty string. With language 1, NewStr(10) gives "Pro Manga",
// without the paper size that the Japanese and Chinese texts carry.
std::wstring NewStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// The extern declaration in messages_table.h gives this const object external linkage. Without
// that include it would be private to this source file, and the reference in WindowMessageTables()
// would not link.
const TMessageTable kNewStrTable{"NewStr", kRows, &NewStr};
}  // namespace neet
