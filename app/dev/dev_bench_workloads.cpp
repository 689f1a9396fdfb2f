/*
 * Times fixed pieces of drawing, memory and stroke work and hands each result to the caller's
 * callback as a line of text. A workload first makes its images or canvas, then runs each piece
 * between two tick readings, so preparation stays off the clock unless allocation is itself the
 * subject. Drawing options and canvases can carry over from one measurement to the next, which
 * makes the order of the calls part of what is measured. The stroke workload also swaps the
 * program-wide tool for its duration and reads the shared profiler that the replayed strokes
 * reset.
 */
#include "app/dev/dev_bench_workloads.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/dev/manga_mobile.h"
#include "app/dev/memory_probe.h"
#include "engine/base/stopwatch.h"
#include "engine/3d/pointer_button.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/draw/circle_fade.h"
#include "engine/draw/circle_fill.h"
#include "engine/draw/circle_threads.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/select_edit.h"
#include "engine/image/mipmap.h"
#include "engine/image/rotate.h"
#include "engine/image/tiled_image.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

namespace neet {

namespace {

constexpr int kRepeats = 10;
constexpr TBpp32 kRed = Bpp32(0xffff0000u);

// A length of the 5000-pixel workload at this size, at least 1.
int Scaled(int length, int size) { return std::max(1, int(std::lround(double(length) * size / kBenchSize))); }
double ScaledD(double length, int size) { return length * size / kBenchSize; }

// Times one section: the milliseconds from construction to Ms().
class Timer {
 public:
  Timer() : start_(NTick()) {}
  // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0 and an
  // end of 0x10 give 32 ms.
  int32_t Ms() const { return int32_t(uint32_t(NTick() - start_)); }

