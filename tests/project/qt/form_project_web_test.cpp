// The web export dialog: sizes capped and mirrored as typed, JPEG locking
// the depth, the project's preparation and what the settings keep.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/project/qt/form_project_web.h"
#include "engine/base/config_file.h"
#include "platform/qt/up_down.h"
#include "tests/project/qt/dialog_driving.h"

namespace {

using testing_support::Choose;
using testing_support::TypeInto;

class FormProjectWebTest : public ::testing::Test {
 protected:
  FormProjectWebTest() { form.FormCreate(store); }
  neet::CConfigFile store;
  TFormProjectWeb form;
};

TEST_F(FormProjectWebTest, SizesAreCappedAndMirroredWhileEqual) {
  ASSERT_TRUE(form.CheckBoxAspect->isChecked());
  TypeInto(form.ComboBoxWidth, QStringLiteral("6000"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("5000"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("5000"));
  // Unequal: each side on its own.
  form.CheckBoxAspect->setChecked(false);
  TypeInto(form.ComboBoxHeight, QStringLiteral("700"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("5000"));
  Choose(form.ComboBoxWidth, 1);
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("800"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("700"));
  // Ticking copies the width into the height.
  form.CheckBoxAspect->setChecked(true);
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("800"));
  // Letters are left alone and stop the export.
  TypeInto(form.ComboBoxHeight, QStringLiteral("ab"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("800"));
  int w = 0, h = 0;
  EXPECT_FALSE(form.MaxSize(w, h));
  TypeInto(form.ComboBoxHeight, QStringLiteral("0"));
  ASSERT_TRUE(form.MaxSize(w, h));
  EXPECT_EQ(w, 1);  // mirrored 0, raised to 1
  EXPECT_EQ(h, 1);
}

// A number too long for an int, pasted or typed with a minus sign (which
// nothing caps), asks for the limit like any other number past it; it does
// not turn OK into no export at all.
TEST_F(FormProjectWebTest, SizesPastTheNumberRangeAreCappedToo) {
  form.ComboBoxWidth->lineEdit()->selectAll();
  form.ComboBoxWidth->lineEdit()->insert(QStringLiteral("99999999999"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("5000"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("5000"));
  form.CheckBoxAspect->setChecked(false);
  TypeInto(form.ComboBoxHeight, QStringLiteral("-99999999999"));
  int w = 0, h = 0;
  ASSERT_TRUE(form.MaxSize(w, h));
  EXPECT_EQ(w, 5000);
  EXPECT_EQ(h, 1);
}

TEST_F(FormProjectWebTest, JpegIsAlwaysColourAndTheProjectPreparesTheRest) {
  form.PrepareForProject(5, 3, false);
  EXPECT_FALSE(form.CheckBoxNombre->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_EQ(form.UpDownBegin->Min(), 5);
  EXPECT_EQ(form.UpDownTo->Max(), 7);
  EXPECT_EQ(form.EditBegin->text(), QStringLiteral("5"));
  EXPECT_EQ(form.EditTo->text(), QStringLiteral("7"));
  Choose(form.ComboBoxFormat, 1);
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
  EXPECT_FALSE(form.ComboBoxBpp->isEnabled());
  Choose(form.ComboBoxFormat, 0);
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
  form.PrepareForProject(1, 10, true);
  EXPECT_TRUE(form.CheckBoxNombre->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);
}

TEST_F(FormProjectWebTest, SettingsKeepSizesOnlyWhenBothAreNumbers) {
  TypeInto(form.ComboBoxWidth, QStringLiteral("1000"));
  form.CheckBoxAspect->setChecked(false);
  TypeInto(form.ComboBoxHeight, QStringLiteral("1500"));
  form.SaveConfig(store);
  TypeInto(form.ComboBoxWidth, QStringLiteral("x"));
  form.CheckBoxAspect->setChecked(true);
  form.SaveConfig(store);
  int32_t value = 0;
  ASSERT_TRUE(neet::ConfigGetNum(store, TFormProjectWeb::kSection, "ExportWidth", value));
  EXPECT_EQ(value, 1000);
  bool square = false;
  ASSERT_TRUE(neet::ConfigGetBool(store, TFormProjectWeb::kSection, "ExportSquare", square));
  EXPECT_TRUE(square);

  neet::ConfigSetBool(store, TFormProjectWeb::kSection, "ExportSquare", false);
  TFormProjectWeb again;
  again.FormCreate(store);
  EXPECT_EQ(again.ComboBoxWidth->currentText(), QStringLiteral("1000"));
  EXPECT_EQ(again.ComboBoxHeight->currentText(), QStringLiteral("1500"));
  EXPECT_FALSE(again.CheckBoxAspect->isChecked());
  EXPECT_EQ(again.ComboBoxBpp->count(), 2);
}

}  // namespace
