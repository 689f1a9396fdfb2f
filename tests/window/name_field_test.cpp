// The single-line rule of every name field: what a pasted or set name
// becomes, where the cursor lands after a paste, and that typed text and
// input-method text are left as they are.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "platform/qt/name_field.h"

namespace {

// A name as given, and the single line it must become.
struct NameCase {
  QString given;
  QString name;
};

// A run of breaks or control characters becomes one space between words and vanishes at either
// end, so "\nInk\r\r\nwork\n\n" gives "Ink work". Ordinary spaces are kept even at the ends, and a
// name made only of breaks becomes empty. Characters that take two UTF-16 units must come through
// whole.
const NameCase kNameCases[] = {
    {QStringLiteral("Line one\nLine two"), QStringLiteral("Line one Line two")},
    {QStringLiteral("Line one\r\nLine two\r\n"), QStringLiteral("Line one Line two")},
    {QStringLiteral("\nInk\r\r\nwork\n\n"), QStringLiteral("Ink work")},
    {QStringLiteral("Cell\tnext cell"), QStringLiteral("Cell next cell")},
    {QStringLiteral("a\u2028b\u2029c\u0085d\u000be\u000cf"), QStringLiteral("a b c d e f")},
    {QStringLiteral("bell\u0007end"), QStringLiteral("bell end")},
    {QStringLiteral("  Spaced  "), QStringLiteral("  Spaced  ")},
    {QStringLiteral("<a & \"b\" 'c', d=e>"), QStringLiteral("<a & \"b\" 'c', d=e>")},
    {QString::fromUtf8("\xF0\x9F\x8E\xA8 paint\n\xF0\x9F\x96\x8C"), QString::fromUtf8("\xF0\x9F\x8E\xA8 paint \xF0\x9F\x96\x8C")},
    {QStringLiteral("\r\n"), QString()},
    {QString(), QString()},
};

// Each case goes through three routes that must agree: the function itself, setText and a paste.
TEST(NameField, OneLineWhateverIsGiven) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.given.toStdString());
    EXPECT_EQ(platform::SingleLineName(c.given), c.name);
    QLineEdit edit;
    platform::MakeNameField(&edit);
    edit.setText(c.given);
    EXPECT_EQ(edit.text(), c.name) << "set";
    // The old text is selected before the paste, so the new name must replace it completely, even
    // when the result is empty.
    edit.setText(QStringLiteral("old"));
    QApplication::clipboard()->setText(c.given);
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text(), c.name) << "pasted";
  }
}

TEST(NameField, PasteInsideANameLeavesTheCursorAfterIt) {
  QLineEdit edit;
  platform::MakeNameField(&edit);
  edit.setText(QStringLiteral("AB"));
  // Puts the cursor between A and B. Because text follows it, the paste's last break becomes a
  // space instead of being dropped, giving "x y " and leaving the cursor at 5, in front of B.
  edit.setCursorPosition(1);
  QApplication::clipboard()->setText(QStringLiteral("x\ny\n"));
  edit.paste();
  EXPECT_EQ(edit.text(), QStringLiteral("Ax y B")) << "a break inside the name parts words";
  // Typing shows where the cursor really is: the letter must land after the pasted space.
  QTest::keyClicks(&edit, QStringLiteral("z"));
  EXPECT_EQ(edit.text(), QStringLiteral("Ax y zB"));
}

// A paste made one line is one edit: undo takes back just the paste, and
// redo puts it back, from the keys and from the context menu alike.
TEST(NameField, APasteMadeOneLineIsUndoneAsOneEdit) {
  QLineEdit edit;
  platform::MakeNameField(&edit);
  edit.show();
  QApplication::clipboard()->setText(QStringLiteral("x\ny\n"));
  const std::function<void()> pastes[] = {
      [&] { QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); },
      [&] {
        // The context menu is opened as if from the keyboard, and is then found as the active
        // popup.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1), edit.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&edit, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        // Matched by prefix, since Qt can append the shortcut to an action's text.
        for (QAction* a : menu->actions())
          if (a->text().startsWith(QStringLiteral("&Paste"))) paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // Triggering an action from code does not close the menu, so it is closed by hand before
        // the undo keys are sent.
        menu->close();
      },
  };
  for (const auto& paste : pastes) {
    edit.clear();
    // The typed text gives undo something to stop at. If turning the paste into one line were a
    // separate edit, the first undo would show the raw paste instead of "Ink".
    QTest::keyClicks(&edit, QStringLiteral("Ink"));
    paste();
    EXPECT_EQ(edit.text(), QStringLiteral("Inkx y"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ink"));
    edit.redo();
    EXPECT_EQ(edit.text(), QStringLiteral("Inkx y"));
  }
}

TEST(NameField, TypedAndComposedTextIsKept) {
  QLineEdit edit;
  platform::MakeNameField(&edit);
  edit.show();
  // Spaces at both ends and markup characters must survive typing, as they do in a set name.
  QTest::keyClicks(&edit, QStringLiteral("  a<b> & c  "));
  EXPECT_EQ(edit.text(), QStringLiteral("  a<b> & c  "));
  edit.clear();
  // The first event only shows text being composed, which is not yet part of text(). The commit
  // then replaces it, so just the committed string may remain.
  QInputMethodEvent preedit(QString::fromUtf8("\xE3\x81\x8B"), {});
  QApplication::sendEvent(&edit, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("\xE7\xB5\xB5"));
  QApplication::sendEvent(&edit, &commit);
  EXPECT_EQ(edit.text(), QString::fromUtf8("\xE7\xB5\xB5"));
}

}  // namespace
