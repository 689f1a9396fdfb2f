// The new-project dialog: File > New Project (page count enabled) and the
// project settings (page count disabled), driven with keys and lists.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/project/manga_project_view.h"
#include "app/project/qt/form_new_project.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/support/language_scope.h"

namespace {

using platform::ModalDialog;
using testing_support::Choose;
using testing_support::TypeInto;

class FormNewProjectTest : public ::testing::Test {
 protected:
  // File > New Project: page count enabled, the template page; the answer
  // fills the dialog and presses OK; a refused OK is asked again and then
  // cancelled. The project is written only on OK, as the command does.
  int NewProject(const std::function<void(TFormNewProject&)>& fill, int* attempts = nullptr) {
    form.LabelPageNum->setEnabled(true);
    form.ComboBoxPageNum->setEnabled(true);
    form.InitTemplate();
    int calls = 0;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      if (calls++ > 0) return platform::kModalCancel;
      fill(form);
      return platform::kModalOk;
    });
    const int result = form.ShowModal();
    if (attempts) *attempts = calls;
    if (result == platform::kModalOk) {
      EXPECT_TRUE(form.SetSetting(true, project));
    }
    return result;
  }

  testing_support::RecordingServices services;
  testing_support::ModalAnswerScope answerScope;
  TFormNewProject form;
  neet::CMangaProjectView project;
};

TEST_F(FormNewProjectTest, FreshNewProjectProposesTheProfessionalPage) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  TFormNewProject englishForm;
  englishForm.InitTemplate();
  EXPECT_EQ(englishForm.ComboBoxPageNum->currentText(), QStringLiteral("8"));
  EXPECT_EQ(englishForm.ComboBoxPageBegin->currentText(), QStringLiteral("1"));
  EXPECT_EQ(englishForm.ComboBoxFeed->currentText(), QStringLiteral("Right Side (Bind)"));
  EXPECT_FALSE(englishForm.CheckBoxNombre->isChecked());
  EXPECT_EQ(englishForm.EditWidth->text(), QStringLiteral("25.8"));
  EXPECT_EQ(englishForm.EditHeight->text(), QStringLiteral("36.4"));
  EXPECT_EQ(englishForm.ComboBoxX->currentIndex(), 1);
  EXPECT_EQ(englishForm.ComboBoxDpi->currentText(), QStringLiteral("600"));
  EXPECT_EQ(englishForm.ComboBoxLayer->currentText(), QStringLiteral("1bpp (Monochrome)"));
  EXPECT_EQ(englishForm.ComboBoxType->currentText(), QStringLiteral("Pro ( 25.8 x 36.4 cm )"));
  EXPECT_EQ(englishForm.StatusText(), QStringLiteral("6094 * 8598 pixel"));

  ASSERT_EQ(NewProject([](TFormNewProject&) {}), platform::kModalOk);
  EXPECT_EQ(project.PageNum(), 8);
  EXPECT_EQ(project.Begin(), 1);
  EXPECT_EQ(project.Dir(), 0);
  EXPECT_FALSE(project.Nombre());
  EXPECT_DOUBLE_EQ(project.width, 25.8);  // as typed, in cm
  EXPECT_DOUBLE_EQ(project.height, 36.4);
  EXPECT_EQ(project.unitx, 1);
  EXPECT_EQ(project.dpi, 600);
  EXPECT_EQ(project.type, 0);
  EXPECT_EQ(project.layerType, neet::layerType1);
  EXPECT_EQ(project.PixelWidth(), 6094);
}

TEST_F(FormNewProjectTest, EveryChoiceReachesTheProject) {
  ASSERT_EQ(NewProject([](TFormNewProject& f) {
              TypeInto(f.ComboBoxPageNum, QStringLiteral("12"));
              TypeInto(f.ComboBoxPageBegin, QStringLiteral("3"));
              Choose(f.ComboBoxFeed, 1);
              f.CheckBoxNombre->setChecked(true);
              Choose(f.ComboBoxType, 1);  // doujin: 21.0 × 29.8 cm as typed
              Choose(f.ComboBoxLayer, 2);
              Choose(f.ComboBoxY, 0);     // truncated: 7039.37 px
              TypeInto(f.ComboBoxDpi, QStringLiteral("300"));
            }),
            platform::kModalOk);
  // The resolution change rewrote both edits from the kept sizes.
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("21"));
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("7039"));
  EXPECT_EQ(form.StatusText(), QStringLiteral("2480 * 7039 pixel"));  // cm kept, pixels kept
  EXPECT_EQ(project.PageNum(), 12);
  EXPECT_EQ(project.Begin(), 3);
  EXPECT_EQ(project.Dir(), 1);
  EXPECT_TRUE(project.Nombre());
  EXPECT_DOUBLE_EQ(project.width, 21.0);
  EXPECT_EQ(project.unitx, 1);
  EXPECT_DOUBLE_EQ(project.height, 7039);
  EXPECT_EQ(project.unity, 0);
  EXPECT_EQ(project.dpi, 300);
  EXPECT_EQ(project.type, -1);  // the resolution change cleared the preset
  EXPECT_EQ(project.layerType, neet::layerType32);
  EXPECT_EQ(form.PageDir(), 1);
  EXPECT_TRUE(form.Nombre());
}

