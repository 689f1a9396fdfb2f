#include "engine/base/config_file.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <tinyxml2.h>

#include "engine/base/base64.h"
#include "engine/base/file_access.h"
#include "engine/base/number_strings.h"
#include "engine/base/text_encoding.h"
#include "engine/base/xml_helpers.h"
#include "platform/os/text_codec.h"

namespace neet {
namespace {

const char kTypeBool[] = "bool";
const char kTypeStr[] = "str";
const char kTypeReal[] = "real";
const char kTypeNum[] = "num";
const char kTypeBin[] = "bin";

bool IsNameStartChar(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(wchar_t c) {
  return IsNameStartChar(c) || c == L'-' || c == L'.' || (c >= L'0' && c <= L'9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An XML element name in UTF-8. The colon is refused too: it would make the
// name a namespace prefix that no declaration binds.
bool IsXmlName(const std::string& name) {
  if (name.empty()) return false;
  const std::wstring wide = utf8_to_unicode(name);
  if (wide.empty() || unicode_to_utf8(wide) != name) return false;  // broken UTF-8
  if (!IsNameStartChar(wide[0])) return false;
  for (size_t i = 1; i < wide.size(); ++i) {
    if (!IsNameChar(wide[i])) return false;
  }
  return true;
}

bool IsXmlChar(wchar_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text with every character an XML document cannot hold (broken UTF-8,
// control characters other than tab, LF and CR) replaced by U+FFFD.
std::string XmlSafeText(const std::string& text) {
  bool plain = true;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)) {
      plain = false;
      break;
    }
  }
  if (plain) return text;
  // The codec directly: utf8_to_unicode stops at a NUL, which would drop the
  // rest of the text instead of replacing the NUL.
  std::wstring wide = platform::DecodeUtf8(text);
  for (wchar_t& c : wide) {
    if (!IsXmlChar(c)) c = 0xFFFD;
  }
  return platform::EncodeUtf8(wide);
}

// Text for an attribute of a document printed without entity processing:
// the markup characters as entities, as the printer would write them, and
// CR as a character reference. A parser turns a CR it reads (and CR LF)
// into LF; the reference comes back as CR.
std::string AttributeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The "type" and "value" texts of a value; false for a kind that has none.
bool ValueToText(const CConfigValue& v, const char*& type, std::string& text) {
  switch (v.type) {
    case CConfigValue::kBool:
      type = kTypeBool;
      text = BoolToString(v.boolValue);
      return true;
    case CConfigValue::kStr:
      type = kTypeStr;
      text = AttributeText(XmlSafeText(v.strValue));
      return true;
    case CConfigValue::kReal:
      type = kTypeReal;
      text = DoubleToString(v.realValue);
      return true;
    case CConfigValue::kNum:
      type = kTypeNum;
      text = IntToString(v.numValue);
      return true;
    case CConfigValue::kBin:
      if (v.binValue.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4 * 3)) {
        return false;
      }
      type = kTypeBin;
      text = EncodeBase64(v.binValue.data(), static_cast<int32_t>(v.binValue.size()));
      return true;
    default:
      return false;
  }
}

// Builds the value an element describes; false for an unknown type or a
// value text that does not convert.
bool TextToValue(const std::string& key, const std::string& type, const std::string& text,
                 CConfigValue& v) {
  if (type == kTypeBool) {
    v.SetBool(key, text == "true");
    return true;
  }
  if (type == kTypeStr) {
    // What a save writes for it: the parser lets references to control
    // characters through, which a save would replace.
    v.SetStr(key, XmlSafeText(text));
    return true;
  }
  if (type == kTypeReal) {
    // An empty value text reads as 0.
    double real = 0.0;
    if (!text.empty() && !ParseDouble(text, real)) return false;
    v.SetReal(key, real);
    return true;
  }
  if (type == kTypeNum) {
    int32_t num = 0;
    if (!text.empty() && !ParseInt32(text, num)) return false;
    v.SetNum(key, num);
    return true;
  }
  if (type == kTypeBin) {
    std::vector<uint8_t> bytes;
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    if (!text.empty() && !DecodeBase64(text.data(), static_cast<int32_t>(text.size()), bytes)) {
      return false;
    }
    v.SetBin(key, bytes);
    return true;
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------- CConfigValue

void CConfigValue::SetBool(const std::string& k, bool value) {
  key = k;
  type = kBool;
  boolValue = value;
}

void CConfigValue::SetStr(const std::string& k, const std::string& value) {
  key = k;
  type = kStr;
  strValue = value;
}

void CConfigValue::SetStrSJIS(const std::string& k, const std::string& value) {
  SetStr(k, sjis_to_utf8(value));
}

void CConfigValue::SetStrW(const std::string& k, const std::wstring& value) {
  SetStr(k, unicode_to_utf8(value));
}

void CConfigValue::SetReal(const std::string& k, double value) {
  key = k;
  type = kReal;
  realValue = value;
}

void CConfigValue::SetNum(const std::string& k, int32_t value) {
  key = k;
  type = kNum;
  numValue = value;
}

void CConfigValue::SetBin(const std::string& k, const std::vector<uint8_t>& value) {
  key = k;
  type = kBin;
  binValue = value;
}

// -------------------------------------------------------------- CConfigFile

bool CConfigFile::FolderExists(const std::string& folder, size_t& index) const {
  for (size_t i = 0; i < folderNames_.size(); ++i) {
    if (folderNames_[i] == folder) {
      index = i;
      return true;
    }
  }
  return false;
}

bool CConfigFile::ValueExists(const std::vector<CConfigValue>& values, const std::string& key,
                              size_t& index) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].key == key) {
      index = i;
      return true;
    }
  }
  return false;
}

void CConfigFile::SetFolder(const std::string& folder, size_t& index) {
  if (FolderExists(folder, index)) return;
  folderNames_.push_back(folder);
  folderValues_.emplace_back();
  index = folderNames_.size() - 1;
}

bool CConfigFile::RemoveFolder(const std::string& folder) {
  size_t f = 0;
  if (!FolderExists(folder, f)) return false;
  folderNames_.erase(folderNames_.begin() + static_cast<std::ptrdiff_t>(f));
  folderValues_.erase(folderValues_.begin() + static_cast<std::ptrdiff_t>(f));
  unread_.erase(folder);
  return true;
}

bool CConfigFile::RemoveValue(const std::string& folder, const std::string& key) {
  DropUnread(folder, key);
  size_t f = 0;
  size_t v = 0;
  if (!FolderExists(folder, f) || !ValueExists(folderValues_[f], key, v)) return false;
  folderValues_[f].erase(folderValues_[f].begin() + static_cast<std::ptrdiff_t>(v));
  return true;
}

size_t CConfigFile::RemoveValues(const std::string& folder, const std::unordered_set<std::string>& keys) {
  if (keys.empty()) return 0;
  if (auto kept = unread_.find(folder); kept != unread_.end()) {
    std::erase_if(kept->second, [&keys](const UnreadElement& e) { return keys.count(e.key) != 0; });
  }
  size_t f = 0;
  if (!FolderExists(folder, f)) return 0;
  return std::erase_if(folderValues_[f], [&keys](const CConfigValue& v) { return keys.count(v.key) != 0; });
}

const std::vector<CConfigValue>* CConfigFile::FolderValues(const std::string& folder) const {
  size_t f = 0;
  return FolderExists(folder, f) ? &folderValues_[f] : nullptr;
}

void CConfigFile::DropUnread(const std::string& folder, const std::string& key) {
  if (unread_.empty()) return;
  auto kept = unread_.find(folder);
  if (kept == unread_.end()) return;
  std::erase_if(kept->second, [&key](const UnreadElement& e) { return e.key == key; });
}

bool CConfigFile::GetValue(const std::string& folder, const std::string& key,
                           const CConfigValue*& value) const {
  size_t f = 0;
  size_t v = 0;
  if (!FolderExists(folder, f) || !ValueExists(folderValues_[f], key, v)) return false;
  value = &folderValues_[f][v];
  return true;
}

bool CConfigFile::SetValue(const std::string& folder, const CConfigValue& value) {
  // This version's value takes the key over from an element it could not read.
  DropUnread(folder, value.key);
  size_t f = 0;
  SetFolder(folder, f);
  std::vector<CConfigValue>& values = folderValues_[f];
  size_t v = 0;
  if (ValueExists(values, value.key, v)) {
    values[v] = value;
    return false;
  }
  values.push_back(value);
  return true;
}

bool CConfigFile::Open(const std::wstring& path) {
  if (!IsFileExists(path)) return true;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) {
    // An empty file, or one of white space only, holds no settings; any
    // other failure is a damaged or unreadable file.
    if (doc.ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT) return true;
    return doc.ErrorID() == tinyxml2::XML_SUCCESS && !IsFolderExists(path) && GetFileSize(path) == 0;
  }
  const tinyxml2::XMLElement* root = doc.FirstChildElement(rootName_.c_str());
  if (root == nullptr) return true;

