// The screen report's clipped captions: a text cut by its own control, and
// in a shown window one that runs past the group or window around it (a
// check box grown to its text past a fixed-size dialog's group box went
// unreported).
#include "app/shell/screen_probe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace {

bool ReportsClipped(const QString& report, const QString& control) {
  for (const QString& line : report.split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("clipped\tProbedWindow\t") + control + QLatin1Char('\t'))) return true;
  return false;
}

TEST(ScreenProbeClipped, TextsCutByTheirControlOrByTheGroupAroundThem) {
  QWidget window;
  window.setObjectName(QStringLiteral("ProbedWindow"));
  window.resize(400, 200);
  auto* group = new QGroupBox(&window);
  group->setGeometry(0, 0, 120, 100);
  const QString text = QStringLiteral("A caption much wider than its group");
  auto* past = new QCheckBox(text, group);
  past->setObjectName(QStringLiteral("PastTheGroup"));
  past->setGeometry(10, 20, past->sizeHint().width(), 20);
  auto* narrow = new QLabel(text, &window);
  narrow->setObjectName(QStringLiteral("TooNarrow"));
  narrow->setGeometry(130, 20, 40, 20);
  auto* whole = new QCheckBox(QStringLiteral("OK"), group);
  whole->setObjectName(QStringLiteral("Whole"));
  whole->setGeometry(10, 50, whole->sizeHint().width(), 20);

  // Not shown yet: only the control's own width counts.
  QString report = ScreenProbe::Report();
  EXPECT_TRUE(ReportsClipped(report, QStringLiteral("TooNarrow")));
  EXPECT_FALSE(ReportsClipped(report, QStringLiteral("PastTheGroup")));

  window.show();
  QApplication::processEvents();
  report = ScreenProbe::Report();
  EXPECT_TRUE(ReportsClipped(report, QStringLiteral("TooNarrow")));
  EXPECT_TRUE(ReportsClipped(report, QStringLiteral("PastTheGroup")));
  EXPECT_FALSE(ReportsClipped(report, QStringLiteral("Whole")));

  // A tool window the window owns lies wherever it was put: its captions are
  // measured against its own edges, not the owner's.
  auto* tool = new QWidget(&window, Qt::Tool);
  tool->setGeometry(window.geometry().right() + 200, window.geometry().top(), 200, 60);
  auto* owned = new QLabel(QStringLiteral("Owned"), tool);
  owned->setObjectName(QStringLiteral("OwnedCaption"));
  owned->setGeometry(10, 10, owned->sizeHint().width() + 10, 20);
  tool->show();
  QApplication::processEvents();
  EXPECT_FALSE(ReportsClipped(ScreenProbe::Report(), QStringLiteral("OwnedCaption")));
}

}  // namespace