// The status line shows the size the pages are made at, not a rounding of
// it: 6.45 × 9.1 cm at 600 dpi are 1523.6 × 2149.6 pixels, and the pages
// 1523 × 2149.
TEST_F(FormNewProjectTest, TheStatusLineShowsTheSizeOfThePagesMade) {
  ASSERT_EQ(NewProject([](TFormNewProject& f) {
              TypeInto(f.EditWidth, QStringLiteral("6.45"));
              TypeInto(f.EditHeight, QStringLiteral("9.1"));
            }),
            platform::kModalOk);
  EXPECT_EQ(form.StatusText(), QStringLiteral("1523 * 2149 pixel"));
  EXPECT_EQ(project.PixelWidth(), 1523);
  EXPECT_EQ(project.PixelHeight(), 2149);
}

// A unit chosen while the resolution is being retyped cannot convert the
// size: the unit stays, so that the number shown is never read in a unit it
// was not written in.
TEST_F(FormNewProjectTest, AUnitChosenWithoutAResolutionStaysAsItWas) {
  ASSERT_EQ(NewProject([](TFormNewProject& f) {
              TypeInto(f.ComboBoxDpi, QString());
              Choose(f.ComboBoxX, 0);
              EXPECT_EQ(f.ComboBoxX->currentIndex(), 1);
              TypeInto(f.ComboBoxDpi, QStringLiteral("600"));
              Choose(f.ComboBoxY, 0);
            }),
            platform::kModalOk);
  EXPECT_EQ(form.StatusText(), QStringLiteral("6094 * 8598 pixel"));
  EXPECT_EQ(project.unitx, 1);
  EXPECT_DOUBLE_EQ(project.width, 25.8);
  EXPECT_EQ(project.unity, 0);
  EXPECT_DOUBLE_EQ(project.height, 8598);
  EXPECT_EQ(project.PixelWidth(), 6094);
}

