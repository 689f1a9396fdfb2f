// The PSD and rasterize option dialogs: what they enable for a document,
// what they preselect and what they keep in the settings.
#include "engine/base/config_file.h"
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/up_down.h"
#include "tests/support/language_scope.h"

namespace {

using window_test::FakeDocument;
using window_test::FakeServices;
using window_test::FakeShell;

class OptionDialogs : public ::testing::Test {
 protected:
  OptionDialogs() { shell.document = &document; }
  // A blue 8-bit layer under a colour layer, the PSD dialog prepared for it.
  void PrepareColoured(TFormPSDOption& form) {
    document.engine.Initialize(64, 64, neet::layerType8);
    document.engine.ActiveLayer()->SetColor(neet::Bpp32(0xff3366ccu));
    ASSERT_NE(document.engine.AddLayer32(nullptr, false), nullptr);
    form.FormCreate(store);
    form.PrepareForDocument(document.engine);
  }
  // A one-layer colour document, the PSD dialog prepared for it and set to
  // save the layers.
  void PrepareLayered(TFormPSDOption& form) {
    document.engine.Initialize(64, 64, neet::layerType32);
    form.FormCreate(store);
    form.PrepareForDocument(document.engine);
    form.CheckBoxCombine->setChecked(false);
  }
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  FakeDocument document;
  neet::CConfigFile store;
};

TEST_F(OptionDialogs, OneLayerDocumentKeepsTheMergeCheckedButDisabled) {
  document.engine.Initialize(64, 64, neet::layerType8);
  TFormPSDOption form;
  form.FormCreate(store);
  form.PrepareForDocument(document.engine);
  EXPECT_FALSE(form.CheckBoxCombine->isEnabled());
  EXPECT_TRUE(form.CheckBoxCombine->isChecked());
  EXPECT_FALSE(form.GroupBoxRange->isEnabled());
  EXPECT_FALSE(form.EditBegin->isEnabled());
  // Black-and-white grey content preselects 8 bpp; no screen tone, no
  // coloured layer: those boxes are disabled.
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);
  EXPECT_FALSE(form.CheckBoxHalftone->isEnabled());
  EXPECT_FALSE(form.CheckBoxColor->isEnabled());
  // Unchecking by code disables the merged-picture controls at once.
  form.CheckBoxCombine->setChecked(false);
  EXPECT_FALSE(form.ComboBoxBpp->isEnabled());
  EXPECT_FALSE(form.LabelDepth->isEnabled());
  EXPECT_FALSE(form.CheckBoxIgnoreText->isEnabled());
  form.CheckBoxCombine->setChecked(true);
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_TRUE(form.CheckBoxIgnoreText->isEnabled());
}

