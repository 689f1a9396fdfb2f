/*
 * Checks the engine and window message tables against the functions that look texts up in the
 * current language. The tests walk the rows of each table, switch the language with SetSLocale and
 * compare the looked-up text with the stored one. The language and the three fill-in parameters
 * live outside the fixture and outlast a test, so TearDown resets both. Some tests first make each
 * parameter equal to its own marker; the later ones set real values and check the filling itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

using neet::TMessageRow;
using neet::TMessageTable;

// TearDown gives back the language found at the start, but sets the parameters to empty texts
// whatever they held before.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { savedLocale_ = neet::SLocale(); }
  void TearDown() override {
    neet::SetSLocale(savedLocale_);
    for (int i = 0; i < 3; ++i) neet::SParam(i, L"");
  }
  // Parameters equal to their own markers make the filling-in a no-op, so
  // that looked-up texts compare with the rows as stored.
  static void KeepMarkers() {
    neet::SParam(0, L"%0");
    neet::SParam(1, L"%1");
    neet::SParam(2, L"%2");
  }

 private:
  int savedLocale_ = 0;
};

// The engine table comes first, then the window tables in their own order, so the 36 expected
// below means one plus 35.
std::vector<const TMessageTable*> AllTables() {
  std::vector<const TMessageTable*> tables{&neet::kEngineMessageTable};
  for (const TMessageTable* table : neet::WindowMessageTables()) tables.push_back(table);
  return tables;
}

// Returns a pointer into the table's own rows, or null when no row has the id; the test of missing
// numbers picks its ids by that null.
const TMessageRow* FindRow(const TMessageTable& table, int id) {
  for (const TMessageRow& row : table.rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

TEST_F(MessagesTest, EveryTableHasATextForEachOfItsNumbersInEveryLanguage) {
  KeepMarkers();
  const auto tables = AllTables();
  EXPECT_EQ(tables.size(), 36u);
  // A later test runs the engine ids from 0 up to this constant, so the row count has to agree
  // with it.
  EXPECT_EQ(neet::kEngineMessageTable.rows.size(), static_cast<size_t>(neet::kMangaStringCount));
  std::set<std::string> names;
  for (const TMessageTable* table : tables) {
    SCOPED_TRACE(table->name);
    EXPECT_TRUE(names.insert(table->name).second) << "table listed twice";
    ASSERT_FALSE(table->rows.empty());
    // Starting at -1 lets a first id of 0 pass the strict comparison.
    int previous = -1;
    for (const TMessageRow& row : table->rows) {
      SCOPED_TRACE(row.id);
      EXPECT_GT(row.id, previous) << "ids must be unique, ascending, non-negative";
      previous = row.id;
      for (int language = 0; language < neet::kMessageLanguageCount; ++language) {
        const wchar_t* text = row.text[static_cast<size_t>(language)];
        // Stops the test here, because building a std::wstring from a null pointer on the next
        // line would be undefined.
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::wstring(text), L"");
        neet::SetSLocale(language);
        EXPECT_EQ(table->lookup(row.id), text) << "language " << language;
      }
      if (row.everyLanguage) {
        // One side is made a std::wstring so that characters are compared, not pointers. Two
        // comparisons are enough to tie three texts together.
        EXPECT_EQ(std::wstring(row.text[0]), row.text[1]);
        EXPECT_EQ(std::wstring(row.text[1]), row.text[2]);
      }
    }
  }
}

TEST_F(MessagesTest, NumbersWithoutATextGiveTheEmptyString) {
  KeepMarkers();
  for (const TMessageTable* table : AllTables()) {
    SCOPED_TRACE(table->name);
    std::vector<int> ids{INT_MIN, INT_MAX};
    // The rows ascend, so the last one has the highest id. With a last id of 5 this tries -2 to 7,
    // including gaps between rows.
    for (int id = -2; id <= table->rows.back().id + 2; ++id) ids.push_back(id);
    for (int language = 0; language < neet::kMessageLanguageCount; ++language) {
      neet::SetSLocale(language);
      for (int id : ids) {
        if (FindRow(*table, id) == nullptr) {
          EXPECT_EQ(table->lookup(id), L"") << "id " << id;
        }
      }
    }
  }
}

TEST_F(MessagesTest, WindowTablesHaveNoTextOutsideTheTableLanguages) {
  // 3 is one past the text indices 0 to 2, and -1 is one before them.
  for (int language : {3, -1, 100}) {
    neet::SetSLocale(language);
    for (const TMessageTable* table : neet::WindowMessageTables()) {
      SCOPED_TRACE(table->name);
      for (const TMessageRow& row : table->rows) {
        EXPECT_EQ(table->lookup(row.id), row.everyLanguage ? row.text[0] : L"")
            << "id " << row.id << ", language " << language;
      }
    }
  }
  // The scene-object names are the one set of texts that every language has.
  neet::SetSLocale(3);
  for (int id = 12; id <= 17; ++id) EXPECT_NE(Object3DStr(id), L"") << id;
  EXPECT_EQ(Object3DStr(13), L"Box");
  EXPECT_EQ(Object3DStr(11), L"");
}

TEST_F(MessagesTest, EngineMessagesOutsideTheTranslatedLanguagesAreJapanese) {
  KeepMarkers();
  for (int id = 0; id < neet::kMangaStringCount; ++id) {
    neet::SetSLocale(neet::ML_ENGLISH);
    EXPECT_EQ(neet::S(id), neet::S_EN(id));
    neet::SetSLocale(neet::ML_CHINESE);
    EXPECT_EQ(neet::S(id), neet::S_CH(id));
    // Language 0 shares its expectation with 3 and -1: unknown languages fall back to it.
    for (int language : {0, 3, -1}) {
      neet::SetSLocale(language);
      EXPECT_EQ(neet::S(id), neet::S_JPN(id)) << "id " << id << ", language " << language;
    }
  }
}

TEST_F(MessagesTest, EngineParametersFillTheMarkers) {
  neet::SParam(0, L"Ink");
  const struct {
    int language;
    // The marker stands at the front in languages 0 and 2 but at the end in 1, so its place comes
    // from the text.
    const wchar_t* copyName;
  } kCopies[] = {{0, L"Inkのコピー"}, {1, L"Copy of Ink"}, {2, L"Ink 副本"}};
  for (const auto& c : kCopies) {
    neet::SetSLocale(c.language);
    EXPECT_EQ(neet::S(4), c.copyName);
  }
  // The raw texts keep their markers.
  EXPECT_EQ(neet::S_EN(4), L"Copy of %0");

  // Parameters persist until set again; an index outside 0-2 is ignored.
  neet::SetSLocale(neet::ML_ENGLISH);
  neet::SParam(0, L"12");
  neet::SParam(3, L"x");
  neet::SParam(-1, L"x");
  EXPECT_EQ(neet::S(96), L"Remaining 12 seconds");
  // Asked a second time to show that a lookup does not use the parameter up.
  EXPECT_EQ(neet::S(96), L"Remaining 12 seconds");

  // Markers are filled one after another in the same text: "%0" with the value "%1" becomes "%1",
  // and the next step turns that into "B".
  const struct {
    const wchar_t* params[3];
    const wchar_t* text;
    const wchar_t* filled;
  } kCases[] = {
      {{L"A", L"B", L"C"}, L"%0 and %0", L"A and %0"},  // only the first of each marker
      {{L"%1", L"B", L"C"}, L"%0", L"B"},               // a value's marker is filled next
      {{L"A", L"B", L"C"}, L"%2%1%0", L"CBA"},
      {{L"A", L"", L"C"}, L"[%1]", L"[]"},
      {{L"A", L"B", L"C"}, L"no markers", L"no markers"},
  };
  for (const auto& c : kCases) {
    for (int i = 0; i < 3; ++i) neet::SParam(i, c.params[i]);
    // SReplace changes its argument in place, so it works on a copy.
    std::wstring text = c.text;
    neet::SReplace(text);
    EXPECT_EQ(text, c.filled) << "text " << testing::PrintToString(std::wstring(c.text));
  }
}

TEST_F(MessagesTest, OnlyTheDeletePagesTableFillsInItsMarkers) {
  neet::SetSLocale(neet::ML_ENGLISH);
  neet::SParam(0, L"3");
  neet::SParam(1, L"8");
  EXPECT_EQ(ProjectDeleteStr(1), L"Delete Pages (From p.3 to p.8)");
  // Parameter 0 holds "3" here, yet the layer text keeps its %0.
  EXPECT_EQ(LayerStr(0), L"Convert %0 to 1bpp layer?");
}

}  // namespace
