// The project window's exports and page-number dialogs, driven through its
// menu items with the modal-answer hook: the folder, the overwrite
// question, the option dialogs, the files written, the printer, and the
// numbers shown live on the open page.
#include "app/project/qt/project_form.h"

#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_print_out.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/document/vector_prop.h"
#include "engine/document/text/font_list.h"
#include "engine/files/zri_single_file.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_project.h"
#include "app/shell/main_printer.h"
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/up_down.h"
#include "tests/shell/pdf_pages.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

namespace fs = std::filesystem;

// The program's host, with the folder chooser answered by the test.
class FolderHost : public MainProjectHost {
 public:
  using MainProjectHost::MainProjectHost;
  std::wstring ChooseFolder(QWidget*) override {
    ++asked;
    return folder;
  }
  std::wstring folder;
  int asked = 0;
};

class ProjectExportWindow : public ::testing::Test {
 protected:
  ProjectExportWindow() : host(form) {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.show();
    FormPSDOption = &psd;
    FormProjectWeb = &web;
    FormRasterizeOption = &rasterize;
    FormPrintOut = &printOut;
    FormProjectExport = &nombre;
    FormNombreAdjust = &adjust;
    psd.FormCreate(form.MainConfig.config);
    web.FormCreate(form.MainConfig.config);
    rasterize.FormCreate(nullptr);
    ConnectProjectWindow(form, window, host);
    savedPrinterFile_ = MainPrinter().outputFileName();
    fs::create_directory(Out());
    host.folder = Out().wstring() + L"/";
    WriteFixture();
    EXPECT_TRUE(form.OpenProject(Folder() + L"book.zrps", false, false));
  }
  ~ProjectExportWindow() override {
    platform::ModalDialog::SetModalAnswer({});
    MainPrinter().setOutputFileName(savedPrinterFile_);
    FormProject = nullptr;
    FormPSDOption = nullptr;
    FormProjectWeb = nullptr;
    FormRasterizeOption = nullptr;
    FormPrintOut = nullptr;
    FormProjectExport = nullptr;
    FormNombreAdjust = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }

  std::wstring Folder() const { return dir_.path().toStdWString() + L"/"; }
  fs::path Out() const { return fs::path(dir_.path().toStdString()) / "out"; }

  // Four pages of 200 × 300 at 150 dpi: "0001", "0002", "0004" written,
  // page 3 blank; page 1 has the professional template.
  void WriteFixture() {
    const wchar_t* names[4] = {L"0001.zrp", L"0002.zrp", nullptr, L"0004.zrp"};
    neet::CMangaProjectView p;
    p.width = 200;
    p.height = 300;
    ASSERT_TRUE(p.SetPageNum(4));
    p.SetPath(Folder() + L"book.zrps");
    for (int i = 0; i < 4; ++i) {
      if (!names[i]) continue;
      neet::CMangaEngine doc(form.SharedAlign(), &form.System());
      doc.Initialize(200, 300, neet::layerType8);
      doc.SetDpi(150);
      ASSERT_TRUE(neet::SaveZRPProject(&doc, Folder() + names[i], true, nullptr));
      p.Page(i)->filename = names[i];
    }
    ASSERT_TRUE(p.Save());
  }
  std::set<std::string> Written(const std::string& ext) const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(Out()))
      if (e.path().extension() == ext) out.insert(e.path().filename().string());
    return out;
  }
  // Page 1 numbered on its template, and its document open. The page's
  // document holds the template, as opening it reads the page again.
  neet::CMangaEngine* OpenNumberedPage() {
    neet::TComicTemplate pro;
    neet::InitComicTemplatePro(&pro);
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(200, 300, neet::layerType8);
    doc.SetDpi(150);
    int at = -1;
    neet::CMangaLayer* layer = doc.AddLayerVector(&at, false);
    neet::CMangaVector* frame = layer ? doc.AddVector(layer, -1) : nullptr;
    if (!frame) return nullptr;
    frame->SetComic(L"page");
    neet::SetComicTemplate(frame->prop, pro);
    if (!neet::SaveZRPProject(&doc, Folder() + L"0001.zrp", true, nullptr)) return nullptr;
    neet::CMangaPage& page = *window.Project().Page(0);
    page.hasTemplate = true;
    page.comicTemplate = pro;
    window.Project().SetNombre(true);
    window.Project().SetCurrent(0);
    window.EditPage(0);
    DocumentWindow* child = window.FindChild();
    return child ? child->Engine() : nullptr;
  }

  RecordingServices services;
  neet::LanguageScope japanese_{0};
  QTemporaryDir home_;
  QTemporaryDir dir_;
  TMainForm form;
  FolderHost host;
  TFormPSDOption psd{&form};
  TFormProjectWeb web{&form};
  TFormRasterizeOption rasterize{&form};
  TFormPrintOut printOut{&form};
  TFormProjectExport nombre{&form};
  TFormNombreAdjust adjust{&form};
  TFormProject window{&form};
  QString savedPrinterFile_;
};

