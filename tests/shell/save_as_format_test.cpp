// Save As through the program's real file dialog: a name typed without an
// extension is written in the format the user picked in the dialog, not in
// the program's own format.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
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
  static void AnswerDialog(std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [act] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
      // An overwrite question would mean another file than the one meant:
      // it is declined and the dialog left.
      auto* decline = new QTimer(dialog);
      QObject::connect(decline, &QTimer::timeout, [dialog] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* box = qobject_cast<QMessageBox*>(widget);
          if (!box || !box->isVisible()) continue;
          box->reject();
          QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
      });
      decline->start(20);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }
  // Picks entry `index` (from 0) of the dialog's type list.
  static void PickFilter(QFileDialog& dialog, int index) {
    dialog.selectNameFilter(dialog.nameFilters().value(index));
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

}  // namespace save_as_format_test
