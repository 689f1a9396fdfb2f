#include "platform/qt/memo_text.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace platform {

namespace {
std::function<void()>& CommitHook() {
  static std::function<void()> hook;
  return hook;
}
// The document's text with a line break between its lines. toPlainText
// would also turn no-break spaces into plain ones, so that a text opened
// and confirmed would change without being touched.
QString PlainText(const QTextDocument* document) {
  QString text = document->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  return text;
}
}  // namespace

MemoText::MemoText(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
}

void MemoText::SetCommitHook(std::function<void()> hook) { CommitHook() = std::move(hook); }

std::wstring MemoText::Text() const { return committed_.toStdWString(); }

std::vector<std::wstring> MemoText::Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::wstring> MemoText::Lines() const { return Lines(Text()); }

void MemoText::SetLines(const std::vector<std::wstring>& lines) {
  QString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += QString::fromStdWString(lines[i]);
  }
  // Lines() takes a final line break for no line: an empty last line needs
  // one more, or each opening of a text would drop one of its blank lines.
  if (!lines.empty() && lines.back().empty()) text += QLatin1Char('\n');
  silent_ = true;
  setPlainText(text);
  silent_ = false;
  committed_ = PlainText(document());
}

void MemoText::CommitComposition() {
  if (CommitHook())
    CommitHook()();
  else if (QInputMethod* method = QGuiApplication::inputMethod())
    method->commit();
}

void MemoText::TextChanged() {
  // The document holds only committed text; preedit lives in the layout.
  const QString now = PlainText(document());
  if (now == committed_) return;
  committed_ = now;
  if (!silent_ && OnChange) OnChange();
}

void MemoText::inputMethodEvent(QInputMethodEvent* event) {
  composing_ = !event->preeditString().isEmpty();
  QPlainTextEdit::inputMethodEvent(event);
  if (OnActivity) OnActivity();
}

void MemoText::keyPressEvent(QKeyEvent* event) {
  QPlainTextEdit::keyPressEvent(event);
  if (OnActivity) OnActivity();
}

void MemoText::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  if (OnActivity) OnActivity();
}

}  // namespace platform
