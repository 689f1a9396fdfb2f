/*
 * Feeds key-ups and user edits into one handler, so a typed character can run it twice.
 */
#include "app/project/qt/typed_text.h"

#include <QLineEdit>

#include "platform/qt/key_handlers.h"

void OnTyped(QLineEdit* edit, std::function<void()> handler) {
  platform::OnKeyUp(edit, [handler](uint16_t, Qt::KeyboardModifiers) { handler(); });
  QObject::connect(edit, &QLineEdit::textEdited, edit, [handler](const QString&) { handler(); });
}
