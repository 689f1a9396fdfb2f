// When the translations run: the main window's first activation (not in
// Japanese) and each tool window's first showing, once.
#include "tests/lang/caption_fixture.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_design.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/project/qt/project_form.h"
#include "app/project/qt/form_new.h"
#include "app/shell/progress_form.h"
#include "app/windows/form_move_item.h"
#include "app/windows/form_texture_name.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QCoreApplication>

#include "app/lang/translators.h"
#include "platform/qt/action_list.h"
#include "tests/support/language_scope.h"

namespace {

QString ItemCaption(const QAction* item) { return item->text().section(QLatin1Char('\t'), 0, 0); }

class MainFormActivation : public ::testing::Test {
 protected:
  MainFormActivation() { form.FormCreate(nullptr); }
  ~MainFormActivation() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  caption_test::Environment environment;
  TMainForm form;
};

TEST_F(MainFormActivation, JapaneseKeepsTheLayoutMenu) {
  neet::LanguageScope japanese(0);
  EXPECT_TRUE(form.FormActivate());
  EXPECT_EQ(ItemCaption(form.MenuItem("FileNewItem")), QStringLiteral("新規作成(&N)..."));
  EXPECT_EQ(ItemCaption(form.MenuItem("FileItem")), QStringLiteral("ファイル(&F)"));
}

TEST_F(MainFormActivation, EnglishOnceOnTheItemsNotTheActions) {
  neet::LanguageScope english(1);
  EXPECT_TRUE(form.FormActivate());
  QAction* save = form.MenuItem("FileSaveItem");
  EXPECT_EQ(ItemCaption(save), QStringLiteral("&Save"));
  EXPECT_TRUE(save->text().contains(QLatin1Char('\t'))) << "the key stays beside the caption";
  EXPECT_EQ(ItemCaption(form.MenuItem("SnapItem")), QStringLiteral("S&nap"));
  EXPECT_EQ(ItemCaption(form.MenuItem("HelpLangItem")), QStringLiteral("Language"));
  // The tool bars and the shortcut list read the action's caption.
  EXPECT_EQ(form.Action("ActionFileSave")->Caption(), QStringLiteral("保存(&S)"));

  // A caption the window rewrites later is not put back.
  platform::SetItemCaption(save, QStringLiteral("rewritten"));
  EXPECT_FALSE(form.FormActivate());
  EXPECT_EQ(ItemCaption(save), QStringLiteral("rewritten"));
}

// The menus' own drop-down handlers rewrite a few captions as they open;
// in English none of them may bring back a layout's Japanese text.
TEST_F(MainFormActivation, OpeningEveryMenuKeepsTheInterfaceLanguage) {
  neet::LanguageScope english(1);
  EXPECT_TRUE(form.FormActivate());
  const auto cjk = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
  };
  std::function<void(QMenu*)> check = [&](QMenu* menu) {
    Q_EMIT menu->aboutToShow();
    for (QAction* item : menu->actions()) {
      EXPECT_FALSE(cjk(ItemCaption(item))) << item->objectName().toStdString() << " in "
                                                << menu->objectName().toStdString() << ": "
                                                << ItemCaption(item).toStdString();
      if (item->menu()) check(item->menu());
    }
  };
  for (QAction* top : form.menuBar()->actions()) check(top->menu());
}

TEST(ToolWindowFirstShow, TranslatesOnceBeforeTheWindowShows) {
  caption_test::Environment environment;
  neet::LanguageScope chinese(2);
  TFormLayer layer(nullptr);
  FormLayer = &layer;
  EXPECT_EQ(layer.windowTitle(), QStringLiteral("レイヤー"));
  layer.show();
  EXPECT_EQ(layer.windowTitle(), QStringLiteral("图层"));
  layer.setWindowTitle(QStringLiteral("rewritten"));
  layer.hide();
  layer.show();
  EXPECT_EQ(layer.windowTitle(), QStringLiteral("rewritten"));
  FormLayer = nullptr;
}

