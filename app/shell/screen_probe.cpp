#include "engine/document/manga_engine.h"

#include "app/shell/main_form.h"

#include "app/shell/screen_probe.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/registry/document_window.h"
#include "platform/qt/caption.h"
#include "app/registry/shell_host.h"

namespace {

QString Clean(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Break chances the message boxes add to long names are not part of the text.
  text.remove(QChar(0x200B));
  return text;
}

QString Rect(const QRect& r) {
  return QStringLiteral("%1\t%2\t%3\t%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString NameOf(const QObject* object) {
  const QString name = object->objectName();
  return name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name;
}

QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  return widget->windowTitle();
}

// A drop-down's text: its choice's index, then every choice, separated by
// "|", so a driver can pick one with the keys.
QString ControlText(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    QStringList choices{QString::number(combo->currentIndex())};
    for (int i = 0; i < combo->count(); ++i) choices << combo->itemText(i);
    return choices.join(QLatin1Char('|'));
  }
  return TextOf(widget);
}

void Items(QString& out, const QWidget* bar) {
  const auto* menu = qobject_cast<const QMenu*>(bar);
  const auto* menuBar = qobject_cast<const QMenuBar*>(bar);
  if (!menu && !menuBar) return;
  for (QAction* action : bar->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QRect local = menu ? menu->actionGeometry(action) : menuBar->actionGeometry(action);
    if (local.isEmpty()) continue;
    const QRect global(bar->mapToGlobal(local.topLeft()), local.size());
    QString name = action->objectName();
    if (name.isEmpty() && action->menu()) name = action->menu()->objectName();
    out += QStringLiteral("item\t%1\t%2\t%3\t%4\n").arg(NameOf(bar), name, Rect(global), Clean(action->text()));
  }
}

// The width a control needs to show its whole caption. Labels, check boxes
// and radio buttons: their size hint; push and tool buttons their text.
int NeededWidth(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (!button || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
    return widget->sizeHint().width();
  return platform::ButtonTextWidth(button);
}

// A caption is clipped when its control, or in a shown window a widget
// around it, is narrower than the text needs.
// Controls with no text and word-wrapped labels (they grow downwards) are
// left out.
void Clipped(QString& out, const QWidget* window, const QWidget* widget) {
  const bool isLabel = qobject_cast<const QLabel*>(widget) != nullptr;
  const bool isButton = qobject_cast<const QAbstractButton*>(widget) != nullptr;
  if (!isLabel && !isButton) return;
  const QString text = TextOf(widget);
  if (text.trimmed().isEmpty()) return;
  if (isLabel && static_cast<const QLabel*>(widget)->wordWrap()) return;
  if (isLabel && !static_cast<const QLabel*>(widget)->pixmap().isNull()) return;
  const int needed = NeededWidth(widget);
  int shown = widget->width();
  // A shown window has fitted its captions: a text whole in its control
  // may still run past the edge of a group, page or the window around it.
  if (needed <= shown && window->isVisible()) {
    int right = std::min(needed, shown) - 1;
    if (isLabel) {
      const Qt::Alignment h = static_cast<const QLabel*>(widget)->alignment() & Qt::AlignHorizontal_Mask;
      if (h & Qt::AlignRight) right = shown - 1;
      else if (h & Qt::AlignHCenter) right = (shown + needed) / 2 - 1;
    }
    for (const QWidget* around = widget->parentWidget(); around; around = around->parentWidget()) {
      const int end = widget->mapTo(around, QPoint(right, 0)).x();
      if (end >= around->width()) shown = std::min(shown, needed - (end - around->width() + 1));
      if (around == window) break;
    }
  }
  if (needed <= shown) return;
  out += QStringLiteral("clipped\t%1\t%2\t%3\t%4\t%5\t%6\n")
             .arg(NameOf(window), NameOf(widget), QString::fromLatin1(widget->metaObject()->className()))
             .arg(shown)
             .arg(needed)
             .arg(Clean(text));
}

}  // namespace

ScreenProbe::ScreenProbe() {
  path_ = qEnvironmentVariable("ZARNIP_SCREEN_PROBE");
  if (path_.isEmpty()) return;
  timer_ = new QTimer(this);
  timer_->setInterval(500);
  connect(timer_, &QTimer::timeout, this, &ScreenProbe::Write);
  timer_->start();
}

QString ScreenProbe::Report() {
  QString out;
  if (auto* main = dynamic_cast<TMainForm*>(MainForm); main && main->MdiArea) {
    const DocumentWindow* active = main->AC();
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) {
      auto* document = dynamic_cast<DocumentWindow*>(sub->widget());
      if (!document || !document->Engine()) continue;
      const neet::CMangaEngine& engine = *document->Engine();
      out += QStringLiteral("document\t%1\t%2\t%3\t%4\t%5\n")
                 .arg(engine.Width())
                 .arg(engine.Height())
                 .arg(engine.LayerNum())
                 .arg(document == active ? 1 : 0)
                 .arg(Clean(QString::fromStdWString(engine.Title())));
    }
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Captions are checked in every window made, shown yet or not: the
    // dialogs are translated at start and keep their layout. A window's
    // children include those of the tool windows it owns; each is checked
    // within its own window, whose edge is the one that cuts it.
    for (const QWidget* child : window->findChildren<QWidget*>())
      if (child->window() == window && child->isVisibleTo(window)) Clipped(out, window, child);
    if (!window->isVisible()) continue;
    out += QStringLiteral("window\t%1\t%2\t%3\n").arg(NameOf(window), Rect(window->frameGeometry()),
                                                      Clean(window->windowTitle()));
    Items(out, window);
    for (const QWidget* child : window->findChildren<QWidget*>()) {
      if (!child->isVisible()) continue;
      // A menu bar's items are reported, named or not.
      Items(out, child);
      // Controls a user types into, picks from or presses, and labels with
      // a text (a question's), are reported by their class where they have
      // no name; other nameless widgets are frames.
      const auto* label = qobject_cast<const QLabel*>(child);
      const bool input = qobject_cast<const QLineEdit*>(child) || qobject_cast<const QComboBox*>(child) ||
                         qobject_cast<const QAbstractButton*>(child) || (label && !label->text().isEmpty());
      if (child->objectName().isEmpty() && !input) continue;
      const QRect global(child->mapToGlobal(QPoint(0, 0)), child->size());
      out += QStringLiteral("control\t%1\t%2\t%3\t%4\t%5\n")
                 .arg(NameOf(window), NameOf(child), QString::fromLatin1(child->metaObject()->className()),
                      Rect(global), Clean(ControlText(child)));
    }
  }
  return out;
}

void ScreenProbe::Write() {
  // Written whole and renamed, so a reader never sees half a report.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(Report().toUtf8());
  file.commit();
}
