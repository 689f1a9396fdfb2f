#include "engine/base/document_lock.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <unistd.h>

#include <tinyxml2.h>

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/stale_work_files.h"
#include "engine/base/text_encoding.h"
#include "engine/base/xml_helpers.h"
#include "platform/os/text_codec.h"
#include "platform/os/user_folders.h"

namespace neet {
namespace {

const wchar_t kLockExt[] = L".lock";
const wchar_t kUntitled[] = L"Untitled";
// A lock file holds one user name; anything larger is not one.
const uint64_t kMaxLockFileBytes = 64 * 1024;

// folder + "lock.xml"; empty when there is no folder.
std::wstring ListPath(const std::wstring& folder) {
  if (folder.empty()) return std::wstring();
  const wchar_t last = folder.back();
  return folder + (last == L'/' || last == L'\\' ? L"" : L"/") + L"lock.xml";
}

// Only a file whose name ends in ".lock" after a document's name is ever
// deleted: a damaged or edited list cannot make us delete a document.
bool IsLockName(const std::wstring& path) {
  const std::wstring name = GetFileName(path);
  const size_t n = std::char_traits<wchar_t>::length(kLockExt);
  return name.size() > n && name.compare(name.size() - n, n, kLockExt) == 0;
}

// Deletes a listed lock file; true when it is gone (already gone included).
bool DeleteLockFile(const std::wstring& path) {
  if (!IsLockName(path)) return true;  // never ours to delete
  return NRemoveFile(path) || !IsFileExists(path);
}

bool WriteLockFile(const std::wstring& path, const std::wstring& user) {
  const std::string bytes = platform::EncodeUtf16LE(user);
  CFileSeek file;
  if (!file.OpenWrite(path)) return false;
  if (!file.WriteBlock(bytes.data(), bytes.size())) {
    file.Discard();
    return false;
  }
  file.Close();
  return !file.WriteError();
}

// Whether the lock file (a path ending in ".lock") names user.
bool HeldBy(const std::wstring& lockPath, const std::wstring& user) {
  std::wstring holder;
  const std::wstring document = lockPath.substr(0, lockPath.size() - std::char_traits<wchar_t>::length(kLockExt));
  return CLockInfo::ReadLockUser(document, holder) && holder == user;
}

// A listed lock file and the id of the process that took it (0 when not
// recorded). Copies of the program running on one settings folder share the
// list; the process tells each copy which locks are its own to release.
struct Entry {
  std::wstring name;
  uint32_t process = 0;
};

uint32_t ThisProcess() { return uint32_t(::getpid()); }

// Whether another copy of the program, still running, took the lock: its
// lock file tells others that copy has the document open.
bool HeldByOtherCopy(const Entry& entry) {
  return entry.process != 0 && entry.process != ThisProcess() && !ProcessGone(entry.process);
}

std::vector<Entry> ReadList(const std::wstring& folder) {
  std::vector<Entry> list;
  const std::wstring path = ListPath(folder);
  if (path.empty() || !IsFileExists(path)) return list;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return list;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Files");
  if (root == nullptr) return list;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("File"); e != nullptr;
       e = e->NextSiblingElement("File")) {
    Entry entry{AttributeNstring(e, "name")};
    if (e->QueryUnsignedAttribute("process", &entry.process) != tinyxml2::XML_SUCCESS) entry.process = 0;
    list.push_back(std::move(entry));
  }
  return list;
}

bool WriteList(const std::wstring& folder, const std::vector<Entry>& list) {
  const std::wstring path = ListPath(folder);
  if (path.empty()) return false;
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());  // version="1.0" encoding="UTF-8"
  tinyxml2::XMLElement* root = doc.NewElement("Files");
  doc.InsertEndChild(root);
  for (const Entry& entry : list) {
    tinyxml2::XMLElement* e = doc.NewElement("File");
    SetAttributeNstring(e, "name", entry.name);
    if (entry.process != 0) e->SetAttribute("process", entry.process);
    root->InsertEndChild(e);
  }
  return SaveXmlFile(doc, path);
}

// The list entry naming the same lock file as canonicalLock, however spelt;
// the last one, as entries are appended.
std::vector<Entry>::iterator FindListed(std::vector<Entry>& list, const std::wstring& canonicalLock) {
  const auto last = std::find_if(list.rbegin(), list.rend(),
                                 [&](const Entry& entry) { return CanonicalPath(entry.name) == canonicalLock; });
  return last == list.rend() ? list.end() : std::next(last).base();
}

}  // namespace

CLockInfo::CLockInfo() : userName_(utf8_to_unicode(platform::UserLoginName())) {
  if (userName_.empty()) userName_ = L"UserName";
}

std::wstring CLockInfo::LockPath(const std::wstring& documentPath) { return documentPath + kLockExt; }

