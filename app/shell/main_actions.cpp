// The execute handlers of the main window's actions. MainMenu runs them
// inside the frame of their table row (document check, refresh), so a
// handler holds only its command; each still checks what it uses, because
// shortcuts and "Last Filter" reach it whatever state the menu showed.
// A handler whose command is not built yet is empty: its action and item
// exist, and the command's own change fills the body.
// The view header comes before any Qt header: it has a member named like
// Qt's "slots" keyword macro.
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_brush.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
// Qt after this line.
#include <QAction>
#include <cstring>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/dev/form_debug_log.h"
#include "app/dev/form_dev_bench.h"
#include "app/dev/form_dev_test.h"
#include "app/objects/form_object.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/export_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/shell/canvas_commands.h"
#include "app/shell/frame_export.h"
#include "app/shell/rasterize_commands.h"
#include "app/shell/rotate_commands.h"
#include "app/shell/select_commands.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"
#include "app/windows/tool_table.h"
#include "app/settings/qt/form_shortcut.h"
#include "platform/qt/action_list.h"

namespace {

// Inverts the named item's check mark; the new mark.
bool InvertMark(TMainForm& form, const char* itemName) {
  QAction* item = form.MenuItem(QString::fromLatin1(itemName));
  if (!item) return false;
  item->setChecked(!item->isChecked());
  return item->isChecked();
}

void UpdateSnapBar() {
  if (FormAlign) FormAlign->UpdateControl();
}

// Brush snap kind 1..7 from the menu. Choosing one ends a snap definition
// under way in the active document, except for the curve (6), whose points
// may still be being placed.
void ChooseBrushSnap(TMainForm& form, int kind) {
  neet::CMangaAlign& align = *form.SharedAlign();
  if (form.AC() && kind != neet::alignBrushCurve) align.editing = false;
  align.SetBrush(static_cast<neet::TMangaAlignBrush>(kind));
  UpdateSnapBar();
}

// A brush stroke along the curve snap's points, tapered at both ends when
// asked.
void DrawCurveSnap(TMainForm& form, bool taper) {
  DocumentWindow* child = form.AC();
  if (!child || !child->Hub()) return;
  neet::CWaitCursorScope wait;
  neet::EventFillBrush(child->Hub(), form.SharedAlign()->curve, taper, true);
  form.FormUpdate(0x920);
}

// The colour window's picker, 0 hue bar or 1 wheel; the colours start
// again from black and white.
void ChoosePicker(TMainForm& form, int type) {
  if (FormColor) {
    FormColor->Type = type;
    FormColor->ReflectType();
  }
  form.DoColor(0);
}

// The active layer's pixels as the selection (add: added to it). Keys reach
// this whatever the menu showed: a layer with no pixels to take would
// throw the selection away, or record a step that adds nothing; a hidden
// or locked one is refused as the menu refuses it.
void SelectActiveLayer(TMainForm& form, bool add) {
  DocumentWindow* child = form.AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (engine && engine->CanLayerToSelect()) SelectImportLayer(engine->ActiveIndex(), add);
}

constexpr int kFilterMonoY = 7;
constexpr int kFilterMonoRGB = 8;

}  // namespace

platform::TAction* TMainForm::Action(const QString& name) const { return Menu ? Menu->Action(name) : nullptr; }

QAction* TMainForm::MenuItem(const QString& name) const { return Menu ? Menu->Item(name) : nullptr; }

// The filter dialogs' entries by number; numbers whose dialog is not built
// run nothing.
void TMainForm::RunFilter(int number) {
  // The two grey filters have no dialog: they are the main window's own.
  if (number == kFilterMonoY || number == kFilterMonoRGB)
    FilterMono(number - kFilterMonoY);
  else
    RunFilterByNumber(number);
}

void TMainForm::HelpLangItemClick(int langIndex) { ChooseLanguage(langIndex); }

void TMainForm::ActionFileOpenExecute(QObject* /*sender*/) {
  // The folder of the file last opened, also in a new run of the program;
  // one that has gone since leaves the choice to the file chooser.
  std::wstring folder = export_rules::DocumentFolder(MainConfig.lastOpenFile);
  if (!folder.empty() && !neet::IsFolderExists(folder)) folder.clear();
  OpenProjectDialog(folder);
}

