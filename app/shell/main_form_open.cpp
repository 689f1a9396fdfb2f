// The main window's file opening: the one dispatch every file goes through,
// the double-open and lock questions, and the open dialog.
#include "app/brushlayer/form_brush.h"
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_scopes.h"
#include "engine/files/image_file_size.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_util.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/zri_memory.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "engine/image/image32.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/export_rules.h"
#include "app/project/qt/project_form.h"
#include "app/shell/main_form.h"
#include "app/shell/memory_refusal.h"
#include "app/shell/open_file_types.h"
#include "app/shell/open_picture.h"
#include "app/shell/open_preview.h"
#include "app/shell/single_instance.h"
#include "platform/os/file_dialogs.h"

namespace {

constexpr int kMainStrLocked = 6;
constexpr int kMainStrPsdGray = 21;
constexpr int kMainStrMissingFonts = 30;
constexpr int kMainStrNoFile = 32;
constexpr int kMainStrAlreadyOpen = 33;
constexpr int kMainStrNoXml = 42;
constexpr int kMainStrNoBinary = 43;
constexpr int kMainStrOverLimit = 50;

constexpr int kVectorFileDpi = 300;

// What a branch of the dispatch came to. Reported: it has told the user
// already, so no "failed to read" follows.
enum class Outcome { Opened, Failed, Reported };

void MissingFonts(neet::CMangaEngine& document, const neet::CFontList& installed, std::vector<std::wstring>& out,
                  bool firstOnly) {
  std::vector<std::wstring> used;
  document.UsedFonts(used);
  for (const std::wstring& name : used) {
    int index = -1;
    if (installed.FontExists(name, &index)) continue;
    out.push_back(name);
    if (firstOnly) return;
  }
}

}  // namespace

bool TMainForm::AlreadyOpened(std::wstring path) {
  if (neet::LowerFileExt(path) == L".zribin") path = neet::ZRIDocumentPath(path);
  // The same file spelt otherwise (relative, through "..", a link) is the
  // same document, as it is for its lock.
  const std::wstring file = neet::CanonicalPath(path);
  for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
    auto* child = dynamic_cast<TMDIChild*>(sub->widget());
    if (!child || !child->Core()) continue;
    const std::wstring& title = child->Core()->Title();
    if (title != neet::CMangaCore::kDefaultTitle && neet::CanonicalPath(title) == file) return true;
  }
  return false;
}

void TMainForm::AfterOpenProject(TMDIChild* child, const std::wstring& path, bool addToRecent) {
  if (!child) return;
  SetChildViewSetting(child);
  RefreshAll();
  if (addToRecent) {
    MRUFiles.Add(path);
    MRUFolders.Add(export_rules::DocumentFolder(path));
  }
  if (child->Core()) child->Core()->SetTitle(path);
  child->UpdateCaption();
}

void TMainForm::FontCaution(neet::CMangaEngine& document) {
  std::vector<std::wstring> missing;
  MissingFonts(document, FontList, missing, false);
  if (missing.empty()) return;
  std::wstring text = Str(kMainStrMissingFonts) + L"\n\n";
  for (const std::wstring& name : missing) text += name + L"\n";
  neet::ShowDialog(nullptr, text, neet::DT_EXCLAMATION, neet::DB_OK);
}

bool TMainForm::LackFont(neet::CMangaEngine& document) {
  std::vector<std::wstring> missing;
  MissingFonts(document, FontList, missing, true);
  return !missing.empty();
}

bool TMainForm::ConfirmLockedFile(QWidget* owner, const std::wstring& path) {
  if (!LockInfo.Enabled() || !neet::IsFileExists(neet::CLockInfo::LockPath(path))) return true;
  // Our own lock: the document is open here, or in another copy of the
  // program, not with another user.
  if (LockInfo.OwnLock(SettingsFolder, path))
    return neet::ShowDialog(owner, path + L"\n\n" + Str(kMainStrAlreadyOpen), neet::DT_INFORMATION,
                            neet::DB_OKCANCEL) == neet::DR_OK;
  std::wstring holder;
  neet::CLockInfo::ReadLockUser(path, holder);
  return neet::ShowDialog(owner, Str(kMainStrLocked) + L"\n\n" + holder, neet::DT_EXCLAMATION, neet::DB_OKCANCEL) ==
         neet::DR_OK;
}

