/*
 * Runs the canvas-wide edits of the active document: resample, resize, trim and a change of
 * resolution alone. The two dialog commands read the new values once their modal dialog closes,
 * while the trim takes its box from the engine. Each size change is handed as a callback to
 * ChangeWholeCanvas, which holds the edit lock, keeps a packed copy of the document and turns that
 * copy into the undo step. A change of dpi alone skips that path and pushes its own step first,
 * because it moves no pixels.
 */
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/undo_types.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
// Qt after this line.
#include "app/shell/canvas_commands.h"

#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_undo.h"
#include "app/windows/small_dialog_values.h"

namespace {

// Indices into the neet::S strings, used as the titles of the two dialogs.
constexpr int kStrChangeCanvasSize = 6;
constexpr int kStrChangeImageSize = 7;

// A missing font: its text objects and text layers cannot be re-rendered,
// so the change of resolution is recorded with the whole document.
bool LacksFont(neet::CMangaEngine& engine) {
  // Without a TMainForm there is no font list to ask, so no font counts as missing.
  auto* shell = dynamic_cast<TMainForm*>(MainForm);
  if (!shell) return false;
  if (shell->LackFont(engine)) return true;
  // Text layers are checked by face, and the first missing one settles the answer; index only
  // satisfies the call and is not read.
  for (int i = 0; i < engine.LayerNum(); ++i) {
    const neet::CMangaLayer& layer = *engine.LayerAt(i);
    int index = -1;
    if (layer.Type() == neet::layerTypeText && !shell->FontList.FontExists(layer.Text().face, &index)) return true;
  }
  return false;
}

// The refresh after a change of the whole canvas; edited marks the
// document edited as well.
void RefreshAfterCanvas(DocumentWindow* child, bool recentre, bool edited) {
  // After a change that was put back, edited is false: the windows are still redrawn, but the
  // document gets no edited mark.
  if (!child) return;
  if (recentre && child->View()) child->View()->SetViewCenter();
  child->FormResize();
  if (edited) child->Engine()->Edit();
  if (FormLayer) FormLayer->UpdateControl();
  MainForm->FormUpdate(update_flags::kNaviResize | update_flags::kLayerResize | update_flags::kObjectResize);
}

bool ConfirmEnlarge(DocumentWindow* child, int width, int height) {
  return ConfirmCanvasEnlarge(dynamic_cast<QWidget*>(child), width, height);
}

}  // namespace

bool ChangeWholeCanvas(DocumentWindow* child, const char* name, int width, int height, bool recentre,
                       const std::function<bool()>& change) {
  neet::CMangaEngine& engine = *child->Engine();
  bool changed = false;
  {
    neet::CEventLockScope lock;
    // A lock held elsewhere ends the call before change runs, with no refresh and no message.
    if (!lock.Held()) return false;
    std::unique_ptr<neet::CMangaEnginePacked> before = neet::ChangedOrPutBack(engine, change);
    // A non-null copy is the sign of success; its ownership then passes to the undo step.
    changed = before != nullptr;
    if (changed) {
      // The step is filled between BeforePushed and AfterPushed, all still under the edit lock.
      neet::TUndoData* step = child->Undo()->BeforePushed();
      step->type = neet::undoCore;
      step->name = name;
      step->engine = std::move(before);
      child->Undo()->AfterPushed();
    }
  }
  RefreshAfterCanvas(child, recentre, changed);
  if (!changed) neet::ShowNoMemory(width, height);
  return changed;
}

void AfterEditXXX(DocumentWindow* child, bool recentre) { RefreshAfterCanvas(child, recentre, true); }

bool CanvasCommandAllowed(DocumentWindow* child) {
  if (!child || !child->Engine()) return false;
  const neet::CMangaView* view = child->View();
  // A missing view or floating object counts as no pending transform.
  return !(view && view->floating && view->floating->TransformMode());
}

