#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/input/manga_event.h"
// Qt after this line.
#include "app/shell/select_commands.h"

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/shell/command_rules.h"
#include "app/shell/layer_locked_message.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_undo.h"
#include "platform/qt/qt_strings.h"

namespace {

// Engine messages: the amount dialog's captions per command and the
// border dialog's (with its trailing blank).
constexpr int kCaptionExtend = 31;
constexpr int kCaptionShrink = 32;
constexpr int kCaptionBlur = 33;
constexpr int kCaptionBorder = 34;

DocumentWindow* ActiveWindow() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  return child && child->Hub() ? child : nullptr;
}

// The amount dialog under the caption, then the edit with its amount under
// the progress display.
void AmountCommand(int caption, void (*edit)(neet::EditHub*, int, neet::ProgressCallback)) {
  DocumentWindow* child = ActiveWindow();
  // Nothing selected: the menu greys these, and a key must not open an
  // amount dialog whose OK then changes nothing.
  if (!child || !FormSelectExtend || !child->Engine() || !SelectionNotEmpty(*child->Engine())) return;
  int amount = 0;
  if (!FormSelectExtend->Execute(neet::ToQString(neet::S(caption)), amount)) return;
  neet::LongOperationScope progress(false);
  edit(child->Hub(), amount, neet::MangaCallback());
  child->FormResize();
}

}  // namespace

void SelectExtend() { AmountCommand(kCaptionExtend, &neet::EventSelectExtend); }

void SelectShrink() { AmountCommand(kCaptionShrink, &neet::EventSelectShrink); }

void SelectBlur() { AmountCommand(kCaptionBlur, &neet::EventSelectGauss); }

void SelectFillBorder() {
  DocumentWindow* child = ActiveWindow();
  if (!child || !FormSelectBorder || !child->Engine() || !SelectionBorderDrawable(*child->Engine())) return;
  // A locked layer (or one in a locked folder) takes no border: say so
  // before the dialog rather than paint nothing after it.
  const neet::CMangaEngine& engine = *child->Engine();
  if (RefusedForLockedLayer(engine)) return;
  int width = 0;
  int placement = 0;
  if (!FormSelectBorder->Execute(neet::ToQString(neet::S(kCaptionBorder)), width, placement)) return;
  neet::LongOperationScope progress(false);
  // The colour current when OK was pressed.
  neet::EventFillSelectBorder(child->Hub(), MainForm->Control().Color(), placement, width, neet::MangaCallback());
  child->FormResize();
  // Its menu item ends with no refresh: the undo window's Undo button
  // must still offer the new step.
  if (FormUndo) FormUndo->UpdateControl();
}

void SelectRectize() {
  DocumentWindow* child = ActiveWindow();
  if (!child || !child->Engine() || !SelectionRectizable(*child->Engine())) return;
  neet::LongOperationScope progress(false);
  neet::EventSelectRectize(child->Hub(), neet::MangaCallback());
  child->FormResize();
}

void SelectImportLayer(int index, bool add) {
  DocumentWindow* child = ActiveWindow();
  if (!child) return;
  neet::LongOperationScope progress(false);
  neet::EventSelectImportLayer(child->Hub(), index, 0, add, neet::MangaCallback());
  child->FormResize();
}

void SelectForeColor() {
  DocumentWindow* child = ActiveWindow();
  if (!child) return;
  neet::CWaitCursorScope wait;
  neet::EventSelectForeColor(child->Hub());
  child->FormResize();
}
