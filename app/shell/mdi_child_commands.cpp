// The commands of the document window's three click menus: brush and shape
// snaps, the snap centres and direction, and the division of comic frames.
// They act on the snap state that every document shares (the snap bar's)
// and, for frames, on the document through the frame edits, which record
// their own undo steps.
#include "app/shell/mdi_child.h"

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/frame_division.h"
#include "engine/input/manga_event_mouse.h"
// Qt after this line.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <functional>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/shell/click_menu_items.h"
#include "app/shell/layer_locked_message.h"
#include "app/shell/main_form.h"
#include "app/windows/form_align.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_undo.h"

namespace {

// What a division changes besides the document: the frames are objects of
// the object list and their layer's thumbnail, and the navigator shows them.
constexpr int kAfterDivision = update_flags::kChildResize | update_flags::kObjectResize |
                               update_flags::kLayerResize | update_flags::kNaviResize;

// The click menu's command runs after the release has refreshed the undo
// window: the division's new step has to be shown here.
void AfterDivision(TMainForm& main) {
  main.FormUpdate(kAfterDivision);
  if (FormUndo) FormUndo->UpdateControl();
}

// The frames of a locked or hidden layer stay whole, as a cut drawn with the
// frame tool leaves them. Only the lock is news to the user: a hidden layer
// is refused as quietly as the frame tool refuses it.
bool DivisionRefused(const neet::CMangaEngine* doc) {
  if (!doc || RefusedForLockedLayer(*doc)) return true;
  return !doc->ActiveLayer() || !doc->LayerVisible(doc->ActiveIndex());
}

void SnapBarControls() {
  if (FormAlign) FormAlign->UpdateControl();
}

void SnapBarPictures() {
  if (FormAlign) FormAlign->UpdateView();
}

void Connect(QMenu* menu, const char* name, std::function<void()> run) {
  QAction* item = menu->findChild<QAction*>(QString::fromLatin1(name));
  if (!item) return;
  QObject::connect(item, &QAction::triggered, menu, [run = std::move(run)] { run(); });
}

}  // namespace

void TMDIChild::ConnectPopupMenus() {
  for (int kind = 0; kind < 8; ++kind)
    Connect(PopupMenuBrush, kBrushSnapItems[kind], [this, kind] { SnapItemClick(kind); });
  for (int kind = 0; kind < 4; ++kind)
    Connect(PopupMenuShape, kShapeSnapItems[kind], [this, kind] { ShapeItemClick(kind); });
  Connect(PopupMenuBrush, "ItemSnapCenter", [this] { SnapCenterItemClick(); });
  Connect(PopupMenuBrush, "ItemSnapWay", [this] {
    const MenuPoint at = MenuClickPoint();
    StartRulerDirection(int(at.pressX), int(at.pressY));
  });
  Connect(PopupMenuBrush, "ItemCurveSnapCenter", [this] { CurveSnapCenterItemClick(); });
  Connect(PopupMenuBrush, "ItemCurveSnapCenterEnd", [this] { CurveSnapCenterEndItemClick(); });
  Connect(PopupMenuBrush, "ItemCurveSnapFixed", [this] { CurveSnapFixedItemClick(); });
  QMenu* const menus[] = {PopupMenuShape, PopupMenuBrush, PopupMenuDiv};
  for (int i = 0; i < 3; ++i) {
    Connect(menus[i], kDivisionItems[i].row, [this] { DivItemClick(true); });
    Connect(menus[i], kDivisionItems[i].column, [this] { DivItemClick(false); });
    Connect(menus[i], kDivisionItems[i].koma, [this] { DivFrameRectN(); });
  }
}

void TMDIChild::SnapItemClick(int kind) {
  if (kind < neet::alignBrushNone || kind > neet::alignBrush3D) return;
  main_.SharedAlign()->SetBrush(static_cast<neet::TMangaAlignBrush>(kind));
  // The parallel snap keeps its direction: the bar only shows the kind.
  if (kind == neet::alignBrushParallel)
    SnapBarPictures();
  else
    SnapBarControls();
  UpdateView();
}

void TMDIChild::ShapeItemClick(int kind) {
  if (kind < neet::alignShapeNone || kind > neet::alignShapeMm) return;
  main_.SharedAlign()->SetShape(static_cast<neet::TMangaAlignShape>(kind));
  SnapBarControls();
}

TMDIChild::MenuPoint TMDIChild::MenuClickPoint() {
  if (menuPoint_) return *menuPoint_;
  const neet::CMangaEventMouse& mouse = event_.MouseEvent();
  return MenuPoint{mouse.pressImageX, mouse.pressImageY, mouse.snapImageX, mouse.snapImageY};
}

void TMDIChild::SnapCenterItemClick() {
  const MenuPoint at = MenuClickPoint();
  neet::CMangaAlign& align = *main_.SharedAlign();
  align.centerX = static_cast<int32_t>(at.pressX);
  align.centerY = static_cast<int32_t>(at.pressY);
  UpdateView();
}

void TMDIChild::CurveSnapCenterItemClick() {
  const MenuPoint at = MenuClickPoint();
  neet::CMangaAlign& align = *main_.SharedAlign();
  align.fixedCentre = neet::CVector2<double>(at.pressX, at.pressY);
  align.fixedCentreSet = true;
  UpdateView();
}

void TMDIChild::CurveSnapCenterEndItemClick() {
  main_.SharedAlign()->fixedCentreSet = false;
  UpdateView();
}

void TMDIChild::CurveSnapFixedItemClick() {
  neet::CMangaAlign& align = *main_.SharedAlign();
  align.noScale = !align.noScale;
}

void TMDIChild::StartRulerDirection(int x, int y) {
  neet::CMangaAlign& align = *main_.SharedAlign();
  align.SetBrush(neet::alignBrushParallel);
  SnapBarPictures();
  align.editing = true;
  // The drag that follows turns the ruler about this point.
  align.parallelPoint = neet::IPOINT{x, y};
  align.editStart = neet::IPOINT{x, y};
  UpdateView();
}

void TMDIChild::StartRulerNone() {
  neet::CMangaAlign& align = *main_.SharedAlign();
  align.SetBrush(neet::alignBrushNone);
  SnapBarPictures();
  align.editing = false;
  UpdateView();
}

void TMDIChild::DivItemClick(bool rows) {
  if (DivisionRefused(core_.get())) return;
  const MenuPoint at = MenuClickPoint();
  {
    neet::CWaitCursorScope wait;
    neet::EventDivFrameRect(&event_, int(at.snapX), int(at.snapY), rows);
  }
  AfterDivision(main_);
}

void TMDIChild::DivFrameRectN() {
  // Said before the dialog: its answers would go nowhere.
  if (DivisionRefused(core_.get())) return;
  const MenuPoint at = MenuClickPoint();
  if (!FormKomaDiv || FormKomaDiv->ShowModal() != platform::kModalOk) return;
  neet::CWaitCursorScope wait;
  const dialog_values::FrameGaps gaps = FormKomaDiv->Gaps();
  neet::EventDivFrameRectN(&event_, int(at.snapX), int(at.snapY), FormKomaDiv->Rows(),
                           FormKomaDiv->Columns(), gaps.horizontal, gaps.vertical, FormKomaDiv->Unit());
  AfterDivision(main_);
}
