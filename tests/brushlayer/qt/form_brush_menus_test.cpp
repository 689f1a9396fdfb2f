// The brush palette's "Brush" menu as the user meets it: every command in
// its place, the size steps reachable from it, its captions in English and
// Chinese.
#include <QAction>
#include <QRegularExpression>
#include <QWidget>

#include "app/lang/translators.h"
#include "app/registry/window_registry.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"
#include "tests/support/language_scope.h"

namespace {

using namespace form_brush_testing;

class FormBrushMenusTest : public FormBrushTest {
 protected:
  FormBrushMenusTest() { FormBrush = &form; }
  ~FormBrushMenusTest() override { FormBrush = nullptr; }
  // The menu's items in order, "-" for a separator.
  QStringList Items() const {
    QStringList out;
    for (QAction* a : form.BrushMenu()->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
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
  EXPECT_EQ(items.indexOf(QStringLiteral("增加直径")), 12);
  EXPECT_EQ(items.indexOf(QStringLiteral("减小直径")), 13);
}

// The group pop-up menu and the page's "View" menu speak the interface's
// language: the window's own (Japanese) captions, then the translation.
TEST_F(FormBrushMenusTest, GroupAndViewMenusFollowTheLanguage) {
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
  struct Case {
    const char* item;
    double from, to;
  } cases[] = {{"BrushLargeItem", 13, 15}, {"BrushLargeItem", 15, 20}, {"BrushSmallItem", 13, 12},
               {"BrushSmallItem", 15, 12}, {"BrushLargeItem", 2000, 2000}};
  for (const Case& c : cases) {
    brush.curR = c.from;
    Item(c.item)->trigger();
    EXPECT_EQ(brush.curR, c.to) << c.item << " from " << c.from;
  }
}

}  // namespace
