// The project window's page and project commands against page documents
// on disk and open in document windows: what the book, its file and the
// open pages show after each command.
#include "app/project/qt/project_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "app/windows/form_psd_option.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/text/font_list.h"
#include "engine/base/messages/messages_window.h"
#include "engine/files/zri_single_file.h"
#include "platform/os/progress_window.h"
#include "platform/qt/modal_dialog.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/support/fake_shell.h"
#include "tests/support/pressing_progress.h"

namespace project_form_pages_test {

// A page document open in a window of its own; its title is its path.
class PageDocument : public StubDocumentWindow {
 public:
  explicit PageDocument(const std::wstring& path) {
    doc.Initialize(400, 600, neet::layerType1);
    doc.SetTitle(path);
  }
  neet::CMangaEngine* Engine() override { return &doc; }
  int Numbers() { return doc.Overlay().OverlayNum(); }

  neet::CMangaEngine doc{nullptr, nullptr};
};

class PagesShell : public FakeShell {
 public:
  PagesShell() { fonts.ListUpFonts(true); }
  neet::CFontList* Fonts() override { return &fonts; }
  std::vector<DocumentWindow*> Documents() const override {
    std::vector<DocumentWindow*> out;
    for (const auto& d : open) out.push_back(d.get());
    return out;
  }
  neet::CFontList fonts;
  std::vector<std::unique_ptr<PageDocument>> open;
};

// The main window's side of page creation: nothing is opened or written
// unless a test says so.
class PagesHost : public ProjectFormHost {
 public:
  bool AlreadyOpened(const std::wstring&) override { return false; }
  DocumentWindow* OpenDocument(const std::wstring&) override { return nullptr; }
  DocumentWindow* CreateDocument(const TPageAdd&) override { return nullptr; }
  bool SaveDocument(DocumentWindow*, const std::wstring&) override { return false; }
  void FocusDocument(DocumentWindow*) override {}
  std::wstring TemplateFolder() const override { return {}; }
  int MaxTop(int y) const override { return y; }
  std::wstring ChooseFolder(QWidget*) override { return exportFolder; }
  std::wstring exportFolder;  // where exports go; empty: cancelled
};

class ProjectFormPages : public ::testing::Test {
 protected:
  ProjectFormPages() {
    MainForm = &shell;
    FormProjectDelete = &remove;
    FormNombreAdjust = &adjust;
    FormProjectExport = &style;
    FormProjectInsert = &insert;
    FormNewProject = &settings;
    window.SetHost(&host);
  }
  ~ProjectFormPages() override {
    platform::ModalDialog::SetModalAnswer({});
    FormProjectDelete = nullptr;
    FormNombreAdjust = nullptr;
    FormProjectExport = nullptr;
    FormProjectInsert = nullptr;
    FormNewProject = nullptr;
    FormPageAdd = nullptr;
    FormProjectWeb = nullptr;
    FormPSDOption = nullptr;
    MainForm = nullptr;
  }

  std::wstring Folder() const { return dir.path().toStdWString() + L"/"; }
  std::wstring BookPath() const { return Folder() + L"book.zrps"; }

  // A book of count pages, each with its document "0001.zrp" ... on disk,
  // opened in the project window; every page can carry a number.
  void OpenBook(int count) {
    neet::CMangaProjectView book;
    ASSERT_TRUE(book.SetPageNum(count));
    book.SetPath(BookPath());
    for (int i = 0; i < count; ++i) {
      const std::wstring name = TFormProject::PageString(i + 1) + L".zrp";
      neet::CMangaEngine doc(nullptr, nullptr);
      doc.Initialize(400, 600, neet::layerType1);
      ASSERT_TRUE(neet::SaveZRPProject(&doc, Folder() + name, true, nullptr));
      book.Page(i)->filename = name;
    }
    ASSERT_TRUE(book.Save());
    ASSERT_TRUE(window.OpenProjectFile(BookPath()));
    for (int i = 0; i < count; ++i) {
      neet::CMangaPage* page = window.Project().Page(i);
      page->hasTemplate = true;
      page->comicTemplate.outerWidth = 1.0;
      page->comicTemplate.outerHeight = 1.5;
    }
  }
  // The book's file can no longer be written: a folder stands in its place.
  void BlockBookFile() {
    ASSERT_TRUE(std::filesystem::remove(BookPath()));
    ASSERT_TRUE(std::filesystem::create_directory(BookPath()));
  }
  // A book of count blank pages in a folder of its own; its path.
  std::wstring OtherBook(int count) {
    const std::wstring path = otherDir.path().toStdWString() + L"/other.zrps";
    neet::CMangaProjectView book;
    EXPECT_TRUE(book.SetPageNum(count));
    book.SetPath(path);
    EXPECT_TRUE(book.Save());
    return path;
  }
  PageDocument* OpenPage(int number) {
    shell.open.push_back(std::make_unique<PageDocument>(Folder() + TFormProject::PageString(number) + L".zrp"));
    return shell.open.back().get();
  }