TEST_F(ProjectExportWindow, PsdExportWritesTheChosenRangeAndNamesWhatFailed) {
  window.Project().SetNombre(false);
  window.ManageItemClick();
  EXPECT_TRUE(window.Item("ManageExportPSDItem")->isEnabled());
  EXPECT_FALSE(window.Item("ManageNombreItem")->isEnabled());  // numbers are off
  int shown = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    ++shown;
    auto& o = dynamic_cast<TFormPSDOption&>(d);
    EXPECT_TRUE(o.CheckBoxCombine->isChecked());
    EXPECT_FALSE(o.CheckBoxCombine->isEnabled());
    EXPECT_EQ(o.ComboBoxBpp->currentIndex(), 1);
    o.UpDownBegin->SetPosition(2);
    return platform::kModalOk;
  });
  window.Item("ManageExportPSDItem")->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Written(".psd"), (std::set<std::string>{"0002.psd", "0004.psd"}));
  EXPECT_TRUE(services.messages.empty());

  // A page document gone: the others are written, one message names it.
  fs::remove(Folder() + L"0002.zrp");
  services.answer = platform::MessageResult::Ok;  // overwrite
  window.Item("ManageExportPSDItem")->trigger();
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0], ProjectStr(0));
  EXPECT_NE(services.messages[1].find(L"0002"), std::wstring::npos);
  EXPECT_EQ(services.messages[1].find(L"0004"), std::wstring::npos);
}

TEST_F(ProjectExportWindow, OverwriteQuestionCoversEveryPageAndCancelWritesNothing) {
  window.Project().SetNombre(false);
  std::ofstream(Out() / "0004.jpg").put('x');  // outside the range asked for
  int shown = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    ++shown;
    auto& w = dynamic_cast<TFormProjectWeb&>(d);
    // Numbers are off in the project: the box cannot ask for them.
    EXPECT_FALSE(w.CheckBoxNombre->isEnabled());
    w.UpDownTo->SetPosition(1);
    w.CheckBoxNombre->setChecked(true);
    return platform::kModalOk;
  });
  services.answer = platform::MessageResult::Cancel;
  window.Item("ManageExportWebItem")->trigger();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(Written(".png").empty());

  services.answer = platform::MessageResult::Ok;
  window.Item("ManageExportWebItem")->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Written(".png"), (std::set<std::string>{"0001.png"}));

  // A cancelled folder chooser asks nothing more.
  host.folder.clear();
  window.Item("ManageExportWebItem")->trigger();
  EXPECT_EQ(shown, 1);
}

// A range set from the last page back to the first names the same pages.
TEST_F(ProjectExportWindow, ReversedRangeExportsThePagesBetween) {
  window.Project().SetNombre(false);
  const struct {
    const char* item;
    const char* ext;
  } cases[] = {{"ManageExportPSDItem", ".psd"}, {"ManageExportWebItem", ".png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
      platform::UpDown* begin = nullptr;
      platform::UpDown* to = nullptr;
      if (auto* o = dynamic_cast<TFormPSDOption*>(&d)) begin = o->UpDownBegin, to = o->UpDownTo;
      if (auto* w = dynamic_cast<TFormProjectWeb*>(&d)) begin = w->UpDownBegin, to = w->UpDownTo;
      EXPECT_NE(begin, nullptr);
      if (!begin) return platform::kModalCancel;
      begin->SetPosition(4);
      to->SetPosition(2);
      return platform::kModalOk;
    });
    window.Item(c.item)->trigger();
    EXPECT_EQ(Written(c.ext), (std::set<std::string>{std::string("0002") + c.ext, std::string("0004") + c.ext}));
  }
  EXPECT_TRUE(services.messages.empty());
}

