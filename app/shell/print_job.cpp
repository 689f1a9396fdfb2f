#include "app/shell/print_job.h"

#include <algorithm>
#include <climits>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/image/image32.h"
#include "engine/image/tile_blit.h"
#include "engine/image/tiled_image.h"

namespace print_job {

namespace {

int ToInt(double v) {
  if (v >= INT_MAX) return INT_MAX;
  if (v <= INT_MIN) return INT_MIN;
  return int(v);
}

void ReportCount(neet::ProgressCallback callback, int count) {
  if (!callback || !neet::ShouldCallback(nullptr)) return;
  neet::CProgressCallbackInfo info;
  info.type = 2;
  info.count = count;
  callback(info);
}

Result Finish(Sink& sink) { return sink.End() ? Result::kPrinted : Result::kEndFailed; }

}  // namespace

Plan PlanPrint(const Page& page, int docWidth, int docHeight, int docDpi, int placement) {
  Plan plan;
  if (page.dpiX < 1 || page.dpiY < 1 || docDpi < 1 || docWidth < 1 || docHeight < 1) return plan;
  // One scale per axis: printers may differ in their two resolutions.
  plan.scaleX = double(page.dpiX) / docDpi;
  plan.scaleY = double(page.dpiY) / docDpi;
  plan.slices = plan.scaleX == 1.0 && plan.scaleY == 1.0;
  if (placement == 1) {
    plan.x = page.printWidth / 2 - ToInt(docWidth * plan.scaleX) / 2;
    plan.y = page.printHeight / 2 - ToInt(docHeight * plan.scaleY) / 2;
  }
  if (page.printWidth < 1 || page.printHeight < 1 || page.pageWidth < 1 || page.pageHeight < 1) return plan;
  plan.bandX = -page.offsetX;
  plan.bandY = -page.offsetY;
  plan.bandWidth = page.pageWidth;
  plan.pieces = plan.slices ? docHeight / kBandRows + 1 : (page.pageHeight + kBandRows - 1) / kBandRows;
  plan.empty = false;
  return plan;
}

bool AllWhite(const neet::CImage32& image) {
  for (int y = 0; y < image.Height(); ++y) {
    const neet::TBpp32* row = image.PixelAddressNC(0, y);
    for (int x = 0; x < image.Width(); ++x)
      if (row[x].Value() != 0xffffffffu) return false;
  }
  return true;
}

Result Print(Sink& sink, neet::CMangaEngine& document, const Page& page, int placement,
             neet::ProgressCallback callback) {
  const Plan plan = PlanPrint(page, document.Width(), document.Height(), document.Dpi(), placement);
  if (plan.empty) return Result::kNotStarted;
  // The job begins only once the picture can be made: a job abandoned
  // after its start still puts out a blank page, which a printer to a file
  // writes over the file chosen.
  neet::CMangaEngineRaster raster(&document);
  neet::CRasterizeOption option;
  // Both paths flatten on the paper's white: a bottom layer that blends
  // (multiply, screen, ...) blends with the paper, the same at any scale,
  // where over transparency it would print as if it had no mode.
  option.background = neet::Bpp32(0xffffffffu);
  if (plan.slices) {
    // Held while the slices are flattened, as the whole-document flatten
    // holds it: another edit at work would be printed half done.
    neet::CEventLockScope lock;
    neet::CImage32 slice;
    if (!lock.Held() || !slice.Resize(document.Width(), kBandRows)) return Result::kAborted;
    if (!sink.Begin()) return Result::kNotStarted;
    // Flattened straight into the slice sent (as the tiled slice variant
    // does, without its copy): white first, then the rows.
    for (int n = 0; int64_t(n) * kBandRows <= document.Height(); ++n) {
      slice.Fill(option.background);
      raster.RasterizeSlice(&slice, &option, n, 0);
      // A layer moved partly off the canvas still holds its pixels below
      // it; the page ends where the canvas does, as in the preview.
      const int canvasRows = document.Height() - n * kBandRows;
      if (canvasRows < kBandRows)
        slice.Fill(0, canvasRows, slice.Width(), kBandRows - canvasRows, option.background);
      if (AllWhite(slice)) continue;
      sink.Draw(plan.x, plan.y + n * kBandRows, slice);
      ReportCount(callback, n + 1);
    }
    return Finish(sink);
  }

  neet::CImageTile32 flat;
  flat.Resize(document.Width(), document.Height());
  // Another edit holding the document refuses the flatten: blank pages
  // would be printed.
  if (flat.Width() != document.Width() || !raster.Rasterize(&flat, &option, 0, document.Height(), callback))
    return Result::kAborted;
  neet::CImage32 band;
  if (!band.Resize(plan.bandWidth, std::min(kBandRows, page.pageHeight))) return Result::kAborted;
  if (!sink.Begin()) return Result::kNotStarted;
  const double drawWidth = document.Width() * plan.scaleX;
  const double drawHeight = document.Height() * plan.scaleY;
  for (int i = 0; i < plan.pieces; ++i) {
    // The last band stops at the paper's edge.
    const int top = plan.bandY + i * kBandRows;
    const int rows = std::min(kBandRows, page.pageHeight - i * kBandRows);
    if (band.Width() != plan.bandWidth || band.Height() != rows) {
      if (!band.Resize(plan.bandWidth, rows)) {
        sink.Abort();
        return Result::kAborted;
      }
    }
    band.Fill(neet::Bpp32(0xffffffffu));
    neet::CBltInfo<neet::TBpp32> normal;
    normal.type = neet::bltNormal;
    normal.alpha = 255;
    neet::BltStrP(&normal, &band, double(plan.x) - plan.bandX, double(plan.y) - top, drawWidth, drawHeight, flat, 0,
                  0, flat.Width(), flat.Height());
    if (AllWhite(band)) continue;
    sink.Draw(plan.bandX, top, band);
    ReportCount(callback, i);
  }
  return Finish(sink);
}

}  // namespace print_job
