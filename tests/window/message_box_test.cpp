/*
 * These tests open real message boxes through neet::ShowDialog and check the answer, the title,
 * the layout on screen and the text that can be copied. ShowDialog does not return until its box
 * is answered, so a test first queues a zero-delay timer and then makes the call. The timer's
 * callback runs inside the box's own event loop, finds the box as the active modal widget, then
 * measures or answers it. What a callback stores in the test's locals is read once ShowDialog has
 * returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "engine/base/dialog.h"

namespace {

// Once the modal box is up, presses `key` on it, or clicks the button with
// `buttonText` when one is given.
void AnswerNextBox(int key, QString buttonText = QString()) {
  // The timer can fire before the box is up, so the callback queues itself again until a message
  // box is the active modal widget. It captures by value because this function has returned by the
  // time it runs.
  QTimer::singleShot(0, [key, buttonText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return AnswerNextBox(key, buttonText);
    if (!buttonText.isEmpty()) {
      for (QAbstractButton* b : box->buttons()) {
        // The button is matched by its standard role, not its visible label, so translation or a
        // mnemonic does not matter. "Yes" is the one text handled; another needs its own case
        // here.
        if (box->standardButton(b) == QMessageBox::Yes && buttonText == "Yes") b->click();
      }
      return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
  });
}

TEST(MessageBox, EscapeAnswersCancelWhereCancelIsOffered) {
  // Each queued answer serves one box, so it is queued again before the second ShowDialog.
  AnswerNextBox(Qt::Key_Escape);
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Save changes?", neet::DT_QUESTION, neet::DB_YESNOCANCEL), neet::DR_CANCEL);
  AnswerNextBox(Qt::Key_Escape);
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Retry?", neet::DT_EXCLAMATION, neet::DB_RETRYCANCEL), neet::DR_CANCEL);
}

TEST(MessageBox, ChosenButtonIsReturnedAndCaptionDefaultsToTitle) {
  neet::SetDialogTitle(L"zarnip+ (64bit)");
  QString shownTitle;
  // Queued ahead of the answer, so the title is read before the click closes the box. This
  // callback does not retry: with no box up, shownTitle stays empty and the comparison below
  // fails.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) shownTitle = box->windowTitle();
  });
  AnswerNextBox(0, "Yes");
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Overwrite?", neet::DT_QUESTION, neet::DB_YESNO), neet::DR_YES);
  EXPECT_EQ(shownTitle, QString("zarnip+ (64bit)"));
  // The title is kept between calls, so it is replaced here before other tests run.
  neet::SetDialogTitle(L"");
}

// What the box looked like while it was up.
struct ShownBox {
  // Includes the window manager's frame, in the same global coordinates as the other rectangles,
  // so they can be compared directly.
  QRect frame;
  QRect available;
  QList<QRect> buttons;  // global
  QRect label;           // global
  QString labelText;
  bool readAsMarkup = false;
  int textWidth = 0;  // widest line of the label's text as laid out at the label's width
};

// Capturing the local by reference works because ShowDialog blocks: the callback has filled it
// before this function returns. Everything must be measured before OK is clicked, while the box is
// still laid out.
ShownBox ShowAndMeasure(const std::wstring& text) {
  ShownBox shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown.frame = box->frameGeometry();
    shown.available = box->screen()->availableGeometry();
    for (QAbstractButton* b : box->buttons()) shown.buttons.append(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    // This is the object name Qt itself gives the label holding a message box's main text.
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    shown.label = QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    shown.labelText = label->text();
    // A label left on AutoText picks its format from its content, so the same Qt test is applied
    // here to learn what it picked.
    shown.readAsMarkup = label->textFormat() == Qt::RichText ||
                         (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // The huge height leaves the width as the only limit. Word wrap cannot split a run that has no
    // break point, so such a run gives a rectangle wider than the label.
    shown.textWidth = label->fontMetrics()
                          .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text())
                          .width();
    box->button(QMessageBox::Ok)->click();
  });
  neet::ShowDialog(nullptr, text, neet::DT_EXCLAMATION, neet::DB_OK);
  return shown;
}

// Appends whole segments until the path is long enough, then cuts it to leave room for the
// four-character extension. For 300 the path is cut to 296 and ends at exactly 300. The length
// must be at least 4.
std::wstring LongPath(int length) {
  std::wstring path = L"/home/artist/Sync";
  for (int i = 0; path.size() < static_cast<size_t>(length); ++i) path += L"/project_" + std::to_wstring(i) + L"_pages";
  path.resize(length - 4);
  return path + L".zrp";
}

TEST(MessageBox, MessagesNamingLongPathsFitOnTheScreenAndReadTheSame) {
  // Makes a name of 480 characters with neither spaces nor separators in it.
  std::wstring japanese = L"/home/artist/";
  for (int i = 0; i < 120; ++i) japanese += L"漫画原稿";
  const std::wstring unbroken(3000, L'x');
  const struct {
    const char* what;
    std::wstring text;
  } cases[] = {
      {"short", L"File does not exist.\n\n/home/artist/a.zrp"},
      {"300-character path", L"Could not open the file.\n\n" + LongPath(300)},
      {"3000-character path", L"Could not open the file.\n\n" + LongPath(3000)},
      {"3000 characters without a separator", L"Could not save.\n\n/" + unbroken},
      {"Japanese name", L"ファイルが存在しません。\n\n" + japanese + L".zrp"},
      {"name with markup characters", L"/home/<b>bold</b>&amp;.zrp\n\nFile does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownBox shown = ShowAndMeasure(c.text);
    EXPECT_TRUE(shown.available.contains(shown.frame)) << "frame " << shown.frame.width() << "x" << shown.frame.height();
    // Stops here on an empty list, since the loop below would then pass without checking a button.
    ASSERT_FALSE(shown.buttons.isEmpty());
    for (const QRect& button : shown.buttons) {
      EXPECT_TRUE(shown.frame.contains(button));
      EXPECT_TRUE(shown.available.contains(button));
    }
    // A wider text would be cut off at the label's edge even though the box itself fits on the
    // screen.
    EXPECT_LE(shown.textWidth, shown.label.width());
    EXPECT_TRUE(shown.frame.contains(shown.label));
    EXPECT_FALSE(shown.readAsMarkup);
    QString read = shown.labelText;
    // Zero-width spaces are invisible break points, so the label may contain them. With them
    // removed, the text must match the message character for character.
    read.remove(QChar(0x200B));
    EXPECT_EQ(read, QString::fromStdWString(c.text));
  }
}

TEST(MessageBox, CopyingTheSelectedMessageGivesItAsWritten) {
  const std::wstring text = L"Could not save.\n\n/" + std::wstring(200, L'y') + L".zrp";
  // Emptied first, so text left by an earlier copy cannot satisfy the checks.
  QGuiApplication::clipboard()->clear();
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // The length comes from the label's own text, which can be longer than the message if break
    // points were added.
    label->setSelection(0, label->text().size());
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(label, &copy);
    box->button(QMessageBox::Ok)->click();
  });
  neet::ShowDialog(nullptr, text, neet::DT_EXCLAMATION, neet::DB_OK);
  const QString copied = QGuiApplication::clipboard()->text();
  // The message may have other text around it on the clipboard, but must itself appear unbroken,
  // without zero-width spaces.
  EXPECT_TRUE(copied.contains(QString::fromStdWString(text))) << copied.toStdString();
  EXPECT_FALSE(copied.contains(QChar(0x200B)));
}

}  // namespace
