#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/text_encoding.h"
#include "engine/document/text/font_list.h"

namespace neet {
namespace {

// Family names printed by a command, one font a line, names split at commas.
bool FamiliesOf(const char* command, std::set<std::wstring>& out) {
  FILE* pipe = popen(command, "r");
  if (!pipe) return false;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t start = 0;
    while (start <= line.size()) {
      const size_t comma = line.find(',', start);
      const std::string name = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!name.empty()) out.insert(utf8_to_unicode(name));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return pclose(pipe) == 0;
}

TEST(FontList, JapaneseFamiliesComeFirstEachOnceWithVerticalForms) {
  std::set<std::wstring> japanese;
  if (!FamiliesOf("fc-list :lang=ja:outline=true family 2>/dev/null", japanese) || japanese.empty())
    GTEST_SKIP() << "fc-list is not available";
  CFontList list;
  list.ListUpFonts(true);
  std::set<std::wstring> seen, firstPlain;
  size_t plainSeen = 0;
  for (int i = 0; i < list.FontNum(); ++i) {
    const std::wstring name = list.FontName(i);
    ASSERT_TRUE(seen.insert(name).second) << "listed twice";
    const CFontRecord* record = list.FontEx(i);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->faceName, name);
    if (name[0] == L'@') {
      // Right after its family, with the family's character set.
      ASSERT_GT(i, 0);
      EXPECT_EQ(list.FontName(i - 1), name.substr(1));
      EXPECT_EQ(record->charset, list.FontEx(i - 1)->charset);
      EXPECT_TRUE(record->vertical);
      continue;
    }
    if (plainSeen++ < japanese.size()) {
      firstPlain.insert(name);
      EXPECT_EQ(record->charset, 128);
      // Every Japanese family has a vertical form.
      EXPECT_EQ(list.FontName(i + 1), L"@" + name);
    }
  }
  EXPECT_EQ(firstPlain, japanese);
}

// New text takes the first face: in a Japanese interface it must draw
// Japanese forms of the Han characters, in a Chinese one simplified forms,
// not the forms of whichever CJK face sorts first by name.
TEST(FontList, TheFirstFaceIsTheSystemFaceOfTheInterfaceLanguage) {
  struct Case {
    int locale;
    const char* command;
  };
  const Case cases[] = {
      {ML_JAPANESE, "FC_LANG=ja fc-match -f '%{family[0]}\\n' sans-serif:lang=ja 2>/dev/null"},
      {ML_ENGLISH, "FC_LANG=ja fc-match -f '%{family[0]}\\n' sans-serif:lang=ja 2>/dev/null"},
      {ML_CHINESE, "FC_LANG=zh-cn fc-match -f '%{family[0]}\\n' sans-serif:lang=zh-cn 2>/dev/null"},
  };
  const int saved = SLocale();
  for (const Case& c : cases) {
    std::set<std::wstring> expected;
    if (!FamiliesOf(c.command, expected) || expected.size() != 1) GTEST_SKIP() << "fc-match is not available";
    SetSLocale(c.locale);
    CFontList list;
    list.ListUpFonts(true);
    if (list.Charset(*expected.begin()) != 128) continue;  // the system face is no CJK face
    EXPECT_EQ(list.FontName(0), *expected.begin()) << "locale " << c.locale;
    EXPECT_EQ(list.FontName(1), L"@" + *expected.begin());
  }
  SetSLocale(saved);
}

TEST(FontList, LookUpIsExactAndCaseSensitive) {
  CFontList list;
  list.ListUpFonts(true);
  int index = 99;
  ASSERT_TRUE(list.FontExists(L"Noto Sans CJK JP", &index));
  EXPECT_EQ(list.FontName(index), L"Noto Sans CJK JP");
  EXPECT_EQ(list.Charset(L"Noto Sans CJK JP"), 128);
  EXPECT_EQ(list.Charset(L"@Noto Sans CJK JP"), 128);
  for (const wchar_t* name : {L"noto sans cjk jp", L"Noto Sans CJK", L"Noto Sans CJK JP ", L""}) {
    EXPECT_FALSE(list.FontExists(name, &index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.Charset(name), 0);
  }
  EXPECT_EQ(list.FontName(-1), L"");
  EXPECT_EQ(list.FontName(list.FontNum()), L"");
  EXPECT_EQ(list.FontEx(-1), nullptr);
  EXPECT_EQ(list.FontEx(list.FontNum()), nullptr);

  // Without the Japanese pass, fonts that cover English are listed as such.
  CFontList ansi;
  ansi.ListUpFonts(false);
  EXPECT_EQ(ansi.FontNum(), list.FontNum());
  EXPECT_EQ(ansi.Charset(L"Noto Sans CJK JP"), 0);
}

TEST(FontList, TheFirstRecordOfAFaceIsKept) {
  CFontList list;
  CFontRecord first, second;
  first.charset = 128;
  second.charset = 0;
  EXPECT_TRUE(list.AddFont(L"Face", first));
  EXPECT_FALSE(list.AddFont(L"Face", second));
  EXPECT_TRUE(list.AddFont(L"face", second));
  EXPECT_EQ(list.FontNum(), 2);
  EXPECT_EQ(list.Charset(L"Face"), 128);
  EXPECT_EQ(list.Charset(L"face"), 0);
  list.ListUpFonts(true);  // starts over
  EXPECT_FALSE(list.FontExists(L"Face", nullptr));
}

}  // namespace
}  // namespace neet
