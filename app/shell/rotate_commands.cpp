#include "engine/base/dialog.h"
#include "engine/base/geometry.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/layer_turn.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/undo_types.h"
#include "engine/image/rect.h"
#include "engine/input/manga_event.h"
// Qt after this line.
#include "app/shell/rotate_commands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cmath>
#include <functional>
#include <memory>

#include "app/brushlayer/form_layer.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/shell/canvas_commands.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_undo.h"
#include "platform/qt/image_display_widget.h"

namespace {

const char* const kUndoName = "Layer (Rotate)";
constexpr int kStrImageTooLarge = 24;  // BrushStr

// A whole number of turns (360 degrees typed, or a drag all the way round)
// leaves every pixel where it was; turning would only resample it.
bool WholeTurns(double angle) {
  constexpr double kTolerance = 1e-9;
  return std::abs(std::remainder(angle, 2 * neet::kPi)) < kTolerance;
}

// The active layer when it is one of pixels (1-, 8- or 32-bit) and holds
// any: turning an empty layer changes nothing a user can see, and a step
// for it would only clear Redo and ask to save for nothing.
neet::CMangaLayer* BitmapLayer(neet::CMangaEngine& engine) {
  neet::CMangaLayer* layer = engine.ActiveLayer();
  return layer && layer->TypeBitmap() && layer->PixelExists() ? layer : nullptr;
}

// The refresh after a layer turn: document window, navigator, layer list
// and the undo buttons.
void AfterLayerTurn(DocumentWindow& child) {
  neet::CMangaEngine& engine = *child.Engine();
  child.FormResize();
  engine.Edit();
  MainForm->FormUpdate(update_flags::kNaviResize | update_flags::kLayerResize);
  // The layer window's items end with no menu refresh: without this the
  // undo window's Undo button would stay greyed over the new step.
  if (FormUndo) FormUndo->UpdateControl();
}

// Thumbnail of the layer fitted into the dialog's preview: 32-bit layers as
// they are, 1- and 8-bit layers in black on white whatever their colour.
void FillRotationSource(TFormRot& dialog, neet::CMangaLayer& layer) {
  platform::ImageDisplayWidget* box = dialog.PaintBox();
  neet::NRECT fitted;
  neet::FitRect(box->width(), box->height(), layer.Width(), layer.Height(), fitted);
  const int w = std::max(1, fitted.w), h = std::max(1, fitted.h);
  neet::CImage32 thumb32;
  neet::CImage8 thumb8;
  thumb32.Resize(w, h);
  thumb8.Resize(w, h);
  layer.UpdateThumb(&thumb32, &thumb8);
  neet::CImage32& source = dialog.Source();
  source.Resize(w, h);
  if (layer.Type() == neet::layerType32) {
    source.Copy(thumb32);
    return;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = uint8_t(255 - thumb8.PixelGet(x, y).v);
      source.PixelSet(x, y, neet::TBpp32{v, v, v, 255});
    }
}

// A turn of the active layer, recorded as one step only once it took: one
// that ran out of memory leaves the layer as it was (turn changes nothing
// then), records nothing and says so. The layer is packed before the
// progress shows, so that the turn's own memory is what can run out.
void TurnRecorded(DocumentWindow& child, neet::CMangaLayer& layer, const std::function<bool()>& turn) {
  neet::CMangaEngine& engine = *child.Engine();
  std::unique_ptr<neet::CMangaLayerPacked> before;
  {
    neet::CWaitCursorScope wait;
    before = neet::PackLayer(layer);
  }
  bool turned = false;
  {
    neet::LongOperationScope progress(false);
    turned = before && turn();
    engine.UpdateCopy();
  }
  if (!turned) {
    neet::ShowNoMemory(layer.Width(), layer.Height());
    return;
  }
  child.Undo()->PushUndoLayer(std::move(before), engine.ActiveIndex(), kUndoName);
  AfterLayerTurn(child);
}

void TurnByAngle(DocumentWindow& child, double angle, bool antialias) {
  neet::CMangaEngine& engine = *child.Engine();
  neet::CMangaLayer* layer = BitmapLayer(engine);
  if (!layer || !std::isfinite(angle)) return;
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  // Refused before the step: a turn the layer cannot take changes nothing.
  if (!layer->RotateFits(angle)) {
    neet::ShowDialog(nullptr, BrushStr(kStrImageTooLarge), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  TurnRecorded(child, *layer, [&] { return layer->Rotate(angle, antialias, neet::MangaCallback()); });
}

}  // namespace

void Rotate(int kind) {
  DocumentWindow* child = ActDocument();
  if (!CanvasCommandAllowed(child) || !child->Hub() || neet::EventLocked()) return;
  // The turn shows its own progress, after the document was packed to put
  // it back should a layer not turn.
  MainForm->FormUpdate(neet::EventRotate(child->Hub(), kind));
}

void RotateLayer(int kind) {
  DocumentWindow* child = ActDocument();
  neet::CMangaEngine* engine = CanvasCommandAllowed(child) ? child->Engine() : nullptr;
  neet::CMangaLayer* layer = engine ? BitmapLayer(*engine) : nullptr;
  if (!layer || kind < neet::layerTurnRight || kind > neet::layerTurn180) return;
  neet::CEventLockScope lock;
  if (!lock.Held()) return;
  TurnRecorded(*child, *layer, [&] { return neet::TurnLayer(*layer, kind, neet::MangaCallback()); });
}

void RotateLayerRad() {
  DocumentWindow* child = ActDocument();
  neet::CMangaEngine* engine = CanvasCommandAllowed(child) ? child->Engine() : nullptr;
  neet::CMangaLayer* layer = engine ? BitmapLayer(*engine) : nullptr;
  if (!layer || !FormRot || neet::EventLocked()) return;
  FillRotationSource(*FormRot, *layer);
  FormRot->EditDeg()->setText(QStringLiteral("0"));
  FormRot->SetRad(0);
  FormRot->UpdateView();
  if (FormRot->ShowModal() != platform::kModalOk || WholeTurns(FormRot->Rad())) return;
  TurnByAngle(*child, FormRot->Rad(), FormRot->CheckBoxAA()->isChecked());
}

void RotateLayerRad(double angle) {
  if (DocumentWindow* child = ActDocument(); CanvasCommandAllowed(child)) TurnByAngle(*child, angle, false);
}