 private:
  uint32_t start_;
};

// The reading is taken before the callback is entered, so the cost of showing a line never counts
// towards it.
template <class Work>
void Timed(const BenchOutput& out, const char* label, Work&& work) {
  const Timer timer;
  work();
  out(BenchLine(label, timer.Ms()));
}

// The test images could not be made: no work was done, so no time is
// given either.
void BenchNoMemory(const BenchOutput& out) { out(kBenchNoMemory); }

// ---- Fill ----

template <class Tile>
void FillWorkloads(int size, typename Tile::Pixel value, const BenchOutput& out) {
  Tile image;
  if (!image.Resize(size, size)) return BenchNoMemory(out);
  image.AllocateSerialSlots(4);
  Timed(out, "Fill Once: ", [&] {
    for (int n = 0; n < kRepeats; ++n)
      for (int r = 0; r < image.TilesDown(); ++r)
        for (int c = 0; c < image.TilesAcross(); ++c)
          if (auto* tile = image.TileAlloc(c, r)) tile->Fill(value);
  });
  image.Clear();
  Timed(out, "Fill Pixels: ", [&] {
    for (int n = 0; n < kRepeats; ++n)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.PixelSet(x, y, value);
  });
  image.Clear();
  Timed(out, "Fill Serial: ", [&] {
    for (int n = 0; n < kRepeats; ++n)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.PixelSetSerial(0, x, y, value);
  });
}

// ---- Mipmap ----

template <class Tile>
void FillAllTiles(Tile& image, typename Tile::Pixel value) {
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (auto* tile = image.TileAlloc(c, r)) tile->Fill(value);
}

// Level k is made from level k - 1, so the levels must be built in rising order; level 1 reads
// level 0.
template <class Mipmap>
void BuildLevels(Mipmap& mipmap) {
  for (int k = 1; k <= Mipmap::kLevels; ++k) mipmap.CreateMipmap(mipmap.Level(k), mipmap.Level(k - 1));
}

// ---- Circle ----

template <class Pixel>
CCircleInfo<Pixel> CircleRequest(Pixel colour) {
  // Baseline of the circle runs: opaque, antialiased and without fade. The callers switch single
  // fields to get their variants.
  CCircleInfo<Pixel> info;
  info.color = colour;
  info.alpha = 255;
  info.above = false;
  info.antiAlias = true;
  info.fade = false;
  info.fadePower = 1.0;
  return info;
}

// 50 circles of radius 500 along the diagonal from (1000, 1000), 50 apart.
template <class Tile, class Fill>
void Circles(const BenchOutput& out, const char* label, Tile& image, int size, Fill&& fill) {
  // Cleared once per measurement, so the 50 circles overlap on one image. At size 5000 the last
  // centre is 3450 and its circle ends at 3950, inside the image.
  image.Clear();
  const double r = ScaledD(500, size);
  Timed(out, label, [&] {
    for (int i = 0; i < 50; ++i) {
      const double c = ScaledD(1000 + 50 * i, size);
      fill(image, c, r);
    }
  });
}

// ---- Stroke ----

void SetBrushSize(CMangaMobile& mobile, double size) {
  CBrushInfo* brush = mobile.control->BrushNormal();
  brush->SetR(size);
  brush->R = brush->curR;
}

// Prints the profiler's timings 0 to 2 as one comma-separated line. DrawStroke clears the brush
// timings at its start, so call this right after the stroke it should describe.
void ProfilerLine(const BenchOutput& out) {
  const CMangaBench* bench = MangaBench();
  out(std::to_string(bench->Ms(0)) + "," + std::to_string(bench->Ms(1)) + "," + std::to_string(bench->Ms(2)));
}

}  // namespace

// The copy must be taken before the pen is selected, since MangaTool() is the one shared tool that
// the destructor writes back.
PenToolScope::PenToolScope() : saved_(std::make_unique<CMangaTool>()) {
  saved_->Copy(&MangaTool());
  MangaTool().SetBrushNormal();
}

PenToolScope::~PenToolScope() { MangaTool().Copy(saved_.get()); }

std::string BenchLine(const char* label, int32_t ms) { return label + std::to_string(ms) + " ms"; }

void BenchFill(int bpp, int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  // Any depth other than 1 runs the 8-bit variant.
  if (bpp == 1)
    FillWorkloads<CImageTile1>(size, Bpp1(1), out);
  else
    FillWorkloads<CImageTile8>(size, Bpp8(200), out);
}

void BenchMipmap(int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  CImageTile32 image32;
  CImageTile8 image8;
  if (!image32.Resize(size, size) || !image8.Resize(size, size)) return BenchNoMemory(out);
  FillAllTiles(image32, kRed);
  FillAllTiles(image8, Bpp8(240));
  CMipmapTile<CImageTile32, 7> mip32;
  CMipmapTile<CImageTile8, 7> mip8;
  mip32.SetSource(&image32);
  mip8.SetSource(&image8);
  mip32.Resize();
  mip8.Resize();
  Timed(out, "Mipmap 32: ", [&] {
    for (int n = 0; n < kRepeats; ++n) BuildLevels(mip32);
  });
  Timed(out, "Mipmap 32 (Bst): ", [&] {
    for (int n = 0; n < kRepeats; ++n) UpdateMipmapFast(mip32, 0, 0, size, size);
  });
  Timed(out, "Mipmap 8: ", [&] {
    for (int n = 0; n < kRepeats; ++n) BuildLevels(mip8);
  });
  // Sources and levels are prepared again off the clock before the Part runs, whose Update calls
  // pass the full image size and 7, the level count of both mipmaps.
  FillAllTiles(image32, kRed);
  FillAllTiles(image8, Bpp8(240));
  mip32.Resize();
  mip8.Resize();
  Timed(out, "Mipmap 32 (Part): ", [&] {
    for (int n = 0; n < kRepeats; ++n) mip32.Update(0, 0, size, size, 7);
  });
  Timed(out, "Mipmap 8 (Part): ", [&] {
    for (int n = 0; n < kRepeats; ++n) mip8.Update(0, 0, size, size, 7);
  });
}

void BenchCircle(int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  CImageTile32 image32;
  CImageTile8 image8;
  CImageTile1 image1;
  if (!image32.Resize(size, size) || !image8.Resize(size, size) || !image1.Resize(size, size))
    return BenchNoMemory(out);

  auto info32 = CircleRequest(Bpp32(0xff000000u));
  // The lambda holds info32 by reference, so the field changes below alter what the same call
  // draws. The runs must keep their order.
  auto aa32 = [&](CImageTile32& dst, double c, double r) { FillCircleAA32(&dst, nullptr, 0, 0, c, c, r, &info32); };
  Circles(out, "Circle 32 (AA): ", image32, size, aa32);
  info32.antiAlias = false;
  Circles(out, "Circle 32 (NA): ", image32, size, aa32);
  // Antialiasing is still off here, and fade stays on for the later 32-bit circles, the
  // multithreaded and Fast ones included.
  info32.fade = true;
  Circles(out, "Circle 32 (AB): ", image32, size, aa32);
  Circles(out, "Circle 32 (AB/MT): ", image32, size, [&](CImageTile32& dst, double c, double r) {
    FillCircleAA32_MT(&dst, nullptr, 0, 0, c, c, r, &info32);
  });
  Timed(out, "AB Tbl: ", [&] {
    std::vector<int> table;
    for (int i = 0; i < 50; ++i) table = CDistanceTable::CreateFadeTable(ScaledD(500, size), 255, 1.0);
  });
  Circles(out, "Circle 32 (Fast): ", image32, size,
          [&](CImageTile32& dst, double c, double r) { FillCircle32_Fast(&dst, c, c, r, &info32); });
  out("");

  const auto plain8 = CircleRequest(Bpp8(255));
  // The 8-bit lambdas read info8 by reference too, so it is reset from plain8 between variants to
  // keep above, alpha 32 and fade from leaking into later runs.
  auto info8 = plain8;
  auto aa8 = [&](CImageTile8& dst, double c, double r) { FillCircleAA8(&dst, nullptr, 0, 0, c, c, r, &info8); };
  auto test8 = [&](CImageTile8& dst, double c, double r) {
    FillCircleAA8_Test(&dst, nullptr, 0, 0, c, c, r, &info8);
  };
  auto fast8 = [&](CImageTile8& dst, double c, double r) { FillCircle8Fast_Test(&dst, c, c, r, &info8); };
  Circles(out, "Circle 8: ", image8, size, aa8);
  Circles(out, "Circle 8 (MT): ", image8, size, [&](CImageTile8& dst, double c, double r) {
    FillCircleAA8_MT(&dst, nullptr, 0, 0, c, c, r, &info8);
  });
  Circles(out, "Circle 8 (Test): ", image8, size, test8);
  info8.above = true;
  info8.alpha = 32;
  Circles(out, "Circle 8 (Abo): ", image8, size, aa8);
  Circles(out, "Circle 8 (Test/Abo): ", image8, size, test8);
  info8 = plain8;
  info8.fade = true;
  Circles(out, "Circle 8 (Test Fade): ", image8, size, test8);
  info8 = plain8;
  info8.above = true;
  Circles(out, "Circle 8 (Fast Abo): ", image8, size, fast8);
  info8 = plain8;
  Circles(out, "Circle 8 (Fast): ", image8, size, fast8);
  out("");

  const auto info1 = CircleRequest(Bpp1(1));
  Circles(out, "Circle 1: ", image1, size, [&](CImageTile1& dst, double c, double r) {
    FillCircle1(&dst, nullptr, 0, 0, c, c, r, &info1);
  });
  Circles(out, "Circle 1 (Fast): ", image1, size,
          [&](CImageTile1& dst, double c, double r) { FillCircle1Fast(&dst, c, c, r, &info1); });
  Circles(out, "Circle 1 (MT): ", image1, size, [&](CImageTile1& dst, double c, double r) {
    FillCircle1_MT(&dst, nullptr, 0, 0, c, c, r, &info1);
  });
}

void BenchRot(int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  const int side = Scaled(3000, size);
  const int centre = side / 2;
  CImage32 source, target;
  if (!source.Resize(side, side) || !target.Resize(side, side)) return BenchNoMemory(out);
  target.FillChecker(Bpp32(0xffffffffu), Bpp32(0xff000000u), 8);
  struct Kind {
    const char* label;
    bool multi;
    bool smooth;
  };
  // One thing changes between neighbouring rows: smoothing from the first to the second, threading
  // from the second to the third.
  for (const Kind& kind : {Kind{"Rot (NA): ", false, false}, Kind{"Rot: ", false, true}, Kind{"Rot MT: ", true, true}})
    Timed(out, kind.label, [&] {
      for (int i = 0; i < kRepeats; ++i) {
        // The ten repeats step through a full turn, 36 degrees apart from 0 to 324, so the total
        // does not hang on one favourable angle.
        const double angle = 2 * std::numbers::pi * i / kRepeats;
        if (kind.multi)
          BltRot32MT(&target, &source, angle, 1.5, kind.smooth, nullptr, centre, centre);
        else
          BltRot32(&target, &source, angle, 1.5, kind.smooth, nullptr, centre, centre);
      }
    });
}

void BenchAlloc(int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  constexpr TBpp32 kGreen = Bpp32(0xff00ff00u);
  constexpr int kStep = CImageTile32::kTileSize;
  CImageTile32 tiled;
  if (!tiled.Resize(size, size)) return BenchNoMemory(out);
  // Stepping by the tile side writes a single pixel in each tile, which keeps the drawing itself
  // small beside the allocation being measured.
  auto setGrid = [&](auto& image) {
    for (int y = 0; y < size; y += kStep)
      for (int x = 0; x < size; x += kStep) image.PixelSet(x, y, kGreen);
  };
  Timed(out, "Alloc T: ", [&] {
    for (int n = 0; n < kRepeats; ++n) {
      tiled.Clear();
      setGrid(tiled);
    }
  });
  // No Clear here: the grid left by the previous run is written over, so comparing the two lines
  // shows what clearing and allocating anew cost.
  Timed(out, "Alloc T (NC): ", [&] {
    for (int n = 0; n < kRepeats; ++n) setGrid(tiled);
  });
  // A plain image that could not be made was neither set nor filled: its
  // line says so rather than passing the time of nothing for the work.
  auto plainTimed = [&](const char* label, auto&& work) {
    bool made = true;
    // Creation, work and destruction all fall inside the clock, and each image is freed before the
    // next is made, so at most one exists at a time.
    const Timer timer;
    for (int n = 0; n < kRepeats; ++n) {
      auto plain = std::make_unique<CImage32>();
      if (plain->Resize(size, size))
        work(*plain);
      else
        made = false;
    }
    out(BenchLine(label, timer.Ms()) + (made ? "" : kBenchNoMemorySuffix));
  };
  plainTimed("Alloc P (Pixel): ", [&](CImage32& plain) { setGrid(plain); });
  plainTimed("Alloc P (Fill): ", [&](CImage32& plain) { plain.Fill(Bpp32(0xffff00ffu)); });
}

void BenchLine(int size, const BenchOutput& out) {
  CWaitCursorScope wait;
  CImageTile32 tiled;
  CImage32 plain;
  if (!tiled.Resize(size, size) || !plain.Resize(size, size)) return BenchNoMemory(out);
  auto lines = [&](auto& image, uint8_t opacity) {
    for (int n = 0; n < kRepeats; ++n)
      for (int y = 0; y < size; ++y) image.DrawXLine(0, size, y, kRed, opacity);
  };
  Timed(out, "Line T: ", [&] { lines(tiled, 255); });
  Timed(out, "Line P: ", [&] { lines(plain, 255); });
  // Emptied off the clock so that the opacity 5 run does not start on the opaque lines; the plain
  // image is emptied the same way below.
  tiled.Clear();
  Timed(out, "Line T (A): ", [&] { lines(tiled, 5); });
  plain.Fill(TBpp32{});
  Timed(out, "Line P (A): ", [&] { lines(plain, 5); });
}

void BenchMemory(ProbeMemory& memory, const BenchOutput& out) {
  CWaitCursorScope wait;
  for (int mb : {1, 10, 100, 256, 512, 1024}) {
    const Timer timer;
    const ProbeResult result = MallocTest(size_t(mb) << 20, memory);
    out(MemoryLine(mb, result, timer.Ms()));
  }
}

void SystemReport(int processors, int ppi, const MemoryStatus* memory, const BenchOutput& out) {
  out(std::to_string(std::max(1, processors)) + " Processor(s)");
  out(std::to_string(ppi) + " ppi");
  out("");
  if (!memory) return;
  // The shift rounds down, so 1,572,864 bytes read as 1 MB.
  auto line = [&](const char* label, uint64_t bytes) { out(label + std::to_string(int64_t(bytes >> 20)) + " MB"); };
  line("TotalPhys: ", memory->totalPhys);
  line("AvailPhys: ", memory->availPhys);
  line("TotalVirtual: ", memory->totalVirtual);
  line("AvailVirtual: ", memory->availVirtual);
}

void SetStroke(std::vector<CVector2<double>>& points, int count, int size) {
  points.clear();
  if (count <= 0) return;
  const double centre = ScaledD(1500, size);
  const double radius = ScaledD(1200, size);
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    // The angle stops one step short of 270 degrees because i never reaches count: 200 points lie
    // 1.35 degrees apart and end at 268.65. At size 5000 point 0 is (1500, 2700) and point 100, at
    // 135 degrees, is about (2348.5, 651.5).
    const double a = double(i) / count * 2 * std::numbers::pi * 0.75;
    points.push_back(CVector2<double>(centre + radius * std::sin(a), centre + radius * std::cos(a)));
  }
}

