// The property dialog of one object, chosen by its kind, or on a bitmap
// layer the dialog of the information band under the pointer.
//
// The shape, image and text dialogs change the edited object while they
// are open, so the document shows each change. Before a dialog opens its
// state is kept (the property record, the whole object, or the 3D scene);
// Cancel puts it back and records nothing, OK puts it back first where the
// undo step needs the old state and then applies the dialog once. Live
// changes go to the dispatched object only, never to whatever is current.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/font_list.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image8.h"
#include "engine/view/manga_view.h"

#include "app/objects/form_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_undo.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/qt_strings.h"

namespace {

// Engine messages.
constexpr int kMsgFontMissing = 30;
constexpr int kMsgLayerLocked = 59;
constexpr int kMsgEditText = 93;
constexpr int kMsgEditTexts = 95;

// The information panel of a bitmap layer shows it in bands of this height.
constexpr int kBand = 70;

void ShowLocked(QWidget* owner) {
  neet::ShowDialog(owner, neet::S(kMsgLayerLocked), neet::DT_EXCLAMATION, neet::DB_OK);
}

// The image dialog's preview: the object's picture fitted into the preview
// area; 1- and 8-bit pictures as their coverage in the object's colour on
// white.
void MakeImageThumbnail(neet::CMangaVector& object, neet::CImage32& thumbnail) {
  int w = 1, h = 1;
  if (object.bpp == 32 || object.bpp == 8 || object.bpp == 1) {
    w = std::max(object.ContentWidth(), 1);
    h = std::max(object.ContentHeight(), 1);
  }
  neet::NRECT fit;
  neet::FitRect(TFormObjectImg::kPreviewW, TFormObjectImg::kPreviewH, w, h, fit);
  const int pw = std::max(fit.w, 1), ph = std::max(fit.h, 1);
  neet::CImage32 image32(pw, ph);
  neet::CImage8 image8(pw, ph);
  image32.Fill(neet::Bpp32(0xffffffffu));
  image8.Fill(neet::TBpp8(0));
  object.UpdateThumb(&image32, &image8);
  thumbnail.Resize(pw, ph);
  if (object.bpp == 32) {
    thumbnail.Copy(image32);
    return;
  }
  thumbnail.Fill(neet::Bpp32(0xffffffffu));
  neet::TBpp32 colour = object.prop.color;
  colour.a = 255;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      neet::PixelSet(thumbnail.PixelAddressNC(x, y), &colour, image8.PixelAddressNC(x, y)->v);
}

std::wstring DepthText(int bpp) {
  switch (bpp) {
    case 1: return L" (1bpp)";
    case 8: return L" (8bpp)";
    default: return L" (32bpp)";
  }
}

}  // namespace

void TFormObject::ObjectPropertyItemClick() {
  if (!Document()) return;
  Objects* objects = ActiveVector();
  PopupProp(objects && objects->count() > 0 ? objects->current() : -1);
}

void TFormObject::PopupProp(int index) {
  if (Waiting()) return;
  DocumentWindow* document = Document();
  int layerIndex = -1;
  neet::CMangaLayer* layer = ActiveLayerOf(document, &layerIndex);
  if (!layer) return;
  if (!layer->TypeVector()) {
    PopupRasterBand(document, layer, layerIndex);
  } else if (index != -1) {
    if (document->Engine()->LayerLocked(layerIndex)) {
      ShowLocked(this);
      return;
    }
    VectorTarget t;
    if (!ActiveTarget(t)) return;
    neet::CMangaVector* object = t.objects->at(index);
    if (!object) return;
    int selected = 0;
    for (int i = 0; i < t.objects->count(); ++i) selected += t.objects->selected(i) ? 1 : 0;
    const bool multi = selected > 1;
    if (!multi) ShowObject(document, object);
    switch (object->prop.type) {
      case neet::vectorTypeImage: PopupImage(t, index, object); break;
      case neet::vectorTypeText: PopupText(t, index, object, multi); break;
      case neet::vectorTypeComic: PopupComic(t, index, object); break;
      case neet::vectorType3D: Popup3D(t, index, object); break;
      default: PopupShape(t, index, object); break;
    }
  }
  if (FormLayer) FormLayer->UpdateView();
  if (FormUndo) FormUndo->UpdateControl();
}

