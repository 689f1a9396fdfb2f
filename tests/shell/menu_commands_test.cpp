// The menu commands that show tool windows and choose tools and colour
// modes. The Window menu's tool-window items hide a shown window and show a
// hidden one, remembering the new state as the window's shown flag (saved as
// "Visible"); the Tool menu chooses its tool as the tool window does; the
// Colour menu's brush-colour modes and palette lock change what they name.
// The menus' check marks follow.
#include "engine/base/config_file.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "tests/shell/main_window_fixture.h"

#include <QAction>
#include <QMenu>

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_menu.h"
#include "app/windows/form_color.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"
#include "app/windows/tool_table.h"
#include "platform/qt/action_list.h"

namespace {

// A main window in Japanese whose menus the tests drop down as a user does.
class MenuFixture : public MainWindowFixture {
 protected:
  MenuFixture() : MainWindowFixture(0) {}
  void Choose(const char* top, const char* item) {
    Q_EMIT form.Menu->Menu(top)->aboutToShow();
    form.MenuItem(QString::fromLatin1(item))->trigger();
    Q_EMIT form.Menu->Menu(top)->aboutToHide();
  }
  // The item's check mark as the dropped-down menu shows it.
  bool Checked(const char* top, const char* item) {
    Q_EMIT form.Menu->Menu(top)->aboutToShow();
    const bool checked = form.MenuItem(QString::fromLatin1(item))->isChecked();
    Q_EMIT form.Menu->Menu(top)->aboutToHide();
    return checked;
  }
  const neet::CConfigFile& Store() const { return form.MainConfig.config; }
};

class WindowMenuTest : public MenuFixture {
 protected:
  WindowMenuTest() {
    const neet::CConfigFile& store = Store();
    FormNavi = &navi;
    navi.FormCreate(store);
    FormLayer = &layer;
    layer.FormCreate(store);
    FormObject = &object;
    object.FormCreate(store);
    FormBrush = &brush;
    brush.FormCreate(store, form.SettingsFolder);
    FormBrushControl = &brushControl;
    brushControl.FormCreate(store);
    FormColor = &colour;
    colour.FormCreate(store);
    FormPalette = &palette;
    palette.FormCreate(store);
    FormUndo = &undo;
    undo.FormCreate(store);
    form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  }
  ~WindowMenuTest() override {
    FormNavi = nullptr;
    FormLayer = nullptr;
    FormObject = nullptr;
    FormBrush = nullptr;
    FormBrushControl = nullptr;
    FormColor = nullptr;
    FormPalette = nullptr;
    FormUndo = nullptr;
  }
  TFormNavi navi{&form};
  TFormLayer layer{&form};
  TFormObject object{&form};
  TFormBrush brush{&form};
  TFormBrushControl brushControl{&form, &brush.SizeList()};
  TFormColor colour{&form};
  TFormPalette palette{&form, form.SettingsFolder};
  TFormUndo undo{&form};
};

TEST_F(WindowMenuTest, EveryToolWindowItemHidesAndShowsItsWindow) {
  const std::pair<const char*, platform::ToolWindow*> items[] = {
      {"WindowNaviItem", &navi},         {"WindowLayerItem", &layer},
      {"WindowObjectItem", &object},     {"WindowBrushItem", &brush},
      {"WindowBrushControlItem", &brushControl}, {"WindowColorItem", &colour},
      {"WindowPaletteItem", &palette},   {"WindowUndoItem", &undo},
  };
  for (const auto& [item, window] : items) {
    SCOPED_TRACE(item);
    window->ShowTool();
    EXPECT_TRUE(Checked("WindowItem", item));
    Choose("WindowItem", item);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Shown()) << "saved as not visible";
    EXPECT_FALSE(Checked("WindowItem", item));
    Choose("WindowItem", item);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Shown());
    EXPECT_TRUE(Checked("WindowItem", item));
  }
}

// A window the user closed with its close box comes back through its item.
TEST_F(WindowMenuTest, AClosedLayerWindowComesBack) {
  layer.ShowTool();
  layer.close();
  ASSERT_FALSE(layer.isVisible());
  EXPECT_FALSE(Checked("WindowItem", "WindowLayerItem"));
  Choose("WindowItem", "WindowLayerItem");
  EXPECT_TRUE(layer.isVisible());
  EXPECT_TRUE(layer.Shown());
}

