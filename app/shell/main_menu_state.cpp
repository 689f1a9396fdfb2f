// The drop-down handlers of the ten top menus and the refresh that ends
// most commands. Each handler first puts its items into a neutral state,
// then applies its rules from the active document, the tool and the
// windows. The state is a snapshot for the open drop-down: when the menu
// closes every item is enabled again, so a greyed item never outlives the
// drop-down that greyed it (the actions, which keys run, are never
// disabled at all).
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
// Qt after this line.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <functional>

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/dev/form_debug_log.h"
#include "app/objects/form_object.h"
#include "app/project/qt/project_form.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/command_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/shell/mdi_child.h"
#include "app/shell/menu_captions.h"
#include "app/shell/export_rules.h"
#include "app/shell/open_file_types.h"
#include "app/shell/progress_form.h"
#include "app/shell/snap_storable.h"
#include "app/shell/view_marks.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "platform/qt/action_list.h"

namespace {

// NStr turns these ids into captions. The first two are the alternate texts of WindowTabItem,
// chosen by WindowsShown; the last two are those of SelectTransformItem, chosen by whether a free
// transform is pending.
constexpr int kMainStrHideWindows = 4;
constexpr int kMainStrRestoreWindows = 5;
constexpr int kMainStrTransformSelected = 26;
constexpr int kMainStrApplyTransformItem = 27;

// Each count bounds two loops, the one that connects the clicks and the one that fills the
// captions, so names run from 0 to the count less one in both. The filling loops use the looked-up
// item without a null test: raise a count only together with the items of those names in the bar.
constexpr int kRecentFileItems = 16;
constexpr int kRecentFolderItems = 8;
constexpr int kSnapItems = 10;
constexpr int kChildItems = 5;

// Setting the state of items by name; a missing item is skipped.
class Items {
 public:
  // Keeps only a reference to the form and looks the name up at every call, so a handler makes one
  // on its stack and needs no setup.
  explicit Items(const TMainForm& form) : form_(form) {}
  // The raw lookup, which can be null. Callers that use it directly either test the result or rely
  // on the item being in the bar.
  QAction* operator()(const QString& name) const { return form_.MenuItem(name); }
  void Enable(const QString& name, bool on) const {
    if (QAction* item = form_.MenuItem(name)) item->setEnabled(on);
  }
  // QAction::setChecked emits toggled but not triggered, so bringing a mark up to date does not
  // count as a click on the item.
  void Check(const QString& name, bool on) const {
    if (QAction* item = form_.MenuItem(name)) item->setChecked(on);
  }
  void Show(const QString& name, bool on) const {
    if (QAction* item = form_.MenuItem(name)) item->setVisible(on);
  }
  void Enable(std::initializer_list<const char*> names, bool on) const {
    for (const char* name : names) Enable(QString::fromLatin1(name), on);
  }

