// Printing a document without a printer: the picture's place, the pieces
// sent and skipped, and the ends of a job.
#include "app/shell/print_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image32.h"
#include "engine/image/span_fill.h"

namespace {

using print_job::Page;
using print_job::Plan;
using print_job::PlanPrint;
using print_job::Result;

struct Piece {
  int x, y, w, h;
  bool white;
};

class CountingSink : public print_job::Sink {
 public:
  bool Begin() override {
    ++begun;
    return beginOk;
  }
  void Draw(int x, int y, const neet::CImage32& image) override {
    pieces.push_back({x, y, image.Width(), image.Height(), print_job::AllWhite(image)});
    last = image;
  }
  bool End() override {
    ++ended;
    return endOk;
  }
  void Abort() override { ++aborted; }

  bool beginOk = true, endOk = true;
  int begun = 0, ended = 0, aborted = 0;
  std::vector<Piece> pieces;
  neet::CImage32 last;
};

const Page kA4At600{600, 600, 4760, 6812};

TEST(PrintJobTest, PlacesAndPieces) {
  Plan plan = PlanPrint(kA4At600, 3000, 4000, 600, 1);
  EXPECT_TRUE(plan.slices);
  EXPECT_EQ(plan.x, 880);
  EXPECT_EQ(plan.y, 1406);
  EXPECT_EQ(plan.pieces, 16);
  EXPECT_FALSE(plan.empty);
  // Upper left: the printable area's own corner, not the margin again.
  plan = PlanPrint(kA4At600, 3000, 4000, 600, 0);
  EXPECT_EQ(plan.x, 0);
  EXPECT_EQ(plan.y, 0);
  // Another resolution: bands over the printable height.
  plan = PlanPrint(kA4At600, 2480, 3508, 350, 0);
  EXPECT_FALSE(plan.slices);
  EXPECT_DOUBLE_EQ(plan.scaleX, 600.0 / 350);
  EXPECT_DOUBLE_EQ(plan.scaleY, 600.0 / 350);
  EXPECT_EQ(plan.pieces, (6812 + 255) / 256);
  // Different resolutions across and down: a scale each, no slices.
  plan = PlanPrint(Page{600, 1200, 4760, 13624}, 3000, 4000, 600, 1);
  EXPECT_FALSE(plan.slices);
  EXPECT_DOUBLE_EQ(plan.scaleY, 2.0);
  EXPECT_EQ(plan.y, 13624 / 2 - 4000);
  // Nothing printable.
  for (const Page& page : {Page{600, 600, 0, 6812}, Page{600, 600, 4760, -2}, Page{0, 600, 4760, 6812}})
    EXPECT_TRUE(PlanPrint(page, 3000, 4000, 600, 0).empty);
  EXPECT_TRUE(PlanPrint(kA4At600, 3000, 4000, 0, 0).empty);
}

class PrintDocumentJob : public ::testing::Test {
 protected:
  void Make(int w, int h, int dpi) {
    ASSERT_TRUE(document.Initialize(w, h, neet::layerType32));
    document.SetDpi(dpi);
  }
  void Ink(int x, int y, int w, int h) {
    const neet::CFillInfo<neet::TBpp32> black{0, 255, neet::Bpp32(0xff000000u)};
    document.ActiveLayer()->Image32().Fill(&black, x, y, w, h);
    document.ActiveLayer()->OnUpdate();
  }
  neet::CMangaEngine document{nullptr, nullptr};
  CountingSink sink;
};

TEST_F(PrintDocumentJob, SlicesSkipWhite) {
  Make(3000, 512, 600);
  Ink(10, 300, 50, 20);
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 1, nullptr), Result::kPrinted);
  // Slice 1 only: slice 0 and the all-white third slice are not sent.
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_EQ(sink.pieces[0].x, 880);
  EXPECT_EQ(sink.pieces[0].y, 6812 / 2 - 256 + 256);
  EXPECT_EQ(sink.pieces[0].w, 3000);
  EXPECT_EQ(sink.pieces[0].h, 256);
  EXPECT_EQ(sink.last.PixelGet(10, 300 - 256).Value(), 0xff000000u);
  EXPECT_EQ(sink.last.PixelGet(9, 300 - 256).Value(), 0xffffffffu);
  EXPECT_EQ(sink.begun, 1);
  EXPECT_EQ(sink.ended, 1);
}

