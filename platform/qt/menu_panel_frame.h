#pragma once
// The frame the list tool windows (layers, objects, pages) share: a menu bar
// over an owner-drawn list panel, laid out edge to edge, in the small
// Japanese-capable face the panels draw their rows with.
#include <QFont>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QWidget;

namespace platform {

class PanelWidget;

struct MenuPanelFrame {
  QVBoxLayout* layout = nullptr;  // no margins or spacing; the menu bar on top
  QMenuBar* menu = nullptr;       // named "MainMenu" for the caption tables
};

// Lays out window with a menu bar and nothing below it yet.
MenuPanelFrame AddMenuPanelFrame(QWidget* window);

// An owner-drawn list named name for window: its vertical bar is named
// "ScrollBarY", scrollWidth wide and outside the focus chain, and the list
// takes no input-method text (tool keys pass with an input method on).
// The caller adds it to the frame's layout where it belongs.
PanelWidget* MakeListPanel(QWidget* window, const QString& name, int scrollWidth);

// Menu entries named for the caption tables and the menu-state code: an item,
// and a sub-menu whose own item carries the same name.
QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption);
QMenu* AddNamedMenu(QMenu* menu, const char* name, const char* caption);

// The panels' row font at pixels height.
QFont PanelFont(int pixels);

}  // namespace platform