 private:
  const TMainForm& form_;
};

// Null both when no window is active and when the active document window is not a TMDIChild.
TMDIChild* ActiveChild(const TMainForm& form) { return dynamic_cast<TMDIChild*>(form.AC()); }

bool TransformPending(TMDIChild* child) { return child && child->TransformPending(); }

// A document window is active, no long operation shows its progress and no
// free transform is pending.
bool Ready(const TMainForm& form) {
  // A true result promises that AC() and its Engine() are not null, and the File, Edit and Filter
  // handlers dereference them on the strength of it.
  TMDIChild* child = ActiveChild(form);
  if (!child || !child->Engine()) return false;
  if (FormProgress && FormProgress->isVisible()) return false;
  return !TransformPending(child);
}

bool IsBitmap(const neet::CMangaLayer* layer) { return layer && layer->TypeBitmap(); }

// The filter items of the Filter menu in number order (1..19), with the
// layer kinds they accept: colour, grey, one-bit.
struct FilterRule {
  // A filter's number is not stored: it is the row's position plus one.
  const char* item;
  bool colour;
  bool grey;
  bool mono;
};
// The row order is part of the data. LastFilter and the loop in FilterItemClick index the table
// with the number less one, so LastFilter 10 means row 9, FilterBlurGaussItem. Moving a row would
// make the retry item name and test another filter.
constexpr FilterRule kFilterRules[] = {
    {"FilterColorLevelItem", true, true, false},     {"FilterColorTonecurveItem", true, true, false},
    {"FilterColorChannelItem", true, false, false},  {"FilterColorARGBItem", true, false, false},
    {"FilterColorHSVItem", true, false, false},      {"FilterColorBalanceItem", true, false, false},
    {"FilterColorMonoYItem", true, false, false},    {"FilterColorMonoRGBItem", true, false, false},
    {"FilterColorPosterItem", true, true, false},    {"FilterBlurGaussItem", true, true, false},
    {"FilterBlurMotionItem", true, true, false},     {"FilterBlurRadialItem", true, true, false},
    {"FilterPixelMosaicItem", true, true, false},    {"FilterPixelNoiseItem", true, true, true},
    {"FilterDrawConcentItem", true, true, true},     {"FilterDrawRyusenItem", true, true, true},
    {"FilterDrawUniItem", true, true, true},         {"FilterDrawCloudItem", true, true, false},
    {"FilterDrawSandItem", true, true, false},
};
// Row 3 of the table, FilterColorARGBItem, which has a further condition beyond the layer kind.
constexpr int kArgbFilter = 4;

// Every item of the menu and its submenus enabled or greyed.
void EnableAll(QMenu* menu, bool enabled) {
  // An item that opens a submenu is set itself and then its contents are, to any depth, so the
  // numbered items inside submenus are covered too.
  for (QAction* item : menu->actions()) {
    item->setEnabled(enabled);
    if (item->menu()) EnableAll(item->menu(), enabled);
  }
}

}  // namespace

void MainMenu::ConnectClick(QAction* item, std::function<void()> run) {
  // Item() gives null for a name the bar does not have; the click is then simply not connected.
  if (!item) return;
  // As for the actions: a running operation's progress window lets clicks
  // through, and no command starts inside another.
  platform::ConnectMenuItem(item, [run = std::move(run)] {
    if (!neet::InLongOperation()) run();
  });
}

void MainMenu::ConnectDropDowns(TMainForm& form) {
  for (QMenu* top : top_) {
    // Only the enabled state is reset here. Captions, check marks and visibility stay as the
    // handler left them until the next opening, so each handler has to set those both ways.
    QObject::connect(top, &QMenu::aboutToHide, top, [top] { EnableAll(top, true); });
    // After the drop-down handler: while an operation runs, nothing in the
    // menu would act, and the menu shows it.
    QObject::connect(top, &QMenu::aboutToShow, top, [top] {
      // Qt runs the slots of a signal in the order of their connection, so the drop-down handlers
      // must be connected to aboutToShow before this function runs. Connected later, they would
      // enable items again after this greying.
      if (neet::InLongOperation()) EnableAll(top, false);
    });
  }
  // The callbacks below hold the form by reference, so it must outlive the menus, and the index by
  // value, because the loop variable is gone by the time of a click.
  auto connect = [this](const QString& name, std::function<void()> run) { ConnectClick(Item(name), std::move(run)); };
  for (int i = 0; i < kRecentFileItems; ++i)
    connect(QStringLiteral("ReOpenItem%1").arg(i), [&form, i] { form.OpenMRUFile(i); });
  // One index serves two items: the same remembered folder is offered for opening from and for
  // saving into.
  for (int i = 0; i < kRecentFolderItems; ++i) {
    connect(QStringLiteral("ReOpenFolder%1").arg(i), [&form, i] { form.OpenMRUFolder(i); });
    connect(QStringLiteral("ReSaveFolder%1").arg(i), [&form, i] { form.SaveMRUFolder(i); });
  }
  for (int i = 0; i < kChildItems; ++i)
    connect(QStringLiteral("MDIChildItem%1").arg(i), [&form, i] { form.MDIChildItemClick(i); });
  for (int i = 0; i < kSnapItems; ++i)
    connect(QStringLiteral("Snap%1Item").arg(i), [&form, i] { form.LoadSnap(i); });
}

