// The main window's parallel-snap command and the snap presets a document
// stores: named copies of the shared snap state, most recently stored or
// used first, that the Snap menu lists and brings back.
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event_mouse.h"
// Qt after this line.
#include <QLineEdit>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/shell/snap_storable.h"
#include "app/windows/form_align.h"
#include "app/windows/form_name.h"
#include "platform/qt/qt_strings.h"

namespace {

constexpr int kMainStrNoSettings = 39;

// The presets are saved with the document but take no undo step: closing
// must still ask, or the change to them is lost.
void MarkPresetsChanged(DocumentWindow& child, neet::CMangaEngine& engine) {
  engine.SetEdited(true);
  if (neet::CMangaUndo* undo = child.Undo()) undo->MarkChangedOutside();
}

}  // namespace

void TMainForm::DoSnapBrush(int mode) {
  neet::CMangaAlign& align = *SharedAlign();
  if (auto* child = dynamic_cast<TMDIChild*>(AC())) {
    // The same command starts a direction pick and ends one under way; a
    // definition of another snap kind gives way to the pick.
    if (align.editing && align.Brush() == neet::alignBrushParallel) {
      align.editing = false;
    } else {
      const neet::CMangaEventMouse& mouse = child->Hub()->MouseEvent();
      child->StartRulerDirection(int(mouse.pointerImageX), int(mouse.pointerImageY));
    }
  } else {
    align.SetBrush(static_cast<neet::TMangaAlignBrush>(mode));
  }
  if (FormAlign) FormAlign->UpdateControl();
}

void TMainForm::SaveSnap() {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  // The store key works with the menu closed, whatever the snap state.
  if (!engine || !FormName || !SnapStorable(*SharedAlign())) return;
  FormName->EditName()->setText(neet::ToQString(MainStr(kMainStrNoSettings)));
  if (FormName->ShowModal() != platform::kModalOk) return;
  neet::CSnapData snap;
  snap.Get(SharedAlign());
  snap.name = FormName->EditName()->text().toStdWString();
  std::vector<neet::CSnapData>& snaps = engine->Snaps();
  snaps.insert(snaps.begin(), std::move(snap));
  if (snaps.size() > size_t(kSnapPresets)) snaps.resize(size_t(kSnapPresets));
  MarkPresetsChanged(*child, *engine);
}

void TMainForm::LoadSnap(int index) {
  DocumentWindow* child = AC();
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  if (!engine || index < 0) return;
  std::vector<neet::CSnapData>& snaps = engine->Snaps();
  if (size_t(index) >= snaps.size()) return;
  // The most recently used preset comes first in the Snap menu.
  const neet::CSnapData snap = snaps[size_t(index)];
  if (index != 0) {
    snaps.erase(snaps.begin() + index);
    snaps.insert(snaps.begin(), snap);
    // The new order is saved with the document.
    MarkPresetsChanged(*child, *engine);
  }
  // A stored ruler is a placed one: a definition still under way would take
  // the next click on the canvas as a point of the ruler just brought back.
  SharedAlign()->editing = false;
  snap.Set(SharedAlign());
  if (FormAlign) FormAlign->UpdateControl();
}