// A layer moved down past the canvas's bottom edge: the page shows only
// what lies on the canvas, at either scale.
TEST_F(PrintDocumentJob, NothingBelowTheCanvasIsPrinted) {
  Make(600, 300, 600);
  Ink(0, 100, 600, 100);
  document.ActiveLayer()->SetOffset(0, 150);  // ink on rows 250 .. 349
  for (const int dpi : {600, 350}) {
    SCOPED_TRACE(dpi);
    sink.pieces.clear();
    document.SetDpi(dpi);
    ASSERT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kPrinted);
    ASSERT_FALSE(sink.pieces.empty());
    const Piece& last = sink.pieces.back();
    const int bottom = int(300 * 600.0 / dpi);  // the canvas's last row + 1 on the page
    ASSERT_GT(last.y + last.h, bottom);
    EXPECT_EQ(sink.last.PixelGet(5, bottom - 2 - last.y).Value(), 0xff000000u);
    // (The row the stretched edge falls in may be either.)
    for (int y = bottom + 1 - last.y; y < last.h; y += 7)
      ASSERT_EQ(sink.last.PixelGet(5, y).Value(), 0xffffffffu) << "row " << last.y + y;
  }
}

TEST_F(PrintDocumentJob, WhiteDocumentIsOneEmptyJob) {
  Make(600, 800, 600);
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kPrinted);
  EXPECT_TRUE(sink.pieces.empty());
  EXPECT_EQ(sink.ended, 1);
}

TEST_F(PrintDocumentJob, BandsCarryTheStretchedPicture) {
  Make(350, 700, 350);
  Ink(0, 0, 35, 35);  // 0.1 inch: 60 device pixels
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_EQ(sink.pieces[0].x, 0);
  EXPECT_EQ(sink.pieces[0].y, 0);
  EXPECT_EQ(sink.pieces[0].w, 4760);
  EXPECT_EQ(sink.pieces[0].h, 256);
  EXPECT_EQ(sink.last.PixelGet(59, 59).Value(), 0xff000000u);
  EXPECT_EQ(sink.last.PixelGet(61, 61).Value(), 0xffffffffu);

  // Centred: the top-left ink crosses two bands, the bottom-right ink lands
  // in the picture's last band at its scaled place.
  sink.pieces.clear();
  Ink(315, 665, 35, 35);
  const Plan plan = PlanPrint(kA4At600, 350, 700, 350, 1);
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 1, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 3u);
  EXPECT_EQ(sink.pieces[0].y, plan.y / 256 * 256);
  const int bottom = plan.y + 1200 - 1;
  EXPECT_EQ(sink.pieces[2].y, bottom / 256 * 256);
  EXPECT_EQ(sink.last.PixelGet(plan.x + 599, bottom % 256).Value(), 0xff000000u);
  EXPECT_EQ(sink.last.PixelGet(plan.x + 541, bottom % 256).Value(), 0xff000000u);
  EXPECT_EQ(sink.last.PixelGet(plan.x + 530, bottom % 256).Value(), 0xffffffffu);
  EXPECT_EQ(sink.last.PixelGet(plan.x + 600, bottom % 256).Value(), 0xffffffffu);
}

TEST_F(PrintDocumentJob, LastBandStopsAtThePrintableEdge) {
  Make(350, 3000, 350);
  Ink(0, 0, 350, 3000);
  const Page page{600, 600, 700, 300};
  EXPECT_EQ(print_job::Print(sink, document, page, 0, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 2u);
  EXPECT_EQ(sink.pieces[1].y, 256);
  EXPECT_EQ(sink.pieces[1].h, 300 - 256);
}

TEST_F(PrintDocumentJob, FailuresEndTheJobHonestly) {
  Make(350, 700, 350);
  Ink(0, 0, 35, 35);
  sink.beginOk = false;
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kNotStarted);
  EXPECT_TRUE(sink.pieces.empty());
  sink.beginOk = true;
  sink.endOk = false;
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kEndFailed);
  sink.endOk = true;
  // Another edit holds the document: neither path flattens it, and the job
  // is given up rather than printed blank or half edited; it is not even
  // begun, as a printer to a file would write a blank page over the file.
  sink.pieces.clear();
  const int begunBefore = sink.begun;
  {
    neet::CEventLockScope edit;
    ASSERT_TRUE(edit.Held());
    EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kAborted);
    document.SetDpi(600);
    EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kAborted);
    document.SetDpi(350);
  }
  EXPECT_EQ(sink.begun, begunBefore);
  EXPECT_TRUE(sink.pieces.empty());
  // Nothing printable: not even begun.
  const int begun = sink.begun;
  EXPECT_EQ(print_job::Print(sink, document, Page{600, 600, 0, 0}, 0, nullptr), Result::kNotStarted);
  EXPECT_EQ(sink.begun, begun);
}

}  // namespace
