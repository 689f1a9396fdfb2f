// The vector clipboard of the object window. The clipboard carries only a
// record naming the source window, layer and selected objects
// (vector_clip_record.h); paste copies the objects from the live source
// document, and a cut removes them from it when it is pasted, once.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_text.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"

#include "app/objects/form_object.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/objects/vector_clip_record.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"

namespace {

// The update word of a paste: layer window resized, object window resized,
// navigator resized.
constexpr int kPasteUpdate = 0x88A0;
constexpr int kObjNoRoom = 6;

// The memory an object's picture needs, in the out-of-memory message.
void ShowCopyNoMemory(const neet::CMangaVector* object) {
  neet::ShowNoMemoryBytes(double(object->ContentWidth()) * object->ContentHeight() * object->bpp / 8);
}

// Where the copied objects of `list` stand now, from their places at copy
// time (`places`, rewritten) and the serials of the whole list then. Each is
// found by its serial wherever rows were dragged; one no longer there is
// taken at its old place only when an object unknown then stands there (an
// undo that put the object or the layer back puts back copies). False when
// a copied object has gone and one that was there at the copy took its
// place.
bool FindCopiedObjects(const TFormObject::Objects& list, const std::vector<uint64_t>& serials,
                       std::vector<int32_t>& places) {
  if (serials.size() != size_t(list.count())) return false;
  std::unordered_map<uint64_t, int32_t> now;
  for (int i = 0; i < list.count(); ++i) now.emplace(list[i]->serial, i);
  const std::unordered_set<uint64_t> then(serials.begin(), serials.end());
  for (int32_t& place : places) {
    const auto found = now.find(serials[size_t(place)]);
    if (found != now.end())
      place = found->second;
    else if (then.count(list[place]->serial) != 0)
      return false;
  }
  return true;
}

}  // namespace

void TFormObject::SetClipboard(int mode) {
  DocumentWindow* document = Document();
  int layerIndex = -1;
  neet::CMangaLayer* layer = ActiveLayerOf(document, &layerIndex);
  TVectorClipRecord record;
  record.source = document ? document->ClipboardId() : 0;
  record.layer = layerIndex;
  if (layer && layer->TypeVector()) {
    const Objects& list = layer->Vectors();
    record.count = list.count();
    for (int i = 0; i < list.count(); ++i)
      if (list.selected(i)) record.indices.push_back(i);
  }
  const std::string payload = BuildVectorClipPayload(record);
  clipSource_ = {mode, payload, reinterpret_cast<uintptr_t>(layer), layer ? layer->ID() : -1, {}};
  if (layer && layer->TypeVector())
    for (int i = 0; i < layer->Vectors().count(); ++i) clipSource_.serials.push_back(layer->Vectors()[i]->serial);
  neet::TClipboardHeader header;
  header.kind = mode;
  header.size = int32_t(payload.size());
  neet::SetClipboardOwn(header, payload.data(), true);
  ChangeCutState();
}

void TFormObject::SetClipboardCopy() {
  neet::CWaitCursorScope wait;
  SetClipboard(neet::kClipVectorCopy);
}

void TFormObject::SetClipboardCut() {
  neet::CWaitCursorScope wait;
  SetClipboard(neet::kClipVectorCut);
}

bool TFormObject::ClipboardIsVector() {
  neet::TClipboardHeader header;
  if (!neet::GetClipboardOwn(header, nullptr)) return false;
  return header.size != 0 && (header.kind == neet::kClipVectorCopy || header.kind == neet::kClipVectorCut);
}

bool TFormObject::GetClipVector(neet::TClipboardHeader& header, DocumentWindow** child, std::vector<int>& indices,
                                std::vector<neet::CMangaVector*>& objects, int* layerIndex) {
  *child = nullptr;
  *layerIndex = -1;
  indices.clear();
  objects.clear();
  std::string payload;
  if (!neet::GetClipboardOwn(header, &payload) || header.size == 0) return false;
  TVectorClipRecord record;
  if (!ParseVectorClipPayload(header.kind, payload, record) || !MainForm) return false;
  DocumentWindow* source = nullptr;
  for (DocumentWindow* document : MainForm->Documents())
    if (document->ClipboardId() == record.source) source = document;
  neet::CMangaEngine* engine = source ? source->Engine() : nullptr;
  if (!engine) return false;
  int at = record.layer;
  // Our own record: the layer it was copied from wherever it stands now; a
  // layer deleted or replaced since leaves the record stale. An undo that
  // rebuilt the layers puts back copies under the old ids, so a layer of the
  // copied one's id at the recorded place still counts as it.
  const bool own = header.kind == clipSource_.kind && payload == clipSource_.payload;
  if (own) {
    const int recorded = at;
    at = -1;
    for (int i = 0; i < engine->LayerNum() && at < 0; ++i) {
      const neet::CMangaLayer* candidate = engine->LayerAt(i);
      if (reinterpret_cast<uintptr_t>(candidate) == clipSource_.layer && candidate->ID() == clipSource_.layerId)
        at = i;
    }
    const neet::CMangaLayer* there = engine->LayerAt(recorded);
    if (at < 0 && there && there->ID() == clipSource_.layerId) at = recorded;
  }
  const neet::CMangaLayer* layer = engine->LayerAt(at);
  // The layer changed since the copy when its count differs.
  if (!layer || !layer->TypeVector() || layer->Vectors().count() != record.count) return false;
  std::vector<int32_t> places = record.indices;
  if (own && !FindCopiedObjects(layer->Vectors(), clipSource_.serials, places)) return false;
  for (int32_t index : places) {
    neet::CMangaVector* object = layer->Vectors().at(index);
    if (!object) return false;
    indices.push_back(index);
    objects.push_back(object);
  }
  *child = source;
  *layerIndex = at;
  return true;
}