  testing_support::RecordingServices services;
  QTemporaryDir dir;
  QTemporaryDir otherDir;
  PagesShell shell;
  PagesHost host;
  TFormProjectDelete remove;
  TFormNombreAdjust adjust;
  TFormProjectExport style;
  TFormProjectInsert insert;
  TFormNewProject settings;
  QWidget mainWindow;
  TFormProject window{&mainWindow};
};

TEST_F(ProjectFormPages, PagesThatLeaveTheBookLoseTheirNumbersAndTheOthersKeepThem) {
  if (shell.fonts.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  OpenBook(4);
  PageDocument* second = OpenPage(2);
  PageDocument* third = OpenPage(3);
  window.UpdateAllNombre();
  ASSERT_EQ(second->Numbers(), 1);
  ASSERT_EQ(third->Numbers(), 1);

  // Page 2 removed: its document stays open but is no page any more.
  window.Project().SetCurrent(1);
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  window.PageRemoveItemClick();
  ASSERT_EQ(window.Project().PageNum(), 3);
  EXPECT_EQ(second->Numbers(), 0);
  EXPECT_EQ(third->Numbers(), 1);

  // The book closed: no open document keeps a number of it.
  window.ManageCloseItemClick();
  EXPECT_EQ(third->Numbers(), 0);
}

TEST_F(ProjectFormPages, APastedPageShiftMovesTheOpenNumberAsItIsSaved) {
  if (shell.fonts.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  OpenBook(2);
  PageDocument* first = OpenPage(1);
  window.UpdateAllNombre();
  ASSERT_EQ(first->Numbers(), 1);
  const int before = first->doc.Overlay().Overlay(0)->Y();

  window.Project().SetCurrent(0);
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
    adjust.EditUpperMm->setText(QStringLiteral("10"));  // pasted: no key comes up
    return platform::kModalOk;
  });
  window.PageNombrePageAdjustItemClick();
  EXPECT_EQ(window.Project().Page(0)->nombreAdjustY, 10);
  ASSERT_EQ(first->Numbers(), 1);
  EXPECT_LT(first->doc.Overlay().Overlay(0)->Y(), before) << "10 mm up";

  neet::CMangaProjectView stored;
  bool missing = false;
  ASSERT_TRUE(stored.Open(BookPath(), &missing));
  EXPECT_EQ(stored.Page(0)->nombreAdjustY, 10);
}

TEST_F(ProjectFormPages, ASavedDocumentShowsTheNumberItsPageNowAsksFor) {
  if (shell.fonts.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  OpenBook(2);
  PageDocument* first = OpenPage(1);
  PageDocument* second = OpenPage(2);
  window.UpdateAllNombre();
  ASSERT_EQ(first->Numbers(), 1);
  ASSERT_EQ(second->Numbers(), 1);

  // Page 1 saved without a comic frame (its file has none): no number.
  window.UpdateThumb(Folder() + L"0001.zrp");
  EXPECT_FALSE(window.Project().Page(0)->hasTemplate);
  EXPECT_EQ(first->Numbers(), 0);
  // Page 2 saved under a name outside the book: it is no page any more.
  second->doc.SetTitle(Folder() + L"copy.zrp");
  window.UpdateThumb(Folder() + L"copy.zrp");
  EXPECT_EQ(second->Numbers(), 0);
  EXPECT_TRUE(window.Project().Page(1)->hasTemplate) << "the page itself is untouched";
}

// The book opened by one name of its folder, a page by another (a linked
// folder): the page's window is the page's, and carries its number.
TEST_F(ProjectFormPages, APageOpenedThroughALinkedFolderCarriesItsNumber) {
  if (shell.fonts.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  OpenBook(2);
  const std::filesystem::path link = std::filesystem::path(otherDir.path().toStdString()) / "link";
  const std::wstring linked = QString::fromStdString(link.string()).toStdWString();
  std::error_code error;
  std::filesystem::create_directory_symlink(dir.path().toStdString(), link, error);
  if (error) GTEST_SKIP() << "no symbolic links here";
  shell.open.push_back(std::make_unique<PageDocument>(linked + L"/0002.zrp"));
  PageDocument* second = shell.open.back().get();
  window.UpdateAllNombre();
  EXPECT_EQ(second->Numbers(), 1);
  window.Project().SetCurrent(1);
  EXPECT_EQ(window.FindChild(), second);
}

TEST_F(ProjectFormPages, InsertingPastThePageLimitSaysSoAndChangesNothing) {
  OpenBook(1);
  ASSERT_TRUE(window.Project().SetPageNum(neet::kProjectMaxPages - 1));
  window.Project().SetCurrent(0);
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog&) {
    insert.EditNum->setText(QStringLiteral("2"));
    return platform::kModalOk;
  });
  window.PageInsertItemClick();
  EXPECT_EQ(window.Project().PageNum(), neet::kProjectMaxPages - 1);
  EXPECT_EQ(services.messages.size(), 1u);
  // One more page still fits.
  services.messages.clear();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  window.PageInsertItemClick();
  EXPECT_EQ(window.Project().PageNum(), neet::kProjectMaxPages);
  EXPECT_TRUE(services.messages.empty());
}

// A dialog or question of a page command runs an event loop, in which
// another book may be opened (a file handed over by a second instance):
// the command must not then act on that book, whose pages it never showed.
TEST_F(ProjectFormPages, NoBookTakesThePlaceOfTheOneAPageCommandAsksAbout) {
  const std::wstring other = OtherBook(5);
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"insert", [this] { window.PageInsertItemClick(); }},
      {"remove", [this] { window.PageRemoveItemClick(); }},
      {"clear", [this] { window.PageClearItemClick(); }},
      {"project settings", [this] { window.ManagePropertyItemClick(); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    std::filesystem::remove_all(BookPath());
    OpenBook(3);
    window.Project().SetCurrent(1);
    bool otherOpened = false;
    auto openOther = [&] { otherOpened = window.OpenProjectFile(other); };
    services.whileShown = openOther;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      openOther();
      return platform::kModalOk;
    });
    command.run();
    services.whileShown = nullptr;

