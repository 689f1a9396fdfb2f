// The Object menu's commands: adding shapes, pictures, text, a page template
// and 3D scenes; duplicating, deleting, converting, flipping, centring,
// moving and stretching the selected objects. Every change is one undo step
// of the document it was made on and ends with the update word its
// refreshes need.
#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/no_memory_message.h"
#include "engine/base/number_strings.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/font_list.h"
#include "engine/draw/point_list.h"
#include "engine/draw/shape.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/manga_undo.h"
#include "engine/files/load_image_auto.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"

#include "app/objects/form_object.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "app/objects/form_object3d.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_text.h"
#include "app/objects/object_menu_state.h"
#include "app/objects/shape_placement.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_control.h"
#include "app/windows/form_move.h"
#include "app/windows/form_undo.h"
#include "app/windows/form_zoom.h"
#include "app/windows/import_image_filter.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/qt_strings.h"

namespace {

// Update words of the commands (form_update.h; 0x8000 has no refresh).
constexpr int kUpdateObjectAdded = 0x8091;   // layer list, navigator, object window
constexpr int kUpdateFrameAdded = 0x88A0;    // layer window resized, object window, navigator resized
constexpr int kUpdateObjectDeleted = 0x8081; // layer list, object window
constexpr int kUpdateObjectsMoved = 0x0A20;  // layer window, document window, navigator resized
// The same refreshes as kUpdateFrameAdded: 0x88A0 less 0x8000, the bit that has no refresh, is
// 0x08A0.
constexpr int kUpdateStretched = 0x08A0;     // layer window, object window, navigator resized

// Engine message numbers.
constexpr int kMsgEditing = 2;
constexpr int kMsgRect = 11;
constexpr int kMsgEllipse = 13;
constexpr int kMsgPolygon = 14;
constexpr int kMsgFrame = 19;
constexpr int kMsgFrameRect = 20;
constexpr int kMsg3D = 22;
constexpr int kMsgAddText = 94;
// Object window messages.
constexpr int kObjStretch = 3;
constexpr int kObjStretchFixed = 4;
constexpr int kObjOpenFailed = 5;

// The new 3D scene's size without a selection.
constexpr int k3DWidth = 640;
constexpr int k3DHeight = 480;

// The order matters: AddShape uses the value as an index into its table of message numbers, so a
// kind added or moved here has to be added or moved there too. shapeFrame is the one its switch
// reaches through default.
enum ShapeKind { shapeRect, shapeEllipse, shapeFrameRect, shapeFrame };
// Convert uses the value as an index into its array of menu permissions, so the two must stay in
// the same order.
enum ConvertKind { convertPolygon, convertFrame, convertFrameRect };

// Worked out anew from the engine at each call. The commands test it themselves before they act,
// so a click that arrives when the document no longer allows the command does nothing.
TObjectMenuState MenuState(const neet::CMangaEngine* engine) { return ObjectMenuState(ObjectMenuInputOf(engine)); }

// The fill colour and opacity of the tool options.
neet::TBpp32 FillColour() { return MainForm ? MainForm->Control().Color() : neet::Bpp32(0xff000000u); }
// The clamp comes before the narrowing cast: a fillAlpha of 300 gives 255, where the cast alone
// would wrap it to 44. Without a main window the shape is opaque.
uint8_t FillOpacity() {
  return MainForm ? uint8_t(std::clamp<int32_t>(MainForm->Control().fillAlpha, 0, 255)) : uint8_t(255);
}

// The canvas point under the centre of the document's canvas, each
// coordinate truncated and held to the canvas.
void ClientCentre(const neet::CMangaEngine& engine, const neet::CMangaView& view, int& x, int& y) {
  // The point is found in client coordinates first and then mapped through the view, so scrolling
  // and zoom are taken into account. The upper bound is the width or height itself, so a view
  // centred beyond the right edge of a canvas 800 wide gives x = 800, one past the last pixel
  // column.
  double ix = 0, iy = 0;
  view.info->ClientToImage(view.ClientWidth() / 2, view.ClientHeight() / 2, ix, iy);
  x = std::clamp(ShapePixels(ix), 0, engine.Width());
  y = std::clamp(ShapePixels(iy), 0, engine.Height());
}

// Commands that push or cause an undo step call this last, so that the undo window shows the list
// as it stands after the change.
void UndoControl() {
  if (FormUndo) FormUndo->UpdateControl();
}

}  // namespace

// ---- Targets ----

