#pragma once
// Drives the page-setup dialogs as a user does: keys typed into edits (each
// key pressed and released, so every key-up handler runs), items chosen
// from lists (the user's activated signal), and message boxes answered and
// recorded.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/window_services.h"
#include "platform/qt/modal_dialog.h"

#include <ostream>

// Readable failures: gtest finds this beside QString.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace testing_support {

// Empties the edit with Backspace and types text, key by key. Text that no
// key types (control characters, letters beyond ASCII) arrives as a paste
// followed by a key (End), so that the key-up handlers see it too.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  const bool typeable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
  if (typeable) {
    QTest::keyClicks(edit, text);
  } else {
    edit->insert(text);
    QTest::keyClick(edit, Qt::Key_End);
  }
}

// The same into an editable list's field.
inline void TypeInto(QComboBox* list, const QString& text) { TypeInto(list->lineEdit(), text); }

// The user picks item index.
inline void Choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  Q_EMIT list->activated(index);
}

// Message boxes answered (OK unless a test says otherwise) and recorded; no
// wait cursor.
class RecordingServices : public platform::WindowServices {
 public:
  RecordingServices() : previous_(&platform::Services()) { platform::InstallWindowServices(this); }
  ~RecordingServices() override { platform::InstallWindowServices(previous_); }
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    messages.push_back(text);
    if (whileShown) {
      const std::function<void()> run = whileShown;  // it may let itself go
      run();
    }
    return answer;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}

  std::vector<std::wstring> messages;
  platform::MessageResult answer = platform::MessageResult::Ok;
  // What happens while a message is up (its event loop runs).
  std::function<void()> whileShown;

 private:
  platform::WindowServices* previous_;
};

// Columns of the image that are bluer than red in more than half of its
// rows: the vertical grid lines over a page as tall as the image (the
// horizontal lines cross each column in a few rows only).
inline int BlueColumns(const QImage& image) {
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QRgb p = image.pixel(x, y);
      if (qBlue(p) > qRed(p) + 8) ++blue;
    }
    if (blue * 2 > image.height()) ++count;
  }
  return count;
}

// Restores the real modal loop when a test ends.
struct ModalAnswerScope {
  ~ModalAnswerScope() { platform::ModalDialog::SetModalAnswer(nullptr); }
};

}  // namespace testing_support