// The hook and the two tool windows come before the test for a document, so they are also
// refreshed when no document is active, for instance after the last one closed. Only the key state
// and the view need a child.
void TMainForm::AfterSelectMenu() {
  if (OnAfterSelectMenu) OnAfterSelectMenu();
  if (FormUndo) FormUndo->UpdateControl();
  if (FormNavi) FormNavi->UpdateControl();
  DocumentWindow* child = AC();
  if (!child) return;
  // Keys pressed while the menu had the focus never reached the hub with
  // their releases.
  if (neet::CMangaEvent* hub = child->Hub()) hub->ClearKeyState(child->Handle());
  child->UpdateView();
}

void TMainForm::FileItemClick() {
  const Items items(*this);
  items.Enable({"FileSaveItem", "FileSaveAsItem", "FileSaveAsFolderItem", "FileCloseItem", "FileRasterNewItem",
                "FileRasterClipItem", "FileSerialItem", "FilePrintItem"},
               false);
  items.Enable({"FileTabletItem", "FileRasterItem"}, true);

  // The project window always exists; a new project is offered while it
  // shows none.
  items.Enable("FileNewProjectItem", !FormProject || !FormProject->isVisible());
  // Depends on the clipboard alone, so it stands outside the Ready block and is offered without a
  // document.
  items.Enable("FileNewClipItem", neet::ClipboardIsImage());
  items.Check("FileTabletMode0Item", MainConfig.tabletMode == 0);
  items.Check("FileTabletMode1Item", MainConfig.tabletMode == 1);

  if (Ready(*this)) {
    neet::CMangaEngine& engine = *AC()->Engine();
    const std::wstring ext = neet::LowerFileExt(engine.Title());
    // A document still under the default title passes before its extension matters; any other
    // title needs an extension that IsSavableExt accepts. The extension is lowered first, so the
    // case of the file name makes no difference.
    items.Enable("FileSaveItem", engine.Title() == neet::CMangaCore::kDefaultTitle || export_rules::IsSavableExt(ext));
    items.Enable({"FileSaveAsItem", "FileRasterNewItem", "FileRasterClipItem", "FilePrintItem", "FileCloseItem"},
                 true);
    items.Enable("FileSerialItem", engine.Animation().On());
    // The ReSaveFolder items are filled below from the same list, so without a remembered folder
    // there would be nothing to choose.
    items.Enable("FileSaveAsFolderItem", MRUFolders.Count() > 0);
  }

  items.Enable("FileRecentFileItem", MRUFiles.Count() > 0);
  // With three remembered files, items 0 to 2 get a caption and are shown, while 3 to 15 are
  // hidden and keep whatever text they had. The caption is rewritten at each opening because the
  // list's order and content can change in between.
  for (int i = 0; i < kRecentFileItems; ++i) {
    const QString name = QStringLiteral("ReOpenItem%1").arg(i);
    const bool used = i < MRUFiles.Count();
    if (used) items(name)->setText(RecentFilePrefix(i) + MenuPathText(MRUFiles.Entry(i)));
    items.Show(name, used);
  }
  items.Enable("FileRecentFolderItem", MRUFolders.Count() > 0);
  for (int i = 0; i < kRecentFolderItems; ++i) {
    const bool used = i < MRUFolders.Count();
    // The empty string is a filler for unused entries and is never set on an item: those are only
    // hidden.
    const QString caption = used ? RecentFolderPrefix(i) + MenuPathText(MRUFolders.Entry(i)) : QString();
    for (const QString& name : {QStringLiteral("ReOpenFolder%1").arg(i), QStringLiteral("ReSaveFolder%1").arg(i)}) {
      if (used) items(name)->setText(caption);
      items.Show(name, used);
    }
  }
}

