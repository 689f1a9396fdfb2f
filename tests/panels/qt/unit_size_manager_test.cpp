#include "engine/panels/qt/unit_size_manager.h"

#include "engine/panels/unit_size.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace neet {
namespace {

struct UnitSizeManagerTest : ::testing::Test {
  UnitSizeManagerTest() {
    for (QComboBox* combo : {&widthUnit, &heightUnit}) combo->addItems({"pixel", "cm", "inch", "%"});
    manager.Init(&width, &widthUnit, &height, &heightUnit);
  }
  // The user picks a unit in the width combo.
  void PickWidthUnit(int unit, int dpi) {
    widthUnit.setCurrentIndex(unit);
    manager.OnSelectUnitX(dpi);
  }
  void TypeWidth(const char* text, int dpi) {
    width.setText(text);
    manager.OnWidthKeyUp(dpi);
  }
  QLineEdit width, height;
  QComboBox widthUnit, heightUnit;
  CUnitSizeManager manager;
};

TEST_F(UnitSizeManagerTest, PercentOfTheSizeSetAndBackToPixels) {
  manager.SetX(0, 800, 350);
  EXPECT_EQ(width.text(), "800");
  PickWidthUnit(3, 350);
  EXPECT_EQ(width.text(), "100");
  TypeWidth(" 25 ", 350);  // blanks pasted around the number
  EXPECT_DOUBLE_EQ(manager.widthPixels, 200);
  TypeWidth("50", 350);
  EXPECT_DOUBLE_EQ(manager.widthPixels, 400);
  PickWidthUnit(0, 350);
  EXPECT_EQ(width.text(), "400");
  EXPECT_EQ(manager.widthUnit, 0);
}

TEST_F(UnitSizeManagerTest, RoundedWhenSetTruncatedWhenTheUnitSwitches) {
  manager.SetUnitX(2, 72);
  manager.SetX(99.6, 72);
  PickWidthUnit(0, 72);
  EXPECT_EQ(width.text(), "99");
  manager.SetX(99.6, 72);
  EXPECT_EQ(width.text(), "100");
  EXPECT_DOUBLE_EQ(manager.widthPixels, 99.6);
  // The same unit picked again changes nothing.
  width.setText("typed");
  manager.OnSelectUnitX(72);
  EXPECT_EQ(width.text(), "typed");
}

TEST_F(UnitSizeManagerTest, TextsThatAreNoSizeChangeNothing) {
  manager.SetX(0, 640, 72);
  for (const char* text : {"1e12", "inf", "nan", "abc", "", "12px"}) {
    TypeWidth(text, 72);
    EXPECT_DOUBLE_EQ(manager.widthPixels, 640) << text;
    EXPECT_EQ(width.text(), text);
  }
  // UpdateDpi reads both edits first: a bad height keeps the width too.
  manager.SetUnitX(2, 72);
  width.setText("10");
  height.setText("x");
  manager.UpdateDpi(300);
  EXPECT_DOUBLE_EQ(manager.widthPixels, 640);
}

TEST_F(UnitSizeManagerTest, ResolutionChangesKeepPixelsOrTypedInches) {
  manager.Set(2, 1, 10, 2.54, 100);  // 10 inch, 2.54 cm at 100 dpi
  EXPECT_DOUBLE_EQ(manager.widthPixels, 1000);
  EXPECT_DOUBLE_EQ(manager.heightPixels, 100);
  EXPECT_EQ(widthUnit.currentIndex(), 2);
  EXPECT_EQ(heightUnit.currentIndex(), 1);
  manager.SetDpi(200);
  EXPECT_EQ(width.text(), "5");
  EXPECT_EQ(height.text(), "1.27");
  EXPECT_DOUBLE_EQ(manager.widthPixels, 1000);

  width.setText("10");
  manager.UpdateDpi(72);
  EXPECT_DOUBLE_EQ(manager.widthPixels, 720);
  EXPECT_EQ(width.text(), "10");
  EXPECT_DOUBLE_EQ(manager.heightPixels, 1.27 * 72 / 2.54);
}

// A size shown in cm or inch is a rounded text. A key that changes no text
// (Tab into the edit, an arrow, Shift) and a resolution picked again must
// keep the size behind it, not take the rounded text: 4093 px at 600 dpi
// shows 17.33 cm, which is 4093.7 px.
TEST_F(UnitSizeManagerTest, ShownTextsKeepTheSizeBehindThem) {
  struct Case {
    int unit, dpi;
    double pixels;
  } cases[] = {{1, 600, 4093}, {2, 350, 2894}, {1, 350, 1000}, {0, 72, 99.6}, {3, 72, 333}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " px in unit " << c.unit << " at " << c.dpi);
    manager.SetX(0, 1000, c.dpi);  // the percent reference
    manager.SetUnitX(c.unit, c.dpi);
    manager.SetX(c.pixels, c.dpi);
    const QString shown = width.text();
    manager.OnWidthKeyUp(c.dpi);
    EXPECT_DOUBLE_EQ(manager.widthPixels, c.pixels);
    manager.UpdateDpi(c.dpi);
    EXPECT_DOUBLE_EQ(manager.widthPixels, c.pixels);
    EXPECT_EQ(width.text(), shown);
    // Through another resolution and back, as typing "600" goes by "60".
    manager.UpdateDpi(c.dpi / 10);
    manager.UpdateDpi(c.dpi);
    EXPECT_NEAR(manager.widthPixels, c.pixels, 1e-9);
    EXPECT_EQ(width.text(), shown);
    // A key with another document's resolution: a cm or inch text is a length.
    manager.OnWidthKeyUp(c.dpi * 2);
    EXPECT_NEAR(manager.widthPixels, c.unit == 1 || c.unit == 2 ? 2 * c.pixels : c.pixels, 1e-9);
    // Another text is typed, and taken as it stands.
    TypeWidth("7", c.dpi);
    EXPECT_DOUBLE_EQ(manager.widthPixels, UnitToPixels(7, c.dpi, c.unit, manager.widthReference));
  }
}

TEST(UnitSizeManager, OneAxisOwnersSurviveEveryOperation) {
  QLineEdit width;
  QComboBox unit;
  unit.addItems({"pixel", "cm", "inch"});
  CUnitSizeManager manager;
  manager.Init(&width, &unit, nullptr, nullptr);
  manager.SetX(1, 2.54, 300);
  manager.SetDpi(150);
  manager.UpdateDpi(600);
  manager.SetY(40.0, 72);
  manager.SetY(1, 3.0, 72);
  manager.SetUnitY(2, 72);
  manager.OnSelectUnitY(72);
  manager.OnHeightKeyUp(72);
  EXPECT_EQ(width.text(), "5.08");  // 300 px at 150 dpi, kept as 5.08 cm at 600
  EXPECT_DOUBLE_EQ(manager.widthPixels, 1200);
  EXPECT_DOUBLE_EQ(manager.heightPixels, 40);
}

}  // namespace
}  // namespace neet
