// The main window's commands that change a display or window setting: the
// printer, the pen tablet, how the selection shows, the windows Tab hides,
// the tool windows' first positions and the place of new document windows.
// Each changes the settings in memory; they reach the file at close.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/brush/manga_control.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <algorithm>

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/project/qt/project_form.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_printer.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"

namespace {

constexpr int kMainStrTabletReady = 22;
constexpr int kMainStrInitPositions = 29;
// The overlay opacities the colour settings accept: those the dialog's
// arrows keep to.
constexpr int kOverlayAlphaMin = TFormSelectMode::kAlphaMin;
constexpr int kOverlayAlphaMax = TFormSelectMode::kAlphaMax;

}  // namespace

void TMainForm::ActionFilePrintSettingsExecute(QObject* /*sender*/) {
  // The printer chosen stays with the program's one printer object, which
  // printing reads; the dialog's answer itself is not needed.
  QPrintDialog dialog(&MainPrinter(), this);
  dialog.exec();
}

void TMainForm::ActionFileTabletInitExecute(QObject* /*sender*/) {
  if (ResetTablet()) SetStatusText(NStr(kMainStrTabletReady));
}

void TMainForm::ActionFileTabletStdExecute(QObject* sender) {
  MainConfig.tabletMode = 0;
  ActionFileTabletInitExecute(sender);
}

void TMainForm::ActionFileTabletPrimaryExecute(QObject* sender) {
  MainConfig.tabletMode = 1;
  ActionFileTabletInitExecute(sender);
}

void TMainForm::ActionFileTabletMouseExecute(QObject* /*sender*/) {
  TabletMouseItem->setChecked(!TabletMouseItem->isChecked());
  MangaControl->tabletMouse = TabletMouseItem->isChecked();
}

// One of the two displays always stays on: switching off the only one
// that shows switches the other on. The display is shared by every
// document, so the windows beside the active one are redrawn too.
void TMainForm::ActionSelectAntsExecute(QObject* /*sender*/) {
  using S = neet::CMangaSystem;
  uint32_t& mode = MangaSystem.selectDisplay;
  if (mode == S::kSelectAnts || mode == (S::kSelectAnts | S::kSelectColor)) mode = S::kSelectColor;
  else if (mode == S::kSelectColor) mode = S::kSelectAnts | S::kSelectColor;
  RedrawDocuments();
}

void TMainForm::ActionSelectColorExecute(QObject* /*sender*/) {
  using S = neet::CMangaSystem;
  uint32_t& mode = MangaSystem.selectDisplay;
  if (mode == S::kSelectAnts) mode = S::kSelectAnts | S::kSelectColor;
  else if (mode == S::kSelectColor || mode == (S::kSelectAnts | S::kSelectColor)) mode = S::kSelectAnts;
  RedrawDocuments();
}

// The colours and opacities are shared by every document: all of them are
// redrawn, the active one laid out again.
void TMainForm::ActionSelectSettingsExecute(QObject* /*sender*/) {
  if (!FormSelectMode || FormSelectMode->Execute(MangaSystem) != platform::kModalOk) return;
  MangaSystem.selectAlpha = uint8_t(std::clamp<int>(MangaSystem.selectAlpha, kOverlayAlphaMin, kOverlayAlphaMax));
  MangaSystem.quickMaskAlpha =
      uint8_t(std::clamp<int>(MangaSystem.quickMaskAlpha, kOverlayAlphaMin, kOverlayAlphaMax));
  RedrawDocuments();
  if (DocumentWindow* child = AC()) child->FormResize();
}

void TMainForm::ActionWindowTabSettingsExecute(QObject* /*sender*/) {
  if (FormTab) FormTab->Execute(MainConfig.tabHide);
}

void TMainForm::ActionWindowInitExecute(QObject* /*sender*/) {
  if (neet::ShowDialog(nullptr, Str(kMainStrInitPositions), neet::DT_INFORMATION, neet::DB_OKCANCEL) != neet::DR_OK)
    return;
  InitWindowPositions();
  AfterSelectMenu();
}

void TMainForm::InitWindowPositions() {
  // The tool windows that exist, in the order their default places build
  // on each other: the snap bar under the navigator, the tool options under
  // the snap bar, the undo buttons under the tool options; the object
  // window left of the layer window, the brush window above the object
  // window, the brush control window above the brush window and clear of
  // the colour window.
  if (FormNavi) FormNavi->InitWindowPos();
  if (FormAlign) FormAlign->InitWindowPos();
  if (FormControl) FormControl->InitWindowPos();
  if (FormUndo) FormUndo->InitWindowPos();
  if (FormLayer) FormLayer->InitWindowPos();
  if (FormObject) FormObject->InitWindowPos();
  if (FormBrush) FormBrush->InitWindowPos();
  if (FormColor) FormColor->InitWindowPos();
  if (FormBrushControl) FormBrushControl->InitWindowPos();
  if (FormPalette) FormPalette->InitWindowPos();
  if (FormToolbar) FormToolbar->InitWindowPos();
  if (FormProject) FormProject->InitWindowPos();
  MainConfig.InitFixedChild();
}

void TMainForm::ActionWindowCanvasFixExecute(QObject* /*sender*/) {
  QMdiSubWindow* sub = MdiArea->currentSubWindow();
  if (!sub || !dynamic_cast<TMDIChild*>(sub->widget())) return;
  if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
  const QRect frame = sub->geometry();
  MainConfig.childLeft = frame.x();
  MainConfig.childTop = frame.y();
  MainConfig.childWidth = frame.width();
  MainConfig.childHeight = frame.height();
}
