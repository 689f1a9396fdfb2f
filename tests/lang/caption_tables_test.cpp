// The tables as data, and the mechanism's rules on small stand-in windows.
#include "tests/lang/caption_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "app/lang/caption_apply.h"
#include "app/lang/caption_table.h"
#include "platform/qt/caption.h"
#include "tests/support/language_scope.h"

namespace {

using lang::CaptionProp;
using lang::CaptionRow;
using lang::WindowCaptions;

// Walks every table once and uses the bool that set::insert returns to spot repeats: a second
// table for the same translator makes it false and fails here. The Translators lookup goes the
// other way and catches a table whose translator name is not registered in the fixture.
TEST(CaptionTables, EveryRowHasBothTextsAndEveryTableItsTranslator) {
  std::set<std::string> seen;
  for (const WindowCaptions& table : lang::CaptionTables()) {
    EXPECT_TRUE(seen.insert(table.translator).second) << table.translator << " twice";
    EXPECT_TRUE(caption_test::Translators().count(table.translator)) << table.translator;
    // Made anew for each table, so two windows may both have a component of the same name. The key
    // pairs name and property: one check box may have a Caption row and a Hint row, but not two
    // Caption rows.
    std::set<std::pair<std::string, int>> components;
    for (size_t i = 0; i < table.count; ++i) {
      const CaptionRow& row = table.rows[i];
      EXPECT_GT(std::strlen(row.component), 0u) << table.translator;
      // Only languages 1 (English) and 2 (Chinese) must have a text in each row. Language 0 is
      // Japanese, the language of the layouts, and a row may go without a text for it.
      EXPECT_GT(std::strlen(lang::RowText(row, 1)), 0u) << table.translator << " " << row.component;
      EXPECT_GT(std::strlen(lang::RowText(row, 2)), 0u) << table.translator << " " << row.component;
      // A component set twice for the same property would mean a wrong name.
      EXPECT_TRUE(components.insert({row.component, int(row.prop)}).second)
          << table.translator << " " << row.component;
    }
  }
}

// Pins the size of eleven tables, so adding or dropping a row in one of them means changing its
// number here too. Tables missing from the map are not counted.
TEST(CaptionTables, RowCountsAndTextsAsTheTranslatorsGaveThem) {
  const std::map<std::string, size_t> counts = {
      {"TranslateMainMenu", 182}, {"TranslateColor", 1},   {"TranslatePalette", 1},       {"TranslateTool", 1},
      {"TranslateNavi", 8},       {"TranslateControl", 52}, {"TranslateBrush", 33},       {"TranslateBrushControl", 1},
      {"TranslateLayer", 54},     {"TranslateObject", 32},  {"TranslateProject", 31}};
  for (const auto& [translator, count] : counts) {
    const WindowCaptions* table = lang::FindCaptions(translator.c_str());
    // ASSERT rather than EXPECT, because the next line dereferences the pointer. A missing table
    // therefore ends the whole test, text checks included.
    ASSERT_NE(table, nullptr) << translator;
    EXPECT_EQ(table->count, count) << translator;
  }
  auto text = [](const char* translator, const char* component, int language) {
    const WindowCaptions* table = lang::FindCaptions(translator);
    for (size_t i = 0; i < table->count; ++i)
      if (std::strcmp(table->rows[i].component, component) == 0)
        return std::string(lang::RowText(table->rows[i], language));
    return std::string("<none>");
  };
  // The quirks stay: misspellings, the trailing blank, English in the
  // Chinese column.
  EXPECT_EQ(text("TranslatePalette", "FormPalette", 1), "Palatte");
  EXPECT_EQ(text("TranslateBrush", "BrushSmallItem", 1), "Samll Size");
  EXPECT_EQ(text("TranslateMainMenu", "FileTabletInitItem", 2), "初始化数位板(&I) ");
  EXPECT_EQ(text("TranslateProject", "PageInsertItem", 2), "&Insert...");
  EXPECT_EQ(text("TranslateLayer", "ConvertHalftoneItem", 2), "应用网点(&H)....");
  EXPECT_EQ(text("TranslateMainMenu", "SnapShapeCmItem", 2), "cm");
  // Items the layout already holds in English have no row.
  EXPECT_EQ(text("TranslateMainMenu", "HelpItem", 1), "<none>");
  EXPECT_EQ(text("TranslateMainMenu", "HelpLangItem", 1), "<none>");
  // The anti-aliasing check boxes follow AAStr.
  EXPECT_EQ(text("TranslateControl", "CheckBoxBrushAA", 1), "Anti-aliasing");
  EXPECT_EQ(text("TranslateControl", "CheckBoxWandAA", 2), "消除锯齿");
  {
    // AAStr takes no language argument and follows the current one, so the test switches it with a
    // scope. The inner block ends the Chinese scope before the English one begins.
    neet::LanguageScope chinese(2);
    EXPECT_EQ(lang::AAStr(), QStringLiteral("消除锯齿"));
  }
  neet::LanguageScope english(1);
  EXPECT_EQ(lang::AAStr(), QStringLiteral("Anti-aliasing"));
}

// A stand-in window with one component of each kind.
class StandIn : public ::testing::Test {
 protected:
  // Each start value differs from what the rows will set, so a row that does nothing shows up in
  // the tests. The widgets are children of window, which deletes them; the raw pointers own
  // nothing.
  StandIn() {
    window.setObjectName(QStringLiteral("TFormStandIn"));
    combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("ComboBoxType"));
    combo->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    // Not 0, because a filled combo box selects its first entry by itself: a refill that lost the
    // choice would otherwise go unnoticed.
    combo->setCurrentIndex(1);
    label = new QLabel(QStringLiteral("右"), &window);
    label->setObjectName(QStringLiteral("LabelRight"));
    label->setAlignment(Qt::AlignRight);
    // The right edge is at 100 + 40 - 1 = 139, the value a right-aligned label must keep when its
    // text grows.
    label->setGeometry(100, 10, 40, 20);
    check = new QCheckBox(QStringLiteral("短"), &window);
    check->setObjectName(QStringLiteral("CheckBoxShort"));
    check->setGeometry(10, 40, 30, 20);
    list = new QTreeWidget(&window);
    list->setObjectName(QStringLiteral("ListView"));
    // Three columns against the two in the table's row, so the test can tell that the surplus one
    // is removed.
    list->setHeaderLabels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu(QStringLiteral("ファイル(&F)"));
    menu->setObjectName(QStringLiteral("FileItem"));
    menu->menuAction()->setObjectName(QStringLiteral("FileItem"));
    // A window inside the window (a tool window parented to the main one):
    // its components are not this window's.
    inner = new QWidget(&window, Qt::Tool);
    auto* innerLabel = new QLabel(QStringLiteral("内"), inner);
    innerLabel->setObjectName(QStringLiteral("LabelInner"));
  }

