#include "app/project/qt/project_form.h"

#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/shell/mdi_child.h"
#include "engine/base/document_lock.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_single_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_project.h"
#include "app/shell/main_menu.h"
#include "engine/base/config_file.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/base/messages/messages_window.h"
#include "platform/os/scroll_bar.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/panel_widget.h"
#include "tests/shell/recording_services.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/language_scope.h"

namespace {

class ProjectWindowTest : public ::testing::Test {
 protected:
  ProjectWindowTest() : host(form) {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
    FormPageAdd = &pageAdd;
    FormProjectDelete = &projectDelete;
    pageAdd.FormCreate(form.SettingsFolder);
    ConnectProjectWindow(form, window, host);
    WriteFixture();
  }
  ~ProjectWindowTest() override {
    platform::ModalDialog::SetModalAnswer({});
    FormProject = nullptr;
    FormPageAdd = nullptr;
    FormProjectDelete = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }

  std::wstring Folder() const { return dir_.path().toStdWString() + L"/"; }
  std::wstring ProjectPath() const { return Folder() + L"book.zrps"; }

  // Four pages: "0001", "0002" and "0004" written, page 3 blank.
  void WriteFixture() {
    const wchar_t* names[4] = {L"0001.zrp", L"0002.zrp", nullptr, L"0004.zrp"};
    neet::CMangaProjectView p;
    p.width = 60;
    p.height = 80;
    ASSERT_TRUE(p.SetPageNum(4));
    p.SetPath(ProjectPath());
    for (int i = 0; i < 4; ++i) {
      if (!names[i]) continue;
      neet::CMangaEngine doc(form.SharedAlign(), &form.System());
      doc.Initialize(60, 80, neet::layerType32);
      ASSERT_TRUE(neet::SaveZRPProject(&doc, Folder() + names[i], true, nullptr));
      p.Page(i)->filename = names[i];
    }
    ASSERT_TRUE(p.Save());
  }
  // The page names stored in the project file, in order.
  std::vector<std::wstring> StoredNames() const {
    neet::CMangaProjectView p;
    bool missing = false;
    EXPECT_TRUE(p.Open(ProjectPath(), &missing));
    std::vector<std::wstring> out;
    for (int i = 0; i < p.PageNum(); ++i) out.push_back(p.Page(i)->filename);
    return out;
  }
  void Open() {
    ASSERT_TRUE(form.OpenProject(ProjectPath(), false, false));
    ASSERT_TRUE(window.isVisible());
    window.resize(400, 600);
    QCoreApplication::processEvents();
    window.FormResize();
  }
  QPoint Center(int i) {
    const neet::NRECT& r = window.Project().Page(i)->rect;
    return QPoint(r.x + r.w / 2, r.y + r.h / 2 + window.Project().Top());
  }
  QWidget* Display() { return window.Grid()->Display(); }
  // As a hand does it: over the page first, then the double click and its
  // release.
  void DoubleClick(int i) {
    QTest::mouseMove(Display(), Center(i) + QPoint(1, 1));
    QTest::mouseMove(Display(), Center(i));
    QTest::mouseDClick(Display(), Qt::LeftButton, {}, Center(i));
    QTest::mouseRelease(Display(), Qt::LeftButton, {}, Center(i));
  }
  int Documents() const { return int(form.MdiArea->subWindowList().size()); }

