/*
 * Hands menu items of a tool window over to named actions of its parent window, doing nothing
 * without a parent.
 */
#include "app/brushlayer/main_action_links.h"

#include <QAction>
#include <QLatin1String>
#include <QWidget>

#include "platform/qt/action_list.h"

void LinkToMainActions(QWidget* window, QObject* receiver,
                       std::initializer_list<std::pair<QAction*, const char*>> links) {
  QWidget* main = window ? window->parentWidget() : nullptr;
  if (!main) return;
  for (const auto& [item, name] : links) {
    platform::TAction* action = main->findChild<platform::TAction*>(QLatin1String(name));
    if (!item || !action) continue;
    // Left connected, the item's own command would run beside the linked action's.
    QObject::disconnect(item, &QAction::triggered, receiver, nullptr);
    platform::SetItemCaption(item, item->text());
    platform::LinkMenuItem(item, action);
  }
}