// A page number typed past the book's pages exports to its nearest end,
// not to the part typed on the way or the number the box held before.
TEST_F(ProjectExportWindow, APageTypedPastTheBookExportsToItsNearestEnd) {
  window.Project().SetNombre(false);
  const struct {
    const char* item;
    const char* ext;
    bool begin;  // typed into the first page's box, else the last's
    int held;    // the box's number before the typing
    const char* typed;
    std::vector<std::string> pages;
  } rows[] = {
      {"ManageExportPSDItem", ".psd", false, 2, "40", {"0001", "0002", "0004"}},
      {"ManageExportPSDItem", ".psd", true, 3, "0", {"0001", "0002", "0004"}},
      {"ManageExportWebItem", ".png", false, 2, "40", {"0001", "0002", "0004"}},
      {"ManageExportWebItem", ".png", true, 4, "-7", {"0001", "0002", "0004"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.item << " typed " << row.typed);
    for (const auto& e : fs::directory_iterator(Out())) fs::remove(e.path());
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
      platform::UpDown* box = nullptr;
      QLineEdit* edit = nullptr;
      if (auto* o = dynamic_cast<TFormPSDOption*>(&d))
        row.begin ? (box = o->UpDownBegin, edit = o->EditBegin) : (box = o->UpDownTo, edit = o->EditTo);
      if (auto* w = dynamic_cast<TFormProjectWeb*>(&d))
        row.begin ? (box = w->UpDownBegin, edit = w->EditBegin) : (box = w->UpDownTo, edit = w->EditTo);
      EXPECT_NE(box, nullptr);
      if (!box) return platform::kModalCancel;
      box->SetPosition(row.held);
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromLatin1(row.typed));
      return platform::kModalOk;
    });
    window.Item(row.item)->trigger();
    std::set<std::string> expected;
    for (const std::string& page : row.pages) expected.insert(page + row.ext);
    EXPECT_EQ(Written(row.ext), expected);
  }
  EXPECT_TRUE(services.messages.empty());
}

// The print runs on pages not read yet: the colour box is offered whatever
// a document without coloured layers left it at, and the fitting size,
// which printing does not use, is not offered; both are given back after.
TEST_F(ProjectExportWindow, PrintOffersTheColourBoxAndNoFittingSize) {
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir_.filePath(QStringLiteral("book.pdf")));
  rasterize.CheckBoxColor->setEnabled(false);
  rasterize.CheckBoxResize->setChecked(true);
  rasterize.UpdateControl();
  bool colourOffered = false, sizeOffered = true;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (auto* r = dynamic_cast<TFormRasterizeOption*>(&d)) {
      colourOffered = r->CheckBoxColor->isEnabled();
      sizeOffered = r->CheckBoxResize->isEnabled() || r->EditWidth->isEnabled();
    }
    return platform::kModalCancel;
  });
  window.Item("ManageExportPrintItem")->trigger();
  EXPECT_TRUE(colourOffered);
  EXPECT_FALSE(sizeOffered);
  EXPECT_TRUE(rasterize.CheckBoxResize->isEnabled());
  EXPECT_TRUE(rasterize.EditWidth->isEnabled());
}

TEST_F(ProjectExportWindow, PrintingAsksForAPrinterBeforeItsDialog) {
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());
  int shown = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++shown;
    return platform::kModalOk;
  });
  window.Item("ManageExportPrintItem")->trigger();
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], ProjectStr(2));

  const QString pdf = dir_.filePath(QStringLiteral("book.pdf"));
  printer.setOutputFileName(pdf);
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    ++shown;
    if (auto* r = dynamic_cast<TFormRasterizeOption*>(&d)) {
      EXPECT_EQ(r->ComboBoxBpp->currentIndex(), 1);
      EXPECT_FALSE(r->ComboBoxBpp->isEnabled());
    }
    if (auto* p = dynamic_cast<TFormPrintOut*>(&d)) {
      EXPECT_FALSE(p->EditNum->isEnabled());
    }
    return platform::kModalOk;
  });
  window.Item("ManageExportPrintItem")->trigger();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_TRUE(QFile::exists(pdf));
  // Each page is a page of the file: a job per page would leave only the
  // last one in it.
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_TRUE(rasterize.ComboBoxBpp->isEnabled());  // given back to its other users
}