bool CLockInfo::ReadLockUser(const std::wstring& documentPath, std::wstring& user) {
  const std::wstring path = LockPath(documentPath);
  if (!IsFileExists(path) || IsFolderExists(path)) return false;
  const uint64_t size = GetFileSize(path);
  if (size > kMaxLockFileBytes) return false;
  if (size == 0) {
    user.clear();
    return true;
  }
  CFileRead file;
  if (!file.Open(path)) return false;
  user = platform::DecodeUtf16LE(
      std::string_view(reinterpret_cast<const char*>(file.data.get()), static_cast<size_t>(file.size)));
  return true;
}

void CLockInfo::GetLockList(const std::wstring& folder, std::vector<std::wstring>& list) const {
  for (Entry& entry : ReadList(folder)) list.push_back(std::move(entry.name));
}

bool CLockInfo::SaveLockList(const std::wstring& folder, const std::vector<std::wstring>& list) const {
  std::vector<Entry> entries;
  for (const std::wstring& name : list) entries.push_back(Entry{name});
  return WriteList(folder, entries);
}

bool CLockInfo::LockAdd(const std::wstring& folder, const std::wstring& documentPath) {
  if (!enabled_ || documentPath == kUntitled) return true;
  const std::wstring lockPath = LockPath(documentPath);
  const std::wstring key = CanonicalPath(lockPath);
  std::vector<Entry> list = ReadList(folder);
  const auto entry = FindListed(list, key);
  const bool listed = entry != list.end();
  if (!listed && IsFileExists(lockPath)) {
    // Someone else's lock: overwriting it, and deleting it at our close,
    // would tell others the document is free while they still edit it.
    std::wstring holder;
    if (!ReadLockUser(documentPath, holder) || holder != userName_) return true;
  }
  // A lock a crashed run left becomes ours; one another running copy took
  // stays its own, so that copy's close does not leave the document free
  // while this one still has it open, nor this one's close the reverse.
  if (!listed)
    list.push_back(Entry{lockPath, ThisProcess()});
  else if (!HeldByOtherCopy(*entry))
    entry->process = ThisProcess();
  if (!WriteList(folder, list)) return false;
  ++holders_[key];
  if (listed && IsFileExists(lockPath)) return true;
  return WriteLockFile(lockPath, userName_);
}

bool CLockInfo::LockRelease(const std::wstring& folder, const std::wstring& documentPath) {
  if (documentPath == kUntitled) return true;
  const std::wstring key = CanonicalPath(LockPath(documentPath));
  const auto held = holders_.find(key);
  if (!enabled_ && held == holders_.end()) return true;
  if (held != holders_.end() && held->second > 1) {
    --held->second;
    return true;
  }
  std::vector<Entry> list = ReadList(folder);
  bool deleted = true;
  const auto entry = FindListed(list, key);
  if (entry != list.end() && HeldByOtherCopy(*entry)) {
    // Another running copy has the document open too: its lock stays.
  } else if (entry != list.end()) {
    deleted = DeleteLockFile(entry->name);
    if (deleted) list.erase(entry);
  } else if (held != holders_.end() && HeldBy(key, userName_)) {
    // Taken in this run, but the list lost it (the settings folder was
    // deleted or replaced meanwhile): it is still ours, and left behind it
    // would warn everyone, this user too, for good.
    deleted = DeleteLockFile(key);
  }
  if (deleted && held != holders_.end()) holders_.erase(held);
  return WriteList(folder, list) && deleted;
}

bool CLockInfo::OwnLock(const std::wstring& folder, const std::wstring& documentPath) const {
  std::wstring holder;
  if (!ReadLockUser(documentPath, holder) || holder != userName_) return false;
  std::vector<Entry> list = ReadList(folder);
  return FindListed(list, CanonicalPath(LockPath(documentPath))) != list.end();
}

bool CLockInfo::LockReleaseAll(const std::wstring& folder) {
  std::vector<Entry> list = ReadList(folder);
  // The locks this run took that the list lost (the settings folder was
  // deleted or replaced meanwhile) go as listed ones do.
  for (const auto& [key, count] : holders_)
    if (FindListed(list, key) == list.end()) list.push_back(Entry{key, ThisProcess()});
  holders_.clear();
  std::vector<Entry> remaining;
  bool released = true;
  for (const Entry& entry : list) {
    // Another copy running on the same settings folder still has these
    // documents open; it releases them itself, or, should it crash, the
    // next start after it ended does.
    if (HeldByOtherCopy(entry)) {
      remaining.push_back(entry);
      continue;
    }
    // A list copied from another machine, or edited, can name a lock that
    // another user holds now: deleting it would tell everyone the document
    // is free while that user still edits it. Only a lock naming us goes;
    // any other entry is not ours and leaves the list.
    if (IsLockName(entry.name) && IsFileExists(entry.name) && !HeldBy(entry.name, userName_)) continue;
    if (!DeleteLockFile(entry.name)) {
      remaining.push_back(entry);
      released = false;
    }
  }
  const std::wstring path = ListPath(folder);
  if (path.empty()) return false;
  if (!remaining.empty()) return WriteList(folder, remaining) && released;
  return NRemoveFile(path) || !IsFileExists(path);
}

}  // namespace neet