void TMainForm::EditItemClick() {
  const Items items(*this);
  items.Enable({"EditUndoItem", "EditRedoItem", "EditCopyItem", "EditCopyCombinedItem", "EditCutItem",
                "EditPasteItem", "EditCropItem", "EditLayerMergeItem", "EditDraftDeleteItem", "EditFillItem",
                "EditFillPatternItem", "EditClearItem", "EditResizeItem", "EditResampleItem", "EditRotateItem"},
               false);
  // Everything was greyed above, so leaving here keeps the whole list grey, also while a free
  // transform is pending.
  if (!Ready(*this)) return;
  TMDIChild* child = ActiveChild(*this);
  neet::CMangaEngine& engine = *child->Engine();
  const neet::CMangaLayer* layer = engine.ActiveLayer();
  // The active layer can be null. This flag, the lock and textOrFolder are then all false, and the
  // rules below take their non-vector branch.
  const bool vector = layer && layer->Type() == neet::layerTypeVector;
  // A folder's lock holds its members as their own lock would.
  const bool locked = layer && engine.LayerLocked(engine.ActiveIndex());
  // The test of the layer kind comes first, so VectorWithoutObjects is asked only about an
  // existing vector layer.
  const bool hasObjects = vector && !VectorWithoutObjects(layer);
  const bool textOrFolder = layer && (layer->Type() == neet::layerTypeText || layer->Type() == neet::layerTypeFolder);
  // Only pictures and copied objects are pasted: other text, XML included,
  // would be offered only to be refused.
  const bool clipboardData = neet::ClipboardIsImage();

  items.Enable("EditUndoItem", child->CanUndo());
  items.Enable("EditRedoItem", child->CanRedo());
  items.Enable({"EditCopyItem", "EditCopyCombinedItem", "EditClearItem"}, vector ? hasObjects : true);
  items.Enable("EditCutItem", vector ? hasObjects : SelectionNotEmpty(engine) && !locked && !textOrFolder);
  // Objects copied in the object window paste onto a vector layer too.
  const bool vectorData = vector && FormObject && FormObject->ClipboardIsVector();
  // Copied objects count only on a vector layer: vectorData is false on any other, so there a
  // clipboard without a picture leaves the item grey. A vector layer takes either kind, provided
  // it is not locked.
  items.Enable("EditPasteItem", vector ? (clipboardData || vectorData) && !locked : clipboardData);
  // Pattern fill pastes the brush palette's chosen pattern into pixels: a
  // layer without pixels of its own, or a locked one, takes none.
  items.Enable("EditFillPatternItem",
               FormBrush && FormBrush->PatternChosen() && !locked && !vector && !textOrFolder);
  items.Enable("EditFillItem", IsBitmap(layer) && !locked);
  items.Enable("EditLayerMergeItem", LayersCombinable(engine));
  items.Enable("EditDraftDeleteItem", neet::CanDraftDelete(child->Hub()));
  items.Enable("EditCropItem", SelectionNotEmpty(engine));
  items.Enable({"EditResizeItem", "EditResampleItem", "EditRotateItem"}, true);
}

void TMainForm::SelectItemClick() {
  const Items items(*this);
  items.Enable({"SelectAllItem", "SelectClearItem", "SelectInverseItem", "SelectExpandItem", "SelectContractItem",
                "SelectGaussItem", "SelectRectItem", "SelectConvertItem", "SelectConvertAddItem", "SelectForeItem",
                "SelectTransformItem", "SelectBorderItem"},
               false);
  // Two independent bits of one mask, so both, one or neither may be checked. They are set before
  // the test for a document and therefore show the setting without one too.
  const uint32_t display = MangaSystem.selectDisplay;
  if (platform::TAction* ants = Action("ActionSelectAnts")) ants->SetChecked(display & neet::CMangaSystem::kSelectAnts);
  if (platform::TAction* colour = Action("ActionSelectColor"))
    colour->SetChecked(display & neet::CMangaSystem::kSelectColor);
  // The plain caption is put back at every opening: closing the menu only enables items, so the
  // apply caption from an earlier pending transform would otherwise stay.
  QAction* transform = items("SelectTransformItem");
  if (transform) platform::SetItemCaption(transform, NStr(kMainStrTransformSelected));

  // Ready() cannot be used here, because it is false while a transform is pending, and that is the
  // very state in which this menu must offer to apply it.
  TMDIChild* child = ActiveChild(*this);
  if (!child || !child->Engine()) return;
  // While a transform is pending, applying it is the only one of the items greyed above that is
  // enabled again; the return skips the rules for the rest.
  if (TransformPending(child)) {
    if (transform) {
      platform::SetItemCaption(transform, NStr(kMainStrApplyTransformItem));
      transform->setEnabled(true);
    }
    return;
  }
  neet::CMangaEngine& engine = *child->Engine();
  const bool selected = SelectionNotEmpty(engine);
  items.Enable({"SelectAllItem", "SelectForeItem"}, true);
  items.Enable({"SelectClearItem", "SelectInverseItem", "SelectExpandItem", "SelectContractItem", "SelectGaussItem"},
               selected);
  items.Enable("SelectBorderItem", SelectionBorderDrawable(engine));
  items.Enable("SelectTransformItem", engine.CanTransformLayer());
  items.Enable({"SelectConvertItem", "SelectConvertAddItem"}, engine.CanLayerToSelect());
  items.Enable("SelectRectItem", SelectionRectizable(engine));
}

