#include "platform/qt/caption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// A layout places the control itself; sizing it by hand would fight it.
bool InLayout(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(control)) >= 0;
}

// The width tabs gives its pages, which a hidden tab widget has not yet
// given them.
int TabPageWidth(QTabWidget* tabs) {
  QStyleOptionTabWidgetFrame option;
  option.initFrom(tabs);
  option.rect = tabs->rect();
  option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  option.tabBarSize = tabs->tabBar()->sizeHint();
  switch (tabs->tabPosition()) {
    case QTabWidget::North: option.shape = QTabBar::RoundedNorth; break;
    case QTabWidget::South: option.shape = QTabBar::RoundedSouth; break;
    case QTabWidget::West: option.shape = QTabBar::RoundedWest; break;
    case QTabWidget::East: option.shape = QTabBar::RoundedEast; break;
  }
  return tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs).width();
}

// A shown label, check box or radio button with a one-line text: the
// controls that size themselves to their caption. Word-wrapped labels grow
// downwards and pictures keep their size.
bool IsCaption(const QWidget* control) {
  if (control->isHidden()) return false;
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return !label->wordWrap() && !label->text().isEmpty();
  return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control);
}

// Where a label's or check box's text lies in its parent at its size hint:
// a check box's text is one line, centred in its height. A push button's
// text is the whole button.
QRect TextRect(const QWidget* control) {
  if (qobject_cast<const QPushButton*>(control)) return control->geometry();
  const QSize hint = control->sizeHint();
  const bool label = qobject_cast<const QLabel*>(control) != nullptr;
  const int line = label ? hint.height() : control->fontMetrics().height();
  const int top = label ? control->y() : control->y() + (control->height() - line) / 2;
  return QRect(control->x(), top, hint.width(), line);
}

// Whether the text runs under a control that starts after it in its row:
// a field, or another caption's own text.
bool RunsUnderNext(const QWidget* control) {
  const QRect text = TextRect(control);
  for (const QObject* object : control->parentWidget()->children()) {
    const auto* other = qobject_cast<const QWidget*>(object);
    if (!other || other == control || other->isWindow() || other->isHidden() || other->x() <= control->x()) continue;
    if (text.intersects(IsCaption(other) ? TextRect(other) : other->geometry())) return true;
  }
  return false;
}

}  // namespace