    EXPECT_FALSE(otherOpened);
    EXPECT_EQ(window.Project().Path(), BookPath());
    neet::CMangaProjectView stored;
    bool missing = false;
    ASSERT_TRUE(stored.Open(other, &missing));
    EXPECT_EQ(stored.PageNum(), 5) << "the other book is as it was written";
  }
}

// A change whose save failed (the disk full, the folder gone read-only)
// stays in the book: every way out of it asks whether to go without
// saving. No keeps the book open with its change; Yes always lets it go.
TEST_F(ProjectFormPages, ABookThatCannotBeSavedGoesOnlyWhenTheUserLetsItsChangeGo) {
  const std::wstring other = OtherBook(2);
  struct Way {
    const char* name;
    std::function<bool()> leave;  // true: the book went
  };
  const Way ways[] = {
      {"Close command",
       [this] {
         window.ManageCloseItemClick();
         EXPECT_EQ(window.isVisible(), !window.Project().IsClosed());
         return window.Project().IsClosed();
       }},
      {"another book opened over it",
       [&] {
         bool declined = false;
         const bool opened = window.OpenProjectFile(other, &declined);
         EXPECT_NE(opened, declined) << "a kept book is no failure to read";
         return opened && window.Project().Path() == other;
       }},
      // What the main window asks before it closes, or before a new book
      // replaces this one.
      {"main window closed", [this] { return window.SaveBeforeClose(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::filesystem::remove_all(BookPath());
    OpenBook(3);
    BlockBookFile();
    window.Project().SetCurrent(1);
    window.Project().Page(2)->filename.clear();  // a partner the spread may cover
    window.PageSpreadItemClick();
    ASSERT_TRUE(window.Unsaved());

    services.messages.clear();
    services.answer = platform::MessageResult::No;
    EXPECT_FALSE(way.leave());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find(BookPath()), std::wstring::npos);
    EXPECT_EQ(window.Project().Path(), BookPath());
    ASSERT_EQ(window.Project().PageNum(), 3);
    EXPECT_TRUE(window.Project().Page(1)->spread) << "the change is still there to save";
    EXPECT_TRUE(window.Unsaved());

    services.messages.clear();
    services.answer = platform::MessageResult::Yes;
    EXPECT_TRUE(way.leave());
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(window.Unsaved());
  }
}

// A question about the open book is no gap for another book to come in:
// the answer is about the book asked about.
TEST_F(ProjectFormPages, NoBookComesInWhileABooksQuestionIsUp) {
  const std::wstring other = OtherBook(5);
  OpenBook(3);
  BlockBookFile();
  window.Project().SetCurrent(1);
  window.Project().Page(2)->filename.clear();  // a partner the spread may cover
  window.PageSpreadItemClick();
  ASSERT_TRUE(window.Unsaved());
  bool otherOpened = false;
  services.answer = platform::MessageResult::Yes;
  services.whileShown = [&] {
    services.whileShown = nullptr;
    otherOpened = window.OpenProjectFile(other);
  };
  window.ManageCloseItemClick();
  EXPECT_FALSE(otherOpened);
  EXPECT_TRUE(window.Project().IsClosed());

  // Nor while the user is asked about a book with a page gone: OK opens
  // the book asked about.
  std::filesystem::remove_all(BookPath());
  OpenBook(2);
  ASSERT_TRUE(std::filesystem::remove(Folder() + L"0002.zrp"));
  services.answer = platform::MessageResult::Ok;
  services.whileShown = [&] {
    services.whileShown = nullptr;
    otherOpened = window.OpenProjectFile(other);
  };
  EXPECT_TRUE(window.OpenProjectFile(BookPath()));
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(window.Project().Path(), BookPath());
  EXPECT_EQ(window.Project().PageNum(), 2);
}

TEST_F(ProjectFormPages, ABookKeptAfterAFailedSaveIsSavedWhenThereIsRoomAgain) {
  OpenBook(3);
  BlockBookFile();
  window.Project().SetCurrent(1);
  window.Project().Page(2)->filename.clear();  // a partner the spread may cover
  window.PageSpreadItemClick();
  services.answer = platform::MessageResult::No;
  window.ManageCloseItemClick();
  ASSERT_FALSE(window.Project().IsClosed());

  // Room made: Close writes the book and closes it without a word.
  ASSERT_TRUE(std::filesystem::remove(BookPath()));
  services.messages.clear();
  window.ManageCloseItemClick();
  EXPECT_TRUE(window.Project().IsClosed());
  EXPECT_TRUE(services.messages.empty());
  neet::CMangaProjectView stored;
  bool missing = false;
  ASSERT_TRUE(stored.Open(BookPath(), &missing));
  EXPECT_TRUE(stored.Page(1)->spread);
}

// A book on a medium that cannot be written loses nothing when it goes:
// no question stands in the way of opening another.
TEST_F(ProjectFormPages, ABookWithEveryChangeSavedGivesWayWithoutAQuestion) {
  const std::wstring other = OtherBook(2);
  OpenBook(2);
  BlockBookFile();
  services.messages.clear();
  EXPECT_TRUE(window.SaveBeforeClose());
  EXPECT_TRUE(window.OpenProjectFile(other));
  EXPECT_EQ(window.Project().Path(), other);
  EXPECT_TRUE(services.messages.empty());
}

// A file of the project folder taken as a page on the add page dialog's
// file tab: one that went after the dialog listed it is reported, and the
// page stays blank; one still there becomes the page.
TEST_F(ProjectFormPages, APageFileGoneBeforeOkIsReportedAndThePageStaysBlank) {
  OpenBook(3);
  for (int i : {1, 2}) window.Project().Page(i)->Clear();
  ASSERT_TRUE(window.SaveProjectFile());
  std::filesystem::rename(Folder() + L"0002.zrp", Folder() + L"kept.zrp");
  TFormPageAdd add;
  add.FormCreate({});
  FormPageAdd = &add;
  struct Case {
    int page;
    const char* file;
    bool removed;
  } cases[] = {{1, "0003.zrp", true}, {2, "kept.zrp", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      add.PageControl->setCurrentIndex(2);
      const QList<QListWidgetItem*> rows = add.ListBox->findItems(QString::fromUtf8(c.file), Qt::MatchExactly);
      EXPECT_EQ(rows.size(), 1);
      if (!rows.empty()) add.ListBox->setCurrentItem(rows[0]);
      EXPECT_TRUE(add.BitBtnOk->isEnabled());
      if (c.removed) std::filesystem::remove(Folder() + QString::fromUtf8(c.file).toStdWString());
      return platform::kModalOk;
    });
    services.messages.clear();
    window.Project().SetCurrent(c.page);
    window.EditPage(c.page);

    neet::CMangaProjectView stored;
    bool missing = false;
    ASSERT_TRUE(stored.Open(BookPath(), &missing));
    if (c.removed) {
      EXPECT_FALSE(window.Project().Page(c.page)->Exists());
      EXPECT_FALSE(stored.Page(c.page)->Exists());
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_NE(services.messages[0].find(MainStr(32)), std::wstring::npos);
      EXPECT_NE(services.messages[0].find(L"0003.zrp"), std::wstring::npos);
    } else {
      EXPECT_EQ(window.Project().Page(c.page)->filename, L"kept.zrp");
      EXPECT_EQ(stored.Page(c.page)->filename, L"kept.zrp");
      EXPECT_TRUE(services.messages.empty());
    }
  }
}

TEST_F(ProjectFormPages, TheNumberSizeSurvivesTheStyleDialogUntouched) {
  OpenBook(1);
  for (const double size : {10.5, 0.5, 14.0, 7.25}) {
    window.Project().nombreInfo.size = size;
    QString shown;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      shown = style.ComboBoxPt->currentText();
      return platform::kModalOk;
    });
    window.ManageNombreItemClick();
    EXPECT_EQ(window.Project().nombreInfo.size, size) << shown.toStdString();
    neet::CMangaProjectView stored;
    bool missing = false;
    ASSERT_TRUE(stored.Open(BookPath(), &missing));
    EXPECT_EQ(stored.nombreInfo.size, size);
  }
}

