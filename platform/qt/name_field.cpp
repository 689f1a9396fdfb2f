#include "platform/qt/name_field.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace platform {
namespace {

bool IsLineBreak(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:    // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default:
      return false;
  }
}

// The rule, also moving a cursor position of text to the same place in the
// result (-1 when pos is -1).
QString OneLine(const QString& text, int pos, int* newPos) {
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  const int n = static_cast<int>(text.size());
  for (int i = 0; i <= n; ++i) {
    const bool atEnd = i == n;
    const bool lineBreak = !atEnd && IsLineBreak(text[i]);
    if (!atEnd && !lineBreak && pendingSpace) {
      if (!out.isEmpty()) out += QLatin1Char(' ');
      pendingSpace = false;
    }
    if (i == pos && newPos) *newPos = static_cast<int>(out.size());
    if (atEnd) break;
    if (lineBreak) {
      pendingSpace = true;
      continue;
    }
    out += text[i].category() == QChar::Other_Control ? QChar(u' ') : text[i];
  }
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

}  // namespace

QString SingleLineName(const QString& text) { return OneLine(text, -1, nullptr); }

void MakeNameField(QLineEdit* edit) { edit->setValidator(new NameValidator(edit)); }

}  // namespace platform