  QWidget window;
  QComboBox* combo;
  QLabel* label;
  QCheckBox* check;
  QTreeWidget* list;
  QWidget* inner;
};

// Items and Columns rows hold a whole list in one string, split at the line breaks:
// "One\nTwo\nThree" fills three entries. CheckBoxShort appears twice, which is allowed because the
// properties differ.
const CaptionRow kStandInRows[] = {
    {"FormStandIn", "", CaptionProp::Caption, "Stand-in", "替身"},
    {"ComboBoxType", "", CaptionProp::Items, "One\nTwo\nThree", "一\n二\n三"},
    {"LabelRight", "", CaptionProp::Caption, "Much longer text", "很长很长的文字"},
    {"CheckBoxShort", "", CaptionProp::Caption, "A much longer caption", "很长很长的标题"},
    {"ListView", "", CaptionProp::Columns, "Action\nKey", "动作\n按键"},
    {"FileItem", "", CaptionProp::Caption, "&File", "文件(&F)"},
    {"CheckBoxShort", "", CaptionProp::Hint, "Hint", "提示"},
};
const WindowCaptions kStandIn = {"TranslateStandIn", "FormStandIn", kStandInRows, std::size(kStandInRows)};

TEST_F(StandIn, EachPropertyLandsAndListsKeepTheirChoiceWithoutAHandler) {
  // Attached after the fixture has chosen entry 1, so the spy counts only signals sent while the
  // captions are applied.
  QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
  const int right = label->geometry().right();
  // An empty result means that every row found its component.
  EXPECT_TRUE(lang::ApplyCaptions(&window, kStandIn, 1).isEmpty());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Stand-in"));
  EXPECT_EQ(combo->itemText(0), QStringLiteral("One"));
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1) << "the window's choice stays";
  EXPECT_EQ(changed.count(), 0) << "no change handler runs";
  // Auto-size: the label grows leftwards, keeping its right edge.
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_EQ(label->geometry().right(), right);
  EXPECT_GE(check->width(), check->sizeHint().width());
  EXPECT_EQ(list->columnCount(), 2) << "exactly the given columns";
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Key"));
  EXPECT_EQ(window.findChild<QMenu*>(QStringLiteral("FileItem"))->title(), QStringLiteral("&File"));
  EXPECT_EQ(check->toolTip(), QStringLiteral("Hint"));
}