// A number typed past a box's range applies the nearest end, not the part
// typed on the way ("5000" passes through 500) or the number held before.
TEST_F(ProjectFormPages, ANumberTypedPastItsRangeAppliesTheNearestEnd) {
  OpenBook(1);
  window.Project().SetCurrent(0);
  struct Row {
    const char* box;
    std::function<void()> command;
    QLineEdit* edit;
    const char* typed;
    std::function<int()> applied;
    int expected;
  };
  auto& book = window.Project();
  const Row rows[] = {
      {"page shift up", [&] { window.PageNombrePageAdjustItemClick(); }, adjust.EditUpperMm, "5000",
       [&] { return book.Page(0)->nombreAdjustY; }, 1000},
      {"page shift inside", [&] { window.PageNombrePageAdjustItemClick(); }, adjust.EditInsideMm, "-5000",
       [&] { return book.Page(0)->nombreAdjustX; }, -1000},
      {"style shift inside", [&] { window.ManageNombreItemClick(); }, style.EditInsideMm, "2000",
       [&] { return book.nombreInfo.adjustX; }, 1000},
      {"style shift up", [&] { window.ManageNombreItemClick(); }, style.EditUpperMm, "-99999999999",
       [&] { return book.nombreInfo.adjustY; }, -1000},
      {"pages inserted", [&] { window.PageInsertItemClick(); }, insert.EditNum, "1500",
       [&] { return book.PageNum() - 1; }, 999},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.box << " typed " << row.typed);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      testing_support::TypeInto(row.edit, QString::fromLatin1(row.typed));
      return platform::kModalOk;
    });
    row.command();
    EXPECT_EQ(row.applied(), row.expected);
  }
}

