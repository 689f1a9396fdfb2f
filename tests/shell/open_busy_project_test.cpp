// Project files opened through the main window's open: the lock they take,
// and files that arrive while the project window is in one of its dialogs
// or page opens.
#include "app/project/qt/project_form.h"

#include "app/project/qt/form_new_project.h"

#include "app/shell/mdi_child.h"
#include "engine/base/file_access.h"
#include "app/project/manga_project_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_project.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/fake_file_dialogs.h"

namespace open_busy_project_test {

namespace fs = std::filesystem;

const fs::path kPicture = fs::path(ZARNIP_TESTDATA) / "pngsuite" / "basn2c08.png";

class OpenBusyProjectTest : public MainWindowFixture {
 protected:
  OpenBusyProjectTest() : host(form) { ConnectProjectWindow(form, window, host); }
  ~OpenBusyProjectTest() override { FormProject = nullptr; }

  // A two-page book with blank pages.
  std::wstring WriteBook(const std::string& name) {
    neet::CMangaProjectView book;
    book.width = 60;
    book.height = 80;
    EXPECT_TRUE(book.SetPageNum(2));
    const std::wstring path = Temp(name);
    book.SetPath(path);
    EXPECT_TRUE(book.Save());
    return path;
  }

  MainProjectHost host;
  TFormProject window{&form};
};

// A later start's files wait for the project window: its book is neither
// replaced under its dialog nor reported as unreadable, and nothing else
// opens while it waits for a page it opens itself.
TEST_F(OpenBusyProjectTest, HandedOverFilesWaitUntilTheProjectWindowIsFree) {
  const std::wstring first = WriteBook("first.zrps");
  const std::wstring second = WriteBook("second.zrps");
  ASSERT_TRUE(form.OpenProject(first, true, false));
  {
    TFormProject::BusyScope busy(window);
    form.OpenHandedOver(second);
    form.OpenHandedOver(kPicture.wstring());
    QTest::qWait(400);
    EXPECT_EQ(window.Project().Path(), first);
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(services.messages.empty());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Project().Path() == second && Children().size() == 1u; }, 2000));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(form.MainConfig.lastOpenFile, kPicture.wstring());
}

// A project chosen from the recent list while the project window is busy
// is refused without a false read failure, keeps its entry and opens
// once the window is free.
TEST_F(OpenBusyProjectTest, RecentProjectIsRefusedQuietlyWhileTheProjectWindowIsBusy) {
  const std::wstring first = WriteBook("first.zrps");
  const std::wstring second = WriteBook("second.zrps");
  ASSERT_TRUE(form.OpenProject(first, true, false));
  ASSERT_EQ(form.MRUFiles.Entry(0), first);
  form.MRUFiles.Add(second);
  {
    TFormProject::BusyScope busy(window);
    EXPECT_FALSE(form.OpenMRUFile(0));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(window.Project().Path(), first);
    EXPECT_EQ(form.MRUFiles.Entry(0), second);
    EXPECT_EQ(form.MRUFiles.Count(), 2);
  }
  EXPECT_TRUE(form.OpenMRUFile(0));
  EXPECT_EQ(window.Project().Path(), second);
  EXPECT_TRUE(services.messages.empty());
}

// With locking on, an opened book carries the lock like any document: a
// second open, from this user or another, is asked about it first.
TEST_F(OpenBusyProjectTest, OpenedProjectIsLocked) {
  const std::wstring book = WriteBook("book.zrps");
  form.LockInfo.SetEnabled(true);
  form.LockInfo.SetUserName(L"Me");
  ASSERT_TRUE(form.OpenProject(book, true, false));
  EXPECT_TRUE(neet::IsFileExists(book + L".lock"));
  EXPECT_EQ(form.MainConfig.lastOpenFile, book);
  services.answer = platform::MessageResult::Cancel;
  EXPECT_FALSE(form.OpenProject(book, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  // Our own lock: asked as a document open here, not another user's.
  EXPECT_EQ(services.messages[0], book + L"\n\nIt is alreay opened. Proceed?");
  form.LockInfo.LockReleaseAll(form.SettingsFolder);
  EXPECT_FALSE(neet::IsFileExists(book + L".lock"));
}

// A book that leaves the window, closed or replaced by another, lets its
// file go as a closed document does: opening it again asks nothing.
TEST_F(OpenBusyProjectTest, ABookThatLeavesTheWindowIsUnlocked) {
  const std::wstring first = WriteBook("first.zrps");
  const std::wstring second = WriteBook("second.zrps");
  form.LockInfo.SetEnabled(true);
  form.LockInfo.SetUserName(L"Me");
  ASSERT_TRUE(form.OpenProject(first, true, false));
  ASSERT_TRUE(form.OpenProject(second, true, false));
  EXPECT_FALSE(neet::IsFileExists(first + L".lock"));
  EXPECT_TRUE(neet::IsFileExists(second + L".lock"));

  window.ManageCloseItemClick();
  EXPECT_FALSE(neet::IsFileExists(second + L".lock"));
  ASSERT_TRUE(form.OpenProject(second, true, false));
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(neet::IsFileExists(second + L".lock"));
  form.LockInfo.LockReleaseAll(form.SettingsFolder);
}

// A book made by File > New Project is locked from the moment it is written,
// as an opened one is: a second open asks first, and closing it lets the
// file go.
TEST_F(OpenBusyProjectTest, NewProjectIsLockedAsAnOpenedOne) {
  form.LockInfo.SetEnabled(true);
  form.LockInfo.SetUserName(L"Me");
  TFormNewProject newProject;
  FormNewProject = &newProject;
  testing_support::FakeFileDialogs dialogs;
  QDir().mkpath(QString::fromStdWString(Temp("new")));
  const std::wstring book = Temp("new/book.zrps");
  dialogs.answers.push_back({true, {book}});
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  form.MenuItem("FileNewProjectItem")->trigger();
  platform::ModalDialog::SetModalAnswer({});
  FormNewProject = nullptr;
  ASSERT_EQ(window.Project().Path(), book);
  EXPECT_TRUE(neet::IsFileExists(book + L".lock"));

  services.answer = platform::MessageResult::Cancel;
  EXPECT_FALSE(form.OpenProject(book, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], book + L"\n\nIt is alreay opened. Proceed?");
  EXPECT_EQ(window.Project().Path(), book);

  window.ManageCloseItemClick();
  EXPECT_FALSE(neet::IsFileExists(book + L".lock"));
  form.LockInfo.LockReleaseAll(form.SettingsFolder);
}

}  // namespace open_busy_project_test
