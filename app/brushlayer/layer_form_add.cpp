// The layer window's layer-level commands: adding, removing and duplicating
// layers, importing files as layers (menu and drops), the Layer menu's
// state, the property and halftone dialogs and the custom layer presets.
#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_text.h"
#include "engine/document/text/font_list.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_thumb.h"
#include "engine/input/manga_event.h"
#include "engine/panels/layer_list_text.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/main_action_links.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "app/brushlayer/form_custom_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "app/brushlayer/layer_halftone_choice.h"
#include "app/brushlayer/layer_menu_state.h"
#include "app/objects/form_object_text.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "platform/os/debug_log.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/qt_strings.h"

namespace {

// "Cannot edit because the layer is locked", the engine's word for it.
constexpr neet::TMangaString kMessageTextLayerLocked = neet::TMangaString(59);

// Resize and reload the layer window; resize the document window, the
// object window and the navigator.
constexpr int kUpdateLayers = 0xAA0;
// Resize the document window, the object window and the navigator.
constexpr int kUpdateProperty = 0x2A0;

void Broadcast(int flags) {
  if (MainForm) MainForm->FormUpdate(flags);
}

neet::CMangaLayer* LayerAt(neet::CMangaEngine* engine, int index) {
  return engine && index >= 0 && index < engine->LayerNum() ? engine->LayerAt(index) : nullptr;
}

// The main window's own "failed to read" message, in the interface language.
constexpr int kMainStrReadFailed = 34;

// The file's texts come with its pixels, drawn for the file's resolution;
// sized in points, they are drawn again for the document they join.
void RedrawImportedTexts(neet::CMangaEngine& engine, const std::set<int>& kept) {
  for (int i = 0; i < engine.LayerNum(); ++i) {
    neet::CMangaLayer& layer = *engine.LayerAt(i);
    if (kept.count(layer.ID())) continue;
    if (layer.Type() == neet::layerTypeText) neet::UpdateText(&layer, layer.Text());
    if (!layer.TypeVector()) continue;
    bool redrawn = false;
    for (int k = 0; k < layer.Vectors().count(); ++k) {
      neet::CMangaVector* object = layer.Vectors().at(k);
      if (object->prop.type != neet::vectorTypeText) continue;
      neet::UpdateText(object, object->balloon);
      redrawn = true;
    }
    // The layer's thumbnail was drawn from the file's pixels as it was read.
    if (redrawn) layer.UpdateNavi();
  }
}

void ShowFileError(QWidget* owner, const std::wstring& path) {
  neet::ShowDialog(owner, MainStr(kMainStrReadFailed) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
}

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kImportTexts[] = {
    {0, {L"このファイルには追加できるレイヤーがありません。", L"The file holds no layers to add.",
         L"此文件中没有可添加的图层。"}},
};

bool AnyLayerAdded(const neet::CMangaEngine& engine, const std::set<int>& kept) {
  for (int i = 0; i < engine.LayerNum(); ++i)
    if (!kept.count(engine.LayerAt(i)->ID())) return true;
  return false;
}

}  // namespace

bool TFormLayer::Transforming(DocumentWindow* document) {
  neet::CMangaView* view = document ? document->View() : nullptr;
  return view && view->floating && view->floating->TransformMode();
}

DocumentWindow* TFormLayer::EditableDocument() {
  DocumentWindow* document = Document();
  if (!document || !document->Engine() || Transforming(document)) return nullptr;
  return document;
}

// ---- Adding, removing, duplicating ----

void TFormLayer::AddLayerKind(int kind) {
  DocumentWindow* document = EditableDocument();
  if (!document || !document->Hub()) return;
  neet::EventLayerAdd(document->Hub(), kind);
  Broadcast(kUpdateLayers);
  RefreshUndoWindow();
}

void TFormLayer::AddLayer1() { AddLayerKind(neet::layerAdd1); }
void TFormLayer::AddLayer8() { AddLayerKind(neet::layerAdd8); }
void TFormLayer::AddLayer32() { AddLayerKind(neet::layerAdd32); }
void TFormLayer::AddLayerVector() { AddLayerKind(neet::layerAddVector); }
void TFormLayer::AddLayerFolder() { AddLayerKind(neet::layerAddFolder); }

void TFormLayer::RemoveLayer(bool ask) {
  DocumentWindow* document = EditableDocument();
  if (!document || !document->Hub() || !document->Engine()->CanRemoveLayer()) return;
  // Another edit (a fill whose progress lets the window through) holds the
  // edit lock: the delete would be refused after an OK, so nothing is asked.
  if (neet::EventLocked()) return;
  if (ask) {
    int index = -1;
    const neet::CMangaLayer* layer = ActiveLayerOf(document, &index);
    const std::wstring text = ::LayerStr(7) + L"\n\n" + (layer ? neet::LayerNameInMessage(*layer) : std::wstring());
    if (neet::ShowDialog(this, text, neet::DT_INFORMATION, neet::DB_OKCANCEL) != neet::DR_OK) return;
  }
  neet::EventLayerRemove(document->Hub());
  Broadcast(kUpdateLayers);
  RefreshUndoWindow();
}

void TFormLayer::OnDuplicate() {
  // A pending free transform belongs to the active layer: copying it now
  // would copy the layer without the transformed pixels.
  DocumentWindow* document = EditableDocument();
  if (!document || !document->Hub()) return;
  neet::EventLayerDuplicate(document->Hub());
  Broadcast(kUpdateLayers);
  RefreshUndoWindow();
}

void TFormLayer::OnProp() {
  int index = -1;
  ActiveLayerOf(Document(), &index);
  if (PopupProp) PopupProp(index);
}

// ---- Files ----

void TFormLayer::AddLayerFile(const std::wstring& path) {
  DocumentWindow* document = EditableDocument();
  if (!document) return;
  // The extension of the file's own name: a folder named "x.zrp" does not
  // make its pictures packed documents.
  if (neet::LowerFileExt(path) != L".zrp") {
    document->AddImage(path.c_str());
    // The picture's layer is a step of its own; nothing else tells the
    // undo window about it.
    RefreshUndoWindow();
    return;
  }
  // An unreadable file records no step: the check reads only the header
  // and the sizes, the import itself leaves the document untouched when it
  // fails.
  if (!neet::IsValidZRPFile(path)) {
    ShowFileError(this, path);
    return;
  }
  // A full document would take none of the file's layers, yet the import
  // would record a step and mark the document edited for nothing.
  if (!document->Engine()->CanAddLayer()) {
    neet::ShowLayerLimit();
    return;
  }
  bool ok = false;
  bool added = false;
  neet::CZRIOpenInfo info;
  info.import = true;
  {
    neet::CWaitCursorScope wait;
    neet::CMangaEngine* engine = document->Engine();
    neet::CMangaUndo* undo = History(document);
    // The document as it was becomes the step only once the whole file was
    // read and gave at least one layer: a body cut short or damaged may
    // already have added some layers, which are taken back out, and a file
    // without layers adds none; either leaves no step that changes nothing
    // and the unsaved mark as it was.
    std::unique_ptr<neet::CMangaEnginePacked> before = neet::PackEngine(*engine);
    const bool edited = engine->Edited();
    neet::CZRIDocumentInfo file;
    // A file without a resolution was drawn at the default one.
    const bool otherDpi = neet::OpenZRPDocumentInfo(path, &file) &&
                          (file.dpi > 0 ? file.dpi : neet::CMangaDocumentBase::kDefaultDpi) != engine->Dpi();
    std::set<int> kept;
    for (int i = 0; i < engine->LayerNum(); ++i) kept.insert(engine->LayerAt(i)->ID());
    ok = before && neet::OpenZRPProject(engine, path, Fonts, &info, nullptr);
    added = ok && AnyLayerAdded(*engine, kept);
    if (added) {
      if (otherDpi) RedrawImportedTexts(*engine, kept);
      if (undo) {
        neet::TUndoData* step = undo->BeforePushed();
        step->type = neet::undoCore;
        step->name = "Import Layers";
        step->engine = std::move(before);
        undo->AfterPushed();
      }
      // Reading leaves the edited mark alone: closing would not ask.
      engine->Edit();
    } else if (before) {
      before->Deflate(*engine);
      engine->SetEdited(edited);
    }
    if (MainForm) MainForm->RefreshAll();
  }
  RefreshUndoWindow();
  // A file whose layers do not all fit is taken back out whole, as a
  // damaged one is: part of it would split its folders without a word.
  if (!ok && info.overLimit)
    neet::ShowLayerLimit(true);
  else if (!ok)
    ShowFileError(this, path);
  else if (!added)
    neet::ShowDialog(this, neet::MessageText(kImportTexts, 0, neet::SLocale()) + L"\n\n" + path,
                     neet::DT_INFORMATION, neet::DB_OK);
}

void TFormLayer::LayerAddFileItemClick() {
  if (!EditableDocument()) return;
  platform::FileOpenRequest request;
  request.filter = L"zarnip+ (*.zrp)|*.zrp";
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(static_cast<QWidget*>(this), request, files) || files.empty()) return;
  AddLayerFile(files.front());
}