void TMainForm::ActionFileCloseExecute(QObject* /*sender*/) {
  // The document window's close query decides whether it goes.
  if (QMdiSubWindow* sub = MdiArea->currentSubWindow()) sub->close();
}

void TMainForm::ActionFileRasterizeNewExecute(QObject* /*sender*/) { RenderNew(); }

void TMainForm::ActionFileRasterizeClipExecute(QObject* /*sender*/) { RenderCopy(); }

void TMainForm::ActionFileSerialExecute(QObject* /*sender*/) { ExportFramesCommand(this); }

void TMainForm::ActionFilePrintExecute(QObject* /*sender*/) { PrintDocument(); }


void TMainForm::ActionFileShortcutExecute(QObject* /*sender*/) {
  if (!FormShortcut) return;
  // The dialog edits the table in place: only OK keeps the edits, and only
  // then do the actions take the keys.
  Shortcut.backup = Shortcut.table;
  if (FormShortcut->ShowModal() == platform::kModalOk)
    ApplyShortcuts();
  else
    Shortcut.table = Shortcut.backup;
}

void TMainForm::ActionFileQuitExecute(QObject* /*sender*/) {
  close();
}

void TMainForm::ActionEditUndoExecute(QObject* /*sender*/) {
  UndoRedo(0);
}

void TMainForm::ActionEditRedoExecute(QObject* /*sender*/) {
  UndoRedo(1);
}

void TMainForm::ActionEditCutExecute(QObject* /*sender*/) {
  DoCut();
}

void TMainForm::ActionEditCopyExecute(QObject* /*sender*/) {
  DoCopy();
}

void TMainForm::ActionEditCopyMergedExecute(QObject* /*sender*/) {
  DocumentWindow* child = AC();
  if (!child || !child->Hub()) return;
  // A pending object cut is forgotten with the clipboard it lived on, and
  // its marks leave the object list.
  neet::SetClipboardEmpty();
  if (FormObject) {
    FormObject->ChangeCutState();
    FormObject->UpdateView();
  }
  neet::EventCopyCombined(child->Hub());
}

void TMainForm::ActionEditPasteExecute(QObject* /*sender*/) {
  DoPaste();
}

void TMainForm::ActionEditFillExecute(QObject* /*sender*/) {
  LayerFill(0);
}

void TMainForm::ActionEditFillPatExecute(QObject* /*sender*/) {
  LayerFill(1);
}

void TMainForm::ActionEditClearExecute(QObject* /*sender*/) {
  LayerClear();
}

void TMainForm::ActionEditCropExecute(QObject* /*sender*/) { EditTrim(); }

void TMainForm::ActionEditResampleExecute(QObject* /*sender*/) { EditResample(); }

void TMainForm::ActionEditResizeExecute(QObject* /*sender*/) { EditResize(); }

void TMainForm::ActionEditRotateRightExecute(QObject* /*sender*/) {
  Rotate(0);
}

void TMainForm::ActionEditRotateLeftExecute(QObject* /*sender*/) {
  Rotate(1);
}

void TMainForm::ActionEditRotate180Execute(QObject* /*sender*/) {
  Rotate(4);
}

void TMainForm::ActionEditRotateMirrorExecute(QObject* /*sender*/) {
  Rotate(2);
}

void TMainForm::ActionEditRotateUpsideExecute(QObject* /*sender*/) {
  Rotate(3);
}

void TMainForm::ActionEditLayerMergeExecute(QObject* /*sender*/) { EditLayerCombine(); }

void TMainForm::ActionEditDeleteDraftExecute(QObject* /*sender*/) {
  DocumentWindow* child = AC();
  // Keys reach this whatever the menu showed: without a draft layer to
  // delete (or with nothing but drafts) there is no step to record and
  // nothing to mark edited.
  if (!child || !child->Hub() || !neet::CanDraftDelete(child->Hub())) return;
  FormUpdate(neet::EventDraftDelete(child->Hub()));
}

void TMainForm::ActionSelectAllExecute(QObject* /*sender*/) {
  DoSelect(0);
}

void TMainForm::ActionSelectClearExecute(QObject* /*sender*/) {
  DoSelect(1);
}

void TMainForm::ActionSelectInverseExecute(QObject* /*sender*/) {
  DoSelect(2);
}

void TMainForm::ActionSelectExpandExecute(QObject* /*sender*/) {
  SelectExtend();
}