  RecordingServices services;
  neet::LanguageScope japanese_{0};
  QTemporaryDir home_;
  QTemporaryDir dir_;
  TMainForm form;
  MainProjectHost host;
  TFormPageAdd pageAdd;
  TFormProjectDelete projectDelete;
  TFormProject window{&form};
};

TEST(ProjectWindowPageString, PadsToFourDigits) {
  EXPECT_EQ(TFormProject::PageString(1), L"0001");
  EXPECT_EQ(TFormProject::PageString(42), L"0042");
  EXPECT_EQ(TFormProject::PageString(999), L"0999");
  EXPECT_EQ(TFormProject::PageString(1000), L"1000");
}

TEST_F(ProjectWindowTest, OpeningShowsTheBookAndAFailedOpenKeepsIt) {
  EXPECT_FALSE(window.isVisible());
  Open();
  EXPECT_EQ(window.Project().PageNum(), 4);
  // A file that is no project leaves the open one and the window.
  QFile bad(QString::fromStdWString(Folder() + L"bad.zrps"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a project");
  bad.close();
  EXPECT_FALSE(form.OpenProject(Folder() + L"bad.zrps", false, false));
  EXPECT_EQ(window.Project().Path(), ProjectPath());
  EXPECT_TRUE(window.isVisible());
}

// A damaged project file is refused saying what is wrong with it, in the
// interface's language, and the open book stays.
TEST_F(ProjectWindowTest, ADamagedFileSaysWhatIsWrongWithIt) {
  Open();
  std::string manyPages = "<Project>";
  for (int i = 0; i < 10000; ++i) manyPages += "<Page/>";
  manyPages += "</Project>";
  const struct {
    int language;
    std::string text;
    std::wstring message;
  } cases[] = {
      {0, "<Project>\n<Page", L"ファイルの読み込みに失敗しました\n\nXML として正しくありません（2 行目）。"},
      {1, "<Project>\n<Page", L"Failed to read the file\n\nThe file is not well-formed XML (line 2)."},
      {2, "<Project>\n<Page", L"未能读取文件\n\n文件不是格式正确的 XML（第 2 行）。"},
      {1, "<Book/>", L"Failed to read the file\n\nThe file holds no project (it has no Project element)."},
      {1, "", L"Failed to read the file\n\nThe file is empty."},
      {2, manyPages, L"未能读取文件\n\n页数过多（最多 9999 页）。"},
  };
  const std::wstring bad = Folder() + L"bad.zrps";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    neet::LanguageScope language(c.language);
    QFile file(QString::fromStdWString(bad));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.text.data(), qint64(c.text.size()));
    file.close();
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(bad, false, false));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.message + L"\n\n" + bad);
    EXPECT_EQ(window.Project().Path(), ProjectPath());
    EXPECT_EQ(window.Project().PageNum(), 4);
  }
  // A file gone between the choice and the read says so.
  neet::LanguageScope japanese(0);
  services.messages.clear();
  EXPECT_FALSE(window.OpenProjectFile(Folder() + L"gone.zrps"));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"ファイルの読み込みに失敗しました\n\nファイルが存在しません\n\n" + Folder() + L"gone.zrps");
}

// File > New Project is offered while the project window shows no book,
// and the window exists from the start.
TEST_F(ProjectWindowTest, NewProjectIsOfferedWhileTheWindowIsHidden) {
  auto offered = [&] {
    Q_EMIT form.Menu->Menu("FileItem")->aboutToShow();
    const bool enabled = form.MenuItem("FileNewProjectItem")->isEnabled();
    Q_EMIT form.Menu->Menu("FileItem")->aboutToHide();
    return enabled;
  };
  EXPECT_TRUE(offered());
  Open();
  EXPECT_FALSE(offered());
  window.hide();
  EXPECT_TRUE(offered());
}

