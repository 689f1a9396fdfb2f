#pragma once
// TAction and TActionList: named commands of a window, grouped in lists
// (the list's name is the action's category), and the links that put an
// action on a menu.
//
// A menu item is its own QAction with its own enabled, checked and visible
// state; it only forwards its trigger to the action. So disabling an item
// while its menu is open never disables the action, and a key bound to the
// action (dispatched by our own shortcut dispatcher, not by QAction
// shortcuts) runs it whatever state the item was last left in. One action
// may have several items. Checkable items do not toggle themselves on a
// click: the action's handler decides the mark.
//
// Shortcut values are 16-bit: virtual-key code in the low byte, 0x2000
// Shift, 0x4000 Ctrl, 0x8000 Alt; 0 is none.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace platform {

class TActionList;

class TAction : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(QObject* sender)>;

  TAction(TActionList& list, const QString& name, const QString& caption);

  QString Name() const { return objectName(); }
  // The list the action belongs to.
  QString Category() const;
  TActionList& List() const { return list_; }

  QString Caption() const { return caption_; }
  // The new caption goes to every linked item.
  void SetCaption(const QString& caption);
  uint16_t ShortCut() const { return shortCut_; }
  // The new shortcut's text goes to every linked item.
  void SetShortCut(uint16_t shortCut);
  bool Checked() const { return checked_; }
  // The mark goes to every linked item.
  void SetChecked(bool checked);

  // Null for an action that only captions a submenu.
  Handler OnExecute;
  // False for a command that switches something on and off: a held key
  // runs it once per press, not at every auto-repeat, or the state it
  // leaves would depend on how long the key was held.
  bool repeatsWhileHeld = true;
  // Runs OnExecute with the sender; false when there is none.
  bool Execute(QObject* sender = nullptr);

  // The linked menu items, in the order they were linked.
  const std::vector<QAction*>& Items() const { return items_; }

 private:
  friend void LinkMenuItem(QAction* item, TAction* action);
  void RefreshItem(QAction* item) const;

  TActionList& list_;
  QString caption_;
  uint16_t shortCut_ = 0;
  bool checked_ = false;
  std::vector<QAction*> items_;
};

class TActionList : public QObject {
  Q_OBJECT
 public:
  explicit TActionList(const QString& name, QObject* parent = nullptr);
  ~TActionList() override;

  // A new action at the end of the list; names are unique across lists by
  // the caller's care, not checked here.
  TAction* Add(const QString& name, const QString& caption);
  // The action of that name, or null.
  TAction* Find(const QString& name) const;
  const std::vector<std::unique_ptr<TAction>>& Actions() const { return actions_; }

 private:
  std::vector<std::unique_ptr<TAction>> actions_;
};

// "Ctrl+Shift+Alt+" and the key's name ("A", "F1", "Tab", "Num +", "@");
// empty for 0 or a key without a name.
QString ShortCutToText(uint16_t shortCut);
// The reverse for the shortcut table's texts: the words "Ctrl+", "Shift+"
// and "Alt+" in any order, then exactly one of the names a shortcut entry
// may hold (digits, letters, F1 to F12, the 19 named keys of the key-capture
// dialog) or "-"; 0 for anything else, such as "" or "Ctrl+".
uint16_t TextToShortCut(const QString& text);
// What the user sees for a shortcut: ShortCutToText, but a punctuation key
// named by what it shows on the current keyboard layout ("=" for the key
// stored as ";" on a US keyboard), so the key a menu names is the one that
// runs it. The stored names keep meaning the same keys.
QString ShortCutToDisplayText(uint16_t shortCut);
// A stored key name (":" or "F5", no modifiers) as the user sees it on the
// current keyboard layout; a name that is no key stays as it is.
QString KeyNameAsShown(const QString& name);
// A menu item's text: the caption, and after a tab the shortcut's display
// text when there is one.
QString MenuItemText(const QString& caption, uint16_t shortCut);

// Links an existing item to the action: the item takes the action's
// caption, shortcut text and mark, and a click runs the action with the
// item as sender (a checkable item's own toggle is undone first).
void LinkMenuItem(QAction* item, TAction* action);
// A click on an item without action runs onClick; like a linked item, a
// checkable one does not toggle itself.
void ConnectMenuItem(QAction* item, std::function<void()> onClick);
// A new item named itemName, linked to the action, at the end of the menu.
QAction* AddMenuItem(QMenu* menu, const QString& itemName, TAction* action);

// The shortcut an item shows while its action has none; 0 when none.
uint16_t ItemShortCut(const QAction* item);
void SetItemShortCut(QAction* item, uint16_t shortCut);
// An item's own caption, shown in place of its action's.
void SetItemCaption(QAction* item, const QString& caption);

}  // namespace platform