// The dialogs the export commands ask, each answered with OK; the
// fixture's end clears them.
struct ExportDialogs {
  ExportDialogs() {
    FormProjectWeb = &web;
    FormPSDOption = &psd;
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  }
  TFormProjectWeb web;
  TFormPSDOption psd;
};

// The user said yes to overwriting, but a picture they write-protected is
// theirs still: it keeps its bytes, the message names it, and the other
// pages are written.
TEST_F(ProjectFormPages, AnExportKeepsAWriteProtectedPictureAndNamesIt) {
  OpenBook(2);
  ExportDialogs dialogs;
  struct Case {
    const char* ext;
    void (TFormProject::*command)();
  } cases[] = {{".psd", &TFormProject::ManageExportPSDItemClick}, {".png", &TFormProject::ManageExportWebItemClick}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::filesystem::path out = std::filesystem::path(Folder()) / (std::string("out") + c.ext);
    ASSERT_TRUE(std::filesystem::create_directory(out));
    host.exportFolder = out.wstring() + L"/";
    const std::filesystem::path mine = out / (std::string("0002") + c.ext);
    std::ofstream(mine) << "mine";
    std::filesystem::permissions(mine, std::filesystem::perms::owner_read);

    services.messages.clear();
    (window.*c.command)();
    ASSERT_EQ(services.messages.size(), 2u) << "the overwrite question, then what was kept";
    EXPECT_NE(services.messages[1].find(mine.wstring()), std::wstring::npos);
    std::ifstream in(mine);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
    EXPECT_TRUE(std::filesystem::exists(out / (std::string("0001") + c.ext)));
  }
}

