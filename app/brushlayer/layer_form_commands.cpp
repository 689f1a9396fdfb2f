// The layer window's Edit and Convert menus, its rasterize item, and the
// public commands the main window's actions and shortcuts run. Each command
// first applies the rule that enables its menu item (layer_menu_rules.h).
#include "engine/base/dialog.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/no_memory_message.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/image/opaque_scan.h"
#include "engine/image/tiled_image.h"
#include "engine/input/manga_event.h"
#include "engine/panels/layer_list_text.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
// Qt after this line.
#include "app/brushlayer/form_layer.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>

#include "app/brushlayer/layer_menu_rules.h"
#include "app/brushlayer/layer_menu_state.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_color.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/qt_strings.h"

namespace {

// Update words of these commands.
constexpr int kUpdateStructure = 0xAA0;  // layer window, document, objects, navigator
constexpr int kUpdateLayerList = 0x221;  // document re-laid out, navigator, layer list

// Engine messages.
constexpr int kStrScaleLayerSize = 8;
constexpr int kStrExpandImageArea = 35;
constexpr int kStrContractImageArea = 36;

// Layer window messages.
constexpr int kAskTo1 = 0;
constexpr int kAskTo8 = 1;
constexpr int kAskApplyColour = 2;
constexpr int kAskTo32 = 3;
constexpr int kAskOpaque = 4;
constexpr int kAskLineart = 5;
constexpr int kAskFixHalftone = 6;

// A select object alone does not count as a selection. The test is on the mask's allocated
// rectangle, so a mask with nothing allocated gives false, and no pixel values are looked at.
bool HasSelection(const neet::CMangaEngine& engine) {
  const neet::CMangaSelect* select = engine.ActiveSelect();
  return select && !select->Mask().AllocatedRect().IsNull();
}

// A cross-cast, since DocumentWindow need not be a widget itself. It gives null for a null
// document or for one that is not a QWidget, and the dialogs then get a null owner.
QWidget* Owner(DocumentWindow* document) { return dynamic_cast<QWidget*>(document); }

// The conversions rewrite the layer's pixels and refresh its own caches
// only: the canvas drops its composed tiles, and the document counts as
// edited so that closing it asks to save.
void ConvertedInPlace(DocumentWindow* document) {
  // A document without a view has no canvas to refresh, but it is still marked as edited.
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->Engine()->Edit();
}

// A question about the layer: "%0" is its name.
bool Ask(DocumentWindow* document, int id, const neet::CMangaLayer& layer) {
  // The name must be in slot 0 before SReplace runs, because SReplace fills the text in place from
  // the slots. Only OK makes the function return true; each other answer counts as a refusal.
  neet::SParam(0, neet::LayerNameInMessage(layer));
  std::wstring text = LayerStr(id);
  neet::SReplace(text);
  return neet::ShowDialog(Owner(document), text, neet::DT_INFORMATION, neet::DB_OKCANCEL) == neet::DR_OK;
}

}  // namespace

// ---- Rules ----

namespace {

// One reading of what is allowed at this moment. The commands take a null document as "do
// nothing", while the menus read only the two states and leave the document aside. It goes stale
// as soon as a dialog or an edit runs, so it is worked out again for each command and not kept.
struct Rules {
  DocumentWindow* document = nullptr;
  TLayerEditMenuState edit;
  TLayerConvertMenuState convert;
};

}  // namespace

// Builds the rules from the main window's current document. A non-null document in the result also
// proves that MainForm, the engine and the hub exist, so the commands that start here use MainForm
// without testing it again. Keep that guarantee when changing the conditions.
static Rules CurrentRules(bool detailView) {
  Rules r;
  r.document = MainForm ? MainForm->AC() : nullptr;
  neet::CMangaEngine* engine = r.document ? r.document->Engine() : nullptr;
  neet::CMangaView* view = r.document ? r.document->View() : nullptr;
  const bool transforming = view && view->floating && view->floating->TransformMode();
  // HasSelection takes a reference, so the engine is tested first. The state functions themselves
  // are handed the null engine when no document is open.
  r.edit = EditMenuState(engine, engine && HasSelection(*engine), transforming, detailView);
  r.convert = ConvertMenuState(engine, transforming);
  // Cleared last, after both states were worked out from the engine. A document with an engine but
  // no hub therefore still gives the menus their states, while the commands refuse to run on it.
  if (!engine || !r.document->Hub()) r.document = nullptr;
  return r;
}