void TFormLayer::dragEnterEvent(QDragEnterEvent* event) {
  if (!platform::LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TFormLayer::dropEvent(QDropEvent* event) {
  const std::vector<std::wstring> paths = platform::LocalFilePaths(event->mimeData());
  // A save or export pumps events while it runs: the files would change
  // the document under it.
  if (paths.empty() || !Document() || neet::InLongOperation()) return;
  event->acceptProposedAction();
  // In the drop's order, each its own step.
  for (const std::wstring& path : paths) AddLayerFile(path);
}

// ---- The Layer menu ----

void TFormLayer::LinkMainActions() {
  if (mainActionsLinked_ || !parentWidget()) return;
  mainActionsLinked_ = true;
  auto item = [](QMenu* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
  LinkToMainActions(this, this,
                    {{item(layerItem_, "LayerAdd1Item"), "ActionLayerAdd1"},
                     {item(layerItem_, "LayerAdd8Item"), "ActionLayerAdd8"},
                     {item(layerItem_, "LayerAdd32Item"), "ActionLayerAdd32"},
                     {item(layerItem_, "LayerAddVectorItem"), "ActionLayerAddVector"},
                     {item(layerItem_, "LayerAddFolderItem"), "ActionLayerAddFolder"},
                     {item(layerItem_, "LayerPropertyItem"), "ActionLayerProp"},
                     {item(editItem_, "EditFore2LayerItem"), "ActionLayerFore2Layer"},
                     {item(editItem_, "EditLayer2ForeItem"), "ActionLayerLayer2Fore"}});
}

void TFormLayer::LayerItemClick() {
  LinkMainActions();
  DocumentWindow* document = Document();
  const neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  const TLayerMenuState s = LayerMenuState(engine, Transforming(document), custom_);
  auto item = [this](const char* name) { return layerItem_->findChild<QAction*>(QString::fromLatin1(name)); };
  for (const char* name : {"LayerAdd1Item", "LayerAdd8Item", "LayerAdd32Item", "LayerAddVectorItem", "LayerAddFolderItem"})
    if (QAction* a = item(name)) a->setEnabled(s.add);
  layerAddCustomItem_->setEnabled(s.addCustom);
  if (QAction* a = item("LayerAddFileItem")) a->setEnabled(s.addFile);
  if (QAction* a = item("LayerCopyItem")) a->setEnabled(s.copy);
  if (QAction* a = item("LayerRasterItem")) a->setEnabled(s.raster);
  if (QAction* a = item("LayerPropertyItem")) a->setEnabled(s.property);
  if (QAction* a = item("LayerDeleteItem")) a->setEnabled(s.remove);
  layerMaskItem_->setEnabled(s.mask);
  layerMaskInverseItem_->setEnabled(s.maskInverse);
  layerMaskItem_->setCheckable(true);
  layerMaskInverseItem_->setCheckable(true);
  layerMaskItem_->setChecked(s.maskChecked);
  layerMaskInverseItem_->setChecked(s.maskInverseChecked);
  CaptionCustomItems(layerAddCustomItem_, "LayerAddCustom%1Item", s.custom);
}

void TFormLayer::CaptionCustomItems(QMenu* menu, const char* pattern,
                                    const std::array<TPresetCaption, 8>& captions) const {
  // A name is typed without a limit: cut to its room with "…" at the end,
  // before the accelerator's "&" are doubled, it keeps the menu narrow.
  const QFontMetrics metrics(menu->font());
  for (int i = 0; i < kCustomSlots; ++i) {
    QAction* a = menu->findChild<QAction*>(QString::fromLatin1(pattern).arg(i));
    if (!a) continue;
    TCustomLayerPreset shown = custom_[size_t(i)];
    shown.name = neet::FromQString(metrics.elidedText(neet::ToQString(shown.name), Qt::ElideRight, kPresetNameRoom));
    a->setText(neet::ToQString(CustomPresetCaption(i, shown).text));
    a->setEnabled(captions[size_t(i)].enabled);
  }
}

// ---- Property and halftone dialogs ----

neet::CMangaLayer* TFormLayer::ActivateForDialog(DocumentWindow* document, int index) {
  neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  neet::CMangaLayer* layer = LayerAt(engine, index);
  if (!layer) return nullptr;
  // The dialogs preview on and record the active layer: the one they show
  // must be it, whatever row a double click's second press fell on.
  if (engine->ActiveIndex() != index) {
    engine->SetActive(index);
    UpdateControl();
    UpdateView();
  }
  return layer;
}

void TFormLayer::PopupLayerProp(int index) {
  DocumentWindow* document = Document();
  if (!document || !document->Engine()) return;
  if (neet::IsKeydown(platform::VK_CONTROL) || neet::IsKeydown(platform::VK_MENU)) return;
  neet::CMangaLayer* layer = ActivateForDialog(document, index);
  if (!layer) return;
  EndPreview();
  if (layer->Type() == neet::layerTypeText) {
    // Its editor changes the text: a locked layer (or one in a locked
    // folder) refuses it with the word every other edit of it gives.
    if (document->Engine()->LayerLocked(index)) {
      neet::ShowDialog(this, neet::S(kMessageTextLayerLocked), neet::DT_EXCLAMATION, neet::DB_OK);
      return;
    }
    PopupTextLayer(document, index, layer);
    return;
  }
  TFormLayerProperty* dialog = FormLayerProperty.get();
  if (!dialog) return;
  // Before the dialog's preview changes the layer.
  neet::CMangaUndo* undo = History(document);
  dialog->Initialize(layer);
  const neet::THalftoneType oldType = layer->HalftoneType();
  const int oldLines = layer->HalftoneLine();
  dialog->SavedProp = layer->Prop();
  const int result = dialog->ShowModal();
  neet::CWaitCursorScope wait;
  // The dialog keeps its modal loop on the UI thread: the document and its
  // table are as they were, so the index still names the layer.
  neet::CMangaEngine* engine = document->Engine();
  if (LayerAt(engine, index) != layer) return;
  if (result == platform::kModalOk) {
    if (undo) undo->PushUndoLayerProp(index, dialog->SavedProp, "Layer Property");
    layer->SetName(dialog->LayerName());
    neet::TMangaLayerProp prop = layer->Prop();
    dialog->ControlToProp(prop, layer->Type() == neet::layerTypeFolder);
    layer->SetProp(prop);
    const std::optional<THalftoneChoice> choice =
        HalftoneFromControls(dialog->CheckBoxHalftone()->isChecked(), dialog->ComboBoxHalftoneType()->currentIndex(),
                             neet::FromQString(dialog->ComboBoxHalftoneLine()->currentText()), oldLines);
    if (layer->Type() == neet::layerType8 && choice && (choice->type != oldType || choice->lines != oldLines)) {
      const uint32_t start = neet::NTick();
      layer->SetHalftone(choice->type, choice->lines, true);
      layer->UpdateHalftone();
      if (platform::DebugLog* log = platform::InstalledDebugLog())
        log->PushString(std::to_string(neet::NTick() - start) + " [ms]");
    }
    UpdateControl();
    UpdateView();
    if (neet::CMangaView* view = document->View()) view->AddDirty();
    Broadcast(kUpdateProperty);
    engine->Edit();
    RefreshUndoWindow();
  } else {
    layer->SetProp(dialog->SavedProp);
    layer->OnUpdate();
    if (neet::CMangaView* view = document->View()) view->AddDirty();
    document->FormResize();
  }
}

void TFormLayer::PopupTextLayer(DocumentWindow* document, int index, neet::CMangaLayer* layer) {
  TFormObjectText* editor = FormObjectText.get();
  if (!editor) return;
  const std::wstring face = layer->Text().face;
  int fontIndex = -1;
  if (Fonts && !Fonts->FontExists(face, &fontIndex)) {
    const std::wstring text = neet::S(30) + L"\n\n" + face;
    if (neet::ShowDialog(this, text, neet::DT_EXCLAMATION,
                         neet::DB_OKCANCEL) != neet::DR_OK)
      return;
  }
  // The editor previews on the layer itself; the copy takes it back.
  neet::CMangaUndo* undo = History(document);
  neet::CMangaLayer backup;
  {
    neet::CWaitCursorScope wait;
    editor->UpdateFontList();
    editor->GetStyle(layer);
    editor->CheckBoxPreview()->setEnabled(true);
    editor->SpeedButton()->setEnabled(TFormObjectText::EnabledRecentFont());
    backup.Copy(*layer, layer->Owner());
  }
  editor->Timer()->start();
  const int result = editor->ShowModal();
  neet::CMangaEngine* engine = document->Engine();
  if (LayerAt(engine, index) != layer) return;
  layer->Copy(backup, layer->Owner());
  if (result == platform::kModalOk) {
    neet::CWaitCursorScope wait;
    if (undo) undo->PushUndoLayer(layer, index, "Edit Text");
    editor->SetStyle(layer, true);
    neet::UpdateText(layer, layer->Text());
    document->FormResize();
    engine->Edit();
    FormResize();
    RefreshUndoWindow();
  }
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->FormResize();
}

void TFormLayer::PopupHalftone(int index) {
  DocumentWindow* document = Document();
  TFormLayerHalftone* dialog = FormLayerHalftone.get();
  neet::CMangaLayer* layer = dialog ? ActivateForDialog(document, index) : nullptr;
  if (!layer) return;
  // Before the dialog's preview changes the layer.
  neet::CMangaUndo* undo = History(document);
  const neet::TMangaLayerProp saved = layer->Prop();
  if (FormLayerProperty) FormLayerProperty->SavedProp = saved;
  // Filled while hidden: the dialog's handlers leave the layer alone.
  dialog->LoadControls(saved.halftoneType, saved.halftoneLine);
  const int result = dialog->ShowModal();
  if (LayerAt(document->Engine(), index) != layer) return;
  if (result == platform::kModalOk) {
    neet::CWaitCursorScope wait;
    if (undo) undo->PushUndoLayerProp(index, saved, "Layer Property (Halftone)");
    // Compared with the screen before the dialog: its preview has already
    // put the new one into the layer.
    const std::optional<THalftoneChoice> choice = dialog->Choice();
    const bool changed = choice && (choice->type != saved.halftoneType || choice->lines != saved.halftoneLine);
    if (changed) {
      layer->SetHalftone(choice->type, choice->lines, true);
      layer->UpdateHalftone();
    }
    UpdateControl();
    UpdateView();
    if (neet::CMangaView* view = document->View()) view->AddDirty();
    Broadcast(kUpdateProperty);
    document->Engine()->Edit();
    RefreshUndoWindow();
    if (changed) return;
  }
  neet::CWaitCursorScope wait;
  layer->SetHalftone(saved.halftoneType, saved.halftoneLine, false);
  Broadcast(update_flags::kObjectResize);
}

// ---- Custom layer presets ----

void TFormLayer::AddCustomLayer(int slot) {
  if (unsigned(slot) >= unsigned(kCustomSlots)) return;
  DocumentWindow* document = EditableDocument();
  if (!document) return;
  ::AddCustomLayer(*document->Engine(), History(document), custom_[size_t(slot)]);
  Broadcast(kUpdateLayers);
  RefreshUndoWindow();
}

void TFormLayer::LayerAddCustomCurrentItemClick() {
  int index = -1;
  const neet::CMangaLayer* layer = ActiveLayerOf(Document(), &index);
  TFormCustomLayer* dialog = FormCustomLayer.get();
  if (!layer || !dialog) return;
  // Another edit (a fill or a conversion whose progress lets the menus
  // through) is still changing the layer: what it holds now is half done.
  if (neet::EventLocked()) return;
  dialog->Load(custom_, layer->Name(), CustomPresetDescription(*layer));
  if (dialog->ShowModal() != platform::kModalOk) return;
  // The modal loop may have closed the document.
  layer = ActiveLayerOf(Document(), &index);
  if (!layer || neet::EventLocked()) return;
  custom_[size_t(dialog->Slot())] = CaptureCustomPreset(*layer, dialog->Name());
}

void TFormLayer::SpeedButtonAddCustomClick() {
  if (!EditableDocument()) return;
  std::array<TPresetCaption, kCustomLayerSlots> captions;
  for (int i = 0; i < kCustomSlots; ++i) captions[size_t(i)] = CustomPresetCaption(i, custom_[size_t(i)]);
  CaptionCustomItems(popupMenuCustom_, "Custom%1Item", captions);
  popupMenuCustom_->popup(QCursor::pos());
}
