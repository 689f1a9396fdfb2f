// What a layered save leaves beside the document, each switched by its own
// setting: a dated backup of the version about to be overwritten, a PNG
// thumbnail and a text file of every text object; and the probe of a network
// folder before anything is written.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_protection.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/files/zri_writer.h"
#include "engine/image/png_writer.h"

#include "app/shell/export_rules.h"
#include "app/shell/main_form.h"

namespace {

constexpr int kChildStrBackupFailed = 3;
constexpr const wchar_t* kBackupFolderDefault = L"_backup_";
constexpr const wchar_t* kThumbFolderDefault = L"_thumb_";

// A file beside the document (or in a folder beside it) named after it:
// its base name, shortened when a long one would pass the name limit.
std::wstring NamedAfter(const std::wstring& path, const std::wstring& suffix) {
  return export_rules::FitBaseName(export_rules::DocumentBaseName(path), neet::unicode_to_utf8(suffix).size()) +
         suffix;
}

}  // namespace

bool TMDIChild::CheckDriveAlive(const std::wstring& path) {
  // Local folders fail in the writer, which reports it; only a network
  // folder, which may hang or refuse late, is probed first.
  const std::wstring folder = export_rules::DocumentFolder(path);
  if (!export_rules::IsNetworkFolder(folder)) return true;
  neet::CWaitCursorScope wait;
  return export_rules::ProbeFolderWritable(folder, neet::NTick());
}

std::wstring TMDIChild::DayTimeFilename() { return export_rules::DayTimeFilename(); }

bool TMDIChild::BackupAuto(const std::wstring& path, const std::wstring& ext) {
  const CMainConfig& config = main_.MainConfig;
  // A folder of the document's name holds no earlier version: the writer
  // refuses it, and a backup failure said first would mislead.
  if (!config.autoBackup || !neet::IsFileExists(path) || neet::IsFolderExists(path)) return false;
  const std::wstring folder = export_rules::DocumentFolder(path) +
                              export_rules::SafeFolderName(config.autoBackupFolderName, kBackupFolderDefault);
  neet::NCreateFolder(folder);
  std::vector<export_rules::BackupSource> sources{{path, ext}};
  // Through a link the save writes the companion where the link points.
  if (ext == L".zri") sources.push_back({neet::ZRICompanionPath(neet::WriteTargetPath(path)), L".zribin"});
  else if (ext != L".zrp") return false;
  // Two saves within one second share a stamp: the second gets "_2".
  const std::wstring base =
      export_rules::BackupBaseName(export_rules::DocumentBaseName(path), DayTimeFilename(), sources);
  if (!export_rules::CopyToFreeNames(sources, folder, base)) {
    neet::ShowDialog(nullptr, ChildStr(kChildStrBackupFailed), neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  return true;
}

bool TMDIChild::SaveThumbAuto(const std::wstring& path) {
  const CMainConfig& config = main_.MainConfig;
  if (!config.thumbSave) return false;
  int w = 1;
  int h = 1;
  export_rules::ThumbnailSize(core_->Width(), core_->Height(), config.thumbWidth, w, h);
  neet::CImage32 thumbnail;
  if (!thumbnail.Resize(w, h)) return true;
  neet::DrawThumbnail(*core_, &thumbnail);
  std::wstring file;
  if (config.thumbFolder) {
    const std::wstring folder = export_rules::DocumentFolder(path) +
                                export_rules::SafeFolderName(config.thumbFolderName, kThumbFolderDefault);
    neet::NCreateFolder(folder);
    file = neet::AddFolderDelimiter(folder) + NamedAfter(path, L".png");
  } else {
    file = export_rules::DocumentFolder(path) + NamedAfter(path, L"_t.png");
  }
  // A thumbnail that cannot be written does not make the save fail; a file
  // of its name marked read-only is kept, as the system keeps it.
  if (neet::MayReplaceFile(file)) neet::SavePng24(file, &thumbnail, nullptr);
  return true;
}

void TMDIChild::SaveTextAuto(const std::wstring& path) {
  if (!main_.MainConfig.textSave) return;
  bool any = false;
  const std::wstring text = export_rules::DocumentText(*core_, any);
  // Without text an earlier file stays as it was.
  if (!any) return;
  const std::string bytes = export_rules::TextFileBytes(text);
  const std::wstring name = export_rules::DocumentFolder(path) + NamedAfter(path, L"_t.txt");
  neet::CFileSeek file;
  if (!neet::MayReplaceFile(name) || !file.OpenWrite(name)) return;
  file.WriteBlock(bytes.data(), bytes.size());
  file.Close();
}
