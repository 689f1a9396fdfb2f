#include "platform/qt/color_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <functional>

#include "tests/support/private_qt_settings.h"

namespace {

// Runs answer on the chooser once it is open.
void WhenOpen(std::function<void(QColorDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) answer(*dialog);
  });
}

TEST(ColorDialog, ColoursRoundTripAndCustomColoursLastTheRun) {
  testing_support::PrivateQtSettings settings;
  // The first chooser of the run: red (0x0000FF) in, all custom colours black.
  unsigned long colour = 0xAB0000FF;
  QColor shown;
  bool allBlack = true;
  WhenOpen([&](QColorDialog& dialog) {
    shown = dialog.currentColor();
    for (int i = 0; i < 16; ++i) allBlack = allBlack && QColorDialog::customColor(i) == QColor(Qt::black);
    QColorDialog::setCustomColor(3, QColor(10, 20, 30));  // the user keeps a colour
    dialog.setCurrentColor(QColor(1, 2, 3));
    dialog.accept();
  });
  EXPECT_TRUE(neet::ColorDialog(nullptr, 0x102, &colour));
  EXPECT_EQ(shown, QColor(255, 0, 0));
  EXPECT_TRUE(allBlack);
  EXPECT_EQ(colour, 0x030201ul);

  // Cancel keeps the colour; Qt's own table changed in between is not what
  // the next chooser shows.
  QColorDialog::setCustomColor(3, QColor(Qt::white));
  QColor kept;
  WhenOpen([&](QColorDialog& dialog) {
    kept = QColorDialog::customColor(3);
    dialog.setCurrentColor(QColor(9, 9, 9));
    dialog.reject();
  });
  EXPECT_FALSE(neet::ColorDialog(nullptr, 0x102, &colour));
  EXPECT_EQ(colour, 0x030201ul);
  EXPECT_EQ(kept, QColor(10, 20, 30));
  EXPECT_FALSE(neet::ColorDialog(nullptr, 0x102, nullptr));
}

}  // namespace