TEST_F(ProjectWindowTest, ClickPicksAPageAndFramesItRed) {
  Open();
  QTest::mouseClick(Display(), Qt::LeftButton, {}, Center(2));
  EXPECT_EQ(window.Project().Current(), 2);
  const neet::NRECT& r = window.Project().Page(2)->rect;
  const QImage shot = Display()->grab().toImage();
  // Somewhere on the cell's border the frame of the current page is red.
  bool red = false;
  for (int x = r.x - 3; x <= r.x + r.w + 3 && !red; ++x)
    for (int y = r.y - 3; y <= r.y + 3 && !red; ++y) {
      const QColor c = shot.pixelColor(x, y + window.Project().Top());
      red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(red);
}

// The grid scrolls a quarter row per notch of the wheel, however the notch
// comes: whole from a mouse wheel, in small pieces from a touchpad; a
// sideways swipe does not scroll it.
TEST_F(ProjectWindowTest, WheelScrollsTheGridByNotches) {
  Open();
  window.resize(220, 160);
  QCoreApplication::processEvents();
  window.FormResize();
  platform::ScrollBar* bar = window.Grid()->VScrollBar();
  const int quarter = window.Project().H() / 4;
  struct Case {
    const char* name;
    std::vector<QPoint> deltas;
    int scrolled;
  };
  const Case cases[] = {
      {"one notch down", {QPoint(0, -120)}, quarter},
      {"one notch in eight pieces", std::vector<QPoint>(8, QPoint(0, -15)), quarter},
      {"sideways", {QPoint(-120, 0), QPoint(120, 0)}, 0},
      {"down and back up", {QPoint(0, -120), QPoint(0, 120)}, 0},
      {"half a notch", {QPoint(0, -60)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetPosition(quarter);
    neet::ForceScrollBar(bar);
    ASSERT_EQ(bar->Position(), quarter);
    for (const QPoint& d : c.deltas) {
      QWheelEvent wheel(QPointF(Center(1)), Display()->mapToGlobal(QPointF(Center(1))), QPoint(), d, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Display(), &wheel);
    }
    EXPECT_EQ(bar->Position(), quarter + c.scrolled);
  }
}

// A hidden page number shows as a red caption under the page the moment it
// is chosen, and turns back when the page takes the default placement.
TEST_F(ProjectWindowTest, ThePlacementMenuRecoloursTheCaptionAtOnce) {
  Open();
  // Page 3 is blank, a left-hand page: its caption stands left of it,
  // clear of the red frame that marks it current.
  QTest::mouseClick(Display(), Qt::LeftButton, {}, Center(2));
  ASSERT_EQ(window.Project().Current(), 2);
  auto captionRed = [&] {
    const neet::NRECT& r = window.Project().Page(2)->rect;
    const QImage shot = Display()->grab().toImage();
    const int top = window.Project().Top();
    for (int x = r.x - 12; x <= r.x - 4; ++x)
      for (int y = r.y + r.h - 12; y < r.y + r.h; ++y) {
        const QColor c = shot.pixelColor(x, y + top);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  ASSERT_FALSE(captionRed());
  window.PageNombrePosClick(3);
  EXPECT_EQ(window.Project().Page(2)->nombrePos, 3);
  EXPECT_TRUE(captionRed());
  window.PageNombrePosClick(-1);
  EXPECT_FALSE(captionRed());
}

TEST_F(ProjectWindowTest, DoubleClickOnABlankPageCreatesItsDocument) {
  Open();
  int asked = 0;
  platform::ModalDialog::SetModalAnswer([&asked](platform::ModalDialog& d) {
    ++asked;
    static_cast<TFormPageAdd&>(d).PageControl->setCurrentIndex(0);
    return platform::kModalOk;
  });
  DoubleClick(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Documents(), 1);
  EXPECT_TRUE(std::filesystem::exists(Folder() + L"0003.zrp"));
  EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"0001.zrp", L"0002.zrp", L"0003.zrp", L"0004.zrp"}));
  EXPECT_TRUE(window.Project().PageIncluded(form.AC()->Engine()->Title()));
  // A second double click on the now open page focuses that window.
  DoubleClick(2);
  EXPECT_EQ(Documents(), 1);
  EXPECT_EQ(asked, 1);
}

TEST_F(ProjectWindowTest, CancelledCreationNamesNoFile) {
  Open();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  DoubleClick(2);
  EXPECT_EQ(Documents(), 0);
  EXPECT_TRUE(window.Project().Page(2)->filename.empty());
  EXPECT_TRUE(StoredNames()[2].empty());
}

TEST_F(ProjectWindowTest, DoubleClickOpensANamedPageOnce) {
  Open();
  DoubleClick(0);
  ASSERT_EQ(Documents(), 1);
  EXPECT_EQ(form.AC()->Engine()->Title(), Folder() + L"0001.zrp");
  DoubleClick(0);
  EXPECT_EQ(Documents(), 1);
}

// A page saved by another program (or brought by a sync) after the book
// was opened: opening it shows the new document, and the grid its new
// picture and size.
TEST_F(ProjectWindowTest, OpeningAPageChangedOnDiskShowsItAsItIsNow) {
  Open();
  const neet::CMangaPage& page = *window.Project().Page(1);
  ASSERT_EQ(page.docWidth, 60);
  const int thumbHeight = page.thumb.Height();
  neet::CMangaEngine newer(form.SharedAlign(), &form.System());
  ASSERT_TRUE(newer.Initialize(240, 40, neet::layerType32));
  ASSERT_TRUE(neet::SaveZRPProject(&newer, Folder() + L"0002.zrp", true, nullptr));
  DoubleClick(1);
  ASSERT_EQ(Documents(), 1);
  EXPECT_EQ(form.AC()->Engine()->Width(), 240);
  EXPECT_EQ(page.docWidth, 240);
  EXPECT_EQ(page.docHeight, 40);
  EXPECT_LT(page.thumb.Height(), thumbHeight);
}

// The page's window minimised while the artist works on another document:
// a double click on the page brings it back, active and shown, as the
// Window menu's item does.
TEST_F(ProjectWindowTest, DoubleClickBringsBackTheMinimisedWindowOfAPage) {
  Open();
  DoubleClick(0);
  ASSERT_EQ(Documents(), 1);
  QMdiSubWindow* page = form.MdiArea->currentSubWindow();
  TMDIChild* other = form.CreateDocument(50, 50, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  page->showMinimized();
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
  QCoreApplication::processEvents();
  ASSERT_EQ(form.AC(), other);
  ASSERT_TRUE(page->isMinimized());
  DoubleClick(0);
  EXPECT_EQ(Documents(), 2);
  EXPECT_EQ(form.MdiArea->currentSubWindow(), page);
  EXPECT_FALSE(page->isMinimized());
}

TEST_F(ProjectWindowTest, CrossedOutPartnerIgnoresADoubleClick) {
  Open();
  // Pages 2 and 3 (indices 1 and 2) share a sheet; page 2 takes the spread.
  window.Project().SetCurrent(1);
  window.PageSpreadItemClick();
  ASSERT_TRUE(window.Project().Page(1)->spread);
  ASSERT_EQ(window.Project().NeighborIndex(1), 2);
  window.FormResize();
  int asked = 0;
  platform::ModalDialog::SetModalAnswer([&asked](platform::ModalDialog&) {
    ++asked;
    return platform::kModalCancel;
  });
  window.EditPage(2);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Documents(), 0);
}

TEST_F(ProjectWindowTest, DragReordersAndSavesAtOnce) {
  Open();
  const QPoint from = Center(0);
  const QPoint to = Center(2);
  QTest::mousePress(Display(), Qt::LeftButton, {}, from);
  for (int k = 1; k <= 8; ++k) QTest::mouseMove(Display(), from + (to - from) * k / 8);
  QTest::mouseRelease(Display(), Qt::LeftButton, {}, to);
  const std::vector<std::wstring> names = StoredNames();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_NE(names[0], L"0001.zrp");
  EXPECT_EQ(names[2], L"0001.zrp");
}

// A page drag whose release never came (another window took the focus, the
// button let go outside) ends there without moving a page: the pointer
// passing on with no button held drags nothing, and the next click on
// another page only picks it.
TEST_F(ProjectWindowTest, ADragWhoseReleaseIsLostEndsWithoutMovingPages) {
  Open();
  const std::vector<std::wstring> before = StoredNames();
  for (const bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "released outside");
    const QPoint from = Center(0);
    const QPoint to = Center(2);
    QTest::mousePress(Display(), Qt::LeftButton, {}, from);
    for (int k = 1; k <= 4; ++k) QTest::mouseMove(Display(), from + (to - from) * k / 4);
    ASSERT_TRUE(window.Project().GridMouse().dragging);
    if (deactivate) {
      QEvent event(QEvent::WindowDeactivate);
      QApplication::sendEvent(&window, &event);
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(Center(3)), Display()->mapToGlobal(QPointF(Center(3))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Display(), &move);
    EXPECT_FALSE(window.Project().GridMouse().dragging);
    EXPECT_EQ(window.Project().GridMouse().dragSource, -1);
    // Qt's late release, then a click that begins beside the pages and ends on one.
    QTest::mouseRelease(Display(), Qt::LeftButton, {}, Center(3));
    QTest::mousePress(Display(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(Display(), Center(3));
    QTest::mouseRelease(Display(), Qt::LeftButton, {}, Center(3));
    EXPECT_EQ(StoredNames(), before);
  }
}

TEST_F(ProjectWindowTest, RemoveIsRefusedWhileBusyAndKeepsTheLastPage) {
  Open();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  window.Project().SetCurrent(1);
  {
    TFormProject::BusyScope busy(window);
    window.PageItemClick();
    EXPECT_FALSE(window.Item("PageRemoveItem")->isEnabled());
    window.PageRemoveItemClick();
    EXPECT_EQ(window.Project().PageNum(), 4);
  }
  window.PageRemoveItemClick();
  EXPECT_EQ(window.Project().PageNum(), 3);
  EXPECT_EQ(StoredNames().size(), 3u);
  // A one-page project keeps its page.
  ASSERT_TRUE(window.Project().SetPageNum(1));
  window.Project().SetCurrent(0);
  window.PageRemoveItemClick();
  EXPECT_EQ(window.Project().PageNum(), 1);
}

TEST_F(ProjectWindowTest, MenuTablesFollowThePage) {
  window.PageItemClick();
  EXPECT_FALSE(window.Item("PageCreateItem")->isEnabled());
  EXPECT_FALSE(window.Item("PageRemoveItem")->isEnabled());
  Open();
  window.Project().SetCurrent(2);  // blank
  window.PageItemClick();
  EXPECT_TRUE(window.Item("PageCreateItem")->isEnabled());
  EXPECT_FALSE(window.Item("PageClearItem")->isEnabled());
  // Its partner has a document of its own, which a spread would hide from
  // every export.
  EXPECT_FALSE(window.Item("PageSpreadItem")->isEnabled());
  window.PageSpreadItemClick();
  EXPECT_FALSE(window.Project().Page(2)->spread);
  EXPECT_TRUE(window.Item("PageRemoveItem")->isEnabled());
  window.Project().SetCurrent(1);  // named, takes the spread
  window.PageItemClick();
  EXPECT_TRUE(window.Item("PageSpreadItem")->isEnabled());
  window.PageSpreadItemClick();
  window.PageItemClick();
  EXPECT_TRUE(window.Item("PageSpreadItem")->isChecked());
  EXPECT_TRUE(window.Item("PageClearItem")->isEnabled());
  window.Project().SetCurrent(2);  // its partner now
  window.PageItemClick();
  EXPECT_FALSE(window.Item("PageCreateItem")->isEnabled());
  EXPECT_FALSE(window.Item("PageSpreadItem")->isEnabled());
  window.ManageItemClick();
  EXPECT_TRUE(window.Item("ManageViewSmallItem")->isChecked());
  window.Item("ManageViewLargeItem")->trigger();
  EXPECT_EQ(window.Project().H(), 150);
  window.ManageItemClick();
  EXPECT_TRUE(window.Item("ManageViewLargeItem")->isChecked());
  EXPECT_FALSE(window.Item("ManageViewSmallItem")->isChecked());
  // The check mark of empty-page export toggles once per trigger.
  window.Item("ManageExportEmptyItem")->trigger();
  EXPECT_TRUE(window.ExportEmpty());
}

TEST_F(ProjectWindowTest, ClearAndCloseSaveAndHide) {
  Open();
  window.Project().SetCurrent(0);
  window.PageClearItemClick();
  EXPECT_TRUE(StoredNames()[0].empty());
  EXPECT_TRUE(std::filesystem::exists(Folder() + L"0001.zrp"));
  window.ManageCloseItemClick();
  EXPECT_TRUE(window.Project().IsClosed());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ProjectWindowTest, SettingsKeepOnlyTheViewSizes) {
  struct Case {
    bool left;
    int size;
    int expected;
  } cases[] = {{true, 100, 70}, {true, 150, 150}, {false, 150, 70}};
  for (const Case& c : cases) {
    neet::CConfigFile store;
    if (c.left) {
      neet::ConfigSetNum(store, "ProjectWindow", "Left", 10);
      neet::ConfigSetNum(store, "ProjectWindow", "Top", 10);
      neet::ConfigSetNum(store, "ProjectWindow", "Width", 230);
      neet::ConfigSetNum(store, "ProjectWindow", "Height", 360);
    }
    neet::ConfigSetNum(store, "ProjectWindow", "ProjectThumbSize", c.size);
    TFormProject w(&form);
    w.FormCreate(store);
    EXPECT_EQ(w.Project().H(), c.expected) << c.size << " " << c.left;
  }
}

// A book whose change its file could not take stays unsaved when the file
// meant to replace it is no project: the user let the change go only for
// the book that was to come, and is asked again before closing.
TEST_F(ProjectWindowTest, AFailedSaveSaysSo) {
  Open();
  window.Project().SetPath(Folder() + L"gone/book.zrps");
  services.messages.clear();
  window.Project().SetCurrent(0);
  window.PageSpreadItemClick();
  EXPECT_EQ(window.FailedSaves(), 1);
  EXPECT_EQ(services.messages.size(), 1u);

  QFile bad(QString::fromStdWString(Folder() + L"bad.zrps"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a project");
  bad.close();
  services.answer = platform::MessageResult::Yes;
  services.messages.clear();
  EXPECT_FALSE(form.OpenProject(Folder() + L"bad.zrps", false, false));
  EXPECT_EQ(services.messages.size(), 2u);  // the question, then the read failure
  EXPECT_EQ(window.Project().Path(), Folder() + L"gone/book.zrps");
  EXPECT_TRUE(window.Unsaved());
  services.answer = platform::MessageResult::No;
  services.messages.clear();
  EXPECT_FALSE(window.SaveBeforeClose());
  EXPECT_EQ(services.messages.size(), 1u);

  // The same when the new project that was to replace it cannot be written.
  TFormNewProject newProject;
  FormNewProject = &newProject;
  testing_support::FakeFileDialogs dialogs;
  dialogs.answers.push_back({true, {Folder() + L"nowhere/new.zrps"}});
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  services.answer = platform::MessageResult::Yes;
  services.messages.clear();
  form.ActionFileProjectExecute(nullptr);
  FormNewProject = nullptr;
  EXPECT_EQ(services.messages.size(), 2u);  // the question, then the failed write
  EXPECT_EQ(window.Project().Path(), Folder() + L"gone/book.zrps");
  EXPECT_TRUE(window.Unsaved());
}

// A page whose document is gone: the user is asked before its link is
// dropped; declining closes the project and leaves its file as it was.
TEST_F(ProjectWindowTest, OpeningWithAMissingPageAsksFirst) {
  ASSERT_TRUE(std::filesystem::remove(Folder() + L"0002.zrp"));
  const std::vector<std::wstring> stored = StoredNames();
  services.answer = platform::MessageResult::Cancel;
  services.messages.clear();
  EXPECT_FALSE(form.OpenProject(ProjectPath(), false, false));
  ASSERT_EQ(services.messages.size(), 1u);  // the question only, no read failure
  EXPECT_EQ(services.messages[0].rfind(MainStr(12), 0), 0u) << services.messages[0].size();
  EXPECT_NE(services.messages[0].find(L"\n0002.zrp"), std::wstring::npos) << "the page is named";
  EXPECT_EQ(services.messages[0].find(L"0001.zrp"), std::wstring::npos) << "a page found is not";
  EXPECT_TRUE(window.Project().IsClosed());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(StoredNames(), stored);

  services.answer = platform::MessageResult::Ok;
  services.messages.clear();
  Open();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(window.Project().PageNum(), 4);
  EXPECT_TRUE(window.Project().Page(1)->filename.empty());
  EXPECT_EQ(window.Project().Page(3)->filename, L"0004.zrp");
}

// File > New Project: the pages of the new book take the layer kind chosen
// in the dialog, which the project file does not keep; no page is current
// until one is picked. Its page numbers start in the default face, not in
// the one of the book shown before, also once the new book is saved again.
TEST_F(ProjectWindowTest, NewProjectKeepsTheChosenLayerKind) {
  Open();
  window.Project().nombreInfo.font = L"Face Of The Last Book";
  window.hide();
  TFormNewProject newProject;
  FormNewProject = &newProject;
  testing_support::FakeFileDialogs dialogs;
  QTemporaryDir other;
  const std::wstring path = other.path().toStdWString() + L"/new.zrps";
  dialogs.answers.push_back({true, {path}});
  newProject.ComboBoxLayer->setCurrentIndex(neet::layerType32);
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  form.MenuItem("FileNewProjectItem")->trigger();
  FormNewProject = nullptr;
  ASSERT_EQ(window.Project().Path(), path);
  EXPECT_EQ(window.Project().PageNum(), 8);
  EXPECT_EQ(window.Project().layerType, neet::layerType32);
  EXPECT_EQ(window.Project().Current(), -1);
  EXPECT_TRUE(window.Project().nombreInfo.font.empty());
  ASSERT_TRUE(window.SaveProjectFile());
  neet::CMangaProjectView stored;
  bool missing = false;
  ASSERT_TRUE(stored.Open(path, &missing));
  EXPECT_TRUE(stored.nombreInfo.font.empty());
}

// A new page whose document cannot be written is said so, and the page
// stays blank; a template's copy left unsaved is untitled, so that a plain
// Save cannot go over the template.
TEST_F(ProjectWindowTest, ANewPageThatCannotBeWrittenIsReported) {
  Open();
  {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(60, 80, neet::layerType32);
    ASSERT_TRUE(neet::SaveZRPProject(&doc, form.TemplateFolder + L"plain.zrp", true, nullptr));
  }
  const std::filesystem::path folder = dir_.path().toStdString();
  const std::filesystem::path away = folder.string() + "-away";
  for (int tab : {0, 1}) {
    // The project folder goes while the dialog is open: nothing can be
    // written there any more.
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      auto& add = static_cast<TFormPageAdd&>(d);
      add.PageControl->setCurrentIndex(tab);
      if (tab == 1) add.ListBoxTemplate->setCurrentRow(0);
      std::filesystem::rename(folder, away);
      return platform::kModalOk;
    });
    services.messages.clear();
    DoubleClick(2);
    std::filesystem::rename(away, folder);
    ASSERT_EQ(services.messages.size(), 1u) << tab;
    EXPECT_EQ(services.messages[0], MainStr(46) + L"\n\n" + Folder() + L"0003.zrp");
    EXPECT_TRUE(window.Project().Page(2)->filename.empty());
    EXPECT_TRUE(StoredNames()[2].empty());
    ASSERT_NE(form.AC(), nullptr);
    if (tab == 1) {
      EXPECT_EQ(form.AC()->Engine()->Title(), L"Untitled");
    }
  }
}

// Making a page from a template holds the template's lock only while it
// copies: the hold goes whether the copy is saved or not, and a window in
// which the user edits the template keeps its own lock throughout.
TEST_F(ProjectWindowTest, APageFromATemplateLeavesTheTemplatesLockAsItFoundIt) {
  form.LockInfo.SetEnabled(true);
  Open();
  const std::wstring templ = form.TemplateFolder + L"plain.zrp";
  {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(60, 80, neet::layerType32);
    ASSERT_TRUE(neet::SaveZRPProject(&doc, templ, true, nullptr));
  }
  const std::wstring templLock = neet::CLockInfo::LockPath(templ);
  const std::filesystem::path folder = dir_.path().toStdString();
  const std::filesystem::path away = folder.string() + "-away";
  // From the template; when asked to, the book's folder goes while the
  // dialog is open, so the copy cannot be saved.
  auto makePage = [&](bool failing) {
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      auto& add = static_cast<TFormPageAdd&>(d);
      add.PageControl->setCurrentIndex(1);
      add.ListBoxTemplate->setCurrentRow(0);
      if (failing) std::filesystem::rename(folder, away);
      return platform::kModalOk;
    });
    DoubleClick(2);
    if (failing) std::filesystem::rename(away, folder);
  };
  // The lock question the user's own lock raises is answered OK.
  services.answer = platform::MessageResult::Ok;

  makePage(true);
  EXPECT_TRUE(window.Project().Page(2)->filename.empty());
  EXPECT_FALSE(neet::IsFileExists(templLock));

  ASSERT_TRUE(form.OpenProject(templ, false, false));
  auto* editing = dynamic_cast<TMDIChild*>(form.AC());
  ASSERT_NE(editing, nullptr);
  makePage(true);
  EXPECT_TRUE(window.Project().Page(2)->filename.empty());
  EXPECT_TRUE(neet::IsFileExists(templLock));
  makePage(false);
  ASSERT_EQ(window.Project().Page(2)->filename, L"0003.zrp");
  EXPECT_TRUE(neet::IsFileExists(templLock));
  EXPECT_TRUE(neet::IsFileExists(neet::CLockInfo::LockPath(Folder() + L"0003.zrp")));

  // Only the user's window held it still.
  editing->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(neet::IsFileExists(templLock));
}

// A book holds its lock while it is shown, even one of no pages (a
// hand-made file): the book that replaces it, or closing it, gives it back.
TEST_F(ProjectWindowTest, ABookOfNoPagesGivesBackItsLockWhenLeft) {
  form.LockInfo.SetEnabled(true);
  const std::wstring empty = Folder() + L"empty.zrps";
  {
    QFile file(QString::fromStdWString(empty));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project/>\n");
  }
  const std::wstring emptyLock = neet::CLockInfo::LockPath(empty);
  const std::wstring bookLock = neet::CLockInfo::LockPath(ProjectPath());

  ASSERT_TRUE(form.OpenProject(empty, false, false));
  ASSERT_TRUE(window.Project().IsClosed());
  EXPECT_TRUE(neet::IsFileExists(emptyLock));
  Open();
  EXPECT_FALSE(neet::IsFileExists(emptyLock));
  EXPECT_TRUE(neet::IsFileExists(bookLock));

  ASSERT_TRUE(form.OpenProject(empty, false, false));
  EXPECT_FALSE(neet::IsFileExists(bookLock));
  window.ManageCloseItemClick();
  EXPECT_FALSE(neet::IsFileExists(emptyLock));
  form.LockInfo.SetEnabled(false);
}

// The window's questions and titles speak the interface language.
TEST_F(ProjectWindowTest, MessagesFollowTheInterfaceLanguage) {
  struct Case {
    int language;
    std::wstring clear;
    QString settings;
  } cases[] = {
      {0, L"プロジェクトから外しますが、宜しいですか？", QStringLiteral("プロジェクト設定")},
      {1, L"Proceed to remove from the project?", QStringLiteral("Project Settings")},
      {2, L"确定要从项目中移除吗?", QStringLiteral("项目设置")},
  };
  TFormNewProject settings;
  FormNewProject = &settings;
  Open();
  for (const Case& c : cases) {
    neet::LanguageScope language(c.language);
    services.answer = platform::MessageResult::Cancel;
    services.messages.clear();
    window.Project().SetCurrent(0);
    window.PageClearItemClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.clear + L"\n\n0001.zrp");
    QString title;
    platform::ModalDialog::SetModalAnswer([&title](platform::ModalDialog& d) {
      title = d.windowTitle();
      return platform::kModalCancel;
    });
    window.ManagePropertyItemClick();
    EXPECT_EQ(title, c.settings) << c.language;
  }
  FormNewProject = nullptr;
  EXPECT_EQ(StoredNames()[0], L"0001.zrp");  // every question was declined
}

}  // namespace
