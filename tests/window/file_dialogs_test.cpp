#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "engine/base/messages/messages_window.h"
#include "platform/qt/qt_file_dialogs.h"
#include "tests/shell/recording_services.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
  struct Case {
    const wchar_t* filter;
    QStringList want;
  } cases[] = {
      {L"Pictures|*.png;*.bmp|All files|*.*",
       {"Pictures (*.png *.bmp) (*.png *.bmp)", "All files (*.*) (*.*)"}},
      {L"Documents|*.zri", {"Documents (*.zri) (*.zri)"}},
      {L"Anything|", {"Anything (*) (*)"}},
      {L"Spaced| *.a ; *.b ;", {"Spaced (*.a *.b) (*.a *.b)"}},
      {L"Half|*.a|dangling", {"Half (*.a) (*.a)"}},
      {L"JPEG (*.jpg)|*.jpg;*.jpeg", {"JPEG (*.jpg) (*.jpg *.jpeg)"}},
      {L"Layers (*.zri+.zribin)|*.zri", {"Layers (*.zri+.zribin) (*.zri)"}},
      {L"Photo (large)|*.png", {"Photo (large) (*.png) (*.png)"}},
      {L"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::QtNameFilters(c.filter), c.want) << QString::fromWCharArray(c.filter).toStdString();
}

// Qt's own save dialog, answered from a timer: the default extension is
// added and the chosen filter comes back as a 1-based index.
TEST(FileDialogs, SaveAddsTheExtensionAndReportsTheFilter) {
  testing_support::TempDir dir;
  platform::QtFileDialogs dialogs;
  platform::FileSaveRequest request;
  request.filter = L"PNG|*.png|JPEG|*.jpg";
  request.filterIndex = 1;
  request.initialFolder = dir.path().wstring();
  request.defaultExt = L"jpg";
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->selectNameFilter(dialog->nameFilters().value(1));
    dialog->selectFile("page");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  std::wstring path;
  ASSERT_TRUE(dialogs.SaveFile(nullptr, request, path));
  EXPECT_EQ(path, (dir.path() / "page.jpg").wstring());
  EXPECT_EQ(request.filterIndex, 2);
}

// A name of blanks would be saved as "  .png"; the dialog says the name
// is not one and stays open, and the name typed next is saved.
TEST(FileDialogs, SaveRefusesANameOfBlanks) {
  RecordingServices services;
  testing_support::TempDir dir;
  platform::QtFileDialogs dialogs;
  platform::FileSaveRequest request;
  request.filter = L"PNG|*.png";
  request.initialFolder = dir.path().wstring();
  request.defaultExt = L"png";
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("   "));
    QMetaObject::invokeMethod(dialog, "accept");
    stayedOpen = dialog->isVisible();
    edit->setText(QStringLiteral("page"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  std::wstring path;
  ASSERT_TRUE(dialogs.SaveFile(nullptr, request, path));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(path, (dir.path() / "page.png").wstring());
  EXPECT_EQ(services.messages, std::vector<std::wstring>{TextureNameStr(0)});
}

// The names the dialog's file list shows in its folder once it has read
// the folder (the list loads in the background).
QString ListedFileNames(QFileDialog& dialog, int expected) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!model) return QString();
  const QModelIndex root = model->index(dialog.directory().absolutePath());
  (void)QTest::qWaitFor([&] { return model->rowCount(root) >= expected; }, 2000);
  QStringList names;
  for (int row = 0; row < model->rowCount(root); ++row) names << model->index(row, 0, root).data().toString();
  names.sort(Qt::CaseInsensitive);
  return names.join(QStringLiteral(", "));
}