// Brings the Edit menu up to date. The list's real detail view setting is passed only here, for
// the check mark; the commands pass false because they do not read detailChecked.
void TFormLayer::EditItemClick() {
  // Links once and returns at once on later calls, so repeating it is cheap. Until the window has
  // a parent it does nothing and is tried again the next time.
  LinkMainActions();
  const TLayerEditMenuState s = CurrentRules(list_.DetailView()).edit;
  // Items are found by object name. A name that matches no item is passed over without a word, so
  // renaming an item means renaming it here and in ConnectLayerCommands too.
  auto enable = [this](const char* name, bool on) {
    if (QAction* a = editItem_->findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(on);
  };
  enable("EditMergeItem", s.merge);
  enable("EditMergeFolderItem", s.mergeFolder);
  enable("EditStretchItem", s.stretch);
  // The submenu has a flag of its own, apart from those of its entries. The flips and the turns
  // are then enabled separately, so the submenu can be open with some of its entries grey.
  if (QMenu* rotate = editItem_->findChild<QMenu*>(QStringLiteral("EditRotateItem"))) rotate->setEnabled(s.rotateMenu);
  enable("EditRotateMirrorItem", s.flip);
  enable("EditRotateUpsideItem", s.flip);
  for (const char* name : {"EditRotateRightItem", "EditRotateLeftItem", "EditRotate180Item", "EditRotateRadItem"})
    enable(name, s.rotate);
  // Expanding and contracting share one flag, and ExtendCommand tests that same flag for both
  // directions.
  enable("EditExpandItem", s.expand);
  enable("EditContractItem", s.expand);
  enable("EditHomogenItem", s.homogen);
  enable("EditFore2LayerItem", s.layerColour);
  enable("EditLayer2ForeItem", s.layerColour);
  etcDetailViewItem_->setChecked(s.detailChecked);
}

// Uses the same flags the conversion commands test. The commands work them out again when they
// run, so an item left enabled from an earlier opening cannot get past the rule.
void TFormLayer::ConvertItemClick() {
  const TLayerConvertMenuState s = CurrentRules(false).convert;
  auto enable = [this](const char* name, bool on) {
    if (QAction* a = convertItem_->findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(on);
  };
  enable("Convert1bppItem", s.to1);
  enable("Convert8bppItem", s.to8);
  enable("Convert32bppItem", s.to32);
  enable("ConvertHalftoneItem", s.fixHalftone);
  enable("ConvertAlphaItem", s.opaque);
  enable("ConvertBrightItem", s.lineart);
}

// Ties the menu items to their commands by object name. The menus must already hold their items,
// since one that is not found stays unconnected. Call it once: a second call would connect each
// item again, and one click would then run its command twice.
void TFormLayer::ConnectLayerCommands() {
  struct Entry {
    QMenu* menu;
    const char* name;
    std::function<void()> run;
  };
  // The four turning entries differ only in the number from 0 to 3 that EditRotateItemClick hands
  // on to RotateLayer, so the order of these numbers is part of an agreement with that callback.
  const Entry entries[] = {
      {layerItem_, "LayerRasterItem", [this] { OnRasterize(); }},
      {editItem_, "EditMergeItem", [this] { OnMergeDown(); }},
      {editItem_, "EditMergeFolderItem", [this] { OnMergeFolder(); }},
      {editItem_, "EditStretchItem", [this] { EditStretchItemClick(); }},
      {editItem_, "EditRotateMirrorItem", [this] { EditRotateMirrorItemClick(); }},
      {editItem_, "EditRotateUpsideItem", [this] { EditRotateUpsideItemClick(); }},
      {editItem_, "EditRotateRightItem", [this] { EditRotateItemClick(0); }},
      {editItem_, "EditRotateLeftItem", [this] { EditRotateItemClick(1); }},
      {editItem_, "EditRotate180Item", [this] { EditRotateItemClick(2); }},
      {editItem_, "EditRotateRadItem", [this] { EditRotateItemClick(3); }},
      {editItem_, "EditExpandItem", [this] { EditExpandItemClick(); }},
      {editItem_, "EditContractItem", [this] { EditContractItemClick(); }},
      {editItem_, "EditHomogenItem", [this] { EditHomogenItemClick(); }},
      {editItem_, "EditFore2LayerItem", [this] { OnFore2Layer(); }},
      {editItem_, "EditLayer2ForeItem", [this] { OnLayer2Fore(); }},
      {convertItem_, "Convert1bppItem", [this] { Convert1bppItemClick(); }},
      {convertItem_, "Convert8bppItem", [this] { Convert8bppItemClick(); }},
      {convertItem_, "Convert32bppItem", [this] { Convert32bppItemClick(); }},
      {convertItem_, "ConvertHalftoneItem", [this] { ConvertHalftoneItemClick(); }},
      {convertItem_, "ConvertAlphaItem", [this] { ConvertAlphaItemClick(); }},
      {convertItem_, "ConvertBrightItem", [this] { ConvertBrightItemClick(); }},
  };
  // The connection keeps its own copy of the function, so the local table may go when the method
  // returns. With the window as context, Qt drops the connection when the window is destroyed.
  for (const Entry& e : entries)
    if (QAction* a = e.menu->findChild<QAction*>(QString::fromLatin1(e.name)))
      connect(a, &QAction::triggered, this, e.run);
}

// ---- Merge ----

void TFormLayer::OnMergeDown() {
  // The rule is worked out here and not read from the menu item, because a shortcut can come in
  // without the menu having been opened to refresh that item.
  const Rules r = CurrentRules(false);
  if (!r.document || !r.edit.merge) return;
  neet::EventLayerMergeDown(r.document->Hub());
  MainForm->FormUpdate(kUpdateStructure);
  RefreshUndoWindow();
}

void TFormLayer::OnMergeFolder() {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.edit.mergeFolder) return;
  neet::EventLayerMergeFolder(r.document->Hub());
  MainForm->FormUpdate(kUpdateStructure);
  RefreshUndoWindow();
}

// ---- Rasterize ----

void TFormLayer::OnRasterize() {
  DocumentWindow* document = EditableDocument();
  if (!document || !MainForm) return;
  neet::CMangaEngine& engine = *document->Engine();
  // False is the true value for transforming here: EditableDocument has already turned away a
  // document with a free transform in progress.
  const TLayerMenuState menu = LayerMenuState(&engine, false, custom_);
  int activeIndex = -1;
  neet::CMangaLayer* layer = ActiveLayerOf(document, &activeIndex);
  if (!layer || !menu.raster) return;
  // Held until the method returns, so the drawing, the new layer and its undo step belong to one
  // edit. When another edit has the lock, nothing has been changed yet and the command simply
  // ends.
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  // Before the new layer moves the ones above it.
  neet::CMangaUndo* undo = History(document);
  // Declared outside the block because it is filled there but handed to the new layer only after
  // the undo step is recorded.
  neet::CImageTile32 image;
  neet::CMangaLayer* added = nullptr;
  int index = -1;
  // A hidden or draft source gives a layer that is so too: the canvas and
  // the exports show what they showed before.
  const bool sourceVisible = layer->Visible();
  const bool sourceDraft = layer->Draft();
  {
    neet::CWaitCursorScope wait;
    // Drawn whole before the layer is added: an image with holes where
    // memory ran out is not kept, and nothing is recorded.
    const bool drawn = image.Resize(engine.Width(), engine.Height()) &&
                       (layer->Type() == neet::layerTypeVector ? layer->RenderObjects(&image, nullptr)
                                                                : engine.Raster().RasterizeFolder(&image, layer));
    // Covers both a failed allocation of the full document size and a drawing that did not finish.
    // The return comes before AddLayer32, so the layer list is untouched.
    if (!drawn) {
      neet::ShowNoMemory(engine.Width(), engine.Height());
      return;
    }
    if (layer->Type() == neet::layerTypeVector) {
      added = engine.AddLayer32(&index, true);
    } else {
      // Beside the folder, in the folder that holds it.
      const int parent = layer->ParentID();
      added = engine.AddLayer32(&index, false);
      if (added) added->SetParentID(parent);
    }
  }
  // No layer could be added: the drawn image is dropped here, before a step is recorded or a
  // window refreshed.
  if (!added) return;
  added->SetVisible(sourceVisible);
  added->SetDraft(sourceDraft);
  // Beside a folder clipped to a base or masking it, the layer of its
  // drawings does the same, as the folder shows them.
  if (layer->Type() == neet::layerTypeFolder) added->TakeClipPartOf(*layer);
  // The index is the one AddLayer32 reported. The undo step below names the layer by it too, so
  // nothing in between may move layers.
  neet::JoinClippingGroup(engine, index);
  if (undo) undo->PushUndoLayerAdd(index, "Layer (Rasterize)");
  // Both are the document's size: the tiles are handed over, not copied.
  added->Image32() = std::move(image);
  // Comes after the tiles are in place, so that the view and the windows refreshed next work from
  // the finished layer and not from an empty one.
  neet::CMangaAfter::LayerEdit(document->View(), added);
  MainForm->FormUpdate(kUpdateStructure);
  RefreshUndoWindow();
}

// ---- Layer colour ----

void TFormLayer::ForeToLayerColour(DocumentWindow* document, int index, neet::CMangaLayer* layer) {
  // The layer in the drawing colour already: no step that changes nothing.
  const neet::TBpp32 colour = MainForm->Control().Color();
  if (layer->Color() == colour) return;
  // The properties are read before SetColor, so the step holds the old colour. Without a history
  // the colour still changes, only with no step to take it back.
  if (neet::CMangaUndo* undo = History(document)) undo->PushUndoLayerProp(index, layer->Prop(), "LayerColor");
  layer->SetColor(colour);
  document->Engine()->Edit();
  MainForm->FormUpdate(kUpdateLayerList);
  RefreshUndoWindow();
}

void TFormLayer::OnFore2Layer() {
  const Rules r = CurrentRules(false);
  int index = -1;
  // Without a document the layer stays null, so the one test of the layer below covers both cases.
  // The other commands on the active layer follow the same pattern.
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  if (!layer || !r.edit.layerColour) return;
  ForeToLayerColour(r.document, index, layer);
}

void TFormLayer::OnLayer2Fore() {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  if (!layer || !r.edit.layerColour) return;
  // Only the drawing colour changes, not the document, so there is no undo step and no edited
  // mark. The colour is set before the colour window is told, and that window may be absent.
  MainForm->Control().SetColor(layer->Color());
  if (FormColor) FormColor->OnSpoit();
}

// ---- Depth conversions ----

void TFormLayer::To1bpp() {
  // To1bpp, To8bpp and To32bpp convert without asking; ConvertDepth puts the questions first and
  // then calls them. The canvas and the edited mark are touched only when the event reports
  // success, while the controls and the undo window are refreshed either way.
  const Rules r = CurrentRules(false);
  if (!r.document || !r.convert.to1) return;
  if (neet::EventLayerConvert1(r.document->Hub())) ConvertedInPlace(r.document);
  UpdateControl();
  RefreshUndoWindow();
}

void TFormLayer::To8bpp(bool useColour) {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.convert.to8) return;
  if (neet::EventLayerConvert8(r.document->Hub(), useColour)) ConvertedInPlace(r.document);
  UpdateControl();
  RefreshUndoWindow();
}

