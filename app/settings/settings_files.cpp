#include "app/settings/settings_files.h"

#include <tinyxml2.h>

#include "app/settings/zarnip_shortcut.h"
#include "engine/base/config_file.h"
#include "engine/base/file_access.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/xml_helpers.h"

namespace settings_files {

namespace {

constexpr int kMainStrSettingsKept = 48;

void KeepAside(const std::wstring& folder, const std::wstring& name, std::vector<std::wstring>& kept) {
  std::wstring aside;
  // When even the move fails the file stays; the close may then write over
  // it, which nothing here can prevent without losing the session's changes.
  if (neet::KeepFileAside(folder, name, aside)) kept.push_back(aside);
}

}  // namespace

void OpenStore(neet::CConfigFile& store, const std::wstring& folder, const std::wstring& name,
               std::vector<std::wstring>& kept) {
  const std::wstring path = folder + name;
  if (store.Open(path)) return;
  // A well-formed file with some values refused was read for the rest, and
  // the close writes that rest back: only a file read not at all is lost.
  tinyxml2::XMLDocument doc;
  if (!neet::LoadXmlFile(doc, path)) KeepAside(folder, name, kept);
}

void OpenShortcuts(CZarnipShortcut& table, const std::wstring& folder, const std::wstring& name,
                   std::vector<std::wstring>& kept) {
  const std::wstring path = folder + name;
  // An empty file (a crash while writing) holds nothing to keep.
  if (neet::IsFileExists(path) && !table.Open(path) && neet::GetFileSize(path) > 0) KeepAside(folder, name, kept);
}

std::wstring KeptFilesMessage(const std::vector<std::wstring>& kept) {
  if (kept.empty()) return {};
  std::wstring text = MainStr(kMainStrSettingsKept) + L"\n";
  for (const std::wstring& path : kept) text += L"\n" + path;
  return text;
}

}  // namespace settings_files
