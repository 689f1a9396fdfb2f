#include "app/lang/caption_apply.h"

#include "engine/base/messages/messages_engine.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/qt/action_list.h"
#include "platform/qt/caption.h"

namespace lang {

namespace {

// True when object lies in window itself and not in a nested window of its
// own (a tool window or dialog parented to it); a menu's pop-up is a window
// too, but its items belong to the window holding the menu.
bool BelongsTo(QObject* object, QWidget* window) {
  for (QObject* o = object; o && o != window; o = o->parent()) {
    auto* widget = qobject_cast<QWidget*>(o);
    if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) return false;
  }
  return true;
}

// A dialog's OK and Cancel side by side, where they stood before the
// captions were set.
struct ButtonRow {
  QWidget* ok = nullptr;
  QWidget* cancel = nullptr;
  int okX = 0, cancelX = 0, windowWidth = 0;
  int rightGap = 0;  // from the row's end to the window's right edge
};

ButtonRow FindButtonRow(QWidget* window) {
  ButtonRow row;
  auto* ok = window->findChild<QWidget*>(QStringLiteral("BitBtnOk"), Qt::FindDirectChildrenOnly);
  auto* cancel = window->findChild<QWidget*>(QStringLiteral("BitBtnCancel"), Qt::FindDirectChildrenOnly);
  if (!ok || !cancel || window->layout() || ok->y() != cancel->y()) return row;
  const int end = std::max(ok->geometry().right(), cancel->geometry().right()) + 1;
  return ButtonRow{ok, cancel, ok->x(), cancel->x(), window->width(), window->width() - end};
}

// A window that a longer caption widened keeps its OK and Cancel where they
// stood against its edges: at the right edge, or centred. Left where they
// were, they would end short of the edge, and a control moved to make room
// could push them closer to it than before.
void KeepButtonRow(QWidget* window, const ButtonRow& row) {
  const int grown = window->width() - row.windowWidth;
  if (!row.ok || grown <= 0) return;
  const int left = std::min(row.okX, row.cancelX);
  const int right = row.rightGap;
  constexpr int kCentred = 8;  // gaps this close stand for a centred row
  int shift = 0;
  if (std::abs(left - right) <= kCentred)
    shift = grown / 2;
  else if (right < left)
    shift = grown;
  row.ok->move(row.okX + shift, row.ok->y());
  row.cancel->move(row.cancelX + shift, row.cancel->y());
}

QString MenuText(const QAction* item) {
  QString text = item->text();
  const int tab = text.indexOf(QLatin1Char('\t'));
  return tab < 0 ? text : text.left(tab);
}

bool SetText(QObject* target, QWidget* window, CaptionProp prop, const QString& text) {
  switch (prop) {
    case CaptionProp::Caption: {
      if (target == window) {
        window->setWindowTitle(text);
        return true;
      }
      if (auto* item = qobject_cast<QAction*>(target)) {
        // The item's own caption: an action of the main window bound to it
        // keeps its text for the tool bars and the shortcut list.
        platform::SetItemCaption(item, text);
        return true;
      }
      auto* widget = qobject_cast<QWidget*>(target);
      if (!widget) return false;
      if (QTabWidget* tabs = platform::TabOf(widget)) {
        tabs->setTabText(tabs->indexOf(widget), text);
        return true;
      }
      auto* label = qobject_cast<QLabel*>(widget);
      const bool grows = (label && !label->wordWrap()) || qobject_cast<QCheckBox*>(widget) ||
                         qobject_cast<QRadioButton*>(widget);
      // Where the old text ended: a control may be wider than its text.
      const int oldRight = widget->x() + std::min(widget->width(), widget->sizeHint().width()) - 1;
      if (!platform::SetCaption(widget, text)) return false;
      // Controls a layout places (in nested rows too) are its business.
      if (grows && !widget->parentWidget()->layout()) platform::MakeRoomAfter(widget, oldRight);
      platform::GrowToFit(widget, window);
      return true;
    }
    case CaptionProp::Hint:
      if (auto* item = qobject_cast<QAction*>(target)) {
        item->setToolTip(text);
        return true;
      }
      if (auto* widget = qobject_cast<QWidget*>(target)) {
        widget->setToolTip(text);
        return true;
      }
      return false;
    case CaptionProp::SimpleText:
      if (auto* bar = qobject_cast<QStatusBar*>(target)) {
        bar->showMessage(text);
        return true;
      }
      if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
        return true;
      }
      return false;
    case CaptionProp::Items:
      if (auto* combo = qobject_cast<QComboBox*>(target)) {
        // The entry the window had chosen stays chosen (clamped to the new
        // list) and no change handler runs: the controls it enabled and the
        // values it set keep matching what the list shows.
        const QSignalBlocker blocker(combo);
        const int index = combo->currentIndex();
        const QStringList items = text.split(QLatin1Char('\n'));
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(index < 0 ? 0 : std::min(index, int(items.size()) - 1));
        return true;
      }
      return false;
    case CaptionProp::Columns: {
      const QStringList columns = text.split(QLatin1Char('\n'));
      if (auto* tree = qobject_cast<QTreeWidget*>(target)) {
        tree->setColumnCount(int(columns.size()));
        tree->setHeaderLabels(columns);
        return true;
      }
      if (auto* table = qobject_cast<QTableWidget*>(target)) {
        table->setColumnCount(int(columns.size()));
        table->setHorizontalHeaderLabels(columns);
        return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace

QString AAStr() {
  return neet::SLocale() == 2 ? QStringLiteral("消除锯齿") : QStringLiteral("Anti-aliasing");
}

QObject* FindComponent(QWidget* window, const WindowCaptions& table, const char* name) {
  if (!window) return nullptr;
  if (std::strcmp(name, table.window) == 0) return window;
  QObject* found = nullptr;
  for (QObject* candidate : window->findChildren<QObject*>(QString::fromLatin1(name))) {
    if (!BelongsTo(candidate, window)) continue;
    // A menu and its item share the name: the item carries the caption.
    if (auto* menu = qobject_cast<QMenu*>(candidate)) candidate = menu->menuAction();
    if (!found || (qobject_cast<QAction*>(candidate) && !qobject_cast<QAction*>(found))) found = candidate;
  }
  return found;
}

QStringList ApplyCaptions(QWidget* window, const WindowCaptions& table, int language) {
  QStringList unresolved;
  if (!window) return unresolved;
  const ButtonRow buttons = FindButtonRow(window);
  for (size_t i = 0; i < table.count; ++i) {
    const CaptionRow& row = table.rows[i];
    const char* text = RowText(row, language);
    if (!text) continue;
    QObject* target = FindComponent(window, table, row.component);
    if (!target || !SetText(target, window, row.prop, QString::fromUtf8(text)))
      unresolved << QString::fromLatin1(row.component);
  }
  KeepButtonRow(window, buttons);
  return unresolved;
}

QStringList ApplyCaptions(QWidget* window, const char* translator) {
  const WindowCaptions* table = FindCaptions(translator);
  if (!table) return {QString::fromLatin1(translator)};
  return ApplyCaptions(window, *table, neet::SLocale());
}

QString ComponentText(QObject* component, CaptionProp prop) {
  if (!component) return {};
  auto* widget = qobject_cast<QWidget*>(component);
  auto* item = qobject_cast<QAction*>(component);
  switch (prop) {
    case CaptionProp::Caption:
      if (item) return MenuText(item);
      if (!widget) return {};
      if (widget->isWindow()) return widget->windowTitle();
      if (QTabWidget* tabs = platform::TabOf(widget)) return tabs->tabText(tabs->indexOf(widget));
      if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
      if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
      return {};
    case CaptionProp::Hint:
      return item ? item->toolTip() : widget ? widget->toolTip() : QString();
    case CaptionProp::SimpleText:
      if (auto* bar = qobject_cast<QStatusBar*>(component)) return bar->currentMessage();
      if (auto* label = qobject_cast<QLabel*>(component)) return label->text();
      return {};
    case CaptionProp::Items:
      if (auto* combo = qobject_cast<QComboBox*>(component)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items.join(QLatin1Char('\n'));
      }
      return {};
    case CaptionProp::Columns: {
      QStringList columns;
      if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        for (int i = 0; i < tree->columnCount(); ++i) columns << tree->headerItem()->text(i);
      } else if (auto* table = qobject_cast<QTableWidget*>(component)) {
        for (int i = 0; i < table->columnCount(); ++i)
          if (QTableWidgetItem* h = table->horizontalHeaderItem(i)) columns << h->text();
      }
      return columns.join(QLatin1Char('\n'));
    }
  }
  return {};
}

}  // namespace lang
