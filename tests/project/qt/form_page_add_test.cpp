// The add-page dialog over a project in a temporary folder: the proposed
// name and its checks, the three tabs, and the project page setup that
// returns when "use the project settings" is ticked again.
#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <filesystem>

#include "app/project/manga_project_view.h"
#include "app/project/qt/form_page_add.h"
#include "engine/files/zri_single_file.h"
#include "platform/qt/image_display_widget.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace {

using platform::ModalDialog;
using testing_support::Choose;
using testing_support::TypeInto;

using testing_support::W;

bool WriteDocument(const std::filesystem::path& path, int w, int h) {
  neet::CMangaEngine doc(nullptr, nullptr);
  return doc.Initialize(w, h, neet::layerType32) && neet::SaveZRPProject(&doc, W(path), true, nullptr);
}

void WriteText(const std::filesystem::path& path, const char* text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

// The list row showing name, -1 when none does.
int RowOf(const QListWidget* list, const char* name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == QString::fromUtf8(name)) return i;
  return -1;
}

class FormPageAddTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = projectDir.path();
    std::filesystem::create_directories(settingsDir.path() / "template");
    ASSERT_TRUE(WriteDocument(settingsDir.path() / "template" / "frame.zrp", 400, 600));
    ASSERT_TRUE(WriteDocument(folder / "0003.zrp", 300, 200));
    WriteText(folder / "broken.zrp", "not a document");
    ASSERT_TRUE(project.SetPageNum(6));
    project.SetPath(W(folder / "book.zrps"));
    project.unitx = project.unity = 1;
    project.width = 25.8;
    project.height = 36.4;
    project.dpi = 600;
    project.type = 0;
    project.layerType = neet::layerType8;
    form.FormCreate(W(settingsDir.path()));
  }

  // Shows the dialog for page index; body runs inside and answers.
  int Show(int index, const std::function<int()>& body) {
    ModalDialog::SetModalAnswer([&](ModalDialog&) { return body(); });
    return form.Execute(project, index);
  }

  bool OkEnabled() const { return form.BitBtnOk->isEnabled(); }
  // The file tab's rows, sorted, as the dialog offers them for the first page.
  QStringList FileTabRows() {
    QStringList rows;
    Show(0, [&] {
      form.PageControl->setCurrentIndex(2);
      for (int i = 0; i < form.ListBox->count(); ++i) rows << form.ListBox->item(i)->text();
      return platform::kModalCancel;
    });
    rows.sort();
    return rows;
  }
  std::wstring Folder() const { return W(projectDir.path()) + L"/"; }

  testing_support::TempDir projectDir;
  testing_support::TempDir settingsDir;
  testing_support::RecordingServices services;
  testing_support::ModalAnswerScope answerScope;
  neet::CMangaProjectView project;
  TFormPageAdd form;
};

