// The main window's operations that make document windows and act on the
// active one's layer.
#include "app/shell/mdi_child.h"

#include "engine/base/messages/messages_window.h"
#include "engine/base/units.h"
#include "engine/document/comic_guide.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/select_fill.h"
#include "engine/image/image1.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"
#include "engine/view/manga_view_info.h"

#include <algorithm>
#include <memory>

#include "app/brushlayer/form_brush.h"
#include "app/objects/form_object.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/layer_locked_message.h"
#include "app/shell/main_form.h"
#include "app/shell/memory_refusal.h"
#include "app/windows/form_align.h"

namespace {

constexpr int kMainStrBackground = 31;
// Template names, MainStr 14..17 for templates 0..3.
constexpr int kMainStrTemplateFirst = 14;

// False, after saying so, for a picture larger than any canvas; an empty
// one is refused without a word (no caller has one to give).
template <class Image>
bool SideOk(TMainForm& main, const Image* image) {
  if (!image) return true;
  if (image->Width() < 1 || image->Height() < 1) return false;
  return !RefuseBeyondCanvas(&main, image->Width(), image->Height(), std::wstring());
}

// The preset of template value t (0..3) into the object's template record.
void ApplyComicTemplate(neet::CMangaVector& object, int t) {
  neet::TComicTemplate preset;
  if (t == 0 || t == 2)
    neet::InitComicTemplatePro(&preset);
  else
    neet::InitComicTemplateDoujin(&preset);
  if (t >= 2) preset.open = true;
  neet::SetComicTemplate(object.prop, preset);
}

}  // namespace

neet::CMangaAlign* TMainForm::SharedAlign() {
  if (FormAlign) return FormAlign->Align();
  if (!ownAlign_) ownAlign_ = std::make_unique<neet::CMangaAlign>();
  return ownAlign_.get();
}

void TMainForm::LockAdd(const std::wstring& path) {
  if (!LockInfo.Enabled() || SettingsFolder.empty()) return;
  LockInfo.LockAdd(SettingsFolder, path);
}

void TMainForm::EndInputLeftBehind(QMdiSubWindow* activated) {
  // The button or pen still down in one window while a key or the Window
  // menu brings another forward: the drawing state is shared, so the stroke
  // ends in its own document now, before the new window's reset clears it
  // or a pen sample sent there carries it on.
  if (!activated) return;
  for (DocumentWindow* document : Documents())
    if (auto* left = dynamic_cast<TMDIChild*>(document); left && left->parentWidget() != activated)
      left->EndInputLeftBehind();
}

void TMainForm::LockRelease(const std::wstring& path) {
  if (SettingsFolder.empty()) return;
  LockInfo.LockRelease(SettingsFolder, path);
}

// Both overloads: the document is built and checked before any window is
// made, so a refused image leaves the active document window as it was.
// Why no window came is said here: the clipboard, rasterize and open
// commands that come here have finished their own work by then and would
// otherwise end with nothing to show and no word.
template <class I32, class I8, class I1>
static TMDIChild* NewChildFromImage(TMainForm& main, const I32* image32, const I8* image8, const I1* image1,
                                    int dpi) {
  if (!image32 && !image8 && !image1) return nullptr;
  if (!SideOk(main, image32) || !SideOk(main, image8) || !SideOk(main, image1)) return nullptr;
  neet::CWaitCursorScope wait;
  auto engine = std::make_unique<neet::CMangaEngine>(main.SharedAlign(), &main.System());
  const auto set = [&engine](const auto* image) {
    if (!image || engine->SetImage(*image)) return true;
    ShowNoMemory(image->Width(), image->Height());
    return false;
  };
  if (!set(image32) || !set(image8) || !set(image1)) return nullptr;
  engine->SetDpi(dpi);
  TMDIChild* child = TMDIChild::Create(main);
  child->SetCore(engine.release());
  main.SetChildViewSetting(child);
  child->FormResize();
  return child;
}