void TMainForm::ActionSelectContractExecute(QObject* /*sender*/) {
  SelectShrink();
}

void TMainForm::ActionSelectGaussExecute(QObject* /*sender*/) {
  SelectBlur();
}

void TMainForm::ActionSelectRectExecute(QObject* /*sender*/) {
  SelectRectize();
}

void TMainForm::ActionSelectConvertExecute(QObject* /*sender*/) {
  SelectActiveLayer(*this, false);
}

void TMainForm::ActionSelectConvertAddExecute(QObject* /*sender*/) {
  SelectActiveLayer(*this, true);
}

void TMainForm::ActionSelectForeExecute(QObject* /*sender*/) {
  SelectForeColor();
}

void TMainForm::ActionSelectTransformExecute(QObject* /*sender*/) {
  // The same item begins a transform and, while one is pending, ends it.
  DocumentWindow* child = AC();
  if (child && child->View() && child->View()->floating && child->View()->floating->TransformMode())
    EndTransforming();
  else
    BeginTransforming();
}

void TMainForm::ActionSelectBorderExecute(QObject* /*sender*/) {
  SelectFillBorder();
}

void TMainForm::ActionFilterRetryExecute(QObject* /*sender*/) {
  // The same entry with the same arguments; the number stays.
  if (LastFilter != 0) RunFilter(LastFilter);
}

void TMainForm::ActionFilterColorLevelExecute(QObject* /*sender*/) {
  LastFilter = 1;
  RunFilter(1);
}

void TMainForm::ActionFilterColorTonecurveExecute(QObject* /*sender*/) {
  LastFilter = 2;
  RunFilter(2);
}

void TMainForm::ActionFilterColorChannelExecute(QObject* /*sender*/) {
  LastFilter = 3;
  RunFilter(3);
}

void TMainForm::ActionFilterColorARGBExecute(QObject* /*sender*/) {
  LastFilter = 4;
  RunFilter(4);
}

void TMainForm::ActionFilterColorHSVExecute(QObject* /*sender*/) {
  LastFilter = 5;
  RunFilter(5);
}

void TMainForm::ActionFilterColorBalanceExecute(QObject* /*sender*/) {
  LastFilter = 6;
  RunFilter(6);
}

void TMainForm::ActionFilterColorMonoYExecute(QObject* /*sender*/) {
  LastFilter = 7;
  RunFilter(7);
}

void TMainForm::ActionFilterColorMonoRGBExecute(QObject* /*sender*/) {
  LastFilter = 8;
  RunFilter(8);
}

void TMainForm::ActionFilterColorPosterExecute(QObject* /*sender*/) {
  LastFilter = 9;
  RunFilter(9);
}

void TMainForm::ActionFilterBlurGaussExecute(QObject* /*sender*/) {
  LastFilter = 10;
  RunFilter(10);
}

void TMainForm::ActionFilterBlurMotionExecute(QObject* /*sender*/) {
  LastFilter = 11;
  RunFilter(11);
}

void TMainForm::ActionFilterBlurRadialExecute(QObject* /*sender*/) {
  LastFilter = 12;
  RunFilter(12);
}

void TMainForm::ActionFilterPixelMosaicExecute(QObject* /*sender*/) {
  LastFilter = 13;
  RunFilter(13);
}

void TMainForm::ActionFilterPixelNoiseExecute(QObject* /*sender*/) {
  LastFilter = 14;
  RunFilter(14);
}

void TMainForm::ActionFilterDrawConcentExecute(QObject* /*sender*/) {
  LastFilter = 15;
  RunFilter(15);
}

void TMainForm::ActionFilterDrawRyusenExecute(QObject* /*sender*/) {
  LastFilter = 16;
  RunFilter(16);
}

void TMainForm::ActionFilterDrawUniExecute(QObject* /*sender*/) {
  LastFilter = 17;
  RunFilter(17);
}

void TMainForm::ActionFilterDrawCloudExecute(QObject* /*sender*/) {
  LastFilter = 18;
  RunFilter(18);
}

void TMainForm::ActionFilterDrawSandExecute(QObject* /*sender*/) {
  LastFilter = 19;
  RunFilter(19);
}

void TMainForm::ActionViewZoomInExecute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->ZoomIn(true);
}

void TMainForm::ActionViewZoomOutExecute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->ZoomOut(true);
}

void TMainForm::ActionViewFitExecute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->FitWindow();
}