void TFormLayer::To32bpp() {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.convert.to32) return;
  if (neet::EventLayerConvert32(r.document->Hub())) ConvertedInPlace(r.document);
  UpdateControl();
  RefreshUndoWindow();
}

// The menu's way into the depth conversions: it tests the rule, asks, and then calls the method
// for the depth. That method tests the rule again, which matters because the questions are modal
// and the state may have changed while they were up.
void TFormLayer::ConvertDepth(int depth) {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  // Depths 1 and 8 are matched by value and whatever else is treated as 32, here and in the two
  // choices below. A new depth would have to be added in all three places.
  const bool allowed = depth == 1 ? r.convert.to1 : depth == 8 ? r.convert.to8 : r.convert.to32;
  if (!layer || !allowed) return;
  if (!Ask(r.document, depth == 1 ? kAskTo1 : depth == 8 ? kAskTo8 : kAskTo32, *layer)) return;
  bool useColour = false;
  // A second question only for a 1-bit layer going to 8 bits whose colour is not opaque black. A
  // layer coloured 0xffff0000 is asked about, one coloured 0xff000000 is not. Each answer other
  // than No counts as yes.
  if (depth == 8 && layer->Type() == neet::layerType1 && layer->Color() != neet::Bpp32(0xff000000u))
    useColour = neet::ShowDialog(Owner(r.document), LayerStr(kAskApplyColour), neet::DT_INFORMATION,
                                 neet::DB_YESNO) != neet::DR_NO;
  if (depth == 1)
    To1bpp();
  else if (depth == 8)
    To8bpp(useColour);
  else
    To32bpp();
  MainForm->RefreshAll();
}

