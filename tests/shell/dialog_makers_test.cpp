// The dialogs made on first use: start-up, the first activation's
// translation and saving the settings at close make none of them; one made later has its texts in the interface language.
#include "app/shell/dialog_makers.h"

#include "app/objects/form_object3d.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/form_psd_option.h"

#include <gtest/gtest.h>

#include "app/registry/window_registry.h"
#include "tests/shell/main_window_fixture.h"

namespace {

class DialogMakersTest : public MainWindowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DialogMakersTest, OnlyUseMakesADialogInTheInterfaceLanguage) {
  const QString newTitle[] = {QStringLiteral("新規作成"), QStringLiteral("New Document"), QStringLiteral("新建图像")};
  const QString gaussTitle[] = {QStringLiteral("ガウスぼかし"), QStringLiteral("Gaussian Blur"),
                                QStringLiteral("高斯模糊")};
  // A page's own number shift, from the project window's page menu.
  const QString adjustTitle[] = {QStringLiteral("ノンブル位置の調整 (ページ補正)"),
                                 QStringLiteral("Nombre Adjustment (Page)"), QStringLiteral("页码位置调整(页面)")};
  const QString adjustInside[] = {QStringLiteral("mm 内側に調整して配置"), QStringLiteral("mm locate inside"),
                                  QStringLiteral("mm 缩进到内侧")};
  // Set after the main window read its settings, which choose a language.
  neet::LanguageScope language(GetParam());
  {
    DialogMakers makers(form);
    EXPECT_TRUE(FormNew && FormPSDOption && FormObject3D && FormFilterGauss);

    form.FormActivate();
    form.FormClose();
    EXPECT_EQ(FormNew.Made(), nullptr);
    EXPECT_EQ(FormPSDOption.Made(), nullptr);
    EXPECT_EQ(FormObject3D.Made(), nullptr);
    EXPECT_EQ(FormFilterGauss.Made(), nullptr);

    ASSERT_NE(FormNew.get(), nullptr);
    EXPECT_EQ(FormNew->windowTitle(), newTitle[GetParam()]);
    EXPECT_EQ(FormNew->parentWidget(), &form);
    EXPECT_EQ(FormFilterGauss->windowTitle(), gaussTitle[GetParam()]);
    ASSERT_NE(FormNombreAdjust.get(), nullptr);
    EXPECT_EQ(FormNombreAdjust->windowTitle(), adjustTitle[GetParam()]);
    EXPECT_EQ(FormNombreAdjust->LabelInside->text(), adjustInside[GetParam()]);
    EXPECT_EQ(FormNew.get(), FormNew.get()) << "kept for the run";
  }
  EXPECT_FALSE(FormNew) << "gone with the makers";
  EXPECT_FALSE(FormFilterGauss);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogMakersTest, ::testing::Values(0, 1, 2));

}  // namespace
