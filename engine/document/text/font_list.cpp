#include "engine/document/text/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/text_encoding.h"

namespace neet {
namespace {

bool Covers(const FcLangSet* langs, const char* lang) {
  return langs && FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual;
}

// The first CJK character set the font covers, 0 when none.
int32_t CjkCharset(const FcLangSet* langs) {
  if (Covers(langs, "ja")) return 128;
  if (Covers(langs, "zh-cn")) return 134;
  if (Covers(langs, "zh-tw")) return 136;
  if (Covers(langs, "ko")) return 129;
  return 0;
}

// One pass over the installed outline fonts: for Japanese only, or all.
// Families by name, each with the record of the first face seen and
// whether that face covers a CJK language.
std::map<std::wstring, std::pair<CFontRecord, bool>> ListFamilies(bool japaneseOnly) {
  std::map<std::wstring, std::pair<CFontRecord, bool>> families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_LANG, nullptr);
  if (pattern && objects) {
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    if (japaneseOnly) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcLangSet* langs = nullptr;
        FcPatternGetLangSet(font, FC_LANG, 0, &langs);
        CFontRecord record;
        const int32_t cjk = CjkCharset(langs);
        record.charset = japaneseOnly ? 128 : Covers(langs, "en") ? 0 : cjk;
        FcChar8* text = nullptr;
        if (FcPatternGetString(font, FC_STYLE, 0, &text) == FcResultMatch)
          record.style = utf8_to_unicode(reinterpret_cast<const char*>(text));
        if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch)
          record.file = reinterpret_cast<const char*>(text);
        FcPatternGetInteger(font, FC_INDEX, 0, &record.index);
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &text) == FcResultMatch; ++n) {
          const std::wstring name = utf8_to_unicode(reinterpret_cast<const char*>(text));
          if (name.empty() || name[0] == L'@') continue;
          families.emplace(name, std::make_pair(record, cjk != 0));
        }
      }
      FcFontSetDestroy(set);
    }
  }
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  return families;
}

// The families the system sets text of a language in by default (its
// sans-serif, serif and monospace choices). A face covering all of Chinese,
// Japanese and Korean draws Han characters in the forms of its own region,
// so these are the faces that draw the language's own forms.
std::set<std::wstring> SystemFamiliesFor(const char* lang) {
  std::set<std::wstring> families;
  for (const char* generic : {"sans-serif", "serif", "monospace"}) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) continue;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // "und" keeps the substitution from adding the languages of the
    // environment, whose own faces would otherwise come first for a user
    // whose interface language differs from the system's.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("und"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* text = nullptr;
      if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
        families.insert(utf8_to_unicode(reinterpret_cast<const char*>(text)));
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return families;
}

}  // namespace

void CFontList::ListUpFonts(bool shiftJisFirst) {
  m_num = 0;
  m_records.clear();
  m_names.clear();
  FcInit();
  for (int pass = shiftJisFirst ? 0 : 1; pass < 2; ++pass) {
    auto families = ListFamilies(pass == 0);
    std::vector<std::pair<const std::wstring, std::pair<CFontRecord, bool>>*> order;
    for (auto& family : families) order.push_back(&family);
    if (pass == 0) {
      // New text takes the first face, so the Japanese faces begin with the
      // ones that draw the interface language's own character forms.
      const auto own = SystemFamiliesFor(SLocale() == ML_CHINESE ? "zh-cn" : "ja");
      std::stable_partition(order.begin(), order.end(), [&](auto* family) { return own.count(family->first) != 0; });
    }
    for (auto* entry : order) {
      const std::wstring& name = entry->first;
      auto& family = entry->second;
      CFontRecord& record = family.first;
      record.faceName = name;
      if (!AddFont(name, record) || !family.second) continue;
      record.faceName = L"@" + name;
      record.vertical = true;
      AddFont(record.faceName, record);
    }
  }
}

bool CFontList::AddFont(const std::wstring& name, const CFontRecord& record) {
  if (FontExists(name, nullptr)) return false;
  m_names.push_back(name);
  m_records.push_back(record);
  ++m_num;
  return true;
}

bool CFontList::FontExists(const std::wstring& name, int* index) const {
  const auto found = std::find(m_names.begin(), m_names.end(), name);
  const bool exists = found != m_names.end();
  if (index) *index = exists ? int(found - m_names.begin()) : -1;
  return exists;
}

std::wstring CFontList::FontName(int i) const {
  return i >= 0 && size_t(i) < m_names.size() ? m_names[size_t(i)] : std::wstring();
}

const CFontRecord* CFontList::FontEx(int i) const {
  return i >= 0 && size_t(i) < m_records.size() ? &m_records[size_t(i)] : nullptr;
}

int32_t CFontList::Charset(const std::wstring& name) const {
  int index = -1;
  return FontExists(name, &index) ? m_records[size_t(index)].charset : 0;
}

}  // namespace neet
