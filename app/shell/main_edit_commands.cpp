// The main window's clipboard, colour and image commands on the active
// document: cut, copy and paste (objects on vector layers, pixels on the
// others), the two grey filters, the checkerboard and the paper colour, and
// the drawing colours.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
// Qt after this line.
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/shell/command_rules.h"
#include "app/shell/layer_locked_message.h"
#include "app/shell/main_form.h"
#include "app/windows/filters/filter_frame.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_color.h"

namespace {

constexpr const char* kUndoBackground = "BG Color";
// A paste adds a layer: the document window and the navigator re-lay out.
constexpr int kAfterPaste = update_flags::kChildResize | update_flags::kNaviResize;
constexpr int kNavigator = update_flags::kNaviResize | update_flags::kNaviView;
// "Unsupported color mode": what the clipboard holds is no picture this
// program reads.
constexpr int kMainStrUnsupportedClipboard = 19;

bool IsVector(const neet::CMangaLayer* layer) { return layer && layer->TypeVector(); }

}  // namespace

void TMainForm::DoCut() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || !child->Hub()) return;
  const neet::CMangaLayer* layer = engine->ActiveLayer();
  if (VectorWithoutObjects(layer)) return;
  if (RefusedForLockedLayer(*engine)) return;
  // Objects cut stay until they are pasted elsewhere. A folder or text
  // layer has no pixels of its own to cut: the key that reaches this
  // whatever the menu showed must not mark the document edited for nothing.
  if (IsVector(layer)) {
    if (FormObject) FormObject->SetClipboardCut();
  } else if (layer && layer->TypeBitmap()) {
    FormUpdate(neet::EventCut(child->Hub()));
  }
  AfterSelectMenu();
}

void TMainForm::DoCopy() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || !child->Hub()) return;
  if (VectorWithoutObjects(engine->ActiveLayer())) return;
  if (IsVector(engine->ActiveLayer())) {
    if (FormObject) FormObject->SetClipboardCopy();
  } else {
    // A pending object cut is forgotten with the clipboard it lived on, and
    // its marks leave the object list.
    neet::SetClipboardEmpty();
    if (FormObject) {
      FormObject->ChangeCutState();
      FormObject->UpdateView();
    }
    neet::EventCopy(child->Hub());
  }
  AfterSelectMenu();
}

void TMainForm::DoPaste() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || !child->Hub()) return;
  // A picture is pasted as a layer even over a vector layer.
  bool pasted = true;
  if (neet::ClipboardIsImage() || !IsVector(engine->ActiveLayer())) {
    // Over a vector layer the picture becomes one of its objects: a locked
    // layer takes none, as it takes no pasted objects. The paste key
    // reaches this whatever the menu showed.
    if (IsVector(engine->ActiveLayer()) && RefusedForLockedLayer(*engine)) return;
    const int flags = neet::EventPaste(child->Hub(), nullptr);
    pasted = flags != 0;
    FormUpdate(flags | kAfterPaste);
  } else if (FormObject) {
    pasted = FormObject->ClipboardIsVector();
    FormObject->PasteClipboard();
  }
  AfterSelectMenu();
  // A picture that cannot be read, or text of another program, would
  // otherwise leave the user without a word on why nothing came in. An
  // empty clipboard needs no answer.
  if (!pasted && (neet::ClipboardIsImage() || neet::ClipboardIsText()))
    neet::ShowDialog(nullptr, Str(kMainStrUnsupportedClipboard), neet::DT_EXCLAMATION, neet::DB_OK);
  if (FormLayer) FormLayer->UpdateStatus();
}

void TMainForm::FilterMono(int kind) {
  DocumentWindow* child = AC();
  if (!child || !child->Engine()) return;
  const std::string name = kind == 0 ? "Filter (Mono/Y)" : "Filter (Mono/RGB)";
  // The shared filter frame takes the selection's area in the layer's own
  // pixels, so a moved layer greys exactly the selected pixels.
  ApplyLayerFilter(child, name, kFilterColour, [kind](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (kind == 0)
      neet::FilterMonoY(&info, target.image32);
    else
      neet::FilterMonoRGB(&info, target.image32);
  });
  child->FormResize();
}

void TMainForm::DoTransBG() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || !child->Undo()) return;
  child->Undo()->PushUndoBG(*engine, kUndoBackground);
  engine->SetCheckerBG(!engine->CheckerBG());
  // The flag is saved with the document: closing must ask to save it.
  engine->SetEdited(true);
  if (neet::CMangaView* view = child->View()) view->AddDirty();
  FormUpdate(kNavigator);
  AfterSelectMenu();
}

void TMainForm::DoBGColor() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || !child->Undo() || !FormBgColor) return;
  const neet::TBpp32 before = engine->BGColor();
  FormBgColor->InitColor(before);
  if (FormBgColor->ShowModal() != platform::kModalOk) {
    FormBgColor->RevertColor();
  } else if (const neet::TBpp32 chosen = engine->BGColor(); chosen != before) {
    // The dialog previewed into the document: the undo record must hold
    // the colour from before the dialog. The same colour again is no
    // change: a step for it would clear Redo and ask to save for nothing.
    engine->SetBGColor(before);
    child->Undo()->PushUndoBG(*engine, kUndoBackground);
    engine->SetBGColor(chosen);
    engine->SetEdited(true);
    if (neet::CMangaView* view = child->View()) view->AddDirty();
    FormUpdate(update_flags::kNaviResize);
  }
  AfterSelectMenu();
}

void TMainForm::DoColor(int kind) {
  if (!MangaControl) return;
  if (DocumentWindow* child = AC(); child && child->StrokeRunning()) return;
  if (kind == 0) {
    MangaControl->InitColor();
    if (FormColor) FormColor->Palette().InitColor();
  } else if (kind == 1) {
    MangaControl->SwapColor();
    if (FormColor) FormColor->Palette().SwapColor();
  } else if (kind == 2 || kind == 3) {
    MangaControl->transparent = kind == 3;
  } else if (kind == 4) {
    MangaControl->transparent = !MangaControl->transparent;
  }
  if (FormColor) {
    FormColor->UpdateView();
    FormColor->OnSpoit();
  }
}

void TMainForm::UpdateIriNuki() {
  if (!MangaControl) return;
  neet::CMangaControl& control = *MangaControl;
  control.taperIn = 0;
  control.taperOut = 0;
  if (!neet::MangaTool().IsBrushBrush()) return;
  const neet::CBrushInfo* brush = control.BrushNormal();
  if (brush && brush->type == neet::brushPen && brush->iriNuki) {
    control.taperIn = 1;
    control.taperOut = 1;
  }
}