TEST_F(OptionDialogs, ColourLayersEnableTheirBoxesAndPreselectColour) {
  TFormPSDOption form;
  PrepareColoured(form);
  EXPECT_TRUE(form.CheckBoxCombine->isEnabled());
  EXPECT_TRUE(form.CheckBoxColor->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
  EXPECT_EQ(form.ComboBoxBpp->count(), 2);
}

// Closing the program saves every changed window from its own question,
// the active one or not: the choices follow the document being saved.
TEST_F(OptionDialogs, ChoicesFollowTheSavedDocumentNotTheActiveWindow) {
  document.engine.Initialize(64, 64, neet::layerType8);  // the active window: grey, no tone
  FakeDocument saved;
  saved.engine.Initialize(64, 64, neet::layerType8);
  saved.engine.ActiveLayer()->SetColor(neet::Bpp32(0xff3366ccu));
  saved.engine.ActiveLayer()->SetHalftone(neet::THalftoneType(1), 60, true);
  ASSERT_NE(saved.engine.AddLayer32(nullptr, false), nullptr);
  ASSERT_TRUE(saved.engine.IncludeHalftone());
  TFormPSDOption form;
  form.FormCreate(store);
  form.PrepareForDocument(saved.engine);
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
  EXPECT_TRUE(form.CheckBoxHalftone->isEnabled());
  // The user unchecks and checks the merge box again.
  form.show();
  for (int i = 0; i < 2; ++i) QTest::mouseClick(form.CheckBoxCombine, Qt::LeftButton);
  ASSERT_TRUE(form.CheckBoxCombine->isChecked());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
  EXPECT_TRUE(form.CheckBoxHalftone->isEnabled());
}

TEST_F(OptionDialogs, ProjectPagesOfferTheirWholeRangeMergedAt8Bpp) {
  TFormPSDOption form;
  PrepareLayered(form);
  form.PrepareForProject(5, 3);
  EXPECT_TRUE(form.GroupBoxRange->isEnabled());
  EXPECT_TRUE(form.EditBegin->isEnabled());
  EXPECT_TRUE(form.UpDownTo->isEnabled());
  EXPECT_EQ(form.UpDownBegin->Min(), 5);
  EXPECT_EQ(form.UpDownBegin->Max(), 7);
  EXPECT_EQ(form.UpDownTo->Min(), 5);
  EXPECT_EQ(form.UpDownTo->Max(), 7);
  EXPECT_EQ(form.UpDownBegin->Position(), 5);
  EXPECT_EQ(form.UpDownTo->Position(), 7);
  EXPECT_EQ(form.EditTo->text(), QStringLiteral("7"));
  EXPECT_TRUE(form.CheckBoxCombine->isChecked());
  EXPECT_FALSE(form.CheckBoxCombine->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_TRUE(form.CheckBoxColor->isChecked());
  EXPECT_TRUE(form.CheckBoxColor->isEnabled());
  EXPECT_TRUE(form.CheckBoxHalftone->isEnabled());
  // A later project from page 1 with 10 pages widens the range again.
  form.PrepareForProject(1, 10);
  EXPECT_EQ(form.UpDownBegin->Min(), 1);
  EXPECT_EQ(form.UpDownTo->Position(), 10);
}

// A layered save greys out the merged-picture choices; a project export
// with every document closed merges its pages, so they must be offered.
TEST_F(OptionDialogs, ProjectPagesOfferTheMergedChoicesWithNoDocumentOpen) {
  TFormPSDOption form;
  PrepareLayered(form);
  ASSERT_FALSE(form.CheckBoxIgnoreText->isEnabled());
  shell.document = nullptr;
  form.PrepareForProject(1, 4);
  for (QWidget* w : std::initializer_list<QWidget*>{form.LabelDepth, form.ComboBoxBpp, form.CheckBoxIgnoreText})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(OptionDialogs, MergeChoiceIsKeptAcrossRuns) {
  TFormPSDOption first;
  first.FormCreate(store);
  first.CheckBoxCombine->setChecked(false);
  first.SaveConfig(store);
  TFormPSDOption second;
  EXPECT_TRUE(second.CheckBoxCombine->isChecked());
  second.FormCreate(store);
  EXPECT_FALSE(second.CheckBoxCombine->isChecked());
}

// Pages are always merged with their colours forced; that is the project's
// setting, not the user's: a later document save, and the next run, still
// offer the layers and colours as the user left them.
TEST_F(OptionDialogs, ProjectExportLeavesTheUsersDocumentChoices) {
  TFormPSDOption form;
  PrepareColoured(form);
  form.CheckBoxCombine->click();
  ASSERT_FALSE(form.CheckBoxCombine->isChecked());
  ASSERT_FALSE(form.CheckBoxColor->isChecked());

  form.PrepareForProject(1, 4);
  ASSERT_TRUE(form.CheckBoxCombine->isChecked());
  ASSERT_TRUE(form.CheckBoxColor->isChecked());
  form.SaveConfig(store);
  bool kept = true;
  ASSERT_TRUE(neet::ConfigGetBool(store, TFormPSDOption::kSection, "LayerCombine", kept));
  EXPECT_FALSE(kept) << "shutting down after a project export";

  form.PrepareForDocument(document.engine);
  EXPECT_FALSE(form.CheckBoxCombine->isChecked());
  EXPECT_TRUE(form.CheckBoxCombine->isEnabled());
  EXPECT_FALSE(form.CheckBoxColor->isChecked()) << "colours are not forced in the next document";
  EXPECT_FALSE(form.ComboBoxBpp->isEnabled()) << "layers, not a merged picture";
  EXPECT_FALSE(form.GroupBoxRange->isEnabled());
  // A second project export keeps the same document choice in store.
  form.PrepareForProject(1, 4);
  form.PrepareForProject(1, 4);
  form.PrepareForDocument(document.engine);
  EXPECT_FALSE(form.CheckBoxCombine->isChecked());
}

// The depth list shows its items whole in every language, inside the
// window: "8bpp (Grayscale)" was cut to "8bpp (Graysca" in English.
TEST_F(OptionDialogs, DepthListShowsItsItemsWholeInEveryLanguage) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    neet::LanguageScope scope(language);
    TFormPSDOption psd;
    psd.FormCreate(store);
    TFormRasterizeOption rasterize;
    rasterize.FormCreate(&store);
    for (QWidget* window : std::initializer_list<QWidget*>{&psd, &rasterize}) {
      const QComboBox* list = window->findChild<QComboBox*>(QStringLiteral("ComboBoxBpp"));
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 2);
      EXPECT_GE(list->width(), list->sizeHint().width()) << list->itemText(1).toStdString();
      EXPECT_LE(list->geometry().right(), window->width() - 1);
    }
  }
}