void TMainForm::ActionViewConst100Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(1.0);
}

void TMainForm::ActionViewConst12Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(0.125);
}

void TMainForm::ActionViewConst25Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(0.25);
}

void TMainForm::ActionViewConst33Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(1.0 / 3.0);
}

void TMainForm::ActionViewConst50Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(0.5);
}

void TMainForm::ActionViewConst66Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(2.0 / 3.0);
}

void TMainForm::ActionViewConst150Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(1.5);
}

void TMainForm::ActionViewConst200Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(2.0);
}

void TMainForm::ActionViewConst300Execute(QObject* /*sender*/) {
  if (DocumentWindow* child = AC()) child->Zoom(3.0);
}

void TMainForm::ActionViewOpenFitExecute(QObject* /*sender*/) {
  MangaSystem.fitZoom = InvertMark(*this, "ViewOpenFitItem");
}

void TMainForm::ActionViewLeftExecute(QObject* /*sender*/) {
  SetView(3);
}

void TMainForm::ActionViewFlipInitExecute(QObject* /*sender*/) {
  SetView(2);
}

void TMainForm::ActionViewRightExecute(QObject* /*sender*/) {
  SetView(4);
}

void TMainForm::ActionViewFlipExecute(QObject* /*sender*/) {
  SetView(0);
}

void TMainForm::ActionViewRulerExecute(QObject* /*sender*/) {
  // The mark and the setting are inverted each on its own: they may disagree
  // until the View menu next drops down.
  InvertMark(*this, "ViewRulerItem");
  MangaSystem.rulerShow = !MangaSystem.rulerShow;
  // Every window draws the rulers from this one setting, the ones beside
  // the active window too.
  RedrawDocuments();
}

void TMainForm::ActionViewGridExecute(QObject* /*sender*/) {
  MangaSystem.grid.visible = InvertMark(*this, "ViewGridItem");
  RedrawDocuments();
}

void TMainForm::ActionViewPixelGridExecute(QObject* /*sender*/) {
  MangaSystem.gridZoomEnabled = InvertMark(*this, "ViewPixelGridItem");
  RedrawDocuments();
}


void TMainForm::ActionViewBrushSizeExecute(QObject* /*sender*/) {
  // The mark is set by the View menu's drop-down.
  MangaSystem.brushSizeShow = !MangaSystem.brushSizeShow;
}

void TMainForm::ActionViewLayerPreviewExecute(QObject* /*sender*/) {
  MangaSystem.layerPreview = InvertMark(*this, "ViewLayerPreviewItem");
}

void TMainForm::ActionViewTransBGExecute(QObject* /*sender*/) {
  DoTransBG();
}

void TMainForm::ActionViewBGColorExecute(QObject* /*sender*/) {
  DoBGColor();
}

void TMainForm::ActionViewOnionExecute(QObject* /*sender*/) {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine) return;
  neet::CWaitCursorScope wait;
  engine->Animation().SetOn(!engine->Animation().On());
  // Making the active layer active again brings the shown frame along.
  engine->SetActive(engine->ActiveIndex());
  if (neet::CMangaView* view = child->View()) view->DisposeScrollCache();
  FormUpdate(0x120);
}

void TMainForm::ActionViewMTExecute(QObject* /*sender*/) {
  MangaSystem.multiThread = InvertMark(*this, "ViewMultiThreadItem");
}

void TMainForm::ActionSnapOffExecute(QObject* /*sender*/) {
  neet::CMangaAlign& align = *SharedAlign();
  // With a document, a snap guide being built ends with the snap.
  if (AC()) align.editing = false;
  align.SetBrush(neet::alignBrushNone);
  UpdateSnapBar();
  align.SetShape(neet::alignShapeNone);
  UpdateSnapBar();
}

void TMainForm::ActionSnapBrushParaExecute(QObject* /*sender*/) {
  DoSnapBrush(1);
}

void TMainForm::ActionSnapBrushXYExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 2);
}

void TMainForm::ActionSnapBrushVanishExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 3);
}

void TMainForm::ActionSnapBrushRadialExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 4);
}

void TMainForm::ActionSnapBrushCircleExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 5);
}

void TMainForm::ActionSnapBrushCurveExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 6);
}

void TMainForm::ActionSnapBrush3DExecute(QObject* /*sender*/) {
  ChooseBrushSnap(*this, 7);
}

