#pragma once
// SetTextIfChanged: writes a text into an edit (a line edit or an editable
// list) only when it differs from what the edit shows. A refresh that
// rewrites an edit after every key release must leave the caret and the
// selection where the user has them; QLineEdit::setText moves the caret to
// the end even for an equal text. True when the text was written.
#include <QString>

class QWidget;

namespace platform {

bool SetTextIfChanged(QWidget* edit, const QString& text);

}  // namespace platform