TEST_F(FormNewProjectTest, OkIsRefusedForCountsStartsAndSetupsThatCannotBeMade) {
  // The previous project: three pages with documents.
  ASSERT_TRUE(project.SetPageNum(3));
  project.Page(0)->filename = L"0001.zrp";
  project.SetPageBegin(5);
  struct Case {
    const char* pages;
    const char* begin;
    const char* width;
    const char* dpi;
  };
  const Case refused[] = {
      {"", "1", "25.8", "600"},      {"0", "1", "25.8", "600"},  {"10000", "1", "25.8", "600"},
      {"abc", "1", "25.8", "600"},   {"-2", "1", "25.8", "600"}, {"8", "x", "25.8", "600"},
      {"8", "1", "0", "600"},        {"8", "1", "abc", "600"},   {"8", "1", "2000", "600"},  // 2000 cm
      {"8", "10000", "25.8", "600"}, {"8", "-10000", "25.8", "600"},  // beyond four-digit page numbers
      {"8", "1", "25.8", "0"},       {"8", "1", "25.8", "99999"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(testing::Message() << c.pages << " / " << c.begin << " / " << c.width << " / " << c.dpi);
    services.messages.clear();
    int attempts = 0;
    const int result = NewProject(
        [&](TFormNewProject& f) {
          TypeInto(f.ComboBoxPageNum, QString::fromLatin1(c.pages));
          TypeInto(f.ComboBoxPageBegin, QString::fromLatin1(c.begin));
          TypeInto(f.EditWidth, QString::fromLatin1(c.width));
          TypeInto(f.ComboBoxDpi, QString::fromLatin1(c.dpi));
        },
        &attempts);
    EXPECT_EQ(result, platform::kModalCancel);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(form.SetSetting(true, project));
    EXPECT_EQ(project.PageNum(), 3);
    EXPECT_EQ(project.Begin(), 5);
  }
  // Accepted, the new project has blank pages only. The dialog kept the
  // last refused resolution.
  ASSERT_EQ(NewProject([](TFormNewProject& f) {
              EXPECT_EQ(f.ComboBoxDpi->currentText(), QStringLiteral("99999"));
              TypeInto(f.ComboBoxPageNum, QStringLiteral("9999"));
              TypeInto(f.ComboBoxPageBegin, QStringLiteral("-9999"));
              TypeInto(f.ComboBoxDpi, QStringLiteral("600"));
            }),
            platform::kModalOk);
  EXPECT_EQ(project.PageNum(), 9999);
  EXPECT_EQ(project.Begin(), -9999);
  EXPECT_FALSE(project.Page(0)->Exists());
}

TEST_F(FormNewProjectTest, ProjectSettingsShowTheProjectAndLeaveItsPages) {
  ASSERT_TRUE(project.SetPageNum(4));
  project.Page(1)->filename = L"0002.zrp";
  project.unitx = 0;
  project.width = 2000.7;
  project.unity = 1;
  project.height = 25.123456;
  project.dpi = 350;
  project.type = -1;
  project.layerType = neet::layerTypeVector;
  project.SetPageDir(1);
  project.SetNombre(true);
  form.GetSetting(project);
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("2001"));  // pixels rounded by the final rewrite
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("25.12"));
  EXPECT_EQ(form.ComboBoxX->currentIndex(), 0);
  EXPECT_EQ(form.ComboBoxY->currentIndex(), 1);
  EXPECT_EQ(form.ComboBoxDpi->currentText(), QStringLiteral("350"));
  EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);
  EXPECT_EQ(form.ComboBoxLayer->currentIndex(), 3);
  EXPECT_EQ(form.ComboBoxFeed->currentIndex(), 1);
  EXPECT_TRUE(form.CheckBoxNombre->isChecked());

  // The page count is disabled: neither OK nor SetSetting looks at it.
  form.LabelPageNum->setEnabled(false);
  form.ComboBoxPageNum->setEnabled(false);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.ComboBoxPageNum->setEditText(QStringLiteral("abc"));
    TypeInto(form.EditWidth, QStringLiteral("1500"));
    return platform::kModalOk;
  });
  ASSERT_EQ(form.ShowModal(), platform::kModalOk);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_TRUE(form.SetSetting(false, project));
  EXPECT_EQ(project.PageNum(), 4);
  EXPECT_EQ(project.Page(1)->filename, L"0002.zrp");
  EXPECT_DOUBLE_EQ(project.width, 1500);
  EXPECT_DOUBLE_EQ(project.height, 25.12);
  EXPECT_EQ(project.layerType, neet::layerTypeVector);
}

TEST_F(FormNewProjectTest, TypingClearsThePresetAndTheStatusFollowsEveryKey) {
  form.InitTemplate();
  form.show();
  TypeInto(form.EditWidth, QStringLiteral("2"));
  EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);
  EXPECT_EQ(form.StatusText(), QStringLiteral("472 * 8598 pixel"));
  QTest::keyClicks(form.EditWidth, QStringLiteral("1"));
  EXPECT_EQ(form.StatusText(), QStringLiteral("4960 * 8598 pixel"));  // 4960.6, as the pages
  Choose(form.ComboBoxType, 0);
  EXPECT_EQ(form.ComboBoxType->currentIndex(), 0);
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("25.8"));
  EXPECT_EQ(form.StatusText(), QStringLiteral("6094 * 8598 pixel"));
  // Rows beyond the comic ones leave the texts.
  QString w = QStringLiteral("10.0"), h = QStringLiteral("10.0");
  TFormNewProject::GetTemplateSize(w, h, 4);
  EXPECT_EQ(w, QStringLiteral("10.0"));
  TFormNewProject::GetTemplateSize(w, h, 3);
  EXPECT_EQ(w, QStringLiteral("42.0"));
  EXPECT_EQ(h, QStringLiteral("29.8"));
}

}  // namespace

namespace {
// Every entry of the dialog's lists shows whole in the list's box, in each
// of the three languages.
TEST(FormNewProjectCaptions, ListEntriesShowWhole) {
  testing_support::RecordingServices services;
  for (int language : {neet::ML_JAPANESE, neet::ML_ENGLISH, neet::ML_CHINESE}) {
    neet::LanguageScope scope(language);
    TFormNewProject form;
    form.InitTemplate();
    for (QComboBox* list : {form.ComboBoxFeed, form.ComboBoxType, form.ComboBoxLayer}) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      option.editable = list->isEditable();
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
      for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
            << language << " " << list->itemText(i).toStdString() << " in " << list->width();
      // The list itself is not cut by its group, nor the group by the dialog.
      QWidget* group = list->parentWidget();
      EXPECT_LE(list->geometry().right(), group->width() - 2) << language;
      EXPECT_LE(group->geometry().right(), form.width() - 2) << language;
    }
  }
}
}  // namespace
