#include "platform/qt/name_field.h"

#include "engine/base/one_line.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QString>
#include <QValidator>

namespace platform {
namespace {

// The rule, also moving a cursor position of text to the same place in the
// result (-1 when pos is -1).
QString OneLine(const QString& text, int pos, int* newPos) {
  ptrdiff_t moved = pos;
  const QString out = QString::fromStdU16String(neet::OneLine(text.toStdU16String(), pos, &moved));
  if (newPos) *newPos = int(moved);
  return out;
}

// A validator may rewrite the text a line edit is about to take: pasted and
// programmatically set text both pass through here.
class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    int newPos = pos;
    input = OneLine(input, pos, &newPos);
    pos = newPos;
    return Acceptable;
  }
  void fixup(QString& input) const override { input = SingleLineName(input); }
};

// Text the validator has to rewrite makes the line edit replace its whole
// text, which empties its undo history: a paste with a line break could not
// be taken back. So the field's pastes (keys, context menu, middle button)
// go in already made one line, as one edit the field's undo takes back.
//
// The line edit merges insertions that follow one another into one undo
// step, so a paste right after typing would be taken back with the typing;
// a cursor move ends the step, as the line edit's own paste does.
void EndStep(QLineEdit* edit) {
  if (edit->hasSelectedText() || edit->text().isEmpty()) return;
  const int at = edit->cursorPosition();
  edit->setCursorPosition(at > 0 ? at - 1 : at + 1);
  edit->setCursorPosition(at);
}

void PasteOneLine(QLineEdit* edit, QClipboard::Mode mode) {
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (clip.isEmpty() && !edit->hasSelectedText()) return;
  EndStep(edit);
  edit->insert(SingleLineName(clip));
  EndStep(edit);
}

// The paste entry of the line edit's standard menu: named in newer Qt, and
// captioned with the line edit's own translation of "&Paste" in any.
QAction* PasteAction(const QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String("edit-paste") ||
        action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
      return action;
  return nullptr;
}

class NamePaste : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->isReadOnly()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        PasteOneLine(edit, QClipboard::Clipboard);
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
          return false;
        PasteOneLine(edit, QClipboard::Selection);
        return true;
      case QEvent::ContextMenu: {
        QMenu* menu = edit->createStandardContextMenu();
        if (QAction* paste = PasteAction(*menu)) {
          paste->disconnect(edit);
          connect(paste, &QAction::triggered, edit, [edit] { PasteOneLine(edit, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

QString SingleLineName(const QString& text) { return OneLine(text, -1, nullptr); }

void MakeNameField(QLineEdit* edit) {
  edit->setValidator(new NameValidator(edit));
  edit->installEventFilter(new NamePaste(edit));
}

}  // namespace platform
