/*
 * Drives a settings store, in which folders hold typed values under keys, through XML files in a
 * temporary directory. Most tests set values or write a raw file, then save or open it and compare
 * the values, the bytes or both. A false from Open or Save does not mean that nothing happened: in
 * several cases the parts that could be read or written are still there. Tests that change the
 * file-size limit, a signal handler or environment variables put them back, since the whole
 * process shares them.
 */
#include "engine/base/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/text_encoding.h"
#include "platform/os/user_folders.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// Reads raw bytes, so saved files can be compared exactly. A file that cannot be opened gives an
// empty string, so a search for text that must be gone proves something just after a successful
// save.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// True when xmllint finds the file well-formed (and true when xmllint is not
// installed, so the other checks still run).
bool XmlLintAccepts(const std::string& path) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return true;
  return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

std::string Settings(const std::string& folders) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" + folders + "</Config>\n";
}

class ConfigFileTest : public ::testing::Test {
 protected:
  std::wstring Path(const std::string& name) const { return utf8_to_unicode(dir_.file(name)); }
  // Each test gets its own fixture object and with it its own directory; the save test that counts
  // the files in it depends on that.
  testing_support::TempDir dir_;
};

TEST_F(ConfigFileTest, EveryKindSurvivesSaveAndOpenWithNonAsciiNames) {
  const std::string folder = "設定";
  // Markup characters must be escaped, and a conforming XML parser turns a literal tab or newline
  // in an attribute value into a space. The emoji lies outside the first 65536 code points, which
  // also tests the conversion between wide text and UTF-8.
  const std::wstring text = L"日本語 <&\"'> \U0001F3A8 tab\tnewline\n";
  // All 256 byte values, zero included, so binary data cannot be handled as text.
  std::vector<uint8_t> bytes(256);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);

  CConfigFile store;
  ConfigSetStrW(store, folder, "名前", text);
  ConfigSetStr(store, folder, "empty", "");
  ConfigSetBool(store, folder, "flag", true);
  // The lowest int32 has no positive counterpart, so reading the digits as an int32 first and
  // negating afterwards would overflow.
  ConfigSetNum(store, folder, "low", INT_MIN);
  ConfigSetReal(store, folder, "ratio", -0.5);
  CConfigValue bin;
  bin.SetBin("bytes", bytes);
  store.SetValue(folder, bin);
  // Reusing bin must not change the value stored before, so the store has to keep its own copy.
  bin.SetBin("nothing", {});
  store.SetValue(folder, bin);
  // Setting and then removing a value leaves a folder without values, which must still be saved.
  ConfigSetNum(store, "Empty-folder.x", "gone", 1);
  ConfigRemoveValue(store, "Empty-folder.x", "gone");
  const std::wstring path = Path("設定.xml");
  ASSERT_TRUE(store.Save(path));

  const std::string written = ReadText(dir_.file("設定.xml"));
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_TRUE(XmlLintAccepts(dir_.file("設定.xml")));

  CConfigFile back;
  ASSERT_TRUE(back.Open(path));
  std::wstring s;
  std::string utf8 = "x";
  bool flag = false;
  int32_t num = 0;
  double real = 0.0;
  EXPECT_TRUE(ConfigGetStrW(back, folder, "名前", s));
  EXPECT_EQ(s, text);
  EXPECT_TRUE(ConfigGetStr(back, folder, "empty", utf8));
  EXPECT_EQ(utf8, "");
  EXPECT_TRUE(ConfigGetBool(back, folder, "flag", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(ConfigGetNum(back, folder, "low", num));
  EXPECT_EQ(num, INT_MIN);
  EXPECT_TRUE(ConfigGetReal(back, folder, "ratio", real));
  EXPECT_EQ(real, -0.5);
  const CConfigValue* value = nullptr;
  ASSERT_TRUE(back.GetValue(folder, "bytes", value));
  EXPECT_EQ(value->type, CConfigValue::kBin);
  EXPECT_EQ(value->binValue, bytes);
  ASSERT_TRUE(back.GetValue(folder, "nothing", value));
  EXPECT_EQ(value->type, CConfigValue::kBin);
  EXPECT_TRUE(value->binValue.empty());
  size_t index = 0;
  EXPECT_TRUE(back.FolderExists("Empty-folder.x", index));  // written as an empty element

  // Saving what was read gives the same file.
  ASSERT_TRUE(back.Save(Path("again.xml")));
  EXPECT_EQ(ReadText(dir_.file("again.xml")), written);
}

// The last text also holds the five characters &#13; as plain text. They must come back as typed
// and not as a carriage return, so the ampersand needs its own escape.
TEST_F(ConfigFileTest, CarriageReturnsSurviveSaveAndOpen) {
  // A parser reads CR LF and a lone CR as LF: "x\r\ny" came back "x\ny".
  const std::string texts[] = {"x\r\ny", "\r", "a\rb\r", "&#13; & \r\n <'\">"};
  CConfigFile store;
  for (size_t i = 0; i < std::size(texts); ++i) ConfigSetStr(store, "Text", "v" + std::to_string(i), texts[i]);
  ASSERT_TRUE(store.Save(Path("cr.xml")));
  EXPECT_TRUE(XmlLintAccepts(dir_.file("cr.xml")));
  CConfigFile back;
  ASSERT_TRUE(back.Open(Path("cr.xml")));
  for (size_t i = 0; i < std::size(texts); ++i) {
    std::string value;
    EXPECT_TRUE(ConfigGetStr(back, "Text", "v" + std::to_string(i), value));
    EXPECT_EQ(value, texts[i]) << i;
  }
}

TEST_F(ConfigFileTest, RealKeepsSixSignificantDigitsInTheCLocale) {
  CConfigFile store;
  ConfigSetReal(store, "F", "r", 0.123456789);
  ASSERT_TRUE(store.Save(Path("c.xml")));
  EXPECT_NE(ReadText(dir_.file("c.xml")).find("value=\"0.123457\""), std::string::npos);
  CConfigFile back;
  ASSERT_TRUE(back.Open(Path("c.xml")));
  double r = 0.0;
  EXPECT_TRUE(ConfigGetReal(back, "F", "r", r));
  // Exact comparison works because the six digits in the file and this literal give the same
  // nearest double.
  EXPECT_EQ(r, 0.123457);
}

TEST_F(ConfigFileTest, GettersLeaveTheDefaultForMissingOrOtherKind) {
  CConfigFile store;
  ConfigSetReal(store, "F", "real", 1.5);
  int32_t num = 7;
  // A value of another kind counts as missing: 1.5 is not converted to 1, and num keeps its 7.
  EXPECT_FALSE(ConfigGetNum(store, "F", "real", num));
  EXPECT_FALSE(ConfigGetNum(store, "F", "missing", num));
  EXPECT_FALSE(ConfigGetNum(store, "Missing", "real", num));
  EXPECT_EQ(num, 7);
}

TEST_F(ConfigFileTest, SetterOfAnotherKindReplacesTheValueInPlace) {
  CConfigFile store;
  ConfigSetNum(store, "F", "a", 1);
  ConfigSetNum(store, "F", "b", 2);
  ConfigSetBool(store, "F", "a", true);
  int32_t num = 0;
  bool flag = false;
  EXPECT_FALSE(ConfigGetNum(store, "F", "a", num));
  EXPECT_TRUE(ConfigGetBool(store, "F", "a", flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(store.Save(Path("c.xml")));
  const std::string text = ReadText(dir_.file("c.xml"));
  EXPECT_LT(text.find("<a type=\"bool\""), text.find("<b type=\"num\""));
}

TEST_F(ConfigFileTest, BadValuesAreSkippedAndTheRestIsRead) {
  WriteText(dir_.file("c.xml"),
            Settings("<F>"
                     "<numEmpty type=\"num\" value=\"\"/><numMissing type=\"num\"/>"
                     "<numPlus type=\"num\" value=\"+12\"/><boolCaps type=\"bool\" value=\"TRUE\"/>"
                     "<numText type=\"num\" value=\"12x\"/><numHuge type=\"num\" value=\"3000000000\"/>"
                     "<realComma type=\"real\" value=\"1,5\"/><realText type=\"real\" value=\"abc\"/>"
                     "<realNan type=\"real\" value=\"nan\"/><realInf type=\"real\" value=\"-inf\"/>"
                     "<binBad type=\"bin\" value=\"@@@@\"/><noType value=\"1\"/>"
                     "<odd type=\"colour\" value=\"1\"/><after type=\"num\" value=\"5\"/>"
                     "</F>"));
  CConfigFile store;
  // False reports the skipped elements, yet the values around them are in the store, even the one
  // after the last bad element.
  EXPECT_FALSE(store.Open(Path("c.xml")));

  struct NumCase {
    const char* key;
    std::optional<int32_t> expected;  // nullopt: treated as missing
  };
  for (const NumCase& c : {NumCase{"numEmpty", 0}, NumCase{"numMissing", 0}, NumCase{"numPlus", 12},
                           NumCase{"after", 5}, NumCase{"numText", std::nullopt},
                           NumCase{"numHuge", std::nullopt}}) {
    // The -1 tells a value read as 0, as for an empty or missing attribute, from a getter that
    // left num alone. 3000000000 is above the int32 maximum of 2147483647, so it is skipped and
    // not cut down to fit.
    int32_t num = -1;
    EXPECT_EQ(ConfigGetNum(store, "F", c.key, num), c.expected.has_value()) << c.key;
    EXPECT_EQ(num, c.expected.value_or(-1)) << c.key;
  }
  const CConfigValue* value = nullptr;
  for (const char* key : {"realComma", "realText", "realNan", "realInf", "binBad", "noType", "odd"}) {
    EXPECT_FALSE(store.GetValue("F", key, value)) << key;
  }
  // Starts true, so the false below was really read: TRUE in capitals exists as a value but does
  // not count as true.
  bool flag = true;
  EXPECT_TRUE(ConfigGetBool(store, "F", "boolCaps", flag));
  EXPECT_FALSE(flag);
}

// Going back to this version and forward again keeps what a newer version
// wrote: elements this version cannot read give no value but are written
// back as they were, until this version sets or removes their key.
TEST_F(ConfigFileTest, ElementsThisVersionCannotReadSurviveASave) {
  const std::string colour = "<colour type=\"rgba\" value=\"#10203040\" space=\"srgb\"/>";
  const std::string escaped = "<note type=\"memo\" value=\"a &lt;b&gt; &amp; &quot;c&quot;&#13;\"/>";
  // A known kind with a number too large for int32 is kept just like an unknown kind.
  const std::string wide = "<count type=\"num\" value=\"5000000000\"/>";
  const std::string nested = "<shape type=\"path\"><point x=\"1\"/>text &amp; more</shape>";
  // The repeated keys fix which element wins. A readable num beats an rgba element whether it
  // comes first or last, so later gives 4 and earlier gives 5. Of two unreadable ones the last
  // stays, 8 for twice.
  WriteText(dir_.file("newer.xml"),
            Settings("<F><a type=\"num\" value=\"1\"/>" + colour + escaped + wide + nested +
                     "<replaced type=\"rgba\" value=\"1\"/><removed type=\"rgba\" value=\"2\"/>"
                     "<later type=\"rgba\" value=\"3\"/><later type=\"num\" value=\"4\"/>"
                     "<earlier type=\"num\" value=\"5\"/><earlier type=\"rgba\" value=\"6\"/>"
                     "<twice type=\"rgba\" value=\"7\"/><twice type=\"rgba\" value=\"8\"/></F>"
                     "<OnlyNew><z type=\"rgba\" value=\"9\"/></OnlyNew>"));
  CConfigFile store;
  EXPECT_FALSE(store.Open(Path("newer.xml")));
  const CConfigValue* value = nullptr;
  for (const char* key : {"colour", "note", "count", "shape", "replaced", "removed", "twice"}) {
    EXPECT_FALSE(store.GetValue("F", key, value)) << key;
  }
  int32_t num = 0;
  EXPECT_TRUE(ConfigGetNum(store, "F", "later", num));
  EXPECT_EQ(num, 4);
  EXPECT_TRUE(ConfigGetNum(store, "F", "earlier", num));
  EXPECT_EQ(num, 5);

  // What this version does at its close.
  ConfigSetNum(store, "F", "a", 2);
  ConfigSetBool(store, "F", "replaced", true);
  // False because the key held no readable value, but the kept element goes all the same, as the
  // search in the saved text shows.
  EXPECT_FALSE(store.RemoveValue("F", "removed"));
  ASSERT_TRUE(store.Save(Path("back.xml")));
  EXPECT_TRUE(XmlLintAccepts(dir_.file("back.xml")));
  const std::string text = ReadText(dir_.file("back.xml"));
  // (The printer sets the nested element on a line of its own.)
  for (const std::string& element :
       {colour, escaped, wide, std::string("<shape type=\"path\">"), std::string("<point x=\"1\"/>text &amp; more</shape>"),
        std::string("<z type=\"rgba\" value=\"9\"/>"), std::string("<twice type=\"rgba\" value=\"8\"/>")}) {
    EXPECT_NE(text.find(element), std::string::npos) << element;
  }
  for (const char* gone : {"<replaced type=\"rgba\"", "<removed", "<later type=\"rgba\"", "<earlier type=\"rgba\"",
                           "value=\"7\""}) {
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  }

  // Read again, saved again: the same bytes, and this version's values read.
  CConfigFile again;
  // Still false: the kept elements are as unreadable as before.
  EXPECT_FALSE(again.Open(Path("back.xml")));
  ASSERT_TRUE(again.Save(Path("again.xml")));
  EXPECT_EQ(ReadText(dir_.file("again.xml")), text);
  bool flag = false;
  EXPECT_TRUE(ConfigGetBool(again, "F", "replaced", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(ConfigGetNum(again, "F", "a", num));
  EXPECT_EQ(num, 2);
  // A removed folder takes its unread elements with it.
  EXPECT_TRUE(again.RemoveFolder("OnlyNew"));
  ASSERT_TRUE(again.Save(Path("again.xml")));
  EXPECT_EQ(ReadText(dir_.file("again.xml")).find("<z "), std::string::npos);
}

TEST_F(ConfigFileTest, OpenMergesIntoTheStore) {
  WriteText(dir_.file("one.xml"), Settings("<A><x type=\"num\" value=\"1\"/><y type=\"num\" value=\"2\"/></A>"));
  WriteText(dir_.file("two.xml"), Settings("<A><x type=\"num\" value=\"10\"/></A><B/>"));
  CConfigFile store;
  ConfigSetNum(store, "Mine", "z", 3);
  ASSERT_TRUE(store.Open(Path("one.xml")));
  // The second file changes x from 1 to 10 and adds the empty folder B; y and z, which it does not
  // mention, stay.
  ASSERT_TRUE(store.Open(Path("two.xml")));
  int32_t x = 0, y = 0, z = 0;
  EXPECT_TRUE(ConfigGetNum(store, "A", "x", x));
  EXPECT_TRUE(ConfigGetNum(store, "A", "y", y));
  EXPECT_TRUE(ConfigGetNum(store, "Mine", "z", z));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  size_t index = 0;
  EXPECT_TRUE(store.FolderExists("B", index));
}

// A hand-edited or merged file can repeat a folder or a key: they read as
// one, the last value winning, in the place of their first appearance.
TEST_F(ConfigFileTest, RepeatedFoldersAndKeysReadAsOne) {
  WriteText(dir_.file("r.xml"), Settings("<A><x type=\"num\" value=\"1\"/></A><B><q type=\"num\" value=\"4\"/></B>"
                                         "<A><w type=\"num\" value=\"2\"/><x type=\"num\" value=\"7\"/></A>"));
  CConfigFile store;
  // B is in the store before the file is opened, so it stays ahead of A in the saved file although
  // the file names A first. For the same reason p stays ahead of q.
  ConfigSetNum(store, "B", "p", 3);
  ASSERT_TRUE(store.Open(Path("r.xml")));
  int32_t x = 0, w = 0, p = 0, q = 0;
  EXPECT_TRUE(ConfigGetNum(store, "A", "x", x));
  EXPECT_TRUE(ConfigGetNum(store, "A", "w", w));
  EXPECT_TRUE(ConfigGetNum(store, "B", "p", p));
  EXPECT_TRUE(ConfigGetNum(store, "B", "q", q));
  EXPECT_EQ(std::vector<int32_t>({x, w, p, q}), std::vector<int32_t>({7, 2, 3, 4}));
  ASSERT_TRUE(store.Save(Path("saved.xml")));
  EXPECT_EQ(ReadText(dir_.file("saved.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n    <B>\n"
            "        <p type=\"num\" value=\"3\"/>\n        <q type=\"num\" value=\"4\"/>\n    </B>\n    <A>\n"
            "        <x type=\"num\" value=\"7\"/>\n        <w type=\"num\" value=\"2\"/>\n    </A>\n</Config>\n");
}

TEST_F(ConfigFileTest, FilesWithoutSettingsOrDamagedLeaveTheStoreAlone) {
  WriteText(dir_.file("empty.xml"), "");
  WriteText(dir_.file("blank.xml"), "  \n");
  WriteText(dir_.file("other.xml"), "<?xml version=\"1.0\"?><Other><A><x type=\"num\" value=\"9\"/></A></Other>");
  // The 60 characters end inside the type attribute of x: 39 for the XML line, 8 for the root tag,
  // 3 for A and 10 of x itself. This is the one case that counts as damaged; the others just have
  // no settings to offer and give true.
  WriteText(dir_.file("cut.xml"), Settings("<A><x type=\"num\" value=\"9\"/></A>").substr(0, 60));
  struct Case {
    const char* name;
    bool result;
  };
  for (const Case& c : {Case{"missing.xml", true}, Case{"empty.xml", true}, Case{"blank.xml", true},
                        Case{"other.xml", true}, Case{"cut.xml", false}}) {
    CConfigFile store;
    ConfigSetNum(store, "A", "x", 1);
    EXPECT_EQ(store.Open(Path(c.name)), c.result) << c.name;
    int32_t x = 0;
    EXPECT_TRUE(ConfigGetNum(store, "A", "x", x));
    EXPECT_EQ(x, 1) << c.name;
  }
}

TEST_F(ConfigFileTest, FailedSaveKeepsTheOldFileWhole) {
  CConfigFile store;
  ConfigSetNum(store, "A", "x", 1);
  const std::wstring path = Path("config.xml");
  ASSERT_TRUE(store.Save(path));
  const std::string before = ReadText(dir_.file("config.xml"));

  // 200 values of 50 characters make at least 10000 bytes, well above the 1024 allowed below.
  for (int i = 0; i < 200; ++i) ConfigSetStr(store, "A", "k" + std::to_string(i), std::string(50, 'v'));
  // A file-size limit below the new content makes the write fail part-way,
  // also for a user whom permissions do not stop.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the save can report.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Lowering just the soft limit lets the process raise it again without privileges.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = store.Save(path);
  // Restored before the checks, so that test output written to a file is not cut by the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadText(dir_.file("config.xml")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary left
  // Save does not create missing folders.
  EXPECT_FALSE(store.Save(Path("no-such-folder/config.xml")));
}

TEST_F(ConfigFileTest, BadNamesAreLeftOutAndBadTextIsReplaced) {
  CConfigFile store;
  ConfigSetNum(store, "Good", "ok", 1);
  // A space, a leading digit, a colon and angle brackets make names this store does not write.
  // Save leaves them out and returns false, but still writes the rest.
  ConfigSetNum(store, "Good", "two words", 2);
  ConfigSetNum(store, "Good", "1st", 3);
  ConfigSetNum(store, "Good", "a:b", 4);
  ConfigSetNum(store, "<bad>", "x", 5);
  // The length 8 is needed because a constructor given just the literal would stop at the zero
  // byte, after four characters. The bytes 0x01, 0xff and 0 each come back as U+FFFD.
  ConfigSetStr(store, "Good", "control", std::string("a\x01z\xff\0end", 8));
  EXPECT_FALSE(store.Save(Path("c.xml")));
  EXPECT_TRUE(XmlLintAccepts(dir_.file("c.xml")));

  CConfigFile back;
  ASSERT_TRUE(back.Open(Path("c.xml")));
  int32_t num = 0;
  EXPECT_TRUE(ConfigGetNum(back, "Good", "ok", num));
  std::wstring text;
  EXPECT_TRUE(ConfigGetStrW(back, "Good", "control", text));
  EXPECT_EQ(text, L"a\uFFFDz\uFFFD\uFFFDend");  // nothing after the NUL is lost
  EXPECT_FALSE(ConfigGetNum(back, "Good", "two words", num));
  size_t index = 0;
  EXPECT_FALSE(back.FolderExists("<bad>", index));

  // The parser lets a reference to a control character through; it reads
  // as what a save would write for it, so a value read is one saved alike.
  WriteText(dir_.file("ref.xml"), Settings("<Good><control type=\"str\" value=\"a&#5;z&#13;\"/></Good>"));
  CConfigFile ref;
  ASSERT_TRUE(ref.Open(Path("ref.xml")));
  EXPECT_TRUE(ConfigGetStrW(ref, "Good", "control", text));
  EXPECT_EQ(text, L"a\uFFFDz\r");
}

// The settings folder follows XDG_CONFIG_HOME, falls back to HOME/.config
// for an unset or relative value, and is created when missing.
TEST_F(ConfigFileTest, SettingsFolderIsCreatedUnderTheXdgConfigHome) {
  // Copies the text, since a later setenv may invalidate the pointer from getenv. nullopt keeps an
  // unset variable apart from an empty one, so that it can be unset again.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto oldXdg = saved("XDG_CONFIG_HOME");
  const auto oldHome = saved("HOME");

  const std::string xdg = dir_.file("xdg/deeper");
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  std::string folder;
  // The checks in this test use EXPECT, since a failed ASSERT would return before the variables
  // are restored at the end.
  EXPECT_TRUE(platform::SettingsFolder(folder));
  EXPECT_EQ(folder, xdg + "/zarnip++/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  setenv("XDG_CONFIG_HOME", "relative/path", 1);
  setenv("HOME", dir_.path().c_str(), 1);
  EXPECT_TRUE(platform::SettingsFolder(folder));
  EXPECT_EQ(folder, dir_.file(".config/zarnip++/"));

  // A folder that cannot be made still names its place: the program runs
  // on its defaults instead of ending without a word.
  WriteText(dir_.file("file"), "x");
  // The variable now names a regular file, so no folder can be made under it.
  setenv("XDG_CONFIG_HOME", dir_.file("file").c_str(), 1);
  EXPECT_TRUE(platform::SettingsFolder(folder));
  EXPECT_EQ(folder, dir_.file("file") + "/zarnip++/");
  EXPECT_FALSE(std::filesystem::exists(folder));

  for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", oldXdg}, std::pair{"HOME", oldHome}}) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

}  // namespace
}  // namespace neet
