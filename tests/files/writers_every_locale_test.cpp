// The program's files written under one locale and read under another:
// artists' machines run German, French, Russian, Turkish, Brazilian,
// Japanese (also EUC-JP) and Chinese (GB18030) locales, and a file moves
// between them. Every writer writes the same bytes as under "C" (decimal
// points, never commas), and every reader reads them back whole.
#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/config_file.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/brush_size_file.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_writer.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process_locale.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::ProcessLocale;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::W;

// Writers' locales, each file then read under the next one.
const char* const kLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8",  "pt_BR.UTF-8",
                                "ja_JP.UTF-8", "ja_JP.eucJP", "zh_CN.GB18030", "zh_TW.UTF-8", "C"};

// The locales of this machine among them: the writer's and the reader's.
std::vector<std::pair<const char*, const char*>> LocalePairs() {
  // The list keeps the order of kLocales. "C" exists on every system, so it holds at least one
  // name; a machine with nothing else gives the single pair C to C.
  std::vector<const char*> installed;
  for (const char* name : kLocales)
    if (ProcessLocale(LC_ALL, name).Installed()) installed.push_back(name);
  std::vector<std::pair<const char*, const char*>> pairs;
  // The names form a ring, so each one writes once and reads once. With German, French and C
  // installed the pairs are German to French, French to C and C to German; the modulo brings the
  // last back to the first.
  for (size_t i = 0; i < installed.size(); ++i)
    pairs.emplace_back(installed[i], installed[(i + 1) % installed.size()]);
  return pairs;
}

// The reference store and each writer's store are filled here with the same values, so their files
// can be compared byte for byte. The reals cover a plain fraction, more digits than the file
// keeps, and a negative exponent.
void FillSettings(CConfigFile& store) {
  ConfigSetReal(store, "NewWindow", "Width", 18.2);
  ConfigSetReal(store, "NewWindow", "Ratio", 0.123456789);
  ConfigSetReal(store, "NewWindow", "Tiny", -1.5e-7);
  ConfigSetNum(store, "NewWindow", "Dpi", 1200);
  // Turkish and Japanese letters in one path, with spaces, show that text does not pass through
  // the locale's own character set.
  ConfigSetStrW(store, "Config", "MRUFiles0", L"/home/ayşe/Çizim İş/ページ 1.zrp");
}

TEST(WritersEveryLocale, SettingsWriteTheSameBytesAndReadBack) {
  const auto pairs = LocalePairs();
  // Fewer than two pairs means one locale that would read its own files, which proves nothing
  // about moving them.
  if (pairs.size() < 2) GTEST_SKIP() << "no locales beside C";
  TempDir dir;
  std::vector<uint8_t> asInC;
  {
    // The reference bytes are made once, in a block of their own, so this locale guard ends before
    // the loop sets others.
    ProcessLocale c(LC_ALL, "C");
    CConfigFile store;
    FillSettings(store);
    ASSERT_TRUE(store.Save(W(dir.file("c.xml"))));
    asInC = ReadFileBytes(dir.file("c.xml"));
  }
  for (const auto& [writer, reader] : pairs) {
    SCOPED_TRACE(std::string(writer) + " -> " + reader);
    const std::string path = dir.file("config.xml");
    {
      // The writer's guard ends with this block, before the reader's is made; the two locales
      // never overlap.
      ProcessLocale locale(LC_ALL, writer);
      CConfigFile store;
      FillSettings(store);
      ASSERT_TRUE(store.Save(W(path)));
    }
    // Checked before the file is read: a reader that accepts "18,2" would otherwise hide a writer
    // that produced it.
    EXPECT_EQ(ReadFileBytes(path), asInC);
    ProcessLocale locale(LC_ALL, reader);
    CConfigFile back;
    ASSERT_TRUE(back.Open(W(path)));
    // The starting zeros differ from the expected values, so a read that leaves its output
    // untouched fails below.
    double width = 0, ratio = 0, tiny = 0;
    int32_t dpi = 0;
    std::wstring file;
    EXPECT_TRUE(ConfigGetReal(back, "NewWindow", "Width", width));
    EXPECT_TRUE(ConfigGetReal(back, "NewWindow", "Ratio", ratio));
    EXPECT_TRUE(ConfigGetReal(back, "NewWindow", "Tiny", tiny));
    EXPECT_TRUE(ConfigGetNum(back, "NewWindow", "Dpi", dpi));
    EXPECT_TRUE(ConfigGetStrW(back, "Config", "MRUFiles0", file));
    // Exact comparison works because the file's text and the literal here are the same decimal
    // number and so parse to the same double.
    EXPECT_EQ(width, 18.2);
    // Reals are kept to six significant digits: 0.123456789 comes back as 0.123457.
    EXPECT_EQ(ratio, 0.123457);
    EXPECT_EQ(tiny, -1.5e-7);
    EXPECT_EQ(dpi, 1200);
    EXPECT_EQ(file, L"/home/ayşe/Çizim İş/ページ 1.zrp");
  }
}