// The tab widget that shows page as one of its tabs, or null.
QTabWidget* TabOf(QWidget* page) {
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// A control that grew with its caption past its parent's edge widens the
// parent, and so on up to the window, so a longer English or Chinese text
// is never cut off by a panel or a fixed-size dialog. Parents that a layout
// manages are left to it.
void GrowToFit(QWidget* control, QWidget* window) {
  constexpr int kMargin = 4;
  for (QWidget* child = control; child != window && child->parentWidget();) {
    QWidget* parent = child->parentWidget();
    if (parent->layout() && parent->layout()->indexOf(child) >= 0) return;
    const int needed = child->geometry().right() + 1 + kMargin;
    // A tab page takes its width from its tab widget when shown (before,
    // it may hold any width): widening the page alone would be undone and
    // the control cut off again, so the tab widget grows instead.
    if (QTabWidget* tabs = TabOf(parent)) {
      const int room = TabPageWidth(tabs);
      if (needed <= room) return;
      tabs->resize(tabs->width() + needed - room, tabs->height());
      child = tabs;
      continue;
    }
    if (needed <= parent->width()) return;
    if (parent->minimumWidth() == parent->maximumWidth())
      parent->setFixedWidth(needed);
    else
      parent->resize(needed, parent->height());
    child = parent;
  }
}

// A label placed before the control it names, or a check box before the
// next one, grows rightwards with a longer caption; were the controls after
// it left in place, the text would run under them ("Destination" over the
// group list, "Clockwise" under "Filtering"). They move right, the rest of
// the row with them, by the room the text took, keeping their spacing;
// GrowToFit then widens the window for them.
void MakeRoomAfter(QWidget* control, int oldRight, int gap) {
  QWidget* parent = control->parentWidget();
  auto* label = qobject_cast<QLabel*>(control);
  if (!parent || (label && (label->alignment() & (Qt::AlignRight | Qt::AlignHCenter)))) return;
  const QRect text = TextRect(control);
  std::vector<QWidget*> siblings;
  std::vector<QWidget*> moving;
  int nextLeft = INT_MAX;
  for (QObject* object : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(object);
    if (!sibling || sibling == control || sibling->isWindow() || sibling->isHidden()) continue;
    siblings.push_back(sibling);
    const QRect g = sibling->geometry();
    // Beside the control: sharing its rows and starting after its old end.
    if (g.bottom() < text.top() || g.top() > text.bottom() || g.left() < oldRight) continue;
    moving.push_back(sibling);
    nextLeft = std::min(nextLeft, g.left());
  }
  const int shift = gap == kKeepSpacing ? text.right() - oldRight : text.right() + 1 + gap - nextLeft;
  if (moving.empty() || shift <= 0) return;
  // The control beside the text usually stands in a column (sliders under
  // one another, each after its label): the column's other rows move with
  // it, so that it stays straight.
  for (QWidget* anchor : siblings) {
    if (std::abs(anchor->x() - nextLeft) > 1) continue;
    const QRect a = anchor->geometry();
    for (QWidget* sibling : siblings) {
      const QRect g = sibling->geometry();
      if (g.bottom() < a.top() || g.top() > a.bottom() || g.left() < a.left()) continue;
      if (std::find(moving.begin(), moving.end(), sibling) == moving.end()) moving.push_back(sibling);
    }
  }
  for (QWidget* sibling : moving) {
    sibling->move(sibling->x() + shift, sibling->y());
    GrowToFit(sibling, parent->window());
  }
}

bool SetCaption(QWidget* control, const QString& text) {
  if (!control) return false;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
    if (InLayout(label) || label->wordWrap()) return true;
    const QRect before = label->geometry();
    label->adjustSize();
    const int width = label->width();
    const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
      label->move(before.right() + 1 - width, label->y());
    else if (h & Qt::AlignHCenter)
      label->move(before.center().x() - width / 2, label->y());
    return true;
  }
  if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    auto* button = static_cast<QAbstractButton*>(control);
    button->setText(text);
    if (InLayout(button)) return true;
    const int wanted = button->sizeHint().width();
    if (wanted > button->width()) button->resize(wanted, button->height());
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
    return true;
  }
  return false;
}

int ButtonTextWidth(const QAbstractButton* button) {
  QString shown = button->text();
  shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  int needed = button->fontMetrics().horizontalAdvance(shown) + 6;
  if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
  return needed;
}

void FitCaptions(QWidget* window) {
  if (!window) return;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->window() != window || control->isHidden() || InLayout(control)) continue;
    QWidget* parent = control->parentWidget();
    const QRect before = control->geometry();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      // A button keeps its designed width unless its text needs more; then
      // it widens to the right and what stands after it in its row moves
      // along, keeping its spacing.
      const int needed = button->text().isEmpty() ? 0 : ButtonTextWidth(button);
      if (needed <= button->width()) continue;
      button->resize(needed, button->height());
      if (!parent->layout()) MakeRoomAfter(button, before.right(), kKeepSpacing);
      GrowToFit(button, window);
      continue;
    }
    if (!IsCaption(control)) continue;
    if (control->sizeHint().width() > control->width()) {
      const auto* label = qobject_cast<QLabel*>(control);
      SetCaption(control, label ? label->text() : static_cast<QAbstractButton*>(control)->text());
    }
    // Only what the text already runs under moves, and the parent grows only
    // for a control that changed or reaches past its edge: at the designed
    // font every place and size stays as designed.
    if (!parent->layout() && RunsUnderNext(control)) MakeRoomAfter(control, control->x() + 1, 0);
    if (control->geometry() != before || control->geometry().right() >= parent->width()) GrowToFit(control, window);
  }
}

}  // namespace platform