bool TFormObject::ActiveTarget(VectorTarget& t) {
  // The target is reset first, so nothing from an earlier call survives. A false return may still
  // leave document and layer filled in, while engine and objects are set only on the way to true;
  // callers therefore use the target only after true.
  t = VectorTarget{};
  if (Waiting()) return false;
  t.document = Document();
  t.layer = ActiveLayerOf(t.document, &t.layerIndex);
  if (!t.layer || !t.layer->TypeVector()) return false;
  t.engine = t.document->Engine();
  // Points into the layer and owns nothing: it is good only as long as the layer lives. A command
  // that runs a dialog has to ask StillThere before it uses the target again.
  t.objects = &t.layer->Vectors();
  return true;
}

// Tells whether a target taken before a modal dialog can still be used. The order of the tests is
// what makes it work: the document pointer is only compared with the open windows until it is
// found among them, and the layer pointer is followed only once the engine has returned the same
// one at the same index. A layer that has moved to another index counts as gone.
bool TFormObject::StillThere(const VectorTarget& t) {
  if (!MainForm || !t.document) return false;
  const std::vector<DocumentWindow*> open = MainForm->Documents();
  if (std::find(open.begin(), open.end(), t.document) == open.end()) return false;
  return t.document->Engine() == t.engine && t.engine->LayerAt(t.layerIndex) == t.layer && t.layer->TypeVector();
}

// As above, and the object must also stand at the same index. The object pointer is compared and
// not followed, so it may belong to an object already freed.
bool TFormObject::StillThere(const VectorTarget& t, int index, const neet::CMangaVector* object) {
  return StillThere(t) && t.objects->at(index) == object;
}

// The common ending of the flip, centre and move commands, called once the engine has changed the
// objects.
void TFormObject::AfterMoveObject(DocumentWindow* /*child*/) {
  if (MainForm) MainForm->FormUpdate(kUpdateObjectsMoved);
  UndoControl();
}

// ---- The menu ----

void TFormObject::ConnectCommands() {
  // Pairs each menu item's object name with the method it runs. A new command needs its row here,
  // or its item does nothing when clicked.
  const struct {
    const char* name;
    void (TFormObject::*run)();
  } items[] = {
      {"ObjectAddRectItem", &TFormObject::ObjectAddRectItemClick},
      {"ObjectAddEllipseItem", &TFormObject::ObjectAddEllipseItemClick},
      {"ObjectAddPolygonItem", &TFormObject::ObjectAddPolygonItemClick},
      {"ObjectAddFrameItem", &TFormObject::ObjectAddFrameItemClick},
      {"ObjectAddFrameRectItem", &TFormObject::ObjectAddFrameRectItemClick},
      {"ObjectAddTextItem", &TFormObject::ObjectAddTextItemClick},
      {"ObjectAddImageItem", &TFormObject::ObjectAddImageItemClick},
      {"ObjectAddComicItem", &TFormObject::ObjectAddComicItemClick},
      {"ObjectAdd3DItem", &TFormObject::ObjectAdd3DItemClick},
      {"ObjectCopyItem", &TFormObject::ObjectCopyItemClick},
      {"ObjectMoveItem", &TFormObject::ObjectMoveItemClick},
      {"ObjectCenterItem", &TFormObject::ObjectCenterItemClick},
      {"ObjectMirrorItem", &TFormObject::ObjectMirrorItemClick},
      {"ObjectUpsideItem", &TFormObject::ObjectUpsideItemClick},
      {"ObjectStretchItem", &TFormObject::ObjectStretchItemClick},
      {"ObjectStretchFixedItem", &TFormObject::ObjectStretchFixedItemClick},
      {"ObjectConvertPolygonItem", &TFormObject::ObjectConvertPolygonItemClick},
      {"ObjectConvertFrameItem", &TFormObject::ObjectConvertFrameItemClick},
      {"ObjectConvertFrameRectItem", &TFormObject::ObjectConvertFrameRectItemClick},
      {"ObjectConvertImageItem", &TFormObject::ObjectConvertImageItemClick},
      {"ObjectDeleteItem", &TFormObject::ObjectDeleteItemClick},
  };
  // An item the menu does not have is passed over. The lambda holds its own copy of the method
  // pointer, because the table is a local that is gone by the time an action is triggered; with
  // the form as context, Qt drops the connection when the form is destroyed.
  for (const auto& item : items)
    if (QAction* a = Item(item.name)) connect(a, &QAction::triggered, this, [this, run = item.run] { (this->*run)(); });
}

// ---- Shapes from the size dialog ----

