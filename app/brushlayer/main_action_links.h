#pragma once
// Menu items of a tool window that run one of the main window's actions, so
// that they show the key the user bound to that action and follow the
// shortcut dialog. The actions live in the main window's action lists and
// are looked up by name among the children of the tool window's parent:
// the main window's library stands on this one.
#include <initializer_list>
#include <utility>

class QAction;
class QObject;
class QWidget;

// Links each item to the named action of window's parent. An item keeps its
// own caption (translated with its window's menu) and gives up its own
// click connections to receiver, which the action's command replaces; an
// item whose action is not found keeps running its own command.
void LinkToMainActions(QWidget* window, QObject* receiver,
                       std::initializer_list<std::pair<QAction*, const char*>> links);
