// The main window: message boxes of opening, saving, creating and exporting,
// menu captions that change with the state, pen-tablet status texts, names
// given to new layers and frames, open-dialog filter names.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {4, {L"ウィンドウを一時的に隠す(&T)", L"Hide Windows Temporary", L"隐藏面板(&T)"}},
    {5, {L"隠したウィンドウを戻す(&T)", L"Restore Hidden Windows", L"显示面板(&T)"}},
    {6,
     {L"ファイルは他のユーザーにロックされています。\n作業を続けますか？",
      L"The file is locked by other user. \n Continue?",
      L"文件被其他用户锁定了。\n您确定要继续吗?"}},
    {12,
     {L"見つからないページがありますが、続行しますか？",
      L"There is a page that cannot be found. Proceed anyway?",
      L"找不到一些页面，您确定要继续吗?"}},
    {13, {L"続行するとページのリンクが外されます", L"A link will be removed if you continue.", L"继续将移除这些页面的链接"}},
    {14, {L"投稿用", L"Pro Manga", L"投稿漫画"}},
    {15, {L"同人誌用", L"Doujin Manga", L"同人志漫画"}},
    {16, {L"投稿用 (見開き)", L"Pro Manga (2-Page Spread)", L"投稿漫画(跨页)"}},
    {17, {L"同人誌用 (見開き)", L"Doujin Manga (2-Page Spread)", L"同人志漫画(跨页)"}},
    {18, {L"クリップボードから作成", L"From Clipboard", L"从剪贴板创建"}},
    {19, {L"未対応の色モードです", L"Unsupported color mode", L"不支持的颜色模式"}},
    {20, {L"非対応の拡張子です", L"Unsupported filename extension", L"不支持的扩展名"}},
    {21,
     {L"色情報を無視しますか？ (省メモリ化)\n\n白が透明として扱われます",
      L"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent.",
      L"确定要忽略颜色信息吗?(节省内存模式)\n\n白色将被当初透明"}},
    {22, {L"タブレットを初期化しました", L"Pen Tablet have been initialized", L"已初始化数位板"}},
    {23, {L"タブレットは接続されていません (Wintab)", L"Pen Tablet is not connected (Wintab)", L"未连接数位板(Wintab)"}},
    {24, {L"タブレット情報", L"Pen Tablet Information", L"数位板信息"}},
    {25, {L"ペンが認識されていません", L"Pen is not recognized", L"无法识别笔"}},
    {26, {L"選択領域の画像変形(&T)", L"&Transform selected image", L"变换选区图像(&T)"}},
    {27, {L"変形の適用(&T)", L"Apply Transform", L"应用变换(&T)"}},
    {28, {L"変形を適用しますか？", L"Apply Transform?", L"确定要应用变换吗?"}},
    {29,
     {L"ウィンドウ位置を初期化しますか？",
      L"Are you sure you want to initialize the window position?",
      L"确定要初始化面板位置吗?"}},
    {30, {L"以下のフォントが存在しません", L"The following font does not exist", L"找不到下列的字体"}},
    {31, {L"背景", L"Background", L"背景"}},
    {32, {L"ファイルが存在しません", L"File does not exist", L"文件不存在"}},
    {33, {L"既に開いていますがよろしいですか？", L"It is alreay opened. Proceed?", L"已经被打开，确定要继续?"}},
    {34, {L"ファイルの読み込みに失敗しました", L"Failed to read the file", L"未能读取文件"}},
    {35, {L"プロジェクトの新規作成", L"New Project", L"新建项目"}},
    {36,
     {L"既存のプロジェクトがあるフォルダには作成できません",
      L"Cannot be created in a folder that contains an existed project.",
      L"无法创建在现已存在项目的文件夹"}},
    {37, {L"Ctrl+レイヤー", L"Ctrl+Layer", L"Ctrl+图层"}},
    {38, {L"Ctrl+Shift+レイヤー", L"Ctrl+Shift+Layer", L"Ctrl+Shift+图层"}},
    {39, {L"未設定", L"No Settings", L"未设置"}},
    {40, {L"プロジェクト", L"Project", L"项目"}},
    {41, {L"画像ファイル", L"Image File", L"图像文件"}},
    {42, {L"XML パートが見つかりません", L"XML part not found", L"找不到 XML 部件"}},
    {43, {L"BINARY パートが見つかりません", L"BINARY part not found", L"找不到二进制部件"}},
    {44, {L"広範囲に処理しますが、よろしいですか？", L"Proceed to apply in a large range?", L"确定要应用到这么大的范围吗?"}},
    {45, {L"ファイルが既に存在しています", L"File is already exists", L"文件已存在"}},
    {46,
     {L"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)",
      L"Failed to save the file",
      L"未能保存文件\n\n(可尝试用另存为)"}},
    {47,
     {L"言語を切り替えるため、アプリケーションを一旦終了します。終了後、アプリケーションを立ち上げ直してください。",
      L"In order to update the language setting, the program will be closed.  Please restart the program after closing.",
      L"为了转换语言，需先关闭应用软件。结束后，请重新启动应用软件"}},
    {48,
     {L"設定ファイルを読み込めませんでした。元のファイルは次の名前で残し、読み込めなかった設定には標準の値を使います。",
      L"A settings file could not be read. The file was kept under the name below; what could not be read takes its default.",
      L"无法读取设置文件。原文件已用下列名称保留，未能读取的设置使用默认值。"}},
    {49,
     {L"この種類のTIFFファイルには対応していません（圧縮・タイル分割・プレーン分割・透明度・パレット・CMYK・16ビットなど）。読み込めるのは非圧縮のRGB・グレー・白黒のTIFFファイルです。",
      L"This kind of TIFF file is not supported (compressed, tiled, planar, with transparency, palette, CMYK or "
      L"16-bit). Uncompressed RGB, grey and black-and-white TIFF files can be read.",
      L"不支持此类 TIFF 文件（压缩、分块、平面存储、带透明度、调色板、CMYK 或 16 位等）。可以读取未压缩的 RGB、灰度和黑白 TIFF 文件。"}},
    {50,
     {L"このファイルはレイヤー数、または1つのレイヤーのオブジェクト数が上限（1024）を超えているため、読み込めません",
      L"This file holds more layers, or more objects in one layer, than a document can hold (1024 each): nothing "
      L"was read from it.",
      L"此文件的图层数或单个图层的对象数超过上限（1024），无法读取"}},
};

}  // namespace

// Returns the text in the current language only, without the Japanese fallback of neet::S. Some
// texts are pairs for the two states of a command, and the caller has to pick by state: 4 hides
// the windows and 5 brings them back, 26 offers a transform and 27 applies it. The "&" in a menu
// caption marks its access key and differs by language: 4 has one in Japanese and Chinese but none
// in English. Ids 30 and 48 announce something that follows, the font names or the kept file's
// name, which the caller has to add.
std::wstring MainStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
// Rows exist for 4 to 6 and for 12 to 50, 42 in all, so id 12 sits at index 3 and id 50 at index
// 41. Keep the existing ids when adding texts, since callers pass them as plain numbers and a
// shifted one would still compile. The English texts of 49 and 50 are written as two literals that
// the compiler joins with nothing between them, so the space ending the first is needed: without
// it 49 would read "CMYK or16-bit".
const TMessageTable kMainStrTable{"MainStr", kRows, &MainStr};
}  // namespace neet
