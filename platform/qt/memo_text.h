#pragma once
// MemoText: the multi-line text box of the text editor, typed through an
// input method. No word wrap, both scroll bars, Tab moves the focus.
//
// Composition is inline (QInputMethodEvent). Qt reports textChanged for
// every preedit step too; here a change (OnChange) is reported only when
// the committed text changes, and Text()/Lines() never hold uncommitted
// preedit text. Key presses and releases and input-method events report
// OnActivity: typing (also while composing, when no key press arrives but
// every release does) postpones what waits for the typing to stop.
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class MemoText : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MemoText(QWidget* parent = nullptr);

  // The committed text, and its lines: none for an empty text; a final
  // line break adds no empty line.
  std::wstring Text() const;
  std::vector<std::wstring> Lines() const;
  static std::vector<std::wstring> Lines(const std::wstring& text);
  // Replaces the text (not reported as a change); Lines() then gives back
  // exactly these lines, blank last ones included.
  void SetLines(const std::vector<std::wstring>& lines);
  // True while a composition shows uncommitted text.
  bool Composing() const { return composing_; }
  // Asks the input method to commit what it is composing (OK buttons call
  // it before they read the text).
  void CommitComposition();

  std::function<void()> OnChange;
  std::function<void()> OnActivity;
  // Replaces the request to the input method (tests; empty: the system's).
  static void SetCommitHook(std::function<void()> hook);

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void TextChanged();

  QString committed_;
  bool composing_ = false;
  bool silent_ = false;
};

}  // namespace platform