void TMainForm::FilterItemClick() {
  const Items items(*this);
  items.Enable({"FilterColorItem", "FilterBlurItem", "FilterPixelItem", "FilterDrawItem"}, true);
  items.Enable("FilterRetryItem", false);
  for (const FilterRule& rule : kFilterRules) items.Enable(QString::fromLatin1(rule.item), false);

  // When the form is not ready both pointers are null and the loop is skipped, so all filters stay
  // grey. A layer that is not null implies an engine that is not null, which the next test relies
  // on.
  const neet::CMangaEngine* engine = Ready(*this) ? AC()->Engine() : nullptr;
  const neet::CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  if (layer && !engine->LayerLocked(engine->ActiveIndex())) {
    const bool outlineEmpty = [&] {
      // No selection object and a selection without outline edges both count as empty. On a
      // layerType32 layer with an outline, filter 4 is greyed while its neighbours 3 and 5 stay
      // on.
      const neet::CMangaSelect* select = AC()->Engine()->ActiveSelect();
      return !select || select->Ants().edges.empty();
    }();
    for (int number = 1; number <= 19; ++number) {
      const FilterRule& rule = kFilterRules[number - 1];
      bool on = false;
      // Picks the table column for the layer's type; vector, text and folder layers fall to the
      // default and get no filter. A layerType1 layer, for example, is left with four: noise,
      // Concent, Ryusen and Uni.
      switch (layer->Type()) {
        case neet::layerType32: on = rule.colour && (number != kArgbFilter || outlineEmpty); break;
        case neet::layerType8: on = rule.grey; break;
        case neet::layerType1: on = rule.mono; break;
        default: break;
      }
      items.Enable(QString::fromLatin1(rule.item), on);
    }
  }
  // Must follow the loop, because the retry item copies the enabled state that the last filter's
  // own item has just received.
  QAction* retry = items("FilterRetryItem");
  if (!retry) return;
  // Before any filter ran the item keeps the caption it has: the action's
  // is the layout's Japanese, which would undo the item's translation.
  if (LastFilter >= 1 && LastFilter <= 19) {
    QAction* last = items(QString::fromLatin1(kFilterRules[LastFilter - 1].item));
    retry->setEnabled(last && last->isEnabled());
    // The part of the text after a tab is the shortcut, which belongs to the other item:
    // "Blur\tCtrl+B" is cut to "Blur" before the rest of the caption is made.
    if (last) platform::SetItemCaption(retry, RemoveKakko(last->text().section(QLatin1Char('\t'), 0, 0)));
  }
}

// Reads only the settings, so it works without a document. It lies outside the unnamed namespace
// and can be called from other files to bring the marks up to date.
void CheckViewSwitches(TMainForm& form) {
  const Items items(form);
  const neet::CMangaSystem& system = form.System();
  items.Check("ViewOpenFitItem", system.fitZoom);
  items.Check("ViewRulerItem", system.rulerShow);
  items.Check("ViewGridItem", system.grid.visible);
  items.Check("ViewPixelGridItem", system.gridZoomEnabled);
  items.Check("ViewBrushSizeItem", system.brushSizeShow);
  items.Check("ViewLayerPreviewItem", system.layerPreview);
  items.Check("ViewMultiThreadItem", system.multiThread);
}

