// A picture file added to a document window's document.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/qt/dropped_files.h"

#include "app/brushlayer/form_layer.h"
#include "app/registry/window_registry.h"
#include "app/shell/layer_locked_message.h"
#include "app/shell/main_form.h"
#include "app/shell/open_picture.h"

bool TMDIChild::OpenImage(const wchar_t* path, neet::CImage32& colour, neet::CImage8& grey, neet::CImage1& mono,
                          int* depth) {
  if (depth) *depth = 0;
  if (!path) return false;
  const std::wstring ext = neet::LowerFileExt(path);
  neet::CProgressScope progress(false);
  return ReadPlainPicture(path, ext, colour, grey, mono, depth, neet::MangaCallback());
}

void TMDIChild::AddImage(const wchar_t* path) {
  // On a vector layer the picture becomes one of its objects: a locked
  // layer takes none, as it takes no pasted ones.
  if (const neet::CMangaLayer* layer = Engine() ? Engine()->ActiveLayer() : nullptr;
      layer && layer->TypeVector() && RefusedForLockedLayer(*Engine()))
    return;
  neet::CImage32 colour;
  neet::CImage8 grey;
  neet::CImage1 mono;
  int depth = 0;
  if (!OpenImage(path, colour, grey, mono, &depth)) {
    // A dropped or chosen file that adds nothing would leave the user
    // guessing: unreadable, of a kind no reader knows, or too large.
    const std::wstring file = path ? path : L"";
    const std::wstring ext = neet::LowerFileExt(file);
    neet::ShowDialog(nullptr, UnreadPictureText(file, ext) + L"\n\n" + file, neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  // A file's picture lies nowhere on the canvas yet: it goes to the canvas
  // corner, not where this document's last copy lay.
  if (depth == 1)
    neet::EventAddImage(&event_, mono, 0, 0, "Add 1bpp Image");
  else if (depth == 8)
    neet::EventAddImage(&event_, grey, 0, 0, "Add 8bpp Image");
  else
    neet::EventAddImage(&event_, colour, 0, 0, "Add 32bpp Image");
  main_.FormUpdate(neet::kUpdatePaste);
}

void TMDIChild::dragEnterEvent(QDragEnterEvent* event) {
  if (!platform::LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TMDIChild::dropEvent(QDropEvent* event) {
  const std::vector<std::wstring> paths = platform::LocalFilePaths(event->mimeData());
  if (paths.empty() || !FormLayer || neet::InLongOperation()) return;
  event->acceptProposedAction();
  // The layer window adds to the active document: this one.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && main_.MdiArea) main_.MdiArea->setActiveSubWindow(sub);
  if (main_.AC() != this) return;
  for (const std::wstring& path : paths) FormLayer->AddLayerFile(path);
}
