#pragma once
// The change events of the windows' controls, each tied to the one Qt signal
// that fires when the forms' event does. Windows connect through these and
// never pick a signal themselves:
//
//   event                         fires for          Qt signal
//   OnClick of a check box        user and code      toggled
//   OnClick of a radio button     user and code,     toggled(true)
//                                 when it becomes checked
//   OnClick of a push button      user               clicked
//   OnChange of a track bar       user and code      valueChanged
//   OnChange of an edit           user and code      textChanged
//   OnSelect of a drop-down list  user only          activated
//   OnChange of a drop-down list  user only          activated, and for an
//                                                    editable one the user's
//                                                    typing (textEdited)
//
// Enable/disable steps rely on the first rows: code that sets a box or a
// slider runs the same handler as the user's click. Setting a list's index
// from code fires nothing.
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace platform {

using ChangeHandler = std::function<void()>;

inline QMetaObject::Connection OnClick(QCheckBox* box, ChangeHandler handler) {
  return QObject::connect(box, &QCheckBox::toggled, box, [handler = std::move(handler)](bool) { handler(); });
}

inline QMetaObject::Connection OnClick(QRadioButton* button, ChangeHandler handler) {
  return QObject::connect(button, &QRadioButton::toggled, button, [handler = std::move(handler)](bool on) {
    if (on) handler();
  });
}

inline QMetaObject::Connection OnClick(QPushButton* button, ChangeHandler handler) {
  return QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(handler)](bool) { handler(); });
}

inline QMetaObject::Connection OnChange(QAbstractSlider* slider, ChangeHandler handler) {
  return QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                          [handler = std::move(handler)](int) { handler(); });
}

inline QMetaObject::Connection OnChange(QLineEdit* edit, ChangeHandler handler) {
  return QObject::connect(edit, &QLineEdit::textChanged, edit,
                          [handler = std::move(handler)](const QString&) { handler(); });
}

inline QMetaObject::Connection OnSelect(QComboBox* list, ChangeHandler handler) {
  return QObject::connect(list, &QComboBox::activated, list, [handler = std::move(handler)](int) { handler(); });
}

// The list's user changes: a chosen item and, when the list is editable,
// every edit the user types (an editable list made so later is not covered).
inline void OnChange(QComboBox* list, const ChangeHandler& handler) {
  OnSelect(list, handler);
  if (QLineEdit* edit = list->lineEdit())
    QObject::connect(edit, &QLineEdit::textEdited, list, [handler](const QString&) { handler(); });
}

}  // namespace platform