TEST_F(ProjectExportWindow, NumberStyleShowsOnTheOpenPageAtOnceAndCancelPutsItBack) {
  if (form.FontList.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  neet::CMangaEngine* doc = OpenNumberedPage();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Overlay().OverlayNum(), 1);
  const int before = doc->Overlay().Overlay(0)->Image().Height();
  window.ManageItemClick();
  ASSERT_TRUE(window.Item("ManageNombreItem")->isEnabled());
  int during = 0;
  bool hiddenDisablesShifts = false;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& n = dynamic_cast<TFormProjectExport&>(d);
    n.ComboBoxPt->lineEdit()->selectAll();
    QTest::keyClicks(n.ComboBoxPt->lineEdit(), QStringLiteral("40"));
    during = doc->Overlay().OverlayNum() == 1 ? doc->Overlay().Overlay(0)->Image().Height() : 0;
    // Letters in the size change nothing; the hidden placement turns the
    // shifts off.
    n.ComboBoxPt->lineEdit()->selectAll();
    QTest::keyClicks(n.ComboBoxPt->lineEdit(), QStringLiteral("ab"));
    n.ComboBoxAlign->setCurrentIndex(3);
    n.UpdateControl();
    hiddenDisablesShifts = !n.EditInsideMm->isEnabled();
    return platform::kModalCancel;
  });
  window.Item("ManageNombreItem")->trigger();
  EXPECT_GT(during, before * 2);
  EXPECT_TRUE(hiddenDisablesShifts);
  EXPECT_EQ(window.Project().nombreInfo.size, neet::CMangaNombreInfo().size);
  ASSERT_EQ(doc->Overlay().OverlayNum(), 1);
  EXPECT_EQ(doc->Overlay().Overlay(0)->Image().Height(), before);

  // OK keeps it and writes the project file.
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& n = dynamic_cast<TFormProjectExport&>(d);
    n.ComboBoxPt->setEditText(QStringLiteral("18"));
    n.ComboBoxEdge->setEditText(QStringLiteral("9999"));  // out of range: kept
    return platform::kModalOk;
  });
  window.Item("ManageNombreItem")->trigger();
  neet::CMangaProjectView stored;
  bool missing = false;
  ASSERT_TRUE(stored.Open(Folder() + L"book.zrps", &missing));
  EXPECT_EQ(stored.nombreInfo.size, 18.0);
  EXPECT_EQ(stored.nombreInfo.edgePixel, neet::CMangaNombreInfo().edgePixel);
}

TEST_F(ProjectExportWindow, PageShiftMovesTheNumberAtOnceAndCancelRestoresIt) {
  if (form.FontList.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  neet::CMangaEngine* doc = OpenNumberedPage();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Overlay().OverlayNum(), 1);
  const int x0 = doc->Overlay().Overlay(0)->X();
  window.PageItemClick();
  ASSERT_TRUE(window.Item("PageNombrePageAdjustItem")->isEnabled());
  int shiftDuring = 0, xDuring = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    auto& a = dynamic_cast<TFormNombreAdjust&>(d);
    // The up arrow is the upper half of the up-down.
    QWidget* up = a.UpDownInside->childAt(a.UpDownInside->width() / 2, 2);
    if (up) QTest::mouseClick(up, Qt::LeftButton);
    shiftDuring = window.Project().Page(0)->nombreAdjustX;
    xDuring = doc->Overlay().Overlay(0)->X();
    return platform::kModalCancel;
  });
  window.Item("PageNombrePageAdjustItem")->trigger();
  EXPECT_EQ(shiftDuring, 1);
  EXPECT_NE(xDuring, x0);
  EXPECT_EQ(window.Project().Page(0)->nombreAdjustX, 0);
  EXPECT_EQ(doc->Overlay().Overlay(0)->X(), x0);
}

// An open page shows the number it has now: inserting a page before it
// renumbers it and moves it to the other side of the sheet; clearing it
// from the project takes its number away.
TEST_F(ProjectExportWindow, OpenPageFollowsItsNumber) {
  if (form.FontList.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  window.Project().nombreInfo.position = 1;  // against the outer edge
  neet::CMangaEngine* doc = OpenNumberedPage();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Overlay().OverlayNum(), 1);
  const int left = doc->Overlay().Overlay(0)->X();  // page 1, a left-hand page
  TFormProjectInsert insert(&form);
  FormProjectInsert = &insert;
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  window.PageInsertItemClick();
  FormProjectInsert = nullptr;
  ASSERT_EQ(window.Project().Page(1)->filename, L"0001.zrp");
  ASSERT_EQ(doc->Overlay().OverlayNum(), 1);
  EXPECT_GT(doc->Overlay().Overlay(0)->X(), left);  // page 2, a right-hand page

  services.answer = platform::MessageResult::Ok;
  window.Project().SetCurrent(1);
  window.PageClearItemClick();
  EXPECT_EQ(doc->Overlay().OverlayNum(), 0);
}

}  // namespace
