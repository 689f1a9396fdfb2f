#pragma once
// MainMenu: the main window's ten action lists and its menu bar. Every
// command is an action of one list (the list is its category) whose
// OnExecute runs the TMainForm handler named after it with "Execute"
// appended. Two flags per handler decide the frame around it: a
// document-bound handler does nothing, not even the refresh, without an
// active document window; a refreshing one ends with AfterSelectMenu.
// The menu items are links to the actions, each with its own state, so a
// disabled item never stops its action (see platform/qt/action_list.h).
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TMainForm;
namespace platform {
class TAction;
class TActionList;
}  // namespace platform

class MainMenu {
 public:
  // Builds the lists and the menu bar of the form. The items the form made
  // before (the tablet submenu, mouse coordinates, the two "from layer"
  // items, the developer view test) take their places in it.
  explicit MainMenu(TMainForm& form);
  ~MainMenu();

  const std::vector<std::unique_ptr<platform::TActionList>>& Lists() const { return lists_; }
  // Null for a name that is not an action, item or submenu of the bar.
  platform::TAction* Action(const QString& name) const;
  QAction* Item(const QString& name) const;
  QMenu* Menu(const QString& name) const;

  // The ten top menus in bar order.
  const std::vector<QMenu*>& TopMenus() const { return top_; }

 private:
  void BuildActions(TMainForm& form);
  void BuildMenus(TMainForm& form);
  // The numbered items' clicks and the re-enabling of every item when a
  // drop-down closes (main_menu_state.cpp).
  void ConnectDropDowns(TMainForm& form);
  // An item without an action runs `run` when clicked, unless an operation
  // is under way (as the actions' frame does).
  static void ConnectClick(QAction* item, std::function<void()> run);

  std::vector<std::unique_ptr<platform::TActionList>> lists_;
  std::map<QString, QAction*> items_;
  std::map<QString, QMenu*> menus_;
  std::vector<QMenu*> top_;
};