void TMainForm::ActionSnapShapeGridExecute(QObject* /*sender*/) {
  SharedAlign()->SetShape(neet::alignShapeGrid);
  UpdateSnapBar();
}

void TMainForm::ActionSnapShapeCmExecute(QObject* /*sender*/) {
  SharedAlign()->SetShape(neet::alignShapeCm);
  UpdateSnapBar();
}

void TMainForm::ActionSnapShapeMmExecute(QObject* /*sender*/) {
  SharedAlign()->SetShape(neet::alignShapeMm);
  UpdateSnapBar();
}

void TMainForm::ActionSnapDrawExecute(QObject* /*sender*/) {
  DrawCurveSnap(*this, false);
}

void TMainForm::ActionSnapDrawIriExecute(QObject* /*sender*/) {
  DrawCurveSnap(*this, true);
}

void TMainForm::ActionSnapSaveExecute(QObject* /*sender*/) {
  SaveSnap();
}

void TMainForm::ActionColorInitExecute(QObject* /*sender*/) {
  DoColor(0);
}

void TMainForm::ActionColorSwapExecute(QObject* /*sender*/) {
  DoColor(1);
}

void TMainForm::ActionColorForeBgExecute(QObject* /*sender*/) {
  DoColor(2);
}

void TMainForm::ActionColorTransExecute(QObject* /*sender*/) {
  DoColor(3);
}

void TMainForm::ActionColorToggleExecute(QObject* /*sender*/) {
  DoColor(4);
}

void TMainForm::ActionColorBarExecute(QObject* /*sender*/) {
  ChoosePicker(*this, 0);
}

void TMainForm::ActionColorWheelExecute(QObject* /*sender*/) {
  ChoosePicker(*this, 1);
}

void TMainForm::ActionColorLockPaletteExecute(QObject* /*sender*/) {
  if (FormPalette) FormPalette->Grid().SetLocked(!FormPalette->Grid().Locked());
}

namespace {

// The Tool menu: the tool of the row that names this action, chosen as a
// click on the tool window chooses it.
void ChooseToolOf(const char* action) {
  if (!FormToolbar) return;
  for (int i = 0; i < tool_table::kToolCount; ++i) {
    if (std::strcmp(tool_table::Row(i).action, action) == 0) {
      FormToolbar->SetActiveTool(i, false);
      return;
    }
  }
}

}  // namespace

void TMainForm::ActionToolBrushExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolBrush"); }

void TMainForm::ActionToolEraserExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolEraser"); }

void TMainForm::ActionToolDotExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolDot"); }

void TMainForm::ActionToolStampExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolStamp"); }

void TMainForm::ActionToolFillRectExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolFillRect"); }

void TMainForm::ActionToolFillEllipseExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolFillEllipse"); }

void TMainForm::ActionToolFillPolygonExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolFillPolygon"); }

void TMainForm::ActionToolLineExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolLine"); }

void TMainForm::ActionToolFrameExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolFrame"); }

void TMainForm::ActionToolFrameRectExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolFrameRect"); }

void TMainForm::ActionToolObjectExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolObject"); }

void TMainForm::ActionToolDivideExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolDivide"); }

void TMainForm::ActionToolBucketExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolBucket"); }

void TMainForm::ActionToolGradExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolGrad"); }

void TMainForm::ActionToolTextExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolText"); }

void TMainForm::ActionToolMoveExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolMove"); }

void TMainForm::ActionToolSelectRectExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectRect"); }

void TMainForm::ActionToolSelectEllipseExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectEllipse"); }

void TMainForm::ActionToolSelectPolygonExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectPolygon"); }

void TMainForm::ActionToolSelectLassoExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectLasso"); }

void TMainForm::ActionToolSelectMagicExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectMagic"); }

void TMainForm::ActionToolSelectPenExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSelectPen"); }

void TMainForm::ActionToolSpoitExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolSpoit"); }

void TMainForm::ActionToolRulerExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolRuler"); }

void TMainForm::ActionToolHandMoveExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolHandMove"); }

void TMainForm::ActionToolHandRotExecute(QObject* /*sender*/) { ChooseToolOf("ActionToolHandRot"); }

