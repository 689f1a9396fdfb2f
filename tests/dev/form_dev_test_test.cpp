// The test window headless: what each drawing test leaves in the window
// image and on screen, the stroke's caption and tool, and the leak test
// against a fake allocator.
// The engine view headers come before any Qt header.
#include "tests/dev/dev_window_fixture.h"

#include "app/dev/form_dev_test.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <vector>

#include "app/dev/memory_probe.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/private_qt_settings.h"

namespace {

// The grey level (red channel) of the window image at (x, y).
int Grey(const TFormDevTest& form, int x, int y) { return form.WindowImage().PixelGet(x, y).r; }

// What the window shows, as 0xAARRGGBB pixels.
std::vector<uint32_t> Shown(TFormDevTest& form) {
  const int w = form.width(), h = form.height();
  std::vector<uint32_t> pixels(size_t(w) * h);
  form.Display()->Read(reinterpret_cast<uint8_t*>(pixels.data()), w, h);
  return pixels;
}

class BudgetMemory : public neet::ProbeMemory {
 public:
  void* Commit(size_t, uint8_t) override { return reinterpret_cast<void*>(uintptr_t(++blocks) << 4); }
  void Release(void*) override { --blocks; }
  uint64_t Budget() override { return budget; }
  int blocks = 0;
  uint64_t budget = 0;
};

struct FormDevTestTest : ::testing::Test {
  FormDevTestTest() {
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  testing_support::PrivateQtSettings qtSettings;
  dev_testing::ToolKeeper tool;
  TFormDevTest form;
};

TEST_F(FormDevTestTest, SpansAreInkOverTheBackdropAndClipped) {
  ASSERT_EQ(form.WindowImage().Width(), 500);
  ASSERT_EQ(form.WindowImage().Height(), 393);
  QTest::mouseClick(form.ButtonLine, Qt::LeftButton);
  struct Case {
    int x, y, low, high;
  };
  const Case cases[] = {
      {120, 100, 0, 0},      // full ink, the lighter spans over it change nothing
      {250, 300, 0, 0},      // the long span of row 300, clipped at the right
      {60, 10, 100, 140},    // half ink over light grey
      {120, 220, 200, 235},  // an eighth of ink
      {175, 120, 205, 230},  // ink mostly taken back by the value-0 span
      {20, 360, 240, 248},   // backdrop only
  };
  for (const Case& c : cases) {
    EXPECT_GE(Grey(form, c.x, c.y), c.low) << c.x << "," << c.y;
    EXPECT_LE(Grey(form, c.x, c.y), c.high) << c.x << "," << c.y;
  }
  // Shown as drawn.
  EXPECT_EQ(Shown(form)[size_t(100) * form.width() + 120] & 0xffffffu, 0u);
}

TEST_F(FormDevTestTest, SecondCircleOnlyRaisesTheFirst) {
  QTest::mouseClick(form.ButtonCircle, Qt::LeftButton);
  const int first = Grey(form, 100, 100);      // value 128
  const int overlap = Grey(form, 115, 115);    // max(128, 64)
  const int second = Grey(form, 160, 160);     // value 64
  EXPECT_NEAR(first, 248 - 248 * 128 / 255, 3);
  EXPECT_EQ(overlap, first);
  EXPECT_GT(second, first + 40);
  EXPECT_GE(Grey(form, 300, 300), 240);
}

TEST_F(FormDevTestTest, ShortLinesOfFractionalEnds) {
  QTest::mouseClick(form.ButtonLine2, Qt::LeftButton);
  EXPECT_EQ(Grey(form, 11, 101), 0);
  EXPECT_EQ(Grey(form, 12, 151), 0);
  EXPECT_EQ(Grey(form, 200, 200), 255);
  // Drawn twice at half opacity: darker than once, not black.
  const int twice = Grey(form, 12, 251);
  EXPECT_GT(twice, 30);
  EXPECT_LT(twice, 127);
}

TEST_F(FormDevTestTest, StrokeReportsItsTimeAndKeepsTheUsersTool) {
  neet::MangaTool().SetFillBucket();
  form.SetStrokeCanvas(600);  // shown at 0.25: 150 × 150
  QTest::mouseClick(form.ButtonStroke, Qt::LeftButton);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ ms$")).match(form.windowTitle()).hasMatch())
      << form.windowTitle().toStdString();
  EXPECT_TRUE(neet::MangaTool().IsFillBucket());
  // The canvas is shown at a quarter: its white paper fills the view's
  // 150 × 150 client area, the rest of the window is untouched.
  const std::vector<uint32_t> shown = Shown(form);
  EXPECT_EQ(shown[size_t(75) * form.width() + 75] & 0xffffffu, 0xffffffu);
  EXPECT_EQ(shown[size_t(140) * form.width() + 140] & 0xffffffu, 0xffffffu);
  EXPECT_NE(shown[size_t(300) * form.width() + 300] & 0xffffffu, 0xffffffu);
}

TEST_F(FormDevTestTest, LeakTakesUpToTheBudgetAndKeepsIt) {
  BudgetMemory memory;
  memory.budget = 25000000;
  form.SetProbeMemory(&memory);
  QTest::mouseClick(form.ButtonLeakRough, Qt::LeftButton);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("20 MB (limit)"));
  memory.budget = 3500000;
  QTest::mouseClick(form.ButtonLeakPossible, Qt::LeftButton);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("3 MB (limit)"));
  EXPECT_EQ(memory.blocks, 5);
  form.SetProbeMemory(nullptr);  // the held blocks go back
  EXPECT_EQ(memory.blocks, 0);
}

TEST_F(FormDevTestTest, WindowImageFollowsTheClientSize) {
  form.resize(640, 480);
  EXPECT_EQ(form.WindowImage().Width(), 640);
  EXPECT_EQ(form.WindowImage().Height(), 480);
  QTest::mouseClick(form.ButtonLine, Qt::LeftButton);
  EXPECT_EQ(Grey(form, 120, 100), 0);
}

}  // namespace
