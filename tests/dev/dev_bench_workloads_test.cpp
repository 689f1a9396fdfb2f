// The benchmark workloads at a small size: the labels, order and format of
// their lines, the system report, the benchmark path and the stroke
// workloads' use of the pen.
#include "app/dev/dev_bench_workloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>

#include "app/dev/manga_mobile.h"
#include "app/dev/memory_probe.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"
#include "tests/support/allocation_probe.h"
#include "tests/view/view_fixture.h"

namespace neet {
namespace {

// Runs the benchmark workloads at a reduced size and checks the text they hand to their output
// callback, since the times themselves differ from run to run. Lines gathers what a workload
// emits, and ExpectTimedLines compares it label by label. The stroke tests draw with the
// process-wide MangaTool(), so their fixture saves that tool beforehand and puts it back
// afterwards.
constexpr int kSmall = 256;

// The callback holds a reference to the local vector, so run must emit all its output before it
// returns.
std::vector<std::string> Lines(const std::function<void(const BenchOutput&)>& run) {
  std::vector<std::string> lines;
  run([&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// Each line is its label followed by a number and " ms"; empty labels stand
// for empty lines.
void ExpectTimedLines(const std::vector<std::string>& lines, const std::vector<std::string>& labels) {
  // The sizes must match before the loop, which indexes labels by the position in lines. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(lines.size(), labels.size());
  static const std::regex number("-?[0-9]+ ms");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (labels[i].empty()) {
      EXPECT_EQ(lines[i], "") << i;
      continue;
    }
    // A line shorter than its label also compares unequal, so the ASSERT returns before substr
    // could be given a start past the end.
    ASSERT_EQ(lines[i].compare(0, labels[i].size(), labels[i]), 0) << lines[i];
    // regex_match needs the whole remainder to fit, so a suffix such as " (no memory)" fails here.
    EXPECT_TRUE(std::regex_match(lines[i].substr(labels[i].size()), number)) << lines[i];
  }
}

TEST(DevBenchWorkloads, LinesCarryTheirLabelsInOrder) {
  struct Case {
    const char* name;
    std::function<void(const BenchOutput&)> run;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"fill 1", [](const BenchOutput& out) { BenchFill(1, kSmall, out); },
       {"Fill Once: ", "Fill Pixels: ", "Fill Serial: "}},
      {"fill 8", [](const BenchOutput& out) { BenchFill(8, kSmall, out); },
       {"Fill Once: ", "Fill Pixels: ", "Fill Serial: "}},
      {"mipmap", [](const BenchOutput& out) { BenchMipmap(kSmall, out); },
       {"Mipmap 32: ", "Mipmap 32 (Bst): ", "Mipmap 8: ", "Mipmap 32 (Part): ", "Mipmap 8 (Part): "}},
      {"circle", [](const BenchOutput& out) { BenchCircle(kSmall, out); },
       {"Circle 32 (AA): ", "Circle 32 (NA): ", "Circle 32 (AB): ", "Circle 32 (AB/MT): ", "AB Tbl: ",
        "Circle 32 (Fast): ", "", "Circle 8: ", "Circle 8 (MT): ", "Circle 8 (Test): ", "Circle 8 (Abo): ",
        "Circle 8 (Test/Abo): ", "Circle 8 (Test Fade): ", "Circle 8 (Fast Abo): ", "Circle 8 (Fast): ", "",
        "Circle 1: ", "Circle 1 (Fast): ", "Circle 1 (MT): "}},
      {"rot", [](const BenchOutput& out) { BenchRot(kSmall, out); }, {"Rot (NA): ", "Rot: ", "Rot MT: "}},
      {"alloc", [](const BenchOutput& out) { BenchAlloc(kSmall, out); },
       {"Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): "}},
      {"line", [](const BenchOutput& out) { BenchLine(kSmall, out); },
       {"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTimedLines(Lines(c.run), c.labels);
  }
  // The formatter is checked directly with fixed values, including a negative time, which is why
  // the pattern above allows a minus sign.
  EXPECT_EQ(BenchLine("Fill Once: ", 1234), "Fill Once: 1234 ms");
  EXPECT_EQ(BenchLine("X: ", -5), "X: -5 ms");
}

// Test images that cannot be made are reported, not timed as if the work
// had been done: a workload whose images are all missing gives one line, a
// timed line whose work could not be done says so after its time.
TEST(DevBenchWorkloads, ImagesThatCannotBeMadeAreReported) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  // Colour tiles of 64 KiB are still had; no plain image of the small size.
  const auto underProbe = [](void (*bench)(int, const BenchOutput&)) {
    // The probe lives inside the callback, so it is gone once the bench returns and the
    // comparisons below allocate without it.
    return Lines([&](const BenchOutput& out) {
      const testing_support::AllocationProbe probe(size_t(64) << 10);
      bench(kSmall, out);
    });
  };
  EXPECT_EQ(underProbe(BenchRot), std::vector<std::string>{"No Memory"});
  EXPECT_EQ(underProbe(BenchLine), std::vector<std::string>{"No Memory"});
  const std::vector<std::string> alloc = underProbe(BenchAlloc);
  ASSERT_EQ(alloc.size(), 4u);
  // These two workloads get their memory under the limit, so their lines must have the plain
  // format without a suffix.
  ExpectTimedLines({alloc[0], alloc[1]}, {"Alloc T: ", "Alloc T (NC): "});
  EXPECT_TRUE(std::regex_match(alloc[2], std::regex("Alloc P \\(Pixel\\): -?[0-9]+ ms \\(no memory\\)"))) << alloc[2];
  EXPECT_TRUE(std::regex_match(alloc[3], std::regex("Alloc P \\(Fill\\): -?[0-9]+ ms \\(no memory\\)"))) << alloc[3];
}

TEST(DevBenchWorkloads, SystemReport) {
  MemoryStatus memory;
  memory.totalPhys = uint64_t(16) << 30;
  memory.availPhys = (uint64_t(3) << 20) + 12345;  // whole megabytes only
  // 2^47 bytes divided by 2^20 gives 2^27 = 134217728 MB, a case that needs 64-bit byte counts.
  memory.totalVirtual = uint64_t(1) << 47;
  memory.availVirtual = 0;
  EXPECT_EQ(Lines([&](const BenchOutput& out) { SystemReport(8, 96, &memory, out); }),
            (std::vector<std::string>{"8 Processor(s)", "96 ppi", "", "TotalPhys: 16384 MB", "AvailPhys: 3 MB",
                                      "TotalVirtual: 134217728 MB", "AvailVirtual: 0 MB"}));
  // A processor count of 0 is reported as 1. A null memory status drops the four memory lines but
  // keeps the blank line before them.
  EXPECT_EQ(Lines([&](const BenchOutput& out) { SystemReport(0, 144, nullptr, out); }),
            (std::vector<std::string>{"1 Processor(s)", "144 ppi", ""}));
}

TEST(DevBenchWorkloads, StrokePathIsThreeQuartersOfACircle) {
  // Starts with a stale point, so a count of 0 has to empty the vector and not merely add nothing.
  std::vector<CVector2<double>> points{{1, 2}};
  SetStroke(points, 0);
  EXPECT_TRUE(points.empty());
  SetStroke(points, 200);
  ASSERT_EQ(points.size(), 200u);
  // Point 0 has angle 0, where the sine is 0 and the cosine 1: x is the centre 1500, y is 1500 +
  // 1200 = 2700.
  EXPECT_DOUBLE_EQ(points[0].x, 1500);
  EXPECT_DOUBLE_EQ(points[0].y, 2700);
  // Point i of n lies at i / n of 270 degrees, so the last of 200 stops one step short of the end,
  // at 268.65 degrees.
  const double a = 199.0 / 200 * 2 * std::numbers::pi * 0.75;
  EXPECT_NEAR(points[199].x, 1500 + 1200 * std::sin(a), 1e-9);
  EXPECT_NEAR(points[199].y, 1500 + 1200 * std::cos(a), 1e-9);
  // A quarter of the way round: the right-hand point.
  EXPECT_NEAR(points[200 / 3].x, 1500 + 1200 * std::sin(double(200 / 3) / 200 * 1.5 * std::numbers::pi), 1e-9);
  // The centre is 0.3 and the radius 0.24 of the size: 500 gives 150 and 120, so the path starts
  // at (150, 150 + 120).
  SetStroke(points, 4, 500);  // a tenth of the size: a tenth of the path
  EXPECT_DOUBLE_EQ(points[0].x, 150);
  EXPECT_DOUBLE_EQ(points[0].y, 270);
}

// The destructor restores the tool even when an ASSERT ends a test early, so a changed tool can't
// leak into the tests that follow.
struct StrokeWorkloads : ::testing::Test {
  StrokeWorkloads() { saved.Copy(&MangaTool()); }
  ~StrokeWorkloads() override { MangaTool().Copy(&saved); }
  CMangaTool saved;
  RecordingDisplay window;
};

TEST_F(StrokeWorkloads, EmptyPathSendsNothing) {
  CMangaMobile mobile;
  mobile.CanvasNew(64, 48, 300);
  mobile.OnResize(64, 48);
  DrawStroke(&window, mobile, {});
  EXPECT_FALSE(mobile.CanUndo());
  // Either outcome counts as untouched: no tile was allocated, or the sampled pixel is still zero.
  EXPECT_TRUE(mobile.engine->ActiveLayer()->Image32().TileCount() == 0 ||
              mobile.engine->ActiveLayer()->Image32().PixelGet(10, 10).Value() == 0);
}

TEST_F(StrokeWorkloads, RunWithThePenAndGiveTheUserToolBack) {
  // Starts from a tool that isn't the pen, so that both the switch to the pen and the return to
  // the bucket can be seen.
  MangaTool().SetFillBucket();
  CMangaMobile mobile;
  const int size = 250;  // a 150 × 150 canvas, a path of radius 60
  std::vector<std::string> lines;
  bool penThroughout = true;
  // Sampled at (75, 135), where the path starts: the centre is 0.3 × 250 = 75, and the radius 60
  // is added to y.
  uint32_t penInk = 0;
  BenchStroke(mobile, &window, size, [&](const std::string& line) {
    lines.push_back(line);
    // The tool has to be looked at from inside the callback, because BenchStroke has already
    // restored it by the time it returns.
    penThroughout = penThroughout && MangaTool().IsBrushBrush();
    // The brush-shape stroke drew the path on the 32-bit canvas.
    if (lines.size() == 1) penInk = mobile.engine->ActiveLayer()->Image32().PixelGet(75, 135).Value();
  });
  ASSERT_EQ(lines.size(), 12u);
  const std::vector<std::string> labels = {
      "Stroke (Pen): ",           "Stroke (Pen/NC): ",           "Stroke (Air): ",
      "UI Stroke (R 500): ",      "",                            "UI Stroke (R 100): ",
      "UI Stroke (R 500 / 50%): ", "",                           "UI Stroke (R 500 / 33%): ",
      "",                         "UI Stroke (1bpp / 33%): ",    "UI Stroke (1bpp / 33% / S): "};
  // An empty label here marks a line of three comma-separated numbers, not a blank line. Those
  // lines are matched in the loop and kept out of the list for ExpectTimedLines, which would
  // demand empty text for them.
  static const std::regex profiler("[0-9]+,[0-9]+,[0-9]+");
  std::vector<std::string> timed, timedLabels;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (labels[i].empty()) {
      EXPECT_TRUE(std::regex_match(lines[i], profiler)) << lines[i];
    } else {
      timed.push_back(lines[i]);
      timedLabels.push_back(labels[i]);
    }
  }
  ExpectTimedLines(timed, timedLabels);
  EXPECT_TRUE(penThroughout);
  EXPECT_TRUE(MangaTool().IsFillBucket());
  EXPECT_EQ(mobile.engine->Width(), 150);
  EXPECT_EQ(penInk, 0xff000000u);
}

}  // namespace
}  // namespace neet