void DrawStroke(platform::ImageDisplay* window, CMangaMobile& mobile, const std::vector<CVector2<double>>& points) {
  // Runs before the empty check, so an empty path still resets the brush timings.
  MangaBench()->ClearBrush();
  if (points.empty()) return;
  CMangaEvent& hub = *mobile.event;
  // Points are converted through the view as they are sent, so the same image path gives a
  // different client path at each zoom.
  auto client = [&](const CVector2<double>& p, double& x, double& y) { mobile.view->ImageToClient(p.x, p.y, x, y); };
  double x, y;
  client(points.front(), x, y);
  hub.OnMouseDown(window, btnLeft, x, y, 1.0);
  // The first and last points are left to the press and release: 200 points give 198 moves, two or
  // one give none.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    client(points[i], x, y);
    hub.OnMouseMove(window, btnLeft, x, y, 1.0);
  }
  client(points.back(), x, y);
  hub.OnMouseUp(window, btnLeft, x, y, 1.0);
}

void BenchStroke(CMangaMobile& mobile, platform::ImageDisplay* window, int size, const BenchOutput& out) {
  // Whatever tool the user holds (bucket, selection, text) would read the
  // drag otherwise.
  const PenToolScope pen;
  const int side = Scaled(3000, size);
  const double centre = ScaledD(1500, size);
  mobile.system->multiThread = true;
  mobile.engine->SetCheckerBG(false);
  // The view is sized before it is centred. At size 5000 view and canvas both have 3000 pixels a
  // side, which holds the path's largest coordinate, 2700.
  mobile.OnResize(side, side);
  mobile.CanvasNew(side, side, 600);
  mobile.view->SetViewCenter(centre, centre);
  SetBrushSize(mobile, ScaledD(500, size));
  std::vector<CVector2<double>> points;
  SetStroke(points, 200, size);

  auto stroke = [&](const char* label) {
    CWaitCursorScope wait;
    Timed(out, label, [&] { EventFillBrush(mobile.event.get(), points, false, true); });
  };
  auto uiStroke = [&](const char* label) {
    CWaitCursorScope wait;
    Timed(out, label, [&] { DrawStroke(window, mobile, points); });
  };
  // A zoom of 0 leaves the view as it is. Otherwise the centre is set after the zoom, so the
  // path's middle sits in the centre of the view whatever zooming did to it.
  auto newCanvas = [&](bool oneBit, double zoom) {
    if (oneBit)
      mobile.CanvasNew1(side, side);
    else
      mobile.CanvasNew(side, side, 600);
    if (zoom > 0) {
      mobile.view->event->OnZoom(window, zoom);
      mobile.view->SetViewCenter(centre, centre);
    }
  };

  stroke("Stroke (Pen): ");
  // Same stroke on the canvas the first run already painted; each later run gets a new canvas
  // first.
  stroke("Stroke (Pen/NC): ");
  newCanvas(false, 0);
  mobile.control->BrushNormal()->SetAir();
  stroke("Stroke (Air): ");

  newCanvas(false, 0);
  mobile.control->SetColor(kRed);
  mobile.control->BrushNormal()->SetPen();
  uiStroke("UI Stroke (R 500): ");
  ProfilerLine(out);
  newCanvas(false, 0);
  SetBrushSize(mobile, ScaledD(100, size));
  uiStroke("UI Stroke (R 100): ");
  newCanvas(false, 0.5);
  // Sets the brush back from 100 to 500 so that this run differs from the first UI stroke in zoom
  // only.
  SetBrushSize(mobile, ScaledD(500, size));
  uiStroke("UI Stroke (R 500 / 50%): ");
  ProfilerLine(out);
  newCanvas(false, 0.333);
  SetBrushSize(mobile, ScaledD(500, size));
  uiStroke("UI Stroke (R 500 / 33%): ");
  ProfilerLine(out);
  newCanvas(true, 0.333);
  SetBrushSize(mobile, ScaledD(500, size));
  uiStroke("UI Stroke (1bpp / 33%): ");
  newCanvas(true, 0.333);
  // Selected after the canvas is made, so the selection applies to it. The stroke otherwise
  // matches the one before, and the difference shows the cost of a selection.
  EventSelectAll(mobile.event.get());
  uiStroke("UI Stroke (1bpp / 33% / S): ");
}

}  // namespace neet
