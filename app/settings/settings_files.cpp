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
// The top element of the settings and label stores.
constexpr const char* kStoreRoot = "Config";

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
  const bool read = store.Open(path);
  // A well-formed file with some values refused was read for the rest, and
  // the close writes that rest back: only a file read not at all is lost,
  // and so is one whose top element is not a store's (it gives no keys).
  if (!neet::IsFileExists(path)) return;
  tinyxml2::XMLDocument doc;
  if (!neet::LoadXmlFile(doc, path)) {
    if (!read) KeepAside(folder, name, kept);
  } else if (doc.RootElement() && !doc.FirstChildElement(kStoreRoot)) {
    KeepAside(folder, name, kept);
  }
}

void OpenShortcuts(CZarnipShortcut& table, const std::wstring& folder, const std::wstring& name,
                   std::vector<std::wstring>& kept) {
  const std::wstring path = folder + name;
  if (neet::IsFileExists(path) && !table.Open(path)) KeepUnreadable(folder, name, kept);
}

void KeepUnreadable(const std::wstring& folder, const std::wstring& name, std::vector<std::wstring>& kept) {
  // An empty file (a crash while writing) holds nothing to keep.
  if (neet::GetFileSize(folder + name) > 0) KeepAside(folder, name, kept);
}

std::wstring KeptFilesMessage(const std::vector<std::wstring>& kept) {
  if (kept.empty()) return {};
  std::wstring text = MainStr(kMainStrSettingsKept) + L"\n";
  for (const std::wstring& path : kept) text += L"\n" + path;
  return text;
}

}  // namespace settings_files