  // Folders and keys are found through hash tables while reading: a file
  // grown large (hand-made, damaged, written by another program) can hold
  // hundreds of thousands of keys, and a scan of the folder for each one
  // kept the start-up busy for minutes. Lookups keep the first match, as
  // FolderExists and ValueExists do.
  std::unordered_map<std::string, size_t> folders;
  for (size_t i = 0; i < folderNames_.size(); ++i) folders.emplace(folderNames_[i], i);
  std::vector<std::unordered_map<std::string, size_t>> keys(folderValues_.size());
  std::vector<bool> keysIndexed(folderValues_.size(), false);
  // The same for the elements kept unread, by folder; an element taken over
  // by a later one is emptied and dropped at the end.
  std::unordered_map<std::string, std::unordered_map<std::string, size_t>> unreadKeys;
  auto unreadIndex = [&](const std::string& folder) -> std::unordered_map<std::string, size_t>& {
    const auto [at, fresh] = unreadKeys.try_emplace(folder);
    if (fresh) {
      const std::vector<UnreadElement>& kept = unread_[folder];
      for (size_t i = 0; i < kept.size(); ++i) at->second.emplace(kept[i].key, i);
    }
    return at->second;
  };
  bool result = true;
  for (const tinyxml2::XMLElement* folderElement = root->FirstChildElement(); folderElement != nullptr;
       folderElement = folderElement->NextSiblingElement()) {
    const auto [found, added] = folders.emplace(folderElement->Name(), folderNames_.size());
    const size_t f = found->second;
    if (added) {
      folderNames_.push_back(found->first);
      folderValues_.emplace_back();
      keys.emplace_back();
      keysIndexed.push_back(true);
    }
    std::vector<CConfigValue>& values = folderValues_[f];
    std::unordered_map<std::string, size_t>& index = keys[f];
    if (!keysIndexed[f]) {
      for (size_t i = 0; i < values.size(); ++i) index.emplace(values[i].key, i);
      keysIndexed[f] = true;
    }
    for (const tinyxml2::XMLElement* valueElement = folderElement->FirstChildElement();
         valueElement != nullptr; valueElement = valueElement->NextSiblingElement()) {
      CConfigValue value;
      if (!TextToValue(valueElement->Name(), Attribute(valueElement, "type"),
                       Attribute(valueElement, "value"), value)) {
        result = false;
        // A value this version holds under the key stays, as before.
        if (index.count(valueElement->Name()) == 0) {
          std::unordered_map<std::string, size_t>& unread = unreadIndex(folderNames_[f]);
          std::vector<UnreadElement>& kept = unread_[folderNames_[f]];
          const auto [at, fresh] = unread.emplace(valueElement->Name(), kept.size());
          if (fresh) {
            kept.push_back({valueElement->Name(), PrintXml(*valueElement, true)});
          } else {
            kept[at->second].xml = PrintXml(*valueElement, true);
          }
        }
        continue;
      }
      if (!unreadKeys.empty() || !unread_.empty()) {
        std::unordered_map<std::string, size_t>& unread = unreadIndex(folderNames_[f]);
        if (auto at = unread.find(value.key); at != unread.end()) {
          unread_[folderNames_[f]][at->second].xml.clear();
          unread.erase(at);
        }
      }
      const auto [at, fresh] = index.emplace(value.key, values.size());
      if (fresh) {
        values.push_back(std::move(value));
      } else {
        values[at->second] = std::move(value);
      }
    }
  }
  for (auto& [folder, kept] : unread_) {
    std::erase_if(kept, [](const UnreadElement& e) { return e.xml.empty(); });
  }
  std::erase_if(unread_, [](const auto& entry) { return entry.second.empty(); });
  return result;
}

