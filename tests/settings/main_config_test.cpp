/*
 * Checks how stored settings turn into live values and back again. Small XML fixtures are written
 * to a temporary directory, opened through the config document and passed to LoadConfig, which
 * fills a CMainConfig and a CMangaSystem; the checks then read both objects. The opposite path
 * calls SaveConfig to put the values into the document and Save to write it out, and a second load
 * shows whether they survived. Palette names come from a separate label document with its own load
 * call. In both cases Open has to come before the load.
 */
#include "app/settings/main_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/base/ui_style.h"
#include "engine/document/manga_system.h"
#include "tests/support/temp_dir.h"

namespace {

using neet::CMangaSystem;

// A config.xml whose "MainWindow" section holds the given value elements.
std::string ConfigXml(const std::string& values) {
  // The values are pasted in unescaped, so callers pass complete, well-formed elements.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><MainWindow>" + values +
         "</MainWindow></Config>\n";
}

// LoadConfig spreads its results over both objects, so a test keeps them as a pair. Using a new
// pair for each fixture keeps the values of one load out of the next.
struct Loaded {
  CMainConfig config;
  CMangaSystem system;
};

// Loads the fixture (no file at all when xml is empty).
void Load(const std::string& xml, Loaded& out) {
  testing_support::TempDir dir;
  const std::string path = dir.file("config.xml");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open reads it.
  if (!xml.empty()) std::ofstream(path) << xml;
  out.config.configPath = neet::utf8_to_unicode(path);
  // Open must succeed even when no file exists, since that is a first start. A failed ASSERT
  // leaves only this helper; the calling test is marked failed but carries on with an unloaded
  // pair.
  ASSERT_TRUE(out.config.config.Open(out.config.configPath));
  out.config.LoadConfig(&out.system);
}

TEST(MainConfig, FirstStartGivesTheDefaults) {
  Loaded l;
  Load("", l);
  const CMainConfig& c = l.config;
  const CMangaSystem& s = l.system;
  EXPECT_EQ(c.childLeft, 0);
  EXPECT_EQ(c.childTop, 0);
  EXPECT_EQ(c.childWidth, 550);
  EXPECT_EQ(c.childHeight, 550);
  EXPECT_FALSE(s.grid.visible);
  EXPECT_EQ(s.grid.unit, 1);
  EXPECT_EQ(s.grid.pixelX, 100);
  EXPECT_DOUBLE_EQ(s.grid.cmX, 1.0);
  // The value is a pair of flags: 1 shows the ants, 2 shows the colour, so 3 means both are on.
  EXPECT_EQ(s.selectDisplay, 3u);
  EXPECT_TRUE(s.fitZoom);
  EXPECT_TRUE(s.multiThread);
  EXPECT_EQ(s.dragZoomType, 1);
  EXPECT_EQ(s.dragZoomDir, 0);
  // The product is cut to a whole number, not rounded: a UI scale of 1.25 gives 45, and one of 1.3
  // gives 46 from 46.8.
  EXPECT_EQ(s.LayerThumb(), static_cast<int>(36 * neet::UIMag()));
  EXPECT_EQ(c.jpegQuality, 80);
  EXPECT_FALSE(c.thumbSave);
  EXPECT_EQ(c.thumbFolderName, L"_thumb_");
  EXPECT_EQ(c.thumbWidth, 256);
  EXPECT_EQ(c.autoBackupFolderName, L"_backup_");
  EXPECT_EQ(c.layerNames[0], L"Undefined 1");
  EXPECT_EQ(c.layerNames[13], L"Undefined 14");
  for (bool hide : c.tabHide) EXPECT_TRUE(hide);
  EXPECT_EQ(c.tabletMode, 0);
  EXPECT_TRUE(c.naviHQ);
}

// The wide parameter takes negative numbers and full 32-bit patterns alike; the value is written
// in decimal, so 0x00123456 goes into the fixture as 1193046.
std::string Num(const char* key, long long v) {
  return std::string("<") + key + " type=\"num\" value=\"" + std::to_string(v) + "\"/>";
}
// The number is passed as text, so the fixture holds exactly the digits the case spells out.
std::string Real(const char* key, const char* v) {
  return std::string("<") + key + " type=\"real\" value=\"" + v + "\"/>";
}
std::string Bool(const char* key, bool v) {
  return std::string("<") + key + " type=\"bool\" value=\"" + (v ? "true" : "false") + "\"/>";
}
std::string Str(const char* key, const char* v) {
  return std::string("<") + key + " type=\"str\" value=\"" + v + "\"/>";
}

// Each case: a fixture and what must have been made of it.
TEST(MainConfig, OrderDependentRulesAndHostileValues) {
  struct Case {
    const char* name;
    std::string values;
    // A plain function pointer is enough because the checks capture nothing; all they need arrives
    // in the Loaded argument.
    void (*check)(const Loaded&);
  };
  const std::vector<Case> cases = {
      {"pixel spacings clamped, unit pixels", Num("GridPixelX", 3) + Num("GridPixelY", 2000),
       [](const Loaded& l) {
         // 3 is raised to the lower limit 5 and 2000 cut to the upper limit 1000. The unit turns
         // from its default 1 to 0 merely because pixel keys are present without a GridUnit.
         EXPECT_EQ(l.system.grid.pixelX, 5);
         EXPECT_EQ(l.system.grid.pixelY, 1000);
         EXPECT_EQ(l.system.grid.unit, 0);
       }},
      {"cm spacings clamped", Real("GridCmX", "0.05") + Real("GridCmY", "250.5"),
       [](const Loaded& l) {
         EXPECT_DOUBLE_EQ(l.system.grid.cmX, 0.1);
         EXPECT_DOUBLE_EQ(l.system.grid.cmY, 100.0);
       }},
      {"unit missing: a cm key read after a pixel key wins", Num("GridPixelX", 50) + Real("GridCmX", "2"),
       [](const Loaded& l) { EXPECT_EQ(l.system.grid.unit, 1); }},
      {"stored unit read last overrides", Num("GridPixelX", 50) + Real("GridCmX", "2") + Num("GridUnit", 0),
       [](const Loaded& l) { EXPECT_EQ(l.system.grid.unit, 0); }},
      {"a unit nothing draws is ignored", Num("GridPixelX", 50) + Num("GridUnit", 7),
       [](const Loaded& l) { EXPECT_EQ(l.system.grid.unit, 0); }},
      {"a negative unit is ignored too", Real("GridCmX", "2") + Num("GridUnit", -1),
       [](const Loaded& l) { EXPECT_EQ(l.system.grid.unit, 1); }},
      {"both selection displays off: ants", Bool("SelectAnts", false) + Bool("SelectColor", false),
       [](const Loaded& l) { EXPECT_EQ(l.system.selectDisplay, 1u); }},
      {"ants off alone: colour only", Bool("SelectAnts", false),
       [](const Loaded& l) { EXPECT_EQ(l.system.selectDisplay, 2u); }},
      {"alphas keep their low byte, colours become opaque",
       Num("SelectColorAlpha", 300) + Num("QuickMaskColor", 255) + Num("SelectColorValue", 0x00123456),
       [](const Loaded& l) {
         // 300 is 0x12C, and its low byte 0x2C is 44. For the two colours the top byte is forced
         // to 0xff: 255 is 0x000000ff and becomes 0xff0000ff.
         EXPECT_EQ(l.system.selectAlpha, 44);
         EXPECT_EQ(l.system.quickMaskColor.Value(), 0xff0000ffu);
         EXPECT_EQ(l.system.selectColor.Value(), 0xff123456u);
       }},
      {"tablet mode and drag zoom filtered", Num("TabletMode", 7) + Num("DragZoomType", 5) + Num("DragZoomDir", 2),
       [](const Loaded& l) {
         // Mode 7 ends at 1, while the next case takes -3 to 0. The drag zoom values 5 and 2 are
         // not among the accepted ones and leave the defaults 1 and 0; a direction of 2 is not
         // pulled to the nearer 1.
         EXPECT_EQ(l.config.tabletMode, 1);
         EXPECT_EQ(l.system.dragZoomType, 1);
         EXPECT_EQ(l.system.dragZoomDir, 0);
       }},
      {"negative tablet mode", Num("TabletMode", -3), [](const Loaded& l) { EXPECT_EQ(l.config.tabletMode, 0); }},
      {"a language outside the list follows the system", Num("LangIndex", 9),
       [](const Loaded& l) { EXPECT_EQ(l.config.langIndex, 0); }},
      {"a listed language is kept", Num("LangIndex", 3), [](const Loaded& l) { EXPECT_EQ(l.config.langIndex, 3); }},
      {"a str where a bool belongs is ignored", Str("GridShow", "true"),
       [](const Loaded& l) { EXPECT_FALSE(l.system.grid.visible); }},
      {"hostile sizes, steps and margins",
       Num("ThumbWidth", 0) + Num("ViewRotDeg", 0) + Num("GridZoom", 100000) + Num("ChildWidth", 5) +
           Num("ChildHeight", 1 << 30) + Num("FrameMarginX", -4) + Num("FrameMarginY", 99999),
       [](const Loaded& l) {
         // Two treatments meet here. Thumbnail width, grid zoom and margins are clamped to the
         // nearest limit, while a rotation step of 0 and the child sizes 5 and 1073741824 are
         // dropped for 30 and 550.
         EXPECT_EQ(l.config.thumbWidth, 1);
         EXPECT_EQ(l.system.viewRotDeg, 30);
         EXPECT_EQ(l.system.gridZoom, 256);
         EXPECT_EQ(l.config.childWidth, 550);
         EXPECT_EQ(l.config.childHeight, 550);
         EXPECT_EQ(l.system.frameMarginX, 0);
         EXPECT_EQ(l.system.frameMarginY, 100);
       }},
      {"window places beyond any screen", Num("ChildLeft", 1 << 30) + Num("ChildTop", -2147483647 - 1),
       [](const Loaded& l) {
         // The fixture's top is the smallest 32-bit int, written as a subtraction because
         // 2147483648 does not fit an int literal. Both places are replaced by 0, not clamped to
         // some edge.
         EXPECT_EQ(l.config.childLeft, 0);
         EXPECT_EQ(l.config.childTop, 0);
       }},
      {"a window place partly off the workspace is kept", Num("ChildLeft", -40) + Num("ChildTop", 1200),
       [](const Loaded& l) {
         EXPECT_EQ(l.config.childLeft, -40);
         EXPECT_EQ(l.config.childTop, 1200);
       }},
      {"oversized thumbnail and rotation beyond a turn", Num("ThumbWidth", 1 << 20) + Num("ViewRotDeg", 361),
       [](const Loaded& l) {
         // The width 1048576 is clamped to 2048, but 361 degrees is neither clamped to 360 nor
         // wrapped to 1: it falls back to 30.
         EXPECT_EQ(l.config.thumbWidth, 2048);
         EXPECT_EQ(l.system.viewRotDeg, 30);
       }},
      {"folder names that leave the document's folder", Str("ThumbFolderName", "..") + Str("AutoBackupFolderName", "a/b"),
       [](const Loaded& l) {
         // A name with a path separator or a parent reference is replaced as a whole; no part of
         // it, such as the "b" of "a/b", is kept.
         EXPECT_EQ(l.config.thumbFolderName, L"_thumb_");
         EXPECT_EQ(l.config.autoBackupFolderName, L"_backup_");
       }},
      {"plain folder names and texts kept", Str("ThumbFolderName", "thumbs") + Str("LayerName3", "Ink") + Str("RecentFont1", "Noto Serif"),
       [](const Loaded& l) {
         // The numbered keys count from 1 and the arrays from 0, so LayerName3 fills index 2 and
         // RecentFont1 index 0.
         EXPECT_EQ(l.config.thumbFolderName, L"thumbs");
         EXPECT_EQ(l.config.layerNames[2], L"Ink");
         EXPECT_EQ(l.config.recentFonts[0], L"Noto Serif");
       }},
  };
  for (const Case& c : cases) {
    // The checks are shared lambdas without a case name of their own, so the trace tells which
    // fixture a failure belongs to.
    SCOPED_TRACE(c.name);
    Loaded l;
    Load(ConfigXml(c.values), l);
    c.check(l);
  }
}

bool HaveXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// Returns the text xmllint prints for the expression, without its trailing newlines so that it
// compares with a bare literal. A failed start or an expression without a result gives an empty
// string. The shell command wraps both arguments in single quotes, so they must contain none.
std::string XPath(const std::string& path, const std::string& expression) {
  std::string out;
  FILE* p = popen(("xmllint --xpath '" + expression + "' '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(MainConfig, SaveWritesEveryKeyInOrderAndLoadsBackTheSame) {
  testing_support::TempDir dir;
  Loaded first;
  // No GridUnit is stored, so the unit derived from the pixel key has to survive through the saved
  // key. The blank in the path checks that attribute text comes back unchanged.
  Load(ConfigXml(Num("GridPixelX", 40) + Bool("SelectColor", false) + Str("LastOpenFile", "/tmp/a b.zri") +
                 Num("LangIndex", 2)),
       first);
  // SaveConfig only updates the document in memory; the file appears with the Save call below, so
  // the order matters.
  first.config.SaveConfig(&first.system);
  const std::string path = dir.file("config.xml");
  ASSERT_TRUE(first.config.config.Save(neet::utf8_to_unicode(path)));

  Loaded second;
  second.config.configPath = neet::utf8_to_unicode(path);
  ASSERT_TRUE(second.config.config.Open(second.config.configPath));
  // The thumbnail size is scaled once per start: compare with a fresh one.
  second.config.LoadConfig(&second.system);
  const CMangaSystem &a = first.system, &b = second.system;
  EXPECT_EQ(b.grid.pixelX, a.grid.pixelX);
  EXPECT_EQ(b.grid.unit, a.grid.unit);
  EXPECT_EQ(b.selectDisplay, a.selectDisplay);
  EXPECT_EQ(b.selectColor, a.selectColor);
  EXPECT_EQ(b.quickMaskColor, a.quickMaskColor);
  EXPECT_EQ(b.dragZoomType, a.dragZoomType);
  EXPECT_EQ(second.config.lastOpenFile, L"/tmp/a b.zri");
  EXPECT_EQ(second.config.langIndex, 2);
  EXPECT_EQ(second.config.layerNames, first.config.layerNames);
  EXPECT_EQ(second.config.tabHide, first.config.tabHide);
  // Saving the second load gives the same file byte for byte.
  second.config.SaveConfig(&second.system);
  const std::string again = dir.file("again.xml");
  ASSERT_TRUE(second.config.config.Save(neet::utf8_to_unicode(again)));
  std::ifstream f1(path), f2(again);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f1), {}), std::string(std::istreambuf_iterator<char>(f2), {}));

