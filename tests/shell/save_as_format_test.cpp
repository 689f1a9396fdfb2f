// Save As through the program's real file dialog: a name typed without an
// extension is written in the format the user picked in the dialog, not in
// the program's own format.
#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/qt/qt_file_dialogs.h"
#include "tests/shell/save_fixture.h"

namespace save_as_format_test {

namespace fs = std::filesystem;

class SaveAsFormatTest : public SaveFixture {
 protected:
  SaveAsFormatTest() { platform::InstallFileDialogs(&qtDialogs); }
  ~SaveAsFormatTest() override { platform::InstallFileDialogs(nullptr); }

  // Answers the next file dialog as a user would: `act` on it, then Save.
  // An overwrite question is answered Yes when `overwrite` is set (its text
  // goes to `asked`); otherwise it would mean another file than the one
  // meant: it is declined and the dialog left.
  static void AnswerDialog(std::function<void(QFileDialog&)> act, bool overwrite = false,
                           QString* asked = nullptr) {
    QTimer::singleShot(0, [act, overwrite, asked] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
      auto* answer = new QTimer(dialog);
      QObject::connect(answer, &QTimer::timeout, [dialog, overwrite, asked] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* box = qobject_cast<QMessageBox*>(widget);
          if (!box || !box->isVisible()) continue;
          if (asked) *asked = box->text();
          if (overwrite && box->button(QMessageBox::Yes)) {
            box->button(QMessageBox::Yes)->click();
            continue;
          }
          box->reject();
          QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
      });
      answer->start(20);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }
  // Picks entry `index` (from 0) of the dialog's type list.
  static void PickFilter(QFileDialog& dialog, int index) {
    dialog.selectNameFilter(dialog.nameFilters().value(index));
  }
  // Types a name into the name box and picks entry `index` from the type
  // list's pop-up, as the user does (the pop-up reports the pick even when
  // the entry was already shown).
  static void TypeAndPick(QFileDialog& dialog, const QString& name, int index) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(types, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    types->setCurrentIndex(index);
    Q_EMIT types->activated(index);
    Q_EMIT types->textActivated(types->itemText(index));
  }

  platform::QtFileDialogs qtDialogs;
};

TEST_F(SaveAsFormatTest, BareNameTakesTheFormatChosenInTheDialog) {
  form.MainConfig.lastSaveFile = Temp("last.zrp");
  TMDIChild* child = NewDocument(40, 30, neet::layerType32, true);
  ASSERT_NE(child, nullptr);
  // A new document: the user keeps "Untitled" and picks BMP (entry 5).
  AnswerDialog([](QFileDialog& dialog) { PickFilter(dialog, 4); });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("Untitled.bmp"));
  EXPECT_TRUE(fs::exists(TempUtf8("Untitled.bmp")));
  EXPECT_FALSE(fs::exists(TempUtf8("Untitled.zrp")));

  // Save As of that picture into another folder: the dialog opens on BMP
  // with the bare name "Untitled", and BMP is written again.
  ASSERT_TRUE(QDir(tmp_.path()).mkdir(QStringLiteral("other")));
  const QString other = tmp_.path() + QStringLiteral("/other");
  AnswerDialog([other](QFileDialog& dialog) { dialog.setDirectory(other); });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("other/Untitled.bmp"));
  EXPECT_TRUE(fs::exists(TempUtf8("other/Untitled.bmp")));
  EXPECT_FALSE(fs::exists(TempUtf8("other/Untitled.zrp")));

  // Beside the picture the program's own format is written under the
  // same bare name.
  AnswerDialog([](QFileDialog& dialog) { PickFilter(dialog, 0); });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("other/Untitled.zrp"));
  EXPECT_TRUE(fs::exists(TempUtf8("other/Untitled.zrp")));

  // The dialog opens on that document, whose file begins with the bare
  // name; picking PNG writes a PNG, not the document over itself.
  AnswerDialog([](QFileDialog& dialog) { PickFilter(dialog, 3); });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("other/Untitled.png"));
  EXPECT_TRUE(fs::exists(TempUtf8("other/Untitled.png")));

  // The layered entry keeps its own extension.
  ASSERT_TRUE(QDir(tmp_.path()).mkdir(QStringLiteral("third")));
  const QString third = tmp_.path() + QStringLiteral("/third");
  AnswerDialog([third](QFileDialog& dialog) {
    dialog.setDirectory(third);
    PickFilter(dialog, 1);
  });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("third/Untitled.zri"));
  EXPECT_TRUE(fs::exists(TempUtf8("third/Untitled.zribin")));
  EXPECT_TRUE(services.messages.empty());
}