TMDIChild* TMainForm::CreateNewChild(const neet::CImageTile32* image32, const neet::CImageTile8* image8,
                                     const neet::CImageTile1* image1, int dpi) {
  return NewChildFromImage(*this, image32, image8, image1, dpi);
}

TMDIChild* TMainForm::CreateNewChild(const neet::CImage32* image32, const neet::CImage8* image8,
                                     const neet::CImage1* image1, int dpi) {
  return NewChildFromImage(*this, image32, image8, image1, dpi);
}

TMDIChild* TMainForm::CreateDocument(int width, int height, int dpi, neet::TLayerType layerType, bool opaque,
                                     neet::TBpp32 colour, int comicTemplate) {
  neet::ForceResolution(width, height);
  if (RefuseUnaddressable(width, height)) return nullptr;
  TMDIChild* child = TMDIChild::Create(*this);
  neet::CMangaEngine& engine = *child->Core();
  engine.Initialize(width, height, layerType);
  engine.SetDpi(dpi);
  if (opaque) {
    colour.a = 255;
    engine.SetCheckerBG(false);
    engine.SetBGColor(colour);
  }
  if (comicTemplate >= 0 && comicTemplate <= 3) {
    int index = 0;
    if (neet::CMangaLayer* layer = engine.AddLayerVector(&index, false)) {
      layer->SetName(Str(kMainStrBackground));
      if (neet::CMangaVector* object = layer->Vectors().add()) {
        object->SetParent(&engine);
        object->SetComic(Str(kMainStrTemplateFirst + comicTemplate));
        ApplyComicTemplate(*object, comicTemplate);
        object->ResizeThumb();
        object->UpdateThumb();
      }
    }
  }
  // The template layer goes to the bottom; the drawing layer stays active.
  if (engine.LayerNum() >= 2) {
    engine.Layers().insert(0, engine.ActiveIndex());
    engine.SetActive(1);
  }
  child->Undo()->Clear();
  SetChildViewSetting(child);
  child->FormResize();
  return child;
}

void TMainForm::SetChildViewSetting(TMDIChild* child) {
  if (!child || !child->Core()) return;
  neet::CMangaView& view = *child->View();
  const neet::CMangaEngine& engine = *child->Core();
  if (MangaSystem.fitZoom && engine.Width() > 0 && engine.Height() > 0) {
    const double scale = std::min(double(view.ClientHeight()) / engine.Height(),
                                  double(view.ClientWidth()) / engine.Width());
    if (scale < 1.0) {
      view.info->SetZoom(scale);
      view.info->ZoomOut();
    }
  }
  view.SetViewCenter();
  child->SetViewApplied(true);
}

void TMainForm::LayerClear() {
  DocumentWindow* child = AC();
  if (!child || !child->Engine() || !child->Hub()) return;
  neet::CWaitCursorScope wait;
  const neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  // A vector layer has no pixels to clear: its selected objects go, through
  // the object window, which records the step and refreshes its list.
  if (layer && layer->TypeVector()) {
    if (FormObject) FormObject->ObjectDeleteItemClick();
    return;
  }
  // Offered on a locked layer too: refused, it says why.
  if (RefusedForLockedLayer(*child->Engine())) return;
  FormUpdate(neet::EventClearSelect(child->Hub()));
}

void TMainForm::LayerFill(int mode) {
  DocumentWindow* child = AC();
  if (!child || !child->Engine() || !child->Hub()) return;
  // Mode 1, the pattern paste, is the brush palette's with its pattern.
  if (mode == 1) {
    if (FormBrush) FormBrush->PropPopupTexture();
    return;
  }
  // Its key reaches it whatever the menu showed.
  if (RefusedForLockedLayer(*child->Engine())) return;
  neet::CWaitCursorScope wait;
  if (mode == 0) FormUpdate(neet::EventFillSelect(child->Hub()));
}