bool CConfigFile::Save(const std::wstring& path) const {
  if (!IsXmlName(rootName_)) return false;
  // Printed as given: string values come escaped (AttributeText), the texts
  // of the other kinds hold no markup characters.
  tinyxml2::XMLDocument doc(false);
  doc.InsertEndChild(doc.NewDeclaration());  // version="1.0" encoding="UTF-8"
  tinyxml2::XMLElement* root = doc.NewElement(rootName_.c_str());
  doc.InsertEndChild(root);

  bool complete = true;
  for (size_t f = 0; f < folderNames_.size(); ++f) {
    if (!IsXmlName(folderNames_[f])) {
      complete = false;
      continue;
    }
    tinyxml2::XMLElement* folderElement = doc.NewElement(folderNames_[f].c_str());
    root->InsertEndChild(folderElement);
    for (const CConfigValue& value : folderValues_[f]) {
      if (value.type == CConfigValue::kNone) continue;
      const char* type = nullptr;
      std::string text;
      if (!IsXmlName(value.key) || !ValueToText(value, type, text)) {
        complete = false;
        continue;
      }
      tinyxml2::XMLElement* valueElement = doc.NewElement(value.key.c_str());
      valueElement->SetAttribute("type", type);
      valueElement->SetAttribute("value", text.c_str());
      folderElement->InsertEndChild(valueElement);
    }
    const auto kept = unread_.find(folderNames_[f]);
    if (kept == unread_.end()) continue;
    for (const UnreadElement& element : kept->second) {
      // Parsed without entity processing, the element's texts stay escaped
      // as they were printed, and this document prints them as they are.
      tinyxml2::XMLDocument one(false);
      if (one.Parse(element.xml.c_str(), element.xml.size()) != tinyxml2::XML_SUCCESS ||
          one.RootElement() == nullptr) {
        complete = false;
        continue;
      }
      folderElement->InsertEndChild(one.RootElement()->DeepClone(&doc));
    }
  }
  return SaveXmlFile(doc, path) && complete;
}

