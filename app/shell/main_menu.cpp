// The view headers come before any Qt header: the view has a member named
// like Qt's "slots" keyword macro.
#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
// Qt after this line.
#include "app/shell/main_menu.h"

#include <cstring>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/registry/document_window.h"
#include "app/shell/main_form.h"
#include "platform/qt/action_list.h"

namespace {

using Handler = void (TMainForm::*)(QObject*);

// One command of the program: where it is filed, what it is called, what it runs and under which
// conditions. BuildActions turns each row into a TAction and copies the row into that action's
// OnExecute, so the three flags act at the moment of the command, not at start-up. ActionEditUndo
// has false, false, true: it reaches its handler even without a document, is refused during a
// stroke, and is not followed by AfterSelectMenu.
struct ActionRow {
  // Used unchecked as a subscript of lists_, so it must lie between 0 and 9 as long as kListNames
  // holds ten names.
  int list;  // index into kListNames
  // The key that ties the tables together: kMenu rows and kOnOffActions name an action by this
  // text. A changed spelling here has to be changed there too, since nothing but the text links
  // them and the compiler can't notice a mismatch.
  const char* name;
  // UTF-8 text, with & before the mnemonic letter. A menu row without a caption of its own relies
  // on this one. Rows such as ActionLayerClipping repeat their name here and have no row in kMenu.
  const char* caption;
  // A member function pointer, called on the form with the sender that OnExecute received.
  Handler handler;  // null: the action only captions a submenu
  // Without an active document window the handler is not run and there is
  // no refresh.
  bool documentBound;
  // The handler ends with AfterSelectMenu.
  bool refresh;
  // The handler changes, writes or renders the active document: it is
  // refused while that document is not settled (see DocumentSettled).
  bool edits;
};

// The position in this array is the list number used by kActions: BuildActions creates the lists
// in this order and subscripts them with ActionRow::list. A name inserted in the middle would move
// the actions of all later lists, so a new list belongs at the end. The last one, number 9, mixes
// the help, layer and brush step actions.
constexpr const char* kListNames[] = {"ActionListFile",   "ActionListEdit",  "ActionListSelect", "ActionListFilter",
                                      "ActionListView",   "ActionListSnap",  "ActionListColor",  "ActionListTool",
                                      "ActionListWindow", "ActionListEtc"};

// Builds the method name from the action name: H(ActionFileNew) becomes
// &TMainForm::ActionFileNewExecute. A row whose method does not exist, or does not take a
// QObject*, therefore fails to compile instead of failing when the command is used. The macro is
// undefined right after the table because its one-letter name could clash with other code.
#define H(name) &TMainForm::name##Execute
// The actions in the order of their lists.
const ActionRow kActions[] = {
    {0, "ActionFileNew", "新規作成(&N)...", H(ActionFileNew), false, true, false},
    {0, "ActionFileProject", "新規プロジェクト(&M)...", H(ActionFileProject), false, false, false},
    {0, "ActionFileClipboard", "クリップボードから新規作成(&B)...", H(ActionFileClipboard), false, true, false},
    {0, "ActionFileOpen", "開く(&O)...", H(ActionFileOpen), false, true, false},
    {0, "ActionFileRecentFile", "最近開いたファイル(&F)", nullptr, false, false, false},
    {0, "ActionFileRecentFolder", "最近開いたフォルダ(&D)", nullptr, false, false, false},
    {0, "ActionFileClose", "閉じる(&C)", H(ActionFileClose), true, false, false},
    {0, "ActionFileSave", "保存(&S)", H(ActionFileSave), false, false, true},
    {0, "ActionFileSaveAs", "名前を付けて保存(&A)...", H(ActionFileSaveAs), true, true, true},
    {0, "ActionFileRasterize", "ラスタライズ(&I)", nullptr, false, false, false},
    {0, "ActionFileRasterizeNew", "新規画像として書き出す(&N)...", H(ActionFileRasterizeNew), false, true, true},
    {0, "ActionFileRasterizeClip", "結果をクリップボードにコピー(&C)...", H(ActionFileRasterizeClip), false, true, true},
    {0, "ActionFileSerial", "レイヤーを連番出力 (オニオンスキンモード)...", H(ActionFileSerial), false, false, true},
    {0, "ActionFilePrint", "印刷(&P)...", H(ActionFilePrint), false, true, true},
    {0, "ActionFilePrintSettings", "印刷設定(&R)...", H(ActionFilePrintSettings), false, true, false},
    {0, "ActionFileTablet", "タブレットの設定(&W)", nullptr, false, false, false},
    {0, "ActionFileTabletInit", "タブレットの初期化(&I) ", H(ActionFileTabletInit), false, false, false},
    {0, "ActionFileTabletStd", "マッピング・標準(&S)", H(ActionFileTabletStd), false, true, false},
    {0, "ActionFileTabletPrimary", "マッピング・プライマリディスプレイ(&P)", H(ActionFileTabletPrimary), false, true, false},
    {0, "ActionFileTabletMouse", "マウス座標を使う (描画位置のずれ対策) (&M)", H(ActionFileTabletMouse), false, true, false},
    {0, "ActionFileEnv", "環境設定(&E)...", H(ActionFileEnv), false, false, false},
    {0, "ActionFileShortcut", "ショートカット設定...", H(ActionFileShortcut), false, false, false},
    {0, "ActionFileQuit", "終了(&Q)", H(ActionFileQuit), false, false, false},
    {1, "ActionEditUndo", "取り消し(&Z)", H(ActionEditUndo), false, false, true},
    {1, "ActionEditRedo", "やり直し(&Y)", H(ActionEditRedo), false, false, true},
    {1, "ActionEditCut", "切り取り(&X)", H(ActionEditCut), false, false, true},
    {1, "ActionEditCopy", "コピー(&C)", H(ActionEditCopy), false, false, true},
    {1, "ActionEditCopyMerged", "コピー / 統合状態(&B)", H(ActionEditCopyMerged), true, true, true},
    {1, "ActionEditPaste", "貼り付け(&V)...", H(ActionEditPaste), false, false, true},
    {1, "ActionEditFill", "塗りつぶし(&F)", H(ActionEditFill), false, true, true},
    {1, "ActionEditFillPat", "パターン塗りつぶし(&P)...", H(ActionEditFillPat), false, true, true},
    {1, "ActionEditClear", "クリア(&D)", H(ActionEditClear), false, true, true},
    {1, "ActionEditCrop", "選択範囲で切り抜き(&K)", H(ActionEditCrop), false, true, true},
    {1, "ActionEditResample", "画像解像度の変更(&R)...", H(ActionEditResample), false, true, true},
    {1, "ActionEditResize", "画像サイズの変更(&S)...", H(ActionEditResize), false, true, true},
    {1, "ActionEditRotate", "画像の回転(&K)", nullptr, false, false, false},
    {1, "ActionEditRotateRight", "右に90度回転(&R)", H(ActionEditRotateRight), false, true, true},
    {1, "ActionEditRotateLeft", "左に90度回転(&L)", H(ActionEditRotateLeft), false, true, true},
    {1, "ActionEditRotate180", "180度回転(&1)", H(ActionEditRotate180), false, true, true},
    {1, "ActionEditRotateMirror", "左右反転(&M)", H(ActionEditRotateMirror), false, true, true},
    {1, "ActionEditRotateUpside", "上下反転(&U)", H(ActionEditRotateUpside), false, true, true},
    {1, "ActionEditLayerMerge", "レイヤーの統合(&L)...", H(ActionEditLayerMerge), false, true, true},
    {1, "ActionEditDeleteDraft", "下書きレイヤーを全て削除(&J)", H(ActionEditDeleteDraft), true, true, true},
    {2, "ActionSelectAll", "全て選択(&A)", H(ActionSelectAll), false, false, true},
    {2, "ActionSelectClear", "解除(&D)", H(ActionSelectClear), false, false, true},
    {2, "ActionSelectInverse", "反転(&I)", H(ActionSelectInverse), false, false, true},
    {2, "ActionSelectExpand", "領域の拡張(&E)...", H(ActionSelectExpand), false, true, true},
    {2, "ActionSelectContract", "領域の収縮(&S)...", H(ActionSelectContract), false, true, true},
    {2, "ActionSelectGauss", "ガウスぼかし(&G)...", H(ActionSelectGauss), false, true, true},
    {2, "ActionSelectRect", "矩形化(&R)", H(ActionSelectRect), false, true, true},
    {2, "ActionSelectConvert", "レイヤーの選択範囲化(&L)", H(ActionSelectConvert), true, true, true},
    {2, "ActionSelectConvertAdd", "レイヤーを選択範囲に追加(&M)", H(ActionSelectConvertAdd), true, true, true},
    {2, "ActionSelectFore", "前景色の範囲を選択範囲化(&F)", H(ActionSelectFore), true, true, true},
    {2, "ActionSelectTransform", "選択領域の画像変形(&T)", H(ActionSelectTransform), true, true, false},
    {2, "ActionSelectBorder", "選択境界の描画(&B)...", H(ActionSelectBorder), false, false, true},
    {2, "ActionSelectAnts", "選択範囲を蟻表示(&N)", H(ActionSelectAnts), false, true, false},
    {2, "ActionSelectColor", "マスク部分をカラー表示(&K)", H(ActionSelectColor), false, true, false},
    {2, "ActionSelectSettings", "表示設定(&V)...", H(ActionSelectSettings), false, true, false},
    {3, "ActionFilterRetry", "最後に呼び出したフィルタ", H(ActionFilterRetry), true, false, true},
    {3, "ActionFilterColor", "色調補正(&C)", nullptr, false, false, false},
    {3, "ActionFilterBlur", "ぼかし(&B)", nullptr, false, false, false},
    {3, "ActionFilterPixel", "ピクセル処理(&P)", nullptr, false, false, false},
    {3, "ActionFilterDraw", "描画(&D)", nullptr, false, false, false},
    {3, "ActionFilterColorLevel", "レベル補正(&L)...", H(ActionFilterColorLevel), false, true, true},
    {3, "ActionFilterColorTonecurve", "トーンカーブ(&V)...", H(ActionFilterColorTonecurve), false, true, true},
    {3, "ActionFilterColorChannel", "チャンネル増幅(&C)...", H(ActionFilterColorChannel), false, true, true},
    {3, "ActionFilterColorARGB", "ARGB変換(&A)...", H(ActionFilterColorARGB), false, true, true},
    {3, "ActionFilterColorHSV", "色相(&H)...", H(ActionFilterColorHSV), false, true, true},
    {3, "ActionFilterColorBalance", "カラーバランス(&B)...", H(ActionFilterColorBalance), false, true, true},
    {3, "ActionFilterColorMonoY", "モノクロ化 / 輝度(&M)", H(ActionFilterColorMonoY), false, true, true},
    {3, "ActionFilterColorMonoRGB", "モノクロ化 / RGB平均(&N)", H(ActionFilterColorMonoRGB), false, true, true},
    {3, "ActionFilterColorPoster", "ポスタリゼーション(&P)...", H(ActionFilterColorPoster), false, true, true},
    {3, "ActionFilterBlurGauss", "ガウスぼかし(&G)...", H(ActionFilterBlurGauss), false, true, true},
    {3, "ActionFilterBlurMotion", "移動ぼかし(&M)...", H(ActionFilterBlurMotion), false, true, true},
    {3, "ActionFilterBlurRadial", "放射状ぼかし(&R)...", H(ActionFilterBlurRadial), false, true, true},
    {3, "ActionFilterPixelMosaic", "モザイク(&M)...", H(ActionFilterPixelMosaic), false, true, true},
    {3, "ActionFilterPixelNoise", "ノイズ(&N)...", H(ActionFilterPixelNoise), false, true, true},
    {3, "ActionFilterDrawConcent", "集中線(&L)...", H(ActionFilterDrawConcent), false, true, true},
    {3, "ActionFilterDrawRyusen", "流線(&R)...", H(ActionFilterDrawRyusen), false, true, true},
    {3, "ActionFilterDrawUni", "ウニフラッシュ(&U)...", H(ActionFilterDrawUni), false, true, true},
    {3, "ActionFilterDrawCloud", "雲模様(&C)", H(ActionFilterDrawCloud), false, true, true},
    {3, "ActionFilterDrawSand", "砂模様(&S)", H(ActionFilterDrawSand), false, true, true},
    {4, "ActionViewZoomIn", "ズームイン(&I)", H(ActionViewZoomIn), true, true, false},
    {4, "ActionViewZoomOut", "ズームアウト(&O)", H(ActionViewZoomOut), true, true, false},
    {4, "ActionViewFit", "ウィンドウに合わせる(&W)", H(ActionViewFit), true, true, false},
    {4, "ActionViewConst", "表示倍率設定(&Z)", nullptr, false, false, false},
    {4, "ActionViewConst100", "100%", H(ActionViewConst100), true, true, false},
    {4, "ActionViewConst12", "12.5%", H(ActionViewConst12), true, true, false},
    {4, "ActionViewConst25", "25%", H(ActionViewConst25), true, true, false},
    {4, "ActionViewConst33", "33%", H(ActionViewConst33), true, true, false},
    {4, "ActionViewConst50", "50%", H(ActionViewConst50), true, true, false},
    {4, "ActionViewConst66", "66%", H(ActionViewConst66), true, true, false},
    {4, "ActionViewConst150", "150%", H(ActionViewConst150), true, true, false},
    {4, "ActionViewConst200", "200%", H(ActionViewConst200), true, true, false},
    {4, "ActionViewConst300", "300%", H(ActionViewConst300), true, true, false},
    {4, "ActionViewOpenFit", "オープン時に表示倍率調整(&F)", H(ActionViewOpenFit), false, true, false},
    {4, "ActionViewLeft", "左回転", H(ActionViewLeft), false, false, false},
    {4, "ActionViewFlipInit", "回転・反転の解除(&N)", H(ActionViewFlipInit), false, false, false},
    {4, "ActionViewRight", "右回転", H(ActionViewRight), false, false, false},
    {4, "ActionViewFlip", "左右反転(&M)", H(ActionViewFlip), false, false, false},
    {4, "ActionViewRuler", "ルーラー表示(&R)", H(ActionViewRuler), false, true, false},
    {4, "ActionViewGrid", "グリッド表示(&G)", H(ActionViewGrid), false, true, false},
    {4, "ActionViewPixelGrid", "拡大時のピクセル単位グリッドの表示", H(ActionViewPixelGrid), false, true, false},
    {4, "ActionViewGridSettings", "グリッド設定(&S)...", H(ActionViewGridSettings), false, true, false},
    {4, "ActionViewBrushSize", "ブラシサイズの表示(&W)", H(ActionViewBrushSize), false, true, false},
    {4, "ActionViewLayerPreview", "レイヤープレビュー(&P)", H(ActionViewLayerPreview), false, true, false},
    {4, "ActionViewTransBG", "透明背景(&T)", H(ActionViewTransBG), false, false, false},
    {4, "ActionViewBGColor", "背景色の指定(&B)...", H(ActionViewBGColor), false, false, false},
    {4, "ActionViewOnion", "オニオンスキンモード(&F)", H(ActionViewOnion), true, false, false},
    {4, "ActionViewMT", "マルチスレッド処理による高速化(&C)", H(ActionViewMT), false, true, false},
    {5, "ActionSnapBrush", "ブラシ", nullptr, false, false, false},
    {5, "ActionSnapShape", "図形", nullptr, false, false, false},
    {5, "ActionSnapOff", "Off", H(ActionSnapOff), false, false, false},
    {5, "ActionSnapBrushPara", "平行スナップ", H(ActionSnapBrushPara), false, false, false},
    {5, "ActionSnapBrushXY", "縦横スナップ", H(ActionSnapBrushXY), false, false, false},
    {5, "ActionSnapBrushVanish", "消失点スナップ", H(ActionSnapBrushVanish), false, false, false},
    {5, "ActionSnapBrushRadial", "放射状スナップ", H(ActionSnapBrushRadial), false, false, false},
    {5, "ActionSnapBrushCircle", "同心円スナップ", H(ActionSnapBrushCircle), false, false, false},
    {5, "ActionSnapBrushCurve", "曲線スナップ", H(ActionSnapBrushCurve), false, false, false},
    {5, "ActionSnapBrush3D", "3Dスナップ", H(ActionSnapBrush3D), false, false, false},
    {5, "ActionSnapShapeGrid", "グリッド", H(ActionSnapShapeGrid), false, false, false},
    {5, "ActionSnapShapeCm", "cm", H(ActionSnapShapeCm), false, false, false},
    {5, "ActionSnapShapeMm", "mm", H(ActionSnapShapeMm), false, false, false},
    {5, "ActionSnapDraw", "曲線スナップを描画(&C)", H(ActionSnapDraw), false, true, true},
    {5, "ActionSnapDrawIri", "曲線スナップを描画 (入り抜き) (&I)", H(ActionSnapDrawIri), false, true, true},
    {5, "ActionSnapSave", "ブラシスナップの保存(&S)...", H(ActionSnapSave), false, false, false},
    {6, "ActionColorInit", "色の初期化", H(ActionColorInit), false, false, false},
    {6, "ActionColorSwap", "前景・背景色の交換", H(ActionColorSwap), false, false, false},
    {6, "ActionColorForeBg", "前景色・背景色", H(ActionColorForeBg), false, false, false},
    {6, "ActionColorTrans", "透明色 (ブラシのみ)", H(ActionColorTrans), false, false, false},
    {6, "ActionColorToggle", "前景色・背景色と透明色をトグル", H(ActionColorToggle), false, false, false},
    {6, "ActionColorBar", "色相バー", H(ActionColorBar), false, false, false},
    {6, "ActionColorWheel", "色相環", H(ActionColorWheel), false, false, false},
    {6, "ActionColorLockPalette", "パレットのロック", H(ActionColorLockPalette), false, false, false},
    {7, "ActionToolBrushGroup", "ブラシ", nullptr, false, false, false},
    {7, "ActionToolShapeGroup", "図形", nullptr, false, false, false},
    {7, "ActionToolSelectGroup", "選択範囲", nullptr, false, false, false},
    {7, "ActionToolBrush", "ブラシ", H(ActionToolBrush), false, false, false},
    {7, "ActionToolEraser", "消しゴム", H(ActionToolEraser), false, false, false},
    {7, "ActionToolDot", "ドット", H(ActionToolDot), false, false, false},
    {7, "ActionToolStamp", "スタンプ", H(ActionToolStamp), false, false, false},
    {7, "ActionToolFillRect", "矩形描画", H(ActionToolFillRect), false, false, false},
    {7, "ActionToolFillEllipse", "楕円描画", H(ActionToolFillEllipse), false, false, false},
    {7, "ActionToolFillPolygon", "多角形描画", H(ActionToolFillPolygon), false, false, false},
    {7, "ActionToolLine", "ライン描画", H(ActionToolLine), false, false, false},
    {7, "ActionToolFrame", "フレーム描画", H(ActionToolFrame), false, false, false},
    {7, "ActionToolFrameRect", "矩形フレーム描画", H(ActionToolFrameRect), false, false, false},
    {7, "ActionToolObject", "オブジェクト操作", H(ActionToolObject), false, false, false},
    {7, "ActionToolDivide", "フレーム分割", H(ActionToolDivide), false, false, false},
    {7, "ActionToolBucket", "塗りつぶし", H(ActionToolBucket), false, false, false},
    {7, "ActionToolGrad", "グラデーション", H(ActionToolGrad), false, false, false},
    {7, "ActionToolText", "テキスト", H(ActionToolText), false, false, false},
    {7, "ActionToolMove", "移動", H(ActionToolMove), false, false, false},
    {7, "ActionToolSelectRect", "矩形選択", H(ActionToolSelectRect), false, false, false},
    {7, "ActionToolSelectEllipse", "楕円選択", H(ActionToolSelectEllipse), false, false, false},
    {7, "ActionToolSelectPolygon", "多角形選択", H(ActionToolSelectPolygon), false, false, false},
    {7, "ActionToolSelectLasso", "投げなわ選択", H(ActionToolSelectLasso), false, false, false},
    {7, "ActionToolSelectMagic", "自動選択", H(ActionToolSelectMagic), false, false, false},
    {7, "ActionToolSelectPen", "選択ペン", H(ActionToolSelectPen), false, false, false},
    {7, "ActionToolSpoit", "スポイト", H(ActionToolSpoit), false, false, false},
    {7, "ActionToolRuler", "定規", H(ActionToolRuler), false, false, false},
    {7, "ActionToolHandMove", "手のひら", H(ActionToolHandMove), false, false, false},
    {7, "ActionToolHandRot", "手のひら (回転)", H(ActionToolHandRot), false, false, false},
    {8, "ActionWindowNavi", "ナビゲータの表示(&N)", H(ActionWindowNavi), false, true, false},
    {8, "ActionWindowLayer", "レイヤーの表示(&L)", H(ActionWindowLayer), false, true, false},
    {8, "ActionWindowLayerInfo", "レイヤー情報の表示(&O)", H(ActionWindowLayerInfo), false, true, false},
    {8, "ActionWindowBrush", "ブラシ/パターンの表示(&B)", H(ActionWindowBrush), false, true, false},
    {8, "ActionWindowBrushControl", "ブラシコントロールの表示(&V)", H(ActionWindowBrushControl), false, true, false},
    {8, "ActionWindowColor", "カラーの表示(&C)", H(ActionWindowColor), false, true, false},
    {8, "ActionWindowPalette", "パレットの表示(&P)", H(ActionWindowPalette), false, true, false},
    {8, "ActionWindowUndo", "取り消し・やり直しの表示(&U)", H(ActionWindowUndo), false, true, false},
    {8, "ActionWindowTab", "ウィンドウを一時的に隠す(&T)", H(ActionWindowTab), false, true, false},
    {8, "ActionWindowTabSettings", "隠すウィンドウの設定(&H)...", H(ActionWindowTabSettings), false, false, false},
    {8, "ActionWindowInit", "位置の初期化(&I)...", H(ActionWindowInit), false, false, false},
    {8, "ActionWindowCanvasFix", "キャンバスの初期位置に設定(&F)", H(ActionWindowCanvasFix), false, false, false},
    {9, "ActionHelpVersion", "バージョン情報(&V)...", H(ActionHelpVersion), false, true, false},
    {9, "ActionHelpDev", "開発者用メニュー(&D)", nullptr, false, false, false},
    {9, "ActionHelpDevBench", "ベンチマーク(&B)...", H(ActionHelpDevBench), false, false, false},
    {9, "ActionHelpDevTest", "テスト(&T)...", H(ActionHelpDevTest), false, false, false},
    {9, "ActionHelpDebug", "デバッグ表示(&S)", H(ActionHelpDebug), false, false, false},
    {9, "ActionHelpFolder", "設定フォルダを開く(&F)...", H(ActionHelpFolder), false, false, false},
    {9, "ActionLayerAdd1", "追加・1bpp / モノクロ(&M)", H(ActionLayerAdd1), false, false, false},
    {9, "ActionLayerAdd8", "追加・8bpp / グレー(&G)", H(ActionLayerAdd8), false, false, false},
    {9, "ActionLayerAdd32", "追加・32bpp / カラー(&T)", H(ActionLayerAdd32), false, false, false},
    {9, "ActionLayerAddVector", "追加・ベクター(&V)", H(ActionLayerAddVector), false, false, false},
    {9, "ActionLayerAddFolder", "追加・フォルダー(&F)", H(ActionLayerAddFolder), false, false, false},
    {9, "ActionLayerProtectAlpha", "ActionLayerProtectAlpha", H(ActionLayerProtectAlpha), false, false, false},
    {9, "ActionLayerClipping", "ActionLayerClipping", H(ActionLayerClipping), false, false, false},
    {9, "ActionLayerLock", "ActionLayerLock", H(ActionLayerLock), false, false, false},
    {9, "ActionLayerDup", "ActionLayerDup", H(ActionLayerDup), false, false, false},
    {9, "ActionLayerRaster", "ActionLayerRaster", H(ActionLayerRaster), false, false, false},
    {9, "ActionLayerMask", "ActionLayerMask", H(ActionLayerMask), false, false, false},
    {9, "ActionLayerMaskInv", "ActionLayerMaskInv", H(ActionLayerMaskInv), false, false, false},
    {9, "ActionLayerProp", "プロパティ(&P)...", H(ActionLayerProp), false, false, false},
    {9, "ActionLayerMergeDown", "ActionLayerMergeDown", H(ActionLayerMergeDown), false, false, false},
    {9, "ActionLayerMergeFolder", "ActionLayerMergeFolder", H(ActionLayerMergeFolder), false, false, false},
    {9, "ActionLayerFore2Layer", "前景色をレイヤーカラーに", H(ActionLayerFore2Layer), false, false, false},
    {9, "ActionLayerLayer2Fore", "レイヤーカラーを前景色に", H(ActionLayerLayer2Fore), false, false, false},
    {9, "ActionBrushPrev", "前のブラシを選択", H(ActionBrushPrev), false, false, false},
    {9, "ActionBrushNext", "次のブラシを選択", H(ActionBrushNext), false, false, false},
    {9, "ActionBrushLarge", "直径を大きくする", H(ActionBrushLarge), false, false, false},
    {9, "ActionBrushSmall", "直径を小さくする", H(ActionBrushSmall), false, false, false},
};
#undef H

// The commands that switch something on and off (a view setting, a tool
// window, the colour mode, a layer flag): a held key runs them once, where
// the others (zoom, undo, brush size, layer and brush steps) repeat.
constexpr const char* kOnOffActions[] = {
    "ActionFileTabletMouse",  "ActionSelectAnts",       "ActionSelectColor",        "ActionViewOpenFit",
    "ActionViewFlip",         "ActionViewRuler",        "ActionViewGrid",           "ActionViewPixelGrid",
    "ActionViewBrushSize",    "ActionViewLayerPreview", "ActionViewTransBG",        "ActionViewOnion",
    "ActionViewMT",           "ActionColorSwap",        "ActionColorToggle",        "ActionColorLockPalette",
    "ActionWindowNavi",       "ActionWindowLayer",      "ActionWindowLayerInfo",    "ActionWindowBrush",
    "ActionWindowBrushControl", "ActionWindowColor",    "ActionWindowPalette",      "ActionWindowUndo",
    "ActionWindowTab",        "ActionHelpDebug",        "ActionLayerProtectAlpha",  "ActionLayerClipping",
    "ActionLayerLock",
};

// Tells BuildActions whether a held key may run the command again. It compares the text, not the
// pointers, because equal string literals in two tables need not share an address. The search is
// linear, which costs little: it runs once per action with a handler while the menu is built, not
// on each key press.
bool IsOnOffAction(const char* name) {
  // A name in kOnOffActions that matches no row of kActions simply never compares equal, so a
  // misspelled entry shows up only as a command that keeps repeating.
  for (const char* onOff : kOnOffActions)
    if (std::strcmp(onOff, name) == 0) return true;
  // Repeating is the default for a command nobody listed. A new command that toggles a state has
  // to be added to kOnOffActions, or holding its key would flip the state back and forth.
  return false;
}

// The menu bar, row by row:
//   'T' a top menu (item, caption); it ends at the next 'T'
//   'S' a submenu (item, and the action that captions it or its own caption)
//   'E' the end of the innermost submenu
//   'I' an item linked to its action; 'C' the same, checkable
//   '-' a separator
//   'N' an item without action (its click handler is connected by name)
//   'R' count hidden items named item + number (0 up) + caption as a suffix,
//       filled when the menu drops down
struct MenuRow {
  // Selects the case in BuildMenus. A letter the switch does not know ends in the default case and
  // is built like 'I', a plain item that is not checkable.
  char kind;
  // Becomes the Qt object name and the key under which Item and, for 'T' and 'S', Menu find the
  // result. It is null for 'E' and for a separator that nobody has to look up later. Two rows with
  // the same name would leave the later one in the maps.
  const char* item;
  // An ActionRow::name, or null. It is resolved through Action, which gives null for an unknown
  // name, so a misspelling produces an item without a link rather than an error.
  const char* action;
  // Its meaning depends on the kind: the title of a 'T', the text of an 'S' that has no action,
  // the suffix of the names of an 'R', and on 'I' or 'C' a text that takes precedence over the
  // action's. ColorTransItem uses the last form, so the menu and the action ActionColorTrans show
  // different captions.
  const char* caption;
  // Read by 'R' rows alone; the other rows carry 0.
  int count;
};

// BuildMenus reads this table once from top to bottom, so the order of the rows is the order on
// screen. It must start with a 'T', and each 'S' needs its own 'E' before more items of the outer
// menu follow. The 'T' rows pair by position with kTopMenuClick: SnapItem is the sixth, so it gets
// entry 5, SnapItemClick. Adding or moving a top menu means changing both tables. One action may
// serve several items, as ActionViewConst100 does for ViewZoom100Item and ViewZoom100bItem.
const MenuRow kMenu[] = {
    {'T', "FileItem", nullptr, "ファイル(&F)", 0},
    {'I', "FileNewItem", "ActionFileNew", nullptr, 0},
    {'I', "FileNewProjectItem", "ActionFileProject", nullptr, 0},
    {'I', "FileNewClipItem", "ActionFileClipboard", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FileOpenItem", "ActionFileOpen", nullptr, 0},
    {'S', "FileRecentFileItem", nullptr, "最近開いたファイル(&F)", 0},
    {'R', "ReOpenItem", nullptr, nullptr, 16},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "FileRecentFolderItem", nullptr, "最近開いたフォルダ(&D)", 0},
    {'R', "ReOpenFolder", nullptr, nullptr, 8},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FileSaveItem", "ActionFileSave", nullptr, 0},
    {'I', "FileSaveAsItem", "ActionFileSaveAs", nullptr, 0},
    {'S', "FileSaveAsFolderItem", nullptr, "名前を付けて保存(&V)", 0},
    {'R', "ReSaveFolder", nullptr, nullptr, 8},
    {'E', nullptr, nullptr, nullptr, 0},
    {'I', "FileCloseItem", "ActionFileClose", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "FileRasterItem", "ActionFileRasterize", nullptr, 0},
    {'I', "FileRasterNewItem", "ActionFileRasterizeNew", nullptr, 0},
    {'I', "FileRasterClipItem", "ActionFileRasterizeClip", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'I', "FileSerialItem", "ActionFileSerial", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FilePrintItem", "ActionFilePrint", nullptr, 0},
    {'I', "FilePrintSetItem", "ActionFilePrintSettings", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "FileTabletItem", "ActionFileTablet", nullptr, 0},
    {'I', "FileTabletInitItem", "ActionFileTabletInit", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "FileTabletMode0Item", "ActionFileTabletStd", nullptr, 0},
    {'C', "FileTabletMode1Item", "ActionFileTabletPrimary", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "FileTabletMouseItem", "ActionFileTabletMouse", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FileEnvItem", "ActionFileEnv", nullptr, 0},
    {'I', "FileShortcutItem", "ActionFileShortcut", nullptr, 0},
    {'I', "FileQuitItem", "ActionFileQuit", nullptr, 0},

    {'T', "EditItem", nullptr, "編集(&E)", 0},
    {'I', "EditUndoItem", "ActionEditUndo", nullptr, 0},
    {'I', "EditRedoItem", "ActionEditRedo", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditCutItem", "ActionEditCut", nullptr, 0},
    {'I', "EditCopyItem", "ActionEditCopy", nullptr, 0},
    {'I', "EditCopyCombinedItem", "ActionEditCopyMerged", nullptr, 0},
    {'I', "EditPasteItem", "ActionEditPaste", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditFillItem", "ActionEditFill", nullptr, 0},
    {'I', "EditFillPatternItem", "ActionEditFillPat", nullptr, 0},
    {'I', "EditClearItem", "ActionEditClear", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditCropItem", "ActionEditCrop", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditResampleItem", "ActionEditResample", nullptr, 0},
    {'I', "EditResizeItem", "ActionEditResize", nullptr, 0},
    {'S', "EditRotateItem", nullptr, "画像の回転(&K)", 0},
    {'I', "EditRotateLeftItem", "ActionEditRotateLeft", nullptr, 0},
    {'I', "EditRotateRightItem", "ActionEditRotateRight", nullptr, 0},
    {'I', "EditRotate180Item", "ActionEditRotate180", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditRotateMirrorItem", "ActionEditRotateMirror", nullptr, 0},
    {'I', "EditRotateUpsideItem", "ActionEditRotateUpside", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "EditLayerMergeItem", "ActionEditLayerMerge", nullptr, 0},
    {'I', "EditDraftDeleteItem", "ActionEditDeleteDraft", nullptr, 0},

    {'T', "SelectItem", nullptr, "選択範囲(&S)", 0},
    {'I', "SelectAllItem", "ActionSelectAll", nullptr, 0},
    {'I', "SelectClearItem", "ActionSelectClear", nullptr, 0},
    {'I', "SelectInverseItem", "ActionSelectInverse", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SelectExpandItem", "ActionSelectExpand", nullptr, 0},
    {'I', "SelectContractItem", "ActionSelectContract", nullptr, 0},
    {'I', "SelectGaussItem", "ActionSelectGauss", nullptr, 0},
    {'I', "SelectRectItem", "ActionSelectRect", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SelectConvertItem", "ActionSelectConvert", nullptr, 0},
    {'I', "SelectConvertAddItem", "ActionSelectConvertAdd", nullptr, 0},
    {'I', "SelectForeItem", "ActionSelectFore", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SelectTransformItem", "ActionSelectTransform", nullptr, 0},
    {'I', "SelectBorderItem", "ActionSelectBorder", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "SelectAntsItem", "ActionSelectAnts", nullptr, 0},
    {'C', "SelectColorItem", "ActionSelectColor", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SelectSettingItem", "ActionSelectSettings", nullptr, 0},

    {'T', "FilterItem", nullptr, "フィルタ(&L)", 0},
    {'I', "FilterRetryItem", "ActionFilterRetry", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "FilterColorItem", "ActionFilterColor", nullptr, 0},
    {'I', "FilterColorLevelItem", "ActionFilterColorLevel", nullptr, 0},
    {'I', "FilterColorTonecurveItem", "ActionFilterColorTonecurve", nullptr, 0},
    {'I', "FilterColorChannelItem", "ActionFilterColorChannel", nullptr, 0},
    {'I', "FilterColorARGBItem", "ActionFilterColorARGB", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FilterColorHSVItem", "ActionFilterColorHSV", nullptr, 0},
    {'I', "FilterColorBalanceItem", "ActionFilterColorBalance", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FilterColorMonoYItem", "ActionFilterColorMonoY", nullptr, 0},
    {'I', "FilterColorMonoRGBItem", "ActionFilterColorMonoRGB", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FilterColorPosterItem", "ActionFilterColorPoster", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "FilterBlurItem", "ActionFilterBlur", nullptr, 0},
    {'I', "FilterBlurGaussItem", "ActionFilterBlurGauss", nullptr, 0},
    {'I', "FilterBlurMotionItem", "ActionFilterBlurMotion", nullptr, 0},
    {'I', "FilterBlurRadialItem", "ActionFilterBlurRadial", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "FilterPixelItem", "ActionFilterPixel", nullptr, 0},
    {'I', "FilterPixelMosaicItem", "ActionFilterPixelMosaic", nullptr, 0},
    {'I', "FilterPixelNoiseItem", "ActionFilterPixelNoise", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "FilterDrawItem", "ActionFilterDraw", nullptr, 0},
    {'I', "FilterDrawConcentItem", "ActionFilterDrawConcent", nullptr, 0},
    {'I', "FilterDrawRyusenItem", "ActionFilterDrawRyusen", nullptr, 0},
    {'I', "FilterDrawUniItem", "ActionFilterDrawUni", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "FilterDrawCloudItem", "ActionFilterDrawCloud", nullptr, 0},
    {'I', "FilterDrawSandItem", "ActionFilterDrawSand", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},

    {'T', "ViewItem", nullptr, "表示(&V)", 0},
    {'I', "ViewZoomInItem", "ActionViewZoomIn", nullptr, 0},
    {'I', "ViewZoomOutItem", "ActionViewZoomOut", nullptr, 0},
    {'I', "ViewFitWindowItem", "ActionViewFit", nullptr, 0},
    {'S', "ViewConstItem", "ActionViewConst", nullptr, 0},
    {'I', "ViewZoom100Item", "ActionViewConst100", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "ViewZoom12Item", "ActionViewConst12", nullptr, 0},
    {'I', "ViewZoom25Item", "ActionViewConst25", nullptr, 0},
    {'I', "ViewZoom33Item", "ActionViewConst33", nullptr, 0},
    {'I', "ViewZoom50Item", "ActionViewConst50", nullptr, 0},
    {'I', "ViewZoom66Item", "ActionViewConst66", nullptr, 0},
    {'I', "ViewZoom100bItem", "ActionViewConst100", nullptr, 0},
    {'I', "ViewZoom150Item", "ActionViewConst150", nullptr, 0},
    {'I', "ViewZoom200Item", "ActionViewConst200", nullptr, 0},
    {'I', "ViewZoom300Item", "ActionViewConst300", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'C', "ViewOpenFitItem", "ActionViewOpenFit", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "ViewLeftItem", "ActionViewLeft", nullptr, 0},
    {'I', "ViewAllEndItem", "ActionViewFlipInit", nullptr, 0},
    {'I', "ViewRightItem", "ActionViewRight", nullptr, 0},
    {'C', "ViewMirrorItem", "ActionViewFlip", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ViewRulerItem", "ActionViewRuler", nullptr, 0},
    {'C', "ViewGridItem", "ActionViewGrid", nullptr, 0},
    {'C', "ViewPixelGridItem", "ActionViewPixelGrid", nullptr, 0},
    {'I', "ViewGridSetItem", "ActionViewGridSettings", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ViewBrushSizeItem", "ActionViewBrushSize", nullptr, 0},
    {'C', "ViewLayerPreviewItem", "ActionViewLayerPreview", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ViewCheckerItem", "ActionViewTransBG", nullptr, 0},
    {'I', "ViewBGColorItem", "ActionViewBGColor", nullptr, 0},
    {'C', "ViewOnionItem", "ActionViewOnion", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ViewMultiThreadItem", "ActionViewMT", nullptr, 0},

    {'T', "SnapItem", nullptr, "スナップ(&N)", 0},
    {'C', "SnapOffItem", "ActionSnapOff", nullptr, 0},
    {'S', "SnapBrushItem", nullptr, "ブラシ", 0},
    {'C', "SnapBrushParaItem", "ActionSnapBrushPara", nullptr, 0},
    {'C', "SnapBrushXyItem", "ActionSnapBrushXY", nullptr, 0},
    {'C', "SnapBrushVanishItem", "ActionSnapBrushVanish", nullptr, 0},
    {'C', "SnapBrushRadialItem", "ActionSnapBrushRadial", nullptr, 0},
    {'C', "SnapBrushCircleItem", "ActionSnapBrushCircle", nullptr, 0},
    {'C', "SnapBrushCurveItem", "ActionSnapBrushCurve", nullptr, 0},
    {'C', "SnapBrush3DItem", "ActionSnapBrush3D", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "SnapShapeItem", nullptr, "図形", 0},
    {'C', "SnapShapeGridItem", "ActionSnapShapeGrid", nullptr, 0},
    {'C', "SnapShapeCmItem", "ActionSnapShapeCm", nullptr, 0},
    {'C', "SnapShapeMmItem", "ActionSnapShapeMm", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SnapDrawItem", "ActionSnapDraw", nullptr, 0},
    {'I', "SnapDrawIriItem", "ActionSnapDrawIri", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "SnapAddItem", "ActionSnapSave", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'R', "Snap", nullptr, "Item", 10},

    {'T', "ColorItem", nullptr, "カラー(&C)", 0},
    {'I', "ColorInitItem", "ActionColorInit", nullptr, 0},
    {'I', "ColorSwapItem", "ActionColorSwap", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ColorForeBgItem", "ActionColorForeBg", nullptr, 0},
    {'C', "ColorTransItem", "ActionColorTrans", "透明色 (ブラシ・図形)", 0},
    {'I', "ColorToggleItem", "ActionColorToggle", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ColorBarItem", "ActionColorBar", nullptr, 0},
    {'C', "ColorWheelItem", "ActionColorWheel", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ColorLockPaletteItem", "ActionColorLockPalette", nullptr, 0},

    {'T', "ToolItem", nullptr, "ツール(&T)", 0},
    {'S', "ToolBrushGroupItem", "ActionToolBrushGroup", nullptr, 0},
    {'C', "ToolBrushItem", "ActionToolBrush", nullptr, 0},
    {'C', "ToolEraserItem", "ActionToolEraser", nullptr, 0},
    {'C', "ToolDotItem", "ActionToolDot", nullptr, 0},
    {'C', "ToolStampItem", "ActionToolStamp", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'S', "ToolShapeGroupItem", "ActionToolShapeGroup", nullptr, 0},
    {'C', "ToolFillRectItem", "ActionToolFillRect", nullptr, 0},
    {'C', "ToolFillEllipseItem", "ActionToolFillEllipse", nullptr, 0},
    {'C', "ToolFillPolygonItem", "ActionToolFillPolygon", nullptr, 0},
    {'C', "ToolFillLineItem", "ActionToolLine", nullptr, 0},
    {'C', "ToolFrameItem", "ActionToolFrame", nullptr, 0},
    {'C', "ToolFrameRectItem", "ActionToolFrameRect", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ToolObjectItem", "ActionToolObject", nullptr, 0},
    {'C', "ToolDivideItem", "ActionToolDivide", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ToolBucketItem", "ActionToolBucket", nullptr, 0},
    {'C', "ToolGradItem", "ActionToolGrad", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ToolTextItem", "ActionToolText", nullptr, 0},
    {'C', "ToolMoveItem", "ActionToolMove", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "ToolSelectGroupItem", "ActionToolSelectGroup", nullptr, 0},
    {'C', "ToolSelectRectItem", "ActionToolSelectRect", nullptr, 0},
    {'C', "ToolSelectEllipseItem", "ActionToolSelectEllipse", nullptr, 0},
    {'C', "ToolSelectPolygonItem", "ActionToolSelectPolygon", nullptr, 0},
    {'C', "ToolSelectLassoItem", "ActionToolSelectLasso", nullptr, 0},
    {'C', "ToolSelectMagicItem", "ActionToolSelectMagic", nullptr, 0},
    {'C', "ToolSelectPenItem", "ActionToolSelectPen", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "ToolSpoitItem", "ActionToolSpoit", nullptr, 0},
    {'C', "ToolRulerItem", "ActionToolRuler", nullptr, 0},
    {'C', "ToolHandMoveItem", "ActionToolHandMove", nullptr, 0},
    {'C', "ToolHandRotItem", "ActionToolHandRot", nullptr, 0},

    {'T', "WindowItem", nullptr, "ウィンドウ(&W)", 0},
    {'C', "WindowNaviItem", "ActionWindowNavi", nullptr, 0},
    {'C', "WindowLayerItem", "ActionWindowLayer", nullptr, 0},
    {'C', "WindowObjectItem", "ActionWindowLayerInfo", nullptr, 0},
    {'C', "WindowBrushItem", "ActionWindowBrush", nullptr, 0},
    {'C', "WindowBrushControlItem", "ActionWindowBrushControl", nullptr, 0},
    {'C', "WindowColorItem", "ActionWindowColor", nullptr, 0},
    {'C', "WindowPaletteItem", "ActionWindowPalette", nullptr, 0},
    {'C', "WindowUndoItem", "ActionWindowUndo", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "WindowTabItem", "ActionWindowTab", nullptr, 0},
    {'I', "WindowTabSettingItem", "ActionWindowTabSettings", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "WindowInitItem", "ActionWindowInit", nullptr, 0},
    {'I', "WindowCanvasFixItem", "ActionWindowCanvasFix", nullptr, 0},
    {'-', "MDIChildSepalate", nullptr, nullptr, 0},
    {'R', "MDIChildItem", nullptr, nullptr, 5},

    {'T', "HelpItem", nullptr, "&Help", 0},
    {'I', "HelpVersionItem", "ActionHelpVersion", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "HelpLangItem", nullptr, "Language", 0},
    {'C', "HelpLangAutoItem", nullptr, "Auto", 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "HelpLangJapaneseItem", nullptr, "Japanese", 0},
    {'C', "HelpLangEnglishItem", nullptr, "English", 0},
    {'C', "HelpLangChineseItem", nullptr, "Chinese (Simplified)", 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'S', "HelpDevItem", nullptr, "開発者用メニュー(&D)", 0},
    {'I', "HelpDevBenchItem", "ActionHelpDevBench", nullptr, 0},
    {'I', "HelpDevTestItem", "ActionHelpDevTest", nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'C', "HelpDevViewItem", nullptr, "表示テスト", 0},
    {'N', "HelpDevSCItem", nullptr, "Clear SC", 0},
    {'C', "HelpDebugViewItem", "ActionHelpDebug", nullptr, 0},
    {'E', nullptr, nullptr, nullptr, 0},
    {'-', nullptr, nullptr, nullptr, 0},
    {'I', "HelpFolderItem", "ActionHelpFolder", nullptr, 0},
};

// The drop-down handlers of the ten top menus, in bar order.
constexpr void (TMainForm::*kTopMenuClick[])() = {
    &TMainForm::FileItemClick,   &TMainForm::EditItemClick, &TMainForm::SelectItemClick, &TMainForm::FilterItemClick,
    &TMainForm::ViewItemClick,   &TMainForm::SnapItemClick, &TMainForm::ColorItemClick,  &TMainForm::ToolItemClick,
    &TMainForm::WindowItemClick, &TMainForm::HelpItemClick};

// Whether the active document may be changed, written or rendered now. A
// pending free transform holds its layer's pixels lifted out of the layer,
// so an edit, a save or a flatten would see the layer without them (and
// the transform's cancel would put them back into whatever layer is then
// active); a stroke being drawn or an engine operation under way is still
// writing the tiles. Keys reach the actions whatever the menus showed.
bool DocumentSettled(TMainForm& form) {
  // The active window is asked for at each call, since the user may have switched documents since
  // the last command.
  DocumentWindow* child = form.AC();
  // Without a document there is nothing unsettled. This matters for rows with edits set but
  // documentBound clear, such as ActionEditUndo: their handlers are still called with no document
  // open and have to cope with that themselves.
  if (!child) return true;
  // The stroke is asked of the window itself, before the engine and the view, so it counts even if
  // the window has neither.
  if (child->StrokeRunning()) return false;
  // A window without an engine is not treated as busy; the test then goes on to the view.
  if (const neet::CMangaEngine* engine = child->Engine(); engine && engine->Busy()) return false;
  // Each pointer on the way to the transform state is tested, and a missing one means no transform
  // is pending. The result is false only if view and floating both exist and TransformMode is
  // true. ActionSelectTransform has edits clear, so this refusal does not lock out the transform
  // command itself while a transform is pending.
  const neet::CMangaView* view = child->View();
  return !(view && view->floating && view->floating->TransformMode());
}

// Items the form made before its menu: they keep their pointers on the form.
std::map<QString, QAction*> ExistingItems(TMainForm& form) {
  // Maps the item names of kMenu to the form's own QAction pointers, which must be set before
  // MainMenu is constructed because BuildMenus uses them without a null test. The key is the name
  // in the table, not the member's: FileTabletMouseItem leads to form.TabletMouseItem. Without an
  // entry here BuildMenus would create a second item, and code using the form's pointer would
  // change one that is not in the menu.
  return {{"FileTabletItem", form.FileTabletItem},
          {"FileTabletMouseItem", form.TabletMouseItem},
          {"SelectConvertItem", form.SelectConvertItem},
          {"SelectConvertAddItem", form.SelectConvertAddItem},
          {"HelpDevViewItem", form.HelpDevViewItem}};
}

}  // namespace

// The order of the steps matters. BuildMenus looks up every action its rows name, so the lists
// have to be filled first; in the reverse order the lookups would give null and the items would
// stay unlinked. ConnectDropDowns comes last, when the items and menus are in place. The form is
// captured by reference in the callbacks made here, so it must outlive them.
MainMenu::MainMenu(TMainForm& form) {
  BuildActions(form);
  BuildMenus(form);
  ConnectDropDowns(form);
}

// Defined in this file, where TActionList is a complete type, as the unique_ptr elements of lists_
// need for deleting their lists. The item and menu maps hold plain pointers and delete nothing.
MainMenu::~MainMenu() = default;

// Fills lists_ from kActions and wraps each handler in the common checks. The handlers themselves
// therefore need not repeat the tests their row asks for, but a direct call to an Execute method
// bypasses all of them.
void MainMenu::BuildActions(TMainForm& form) {
  // All lists exist before the first row is read, because a row picks its list by subscript and
  // the rows need not stay grouped by list.
  for (const char* name : kListNames) lists_.push_back(std::make_unique<platform::TActionList>(name, &form));
  // The row is captured by value in the callback below, so the callback carries its own flags and
  // handler pointer and depends on no loop variable. Only the form is held by reference.
  for (const ActionRow& row : kActions) {
    // The returned pointer is used further down without owning it; the list made the action and
    // Action later finds it there by the same name.
    platform::TAction* action = lists_[row.list]->Add(row.name, QString::fromUtf8(row.caption));
    // Such an action exists for its caption, which an 'S' row can show on a submenu. It gets no
    // OnExecute, and its repeat setting stays as Add left it.
    if (!row.handler) continue;
    // ActionViewZoomIn is not in kOnOffActions, so it gets true and holding the key keeps zooming;
    // ActionViewGrid is listed and gets false, so the grid changes once per press.
    action->repeatsWhileHeld = !IsOnOffAction(row.name);
    // The frame of every handler: "no document, no refresh" lives here once.
    action->OnExecute = [&form, row](QObject* sender) {
      // A running operation's progress window pumps events, keys among
      // them: no command starts inside another.
      if (neet::InLongOperation()) return;
      // Returning here skips the refresh as well as the handler. Rows with the flag clear go on
      // without a document, which commands like ActionFileNew and ActionFileOpen need in order to
      // work in an empty program.
      if (row.documentBound && !form.AC()) return;
      // Tested at the moment of execution because a key can arrive in the middle of a stroke or a
      // transform. The refusal is silent: the command is dropped, not queued for later, and no
      // refresh follows. View commands such as ActionViewZoomIn have the flag clear and stay
      // usable in these states.
      if (row.edits && !DocumentSettled(form)) return;
      (form.*row.handler)(sender);
      // Runs whenever the handler returns, even if the handler did nothing, since it reports no
      // result. A row with the flag clear, such as ActionFileSave, leaves any updating to its
      // handler.
      if (row.refresh) form.AfterSelectMenu();
    };
  }
}

// Walks kMenu once and keeps the open menus on a stack, so the flat table yields nested menus.
// Each named result is entered in items_, and menus also in menus_, which is how the rest of the
// class finds them. The code after the loop depends on those entries and on the actions made by
// BuildActions.
void MainMenu::BuildMenus(TMainForm& form) {
  // Built once before the loop; both the 'S' case and the plain items consult it.
  const std::map<QString, QAction*> existing = ExistingItems(form);
  // The back of the stack is the menu that receives the next row. Within the File menu it holds
  // one entry; after the 'S' row of FileRecentFileItem it holds two, so the ReOpenItem rows land
  // in the submenu until its 'E'.
  std::vector<QMenu*> stack;  // the top menu, then open submenus
  // A row of structure ends with continue, which acts on this loop and not on the switch. Only
  // item rows leave the switch and reach the code below it.
  for (const MenuRow& row : kMenu) {
    // Item names are plain ASCII, so Latin-1 decodes them exactly. A null name becomes an empty
    // string, which the separator case tests for.
    const QString name = row.item ? QString::fromLatin1(row.item) : QString();
    // Captions contain Japanese text and must be decoded as UTF-8; reading them as Latin-1 would
    // garble them.
    const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
    // Null both for a row that names no action and for a name that Action can't find; the code
    // below treats the two alike.
    platform::TAction* action = row.action ? Action(QString::fromLatin1(row.action)) : nullptr;
    // Null only while no top menu has been opened. The cases other than 'T' use it without a test,
    // which is why the table has to begin with a 'T'.
    QMenu* menu = stack.empty() ? nullptr : stack.back();
    // Declared outside the switch because the cases and the item code after it share the variable.
    QAction* item = nullptr;
    // Structure rows are finished inside their case. Item rows have no case of their own and fall
    // to the default.
    switch (row.kind) {
      // Opens a menu on the bar; unlike 'S' it takes its caption from the row alone and ignores
      // any action.
      case 'T': {
        // The form's menu bar creates the menu and owns it; the maps and top_ only point to it.
        menu = form.menuBar()->addMenu(caption);
        menu->setObjectName(name);
        // A QMenu and the QAction that shows it in the bar are two objects. Both get the name, so
        // the bar entry can be recognised by name just as the menu can.
        menu->menuAction()->setObjectName(name);
        // Item gives the bar entry and Menu the drop-down for the same name, for instance
        // FileItem.
        items_[name] = menu->menuAction();
        menus_[name] = menu;
        // Must come before the connection below, which takes size() - 1 as the index of this menu.
        // For the first 'T' that is 0, FileItemClick; for the tenth it is 9, HelpItemClick. An
        // eleventh 'T' without an eleventh handler would read past the end of kTopMenuClick.
        top_.push_back(menu);
        // Replaces the whole stack, so a new top menu starts at depth one whatever was open before
        // it.
        stack.assign(1, menu);
        // The drop-down state is set just before the menu shows.
        QObject::connect(menu, &QMenu::aboutToShow, &form, kTopMenuClick[top_.size() - 1]);
        // A top menu is complete here; the item code below would add a plain entry to it as well.
        continue;
      }
      // Opens a submenu of the current menu. The item that shows it is either one the form already
      // owns or the submenu's own menu action.
      case 'S': {
        // The action's caption wins over the row's if both are given, the opposite of 'I' and 'C'
        // rows. The parent menu owns the new submenu.
        QMenu* sub = new QMenu(action ? action->Caption() : caption, menu);
        sub->setObjectName(name);
        // FileTabletItem is the one 'S' row that has an entry in the map.
        auto found = existing.find(name);
        if (found != existing.end()) {
          // The submenu is hung on the form's item, and that item goes into the parent menu. The
          // form's pointer thus stays the entry on screen, so hiding or disabling it through the
          // form affects the menu.
          item = found->second;
          item->setMenu(sub);
          menu->addAction(item);
        } else {
          // addMenu returns the submenu's own menuAction, so item is valid on both paths.
          item = menu->addMenu(sub);
        }
        // For a submenu that was not made by the form, this names the menu action too, just as the
        // 'T' case does.
        item->setObjectName(name);
        // An item from the form comes with its own text and would not show the title given to the
        // QMenu, so the caption is set on the item. The action is not linked here; a submenu takes
        // no more than the caption from it.
        if (action) item->setText(action->Caption());
        items_[name] = item;
        menus_[name] = sub;
        // Done last: the item had to be added to the outer menu first, and from here on the rows
        // belong to the submenu.
        stack.push_back(sub);
        continue;
      }
      // Returns to the menu that was current before the matching 'S'; the row's other fields are
      // not read.
      case 'E':
        // The stack is not tested. One 'E' too many would close the top menu itself, and the next
        // item row would find no menu, so 'S' and 'E' rows must stay balanced in kMenu.
        stack.pop_back();
        continue;
      // Separators need no link and no caption, so they are finished here.
      case '-':
        item = menu->addSeparator();
        // Most separators are anonymous; entering them all would make them share the empty key.
        // MDIChildSepalate has a name so that it can be found and changed later along with the
        // MDIChildItem entries below it.
        if (!name.isEmpty()) {
          item->setObjectName(name);
          items_[name] = item;
        }
        continue;
      // Reserves places at this position of the menu. Filling them later means changing existing
      // items, so their order among the neighbours never has to be worked out again.
      case 'R':
        // The number sits between name and suffix. ReOpenItem with 16 gives ReOpenItem0 to
        // ReOpenItem15, and Snap with suffix Item and 10 gives Snap0Item to Snap9Item. Code that
        // looks these up must use the same pattern and stay below the count, or Item returns null.
        for (int i = 0; i < row.count; ++i) {
          // The text is empty for now, which is harmless because the item is hidden two lines
          // further down.
          item = menu->addAction(QString());
          item->setObjectName(name + QString::number(i) + caption);
          item->setVisible(false);
          // The key is read back from the item, so map and object name can't differ.
          items_[item->objectName()] = item;
        }
        continue;
      // Reached by 'I', 'C' and 'N'. They differ below only in whether they are checkable and
      // whether an action was found.
      default:
        break;
    }
    // 'I', 'C', 'N': one item.
    auto found = existing.find(name);
    // The form's item is placed at this row's position and then treated like a new one: it is
    // renamed, made checkable or not, and linked according to the row.
    if (found != existing.end()) {
      item = found->second;
      menu->addAction(item);
    } else {
      // Rows that name an action mostly have no caption, so the item starts with an empty text and
      // depends on the link below for it.
      item = menu->addAction(caption);
    }
    // Also done for items from the form, so the object name agrees with the key in items_ for both
    // kinds.
    item->setObjectName(name);
    // Set in both directions, so an item from the form loses a checkable state if its row says
    // 'I'. Changing a row between 'I' and 'C' is all it takes to change the item.
    item->setCheckable(row.kind == 'C');
    // An item's own caption replaces its action's.
    if (action && row.caption) platform::SetItemCaption(item, caption);
    // Skipped for rows like HelpLangAutoItem or HelpDevSCItem, which name no action and get a
    // click handler after the loop instead.
    if (action) platform::LinkMenuItem(item, action);
    // Entered last, with whichever item was chosen; the Item calls after the loop rely on it.
    items_[name] = item;
  }
  // The shape-snap items carry F1 to F3 themselves.
  platform::SetItemShortCut(Item("SnapShapeGridItem"), 0x70);
  // The codes run on from 0x70, which is F1 on the grid item: 0x71 is F2 for cm and 0x72 is F3 for
  // mm. They are set on the items, not on the actions they are linked to, and can't be set earlier
  // because Item finds the items only after the loop.
  platform::SetItemShortCut(Item("SnapShapeCmItem"), 0x71);
  platform::SetItemShortCut(Item("SnapShapeMmItem"), 0x72);
  // This key goes on the action, unlike the three above. The result of Action is used without a
  // null test, so the ActionWindowTab row must remain in kActions under exactly this name.
  Action("ActionWindowTab")->SetShortCut(0x09);

  // Items without an action run their own click handlers.
  ConnectClick(Item("HelpDevViewItem"), [&form] { form.HelpDevViewItemClick(); });
  // An 'N' item has no TAction, so its click does not pass through the checks in BuildActions: it
  // is neither held back during a long operation nor followed by AfterSelectMenu.
  ConnectClick(Item("HelpDevSCItem"), [&form] { form.HelpDevSCItemClick(); });
  // The position in this array is the number passed to HelpLangItemClick: 0 for Auto, 1 for
  // Japanese, 2 for English, 3 for Chinese. Reordering the names would change which language a
  // click selects, even though the menu looked the same.
  const char* languages[] = {"HelpLangAutoItem", "HelpLangJapaneseItem", "HelpLangEnglishItem", "HelpLangChineseItem"};
  // The 4 is the length of the array above and has to grow with it. The index is captured by value
  // so that each item keeps its own number; by reference, all four callbacks would refer to a loop
  // variable that no longer exists when the user clicks.
  for (int i = 0; i < 4; ++i) ConnectClick(Item(languages[i]), [&form, i] { form.HelpLangItemClick(i); });
}

// Asks the lists in the order of kListNames and returns the first match, so a name used in two
// lists would hide the later action. The pointer still belongs to its list and is valid as long as
// this MainMenu keeps that list.
platform::TAction* MainMenu::Action(const QString& name) const {
  for (const auto& list : lists_)
    if (platform::TAction* action = list->Find(name)) return action;
  // Callers must expect null for an unknown name; BuildMenus does so for the names it takes from
  // the table.
  return nullptr;
}

// Finds an entry by the name from kMenu, including bar entries, submenu entries, named separators
// and the numbered items of 'R' rows. For FileTabletItem it returns the form's own QAction.
QAction* MainMenu::Item(const QString& name) const {
  auto found = items_.find(name);
  // The lookup uses find because operator[] would insert a null entry for an unknown name and is
  // not available in a const method.
  return found == items_.end() ? nullptr : found->second;
}

// Knows only the names of 'T' and 'S' rows. The same name in Item gives the entry that opens the
// menu, while this gives the menu that holds the rows; for a plain item such as FileNewItem the
// result here is null.
QMenu* MainMenu::Menu(const QString& name) const {
  auto found = menus_.find(name);
  return found == menus_.end() ? nullptr : found->second;
}