TEST_F(OptionDialogs, RasterizeSizeIsWrittenOnlyWhenBothAreNumbers) {
  TFormRasterizeOption form;
  form.FormCreate(&store);
  EXPECT_FALSE(form.GroupBox->isEnabled());
  form.CheckBoxResize->setChecked(true);
  EXPECT_TRUE(form.GroupBox->isEnabled());
  EXPECT_TRUE(form.EditHeight->isEnabled());

  // Letters in the height and Cancel: nothing written.
  platform::ModalDialog::SetModalAnswer([&form](platform::ModalDialog&) {
    form.EditWidth->setText(QStringLiteral("300"));
    form.EditHeight->setText(QStringLiteral("abc"));
    form.BitBtnCancel()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalCancel);
  int32_t value = 0;
  EXPECT_FALSE(neet::ConfigGetNum(store, TFormRasterizeOption::kSection, "Width", value));
  EXPECT_FALSE(neet::ConfigGetNum(store, TFormRasterizeOption::kSection, "Height", value));
  int w = 0, h = 0;
  EXPECT_FALSE(form.FitSize(w, h));

  // Both numbers: both written, whatever button closes.
  platform::ModalDialog::SetModalAnswer([&form](platform::ModalDialog&) {
    form.EditWidth->setText(QStringLiteral("0"));
    form.EditHeight->setText(QStringLiteral("40000"));
    form.BitBtnCancel()->click();
    return 0;
  });
  form.ShowModal();
  platform::ModalDialog::SetModalAnswer({});
  ASSERT_TRUE(neet::ConfigGetNum(store, TFormRasterizeOption::kSection, "Width", value));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(neet::ConfigGetNum(store, TFormRasterizeOption::kSection, "Height", value));
  EXPECT_EQ(value, 40000);
  // The fit size is clamped into the canvas range.
  ASSERT_TRUE(form.FitSize(w, h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 32760);

  TFormRasterizeOption again;
  again.FormCreate(&store);
  EXPECT_EQ(again.EditHeight->text(), QStringLiteral("40000"));

  // A width of more digits than an int holds is still a width to fit into.
  form.EditWidth->setText(QStringLiteral("99999999999"));
  form.EditHeight->setText(QStringLiteral("500"));
  ASSERT_TRUE(form.FitSize(w, h));
  EXPECT_EQ(w, 32760);
  EXPECT_EQ(h, 500);
}

TEST_F(OptionDialogs, RasterizeWidthTakesDigitsOnly) {
  TFormRasterizeOption form;
  form.FormCreate(&store);
  form.CheckBoxResize->setChecked(true);
  form.EditWidth->clear();
  form.EditWidth->setFocus();
  QTest::keyClicks(form.EditWidth, QStringLiteral("1a2-3"));
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("123"));
}

}  // namespace
