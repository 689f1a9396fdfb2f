#include "engine/base/mru.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/base/number_strings.h"

namespace neet {

void CMRU::Initialize(CConfigFile* store, int32_t maxCount, const std::string& folder,
                      const std::string& keyPrefix) {
  store_ = store;
  maxCount_ = std::max(maxCount, 0);
  folder_ = folder;
  keyPrefix_ = keyPrefix;
  entries_.assign(static_cast<size_t>(maxCount_), std::wstring());
  count_ = 0;
}

std::string CMRU::Key(int32_t index) const { return keyPrefix_ + IntToString(index); }

bool CMRU::Open() {
  if (store_ == nullptr) return false;
  count_ = 0;
  for (int32_t i = 0; i < maxCount_; ++i) {
    entries_[static_cast<size_t>(i)].clear();
    std::wstring path;
    // An empty stored path (a hand-edited or damaged file) is no entry.
    if (ConfigGetStrN(*store_, folder_, Key(i), path) && !path.empty() && !Exists(path)) {
      entries_[static_cast<size_t>(count_++)] = path;
    }
  }
  return true;
}

bool CMRU::Save() {
  if (store_ == nullptr) return false;
  for (int32_t i = 0; i < count_; ++i) {
    ConfigSetStrN(*store_, folder_, Key(i), entries_[static_cast<size_t>(i)]);
  }
  // Keys of places no longer in use would load again at the next start. Past
  // the maximum, keys left by a list that was once longer are removed while
  // they run on. A folder can hold a great many of them (a damaged or
  // hand-made file), so they are found through a set and removed in one
  // pass: one removal at a time moved the rest of the folder each time.
  std::unordered_set<std::string> unused;
  for (int32_t i = count_; i < maxCount_; ++i) unused.insert(Key(i));
  if (const std::vector<CConfigValue>* values = store_->FolderValues(folder_)) {
    std::unordered_set<std::string> present;
    for (const CConfigValue& value : *values) {
      if (value.key.starts_with(keyPrefix_)) present.insert(value.key);
    }
    for (int32_t i = std::max(count_, maxCount_); i < INT32_MAX && present.count(Key(i)) != 0; ++i) {
      unused.insert(Key(i));
    }
  }
  store_->RemoveValues(folder_, unused);
  return true;
}

bool CMRU::Add(const std::wstring& path) {
  if (path.empty() || maxCount_ == 0) return false;
  for (int32_t i = 0; i < count_; ++i) {
    if (entries_[static_cast<size_t>(i)] == path) {
      Top(i);
      return false;
    }
  }
  count_ = std::min(count_ + 1, maxCount_);
  // Shift the places in use down by one; a full list drops its last entry.
  std::move_backward(entries_.begin(), entries_.begin() + count_ - 1, entries_.begin() + count_);
  entries_[0] = path;
  return true;
}

bool CMRU::Top(int32_t index) {
  if (index < 0 || index >= count_) return false;
  std::rotate(entries_.begin(), entries_.begin() + index, entries_.begin() + index + 1);
  return true;
}

void CMRU::Remove(int32_t index) {
  if (index < 0 || index >= count_) return;
  std::move(entries_.begin() + index + 1, entries_.begin() + count_, entries_.begin() + index);
  --count_;
  entries_[static_cast<size_t>(count_)].clear();
}

bool CMRU::Exists(const std::wstring& path) const {
  return std::find(entries_.begin(), entries_.begin() + count_, path) != entries_.begin() + count_;
}

std::wstring CMRU::Entry(int32_t index) const {
  if (index < 0 || index >= count_) return std::wstring();
  return entries_[static_cast<size_t>(index)];
}

}  // namespace neet
