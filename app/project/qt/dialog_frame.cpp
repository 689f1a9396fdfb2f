/*
 * Builds dialog parts at fixed pixel positions, without layouts. Each new widget gets a Qt parent
 * that deletes it, so callers must not free the returned pointers. SetUpDialog has to run before
 * MakeStatusBar, which places its bar from the dialog's size at that moment.
 */
#include "app/project/qt/dialog_frame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "platform/qt/modal_dialog.h"

void SetUpDialog(platform::ModalDialog* dialog, const QString& title, int width, int height) {
  dialog->setWindowTitle(title);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(width, height);
}

void MakeOkCancel(platform::ModalDialog* dialog, int x, int y, int width, int step, QPushButton*& ok,
                  QPushButton*& cancel) {
  ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setGeometry(x, y, width, 25);
  cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
  // The step runs from left edge to left edge: width 75 and step 81 leave a 6-pixel gap.
  cancel->setGeometry(x + step, y, width, 25);
  dialog->SetButtonResult(ok, platform::kModalOk);
  dialog->SetButtonResult(cancel, platform::kModalCancel);
  dialog->SetDefaultButton(ok);
  dialog->SetCancelButton(cancel);
}

QLabel* MakeStatusBar(platform::ModalDialog* dialog, QStatusBar*& bar) {
  bar = new QStatusBar(dialog);
  bar->setSizeGripEnabled(false);
  bar->setGeometry(0, dialog->height() - 20, dialog->width(), 20);
  auto* label = new QLabel(bar);
  bar->addWidget(label, 1);
  return label;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QComboBox* MakeEditableList(QWidget* parent, int x, int y, int width, const QStringList& items, const QString& text) {
  auto* list = new QComboBox(parent);
  list->setEditable(true);
  // Works only once the list is editable, as the completer belongs to its line edit.
  list->setCompleter(nullptr);
  list->setInsertPolicy(QComboBox::NoInsert);
  list->setGeometry(x, y, width, 21);
  list->addItems(items);
  // Set after the items, because adding the first item to an empty list selects it and overwrites
  // the text.
  list->setEditText(text);
  list->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  return list;
}

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
  // Null controls are skipped, so a dialog may list ones it did not create.
  for (const auto& [control, name] : controls)
    if (control) control->setObjectName(QString::fromLatin1(name));
}
