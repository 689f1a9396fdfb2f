#pragma once
// A recent-file list: distinct paths, newest first, at most a fixed number,
// kept as string values of one folder of a settings store under the keys
// keyPrefix + 0, keyPrefix + 1, ... (e.g. MRUFiles0 .. MRUFiles15).
// Paths compare as exact wide strings.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/config_file.h"

namespace neet {

class CMRU {
 public:
  // Binds the list to a store that must outlive it (not owned), and sets its
  // maximum (negative counts as 0), folder and key prefix. The list is
  // emptied.
  void Initialize(CConfigFile* store, int32_t maxCount, const std::string& folder,
                  const std::string& keyPrefix);

  // Replaces the entries by the str values stored under keys 0 to
  // maxCount - 1, in key order; missing keys, other kinds and repeated paths
  // are skipped. False when no store is bound.
  bool Open();
  // Writes entry i under key i and removes the keys numbered from the entry
  // count up, so an entry removed from the list stays removed. False when no
  // store is bound.
  bool Save();

  // Puts path at the top. True when it was new; false when it is empty or
  // already listed (it then moves to the top). The oldest entry drops out of
  // a full list.
  bool Add(const std::wstring& path);
  // Moves entry index to the top; false when index is not in use.
  bool Top(int32_t index);
  // Deletes entry index; nothing happens when index is not in use.
  void Remove(int32_t index);
  bool Exists(const std::wstring& path) const;

  int32_t Count() const { return count_; }
  int32_t MaxCount() const { return maxCount_; }
  // Entry index (0 the newest); empty when index is not in use.
  std::wstring Entry(int32_t index) const;

 private:
  std::string Key(int32_t index) const;

  CConfigFile* store_ = nullptr;
  int32_t maxCount_ = 0;
  std::string folder_;
  std::string keyPrefix_;
  // Room for maxCount_ paths; entries_[0 .. count_ - 1] are in use.
  std::vector<std::wstring> entries_;
  int32_t count_ = 0;
};

}  // namespace neet
