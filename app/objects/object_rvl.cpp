// The object window's ".rvl" import and export: the objects of one vector
// layer to and from a standalone vector-layer file. Objects keep their
// canvas coordinates both ways; a document of another size does not scale
// them.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/files/vector_layer_file.h"

#include "app/objects/form_object.h"

#include <memory>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_undo.h"
#include "platform/os/file_dialogs.h"

namespace {

constexpr wchar_t kFilter[] = L"RVL (*.rvl)|*.rvl";
constexpr int kMainStrOverLimit = 50;

}  // namespace

void TFormObject::ObjectImportFileItemClick() {
  platform::FileOpenRequest request;
  request.filter = kFilter;
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(this, request, files) || files.empty()) return;
  ImportRVL(files.front());
}

bool TFormObject::ImportRVL(const std::wstring& path) {
  if (Waiting()) return false;
  DocumentWindow* document = Document();
  int index = -1;
  neet::CMangaLayer* layer = ActiveLayerOf(document, &index);
  if (!layer || !layer->TypeVector()) return false;
  if (document->Engine()->LayerLocked(index)) {
    neet::ShowDialog(this, neet::S(59), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  neet::CMangaEngine* engine = document->Engine();
  // The reader keeps what it read before a bad value: the file goes into a
  // layer of its own first, and only a whole file reaches the document.
  neet::CMangaLayer scratch;
  scratch.SetType(neet::layerTypeVector);
  // Texts are drawn again as they are read, at their document's resolution.
  scratch.SetOwner(engine);
  bool ok = false;
  bool overLimit = false;
  {
    neet::CWaitCursorScope wait;
    ok = neet::OpenVectorLayer(&scratch, path, MainForm ? MainForm->Fonts() : nullptr, neet::ProgressCallback(),
                               nullptr, nullptr, &overLimit);
  }
  if (!ok) {
    // A file holding more objects than a layer can is sound: it is not
    // called unreadable, but why it does not fit is said.
    neet::ShowDialog(this, (overLimit ? ::MainStr(kMainStrOverLimit) : ::ObjectStr(5)) + L"\n\n" + path,
                     neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  Objects& read = scratch.Vectors();
  // A file without objects into a layer without objects changes nothing:
  // no step that only clears Redo, and no question to save at closing.
  if (read.count() == 0 && layer->Vectors().count() == 0) return true;
  neet::CWaitCursorScope wait;
  if (neet::CMangaUndo* undo = document->Undo()) undo->PushUndoLayer(layer, index, "Vector (Import)");
  Objects& list = layer->Vectors();
  list.clear();
  for (int i = 0; i < read.count(); ++i) {
    int at = -1;
    if (!list.add(&at)) break;
    // The read object moves in; the empty one added takes its place in
    // the scratch layer.
    auto moving = std::make_unique<neet::CMangaVector>();
    read.objects.swap_entry(i, moving);
    list.objects.swap_entry(at, moving);
    neet::CMangaVector* object = list[at];
    object->SetParent(engine);
    object->ResizeThumb();
    object->UpdateThumb();
  }
  layer->UpdateNavi();
  layer->UpdateThumb();
  engine->Edit();
  document->UpdateView();
  if (MainForm) MainForm->FormUpdate(update_flags::kLayerResize | update_flags::kNaviResize);
  FormResize();
  if (FormUndo) FormUndo->UpdateControl();
  return true;
}

void TFormObject::ObjectExportItemClick() { ExportRVL(); }

bool TFormObject::ExportRVL() {
  platform::FileSaveRequest request;
  request.filter = kFilter;
  request.filterIndex = 1;
  request.defaultExt = L"rvl";
  request.overwritePrompt = true;
  std::wstring path;
  if (!platform::FileDialogs().SaveFile(this, request, path)) return false;
  return ExportRVL(path);
}

bool TFormObject::ExportRVL(const std::wstring& path) {
  DocumentWindow* document = Document();
  int index = -1;
  const neet::CMangaLayer* layer = ActiveLayerOf(document, &index);
  if (!layer || !layer->TypeVector()) return false;
  const neet::CMangaEngine* engine = document->Engine();
  bool ok = false;
  {
    neet::CWaitCursorScope wait;
    ok = neet::SaveVectorLayer(engine->Width(), engine->Height(), layer, path, false);
  }
  if (!ok) neet::ShowDialog(this, ::ChildStr(4), neet::DT_EXCLAMATION, neet::DB_OK);
  return ok;
}