// A picture known by either suffix of its format (.jpeg or .jpg, .tiff or
// .tif) keeps the one it has: Save As with the name kept writes over the
// document's own file, not a second file beside it.
TEST_F(SaveAsFormatTest, KeptNameOfAPictureSavesOverItsOwnFile) {
  for (const char* name : {"photo.jpeg", "scan.tiff", "LOUD.JPEG", "plain.jpg"}) {
    SCOPED_TRACE(name);
    TMDIChild* child = NewDocument(40, 30, neet::layerType32, true);
    ASSERT_NE(child, nullptr);
    const std::wstring own = Temp(name);
    ASSERT_TRUE(child->SaveProject(own.c_str(), true));
    const size_t files = QDir(tmp_.path()).entryList(QDir::Files).size();
    QString asked;
    AnswerDialog([](QFileDialog&) {}, true, &asked);
    ASSERT_TRUE(child->SaveProject());
    EXPECT_EQ(child->Core()->Title(), own);
    EXPECT_TRUE(asked.contains(QString::fromUtf8(name))) << asked.toStdString();
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files).size(), files);
    child->Core()->SetEdited(false);
    child->FormClose();
  }
  EXPECT_TRUE(services.messages.empty());
}

// A typed name keeps a suffix the picked format is known by, whatever its
// case, also when the type is picked after typing; picking another format
// gives that format's suffix; a bare name in a folder without the picture
// gets the format's first suffix.
TEST_F(SaveAsFormatTest, TypedSuffixOfThePickedFormatIsKept) {
  struct Case {
    const char* typed;
    int filter;  // entry from 0
    const char* written;
  };
  const Case cases[] = {
      {"shot.jpeg", 5, "shot.jpeg"}, {"SHOT.TIFF", 6, "SHOT.TIFF"}, {"small.Tif", 6, "small.Tif"},
      {"other.jpg", 5, "other.jpg"}, {"moved.jpeg", 3, "moved.png"},  {"fresh", 5, "fresh.jpg"},
      {"fresh", 6, "fresh.tif"},
  };
  TMDIChild* child = NewDocument(40, 30, neet::layerType32, true);
  ASSERT_NE(child, nullptr);
  form.MainConfig.lastSaveFile = Temp("last.zrp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString typed = QString::fromUtf8(c.typed);
    const int filter = c.filter;
    AnswerDialog([typed, filter](QFileDialog& dialog) { TypeAndPick(dialog, typed, filter); });
    ASSERT_TRUE(child->SaveProject());
    EXPECT_EQ(child->Core()->Title(), Temp(c.written));
    EXPECT_TRUE(fs::exists(TempUtf8(c.written)));
    // The next case starts in a folder without this picture's name.
    fs::remove(TempUtf8(c.written));
  }
  EXPECT_TRUE(services.messages.empty());
}

// Dots inside a name ("ch1.p03") are no format: the document kept under
// such a name is saved in its own format, and a new name with a dot takes
// the chosen type's suffix, instead of both failing as an unknown format.
TEST_F(SaveAsFormatTest, DotsInsideANameAreNoFormat) {
  TMDIChild* child = NewDocument(40, 30, neet::layerType32, true);
  ASSERT_NE(child, nullptr);
  const std::wstring own = Temp("ch1.p03.zrp");
  ASSERT_TRUE(child->SaveProject(own.c_str(), true));
  AnswerDialog([](QFileDialog&) {}, true);
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), own);

  AnswerDialog([](QFileDialog& dialog) { TypeAndPick(dialog, QStringLiteral("v1.2"), 3); });
  ASSERT_TRUE(child->SaveProject());
  EXPECT_EQ(child->Core()->Title(), Temp("v1.2.png"));
  EXPECT_TRUE(fs::exists(TempUtf8("v1.2.png")));
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace save_as_format_test