// Three ways for a row to fail: no such name, a name inside another window, and a property the
// component's kind lacks. A failing row does not stop the rest, and the names come back in row
// order.
TEST_F(StandIn, UnknownNamesAndOtherWindowsComponentsAreReported) {
  const CaptionRow rows[] = {
      {"LabelMissing", "", CaptionProp::Caption, "x", "x"},
      {"LabelInner", "", CaptionProp::Caption, "x", "x"},
      {"ComboBoxType", "", CaptionProp::Columns, "x", "x"},  // a drop-down has no columns
  };
  const WindowCaptions table = {"TranslateStandIn", "FormStandIn", rows, std::size(rows)};
  const QStringList unresolved = lang::ApplyCaptions(&window, table, 2);
  EXPECT_EQ(unresolved, (QStringList{"LabelMissing", "LabelInner", "ComboBoxType"}));
  EXPECT_EQ(inner->findChild<QLabel*>()->text(), QStringLiteral("内"));
  // Language 0 sets only the rows that carry a Japanese text.
  EXPECT_TRUE(lang::ApplyCaptions(&window, kStandIn, 0).isEmpty());
  // The fixture gives the window no title, so an empty one shows that its row was skipped. Such a
  // skipped row is not reported as unresolved either.
  EXPECT_EQ(window.windowTitle(), QString());
  EXPECT_EQ(lang::ApplyCaptions(nullptr, kStandIn, 1), QStringList()) << "a window not built is skipped";
}

// No layout manager is involved, so the panel and window widen only if ApplyCaptions does it. The
// box starts at x 100 in a 185-pixel panel, leaving 85 pixels: a caption needing 120 would end at
// 220, and both must then be at least that wide.
TEST(CaptionApply, AGrownControlWidensItsPanelAndTheWindow) {
  QWidget window;
  window.setObjectName(QStringLiteral("TFormGrow"));
  window.resize(185, 100);
  auto* panel = new QWidget(&window);
  panel->setGeometry(0, 0, 185, 50);
  auto* box = new QCheckBox(QStringLiteral("短"), panel);
  box->setObjectName(QStringLiteral("CheckBoxRight"));
  box->setGeometry(100, 4, 40, 18);
  const CaptionRow rows[] = {{"CheckBoxRight", "", CaptionProp::Caption, "A rather long caption", "很长很长很长的标题"}};
  const WindowCaptions table = {"TranslateGrow", "FormGrow", rows, std::size(rows)};
  EXPECT_TRUE(lang::ApplyCaptions(&window, table, 1).isEmpty());
  // QRect::right() is left + width - 1, so the 1 is added back to compare an edge with a width.
  EXPECT_GE(panel->width(), box->geometry().right() + 1);
  EXPECT_GE(window.width(), panel->geometry().right() + 1);
}

TEST(SetCaption, LabelsSizeToTheirTextFromTheirAnchor) {
  QWidget parent;
  auto* left = new QLabel(QStringLiteral("a"), &parent);
  left->setGeometry(10, 0, 200, 20);
  auto* centre = new QLabel(QStringLiteral("a"), &parent);
  centre->setAlignment(Qt::AlignHCenter);
  centre->setGeometry(100, 30, 100, 20);
  platform::SetCaption(left, QStringLiteral("Opacity"));
  platform::SetCaption(centre, QStringLiteral("Opacity"));
  EXPECT_EQ(left->x(), 10);
  EXPECT_EQ(left->width(), left->sizeHint().width()) << "auto-size also shrinks";
  // The label spans 100 to 199, and integer division puts its centre at 149. The tolerance of 1
  // absorbs this rounding, which shifts with odd and even widths.
  EXPECT_NEAR(centre->geometry().center().x(), 150, 1);
  QWidget plain;
  // A bare QWidget is not a kind SetCaption handles, and the false result tells the caller so.
  EXPECT_FALSE(platform::SetCaption(&plain, QStringLiteral("x")));
}

}  // namespace
