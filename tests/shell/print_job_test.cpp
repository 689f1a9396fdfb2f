// Printing a document without a printer: the picture's place, the pieces
// sent and skipped, and the ends of a job.
#include "app/shell/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_kind.h"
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

// A4 at 600 dpi: printable area, margins, paper.
const Page kA4At600{600, 600, 4760, 6812, 100, 102, 4960, 7016};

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
  // Another resolution: bands over the whole paper.
  plan = PlanPrint(kA4At600, 2480, 3508, 350, 0);
  EXPECT_FALSE(plan.slices);
  EXPECT_DOUBLE_EQ(plan.scaleX, 600.0 / 350);
  EXPECT_DOUBLE_EQ(plan.scaleY, 600.0 / 350);
  EXPECT_EQ(plan.pieces, (7016 + 255) / 256);
  EXPECT_EQ(plan.bandX, -100);
  EXPECT_EQ(plan.bandY, -102);
  EXPECT_EQ(plan.bandWidth, 4960);
  // Different resolutions across and down: a scale each, no slices.
  plan = PlanPrint(Page{600, 1200, 4760, 13624}, 3000, 4000, 600, 1);
  EXPECT_FALSE(plan.slices);
  EXPECT_DOUBLE_EQ(plan.scaleY, 2.0);
  EXPECT_EQ(plan.y, 13624 / 2 - 4000);
  // Nothing printable.
  for (const Page& page : {Page{600, 600, 0, 6812, 0, 0, 4960, 7016}, Page{600, 600, 4760, -2, 0, 0, 4960, 7016},
                           Page{0, 600, 4760, 6812, 0, 0, 4960, 7016}, Page{600, 600, 4760, 6812}})
    EXPECT_TRUE(PlanPrint(page, 3000, 4000, 600, 0).empty);
  EXPECT_TRUE(PlanPrint(kA4At600, 3000, 4000, 0, 0).empty);
}

class PrintDocumentJob : public ::testing::Test {
 protected:
  void Make(int w, int h, int dpi) {
    ASSERT_TRUE(document.Initialize(w, h, neet::layerType32));
    document.SetDpi(dpi);
  }
  void Ink(int x, int y, int w, int h, uint32_t colour = 0xff000000u) {
    const neet::CFillInfo<neet::TBpp32> ink{0, 255, neet::Bpp32(colour)};
    document.ActiveLayer()->Image32().Fill(&ink, x, y, w, h);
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
    EXPECT_EQ(sink.last.PixelGet(5 - last.x, bottom - 2 - last.y).Value(), 0xff000000u);
    // (The row the stretched edge falls in may be either.)
    for (int y = bottom + 1 - last.y; y < last.h; y += 7)
      ASSERT_EQ(sink.last.PixelGet(5 - last.x, y).Value(), 0xffffffffu) << "row " << last.y + y;
  }
}

