#pragma once
// The settings store: named folders of named values, kept in memory and
// loaded from and saved to one XML file ("config.xml", "label.xml").
//
// File layout (UTF-8, declaration, no byte-order mark):
//   <Config>                      root element, named by SetRootStr
//     <MainWindow>                one element per folder, in folder order
//       <Left type="num" value="120"/>   one element per value, in value order
//     </MainWindow>
//   </Config>
// Value kinds and their "value" text:
//   bool "true" / "false"; str the UTF-8 text; num decimal int32;
//   real six significant digits (DoubleToString); bin Base64 of the bytes.
//   num and real texts are read with ParseInt32 / ParseDouble, so a real
//   that is not finite does not convert; an empty num or real text reads as 0.
// Folder names and keys are element names, so they must be XML names
// (letters of any script, digits, '_', '-', '.', not starting with a digit,
// '-' or '.'; no ':'). Names and keys compare as exact byte strings.
//
// Getters return false and leave the caller's variable untouched when the
// folder or key is missing or holds another kind: callers set the default
// first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace neet {

// One value of a folder. Only the field that belongs to `type` is
// meaningful; the setters set key and type together with that field.
struct CConfigValue {
  enum Type : int32_t { kNone = 0, kBool = 1, kStr = 2, kReal = 3, kNum = 4, kBin = 5 };

  void Copy(const CConfigValue& other) { *this = other; }

  void SetBool(const std::string& k, bool value);
  // value is UTF-8 and is stored unchanged.
  void SetStr(const std::string& k, const std::string& value);
  // value is legacy code-page text, stored as UTF-8.
  void SetStrSJIS(const std::string& k, const std::string& value);
  void SetStrW(const std::string& k, const std::wstring& value);
  void SetReal(const std::string& k, double value);
  void SetNum(const std::string& k, int32_t value);
  void SetBin(const std::string& k, const std::vector<uint8_t>& value);

  std::string key;
  int32_t type = kNone;
  bool boolValue = false;
  std::string strValue;  // UTF-8
  double realValue = 0.0;
  int32_t numValue = 0;
  std::vector<uint8_t> binValue;
};

class CConfigFile {
 public:
  // The name of the root element; "Config" until set.
  void SetRootStr(const std::string& name) { rootName_ = name; }

  // True, with the folder's position in index, when the folder exists.
  bool FolderExists(const std::string& folder, size_t& index) const;
  // The same search by key over a list of values.
  static bool ValueExists(const std::vector<CConfigValue>& values, const std::string& key,
                          size_t& index);
  // The folder's position, creating the folder (empty, last) when missing.
  void SetFolder(const std::string& folder, size_t& index);
  // True when the folder or value existed and is now gone.
  bool RemoveFolder(const std::string& folder);
  bool RemoveValue(const std::string& folder, const std::string& key);

  // True, with a pointer to the stored value, when folder and key exist. The
  // pointer stays valid until the store next changes.
  bool GetValue(const std::string& folder, const std::string& key, const CConfigValue*& value) const;
  // Stores a copy of value under value.key, creating the folder when needed.
  // A value already stored under that key is overwritten in place (kind
  // included) and the result is false; otherwise the copy is appended and the
  // result is true.
  bool SetValue(const std::string& folder, const CConfigValue& value);

  // Removes every value of the folder whose key is in keys, in one pass over
  // the folder however many there are; the number removed.
  size_t RemoveValues(const std::string& folder, const std::unordered_set<std::string>& keys);
  // The folder's values in their order; null when the folder does not exist.
  // Valid until the store next changes.
  const std::vector<CConfigValue>* FolderValues(const std::string& folder) const;

  // Merges the file into the store: folders of the same name combine and the
  // file's values replace stored ones of the same folder and key; nothing is
  // cleared. A missing or empty file, or one whose root element has another
  // name, changes nothing and gives true. False when the file cannot be read
  // or is not well-formed XML (the store is then unchanged), or when some
  // value element has an unknown type or a value text that does not convert.
  // Such an element gives no value (the getters see no key, the rest is
  // read) but is kept as it was written: a newer version of the program may
  // have written it, and Save writes it back unchanged so that going back to
  // this version and forward again loses none of the user's settings. It
  // goes as soon as the key is set, or removed, here (or already holds a
  // value read before it).
  bool Open(const std::wstring& path);
  // Writes the whole store through a temporary file renamed over path. False
  // when the file cannot be written (the old file then stays whole) or when
  // some folder or value had to be left out because its name is not an XML
  // name (the rest is written). Kind-none values carry nothing and are not
  // written. Text that is not valid XML character data (broken UTF-8,
  // control characters) is written with U+FFFD in place of the bad part.
  // Elements Open could not read follow the values of their folder.
  bool Save(const std::wstring& path) const;

 private:
  std::string rootName_ = "Config";
  // Parallel vectors: folderValues_[i] holds the values of folderNames_[i],
  // each in the order its values were first set.
  std::vector<std::string> folderNames_;
  std::vector<std::vector<CConfigValue>> folderValues_;
  // Value elements Open could not read, by folder name, in the order read:
  // the key and the whole element as XML text. One per key; written only
  // while the folder holds no value under that key.
  struct UnreadElement {
    std::string key;
    std::string xml;
  };
  std::unordered_map<std::string, std::vector<UnreadElement>> unread_;

  // Forgets the unread element of folder and key, if any.
  void DropUnread(const std::string& folder, const std::string& key);
};

// Setters: each builds a fresh value of its kind and stores it with
// SetValue, replacing whatever the key held.
void ConfigSetBool(CConfigFile& store, const std::string& folder, const std::string& key, bool value);
void ConfigSetNum(CConfigFile& store, const std::string& folder, const std::string& key, int32_t value);
void ConfigSetReal(CConfigFile& store, const std::string& folder, const std::string& key, double value);
void ConfigSetStr(CConfigFile& store, const std::string& folder, const std::string& key,
                  const std::string& value);
void ConfigSetStrSJIS(CConfigFile& store, const std::string& folder, const std::string& key,
                      const std::string& value);
void ConfigSetStrW(CConfigFile& store, const std::string& folder, const std::string& key,
                   const std::wstring& value);
void ConfigSetStrN(CConfigFile& store, const std::string& folder, const std::string& key,
                   const std::wstring& value);

// Getters: true and value written only when the folder and key exist and the
// stored value has the getter's kind.
bool ConfigGetBool(const CConfigFile& store, const std::string& folder, const std::string& key,
                   bool& value);
bool ConfigGetNum(const CConfigFile& store, const std::string& folder, const std::string& key,
                  int32_t& value);
bool ConfigGetReal(const CConfigFile& store, const std::string& folder, const std::string& key,
                   double& value);
bool ConfigGetStr(const CConfigFile& store, const std::string& folder, const std::string& key,
                  std::string& value);
bool ConfigGetStrSJIS(const CConfigFile& store, const std::string& folder, const std::string& key,
                      std::string& value);
bool ConfigGetStrW(const CConfigFile& store, const std::string& folder, const std::string& key,
                   std::wstring& value);
bool ConfigGetStrN(const CConfigFile& store, const std::string& folder, const std::string& key,
                   std::wstring& value);

bool ConfigRemoveValue(CConfigFile& store, const std::string& folder, const std::string& key);
bool ConfigRemoveFolder(CConfigFile& store, const std::string& folder);

}  // namespace neet