void TFormObject::ChangeCutState() {
  if (MainForm)
    for (DocumentWindow* document : MainForm->Documents())
      if (neet::CMangaEngine* engine = document->Engine()) engine->InitCutState();
  neet::TClipboardHeader header;
  DocumentWindow* child = nullptr;
  std::vector<int> indices;
  std::vector<neet::CMangaVector*> objects;
  int layerIndex = -1;
  const bool holds = GetClipVector(header, &child, indices, objects, &layerIndex);
  // The header keeps its kind when the record was read but names a layer
  // that has changed since.
  cutOnClipboard_ = header.kind == neet::kClipVectorCut;
  if (holds && cutOnClipboard_)
    for (neet::CMangaVector* object : objects) object->prop.cut = true;
  UpdateView();
}

void TFormObject::ClearVectorClipboard() {
  neet::TClipboardHeader header;
  neet::SetClipboardOwn(header, nullptr, false);
}

void TFormObject::PasteClipboard() {
  neet::CWaitCursorScope wait;
  neet::TClipboardHeader header;
  DocumentWindow* source = nullptr;
  std::vector<int> indices;
  std::vector<neet::CMangaVector*> objects;
  int sourceIndex = -1;
  if (!GetClipVector(header, &source, indices, objects, &sourceIndex)) {
    ClearVectorClipboard();
    ChangeCutState();
    return;
  }
  DocumentWindow* active = Document();
  int destIndex = -1;
  neet::CMangaLayer* dest = ActiveLayerOf(active, &destIndex);
  if (!dest || !dest->TypeVector()) return;
  neet::CMangaLayer* sourceLayer = source->Engine()->LayerAt(sourceIndex);
  const bool cut = header.kind == neet::kClipVectorCut;
  // Neither end of a locked layer changes, whether its own lock or a
  // folder's holds it; the record stays for later.
  if (active->Engine()->LayerLocked(destIndex) || (cut && source->Engine()->LayerLocked(sourceIndex))) {
    neet::ShowDialog(this, neet::S(59), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  // A destination without room for every object takes none: part of a
  // paste would pass for all of it, and a cut would split its objects.
  // The record stays for a paste elsewhere.
  if (int64_t(dest->Vectors().count()) + int64_t(objects.size()) > decltype(Objects::objects)::capacity()) {
    neet::ShowDialog(this, ::ObjectStr(kObjNoRoom), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  if (objects.empty()) return;

  neet::CMangaEngine* destEngine = active->Engine();
  // The copies are made aside before anything is recorded: a paste that
  // can copy nothing for lack of memory leaves no step. The source pointers
  // stay valid meanwhile, so a cut pasted into its own layer copies what
  // was cut.
  std::vector<std::unique_ptr<neet::CMangaVector>> copies;
  bool outOfMemory = false;
  for (const neet::CMangaVector* object : objects) {
    std::unique_ptr<neet::CMangaVector> copy(new (std::nothrow) neet::CMangaVector);
    // A picture copied in part would be a damaged object, and its source
    // would leave with a cut: it stays where it is, with those after it.
    if (!copy || !copy->Copy(object, destEngine)) {
      outOfMemory = true;
      break;
    }
    // A text is sized in points: drawn for another resolution it would
    // show the source's pixels until its next edit.
    if (copy->prop.type == neet::vectorTypeText && source->Engine()->Dpi() != destEngine->Dpi()) {
      neet::UpdateText(copy.get(), copy->balloon);
      copy->UpdateThumb();
    }
    copies.push_back(std::move(copy));
  }
  if (copies.empty()) {
    // Nothing came over: the source and a cut's record stay for a retry.
    ShowCopyNoMemory(objects.front());
    return;
  }
  if (neet::CMangaUndo* undo = active->Undo()) {
    if (cut && source == active)
      undo->PushUndoLayer2(sourceLayer, dest, sourceIndex, destIndex, "Cut/Paste Vector");
    else
      undo->PushUndoLayer(dest, destIndex, "Paste Vector");
  }
  Objects& list = dest->Vectors();
  std::vector<int> pasted;
  for (std::unique_ptr<neet::CMangaVector>& copy : copies) {
    int at = -1;
    if (!list.add(&at) || !list.objects.swap_entry(at, copy)) break;
    pasted.push_back(at);
  }
  dest->UpdateNavi();
  dest->UpdateThumb();
  destEngine->InitCutState();
  list.clear_selection();
  for (int at : pasted) {
    list.set_selected(at, true);
    list.objects.set_current(at);
    list.select_adjust();
  }
  destEngine->Edit();

  if (cut) {
    if (source != active)
      if (neet::CMangaUndo* undo = source->Undo()) undo->PushUndoLayer(sourceLayer, sourceIndex, "Cut Vector");
    std::vector<const neet::CMangaVector*> gone(objects.begin(), objects.begin() + ptrdiff_t(pasted.size()));
    sourceLayer->VectorDelete(gone);
    sourceLayer->UpdateNavi();
    sourceLayer->UpdateThumb();
    source->Engine()->Edit();
    if (source != active) source->UpdateView();
    // A cut is pasted once.
    ClearVectorClipboard();
    ChangeCutState();
  }
  active->FormResize();
  if (MainForm) MainForm->FormUpdate(kPasteUpdate);
  if (outOfMemory) ShowCopyNoMemory(objects[copies.size()]);
}