  // A first start's save: every key, in the fixed order.
  Loaded fresh;
  Load("", fresh);
  fresh.config.SaveConfig(&fresh.system);
  const std::string freshPath = dir.file("fresh.xml");
  ASSERT_TRUE(fresh.config.config.Save(neet::utf8_to_unicode(freshPath)));
  // The skip ends the test, so it stands after the round-trip checks, which need no outside tool
  // and still run.
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(XPath(freshPath, "count(/Config/MainWindow/*)"), "83");
  EXPECT_EQ(XPath(freshPath, "name(/Config/MainWindow/*[1])"), "ChildLeft");
  // XPath positions count from 1. These samples at the start, middle and end, together with the
  // total, notice a key that was added, lost or moved.
  EXPECT_EQ(XPath(freshPath, "name(/Config/MainWindow/*[8])"), "GridUnit");
  EXPECT_EQ(XPath(freshPath, "name(/Config/MainWindow/*[47])"), "LastSaveFile");
  EXPECT_EQ(XPath(freshPath, "name(/Config/MainWindow/*[83])"), "RecentFont10");
  // Colours are stored as signed 32-bit decimals: 0xff0000ff is 4278190335, and less 4294967296
  // that is -16776961. In the same way 0xffff0000 becomes -65536.
  EXPECT_EQ(XPath(freshPath, "string(/Config/MainWindow/SelectColorValue/@value)"), "-16776961");
  EXPECT_EQ(XPath(freshPath, "string(/Config/MainWindow/QuickMaskColor/@value)"), "-65536");
}

// The key "__" fills slot 0 and A to E fill slots 1 to 5. B has the wrong type and C and E are
// absent, so these three show their own letter while their neighbours keep the stored names.
TEST(MainConfig, PaletteNamesFallBackOneByOne) {
  testing_support::TempDir dir;
  const std::string path = dir.file("label.xml");
  std::ofstream(path) << "<Config><Palette><__ type=\"str\" value=\"Skin\"/><A type=\"str\" value=\"Sky\"/>"
                         "<B type=\"num\" value=\"3\"/><D type=\"str\" value=\"Hair\"/></Palette></Config>";
  CMainConfig c;
  ASSERT_TRUE(c.label.Open(neet::utf8_to_unicode(path)));
  c.LoadConfigLabel();
  EXPECT_EQ(c.paletteNames, (std::array<std::wstring, 6>{L"Skin", L"Sky", L"B", L"C", L"Hair", L"E"}));
}

}  // namespace