void TFormObject::PopupRasterBand(DocumentWindow* document, neet::CMangaLayer* layer, int layerIndex) {
  // The band last under the pointer; −1 once it has left the panel.
  const int y = list_.PointerY();
  if (document->Engine()->LayerLocked(layerIndex)) {
    ShowLocked(this);
    return;
  }
  if (y < 0) return;
  switch (layer->Type()) {
    case neet::layerType1:
      if (y < kBand && FormDither && FormDither->Execute(document->Engine()) == platform::kModalOk) UpdateView();
      break;
    case neet::layerType32:
      if (y < 2 * kBand) FilterLevelExecute(y / kBand);
      break;
    case neet::layerType8:
      if (y < kBand)
        FilterLevelExecute(0);
      else if (y < 2 * kBand && FormLayer)
        FormLayer->PopupHalftone(layerIndex);
      break;
    default: break;
  }
}

void TFormObject::ShowObject(DocumentWindow* document, neet::CMangaVector* object) {
  neet::CMangaView* view = document->View();
  if (!view) return;
  const neet::NRECT r = object->RegionRect();
  // In doubles: a region read from a file may span the int range.
  const double cx = double(r.x) + r.w / 2, cy = double(r.y) + r.h / 2;
  double x = 0, y = 0;
  view->ImageToClient(cx, cy, x, y);
  if (x >= 0 && y >= 0 && x < view->ClientWidth() && y < view->ClientHeight()) return;
  {
    neet::CWaitCursorScope wait;
    view->SetViewCenter(cx, cy);
  }
  document->FormResize();
}

void TFormObject::PopupImage(const VectorTarget& t, int index, neet::CMangaVector* object) {
  TFormObjectImg* dialog = FormObjectImg.get();
  if (!dialog) return;
  {
    neet::CWaitCursorScope wait;
    dialog->GetStyle(object);
    dialog->Spare = object->prop;
    MakeImageThumbnail(*object, dialog->Thumbnail);
    const int w = object->bpp == 32 || object->bpp == 8 || object->bpp == 1 ? object->ContentWidth() : 1;
    const int h = object->bpp == 32 || object->bpp == 8 || object->bpp == 1 ? object->ContentHeight() : 1;
    dialog->StatusBar()->showMessage(neet::ToQString(std::to_wstring(w) + L" * " + std::to_wstring(h) +
                                                     DepthText(object->bpp)));
  }
  dialog->SetTarget(object);
  const int result = dialog->ShowModal();
  dialog->SetTarget(nullptr);
  if (!StillThere(t, index, object)) return;
  // The dialog may have applied its values already: the record from before
  // goes back first, so the undo step holds it.
  object->prop = dialog->Spare;
  if (result == platform::kModalOk) {
    if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVector(object, t.layerIndex, index, "Vector Property");
    object->prop.name = neet::FromQString(dialog->EditName()->text());
    dialog->SetStyle(object->prop);
    t.engine->Edit();
    if (neet::CMangaView* view = t.document->View()) view->AddDirty();
    Refresh(t.document, t.layer);
    return;
  }
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  t.document->FormResize();
}

void TFormObject::PopupText(const VectorTarget& t, int index, neet::CMangaVector* object, bool multi) {
  TFormObjectText* editor = FormObjectText.get();
  if (!editor) return;
  int fontIndex = -1;
  neet::CFontList* fonts = MainForm ? MainForm->Fonts() : nullptr;
  if (fonts && !fonts->FontExists(object->balloon.face, &fontIndex) &&
      neet::ShowDialog(this, neet::S(kMsgFontMissing) + L"\n\n" + object->balloon.face, neet::DT_EXCLAMATION,
                       neet::DB_OKCANCEL) != neet::DR_OK)
    return;
  {
    neet::CWaitCursorScope wait;
    editor->UpdateFontList();
    editor->GetStyle(object);
    // The spare copy holds the object whole (text, style, picture and
    // place): Cancel and OK start again from it.
    editor->copy.Copy(object, t.engine);
    editor->CheckBoxPreview()->setEnabled(!multi);
    editor->SpeedButton()->setEnabled(TFormObjectText::EnabledRecentFont());
    editor->Memo()->setVisible(!multi);
    if (multi) editor->Memo()->SetLines({});
    editor->setWindowTitle(neet::ToQString(neet::S(multi ? kMsgEditTexts : kMsgEditText)));
  }
  // Several objects are styled only on OK; one is previewed in place.
  editor->SetTarget(multi ? nullptr : object);
  editor->Timer()->start();
  const int result = editor->ShowModal();
  editor->SetTarget(nullptr);
  // The editor is shared: the next opening (a text added here or in the
  // layer window) has its memo and its preview box again.
  editor->Memo()->setVisible(true);
  editor->CheckBoxPreview()->setEnabled(true);
  if (!StillThere(t, index, object)) return;
  if (!multi) object->Copy(&editor->copy, t.engine);
  if (result != platform::kModalOk) {
    if (neet::CMangaView* view = t.document->View()) view->AddDirty();
    t.layer->UpdateNavi();
    t.document->FormResize();
    // The preview redrew the list with its name and picture.
    FormResize();
    return;
  }
  neet::CWaitCursorScope wait;
  neet::CMangaUndo* undo = t.document->Undo();
  if (multi) {
    if (undo) undo->PushUndoLayer(t.layer, t.layerIndex, "Vector Property");
    bool refused = false;
    for (int i = 0; i < t.objects->count(); ++i) {
      neet::CMangaVector* each = (*t.objects)[i];
      if (!t.objects->selected(i) || each->prop.type != neet::vectorTypeText) continue;
      // An object whose own text would grow too large to draw in the new
      // style keeps its style and picture; the user is told once.
      const neet::CTextBalloon was = each->balloon;
      const neet::TMangaVectorProp prop = each->prop;
      editor->SetStyle(each, false);
      if (!neet::UpdateText(each, each->balloon)) {
        each->balloon = was;
        each->prop = prop;
        refused = true;
      }
    }
    if (refused) neet::ShowDialog(this, TFormObjectText::Str(3), neet::DT_EXCLAMATION, neet::DB_OK);
  } else {
    if (undo) undo->PushUndoVector(object, t.layerIndex, index, "Vector Property");
    editor->SetStyle(object, true);
    neet::UpdateText(object, object->balloon);
  }
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
  UpdateRecentFont(neet::FromQString(editor->ComboBoxFont()->currentText()));
}

