/*
 * Answers the modal folder dialog from zero-delay timers, once accepting and once rejecting it,
 * and checks the path that GetPath returns each time.
 */
#include "platform/qt/folder_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "tests/support/private_qt_settings.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FolderDialog, ChosenFolderEndsInASeparatorAndCancelGivesNothing) {
  testing_support::PrivateQtSettings settings;
  testing_support::TempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  QString title;
  // Queued before GetPath blocks, so it fires inside the dialog's own event loop, once the dialog
  // is the active modal widget.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      title = dialog->windowTitle();
      dialog->setDirectory(folder);
      dialog->selectFile(folder);
      // QFileDialog declares accept() protected; called through QDialog it is public and still
      // runs the override.
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  EXPECT_EQ(neet::CFolderDialog().GetPath(nullptr), dir.path().wstring() + L"/");
  EXPECT_EQ(title, QStringLiteral("フォルダを選択してください"));

  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_EQ(neet::CFolderDialog().GetPath(nullptr), L"");
}

}  // namespace