bool TMainForm::OpenProject(const std::wstring& givenPath, bool addToRecent, bool /*third*/) {
  QWidget* owner = this;
  // A folder (handed over or dropped) is no document: it would otherwise
  // reach a reader by the look of its name.
  if (!neet::IsFileExists(givenPath) || neet::IsFolderExists(givenPath)) {
    neet::ShowDialog(owner, givenPath + L"\n\n" + Str(kMainStrNoFile), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  const std::wstring ext = neet::LowerFileExt(givenPath);
  if (ext == L".bs") {
    if (FormBrush) FormBrush->DropBrushScript(givenPath);
    return false;
  }
  // A companion file stands for its document: the question, the lock, the
  // window and the recent lists all name the ".zri", so that closing the
  // window releases the lock that was taken and others see it.
  const std::wstring path = ext == L".zribin" ? neet::ZRIDocumentPath(givenPath) : givenPath;

  if (LockInfo.Enabled()) {
    if (!ConfirmLockedFile(owner, path)) return false;
  } else if (AlreadyOpened(path)) {
    if (neet::ShowDialog(owner, path + L"\n\n" + Str(kMainStrAlreadyOpen), neet::DT_INFORMATION,
                         neet::DB_OKCANCEL) != neet::DR_OK)
      return false;
  }

  // A picture is refused from its header, before its reader fills memory
  // with it, when no canvas can hold it (its reader would only say it
  // failed, and the file is sound) or this process cannot address it.
  if (int64_t width = 0, height = 0; neet::ReadImageFileSize(path, ext, &width, &height)) {
    if (RefuseBeyondCanvas(owner, width, height, givenPath) || RefuseUnaddressable(width, height)) return false;
  }
  // A layered document needs memory for its tiles, not for its canvas: one
  // whose tiles and loaded file cannot fit this process is refused before
  // its reader starts.
  if (neet::TZRIMemory need;
      ((ext == L".zrp" && neet::ReadZRPMemory(path, &need)) ||
       ((ext == L".zri" || ext == L".zribin") &&
        neet::ReadZRIMemory(path, neet::ZRICompanionPath(path), 0, &need))) &&
      RefuseUnaddressable(need))
    return false;

  TMDIChild* child = nullptr;
  Outcome outcome = Outcome::Failed;
  // A document read by one of the program's own readers goes into a new
  // window only once the read succeeded.
  auto adopt = [&](std::unique_ptr<neet::CMangaEngine> engine, bool fontCheck) {
    neet::CMangaEngine* document = engine.get();
    child = TMDIChild::Create(*this);
    child->SetCore(engine.release());
    child->Undo()->Clear();
    AfterOpenProject(child, path, addToRecent);
    if (fontCheck) FontCaution(*document);
    outcome = Outcome::Opened;
  };
  auto newEngine = [this] { return std::make_unique<neet::CMangaEngine>(SharedAlign(), &MangaSystem); };

  neet::CZRIOpenInfo info;
  // A file holding more than a document can is refused whole, saying so:
  // opened without the rest, a save would write it over without them.
  bool overLimit = false;
  if (ext == L".zrp") {
    auto engine = newEngine();
    bool ok;
    {
      neet::CProgressScope progress(false);
      ok = neet::OpenZRPProject(engine.get(), path, &FontList, &info, neet::MangaCallback());
    }
    if (ok) adopt(std::move(engine), true);
    overLimit = info.overLimit;
  } else if (ext == L".zri" || ext == L".zribin") {
    const std::wstring companion = neet::ZRICompanionPath(path);
    if (!neet::IsFileExists(path)) {
      neet::ShowDialog(nullptr, Str(kMainStrNoXml) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
      return false;
    }
    if (!neet::IsFileExists(companion)) {
      neet::ShowDialog(nullptr, Str(kMainStrNoBinary) + L"\n\n" + companion, neet::DT_EXCLAMATION, neet::DB_OK);
      return false;
    }
    auto engine = newEngine();
    bool ok;
    {
      neet::CProgressScope progress(false);
      ok = neet::OpenZRIProject(engine.get(), path, companion, 0, int64_t(neet::GetFileSize(companion)),
                                &FontList, &info, neet::MangaCallback());
    }
    if (ok) adopt(std::move(engine), true);
    overLimit = info.overLimit;
  } else if (ext == L".rvl") {
    // The layer is read into a document of its own first: a file the
    // reader rejects leaves no window, and the canvas takes the page size
    // the file carries only within the canvas limits.
    neet::CWaitCursorScope wait;
    auto engine = newEngine();
    bool ok = engine->Initialize(10, 10, neet::layerTypeVector);
    neet::CMangaLayer* layer = ok ? engine->ActiveLayer() : nullptr;
    if (layer) {
      engine->SetDpi(kVectorFileDpi);
      layer->Vectors().clear();
      int32_t width = layer->Width();
      int32_t height = layer->Height();
      {
        neet::CProgressScope progress(false);
        ok = neet::OpenVectorLayer(layer, path, &FontList, neet::MangaCallback(), &width, &height, &overLimit);
      }
      if (ok) {
        neet::ForceResolution(width, height);
        ok = engine->Resize(width, height, 0, nullptr);
      }
      if (ok) adopt(std::move(engine), false);
    }
  } else if (ext == L".psd") {
    bool whiteAsClear = false;
    if (neet::CPSDUtil::CheckPSDGray(path))
      whiteAsClear = neet::ShowDialog(owner, Str(kMainStrPsdGray), neet::DT_INFORMATION, neet::DB_YESNO) ==
                     neet::DR_YES;
    auto engine = newEngine();
    bool ok;
    {
      neet::CProgressScope progress(false);
      ok = neet::OpenPSD(path, engine.get(), true, whiteAsClear, neet::MangaCallback(), &overLimit);
    }
    if (ok) adopt(std::move(engine), false);
  } else if (ext == L".zrps") {
    // Multi-page projects open in the project window; a file it cannot read
    // leaves the open project and the window as they were. While that
    // window is in one of its own dialogs or page opens it keeps its book:
    // the file is refused, and nothing was wrong with it to report.
    if (FormProject && FormProject->Busy()) return false;
    // Opened, the book is locked like any document: others sharing its
    // folder are warned before they reorder its pages too.
    bool declined = false;
    if (FormProject && FormProject->OpenProjectFile(path, &declined)) {
      if (addToRecent) {
        MRUFiles.Add(path);
        MRUFolders.Add(export_rules::DocumentFolder(path));
      }
      outcome = Outcome::Opened;
    } else if (declined) {
      outcome = Outcome::Reported;
    }
  } else {
    std::unique_ptr<TiledPicture> picture;
    {
      neet::CProgressScope progress(false);
      picture = ReadTiledPicture(path, ext, neet::MangaCallback());
    }
    if (picture) {
      if (picture->fromFallback)
        child = CreateNewChild(&picture->plain, nullptr, nullptr, picture->dpi);
      else
        child = CreateNewChild(picture->depth == 32 ? &picture->image32 : nullptr,
                               picture->depth == 8 ? &picture->image8 : nullptr,
                               picture->depth == 1 ? &picture->image1 : nullptr, picture->dpi);
      // The file was read: a window that could not be made for it was
      // refused with its reason, and the file is not called unread.
      if (child) {
        AfterOpenProject(child, path, addToRecent);
        outcome = Outcome::Opened;
      } else {
        outcome = Outcome::Reported;
      }
    }
  }

  if (outcome != Outcome::Opened) {
    if (outcome == Outcome::Failed)
      neet::ShowDialog(owner, (overLimit ? Str(kMainStrOverLimit) : UnreadPictureText(path, ext)) + L"\n\n" + givenPath,
                       neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  if (addToRecent) MainConfig.lastOpenFile = path;
  LockAdd(path);
  return true;
}

bool TMainForm::HandOverMustWait() const {
  // The project window would lose its book, or the document it waits for,
  // to a file opened under its dialog. Any other dialog acts at its OK on
  // the document then active: a window opened under it would take that
  // place. So would one opened under a held button: the drag (a row of the
  // layer list, a stroke) would end on the new window; or under an open
  // menu, whose command was chosen for the document active when it opened.
  return neet::InLongOperation() || (FormProject && FormProject->Busy()) || QApplication::activeModalWidget() ||
         QApplication::activePopupWidget() || QGuiApplication::mouseButtons() != Qt::NoButton;
}

void TMainForm::OpenHandedOver(const std::wstring& path) {
  // The file waits instead of being lost.
  if (HandOverMustWait()) {
    QTimer::singleShot(handover::kRetryMs, this, [this, path] { OpenHandedOver(path); });
    return;
  }
  OpenProject(path, true, false);
}

bool TMainForm::OpenProjectDialog(const std::wstring& folder) {
  platform::FileOpenRequest request;
  request.filter = OpenImageFilter();
  request.filterIndex = MainConfig.lastOpenIndex;
  request.initialFolder = folder;
  request.multiple = true;
  request.previewPicture = [](const std::wstring& file, std::vector<uint32_t>& pixels, int& width, int& height) {
    neet::CImage32 picture;
    if (!LoadOpenPreview(file, picture)) return false;
    width = picture.Width();
    height = picture.Height();
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = picture.PixelGetNC(x, y).Value();
    return true;
  };
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(static_cast<QWidget*>(this), request, files)) return false;
  bool opened = false;
  for (const std::wstring& file : files) opened = OpenProject(file, true, false);
  if (opened) MainConfig.lastOpenIndex = request.filterIndex;
  return opened;
}
