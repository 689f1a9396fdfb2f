// File > New, File > New Project and File > New via Clipboard: the three
// commands that make something new from a dialog or the clipboard and hand
// it to the document and project builders.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/folder_listing.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/clipboard.h"
#include "engine/image/image_filter.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "app/project/manga_project_view.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/project_form.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/memory_refusal.h"
#include "platform/os/file_dialogs.h"

namespace {

constexpr int kMainStrFromClipboard = 18;
constexpr int kMainStrUnsupportedColour = 19;
constexpr int kMainStrNewProject = 35;
constexpr int kMainStrProjectExists = 36;
constexpr int kMainStrSaveFailed = 46;

}  // namespace

void TMainForm::ActionFileNewExecute(QObject* /*sender*/) {
  if (FormNew && FormNew->Execute() == platform::kModalOk) {
    if (FormNew->SizePage()) {
      // A text that is not a number makes nothing and stores no size.
      TNewCanvas canvas;
      if (FormNew->TakeCanvas(canvas)) {
        // The dialog's OK keeps the resolution in range, but its texts are
        // only numbers: an absurd resolution would make every tone rebuild
        // run at its largest cell.
        const int dpi = std::clamp(canvas.dpi, neet::kMinDpi, neet::kMaxDpi);
        CreateDocument(canvas.width, canvas.height, dpi, canvas.layerType, canvas.filled, canvas.colour,
                       canvas.preset);
      }
    } else {
      const std::wstring path = FormNew->TemplateFilename();
      // A template is not a recent file, and its copy must be saved under a
      // new name rather than over the template.
      if (!path.empty() && OpenProject(path, false, false)) {
        if (auto* child = dynamic_cast<TMDIChild*>(AC()); child && child->Core()) {
          child->Core()->SetTitle(neet::CMangaCore::kDefaultTitle);
          child->UpdateCaption();
        }
        // The copy never writes the template, and its window no longer
        // names it: the hold the open took goes now, while a window that
        // edits the template keeps its own.
        LockRelease(path);
      }
    }
  }
  AfterSelectMenu();
}

void TMainForm::ActionFileProjectExecute(QObject* /*sender*/) {
  if (!FormNewProject) return;
  FormNewProject->setWindowTitle(QString::fromStdWString(Str(kMainStrNewProject)));
  FormNewProject->LabelPageNum->setEnabled(true);
  FormNewProject->ComboBoxPageNum->setEnabled(true);
  FormNewProject->InitTemplate();
  if (FormNewProject->ShowModal() != platform::kModalOk) return;

  platform::FileSaveRequest request;
  request.filter = L"zarnip project (*.zrps)|*.zrps";
  request.defaultExt = L"zrps";
  request.overwritePrompt = true;
  std::wstring path;
  if (!platform::FileDialogs().SaveFile(static_cast<QWidget*>(this), request, path)) return;

  // One project to a folder: its pages are the folder's documents.
  neet::CFileEnum files;
  files.ExtractAdd(L".zrps");
  files.ListUp(neet::GetFileFolder(path), false);
  if (!files.files.empty()) {
    neet::ShowDialog(this, Str(kMainStrProjectExists), neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  neet::CMangaProjectView project;
  if (!FormNewProject->SetSetting(true, project)) return;
  // The new book replaces the open one: a change of that one not yet in
  // its file is settled before anything is written.
  bool letGo = false;
  if (FormProject && !FormProject->SaveBeforeReplace(&letGo)) return;
  project.InitNombre();
  project.SetPath(path);
  // A project that was not written must not enter the recent lists as if
  // it were there; the open book stays, with the change let go for it.
  if (!project.Save()) {
    neet::ShowDialog(this, Str(kMainStrSaveFailed) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
    if (FormProject) FormProject->KeepUnsaved(letGo);
    return;
  }
  MRUFiles.Add(path);
  MRUFolders.Add(neet::GetFileFolder(path));
  // The new book opens in the project window, ready for its first page,
  // and is locked as an opened one is: a second window on it would
  // otherwise reorder its pages unwarned.
  if (FormProject && FormProject->OpenNewProject(path, project.layerType)) LockAdd(path);
}

void TMainForm::ActionFileClipboardExecute(QObject* /*sender*/) {
  neet::CImage32 image32;
  neet::CImage8 image8;
  neet::CImage1 image1;
  int depth = 0;
  const bool read = neet::GetClipImage(&image32, &image8, &image1, &depth);
  const neet::CImageBase* image = depth == 32 ? static_cast<const neet::CImageBase*>(&image32)
                                  : depth == 8 ? static_cast<const neet::CImageBase*>(&image8)
                                               : static_cast<const neet::CImageBase*>(&image1);
  // The reader refuses oversized pictures; the check here keeps a picture
  // no canvas can hold from reaching the window builder whatever the reader.
  if (!read || (depth != 32 && depth != 8 && depth != 1) || image->Width() < 1 || image->Height() < 1 ||
      image->Width() > neet::kMaxCanvasSide || image->Height() > neet::kMaxCanvasSide) {
    // A sound picture refused for its size is told so: its colours are
    // not what is wrong with it. Wider or taller than any canvas, it is
    // told its size; within the sides but more than is read at once, the
    // memory it would take.
    if (int64_t width = 0, height = 0; neet::GetClipImageSize(&width, &height) && width >= 1 && height >= 1 &&
                                       !neet::ClipImageSizeReadable(width, height)) {
      if (!RefuseBeyondCanvas(this, width, height, std::wstring())) ShowNoMemory(width, height);
      AfterSelectMenu();
      return;
    }
    neet::ShowDialog(this, Str(kMainStrUnsupportedColour), neet::DT_EXCLAMATION, neet::DB_OK);
    AfterSelectMenu();
    return;
  }
  // The resolution of the page a picture of ours came from; another
  // program's came from none of them and takes that of a new page.
  const bool own = neet::IsLocalClippedBitmap();
  const int dpi = own ? MangaSystem.CopyDpi() : neet::CMangaDocumentBase::kDefaultDpi;
  TMDIChild* child = nullptr;
  if (depth == 32) {
    // Pictures from other programs often carry meaningless alpha.
    if (!own &&
        neet::ShowDialog(this, neet::S(neet::TMangaString(0)), neet::DT_INFORMATION, neet::DB_YESNO) != neet::DR_YES)
      image32.Filter(neet::filterOr, neet::TBpp32{0, 0, 0, 255});
    child = CreateNewChild(&image32, nullptr, nullptr, dpi);
  } else if (depth == 8) {
    child = CreateNewChild(nullptr, &image8, nullptr, dpi);
  } else {
    child = CreateNewChild(nullptr, nullptr, &image1, dpi);
  }
  // Only the window just made is renamed: when none was made, the active
  // document is someone else's.
  if (child && child->Core()) {
    if (neet::CMangaLayer* layer = child->Core()->ActiveLayer()) layer->SetName(Str(kMainStrFromClipboard));
    child->MarkHeldOnlyHere();
    RefreshAll();
  }
  AfterSelectMenu();
}
