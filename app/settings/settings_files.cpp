#include "app/settings/settings_files.h"

#include <tinyxml2.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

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

// The whole file; empty when there is none (or it is empty or unreadable).
std::string ReadBytes(const std::wstring& path) {
  neet::CFileRead file;
  if (!neet::IsFileExists(path) || !file.Open(path)) return {};
  return std::string(reinterpret_cast<const char*>(file.data.get()), static_cast<size_t>(file.size));
}

bool WriteBytes(const std::string& bytes, const std::wstring& path) {
  neet::CFileSeek file;
  if (!file.OpenWrite(path)) return false;
  if (!file.WriteBlock(bytes.data(), bytes.size())) {
    file.Discard();
    return false;
  }
  return file.CloseNoRename() && file.Commit();
}

// The child elements by name, the last of each name: the store reads a
// later element of a name over an earlier one. Hashed, as a file grown
// large may hold very many keys.
using ElementIndex = std::unordered_map<std::string, tinyxml2::XMLElement*>;

ElementIndex IndexChildren(tinyxml2::XMLElement* parent) {
  ElementIndex index;
  if (!parent) return index;
  for (tinyxml2::XMLElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
    index[child->Name()] = child;
  return index;
}

tinyxml2::XMLElement* Find(const ElementIndex& index, const char* name) {
  const auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}


// Removes every child of parent named name.
void RemoveChildren(tinyxml2::XMLElement* parent, const char* name) {
  for (tinyxml2::XMLElement* child = parent->FirstChildElement(name); child;) {
    tinyxml2::XMLElement* next = child->NextSiblingElement(name);
    parent->DeleteChild(child);
    child = next;
  }
}

bool SameKeys(const CShortcutPattern& a, const CShortcutPattern& b) {
  return a.key == b.key && a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt;
}

}  // namespace

bool MergeStoreText(const std::string& before, const std::string& now, const std::string& onDisk,
                    std::string& merged) {
  tinyxml2::XMLDocument beforeDoc, nowDoc, diskDoc;
  // A file read as nothing at the start (none, or moved aside) leaves no
  // value unchanged: all of this run's go over the file.
  if (!before.empty()) beforeDoc.Parse(before.data(), before.size());
  if (nowDoc.Parse(now.data(), now.size()) != tinyxml2::XML_SUCCESS ||
      diskDoc.Parse(onDisk.data(), onDisk.size()) != tinyxml2::XML_SUCCESS)
    return false;
  tinyxml2::XMLElement* nowRoot = nowDoc.FirstChildElement(kStoreRoot);
  tinyxml2::XMLElement* diskRoot = diskDoc.FirstChildElement(kStoreRoot);
  if (!nowRoot || !diskRoot) return false;
  const ElementIndex beforeFolders = IndexChildren(beforeDoc.FirstChildElement(kStoreRoot));
  const ElementIndex nowFolders = IndexChildren(nowRoot);
  ElementIndex diskFolders = IndexChildren(diskRoot);

  for (tinyxml2::XMLElement* folder = nowRoot->FirstChildElement(); folder; folder = folder->NextSiblingElement()) {
    const ElementIndex beforeValues = IndexChildren(Find(beforeFolders, folder->Name()));
    tinyxml2::XMLElement* into = Find(diskFolders, folder->Name());
    if (!into) {
      into = diskRoot->InsertNewChildElement(folder->Name());
      diskFolders[folder->Name()] = into;
    }
    ElementIndex diskValues = IndexChildren(into);
    for (const tinyxml2::XMLElement* value = folder->FirstChildElement(); value; value = value->NextSiblingElement()) {
      const tinyxml2::XMLElement* was = Find(beforeValues, value->Name());
      if (was && neet::PrintXml(*was, true) == neet::PrintXml(*value, true)) continue;
      auto* copy = value->DeepClone(&diskDoc)->ToElement();
      if (tinyxml2::XMLElement* old = Find(diskValues, value->Name())) {
        into->InsertAfterChild(old, copy);
        into->DeleteChild(old);
      } else {
        into->InsertEndChild(copy);
      }
      diskValues[value->Name()] = copy;
    }
  }
  // What this run removed (a recent list grown shorter) goes too.
  for (const auto& [name, folder] : beforeFolders) {
    tinyxml2::XMLElement* into = Find(diskFolders, name.c_str());
    if (!into) continue;
    const tinyxml2::XMLElement* kept = Find(nowFolders, name.c_str());
    if (!kept) {
      diskRoot->DeleteChild(into);
      continue;
    }
    const ElementIndex nowValues = IndexChildren(const_cast<tinyxml2::XMLElement*>(kept));
    for (const tinyxml2::XMLElement* value = folder->FirstChildElement(); value; value = value->NextSiblingElement())
      if (!Find(nowValues, value->Name())) RemoveChildren(into, value->Name());
  }
  // Text outside the root (stray bytes after it, which the parser lets
  // through) would be printed as text that no parser reads back.
  for (tinyxml2::XMLNode* node = diskDoc.FirstChild(); node;) {
    tinyxml2::XMLNode* next = node->NextSibling();
    if (node->ToText()) diskDoc.DeleteNode(node);
    node = next;
  }
  // Printed as every settings file is, so that a carriage return in a value
  // (a folder name) reads back as itself.
  merged = neet::PrintXml(diskDoc);
  // Whatever else the file found held: the next start must read what goes
  // back, or this run's own store stays as written.
  tinyxml2::XMLDocument check;
  return check.Parse(merged.data(), merged.size()) == tinyxml2::XML_SUCCESS && check.FirstChildElement(kStoreRoot);
}

