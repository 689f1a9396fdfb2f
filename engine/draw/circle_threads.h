#pragma once
// Anti-aliased circle fills of large radius on worker threads, and the
// automatic choice between them and the single-threaded fills.
//
// A radius of 100 or more is split into bands of consecutive rows, one per
// worker, n = min(processor count, 8) workers; the band height is the
// clipped height divided by n, rounded up. Every destination tile of the
// clipped box (with the rounded-up height) is created before the workers
// start; workers only look tiles up, each has its own span state (and fade
// table), and they share the request, the mask and the random dither table
// read-only. A worker that cannot start runs its band on the calling thread.
// The call returns when every band is drawn; the pixels equal those of the
// single-threaded fill.
#include <cstdint>

#include "engine/draw/circle_fill.h"

namespace neet {

// Radius from which the automatic fills use worker threads.
inline constexpr double kThreadedCircleRadius = 100.0;
// Most workers of one fill.
inline constexpr int kMaxCircleWorkers = 8;

// The share of one worker.
template <class TTile, class Pixel>
struct CFillCircleThreadArg {
  int32_t index = 0;
  int32_t count = 0;
  TTile* dest = nullptr;
  const CImageTile8* mask = nullptr;
  CFillLineInfo<Pixel>* line = nullptr;
  TClipFillInfo clip;
  // Destination pixel (i, j) reads mask pixel (i + maskDx, j + maskDy).
  int32_t maskDx = 0;
  int32_t maskDy = 0;
  // Rows firstRow .. endRow − 1.
  int32_t firstRow = 0;
  int32_t endRow = 0;
};

// Worker bodies: draw the rows of one band.
void FillCircle32ThreadProc(CFillCircleThreadArg<CImageTile32, TBpp32>* arg);
void FillCircle8ThreadProc(CFillCircleThreadArg<CImageTile8, TBpp8>* arg);
void FillCircle1ThreadProc(CFillCircleThreadArg<CImageTile1, TBpp1>* arg);

// Multi-threaded fills; false when nothing could be drawn.
bool FillCircleAA32_MT(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                       double r, const CCircleInfo<TBpp32>* info);
bool FillCircleAA8_MT(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                      const CCircleInfo<TBpp8>* info);
bool FillCircle1_MT(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                    const CCircleInfo<TBpp1>* info);

// The multi-threaded fill from radius 100, the single-threaded one below it.
bool FillCircleAA32_Auto(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                         double r, const CCircleInfo<TBpp32>* info);
bool FillCircleAA8_Auto(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                        double r, const CCircleInfo<TBpp8>* info);
bool FillCircle1_Auto(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                      const CCircleInfo<TBpp1>* info);

namespace circle_detail {

// The multi-threaded fills with a given worker count (at least 1, at most 8).
bool FillCircleBands(int workers, CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp32>* info);
bool FillCircleBands(int workers, CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp8>* info);
bool FillCircleBands(int workers, CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<TBpp1>* info);

}  // namespace circle_detail

}  // namespace neet