// The bottom layer blends with the paper: printed at the printer's own
// resolution or scaled, its pixels come out the same (a mode that turns
// white paper white prints nothing either way).
TEST_F(PrintDocumentJob, BlendingBottomLayerPrintsAlikeAtEitherScale) {
  Make(300, 200, 600);
  Ink(10, 10, 20, 20, 0xff4080c0u);
  Ink(40, 10, 20, 20, 0x80c04020u);
  // The printed colours at document pixels (15, 15) and (45, 15); the paper
  // where no piece was sent.
  auto printed = [&](int dpi) {
    document.SetDpi(dpi);
    sink.pieces.clear();
    EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kPrinted);
    EXPECT_LE(sink.pieces.size(), 1u);
    const int scale = 600 / dpi;
    std::vector<uint32_t> colours;
    for (const int x : {15, 45})
      colours.push_back(sink.pieces.empty() ? 0xffffffffu
                                            : sink.last.PixelGet(scale * x - sink.pieces[0].x, scale * 15 - sink.pieces[0].y)
                                                  .Value());
    return colours;
  };
  const neet::TLayerMode modes[] = {neet::layerModeNormal, neet::layerModeMul,   neet::layerModeAdd,
                                    neet::layerModeInverse, neet::layerModeOverlay, neet::layerModeScreen,
                                    neet::layerModeLight,  neet::layerModeDark,  neet::layerModeDiff,
                                    neet::layerModeDodge,  neet::layerModeBurn};
  for (const neet::TLayerMode mode : modes) {
    SCOPED_TRACE(int(mode));
    document.ActiveLayer()->SetMode(mode);
    // Half the resolution: each document pixel covers 2 × 2 device pixels.
    EXPECT_EQ(printed(300), printed(600));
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
  // The last piece's pixel at a place on the page (device pixels from the
  // printable area's corner).
  auto at = [&](int x, int y) { return sink.last.PixelGet(x - sink.pieces.back().x, y - sink.pieces.back().y).Value(); };
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 0, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_EQ(sink.pieces[0].x, -100);
  EXPECT_EQ(sink.pieces[0].y, -102);
  EXPECT_EQ(sink.pieces[0].w, 4960);
  EXPECT_EQ(sink.pieces[0].h, 256);
  EXPECT_EQ(at(0, 0), 0xff000000u);
  EXPECT_EQ(at(59, 59), 0xff000000u);
  EXPECT_EQ(at(61, 61), 0xffffffffu);
  EXPECT_EQ(at(-1, 0), 0xffffffffu);

  // Centred: the top-left ink crosses two bands, the bottom-right ink lands
  // in the picture's last band at its scaled place.
  sink.pieces.clear();
  Ink(315, 665, 35, 35);
  const Plan plan = PlanPrint(kA4At600, 350, 700, 350, 1);
  EXPECT_EQ(print_job::Print(sink, document, kA4At600, 1, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 3u);
  auto bandTop = [](int y) { return (y + 102) / 256 * 256 - 102; };
  EXPECT_EQ(sink.pieces[0].y, bandTop(plan.y));
  const int bottom = plan.y + 1200 - 1;
  EXPECT_EQ(sink.pieces[2].y, bandTop(bottom));
  EXPECT_EQ(at(plan.x + 599, bottom), 0xff000000u);
  EXPECT_EQ(at(plan.x + 541, bottom), 0xff000000u);
  EXPECT_EQ(at(plan.x + 530, bottom), 0xffffffffu);
  EXPECT_EQ(at(plan.x + 600, bottom), 0xffffffffu);
}

TEST_F(PrintDocumentJob, LastBandStopsAtThePapersEdge) {
  Make(350, 3000, 350);
  Ink(0, 0, 350, 3000);
  const Page page{600, 600, 660, 260, 20, 20, 700, 300};
  EXPECT_EQ(print_job::Print(sink, document, page, 0, nullptr), Result::kPrinted);
  ASSERT_EQ(sink.pieces.size(), 2u);
  EXPECT_EQ(sink.pieces[1].y, 256 - 20);
  EXPECT_EQ(sink.pieces[1].h, 300 - 256);
}

// A picture larger than the paper prints to every edge of it, margins
// included (as the preview shows it and the printer's own resolution prints
// it), whatever the resolution and however unlike the margins are.
TEST_F(PrintDocumentJob, PictureLargerThanThePaperCoversItWhole) {
  struct Case {
    int printerDpi, documentDpi, left, top, right, bottom;
  } cases[] = {{600, 600, 50, 50, 50, 50},   {600, 350, 50, 50, 50, 50},  {1200, 350, 100, 80, 40, 160},
               {1200, 72, 240, 240, 240, 240}, {2400, 600, 200, 300, 100, 100}, {300, 1200, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printerDpi << " dpi, document " << c.documentDpi);
    // A 2 × 3 inch paper under a 2.5 × 3.5 inch document, centred.
    const int paperW = 2 * c.printerDpi, paperH = 3 * c.printerDpi;
    const Page page{c.printerDpi, c.printerDpi, paperW - c.left - c.right, paperH - c.top - c.bottom,
                    c.left,       c.top,        paperW,
                    paperH};
    Make(c.documentDpi * 5 / 2, c.documentDpi * 7 / 2, c.documentDpi);
    Ink(0, 0, document.Width(), document.Height());
    // Marks the paper where the pieces put ink.
    class PaperSink : public CountingSink {
     public:
      PaperSink(int w, int h, int left, int top) : w_(w), h_(h), left_(left), top_(top), ink_(size_t(w) * h) {}
      void Draw(int x, int y, const neet::CImage32& image) override {
        for (int j = 0; j < image.Height(); ++j)
          for (int i = 0; i < image.Width(); ++i) {
            const int px = left_ + x + i, py = top_ + y + j;
            if (px >= 0 && py >= 0 && px < w_ && py < h_ && image.PixelGet(i, j).Value() != 0xffffffffu)
              ink_[size_t(py) * w_ + px] = 1;
          }
      }
      size_t Bare() const { return size_t(std::count(ink_.begin(), ink_.end(), 0)); }

     private:
      int w_, h_, left_, top_;
      std::vector<uint8_t> ink_;
    } paper(paperW, paperH, c.left, c.top);
    ASSERT_EQ(print_job::Print(paper, document, page, 1, nullptr), Result::kPrinted);
    EXPECT_EQ(paper.Bare(), 0u);
  }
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