// Camera and scanner files often carry their suffix in capitals; every
// reader takes them, so the lists show them too.
TEST(FileDialogs, ListsShowSuffixesInAnyCase) {
  testing_support::TempDir dir;
  for (const char* name : {"A.JPG", "b.jpg", "c.Jpg", "d.png"}) {
    QFile file(QString::fromStdString(dir.file(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString want = QStringLiteral("A.JPG, b.jpg, c.Jpg");
  platform::QtFileDialogs dialogs;
  for (const bool save : {false, true}) {
    QString listed;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      listed = ListedFileNames(*dialog, 3);
      dialog->reject();
    });
    if (save) {
      platform::FileSaveRequest request;
      request.filter = L"JPEG|*.jpg";
      request.initialFolder = dir.path().wstring();
      std::wstring path;
      EXPECT_FALSE(dialogs.SaveFile(nullptr, request, path));
    } else {
      platform::FileOpenRequest request;
      request.filter = L"JPEG|*.jpg";
      request.initialFolder = dir.path().wstring();
      std::vector<std::wstring> files;
      EXPECT_FALSE(dialogs.OpenFiles(nullptr, request, files));
    }
    EXPECT_EQ(listed.toStdString(), want.toStdString()) << (save ? "save" : "open");
  }
}

// The type list reads each description once, the way it is written where
// it already names its patterns ("JPEG (*.jpg)", "Brush (*.bmp;*.png)"),
// with them added where it does not; the files listed and the file saved
// follow the patterns behind it, not the ones in the text.
TEST(FileDialogs, TypeListReadsEachDescriptionOnce) {
  testing_support::TempDir dir;
  for (const char* name : {"a.jpeg", "b.jpg", "c.png", "d.bmp"}) {
    QFile file(QString::fromStdString(dir.file(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const wchar_t* filter = L"zarnip+ (*.zrp)|*.zrp|JPEG (*.jpg)|*.jpg;*.jpeg|画笔图像(*.bmp;*.png)|*.bmp;*.png|Pictures|*.png";
  const QStringList shown = {"zarnip+ (*.zrp)", "JPEG (*.jpg)", "画笔图像(*.bmp;*.png)", "Pictures (*.png)"};
  platform::QtFileDialogs dialogs;
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    QStringList items;
    QString listed;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
      listed = ListedFileNames(*dialog, 2);
      // The name as typed: the list, once read, takes no name given to it.
      if (save) dialog->selectNameFilter(dialog->nameFilters().value(2));
      if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(save ? QStringLiteral("brush") : QStringLiteral("a.jpeg"));
      QMetaObject::invokeMethod(dialog, "accept");
      // Left open, the dialog would hold the test up.
      if (dialog->isVisible()) dialog->reject();
    });
    std::wstring path;
    if (save) {
      platform::FileSaveRequest request;
      request.filter = filter;
      request.filterIndex = 2;
      request.initialFolder = dir.path().wstring();
      request.defaultExt = L"zrp";
      ASSERT_TRUE(dialogs.SaveFile(nullptr, request, path));
      EXPECT_EQ(request.filterIndex, 3);
      EXPECT_EQ(path, (dir.path() / "brush.bmp").wstring());
    } else {
      platform::FileOpenRequest request;
      request.filter = filter;
      request.filterIndex = 2;
      request.initialFolder = dir.path().wstring();
      std::vector<std::wstring> files;
      ASSERT_TRUE(dialogs.OpenFiles(nullptr, request, files));
      EXPECT_EQ(files, std::vector<std::wstring>{(dir.path() / "a.jpeg").wstring()});
      EXPECT_EQ(request.filterIndex, 2);
    }
    EXPECT_EQ(items.join(u'|').toStdString(), shown.join(u'|').toStdString());
    EXPECT_EQ(listed.toStdString(), "a.jpeg, b.jpg");
  }
}

// A folder gone since it was remembered (a stick pulled, a folder renamed
// or deleted while the program ran): both dialogs open at the nearest
// folder above it that is still there, not in the program's working folder,
// where a typed name would go into the missing folder.
TEST(FileDialogs, GoneFolderOpensAtTheNearestFolderStillThere) {
  testing_support::TempDir dir;
  const QString root = QString::fromStdString(dir.path().string());
  ASSERT_TRUE(QDir(root).mkpath("kept/inner"));
  ASSERT_TRUE(QFile(root + "/note.txt").open(QIODevice::WriteOnly));
  const struct {
    QString asked;
    QString shown;
  } cases[] = {
      {root + "/kept/inner", root + "/kept/inner"},
      {root + "/kept/gone", root + "/kept"},
      {root + "/gone/deeper/", root},
      {root + "/note.txt/sub", root},
      {"/zarnip-no-such-top-folder/pages", QDir::homePath()},
  };
  platform::QtFileDialogs dialogs;
  for (const auto& c : cases) {
    for (const bool save : {false, true}) {
      SCOPED_TRACE(c.asked.toStdString() + (save ? " save" : " open"));
      QString shown;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = dialog->directory().absolutePath();
        dialog->reject();
      });
      if (save) {
        platform::FileSaveRequest request;
        request.initialFolder = c.asked.toStdWString();
        std::wstring path;
        EXPECT_FALSE(dialogs.SaveFile(nullptr, request, path));
      } else {
        platform::FileOpenRequest request;
        request.initialFolder = c.asked.toStdWString();
        std::vector<std::wstring> files;
        EXPECT_FALSE(dialogs.OpenFiles(nullptr, request, files));
      }
      EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
    }
  }
}

TEST(FileDialogs, InstalledServiceAnswersAndHeadlessCancels) {
  std::vector<std::wstring> files;
  platform::FileOpenRequest request;
  {
    testing_support::FakeFileDialogs fake;
    fake.answers.push_back({true, {L"/a.png", L"/b.png"}, 2});
    std::vector<std::wstring> previewed;
    request.preview = [&](const std::wstring& f) { previewed.push_back(f); };
    ASSERT_TRUE(platform::FileDialogs().OpenFiles(nullptr, request, files));
    EXPECT_EQ(files, previewed);
    EXPECT_EQ(request.filterIndex, 2);
  }
  files.clear();
  EXPECT_FALSE(platform::FileDialogs().OpenFiles(nullptr, request, files));
  EXPECT_TRUE(files.empty());
}

}  // namespace
