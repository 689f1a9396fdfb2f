// The brush palette: default brush names (0-8, 30-40), captions, open-dialog
// filters and the messages of brush and pattern commands and of the brush
// list file (25, 28).
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"ペン", L"Pen", L"钢笔"}},
    {1, {L"入り抜きペン", L"Pen (FadeIn/Out)", L"钢笔(出入锋)"}},
    {2, {L"鉛筆", L"Pencil", L"铅笔"}},
    {3, {L"エアブラシ", L"Airbrush", L"喷枪"}},
    {4, {L"水彩", L"Watercolor", L"水彩"}},
    {5, {L"ふちペン", L"EdgePen", L"描边笔"}},
    {6, {L"ぼかし", L"Blur", L"模糊"}},
    {7, {L"指先", L"Smudge", L"涂抹"}},
    {8, {L"消しゴム", L"Eraser", L"橡皮擦"}},
    {9, {L"広範囲に貼り付けますが、よろしいですか？", L"Proceed to paste in a large range?", L"确定要粘贴到这么大的范围吗?"}},
    {10, {L"ブラシを削除しますか？", L"Proceed to delete the brush?", L"确定要删除下列画笔吗?"}},
    {11, {L"移動先に同名のファイルが存在しています", L"The same file name exists.", L"移动目标位置已经存在同名文件"}},
    {12, {L"正しく動作しないスクリプトです", L"The script does not perform properly.", L"不能正常执行的脚本"}},
    {13, {L"上書きしますか？\n\n", L"Overwrite the file?\n\n", L"要替换它吗?\n\n"}},
    {14, {L"ファイル名が重複しています", L"The file name exists.", L"存在重名文件"}},
    {15, {L"ブラシスクリプト (*.bs)|*.bs", L"Brush Scrpt (*.bs)|*.bs", L"画笔脚本(*.bs)|*.bs"}},
    {16,
     {L"ブラシ画像 (*.bmp;*.png;*.jpg;*.zrp)|*.bmp;*.png;*.jpg;*.jpeg;*.zrp",
      L"Brush Image (*.bmp;*.png;*.jpg;*.zrp)|*.bmp;*.png;*.jpg;*.jpeg;*.zrp",
      L"画笔图像(*.bmp;*.png;*.jpg;*.zrp)|*.bmp;*.png;*.jpg;*.jpeg;*.zrp"}},
    {17, {L"ブラシ", L"Brush", L"画笔"}},
    {18, {L"パターン", L"Pattern", L"图案"}},
    {19,
     {L"ファイル名が重複しているため、追加できません",
      L"Because the file name is duplicated, it can not be added",
      L"无法添加，因为有重名文件"}},
    {20, {L"非対応のファイル形式です", L"Unsupported file format.", L"不支持的文件格式"}},
    {21, {L"パターンを削除しますか？", L"Delete the pattern?", L"确定要删除下列图案吗?"}},
    {22, {L"パターン形式", L"Pattern Format", L"图案格式"}},
    {23, {L"グループ", L"Group", L"组"}},
    {24, {L"画像サイズが大きすぎます", L"Image size is too large", L"Image size is too large"}},
    {25,
     {L"ブラシリストを読み込めませんでした。元のファイルは次の名前で残し、標準のブラシを使います。",
      L"The brush list could not be read. The file was kept under the name below; the built-in brushes are used.",
      L"无法读取画笔列表。原文件已用下列名称保留，现在使用内置画笔。"}},
    {26, {L"ファイルを設定フォルダにコピーできませんでした", L"The file could not be copied into the settings folder.",
          L"无法将文件复制到设置文件夹"}},
    {27,
     {L"ブラシサイズの一覧を読み込めませんでした。元のファイルは次の名前で残し、標準のサイズを使います。",
      L"The brush size list could not be read. The file was kept under the name below; the built-in sizes are used.",
      L"无法读取画笔大小列表。原文件已用下列名称保留，现在使用内置大小。"}},
    {28,
     {L"ブラシリストの一部のブラシは設定を読み込めず、読めない設定は標準の値になりました。元のファイルは次の名前で残しています。",
      L"Some brushes of the brush list could not be read whole; their unreadable settings are the defaults now. The "
      L"file as it was is kept under the name below.",
      L"画笔列表中的部分画笔无法完整读取，无法读取的设置已恢复为默认值。原文件已用下列名称保留。"}},
    {30, {L"備中鍬", L"Bichu", L"钉耙"}},
    {31, {L"もこもこ", L"Fluffy", L"蓬松"}},
    {32, {L"カケアミ", L"Kakeami", L"手排线"}},
    {33, {L"マーカー", L"Marker", L"记号笔"}},
    {34, {L"Osage", L"Osage", L"双马尾"}},
    {35, {L"水玉", L"Polka dot", L"水珠"}},
    {36, {L"海藻", L"Seaweed", L"海藻"}},
    {37, {L"回転対称", L"Symmetry Rot", L"旋转对称"}},
    {38, {L"回転対称2", L"Symmetry Rot 2", L"旋转对称 2"}},
    {39, {L"左右対称", L"Symmetry", L"左右对称"}},
    {40, {L"とげ", L"Thorn", L"刺"}},
};

}  // namespace

// Looks the id up in this file's rows under the language that is current at the moment of the
// call. Unlike neet::S it neither falls back to Japanese nor fills in markers. Some texts are only
// half of what the user sees: 13 ends in two line breaks so that a name can follow, and 25, 27 and
// 28 speak of a name below, which the caller has to add. In the filters 15 and 16 the part before
// the bar is the label and the part after it does the matching, so .jpeg files match although the
// label of 16 leaves them out.
std::wstring BrushStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// Ties the rows to the function that serves them and to its name as text; a renamed function needs
// the string changed by hand. The ids are not positions: 29 has no row, so id 30 sits at index 29
// and id 40 at index 39. Code that goes through the table should match a row's id and not count
// rows. A new text can take 29 or go above 40 without moving another id.
const TMessageTable kBrushStrTable{"BrushStr", kRows, &BrushStr};
}  // namespace neet