// The object window cannot call its translator directly; it reaches it
// through the registry, installed by the program.
TEST(ToolWindowFirstShow, ObjectWindowThroughTheRegistry) {
  caption_test::Environment environment;
  for (int language : {1, 2}) {
    neet::LanguageScope scope(language);
    TFormObject object(nullptr);
    FormObject = &object;
    ObjectWindowTranslator = TranslateObject;
    EXPECT_EQ(object.ObjectMenu()->title(), QStringLiteral("オブジェクト(&O)"));
    object.show();
    EXPECT_EQ(object.ObjectMenu()->title(), language == 1 ? QStringLiteral("&Object") : QStringLiteral("对象(&O)"));
    ObjectWindowTranslator = nullptr;
    FormObject = nullptr;
  }
}

// The project window shows its book without being activated: its menus
// must be in the interface language from the first showing.
TEST(ToolWindowFirstShow, ProjectWindowMenusBeforeAnyActivation) {
  caption_test::Environment environment;
  neet::LanguageScope english(1);
  TFormProject project(nullptr);
  FormProject = &project;
  QMenu* manage = project.findChild<QMenu*>(QStringLiteral("ManageItem"));
  ASSERT_NE(manage, nullptr);
  EXPECT_EQ(manage->title(), QStringLiteral("管理(&M)"));
  project.show();
  EXPECT_FALSE(project.isActiveWindow());
  EXPECT_EQ(manage->title(), QStringLiteral("&Manage"));
  EXPECT_EQ(project.windowTitle(), QStringLiteral("Project"));
  FormProject = nullptr;
}

// All dialogs at once, shown or not, and only their layout texts: the lists
// the dialogs fill from their message tables keep those texts.
TEST(DialogTranslation, EveryDialogAtOnceAndMessageTableFillsStay) {
  caption_test::Environment environment;
  neet::LanguageScope chinese(2);
  TFormNew formNew(nullptr);
  TFormProgress progress(nullptr);
  FormNew = &formNew;
  FormProgress = &progress;
  QStringList layers;
  for (int i = 0; i < formNew.ComboBoxLayer->count(); ++i) layers << formNew.ComboBoxLayer->itemText(i);
  const int chosen = formNew.ComboBoxLayer->currentIndex();

  ZarnipMenuTranslate();
  EXPECT_EQ(formNew.windowTitle(), QStringLiteral("新建图像"));
  EXPECT_EQ(formNew.BitBtnCancel->text(), QStringLiteral("取消"));
  EXPECT_EQ(formNew.BitBtnOk->text(), QStringLiteral("OK"));
  QStringList after;
  for (int i = 0; i < formNew.ComboBoxLayer->count(); ++i) after << formNew.ComboBoxLayer->itemText(i);
  EXPECT_EQ(after, layers);
  EXPECT_EQ(formNew.ComboBoxLayer->currentIndex(), chosen);
  // The progress window's Cancel reads "interrupt" in Chinese.
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("正在处理..."));
  EXPECT_EQ(progress.BitBtnCancel->text(), QStringLiteral("中断"));
  FormNew = nullptr;
  FormProgress = nullptr;
}

// The brush window makes its dialogs on first use, after the start-up
// translation: each comes out in the interface language, once, and in
// Japanese keeps its layout text.
TEST(OwnedDialogTranslation, MadeAfterStartUpInTheLanguage) {
  caption_test::Environment environment;
  {
    neet::LanguageScope chinese(2);
    TFormBrush brush(nullptr);
    FormBrush = &brush;
    EXPECT_EQ(brush.BrushDesign()->windowTitle(), QStringLiteral("定制画笔"));
    EXPECT_EQ(brush.MoveItemDialog()->windowTitle(), QStringLiteral("移动项目"));
    EXPECT_EQ(brush.TextureNameDialog()->windowTitle(), QStringLiteral("重命名图案"));
    brush.BrushDesign()->setWindowTitle(QStringLiteral("rewritten"));
    EXPECT_EQ(brush.BrushDesign()->windowTitle(), QStringLiteral("rewritten"));
    FormBrush = nullptr;
  }
  neet::LanguageScope japanese(0);
  TFormBrush brush(nullptr);
  FormBrush = &brush;
  EXPECT_EQ(brush.MoveItemDialog()->windowTitle(), QStringLiteral("アイテムの移動"));
  FormBrush = nullptr;
}

}  // namespace
