#include "platform/qt/caption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>

namespace platform {

namespace {

// A layout places the control itself; sizing it by hand would fight it.
bool InLayout(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(control)) >= 0;
}

}  // namespace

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

}  // namespace platform