void TMainForm::ViewItemClick() {
  const Items items(*this);
  items.Enable({"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem", "ViewLeftItem",
                "ViewAllEndItem", "ViewRightItem", "ViewMirrorItem", "ViewCheckerItem", "ViewBGColorItem",
                "ViewOnionItem"},
               false);
  items.Check("ViewCheckerItem", false);
  CheckViewSwitches(*this);
  // Tests for a window and an engine instead of calling Ready(), so a pending free transform does
  // not grey the view commands.
  DocumentWindow* child = AC();
  if (child && child->Engine()) {
    neet::CMangaEngine& engine = *child->Engine();
    // A child that has an engine is expected to have a view with its info as well; neither pointer
    // is tested.
    const neet::CMangaViewInfo& info = *child->View()->info;
    items.Enable({"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem", "ViewMirrorItem",
                  "ViewCheckerItem", "ViewLeftItem", "ViewRightItem", "ViewOnionItem"},
                 true);
    items.Check("ViewMirrorItem", info.UseMirror());
    items.Enable("ViewAllEndItem", info.UseRM());
    items.Check("ViewCheckerItem", engine.CheckerBG());
    items.Check("ViewOnionItem", engine.Animation().On());
    items.Enable("ViewBGColorItem", !engine.CheckerBG());
  }
  // This drop-down runs the refresh on opening, with or without a document, so the tool windows
  // and the view are updated before any command is chosen.
  AfterSelectMenu();
}

void TMainForm::SnapItemClick() {
  const Items items(*this);
  const neet::CMangaAlign& align = *SharedAlign();
  const int brush = align.Brush();
  const int shape = align.Shape();
  const neet::CMangaTool& tool = neet::MangaTool();
  const char* brushItems[] = {"SnapBrushParaItem",   "SnapBrushXyItem",    "SnapBrushVanishItem", "SnapBrushRadialItem",
                              "SnapBrushCircleItem", "SnapBrushCurveItem", "SnapBrush3DItem"};
  // The snap kind is 0 for off and otherwise the position in the list plus one, so the order of
  // the names matters. Kind 6 checks SnapBrushCurveItem, the same 6 that the curve test below
  // compares with.
  for (int i = 0; i < 7; ++i) items.Check(QString::fromLatin1(brushItems[i]), brush == i + 1);
  const bool brushOn = tool.IsBrush() || MangaSystem.quickMask;
  items.Enable("SnapBrushItem", brushOn);
  const char* shapeItems[] = {"SnapShapeGridItem", "SnapShapeCmItem", "SnapShapeMmItem"};
  for (int i = 0; i < 3; ++i) items.Check(QString::fromLatin1(shapeItems[i]), shape == i + 1);
  // Quick mask counts as a brush whatever the tool is: with a selection tool and quick mask on,
  // brush snapping is offered and shape snapping is not.
  const bool shapeOn = (tool.IsSelect() || tool.IsFill()) && !MangaSystem.quickMask;
  items.Enable("SnapShapeItem", shapeOn);
  // Only the group that applies to the current tool decides. With a brush and brush kind 0 the
  // item is checked even if a shape kind is set; when neither group applies it is unchecked.
  items.Check("SnapOffItem", (shapeOn && shape == 0) || (brushOn && brush == 0));

  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  // An engine is required because the presets are kept in the document, in Snaps().
  const bool canAdd = SnapStorable(align) && engine;
  items.Enable("SnapAddItem", canAdd);
  // The curve is drawn as a stroke, which a hidden or locked layer refuses
  // (itself or by a folder above it), as does one whose pixels a pending
  // free transform holds.
  const neet::CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  // The -1 never reaches the engine: without one the layer is null, IsBitmap fails first and the
  // rest of the condition is not evaluated.
  const int active = engine ? engine->ActiveIndex() : -1;
  const bool drawable = IsBitmap(layer) && engine->LayerVisible(active) && !engine->LayerLocked(active) &&
                        !TransformPending(ActiveChild(*this));
  // Builds on canAdd, so drawing also needs a document and a storable snap, and then a curve of at
  // least three points on a layer that takes a stroke.
  const bool curve = canAdd && brush == 6 && align.curve.size() >= 3 && drawable;
  items.Enable("SnapDrawItem", curve);
  items.Enable("SnapDrawIriItem", curve && !align.ellipse);
  for (int i = 0; i < kSnapItems; ++i) {
    const QString name = QStringLiteral("Snap%1Item").arg(i);
    // The list ends at the tenth preset; any further ones in the document get no item. Without an
    // engine all ten are hidden.
    const bool used = engine && i < static_cast<int>(engine->Snaps().size());
    if (used) {
      const neet::CSnapData& snap = engine->Snaps()[size_t(i)];
      items(name)->setText(SnapPresetCaption(i, snap.kind, snap.name));
    }
    items.Show(name, used);
  }
}

