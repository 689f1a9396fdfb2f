// The brush palette's "Brush" menu as the user meets it: every command in
// its place, the size steps reachable from it, its captions in English and
// Chinese.
#include <QAction>
#include <map>
#include <string>
#include <utility>
#include <QRegularExpression>
#include <QWidget>

#include "app/lang/translators.h"
#include "platform/qt/action_list.h"
#include "app/registry/window_registry.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"
#include "tests/support/language_scope.h"

namespace {

using namespace form_brush_testing;

// Checks the brush palette's menus by reading the captions of their actions and triggering them
// directly, without opening a menu on screen. The tests on the shared form call Create first and
// then read the menus; those about language switch it with a scope and call TranslateBrush before
// reading again. The last test builds a second window under a frame holding an action list, so
// that its items can be checked against that list's actions and keys.
class FormBrushMenusTest : public FormBrushTest {
 protected:
  FormBrushMenusTest() { FormBrush = &form; }
  // Runs before the base fixture's members are destroyed, so the global never points at a dead
  // form.
  ~FormBrushMenusTest() override { FormBrush = nullptr; }
  // The menu's items in order, "-" for a separator.
  QStringList Items() const {
    QStringList out;
    for (QAction* a : form.BrushMenu()->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
  // Looks the item up by object name, which no translation changes; the result is null when there
  // is none.
  QAction* Item(const char* name) const { return form.BrushMenu()->findChild<QAction*>(QString::fromLatin1(name)); }
};

TEST_F(FormBrushMenusTest, BrushMenuHoldsEveryCommandInItsPlaceInBothLanguages) {
  Create();
  {
    neet::LanguageScope english(1);
    TranslateBrush();
    EXPECT_EQ(Items(), QStringList({"Add...", "Add (Bitmap Brush)...", "Add (Script)...", "-", "Add Group...", "-",
                                    "Duplicate", "Delete...", "-", "Prev Brush", "Next Brush", "-", "Large Size",
                                    "Samll Size", "Diameter List...", "-", "Property..."}));
  }
  neet::LanguageScope chinese(2);
  TranslateBrush();
  const QStringList items = Items();
  // Positions count the separators, so 12 follows eight commands and four "-". A missing caption
  // gives -1 and fails too.
  EXPECT_EQ(items.indexOf(QStringLiteral("增加直径")), 12);
  EXPECT_EQ(items.indexOf(QStringLiteral("减小直径")), 13);
}

// The group pop-up menu and the page's "View" menu speak the interface's
// language: the window's own (Japanese) captions, then the translation.
TEST_F(FormBrushMenusTest, GroupAndViewMenusFollowTheLanguage) {
  // Reads the captions afresh at each call, so the second call sees the translated ones.
  const auto texts = [this] {
    QStringList out;
    for (QAction* a : form.PopupMenuBrush()->actions())
      if (!a->isSeparator()) out << a->text();
    out << form.ViewBrushPreviewItem()->text();
    return out;
  };
  neet::LanguageScope japanese(0);
  Create();
  for (const QString& text : texts()) EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]"))) << text.toStdString();
  neet::LanguageScope english(1);
  TranslateBrush();
  EXPECT_EQ(texts(), QStringList({"Rename Group...", "Delete Group", "Move Group Upper", "Move Group Lower",
                                  "Show Preview"}));
}

TEST_F(FormBrushMenusTest, SizeItemsStepTheCurrentBrushThroughTheCandidates) {
  Create();
  ASSERT_NE(Item("BrushLargeItem"), nullptr);
  ASSERT_NE(Item("BrushSmallItem"), nullptr);
  neet::CBrushInfo& brush = *form.CurrentBrush();
  // 13 lies between two candidates and goes to the nearest one on either side, 15 or 12; 2000 is
  // the upper end and stays.
  struct Case {
    const char* item;
    double from, to;
  } cases[] = {{"BrushLargeItem", 13, 15}, {"BrushLargeItem", 15, 20}, {"BrushSmallItem", 13, 12},
               {"BrushSmallItem", 15, 12}, {"BrushLargeItem", 2000, 2000}};
  for (const Case& c : cases) {
    // Each case sets its own start, so no case depends on the step before it.
    brush.curR = c.from;
    Item(c.item)->trigger();
    EXPECT_EQ(brush.curR, c.to) << c.item << " from " << c.from;
  }
}

// The previous/next brush and size items run the main window's actions and
// show the keys bound to them, also after the user binds other keys; each
// click runs the command once.
TEST_F(FormBrushMenusTest, BrushStepItemsShowAndRunTheMainWindowsKeys) {
  // Declared first and so destroyed last, after the action list and the window that are given it.
  QWidget frame;
  platform::TActionList actions(QStringLiteral("ActionListBrush"), &frame);
  std::map<std::string, int> runs;
  const std::pair<const char*, const char*> bound[] = {
      {"ActionBrushPrev", "["}, {"ActionBrushNext", "]"}, {"ActionBrushLarge", "@"}, {"ActionBrushSmall", ":"}};
  for (const auto& [name, key] : bound) {
    platform::TAction* action = actions.Add(QString::fromLatin1(name), QStringLiteral("main caption"));
    action->SetShortCut(platform::TextToShortCut(QString::fromLatin1(key)));
    action->OnExecute = [&runs, name = std::string(name)](QObject*) { ++runs[name]; };
  }
  TFormBrush framed(&frame);
  framed.FormCreate(neet::CConfigFile{}, Folder());
  // The actions only count their runs, so a changed index would mean that an item had also stepped
  // the brush itself.
  const int active = framed.ListView().activeIndex;
  Q_EMIT framed.BrushMenu()->aboutToShow();
  const auto item = [&](const char* name) {
    return framed.BrushMenu()->findChild<QAction*>(QString::fromLatin1(name));
  };
  // Same order as bound: the loop takes the key for item i from bound[i].
  const std::pair<const char*, const char*> items[] = {{"BrushPrevItem", "ActionBrushPrev"},
                                                       {"BrushNextItem", "ActionBrushNext"},
                                                       {"BrushLargeItem", "ActionBrushLarge"},
                                                       {"BrushSmallItem", "ActionBrushSmall"}};
  for (size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].first);
    QAction* shown = item(items[i].first);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().endsWith(QLatin1Char('\t') + QString::fromLatin1(bound[i].second)))
        << shown->text().toStdString();
    EXPECT_FALSE(shown->text().startsWith(QStringLiteral("main caption"))) << "the item keeps its own caption";
    // QAction::trigger does nothing on a disabled action.
    shown->setEnabled(true);
    shown->trigger();
    EXPECT_EQ(runs[items[i].second], 1);
  }
  EXPECT_EQ(framed.ListView().activeIndex, active) << "the commands ran through the actions alone";
  actions.Find(QStringLiteral("ActionBrushNext"))->SetShortCut(platform::TextToShortCut(QStringLiteral("N")));
  // Read before the menu opens again, so the new key must reach the caption without another
  // aboutToShow.
  EXPECT_TRUE(item("BrushNextItem")->text().endsWith(QStringLiteral("\tN")));
  Q_EMIT framed.BrushMenu()->aboutToShow();
  item("BrushNextItem")->trigger();
  // One run from the loop and one from here; a second link made by the reopening would give 3.
  EXPECT_EQ(runs["ActionBrushNext"], 2) << "a second opening links nothing twice";
}

}  // namespace