void TFormLayer::Convert1bppItemClick() { ConvertDepth(1); }
void TFormLayer::Convert8bppItemClick() { ConvertDepth(8); }
void TFormLayer::Convert32bppItemClick() { ConvertDepth(32); }

// Does the work without a question, which ConvertHalftoneItemClick asks beforehand.
void TFormLayer::FixHalftone() {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  // Nothing without a layer: no step that fixes nothing.
  if (!layer || !r.convert.fixHalftone) return;
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  {
    // The progress scope ends with this block, before the window's controls are refreshed.
    neet::LongOperationScope progress(false);
    // The step must take the layer before the conversion rewrites it. ConvertFixHalftone gives no
    // result that is tested here, so the step is recorded up front and stays.
    if (neet::CMangaUndo* undo = History(r.document)) undo->PushUndoLayer(layer, index, "Layer (fix)");
    r.document->Engine()->ConvertFixHalftone(neet::MangaCallback());
    ConvertedInPlace(r.document);
  }
  UpdateControl();
  RefreshUndoWindow();
}

void TFormLayer::ConvertHalftoneItemClick() {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  // The question comes last in the condition, so it is put only when the command could run.
  // FixHalftone then works out the rules afresh after the dialog, and the refresh below follows
  // even if it declined.
  if (!layer || !r.convert.fixHalftone || !Ask(r.document, kAskFixHalftone, *layer)) return;
  FixHalftone();
  MainForm->RefreshAll();
}