void TFormObject::PopupComic(const VectorTarget& t, int index, neet::CMangaVector* object) {
  TFormObjectComic* dialog = FormObjectComic.get();
  if (!dialog) return;
  dialog->GetStyle(object);
  dialog->Spare = object->prop;
  dialog->EditName()->setText(neet::ToQString(object->prop.name));
  const int result = dialog->ShowModal();
  if (!StillThere(t, index, object)) return;
  object->prop = dialog->Spare;
  if (result != platform::kModalOk) {
    t.document->FormResize();
    return;
  }
  neet::CWaitCursorScope wait;
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVector(object, t.layerIndex, index, "Comic Template");
  object->prop.name = neet::FromQString(dialog->EditName()->text());
  dialog->SetStyle(object->prop);
  object->ResizeThumb();
  object->UpdateThumb();
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
}

void TFormObject::Popup3D(const VectorTarget& t, int index, neet::CMangaVector* object) {
  TFormObject3D* editor = FormObject3D.get();
  if (!editor || !object->objects3D) return;
  {
    neet::CWaitCursorScope wait;
    editor->GetStyle(object);
    editor->BackupList.Copy(object->objects3D.get());
    editor->BackupScene.Copy(&object->scene);
  }
  const int result = editor->ShowModal();
  if (!StillThere(t, index, object) || !object->objects3D) return;
  if (result != platform::kModalOk) {
    object->scene.Copy(&editor->BackupScene);
    object->objects3D->Copy(&editor->BackupList);
    object->scene.Initialize(object->objects3D.get());
    if (neet::CMangaView* view = t.document->View()) view->AddDirty();
    t.document->FormResize();
    return;
  }
  // OK on an untouched scene would cost an undo press and a save question.
  if (!editor->Changes(object)) return;
  neet::CWaitCursorScope wait;
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVector(object, t.layerIndex, index, "Vector(3D)");
  StoreScene(t, object);
}

void TFormObject::StoreScene(const VectorTarget& t, neet::CMangaVector* object) {
  if (FormObject3D) FormObject3D->SetStyle(object);
  object->ResizeThumb();
  object->UpdateThumb();
  t.layer->UpdateThumb();
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
}

void TFormObject::PopupShape(const VectorTarget& t, int index, neet::CMangaVector* object) {
  TFormObjectProperty* dialog = FormObjectProperty.get();
  if (!dialog) return;
  dialog->GetStyle(object);
  dialog->Spare = object->prop;
  dialog->SetTarget(object);
  const int result = dialog->ShowModal();
  dialog->SetTarget(nullptr);
  if (!StillThere(t, index, object)) return;
  if (result != platform::kModalOk) {
    object->prop = dialog->Spare;
    if (neet::CMangaView* view = t.document->View()) view->AddDirty();
    t.document->FormResize();
    return;
  }
  // The step holds the properties from before the dialog.
  if (neet::CMangaUndo* undo = t.document->Undo())
    undo->PushUndoVectorProp(dialog->Spare, t.layerIndex, index, "Vector Property");
  object->prop.name = neet::FromQString(dialog->EditName()->text());
  dialog->SetStyle(object->prop);
  object->UpdateThumb();
  t.layer->UpdateNavi();
  UpdateView();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  t.document->FormResize();
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviResize);
  t.engine->Edit();
}
