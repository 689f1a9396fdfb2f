/*
 * Splits a circle fill into horizontal bands and draws them in parallel, for 32-bit, 8-bit and
 * 1-bit tiled images. The _Auto functions choose a route by radius; the _MT functions add a worker
 * count and go through FillCircleBands to FillBands, which clips, creates the tiles and prepares
 * one argument block and one line state per band. Each band then runs a thread procedure, which
 * passes its block to DrawBand for the row loop. The bands share destination and mask but cover
 * separate rows.
 */
#include "engine/draw/circle_threads.h"

#include <algorithm>
#include <vector>

#include "engine/base/system_services.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

using circle_detail::CircleBox;

// Draws the rows of one band from top to bottom. SetRow has to come before fillRow, which works
// from the state of the current row held in arg->line; as that state changes with every row, two
// bands cannot share one line object.
template <class TTile, class Pixel, class Row>
void DrawBand(CFillCircleThreadArg<TTile, Pixel>* arg, Row&& fillRow) {
  if (!arg || !arg->line) return;
  for (int row = arg->firstRow; row < arg->endRow; ++row) {
    arg->line->SetRow(row, arg->maskDx, arg->maskDy);
    fillRow(arg->dest, arg->mask, arg->line, row);
  }
}

// Common body of the three pixel types; proc supplies the matching row filler. It returns false
// before any tile is created when dest or info is null or CircleBox finds nothing to draw.
template <class TTile, class Pixel>
bool FillBands(int workers, TTile* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
               const CCircleInfo<Pixel>* info, void (*proc)(CFillCircleThreadArg<TTile, Pixel>*)) {
  if (!dest || !info) return false;
  TClipFillInfo clip;
  if (!CircleBox(dest->Width(), dest->Height(), x, y, r, clip)) return false;
  // Also raises a count of 0 or less to 1, so the division below is always defined.
  const int n = std::clamp(workers, 1, kMaxCircleWorkers);
  const int top = clip.y, height = clip.h;
  // Rounded up so that n bands cover the full height: 100 rows for 8 workers give bands of 13, the
  // last one holding 9. With 9 rows the band is 2, and the last three bands start past the end and
  // draw nothing.
  const int band = (height + n - 1) / n;
  // Tile creation is not thread-safe: every tile the bands reach exists
  // before a worker starts.
  dest->TileAllocPosRect(clip.x, top, clip.w, band * n);
  // Both vectors get their final size here, because args keeps pointers into lines and the workers
  // receive pointers into args.
  std::vector<CFillLineInfo<Pixel>> lines(static_cast<size_t>(n));
  std::vector<CFillCircleThreadArg<TTile, Pixel>> args(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    CFillLineInfo<Pixel>& line = lines[size_t(i)];
    line.Init(info, clip, x, y, r);
    line.allocateTiles = false;
    CFillCircleThreadArg<TTile, Pixel>& arg = args[size_t(i)];
    arg.index = i;
    arg.count = n;
    arg.dest = dest;
    arg.mask = mask;
    arg.line = &line;
    arg.clip = clip;
    arg.maskDx = maskDx;
    arg.maskDy = maskDy;
    arg.firstRow = top + i * band;
    arg.endRow = std::min(arg.firstRow + band, top + height);
  }
  // The workers use lines and args, which are locals, so RunBands must not return while a band is
  // still running.
  platform::RunBands(n, [&](int i) { proc(&args[size_t(i)]); });
  return true;
}

int Workers() { return std::min(NProcessorNum(), kMaxCircleWorkers); }

}  // namespace

void FillCircle32ThreadProc(CFillCircleThreadArg<CImageTile32, TBpp32>* arg) { DrawBand(arg, FillLineTile32); }
void FillCircle8ThreadProc(CFillCircleThreadArg<CImageTile8, TBpp8>* arg) { DrawBand(arg, FillLineTile8); }
void FillCircle1ThreadProc(CFillCircleThreadArg<CImageTile1, TBpp1>* arg) { DrawBand(arg, FillLineTile1); }

namespace circle_detail {

bool FillCircleBands(int workers, CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp32>* info) {
  return FillBands(workers, dest, mask, maskDx, maskDy, x, y, r, info, FillCircle32ThreadProc);
}

bool FillCircleBands(int workers, CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp8>* info) {
  return FillBands(workers, dest, mask, maskDx, maskDy, x, y, r, info, FillCircle8ThreadProc);
}

bool FillCircleBands(int workers, CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp1>* info) {
  return FillBands(workers, dest, mask, maskDx, maskDy, x, y, r, info, FillCircle1ThreadProc);
}

}  // namespace circle_detail

bool FillCircleAA32_MT(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                       double r, const CCircleInfo<TBpp32>* info) {
  return circle_detail::FillCircleBands(Workers(), dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircleAA8_MT(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                      const CCircleInfo<TBpp8>* info) {
  return circle_detail::FillCircleBands(Workers(), dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircle1_MT(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                    const CCircleInfo<TBpp1>* info) {
  return circle_detail::FillCircleBands(Workers(), dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircleAA32_Auto(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                         double r, const CCircleInfo<TBpp32>* info) {
  // A NaN radius fails this comparison and takes the single-threaded fill.
  return r >= kThreadedCircleRadius ? FillCircleAA32_MT(dest, mask, maskDx, maskDy, x, y, r, info)
                                    : FillCircleAA32(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircleAA8_Auto(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                        double r, const CCircleInfo<TBpp8>* info) {
  return r >= kThreadedCircleRadius ? FillCircleAA8_MT(dest, mask, maskDx, maskDy, x, y, r, info)
                                    : FillCircleAA8(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircle1_Auto(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                      const CCircleInfo<TBpp1>* info) {
  return r >= kThreadedCircleRadius ? FillCircle1_MT(dest, mask, maskDx, maskDy, x, y, r, info)
                                    : FillCircle1(dest, mask, maskDx, maskDy, x, y, r, info);
}

}  // namespace neet