void OpenStore(neet::CConfigFile& store, const std::wstring& folder, const std::wstring& name,
               std::vector<std::wstring>& kept, std::string& asRead) {
  const std::wstring path = folder + name;
  const bool read = store.Open(path);
  // A well-formed file with some values refused was read for the rest, and
  // the close writes that rest back: only a file read not at all is lost,
  // and so is one whose top element is not a store's (it gives no keys).
  asRead.clear();
  if (!neet::IsFileExists(path)) return;
  tinyxml2::XMLDocument doc;
  if (!neet::LoadXmlFile(doc, path)) {
    if (!read) KeepAside(folder, name, kept);
  } else if (doc.RootElement() && !doc.FirstChildElement(kStoreRoot)) {
    KeepAside(folder, name, kept);
  }
  asRead = ReadBytes(path);
}

void OpenShortcuts(CZarnipShortcut& table, const std::wstring& folder, const std::wstring& name,
                   std::vector<std::wstring>& kept) {
  const std::wstring path = folder + name;
  if (neet::IsFileExists(path) && !table.Open(path)) KeepUnreadable(folder, name, kept);
  table.asRead = table.table;
}

bool SaveStore(const neet::CConfigFile& store, const std::string& asRead, const std::wstring& path) {
  const std::string onDisk = ReadBytes(path);
  if (onDisk == asRead) return store.Save(path);
  // Written meanwhile by another copy of the program: this run's file is
  // made whole first, then its changes go over the other copy's.
  if (!store.Save(path)) return false;
  std::string merged;
  if (!MergeStoreText(asRead, ReadBytes(path), onDisk, merged)) return true;
  return WriteBytes(merged, path);
}

bool TakeBaseline(const neet::CConfigFile& written, const std::wstring& folder, const std::wstring& name,
                  std::string& asRead) {
  if (!asRead.empty()) return true;
  // A name of this run's own: two copies starting together each read their
  // own text.
  std::wstring scratch;
  if (!neet::FreeFileName(folder, name + L".start", L"", scratch)) return false;
  const std::wstring path = folder + scratch;
  const bool saved = written.Save(path);
  std::string text = saved ? ReadBytes(path) : std::string();
  neet::NRemoveFile(path);
  if (text.empty()) return false;
  asRead = std::move(text);
  return true;
}

bool SaveShortcuts(const CZarnipShortcut& table, const std::wstring& path) {
  CZarnipShortcut onDisk;
  if (table.asRead.empty() || !onDisk.Open(path)) return table.Save(path);
  for (const CShortcutPattern& entry : table.table) {
    const auto was = std::find_if(table.asRead.begin(), table.asRead.end(),
                                  [&](const CShortcutPattern& read) { return read.id == entry.id; });
    if (was == table.asRead.end() || !SameKeys(*was, entry)) onDisk.Overwrite(entry);
  }
  return onDisk.Save(path);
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