TEST_F(FormPageAddTest, TheProposedNameIsCheckedBeforeOk) {
  struct Case {
    const char* name;  // typed; null: the proposal kept
    const QString& status;
    bool ok;
  };
  const QString empty;
  const Case cases[] = {
      {nullptr, empty, true},  // "0002"
      {"0003", TFormPageAdd::kDuplicateText, false},
      {"a/b", TFormPageAdd::kInvalidText, false},
      {"a:b", TFormPageAdd::kInvalidText, false},
      {"..", TFormPageAdd::kInvalidText, false},
      {".hidden", TFormPageAdd::kInvalidText, false},
      {"", TFormPageAdd::kInvalidText, false},
      {"tab\there", TFormPageAdd::kInvalidText, false},
      {"page \"one\"", empty, true},
      {"ページ", empty, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "proposal");
    QString name, status;
    bool ok = false;
    TPageAdd result;
    bool taken = false;
    Show(1, [&] {
      if (c.name) TypeInto(form.EditFilename, QString::fromUtf8(c.name));
      name = form.EditFilename->text();
      status = form.StatusText();
      ok = OkEnabled();
      taken = form.TakeResult(result);
      return platform::kModalCancel;
    });
    if (!c.name) {
      EXPECT_EQ(name, QStringLiteral("0002"));
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(taken, c.ok);
  }
  // The third page is proposed as 0003, which the folder holds already.
  Show(2, [&] {
    EXPECT_EQ(form.EditFilename->text(), QStringLiteral("0003"));
    EXPECT_EQ(form.StatusText(), TFormPageAdd::kDuplicateText);
    EXPECT_FALSE(OkEnabled());
    return platform::kModalCancel;
  });
}

// A page of the book keeps its name while its document is away (moved out
// for a while, on a drive not mounted): a new document of that name would
// become that page too.
TEST_F(FormPageAddTest, ANameAPageOfTheBookHoldsIsTakenEvenWithoutItsFile) {
  project.Page(4)->filename = L"0002.zrp";
  TPageAdd result;
  bool taken = true;
  Show(1, [&] {
    EXPECT_EQ(form.EditFilename->text(), QStringLiteral("0002"));
    EXPECT_EQ(form.StatusText(), TFormPageAdd::kDuplicateText);
    EXPECT_FALSE(OkEnabled());
    taken = form.TakeResult(result);
    return platform::kModalCancel;
  });
  EXPECT_FALSE(taken);
}

TEST_F(FormPageAddTest, TheFileTabNeedsAReadableListedFile) {
  TPageAdd result;
  const int answer = Show(0, [&] {
    form.PageControl->setCurrentIndex(2);
    EXPECT_EQ(form.StatusText(), TFormPageAdd::kFileTabText);
    EXPECT_FALSE(form.EditFilename->isEnabled());
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(form.ListBox->count(), 2);  // ".zrp" files only, not the project file
    form.ListBox->setCurrentRow(RowOf(form.ListBox, "broken.zrp"));
    EXPECT_FALSE(OkEnabled());
    form.ListBox->setCurrentRow(RowOf(form.ListBox, "0003.zrp"));
    EXPECT_TRUE(OkEnabled());
    // Back to a file that cannot be read: it is not taken for the one read.
    form.ListBox->setCurrentRow(RowOf(form.ListBox, "broken.zrp"));
    EXPECT_FALSE(OkEnabled());
    EXPECT_FALSE(form.TakeResult(result));
    // Switching back re-checks the name.
    form.PageControl->setCurrentIndex(0);
    EXPECT_TRUE(form.EditFilename->isEnabled());
    EXPECT_TRUE(OkEnabled());
    form.PageControl->setCurrentIndex(2);
    form.ListBox->setCurrentRow(RowOf(form.ListBox, "0003.zrp"));
    return platform::kModalOk;
  });
  ASSERT_EQ(answer, platform::kModalOk);
  // The 300 × 200 page fills the preview's width, centred on the checker.
  const QImage preview = form.PaintBox->grab().toImage();
  // (76, 16) and (76, 88) are grey squares of the checker; the page
  // covers rows 42 to 143.
  EXPECT_EQ(preview.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(preview.pixel(76, 16), qRgb(224, 224, 224));
  EXPECT_NE(preview.pixel(76, 88), qRgb(224, 224, 224));
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.kind, TPageAdd::kFile);
  EXPECT_EQ(result.source, L"0003.zrp");

  // The next showing starts over: nothing read, nothing selected.
  Show(0, [&] {
    form.PageControl->setCurrentIndex(2);
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(form.ListBox->selectedItems().size(), 0);
    return platform::kModalCancel;
  });
}

TEST_F(FormPageAddTest, TheFileTabOffersOnlyNamesTheProjectFileKeeps) {
  // Each of these is a fine file name here, but a page named so would open
  // blank from the project file.
  for (const char* name : {"a:b.zrp", "what?.zrp", "tab\there.zrp", ".hidden.zrp"})
    ASSERT_TRUE(WriteDocument(projectDir.path() / name, 30, 20)) << name;
  EXPECT_EQ(FileTabRows(), QStringList({QStringLiteral("0003.zrp"), QStringLiteral("broken.zrp")}));
}

// A document that already is a page of the book is no file to add: a
// second page on it would draw over the first.
TEST_F(FormPageAddTest, TheFileTabLeavesOutTheBooksOwnPages) {
  ASSERT_TRUE(WriteDocument(projectDir.path() / "spare.zrp", 30, 20));
  project.Page(4)->filename = L"0003.zrp";
  EXPECT_EQ(FileTabRows(), QStringList({QStringLiteral("broken.zrp"), QStringLiteral("spare.zrp")}));
}

TEST_F(FormPageAddTest, TheTemplateTabNeedsATemplateAndAName) {
  TPageAdd result;
  ASSERT_EQ(Show(1, [&] {
              form.PageControl->setCurrentIndex(1);
              EXPECT_FALSE(OkEnabled());
              EXPECT_EQ(form.ListBoxTemplate->count(), 1);
              form.ListBoxTemplate->setCurrentRow(0);
              EXPECT_TRUE(OkEnabled());
              TypeInto(form.EditFilename, QStringLiteral("0003"));
              EXPECT_FALSE(OkEnabled());
              TypeInto(form.EditFilename, QStringLiteral("cover"));
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.kind, TPageAdd::kTemplate);
  EXPECT_EQ(result.source, W(settingsDir.path() / "template" / "frame.zrp"));
  EXPECT_EQ(result.target, Folder() + L"cover.zrp");
}

TEST_F(FormPageAddTest, ReTickingTheProjectSettingsRestoresThemAfterTheToggle) {
  TPageAdd result;
  ASSERT_EQ(Show(0, [&] {
              EXPECT_TRUE(form.CheckBoxProject->isChecked());
              EXPECT_FALSE(form.GroupBoxPage->isEnabled());
              EXPECT_EQ(form.ComboBoxType->currentIndex(), 0);
              const double projectPixels = form.SizeManager().widthPixels;
              QTest::mouseClick(form.CheckBoxProject, Qt::LeftButton);
              QCoreApplication::processEvents();
              EXPECT_FALSE(form.CheckBoxProject->isChecked());
              EXPECT_TRUE(form.GroupBoxPage->isEnabled());
              // An own setup: pixels, a preset, another layer kind.
              Choose(form.ComboBoxType, 3);  // doujin spread
              EXPECT_EQ(form.EditWidth->text(), QStringLiteral("42.0"));
              EXPECT_EQ(form.EditHeight->text(), QStringLiteral("29.8"));
              Choose(form.ComboBoxX, 0);
              TypeInto(form.EditWidth, QStringLiteral("1000"));
              EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);
              Choose(form.ComboBoxLayer, 3);
              // A resolution chosen here keeps the pixels: 29.8 cm stays
              // 7039.37 px and reads 59.6 cm at 300 dpi.
              const double heightPixels = form.SizeManager().heightPixels;
              Choose(form.ComboBoxDpi, 4);
              EXPECT_EQ(form.SizeManager().heightPixels, heightPixels);
              EXPECT_EQ(form.EditHeight->text(), QStringLiteral("59.6"));
              EXPECT_EQ(form.EditWidth->text(), QStringLiteral("1000"));
              // Ticked again by the mouse: the handler runs after the toggle
              // and finds the box ticked.
              QTest::mouseClick(form.CheckBoxProject, Qt::LeftButton);
              QCoreApplication::processEvents();
              EXPECT_TRUE(form.CheckBoxProject->isChecked());
              EXPECT_FALSE(form.GroupBoxPage->isEnabled());
              EXPECT_EQ(form.ComboBoxX->currentIndex(), 1);
              EXPECT_EQ(form.ComboBoxDpi->currentText(), QStringLiteral("600"));
              EXPECT_EQ(form.ComboBoxType->currentIndex(), 0);
              EXPECT_EQ(form.ComboBoxLayer->currentIndex(), 1);
              EXPECT_EQ(form.SizeManager().widthPixels, projectPixels);
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.kind, TPageAdd::kNew);
  EXPECT_EQ(result.target, Folder() + L"0001.zrp");
  EXPECT_EQ(result.width, 6094);  // truncated
  EXPECT_EQ(result.height, 8598);
  EXPECT_EQ(result.dpi, 600);
  EXPECT_EQ(result.layerType, neet::layerType8);
  EXPECT_EQ(result.preset, 0);
}

// A box ticked from the keyboard promises the project's page setup as
// much as one ticked by the mouse: the page must be made with it.
TEST_F(FormPageAddTest, ReTickingTheProjectSettingsByKeyMakesThePageWithThem) {
  TPageAdd result;
  ASSERT_EQ(Show(0, [&] {
              form.CheckBoxProject->setFocus();
              QTest::keyClick(form.CheckBoxProject, Qt::Key_Space);
              EXPECT_FALSE(form.CheckBoxProject->isChecked());
              EXPECT_TRUE(form.GroupBoxPage->isEnabled());
              Choose(form.ComboBoxX, 0);
              TypeInto(form.EditWidth, QStringLiteral("1000"));
              Choose(form.ComboBoxLayer, 3);
              Choose(form.ComboBoxDpi, 4);
              form.CheckBoxProject->setFocus();
              QTest::keyClick(form.CheckBoxProject, Qt::Key_Space);
              QCoreApplication::processEvents();
              EXPECT_TRUE(form.CheckBoxProject->isChecked());
              EXPECT_FALSE(form.GroupBoxPage->isEnabled());
              EXPECT_EQ(form.ComboBoxX->currentIndex(), 1);
              EXPECT_EQ(form.ComboBoxDpi->currentText(), QStringLiteral("600"));
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.width, 6094);
  EXPECT_EQ(result.height, 8598);
  EXPECT_EQ(result.dpi, 600);
  EXPECT_EQ(result.layerType, neet::layerType8);
  EXPECT_EQ(result.preset, 0);
}

// A resolution typed into the page's own setup acts as one chosen from the
// list: the pixels stay, the sizes shown follow, the preset goes. The page
// made is the one the dialog shows, also after a size typed at the new
// resolution.
TEST_F(FormPageAddTest, ATypedResolutionActsAsAChosenOne) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "chosen");
    TPageAdd result;
    QString width, height;
    ASSERT_EQ(Show(0, [&] {
                form.CheckBoxProject->click();
                if (typed)
                  TypeInto(form.ComboBoxDpi, QStringLiteral("300"));
                else
                  Choose(form.ComboBoxDpi, 4);
                EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);
                TypeInto(form.EditWidth, QStringLiteral("21"));
                width = form.EditWidth->text();
                height = form.EditHeight->text();
                return platform::kModalOk;
              }),
              platform::kModalOk);
    ASSERT_TRUE(form.TakeResult(result));
    EXPECT_EQ(width, QStringLiteral("21"));
    EXPECT_EQ(height, QStringLiteral("72.8"));  // 36.4 cm at 600 dpi, in pixels at 300
    EXPECT_EQ(result.dpi, 300);
    EXPECT_EQ(result.width, 2480);  // 21 cm at 300 dpi
    EXPECT_EQ(result.height, 8598);
    EXPECT_EQ(result.preset, -1);
  }
}

// A size in pixels needs no resolution: typed while the resolution is
// being retyped it is taken, and the resolution typed next keeps it.
TEST_F(FormPageAddTest, APixelSizeTypedWithoutAResolutionIsKept) {
  TPageAdd result;
  ASSERT_EQ(Show(0, [&] {
              form.CheckBoxProject->click();
              Choose(form.ComboBoxX, 0);
              TypeInto(form.ComboBoxDpi, QString());
              TypeInto(form.EditWidth, QStringLiteral("1000"));
              TypeInto(form.ComboBoxDpi, QStringLiteral("300"));
              EXPECT_EQ(form.EditWidth->text(), QStringLiteral("1000"));
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.width, 1000);
  EXPECT_EQ(result.dpi, 300);
}

// A size in cm or inch typed, or a paper chosen, while the resolution is
// being retyped waits for it: the resolution typed next reads the texts
// shown, where it would keep the pixels of the size from before. The other
// side keeps its pixels.
TEST_F(FormPageAddTest, ALengthTypedWithoutAResolutionIsReadAtTheNextOne) {
  const struct {
    const char* name;
    bool inHeight;      // typed into the height, in inch; else the width, in cm
    const char* typed;  // null: the paper row is chosen instead
    int paper;
    int width, height;
  } cases[] = {
      {"width in cm", false, "10", -1, 1181, 8598},  // 10 cm at 300 dpi
      {"height in inch", true, "4", -1, 6094, 1200},  // 4 inch at 300 dpi
      {"paper", false, nullptr, 3, 4960, 3519},       // 42.0 x 29.8 cm
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPageAdd result;
    ASSERT_EQ(Show(0, [&] {
                form.CheckBoxProject->click();
                if (c.inHeight) Choose(form.ComboBoxY, 2);
                TypeInto(form.ComboBoxDpi, QString());
                QLineEdit* edit = c.inHeight ? form.EditHeight : form.EditWidth;
                if (c.typed)
                  TypeInto(edit, QString::fromLatin1(c.typed));
                else
                  Choose(form.ComboBoxType, c.paper);
                const QString before = edit->text();
                TypeInto(form.ComboBoxDpi, QStringLiteral("300"));
                EXPECT_EQ(edit->text(), before);
                return platform::kModalOk;
              }),
              platform::kModalOk);
    ASSERT_TRUE(form.TakeResult(result));
    EXPECT_EQ(result.dpi, 300);
    EXPECT_EQ(result.width, c.width);
    EXPECT_EQ(result.height, c.height);
  }
}

// Once typed again with a resolution there, the length is a size in pixels
// like any other: the next resolution keeps the pixels.
TEST_F(FormPageAddTest, ALengthRetypedWithAResolutionNoLongerWaits) {
  TPageAdd result;
  ASSERT_EQ(Show(0, [&] {
              form.CheckBoxProject->click();
              TypeInto(form.ComboBoxDpi, QString());
              TypeInto(form.EditWidth, QStringLiteral("10"));
              TypeInto(form.ComboBoxDpi, QStringLiteral("300"));
              TypeInto(form.EditWidth, QStringLiteral("10"));
              TypeInto(form.ComboBoxDpi, QStringLiteral("600"));
              EXPECT_EQ(form.EditWidth->text(), QStringLiteral("5"));
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.width, 1181);
  EXPECT_EQ(result.dpi, 600);
}

// A size pasted into the page's own setup, and a name pasted over an
// invalid one, count as typed: no key need come up before OK.
TEST_F(FormPageAddTest, PastedSizesAndNamesAreTakenAsTyped) {
  TPageAdd result;
  ASSERT_EQ(Show(0, [&] {
              form.CheckBoxProject->click();
              Choose(form.ComboBoxX, 0);
              form.EditWidth->selectAll();
              form.EditWidth->insert(QStringLiteral("1000"));
              TypeInto(form.EditFilename, QStringLiteral("a:b"));
              EXPECT_FALSE(OkEnabled());
              form.EditFilename->selectAll();
              form.EditFilename->insert(QStringLiteral("cover"));
              EXPECT_TRUE(OkEnabled());
              return platform::kModalOk;
            }),
            platform::kModalOk);
  ASSERT_TRUE(form.TakeResult(result));
  EXPECT_EQ(result.target, Folder() + L"cover.zrp");
  EXPECT_EQ(result.width, 1000);
  EXPECT_EQ(result.height, 8598);
}

TEST_F(FormPageAddTest, OwnPageSetupsTheDocumentCannotTakeAreRefused) {
  struct Case {
    const char* width;
    const char* dpi;
    bool refused;
  };
  const Case cases[] = {{"0", "600", true}, {"40000", "600", true}, {"abc", "600", true},
                        {"1000", "0", true}, {"1000", "9601", true}, {"32760", "9600", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " at " << c.dpi);
    services.messages.clear();
    int calls = 0;
    const int result = Show(0, [&] {
      if (calls++ > 0) return platform::kModalCancel;
      form.CheckBoxProject->setChecked(false);
      Choose(form.ComboBoxX, 0);
      TypeInto(form.ComboBoxDpi, QString::fromLatin1(c.dpi));
      TypeInto(form.EditWidth, QString::fromLatin1(c.width));
      return platform::kModalOk;
    });
    EXPECT_EQ(result, c.refused ? platform::kModalCancel : platform::kModalOk);
    EXPECT_EQ(services.messages.size(), c.refused ? 1u : 0u);
  }
}

}  // namespace