void TFormObject::ObjectAddRectItemClick() { AddShape(shapeRect); }
void TFormObject::ObjectAddEllipseItemClick() { AddShape(shapeEllipse); }
void TFormObject::ObjectAddFrameRectItemClick() { AddShape(shapeFrameRect); }
void TFormObject::ObjectAddFrameItemClick() { AddShape(shapeFrame); }

// Adds one of the four shapes of the size dialog. What could refuse the shape is tested before the
// dialog opens, so the user is not asked for sizes that cannot be used, and the target is tested
// again after it closes.
void TFormObject::AddShape(int kind) {
  // One message number for each ShapeKind, in the order of that enum.
  static constexpr int kNames[] = {kMsgRect, kMsgEllipse, kMsgFrameRect, kMsgFrame};
  VectorTarget t;
  TFormObjectAdd* dialog = FormObjectAdd.get();
  if (!dialog || !ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return;
  neet::CMangaEvent* hub = t.document->Hub();
  neet::CMangaView* view = t.document->View();
  if (!hub || !view) return;
  dialog->SetShapeName(neet::ToQString(neet::S(kNames[kind])));
  dialog->Initialize(t.engine->Dpi());
  // The dialog runs its own event loop, during which the document may be closed or its layer
  // replaced; without the second test the pointers in the target could be stale.
  if (dialog->ShowModal() != platform::kModalOk || !StillThere(t)) return;
  double vx = 0, vy = 0;
  // The view centre is read after the dialog, so the placement works from where the view stands
  // when the user presses OK.
  view->GetViewCenter(vx, vy);
  const TShapeRect r = PlaceShape(dialog->Placement(), dialog->PixelX(), dialog->PixelY(), dialog->PixelW(),
                                  dialog->PixelH(), vx, vy, t.engine->Width(), t.engine->Height());
  const neet::TBpp32 colour = FillColour();
  const uint8_t opacity = FillOpacity();
  {
    neet::CWaitCursorScope wait;
    switch (kind) {
      case shapeRect: neet::EventFillRect(hub, r.x, r.y, r.w, r.h, r.w, r.h, colour, opacity); break;
      case shapeEllipse: neet::EventFillEllipse(hub, r.x, r.y, r.w, r.h, r.w, r.h, colour, opacity); break;
      case shapeFrameRect: neet::EventFillFrameRect(hub, r.x, r.y, r.w, r.h, r.w, r.h, colour, opacity); break;
      // shapeFrame: a frame is given as a path, so the rectangle becomes its four corners, going
      // round from the top left. With x 10, y 20, w 100 and h 50 they are (10,20), (110,20),
      // (110,70) and (10,70).
      default: {
        // PlaceShape holds every value to ±1e6, so the corners are exact.
        std::vector<neet::CVector2<double>> path = {
            {double(r.x), double(r.y)}, {double(r.x) + r.w, double(r.y)},
            {double(r.x) + r.w, double(r.y) + r.h}, {double(r.x), double(r.y) + r.h}};
        neet::EventFillFrame(hub, path, colour, opacity);
      }
    }
  }
  // Both kinds of frame need the layer window and the navigator resized, which the word for
  // rectangles and ellipses does not ask for.
  if (MainForm) MainForm->FormUpdate(kind == shapeRect || kind == shapeEllipse ? kUpdateObjectAdded : kUpdateFrameAdded);
  t.document->FormResize();
  UndoControl();
}

// Takes the same steps as AddShape, but the polygon is built here as a list of points around the
// centre of the view, and the dialog has no placement to choose.
void TFormObject::ObjectAddPolygonItemClick() {
  VectorTarget t;
  TFormObjectAddPolygon* dialog = FormObjectAddPolygon.get();
  if (!dialog || !ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return;
  neet::CMangaEvent* hub = t.document->Hub();
  neet::CMangaView* view = t.document->View();
  if (!hub || !view) return;
  dialog->setWindowTitle(neet::ToQString(neet::S(kMsgPolygon)));
  dialog->SetDpi(t.engine->Dpi());
  if (dialog->ShowModal() != platform::kModalOk || !StillThere(t)) return;
  double radius = 0, ratio = 0;
  int count = 0;
  // The dialog's values can still be refused after OK; nothing has been changed by then, so the
  // command just ends.
  if (!dialog->GetGear(radius, ratio, count)) return;
  // A typed diameter of any size stays within the pixel range of shapes.
  radius = std::clamp(radius, 0.0, double(kShapePixelLimit));
  int cx = 0, cy = 0;
  // The centre is held to the canvas, so a view scrolled past the edge still puts the polygon's
  // centre on the canvas or its border. Its points may reach outside.
  ClientCentre(*t.engine, *view, cx, cy);
  neet::CShape gear;
  gear.Gear(cx, cy, radius, ratio, count);
  {
    neet::CWaitCursorScope wait;
    neet::EventFillPolygon(hub, gear.points, FillColour(), FillOpacity());
  }
  t.document->FormResize();
  if (MainForm) MainForm->FormUpdate(kUpdateFrameAdded);
  UndoControl();
}

// ---- Text ----

void TFormObject::ObjectAddTextItemClick() {
  // Only finds the place. AddText takes its own target and makes the remaining tests, so they are
  // not repeated here.
  VectorTarget t;
  if (!ActiveTarget(t) || !t.document->View()) return;
  double cx = 0, cy = 0;
  t.document->View()->GetViewCenter(cx, cy);
  // Rounds down before the conversion to pixels and then holds the point to the canvas: a centre
  // at 250.9 gives 250, and one at -3.2 becomes -4 and then 0.
  AddText(std::clamp(ShapePixels(std::floor(cx)), 0, t.engine->Width()),
          std::clamp(ShapePixels(std::floor(cy)), 0, t.engine->Height()));
}

// Works in two stages. A placeholder object goes into the list without an undo step, so that the
// editor can show the style in place; when the editor closes it is removed, whatever the answer.
// Only on OK is a second object added, with an undo step, so Undo meets the finished text and not
// the preview.
void TFormObject::AddText(int x, int y) {
  VectorTarget t;
  TFormObjectText* editor = FormObjectText.get();
  if (!editor || !ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return;
  // The selection as it was, put back once the placeholder has gone.
  const neet::TVectorSelection saved = neet::TVectorSelection::Of(*t.layer);
  // Declared outside the block because it is needed after the editor closes. The block itself ends
  // the wait cursor before the editor is shown.
  neet::CMangaVector* placeholder = nullptr;
  {
    neet::CWaitCursorScope wait;
    if (FormControl)
      if (auto* aa = qobject_cast<QCheckBox*>(FormControl->Control("CheckBoxTextAA")))
        editor->CheckBoxAA()->setChecked(aa->isChecked());
    editor->setWindowTitle(neet::ToQString(neet::S(kMsgAddText)));
    editor->Memo()->setVisible(true);
    // The editor is one window used again and again: its memo, font list and colours are set
    // afresh so that the last text does not show up in the new one.
    editor->Memo()->SetLines({});
    editor->UpdateFontList();
    editor->UpdateColumnCheck();
    editor->SetTextColor(FillColour());
    editor->SetEdgeColor(MainForm ? MainForm->Control().ColorBG() : neet::Bpp32(0xffffffffu));
    editor->SpeedButton()->setEnabled(TFormObjectText::EnabledRecentFont());
    // The editor previews the style on a placeholder where the object will
    // go, so the user sees it in place.
    placeholder = t.engine->AddVector(t.layer, t.layer->VectorAddIndex());
    if (!placeholder) return;
    placeholder->prop.aa = editor->CheckBoxAA()->isChecked();
    placeholder->SetText(neet::S(kMsgEditing));
    neet::UpdateText(placeholder, placeholder->balloon);
    // The offset comes after UpdateText, both here and for the final object, so that the position
    // is set on the text already drawn.
    placeholder->SetOffset(x, y);
    // Taken last, so the editor's copy has the text, the drawn picture and the position.
    editor->copy.Copy(placeholder, t.engine);
  }
  // The canvas follows the list at once: the placeholder's mark where the
  // text will go, no marks on the objects selected before.
  t.layer->OnUpdate();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  t.document->UpdateView();
  FormResize();
  // The editor has the placeholder as its target only while it is open: set before the timer
  // starts, and cleared as soon as ShowModal returns.
  editor->SetTarget(placeholder);
  editor->Timer()->start();
  const int result = editor->ShowModal();
  // Cleared before any test or early return, because the placeholder is about to be deleted, or is
  // already gone if its document was closed. The editor, which outlives this call, must not keep
  // the pointer.
  editor->SetTarget(nullptr);
  // With the document or layer gone there is no list left to take the placeholder from, so it must
  // not be touched.
  if (!StillThere(t)) return;
  // Removed on Cancel and on OK alike. With the selection put back as well, the list is as it was
  // before the command, which is the state the undo step below has to describe.
  t.layer->VectorDelete({placeholder});
  saved.Restore(*t.layer);
  // On Cancel the views are drawn again without the placeholder, but no undo step is pushed and
  // the engine is not marked as edited.
  if (result != platform::kModalOk) {
    if (neet::CMangaView* view = t.document->View()) view->AddDirty();
    t.layer->UpdateNavi();
    Refresh(t.document, t.layer);
    return;
  }
  neet::CWaitCursorScope wait;
  // Asked for again and not kept from the placeholder, as the list and the selection have changed
  // in between.
  const int at = t.layer->VectorAddIndex();
  // Taken before AddVector, which makes the new object current; taken later, it would give Undo
  // the wrong selection to go back to.
  const neet::TVectorSelection before = neet::TVectorSelection::Of(*t.layer);
  neet::CMangaVector* object = t.engine->AddVector(t.layer, at);
  if (!object) return;
  // Pushed only once the object exists, so a failed add leaves no step. The step names the layer
  // and the index, which is why the index must be the one given to AddVector.
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVectorAdd(t.layerIndex, at, "Vector (Add Text)", before);
  object->SetText(L"");
  object->SetParent(t.engine);
  // The memo's lines become the text and the first one the name.
  editor->SetStyle(object, true);
  neet::UpdateText(object, object->balloon);
  object->SetOffset(x, y);
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
  // Reached only when a text was really added, so fonts tried out and then cancelled do not enter
  // the recent ones.
  UpdateRecentFont(neet::FromQString(editor->ComboBoxFont()->currentText()));
}

// ---- Pictures ----

void TFormObject::ObjectAddImageItemClick() {
  VectorTarget t;
  // Tested before the file dialog, so that no file is asked for in vain. AddImageFile tests again,
  // since the document may have changed while the dialog was open.
  if (!ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return;
  platform::FileOpenRequest request;
  request.filter = ImportImageFilter();
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(this, request, files) || files.empty()) return;
  AddImageFile(files.front());
}

// Adds the picture file to the active vector layer and returns true only if the object is in the
// list. On a false return the list and selection are as before, and no undo step has been pushed.
bool TFormObject::AddImageFile(const std::wstring& path) {
  VectorTarget t;
  if (!ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return false;
  // The reader is chosen by the extension whatever its case; the object
  // keeps the name as typed.
  const std::wstring ext = neet::LowerFileExt(path);
  // Read in full before the list is touched, so an unreadable file needs nothing to be undone.
  neet::CImage32 image;
  bool loaded = false;
  {
    neet::CWaitCursorScope wait;
    loaded = neet::LoadImageAuto(&image, path, ext, nullptr);
  }
  if (!loaded) {
    neet::ShowDialog(this, ::ObjectStr(kObjOpenFailed) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  neet::CWaitCursorScope wait;
  const int at = t.layer->VectorAddIndex();
  const neet::TVectorSelection before = neet::TVectorSelection::Of(*t.layer);
  neet::CMangaVector* object = t.engine->AddVector(t.layer, at);
  if (!object) return false;
  if (!object->SetImg32(&image, neet::vectorTypeImage)) {
    // Memory ran out for the object's copy of the picture: nothing is added,
    // rather than an object missing parts of its picture.
    t.layer->VectorDelete({object});
    before.Restore(*t.layer);
    neet::ShowNoMemory(image.Width(), image.Height());
    return false;
  }
  // Pushed after the picture is in the object: the failure above takes the object out again and
  // must not leave a step for it.
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVectorAdd(t.layerIndex, at, "Vector (Add)", before);
  object->prop.name = neet::GetFileName(path);
  // The picture is given the document's resolution. ObjectConvertImageItemClick later reads this
  // value as the picture's own.
  object->prop.dpi = t.engine->Dpi();
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
  return true;
}

// ---- Page template and 3D scene ----

void TFormObject::ObjectAddComicItemClick() {
  VectorTarget t;
  TFormObjectComic* dialog = FormObjectComic.get();
  if (!dialog || !ActiveTarget(t)) return;
  const TObjectMenuState m = MenuState(t.engine);
  // A template needs its own permission besides the general one for adding.
  if (!m.add || !m.addComic || t.objects->objects.full()) return;
  // Set at each opening, so a name typed for an earlier template is not offered again.
  dialog->EditName()->setText(QStringLiteral("Custom"));
  if (dialog->ShowModal() != platform::kModalOk || !StillThere(t)) return;
  neet::CWaitCursorScope wait;
  const int at = t.layer->VectorAddIndex();
  const neet::TVectorSelection before = neet::TVectorSelection::Of(*t.layer);
  neet::CMangaVector* object = t.engine->AddVector(t.layer, at);
  if (!object) return;
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVectorAdd(t.layerIndex, at, "Vector (Add Template)", before);
  object->SetComic(neet::FromQString(dialog->EditName()->text()));
  object->SetParent(t.engine);
  dialog->SetStyle(object->prop);
  // Its row shows one page or a spread, known only now.
  object->ResizeThumb();
  object->UpdateThumb();
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
}

void TFormObject::ObjectAdd3DItemClick() {
  VectorTarget t;
  TFormObject3D* editor = FormObject3D.get();
  if (!editor || !ActiveTarget(t) || !MenuState(t.engine).add || t.objects->objects.full()) return;
  // Stays null unless a selection gives it a rectangle; the tests below rely on that to choose the
  // default place.
  neet::NRECT target;
  const neet::CMangaSelect* select = t.engine->ActiveSelect();
  if (select && select->Mask().TileCount() > 0) target = select->Mask().AllocatedRectDetail();
  // Tiles that hold nothing select nothing: the scene then takes the
  // default place too.
  if (target.IsNull() && t.document->View()) {
    int px = 0, py = 0;
    ClientCentre(*t.engine, *t.document->View(), px, py);
    // Centred on the view: with the centre at (1000, 700) the rectangle starts at (680, 460). The
    // centre is held to the canvas but the rectangle is not, so a centre at (100, 100) starts it
    // at (-220, -140).
    target = neet::NRECT(px - k3DWidth / 2, py - k3DHeight / 2, k3DWidth, k3DHeight);
  }
  if (target.IsNull()) return;
  // Set before InitScene, so the scene is set up with the rectangle already known.
  editor->ObjectRect = target;
  editor->InitScene();
  if (editor->ShowModal() != platform::kModalOk || !StillThere(t)) return;
  neet::CWaitCursorScope wait;
  const int at = t.layer->VectorAddIndex();
  const neet::TVectorSelection before = neet::TVectorSelection::Of(*t.layer);
  neet::CMangaVector* object = t.engine->AddVector(t.layer, at);
  if (!object) return;
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVectorAdd(t.layerIndex, at, "Vector (3D)", before);
  object->Set3D(neet::S(kMsg3D));
  object->SetParent(t.engine);
  // The object gets the same rectangle the editor worked with, before StoreScene puts the scene
  // into it.
  object->rect = target;
  StoreScene(t, object);
}

// ---- Duplicate and delete ----

void TFormObject::ObjectCopyItemClick() {
  // Duplicates the current object only, even when several are selected, and puts the copy directly
  // after it.
  VectorTarget t;
  if (!ActiveTarget(t) || !MenuState(t.engine).duplicate || t.objects->objects.full()) return;
  // Taken before AddVector, which makes the new, empty object current.
  const neet::CMangaVector* source = t.objects->at(t.objects->current());
  if (!source) return;
  neet::CWaitCursorScope wait;
  // The copy is made aside first: a picture that memory cannot hold twice
  // would otherwise be added as an object without its pixels.
  std::unique_ptr<neet::CMangaVector> copy(new (std::nothrow) neet::CMangaVector);
  if (!copy || !copy->Copy(source, t.engine)) {
    // Bytes are width times height times bits per pixel over 8. The sum is done in double because
    // an int would overflow: 50000 by 50000 at 32 bits is 10,000,000,000 bytes.
    neet::ShowNoMemoryBytes(double(source->ContentWidth()) * source->ContentHeight() * source->bpp / 8);
    return;
  }
  // Worked out before AddVector changes the current index.
  const int at = t.objects->current() + 1;
  const neet::TVectorSelection before = neet::TVectorSelection::Of(*t.layer);
  if (!t.engine->AddVector(t.layer, at)) return;
  // The copy takes the place of the empty object added, which it frees.
  t.objects->objects.swap_entry(at, copy);
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVectorAdd(t.layerIndex, at, "Vector (Copy)", before);
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  Refresh(t.document, t.layer);
}

void TFormObject::ObjectDeleteItemClick() {
  VectorTarget t;
  if (!ActiveTarget(t) || !MenuState(t.engine).remove) return;
  Objects& objects = *t.objects;
  // After the loop, last is the index of the only selected object when selected is 1; with more it
  // is merely the last of them and is not used.
  int selected = 0, last = -1;
  for (int i = 0; i < objects.count(); ++i)
    if (objects.selected(i)) ++selected, last = i;
  neet::CMangaUndo* undo = t.document->Undo();
  {
    neet::CWaitCursorScope wait;
    if (selected == 1) {
      // A single object needs only itself kept for Undo, not the whole layer. The step is pushed
      // while the object is still in the list, since it is read from there.
      if (undo) undo->PushUndoVectorDelete(objects[last], t.layerIndex, last, "Vector (Delete)");
      // The flags and the objects are two lists with the same indices. Both must lose the same
      // entry, or every selection mark after it would belong to the wrong object; select_adjust
      // then puts the selection right for the shorter list.
      objects.flags.erase(last);
      objects.objects.erase(last);
      objects.select_adjust();
    } else {
      // Several objects are kept for Undo as one step holding the layer, again before anything is
      // removed.
      if (undo) undo->PushUndoLayer(t.layer, t.layerIndex, "Vector (Deletes)");
      t.layer->VectorDelete();
    }
    t.layer->OnUpdate();
    t.layer->Edit();
    t.engine->Edit();
  }
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  t.document->FormResize();
  if (MainForm) MainForm->FormUpdate(kUpdateObjectDeleted);
  UndoControl();
}

// ---- Conversions ----

void TFormObject::ObjectConvertPolygonItemClick() { Convert(convertPolygon); }
void TFormObject::ObjectConvertFrameItemClick() { Convert(convertFrame); }
void TFormObject::ObjectConvertFrameRectItemClick() { Convert(convertFrameRect); }

void TFormObject::Convert(int kind) {
  VectorTarget t;
  if (!ActiveTarget(t)) return;
  const TObjectMenuState m = MenuState(t.engine);
  // In the order of ConvertKind, which is the index.
  const bool allowed[] = {m.convertPolygon, m.convertFrame, m.convertFrameRect};
  neet::CMangaVector* object = t.objects->at(t.objects->current());
  if (!allowed[kind] || !object) return;
  const int index = t.objects->current();
  // Pushed before the conversion, because the object is changed in place and its old form would be
  // lost.
  if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoVector(object, t.layerIndex, index, "Vector Convert");
  // A copy and not a reference: the setters below are given these points while they rewrite the
  // object the points come from.
  const std::vector<neet::CVector2<double>> points = object->points;
  switch (kind) {
    case convertPolygon: object->SetPolygon(points, false, 1.0); break;
    case convertFrame:
      // A polygon keeps its points and takes the line width of the tool options. Anything else
      // becomes a frame along its bounding rectangle and keeps its own line width.
      if (object->prop.type == neet::vectorTypePolygon) {
        object->SetFrame(points, MainForm ? MainForm->Control().fillWidth : object->prop.lineWidth);
      } else {
        const double x = object->rect.x, y = object->rect.y, w = object->rect.w, h = object->rect.h;
        object->SetFrame({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, object->prop.lineWidth);
      }
      break;
    default: {
      double x = 0, y = 0, w = 0, h = 0;
      // The frame rectangle is taken from the points only if IsRect finds that they form one; it
      // also supplies the position and size.
      if (neet::IsRect(points, &x, &y, &w, &h)) object->SetFrameRect(x, y, w, h, object->prop.lineWidth);
    }
  }
  // A conversion to a frame can change the proportions of the list picture, so it is sized before
  // it is drawn. The layer's own picture follows, once the object's is ready.
  if (kind != convertPolygon) object->ResizeThumb();
  object->UpdateThumb();
  t.layer->UpdateThumb();
  t.layer->OnUpdate();
  t.engine->Edit();
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  if (MainForm) MainForm->FormUpdate(kUpdateFrameAdded);
  t.document->FormResize();
  UndoControl();
}

void TFormObject::ObjectConvertImageItemClick() {
  VectorTarget t;
  if (!ActiveTarget(t) || !MenuState(t.engine).convertImage) return;
  neet::CMangaVector* object = t.objects->at(t.objects->current());
  if (!object) return;
  neet::CWaitCursorScope wait;
  // A picture the clipboard cannot take is said, not dropped in silence.
  bool copied = false;
  // The object's colour depth tells which of its three images holds the picture. At any other
  // depth nothing is copied and the command ends below.
  switch (object->bpp) {
    case 32: copied = neet::PutOnClipboard(object->image32); break;
    case 8: copied = neet::PutOnClipboard(object->image8); break;
    case 1: copied = neet::PutOnClipboard(object->image1); break;
    default: break;
  }
  if (!copied) return;
  // The picture replaced any pending object cut: its marks go. A paste
  // into this document puts the picture over the object, not where an
  // earlier copy lay; a page made from it takes the resolution its pixels
  // are at (a picture's own, a text's page's).
  ChangeCutState();
  if (neet::CMangaSystem* system = t.engine->System()) {
    // For example, in a document of 350 dpi a picture object stored at 600 dpi is passed on as
    // 600, while a text, or a picture whose dpi is 0, is passed on as 350.
    const bool own = object->prop.type == neet::vectorTypeImage && object->prop.dpi > 0;
    system->SetCopySource(object->rect.x, object->rect.y, own ? object->prop.dpi : t.engine->Dpi(), t.engine);
  }
}

// ---- Transforms ----

void TFormObject::ObjectMirrorItemClick() { Flip(true); }
void TFormObject::ObjectUpsideItemClick() { Flip(false); }

// The engine's layer mirroring does the work through the document's hub; here the command only
// tests that the selected objects may be transformed and picks the direction.
void TFormObject::Flip(bool horizontal) {
  VectorTarget t;
  if (!ActiveTarget(t) || !t.document->Hub()) return;
  const TObjectMenuState m = MenuState(t.engine);
  if (!m.transform || !m.moveItems) return;
  {
    neet::CWaitCursorScope wait;
    if (horizontal)
      neet::EventLayerMirror(t.document->Hub(), "Vector Mirror");
    else
      neet::EventLayerUpsideDown(t.document->Hub(), "Vector UpsideDown");
  }
  AfterMoveObject(t.document);
}

void TFormObject::ObjectCenterItemClick() {
  VectorTarget t;
  if (!ActiveTarget(t) || !t.document->Hub()) return;
  const TObjectMenuState m = MenuState(t.engine);
  if (!m.transform || !m.moveItems) return;
  neet::EventLayerCenter(t.document->Hub());
  AfterMoveObject(t.document);
}

void TFormObject::ObjectMoveItemClick() {
  VectorTarget t;
  TFormMove* dialog = FormMove.get();
  if (!dialog || !ActiveTarget(t) || !t.document->Hub()) return;
  const TObjectMenuState m = MenuState(t.engine);
  if (!m.transform || !m.moveItems) return;
  double dx = 0, dy = 0;
  if (!dialog->Execute(t.engine->Dpi(), dx, dy) || !StillThere(t)) return;
  // The distance is handed over through the layer: EventLayerMove takes no offset of its own, so
  // SetMoving has to come first.
  t.layer->SetMoving(dx, dy);
  neet::EventLayerMove(t.document->Hub(), false);
  AfterMoveObject(t.document);
}

void TFormObject::ObjectStretchItemClick() { Zoom(false); }
void TFormObject::ObjectStretchFixedItemClick() { Zoom(true); }

// Stretches the selected objects by the two percentages of the zoom dialog. The fixed variant
// differs in the dialog's title and in the last argument of ResampleVector.
void TFormObject::Zoom(bool fixed) {
  VectorTarget t;
  TFormZoom* dialog = FormZoom.get();
  if (!dialog || !ActiveTarget(t)) return;
  const TObjectMenuState m = MenuState(t.engine);
  if (!m.transform || !m.moveItems) return;
  // Percentages that are not numbers above 0 end the command here, before
  // any change: 0 would collapse the objects and make a zoom of 0 that is
  // divided by later, a negative one would turn them over.
  double px = 0, py = 0;
  if (!dialog->Execute(neet::ToQString(::ObjectStr(fixed ? kObjStretchFixed : kObjStretch)), px, py)) return;
  // Written as a negated comparison so that NaN is turned away too: px <= 0 would be false for it
  // and let it through.
  if (!(px > 0) || !(py > 0) || !StillThere(t)) return;
  // 100 % both ways changes no object: no step that would clear Redo.
  if (px == 100 && py == 100) return;
  {
    neet::CWaitCursorScope wait;
    // Pushed before the resampling, which changes the objects in place.
    if (neet::CMangaUndo* undo = t.document->Undo()) undo->PushUndoLayer(t.layer, t.layerIndex, "Transform Vector");
    // ResampleVector takes factors, not percentages: 150 becomes 1.5 and 50 becomes 0.5.
    t.layer->ResampleVector(px / 100, py / 100, true, fixed);
    // New proportions need a list picture of the new shape.
    for (int i = 0; i < t.objects->count(); ++i)
      if (t.objects->selected(i)) {
        (*t.objects)[i]->ResizeThumb();
        (*t.objects)[i]->UpdateThumb();
      }
    t.layer->Edit();
    t.engine->Edit();
  }
  if (neet::CMangaView* view = t.document->View()) view->AddDirty();
  t.document->FormResize();
  if (MainForm) MainForm->FormUpdate(kUpdateStretched);
  UndoControl();
}