// Kind 0 makes the layer opaque; each other value turns it into line art. The two share the
// question, the lock and the refresh, but record their undo step at different moments.
void TFormLayer::ConvertColour(int kind) {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  if (!layer || !(kind == 0 ? r.convert.opaque : r.convert.lineart)) return;
  if (!Ask(r.document, kind == 0 ? kAskOpaque : kAskLineart, *layer)) return;
  // A layer opaque all over already (made so a moment ago, say) would not
  // change: no step that only clears Redo and asks to save.
  if (kind == 0 && neet::IsFullyOpaque(layer->Image32())) return;
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  neet::CMangaEngine& engine = *r.document->Engine();
  // Starts as true because the line art branch has no result to test; only the opaque branch can
  // turn it false.
  bool done = true;
  {
    neet::LongOperationScope progress(false);
    neet::CMangaUndo* undo = History(r.document);
    if (kind == 0) {
      // Recorded only once it took: a layer whose tiles cannot all be made
      // stays as it was, with no step and a word on why.
      std::unique_ptr<neet::CMangaLayerPacked> before = undo ? neet::PackLayer(*layer) : nullptr;
      // With a history, a failed packing leaves "before" null, so done is false and the conversion
      // is not even tried. Without a history nothing is packed and the conversion runs directly.
      done = (!undo || before) && engine.ConvertLayerDisableAlpha(neet::MangaCallback());
      if (done && undo) undo->PushUndoLayer(std::move(before), index, "Layer (Opaque)");
    } else {
      // Recorded before the conversion, unlike the opaque branch, since the layer is packed from
      // its present pixels and the call below overwrites them.
      if (undo) undo->PushUndoLayer(layer, index, "Layer (Lineart)");
      engine.ConvertLayerBright(MainForm->Control().Color(), neet::MangaCallback());
    }
    if (done) ConvertedInPlace(r.document);
  }
  // Told only after the block has closed, so the progress scope is over before the message opens.
  if (!done) {
    neet::ShowNoMemory(engine.Width(), engine.Height());
    return;
  }
  MainForm->RefreshAll();
  RefreshUndoWindow();
}

