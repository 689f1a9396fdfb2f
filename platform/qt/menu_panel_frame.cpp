/*
 * Sets up the widgets, menu entries and font of a list tool window; AddMenuPanelFrame comes first,
 * since its layout is where the caller puts the list from MakeListPanel.
 */
#include "platform/qt/menu_panel_frame.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/panel_widget.h"

namespace platform {

MenuPanelFrame AddMenuPanelFrame(QWidget* window) {
  MenuPanelFrame frame;
  // A window takes one layout: call this only where none is set.
  frame.layout = new QVBoxLayout(window);
  frame.layout->setContentsMargins(0, 0, 0, 0);
  frame.layout->setSpacing(0);
  frame.menu = new QMenuBar(window);
  frame.menu->setObjectName(QStringLiteral("MainMenu"));
  frame.layout->setMenuBar(frame.menu);
  return frame;
}

PanelWidget* MakeListPanel(QWidget* window, const QString& name, int scrollWidth) {
  auto* list = new PanelWidget(window);
  list->setObjectName(name);
  QScrollBar* bar = list->VScrollBarWidget();
  bar->setObjectName(QStringLiteral("ScrollBarY"));
  bar->setFixedWidth(scrollWidth);
  bar->setFocusPolicy(Qt::NoFocus);
  list->Display()->setAttribute(Qt::WA_InputMethodEnabled, false);
  return list;
}

QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

QMenu* AddNamedMenu(QMenu* menu, const char* name, const char* caption) {
  QMenu* child = menu->addMenu(QString::fromUtf8(caption));
  child->setObjectName(QString::fromLatin1(name));
  // The parent menu shows this separate action, so a search of its actions by name finds the
  // sub-menu only if it is named too.
  child->menuAction()->setObjectName(QString::fromLatin1(name));
  return child;
}

QFont PanelFont(int pixels) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  // Pixels, not points, keep the size independent of the screen's DPI.
  font.setPixelSize(pixels);
  return font;
}

}  // namespace platform