void TMainForm::ColorItemClick() {
  const Items items(*this);
  items.Enable({"ColorForeBgItem", "ColorTransItem", "ColorToggleItem", "ColorLockPaletteItem"}, true);
  // Without MangaControl this is false, so the plain colour item is the one checked. The two marks
  // below come from one flag and are always opposite.
  const bool transparent = MangaControl && MangaControl->transparent;
  items.Check("ColorForeBgItem", !transparent);
  items.Check("ColorTransItem", transparent);
  // Bar and wheel are two values of the same Type, so at most one is checked, and neither is when
  // the colour window does not exist.
  items.Check("ColorBarItem", FormColor && FormColor->Type == 0);
  items.Check("ColorWheelItem", FormColor && FormColor->Type == 1);
  items.Check("ColorLockPaletteItem", FormPalette && FormPalette->Grid().Locked());
}

void TMainForm::ToolItemClick() {
  const Items items(*this);
  items.Enable({"ToolBrushGroupItem", "ToolShapeGroupItem", "ToolSelectGroupItem"}, true);
  using Test = bool (neet::CMangaTool::*)() const;
  // Pairs an item with the CMangaTool question that decides its mark. A new tool item needs only a
  // new row here to have its mark kept up to date.
  struct Rule {
    const char* item;
    Test test;
  };
  static const Rule kRules[] = {
      {"ToolBrushItem", &neet::CMangaTool::IsBrushBrush},
      {"ToolEraserItem", &neet::CMangaTool::IsBrushErase},
      {"ToolDotItem", &neet::CMangaTool::IsBrushDot},
      {"ToolStampItem", &neet::CMangaTool::IsBrushStamp},
      {"ToolFillRectItem", &neet::CMangaTool::IsFillRect},
      {"ToolFillEllipseItem", &neet::CMangaTool::IsFillEllipse},
      {"ToolFillPolygonItem", &neet::CMangaTool::IsFillPolygon},
      {"ToolFillLineItem", &neet::CMangaTool::IsFillLine},
      {"ToolFrameItem", &neet::CMangaTool::IsFillFrame},
      {"ToolFrameRectItem", &neet::CMangaTool::IsFillFrameRect},
      {"ToolObjectItem", &neet::CMangaTool::IsPath},
      {"ToolDivideItem", &neet::CMangaTool::IsDiv},
      {"ToolBucketItem", &neet::CMangaTool::IsFillBucket},
      {"ToolGradItem", &neet::CMangaTool::IsGrad},
      {"ToolTextItem", &neet::CMangaTool::IsText},
      {"ToolMoveItem", &neet::CMangaTool::IsMove},
      {"ToolSelectRectItem", &neet::CMangaTool::IsSelectRect},
      {"ToolSelectEllipseItem", &neet::CMangaTool::IsSelectEllipse},
      {"ToolSelectPolygonItem", &neet::CMangaTool::IsSelectPolygon},
      {"ToolSelectLassoItem", &neet::CMangaTool::IsSelectRope},
      {"ToolSelectMagicItem", &neet::CMangaTool::IsSelectWand},
      {"ToolSelectPenItem", &neet::CMangaTool::IsSelectPen},
      {"ToolSpoitItem", &neet::CMangaTool::IsViewSpoit},
      {"ToolRulerItem", &neet::CMangaTool::IsViewRuler},
      {"ToolHandMoveItem", &neet::CMangaTool::IsViewMove},
      {"ToolHandRotItem", &neet::CMangaTool::IsViewRot},
  };
  const neet::CMangaTool& tool = neet::MangaTool();
  // All rows are set at each opening, which also clears the mark of the previous tool. The
  // parentheses around the member access are needed because a call binds more tightly than the
  // member pointer operator.
  for (const Rule& rule : kRules) items.Check(QString::fromLatin1(rule.item), (tool.*rule.test)());
}