void TFormLayer::ConvertAlphaItemClick() { ConvertColour(0); }
void TFormLayer::ConvertBrightItemClick() { ConvertColour(1); }

// ---- Stretch, flips, turns ----

void TFormLayer::EditStretchItemClick() {
  const Rules r = CurrentRules(false);
  int index = -1;
  neet::CMangaLayer* layer = r.document ? ActiveLayerOf(r.document, &index) : nullptr;
  if (!layer || !r.edit.stretch || !FormCanvasReso) return;
  // The size before the dialog is the base for the scale factors, the enlargement question and the
  // test for no change.
  const int w0 = layer->Width(), h0 = layer->Height();
  // A layer without an area has no factor to scale by.
  if (w0 <= 0 || h0 <= 0) return;
  neet::CMangaEngine& engine = *r.document->Engine();
  FormCanvasReso->Prepare(&engine, 1, w0, h0, neet::ToQString(neet::S(kStrScaleLayerSize)));
  if (FormCanvasReso->ShowModal() != platform::kModalOk) return;
  // Both sides pass through CanvasSide before they are compared, shown in a message or used for
  // scaling, so all later steps agree on the same numbers.
  const int w = dialog_values::CanvasSide(FormCanvasReso->WidthPixels());
  const int h = dialog_values::CanvasSide(FormCanvasReso->HeightPixels());
  if (dialog_values::AreaGrows(w, h, w0, h0) && !ConfirmCanvasEnlarge(Owner(r.document), w, h)) return;
  // An unchanged size would scale by 1.0 both ways, so it ends here without a step or an edited
  // mark.
  if (w == w0 && h == h0) return;
  // The document may have changed while the dialog was up.
  if (ActiveLayerOf(r.document, &index) != layer || Document() != r.document) return;
  // Taken only after the dialogs have closed, so the edit lock is not held while the user is
  // choosing a size. The index used for the undo step was refreshed by the check just above.
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  // Recorded only once it took: a scaling that ran out of memory leaves the
  // layer as it was, and then no step, no edited mark and a word on why.
  std::unique_ptr<neet::CMangaLayerPacked> before;
  {
    neet::CWaitCursorScope wait;
    before = neet::PackLayer(*layer);
  }
  bool scaled = false;
  {
    neet::LongOperationScope progress(false);
    // The sides scale independently: from 1000 x 800 to 500 x 1200 the factors are 0.5 and 1.5.
    // The casts matter, as whole-number division would turn 500 / 1000 into 0. A failed packing
    // skips the scaling, because there would be nothing to undo with.
    scaled = before && layer->Resample(double(w) / w0, double(h) / h0, false, neet::MangaCallback());
  }
  if (!scaled) {
    neet::ShowNoMemory(w, h);
    return;
  }
  // The packed copy moves into the step. Without a history it is simply dropped and the scaled
  // layer stands.
  if (neet::CMangaUndo* undo = History(r.document)) undo->PushUndoLayer(std::move(before), index, "Layer (Resize)");
  neet::CMangaAfter::LayerEdit(r.document->View(), layer);
  MainForm->FormUpdate(kUpdateLayerList);
  RefreshUndoWindow();
}