void EditResample() {
  DocumentWindow* child = ActDocument();
  if (!CanvasCommandAllowed(child) || !FormCanvasReso) return;
  neet::CMangaEngine& engine = *child->Engine();
  const int w0 = engine.Width(), h0 = engine.Height();
  TFormCanvasReso& dialog = *FormCanvasReso;
  dialog.Prepare(&engine, 0, w0, h0, QString::fromStdWString(neet::S(kStrChangeImageSize)));
  if (dialog.ShowModal() != platform::kModalOk) return;
  const int dpi = dialog.Dpi();
  const int w = dialog_values::CanvasSide(dialog.WidthPixels());
  const int h = dialog_values::CanvasSide(dialog.HeightPixels());
  const bool proceed = !dialog_values::AreaGrows(w, h, w0, h0) || ConfirmEnlarge(child, w, h);
  // The dialogs ran their own event loops, so the lock is asked again before anything is touched.
  if (neet::EventLocked()) return;
  if (proceed && (w != w0 || h != h0)) {
    // Read before the callback sets the new dpi: both the picture adjustment and the later
    // comparison need the old value.
    const int dpi0 = engine.Dpi();
    const bool changed = ChangeWholeCanvas(child, "Resolution", w, h, true, [&] {
      engine.SetDpi(dpi);
      engine.KeepPicturesAcrossDpi(dpi0);
      neet::LongOperationScope progress(false);
      const bool resampled = engine.Resample(w, h, neet::MangaCallback());
      // Texts are sized in points and tones in lines per inch: left as they
      // were drawn for the old resolution, they would change size at their
      // next edit.
      if (resampled && engine.Dpi() != dpi0) engine.AfterDpiChanged();
      return resampled;
    });
    // Put back as it was: nothing to mark or re-tone.
    if (!changed) return;
  } else if (dpi != engine.Dpi()) {
    // The pixels stay as they are here. With 2000 x 3000 kept and 600 dpi turned into 300, only
    // the resolution and what is drawn from it change.
    bool kept = true;
    {
      neet::CWaitCursorScope wait;
      if (!LacksFont(engine)) {
        // With every font present, the step needs just the two values, such as 600 and 300. It is
        // pushed before SetDpi, while the engine still reports the old one.
        child->Undo()->PushUndoDpi(engine.Dpi(), dpi, "dpi");
      } else if (std::unique_ptr<neet::CMangaEnginePacked> before = neet::PackEngine(engine)) {
        child->Undo()->PushUndoCore(std::move(before), "dpi*");
      } else {
        // Without the copy, undo could not bring back the texts this
        // machine cannot draw again as they stood.
        kept = false;
      }
      if (kept) {
        engine.SetDpi(dpi);
        engine.AfterDpiChanged();
      }
    }
    // Tested outside the block, so the wait cursor is gone before the message appears.
    if (!kept) {
      neet::ShowNoMemory(engine.Width(), engine.Height());
      return;
    }
    child->FormResize();
  }
  // The dpi branch has marked nothing yet, so its edited mark and undo window refresh come from
  // here.
  engine.Edit();
  if (FormUndo) FormUndo->UpdateControl();
  if (FormDither) FormDither->DitherUpdate(&engine, false);
  MainForm->FormUpdate(update_flags::kObjectResize);
}

void EditResize() {
  DocumentWindow* child = ActDocument();
  if (!CanvasCommandAllowed(child) || !FormCanvasSize) return;
  neet::CMangaEngine& engine = *child->Engine();
  const int w0 = engine.Width(), h0 = engine.Height();
  TFormCanvasSize& dialog = *FormCanvasSize;
  dialog.setWindowTitle(QString::fromStdWString(neet::S(kStrChangeCanvasSize)));
  // The document and its size are set before Initialize, and Initialize runs before the dialog is
  // shown.
  dialog.document = &engine;
  dialog.Usm().Set(0, 0, w0, h0, engine.Dpi());
  dialog.Initialize();
  if (dialog.ShowModal() != platform::kModalOk) return;
  const int w = dialog_values::CanvasSide(dialog.WidthPixels());
  const int h = dialog_values::CanvasSide(dialog.HeightPixels());
  if (dialog_values::AreaGrows(w, h, w0, h0) && !ConfirmEnlarge(child, w, h)) return;
  // An unchanged size records no step, whichever anchor was picked.
  if (w == w0 && h == h0) return;
  const int anchor = dialog.Anchor();
  ChangeWholeCanvas(child, "Resize", w, h, true, [&] {
    neet::LongOperationScope progress(false);
    return engine.Resize(w, h, anchor, neet::MangaCallback());
  });
}

void EditTrim() {
  DocumentWindow* child = ActDocument();
  if (!CanvasCommandAllowed(child) || neet::EventLocked()) return;
  neet::CMangaEngine& engine = *child->Engine();
  // Nothing to crop to (no selected pixel): no step that changes nothing.
  const neet::NRECT box = neet::TrimRect(engine);
  if (box.w <= 0 || box.h <= 0) return;
  // The ants timer must not draw an outline while the canvas changes
  // under it.
  neet::CMangaSystem& system = MainForm->System();
  system.antsEnabled = false;
  // A 400 x 300 box on a 1000 x 800 page asks for a 400 x 300 canvas; the box's position reaches
  // TrimTo through the callback.
  ChangeWholeCanvas(child, "Trimming", box.w, box.h, true, [&] {
    neet::LongOperationScope progress(false);
    return neet::TrimTo(engine, box, neet::MangaCallback());
  });
  // The result above is not tested, so the outline comes back after a failed trim too.
  system.antsEnabled = true;
}
