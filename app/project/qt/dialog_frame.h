#pragma once
// The frame the new-document and project dialogs share: the OK and Cancel
// buttons and the one-panel status bar.
#include <QStringList>
#include <initializer_list>
#include <utility>

class QComboBox;
class QObject;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace platform {
class ModalDialog;
}

// A fixed-size dialog with a title and a close box but no other frame
// buttons.
void SetUpDialog(platform::ModalDialog* dialog, const QString& title, int width, int height);

// OK at (x, y) and Cancel step pixels to its right, each width × 25: OK
// closes with the OK result and answers Enter, Cancel with the Cancel
// result and answers Escape.
void MakeOkCancel(platform::ModalDialog* dialog, int x, int y, int width, int step, QPushButton*& ok,
                  QPushButton*& cancel);

// A label of the UTF-8 text at (x, y), as wide as its text.
QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y);

// An editable list (numbers typed or picked): the items, the text shown,
// no completion and no input method.
QComboBox* MakeEditableList(QWidget* parent, int x, int y, int width, const QStringList& items, const QString& text);

// A status bar of one text along the bottom of the dialog (20 high, the
// dialog's width when called); returns the label that holds the text.
QLabel* MakeStatusBar(platform::ModalDialog* dialog, QStatusBar*& bar);

// Gives controls their layout names, by which the caption translations
// find them: NameControls({NAMED(LabelWidth), NAMED(BitBtnOk)}).
#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);
