/*
 * Reads the edit's current text before writing; a null widget, a combo box that is not editable or
 * another widget type gives false and stays untouched.
 */
#include "platform/qt/set_text_if_changed.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform {

bool SetTextIfChanged(QWidget* edit, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    if (line->text() == text) return false;
    line->setText(text);
    return true;
  }
  if (auto* list = qobject_cast<QComboBox*>(edit); list && list->isEditable()) {
    if (list->currentText() == text) return false;
    list->setEditText(text);
    return true;
  }
  return false;
}

}  // namespace platform