// The layer window's add, property and layer-colour items are the main
// window's actions: they show the key bound to the action, follow a key
// changed in the shortcut dialog, and a click runs the command once.
TEST_F(WindowMenuTest, LayerWindowItemsShowTheKeysOfTheirActions) {
  layer.ShowTool();
  auto* layerMenu = layer.findChild<QMenu*>(QStringLiteral("LayerItem"));
  ASSERT_NE(layerMenu, nullptr);
  QAction* add = layer.findChild<QAction*>(QStringLiteral("LayerAdd32Item"));
  ASSERT_NE(add, nullptr);
  const QString caption = add->text();
  Q_EMIT layerMenu->aboutToShow();
  EXPECT_EQ(add->text().section('\t', 1).toStdString(), "Ctrl+Shift+3");
  EXPECT_EQ(add->text().section('\t', 0, 0), caption) << "the window's own caption";

  form.Action(QStringLiteral("ActionLayerAdd32"))->SetShortCut(0x4000 | 'Q');
  EXPECT_EQ(add->text().section('\t', 1).toStdString(), "Ctrl+Q");
  form.Action(QStringLiteral("ActionLayerFore2Layer"))->SetShortCut(0x4000 | 'J');
  auto* editMenu = layer.findChild<QMenu*>(QStringLiteral("EditItem"));
  ASSERT_NE(editMenu, nullptr);
  Q_EMIT editMenu->aboutToShow();
  QAction* colourItem = layer.findChild<QAction*>(QStringLiteral("EditFore2LayerItem"));
  ASSERT_NE(colourItem, nullptr);
  EXPECT_EQ(colourItem->text().section('\t', 1).toStdString(), "Ctrl+J");

  const int layers = Active()->Engine()->LayerNum();
  add->trigger();
  EXPECT_EQ(Active()->Engine()->LayerNum(), layers + 1);
}

class ToolColourMenuTest : public MenuFixture {
 protected:
  ToolColourMenuTest() {
    const neet::CConfigFile& store = Store();
    FormToolbar = &toolbar;
    toolbar.FormCreate(store);
    FormColor = &colour;
    colour.FormCreate(store);
    FormPalette = &palette;
    palette.FormCreate(store);
  }
  ~ToolColourMenuTest() override {
    FormToolbar = nullptr;
    FormColor = nullptr;
    FormPalette = nullptr;
    neet::MangaTool().SetBrushNormal();
  }
  TFormToolbar toolbar{&form};
  TFormColor colour{&form};
  TFormPalette palette{&form, form.SettingsFolder};
};

TEST_F(ToolColourMenuTest, EveryToolActionChoosesItsTool) {
  for (int i = tool_table::kToolCount - 1; i >= 0; --i) {
    const char* action = tool_table::Row(i).action;
    SCOPED_TRACE(action);
    ASSERT_TRUE(form.Action(QString::fromLatin1(action))->Execute());
    EXPECT_EQ(tool_table::ToolIndex(neet::MangaTool()), i);
    EXPECT_EQ(toolbar.ToolIndex(), i);
  }
  Choose("ToolItem", "ToolBucketItem");
  EXPECT_TRUE(neet::MangaTool().IsFillBucket());
  EXPECT_TRUE(Checked("ToolItem", "ToolBucketItem"));
  EXPECT_FALSE(Checked("ToolItem", "ToolBrushItem"));
}

TEST_F(ToolColourMenuTest, ColourModesAndThePaletteLock) {
  const bool& transparent = form.MangaControl->transparent;
  const struct {
    const char* item;
    bool transparent;
  } steps[] = {{"ColorTransItem", true},  {"ColorToggleItem", false}, {"ColorToggleItem", true},
               {"ColorForeBgItem", false}, {"ColorForeBgItem", false}, {"ColorTransItem", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.item);
    Choose("ColorItem", step.item);
    EXPECT_EQ(transparent, step.transparent);
    EXPECT_EQ(Checked("ColorItem", "ColorTransItem"), step.transparent);
    EXPECT_EQ(Checked("ColorItem", "ColorForeBgItem"), !step.transparent);
  }

  const bool locked = palette.Grid().Locked();
  Choose("ColorItem", "ColorLockPaletteItem");
  EXPECT_EQ(palette.Grid().Locked(), !locked);
  EXPECT_EQ(Checked("ColorItem", "ColorLockPaletteItem"), !locked);
  Choose("ColorItem", "ColorLockPaletteItem");
  EXPECT_EQ(palette.Grid().Locked(), locked);
}

}  // namespace