// A book of many pages can be stopped: the progress window offers Cancel,
// the pages written before stay, and a cancel is not reported as pages
// that were not written.
TEST_F(ProjectFormPages, AnExportCanBeCancelledAndKeepsThePagesWritten) {
  OpenBook(3);
  ExportDialogs dialogs;
  struct Case {
    const char* ext;
    void (TFormProject::*command)();
    size_t cancelAfter;
    std::vector<std::string> files;
  } cases[] = {
      {".psd", &TFormProject::ManageExportPSDItemClick, 0, {}},
      {".psd", &TFormProject::ManageExportPSDItemClick, 2, {"0001.psd", "0002.psd"}},
      {".png", &TFormProject::ManageExportWebItemClick, 0, {}},
      {".png", &TFormProject::ManageExportWebItemClick, 1, {"0001.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ext) + " after " + std::to_string(c.cancelAfter));
    const std::filesystem::path out =
        std::filesystem::path(Folder()) / ("out" + std::to_string(c.cancelAfter) + c.ext);
    ASSERT_TRUE(std::filesystem::create_directory(out));
    host.exportFolder = out.wstring() + L"/";
    // Cancel is pressed once the folder holds cancelAfter pictures (a
    // writer's work file beside them does not count).
    testing_support::PressingProgress progress([&](const platform::ProgressReport&) {
      size_t pictures = 0;
      for (const auto& e : std::filesystem::directory_iterator(out)) pictures += e.path().extension() == c.ext;
      return pictures >= c.cancelAfter;
    });
    services.messages.clear();
    (window.*c.command)();
    EXPECT_TRUE(progress.cancelable);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    EXPECT_TRUE(services.messages.empty());
  }
}

}  // namespace project_form_pages_test