void TFormLayer::EditRotateMirrorItemClick() {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.edit.flip) return;
  int flags = 0;
  {
    neet::CWaitCursorScope wait;
    // The event returns the update flags for what it did, where the merges use a fixed set. They
    // are kept outside the block so that the wait cursor has ended before the windows refresh. The
    // upside-down flip works the same way.
    flags = neet::EventLayerMirror(r.document->Hub());
  }
  MainForm->FormUpdate(flags);
  RefreshUndoWindow();
}

void TFormLayer::EditRotateUpsideItemClick() {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.edit.flip) return;
  int flags = 0;
  {
    neet::CWaitCursorScope wait;
    flags = neet::EventLayerUpsideDown(r.document->Hub());
  }
  MainForm->FormUpdate(flags);
  RefreshUndoWindow();
}

void TFormLayer::EditRotateItemClick(int kind) {
  const Rules r = CurrentRules(false);
  // RotateLayer is a callback that may be unset, and then the command does nothing. Recording and
  // refreshing are not done here, so whoever supplies the callback has to see to them.
  if (!r.document || !r.edit.rotate || !RotateLayer) return;
  RotateLayer(kind);
}

// ---- Expand, contract, make uniform ----

void TFormLayer::ExtendCommand(bool expand) {
  const Rules r = CurrentRules(false);
  // The expand flag covers contracting as well; the argument only picks the dialog's title and the
  // event to run.
  if (!r.document || !r.edit.expand || !FormSelectExtend) return;
  int amount = 0;
  // When the dialog is not accepted, the method ends before the amount is used. The progress scope
  // opens only afterwards, so it does not span the time the dialog is up.
  if (!FormSelectExtend->Execute(neet::ToQString(neet::S(expand ? kStrExpandImageArea : kStrContractImageArea)),
                                 amount))
    return;
  {
    neet::LongOperationScope progress(false);
    if (expand)
      neet::EventLayerExtend(r.document->Hub(), amount, neet::MangaCallback());
    else
      neet::EventLayerShrink(r.document->Hub(), amount, neet::MangaCallback());
  }
  MainForm->FormUpdate(kUpdateStructure);
  RefreshUndoWindow();
}

void TFormLayer::EditExpandItemClick() { ExtendCommand(true); }
void TFormLayer::EditContractItemClick() { ExtendCommand(false); }

void TFormLayer::EditHomogenItemClick() {
  const Rules r = CurrentRules(false);
  if (!r.document || !r.edit.homogen || !FormHomo) return;
  // The dialog is filled from the current drawing settings each time, before it is shown, so
  // values from an earlier use do not linger.
  FormHomo->Init(MainForm->Control());
  if (FormHomo->ShowModal() != platform::kModalOk) return;
  const int value = FormHomo->Value();
  {
    neet::LongOperationScope progress(false);
    // The cast keeps only the low eight bits: 255 passes unchanged, but 256 would arrive as 0. The
    // dialog's value therefore has to stay within 0 to 255.
    neet::EventLayerHomogen(r.document->Hub(), uint8_t(value), neet::MangaCallback());
  }
  // Only the document window is refreshed here, not the wider set of windows that expanding and
  // contracting update.
  r.document->FormResize();
  RefreshUndoWindow();
}