namespace {

// The Window menu's eight items: the window's visibility inverted and
// remembered as its shown flag (what it saves as "Visible"); refresh brings
// a window that was hidden up to date with the document.
void ToggleToolWindow(platform::ToolWindow* window, void (*refresh)() = nullptr) {
  if (!window) return;
  if (window->isVisible()) {
    window->hide();
    window->SetShown(false);
    return;
  }
  window->ShowTool();
  if (refresh) refresh();
}

}  // namespace

void TMainForm::ActionWindowNaviExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormNavi, [] { FormNavi->FormResize(); });
}

void TMainForm::ActionWindowLayerExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormLayer, [] {
    FormLayer->UpdateControl();
    FormLayer->FormResize();
  });
}

void TMainForm::ActionWindowLayerInfoExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormObject, [] {
    FormObject->UpdateControl();
    FormObject->FormResize();
  });
}

void TMainForm::ActionWindowBrushExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormBrush, [] {
    FormBrush->UpdateControl();
    FormBrush->FormResize();
  });
}

void TMainForm::ActionWindowBrushControlExecute(QObject* /*sender*/) { ToggleToolWindow(FormBrushControl); }

void TMainForm::ActionWindowColorExecute(QObject* /*sender*/) { ToggleToolWindow(FormColor); }

void TMainForm::ActionWindowPaletteExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormPalette, [] { FormPalette->UpdateControl(); });
}

void TMainForm::ActionWindowUndoExecute(QObject* /*sender*/) {
  ToggleToolWindow(FormUndo, [] { FormUndo->UpdateControl(); });
}

void TMainForm::ActionWindowTabExecute(QObject* /*sender*/) { ChangeTabState(); }


void TMainForm::ActionHelpDevBenchExecute(QObject* /*sender*/) {
  if (FormDevBench) FormDevBench->ShowModal();
}

void TMainForm::ActionHelpDevTestExecute(QObject* /*sender*/) {
  if (FormDevTest) FormDevTest->ShowModal();
}

void TMainForm::ActionHelpDebugExecute(QObject* /*sender*/) {
  if (!FormDebugLog) return;
  FormDebugLog->Toggle();
  if (QAction* item = MenuItem("HelpDebugViewItem")) item->setChecked(FormDebugLog->Shown());
}

void TMainForm::ActionHelpFolderExecute(QObject* /*sender*/) {
  OpenSettingsFolder();
}

void TMainForm::ActionLayerAdd1Execute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->AddLayer1();
}

void TMainForm::ActionLayerAdd8Execute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->AddLayer8();
}

void TMainForm::ActionLayerAdd32Execute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->AddLayer32();
}

void TMainForm::ActionLayerAddVectorExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->AddLayerVector();
}

void TMainForm::ActionLayerAddFolderExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->AddLayerFolder();
}

void TMainForm::ActionLayerProtectAlphaExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnProtectAlpha(false);
}

void TMainForm::ActionLayerClippingExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnClipping(false);
}

void TMainForm::ActionLayerLockExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnLock(false);
}

void TMainForm::ActionLayerDupExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnDuplicate();
}

void TMainForm::ActionLayerRasterExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnRasterize();
}

void TMainForm::ActionLayerMaskExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnMask();
}

void TMainForm::ActionLayerMaskInvExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnMaskInv();
}

void TMainForm::ActionLayerPropExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnProp();
}

void TMainForm::ActionLayerMergeDownExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnMergeDown();
}

void TMainForm::ActionLayerMergeFolderExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnMergeFolder();
}

void TMainForm::ActionLayerFore2LayerExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnFore2Layer();
}

void TMainForm::ActionLayerLayer2ForeExecute(QObject* /*sender*/) {
  if (FormLayer) FormLayer->OnLayer2Fore();
}

void TMainForm::ActionBrushPrevExecute(QObject* /*sender*/) {
  if (FormBrush) FormBrush->OnPrevBrush();
}

void TMainForm::ActionBrushNextExecute(QObject* /*sender*/) {
  if (FormBrush) FormBrush->OnNextBrush();
}

void TMainForm::ActionBrushLargeExecute(QObject* /*sender*/) {
  if (FormBrush) FormBrush->OnLargeSize();
}

void TMainForm::ActionBrushSmallExecute(QObject* /*sender*/) {
  if (FormBrush) FormBrush->OnSmallSize();
}