void TMainForm::WindowItemClick() {
  const Items items(*this);
  // Hidden first and shown again by the loop at the first listed window, so the separator never
  // stands without window items.
  items.Show("MDIChildSepalate", false);
  const std::vector<TMDIChild*> children = AC() ? ChildrenByActivation() : std::vector<TMDIChild*>();
  for (int i = 0; i < kChildItems; ++i) {
    const QString name = QStringLiteral("MDIChildItem%1").arg(i);
    const bool used = i < static_cast<int>(children.size());
    items.Show(name, used);
    // Each item holds the window it names, so that a click brings up that
    // window even when another closed since the menu opened.
    items(name)->setData(used ? QVariant::fromValue(QPointer<QObject>(children[size_t(i)])) : QVariant());
    // The item's data was replaced above even for an unused item, so a hidden one keeps no window
    // from an earlier opening.
    if (!used) continue;
    items.Show("MDIChildSepalate", true);
    TMDIChild* child = children[size_t(i)];
    const std::wstring path = child->Engine() ? child->Engine()->Title() : std::wstring();
    // Has to come before Check: an item that is not checkable shows no mark.
    items(name)->setCheckable(true);
    items(name)->setText(ChildItemCaption(i, path));
    items.Check(name, child == AC());
  }

  platform::SetItemCaption(items("WindowTabItem"), NStr(WindowsShown ? kMainStrHideWindows : kMainStrRestoreWindows));
  // While the windows are hidden, the item above offers to restore them and these two are greyed.
  items.Enable({"WindowTabSettingItem", "WindowInitItem"}, WindowsShown);

  // Each window is looked at through its global pointer when the test runs, not when the table is
  // built. One that does not exist counts as not visible, hence the null test before isVisible.
  const std::pair<const char*, std::function<bool()>> shown[] = {
      {"WindowLayerItem", [] { return FormLayer && FormLayer->isVisible(); }},
      {"WindowObjectItem", [] { return FormObject && FormObject->isVisible(); }},
      {"WindowBrushItem", [] { return FormBrush && FormBrush->isVisible(); }},
      {"WindowBrushControlItem", [] { return FormBrushControl && FormBrushControl->isVisible(); }},
      {"WindowColorItem", [] { return FormColor && FormColor->isVisible(); }},
      {"WindowPaletteItem", [] { return FormPalette && FormPalette->isVisible(); }},
      {"WindowUndoItem", [] { return FormUndo && FormUndo->isVisible(); }},
      {"WindowNaviItem", [] { return FormNavi && FormNavi->isVisible(); }},
  };
  for (const auto& [item, visible] : shown) items.Check(QString::fromLatin1(item), visible());

  bool canFix = false;
  if (TMDIChild* child = ActiveChild(*this)) {
    QWidget* frame = child->parentWidget();
    // A maximized or minimized frame has a geometry imposed by that state, so it is not compared
    // and the item stays grey.
    if (frame && !frame->isMaximized() && !frame->isMinimized()) {
      const QRect r = frame->geometry();
      // Off when the frame already matches the stored place and size in all four values. With 10,
      // 20, 800 and 600 stored, a frame at exactly these gives false, and moving it one pixel to
      // the right gives true.
      canFix = !(r.left() == MainConfig.childLeft && r.top() == MainConfig.childTop &&
                 r.width() == MainConfig.childWidth && r.height() == MainConfig.childHeight);
    }
  }
  items.Enable("WindowCanvasFixItem", canFix);
}

void TMainForm::HelpItemClick() {
  const Items items(*this);
  items.Enable("HelpDevTestItem", false);
  items.Check("HelpDebugViewItem", FormDebugLog && FormDebugLog->Shown());
  items.Enable("HelpDevItem", true);
  // This item needs an open document window and the language item needs none, so exactly one of
  // the two is enabled at any opening.
  items.Enable("HelpDevSCItem", AC() != nullptr);
  items.Enable("HelpLangItem", AC() == nullptr);
  const char* languages[] = {"HelpLangAutoItem", "HelpLangJapaneseItem", "HelpLangEnglishItem", "HelpLangChineseItem"};
  // The position in the list is the stored language index, so the names must keep their order. An
  // index outside 0 to 3 leaves all four unchecked.
  for (int i = 0; i < 4; ++i) items.Check(QString::fromLatin1(languages[i]), MainConfig.langIndex == i);
}
