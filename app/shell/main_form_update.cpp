// The refreshes of the update broadcast (FormUpdateTarget). Each tool
// window's refresh calls that window through its registry instance and
// does nothing while the instance is null; a window whose class is not
// built yet has no call here, its issue adds it beside the null check.
#include "engine/document/manga_engine.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_toolbar.h"

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_navi.h"
#include "app/shell/main_form.h"

void TMainForm::BrushListRefresh() {
  if (!FormBrush) return;
  FormBrush->FormResize();
  FormBrush->UpdateView();
}

// The size slider follows the current brush only while a brush is chosen;
// the tool options offer dithering only for a brush that can dither.
void TMainForm::BrushControlRefresh() {
  if (FormBrushControl) FormBrushControl->BrushChanged();
  if (FormControl) FormControl->EnableDisable();
}

void TMainForm::ChildUpdateView() {
  if (DocumentWindow* child = AC()) child->UpdateView();
}

void TMainForm::ChildFormResize() {
  if (DocumentWindow* child = AC()) child->FormResize();
}

void TMainForm::ChildScrollBars() {
  if (DocumentWindow* child = AC()) child->ResizeScrollBars();
}

// Shows the layer window's preview layer; nothing without a layer window.
void TMainForm::ChildLayerPreview() {
  if (!FormLayer) return;
  DocumentWindow* child = AC();
  const int index = FormLayer->PreviewIndex();
  if (child && child->Engine() && index >= 0 && index < child->Engine()->LayerNum()) child->ShowLayerPreview(index);
}

// A layer picked on the canvas arrives with this bit alone: the blend mode,
// opacity and lock controls must follow the new active layer here.
void TMainForm::LayerShowActiveTop() {
  if (!FormLayer) return;
  FormLayer->ShowActiveTop();
  FormLayer->UpdateControl();
}
void TMainForm::ColorUpdateView() {
  if (!FormColor) return;
  FormColor->UpdateView();
}
void TMainForm::ColorOnSpoit() {
  if (!FormColor) return;
  FormColor->OnSpoit();
}
void TMainForm::LayerUpdateView() {
  if (!FormLayer) return;
  FormLayer->UpdateView();
  FormLayer->UpdateControl();
}
void TMainForm::LayerFormResize() {
  if (!FormLayer) return;
  FormLayer->FormResize();
  FormLayer->UpdateControl();
}
void TMainForm::ObjectUpdateView() {
  if (!FormObject) return;
  FormObject->UpdateView();
}
void TMainForm::ObjectFormResize() {
  if (!FormObject) return;
  FormObject->FormResize();
}
void TMainForm::NaviUpdateView() {
  if (!FormNavi) return;
  FormNavi->UpdateView();
}
void TMainForm::NaviFormResize() {
  if (!FormNavi) return;
  FormNavi->FormResize();
}
void TMainForm::AlignUpdateControl() {
  if (!FormAlign) return;
  FormAlign->UpdateControl();
}
void TMainForm::ControlUpdateView() {
  if (!FormControl) return;
  FormControl->UpdateView();
}
void TMainForm::ToolbarUpdateView() {
  if (!FormToolbar) return;
  FormToolbar->UpdateView();
  if (FormControl) FormControl->UpdateView();
}
void TMainForm::ToolbarSetActiveTool() {
  // The brush window's page follows the tool.
  if (FormBrush) FormBrush->ChangeMode();
  if (!FormToolbar) return;
  FormToolbar->SetActiveTool();
}
