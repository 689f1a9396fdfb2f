#pragma once
// CFontList: the installed font families, built once at start-up and
// consulted by the text editor and the readers of text objects to check face
// names and find their character sets.
//
// ListUpFonts lists every family name of every installed outline font
// (fontconfig), each once. With Shift-JIS first, the families that cover
// Japanese come first with character set 128; then every other family, with
// 0 when it covers English, else the first CJK set it covers (128 Japanese,
// 134 simplified Chinese, 136 traditional Chinese, 129 Korean). Each family
// that covers a CJK language is followed by its vertical form "@Family"
// with the same record. Within each pass families are in code-point order,
// except that the Japanese pass begins with the families the system sets the
// interface language (SLocale; Chinese, else Japanese) in, so that new text,
// which takes the first face, has that language's character forms.
#include <cstdint>
#include <string>
#include <vector>

namespace neet {

// What the list keeps of one enumerated font.
struct CFontRecord {
  std::wstring faceName;  // the listed name ("@Family" for a vertical form)
  std::wstring style;     // the style of the first face seen
  int32_t charset = 0;
  bool vertical = false;
  std::string file;       // the first face seen: file and index in it
  int32_t index = 0;
};

class CFontList {
 public:
  // Empties the list and lists the installed families (see above).
  void ListUpFonts(bool shiftJisFirst);
  // Appends the name with a copy of the record; false (nothing added) when
  // the name is listed already, so the first record of a face is kept.
  bool AddFont(const std::wstring& name, const CFontRecord& record);
  // Exact, case-sensitive search in list order: the first match's index
  // (−1 when absent) and whether there was one.
  bool FontExists(const std::wstring& name, int* index) const;
  // Name i, or an empty string out of range.
  std::wstring FontName(int i) const;
  // Record i, or null out of range.
  const CFontRecord* FontEx(int i) const;
  int FontNum() const { return m_num; }
  // The character set of the named face's record, 0 when not listed.
  int32_t Charset(const std::wstring& name) const;

 private:
  int32_t m_num = 0;
  std::vector<CFontRecord> m_records;
  std::vector<std::wstring> m_names;
};

}  // namespace neet