// ---------------------------------------------------------- free functions

namespace {

// Builds a fresh value with the given setter and stores it.
template <typename Value>
void Store(CConfigFile& store, const std::string& folder, const std::string& key,
           void (CConfigValue::*set)(const std::string&, Value), Value value) {
  CConfigValue v;
  (v.*set)(key, value);
  store.SetValue(folder, v);
}

// Writes read(stored value) into out when folder and key hold a value of the
// given kind.
template <typename Out, typename Read>
bool Fetch(const CConfigFile& store, const std::string& folder, const std::string& key, int32_t type,
           Out& out, Read read) {
  const CConfigValue* v = nullptr;
  if (!store.GetValue(folder, key, v) || v->type != type) return false;
  out = read(*v);
  return true;
}

}  // namespace

void ConfigSetBool(CConfigFile& store, const std::string& folder, const std::string& key, bool value) {
  Store(store, folder, key, &CConfigValue::SetBool, value);
}

void ConfigSetNum(CConfigFile& store, const std::string& folder, const std::string& key, int32_t value) {
  Store(store, folder, key, &CConfigValue::SetNum, value);
}

void ConfigSetReal(CConfigFile& store, const std::string& folder, const std::string& key, double value) {
  Store(store, folder, key, &CConfigValue::SetReal, value);
}

void ConfigSetStr(CConfigFile& store, const std::string& folder, const std::string& key,
                  const std::string& value) {
  Store<const std::string&>(store, folder, key, &CConfigValue::SetStr, value);
}

void ConfigSetStrSJIS(CConfigFile& store, const std::string& folder, const std::string& key,
                      const std::string& value) {
  ConfigSetStr(store, folder, key, sjis_to_utf8(value));
}

void ConfigSetStrW(CConfigFile& store, const std::string& folder, const std::string& key,
                   const std::wstring& value) {
  ConfigSetStr(store, folder, key, unicode_to_utf8(value));
}

void ConfigSetStrN(CConfigFile& store, const std::string& folder, const std::string& key,
                   const std::wstring& value) {
  ConfigSetStrW(store, folder, key, value);
}

bool ConfigGetBool(const CConfigFile& store, const std::string& folder, const std::string& key,
                   bool& value) {
  return Fetch(store, folder, key, CConfigValue::kBool, value,
               [](const CConfigValue& v) { return v.boolValue; });
}

bool ConfigGetNum(const CConfigFile& store, const std::string& folder, const std::string& key,
                  int32_t& value) {
  return Fetch(store, folder, key, CConfigValue::kNum, value,
               [](const CConfigValue& v) { return v.numValue; });
}

bool ConfigGetReal(const CConfigFile& store, const std::string& folder, const std::string& key,
                   double& value) {
  return Fetch(store, folder, key, CConfigValue::kReal, value,
               [](const CConfigValue& v) { return v.realValue; });
}

bool ConfigGetStr(const CConfigFile& store, const std::string& folder, const std::string& key,
                  std::string& value) {
  return Fetch(store, folder, key, CConfigValue::kStr, value,
               [](const CConfigValue& v) { return v.strValue; });
}

bool ConfigGetStrSJIS(const CConfigFile& store, const std::string& folder, const std::string& key,
                      std::string& value) {
  return Fetch(store, folder, key, CConfigValue::kStr, value,
               [](const CConfigValue& v) { return utf8_to_sjis(v.strValue); });
}

bool ConfigGetStrW(const CConfigFile& store, const std::string& folder, const std::string& key,
                   std::wstring& value) {
  return Fetch(store, folder, key, CConfigValue::kStr, value,
               [](const CConfigValue& v) { return utf8_to_unicode(v.strValue); });
}

bool ConfigGetStrN(const CConfigFile& store, const std::string& folder, const std::string& key,
                   std::wstring& value) {
  return ConfigGetStrW(store, folder, key, value);
}

bool ConfigRemoveValue(CConfigFile& store, const std::string& folder, const std::string& key) {
  return store.RemoveValue(folder, key);
}

bool ConfigRemoveFolder(CConfigFile& store, const std::string& folder) {
  return store.RemoveFolder(folder);
}

}  // namespace neet