TEST(WritersEveryLocale, BrushSizesWriteTheSameBytesAndReadBack) {
  const auto pairs = LocalePairs();
  if (pairs.size() < 2) GTEST_SKIP() << "no locales beside C";
  // These fractions are exact in binary and short in decimal, so they can be compared without a
  // tolerance. 1234.5 also has a thousands place, where a locale's digit grouping would show.
  const std::vector<double> sizes = {1.5, 2.25, 12.0, 1234.5};
  TempDir dir;
  std::vector<uint8_t> asInC;
  {
    ProcessLocale c(LC_ALL, "C");
    ASSERT_TRUE(SaveBrushSize(W(dir.file("c.xml")), sizes));
    asInC = ReadFileBytes(dir.file("c.xml"));
  }
  for (const auto& [writer, reader] : pairs) {
    SCOPED_TRACE(std::string(writer) + " -> " + reader);
    const std::string path = dir.file("brushsize.xml");
    {
      ProcessLocale locale(LC_ALL, writer);
      ASSERT_TRUE(SaveBrushSize(W(path), sizes));
    }
    EXPECT_EQ(ReadFileBytes(path), asInC);
    ProcessLocale locale(LC_ALL, reader);
    std::vector<double> back;
    ASSERT_TRUE(OpenBrushSize(W(path), back));
    // Comparing the whole vectors checks the number and order of the sizes as well as their
    // values.
    EXPECT_EQ(back, sizes);
  }
}

// The layered document (positions, angles, guide sizes in its XML; layer
// names in UTF-8) and the PSD file (layer names in the legacy code page and
// in UTF-16).
TEST(WritersEveryLocale, DocumentsReadBackWithTheirNumbersAndNames) {
  const auto pairs = LocalePairs();
  if (pairs.size() < 2) GTEST_SKIP() << "no locales beside C";
  for (const auto& [writer, reader] : pairs) {
    SCOPED_TRACE(std::string(writer) + " -> " + reader);
    // A folder for each pair, so that no page or companion of an earlier round can be opened by
    // mistake.
    TempDir dir;
    const std::wstring zri = W(dir.file("page.zri"));
    const std::wstring psd = W(dir.file("page.psd"));
    // Declared outside the writer's block because the layers read back are compared with it under
    // the reader's locale.
    CMangaEngine doc(nullptr, nullptr);
    {
      ProcessLocale locale(LC_ALL, writer);
      testing_zri::BuildRichDocument(doc);
      // Dotless i, s with cedilla and Japanese in one name, which is looked for in both files
      // below.
      doc.LayerAt(1)->SetName(L"Işık ページ");
      ASSERT_TRUE(SaveZRIProject(&doc, zri, true, nullptr));
      ASSERT_TRUE(SavePSD(psd, &doc, nullptr, nullptr, nullptr, nullptr));
    }
    ProcessLocale locale(LC_ALL, reader);
    CMangaEngine back(nullptr, nullptr);
    CZRIOpenInfo info;
    const std::wstring companion = W(dir.file("page.zribin"));
    // The companion is given as a range, here from 0 to its full size.
    ASSERT_TRUE(OpenZRIProject(&back, zri, companion, 0, int64_t(GetFileSize(companion)), nullptr, &info, nullptr));
    ASSERT_EQ(back.LayerNum(), doc.LayerNum());
    for (int i = 0; i < doc.LayerNum(); ++i) testing_zri::ExpectSameLayer(*doc.LayerAt(i), *back.LayerAt(i), i);
    EXPECT_EQ(back.Dpi(), 350);
    ASSERT_EQ(back.Snaps().size(), 4u);
    // 0.25 and 1.5 are exact in binary and are compared exactly; 18.2 is not, and gets the few
    // units in the last place that EXPECT_DOUBLE_EQ allows.
    EXPECT_EQ(back.Snaps()[0].angle, 0.25);
    EXPECT_EQ(back.Snaps()[1].curve[0].x, 1.5);
    EXPECT_DOUBLE_EQ(back.ComicGuide().outerWidth, 18.2);
    EXPECT_DOUBLE_EQ(back.ComicGuide().nuritashi, 0.5);
    const auto& materials = back.LayerAt(0)->Materials().Materials();
    // Stops here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(materials.count(), 3);
    EXPECT_DOUBLE_EQ(materials[0]->rot, 0.123457);
    EXPECT_EQ(materials[1]->x1, 50.5);

    CMangaEngine fromPsd(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(psd, &fromPsd, false, false, nullptr));
    std::vector<std::wstring> names;
    // The names are collected and searched, so the check does not depend on where the PSD reader
    // puts each layer.
    for (int i = 0; i < fromPsd.LayerNum(); ++i) names.push_back(fromPsd.LayerAt(i)->Name());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Colour \u8272"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Işık ページ"), names.end());
  }
}

}  // namespace
}  // namespace neet
