#pragma once
// The benchmark window's workloads, without any window: each times fixed
// work of the engine with NTick and reports one text line per measurement
// through a callback, "Label: N ms" (N the elapsed milliseconds as a signed
// 32-bit number), or kBenchNoMemory when its test images cannot be made.
//
// `size` is the side of the test images, 5000 by default; every other
// length of a workload (circle centres and radii, the rotation images, the
// stroke canvas, path and brush) scales with size / 5000, so a small size
// runs the same work in miniature. The drawing workloads show the wait
// cursor while they run. UI thread only; the "MT" workloads use worker
// threads inside their calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaMobile;
class CMangaTool;
class ProbeMemory;
struct MemoryStatus;

inline constexpr int kBenchSize = 5000;

// Receives each result line; an empty line separates groups.
using BenchOutput = std::function<void(const std::string&)>;

// "label" + ms + " ms".
std::string BenchLine(const char* label, int32_t ms);
// The one line of a workload whose test images could not be made, and the
// end of a timed line whose work could not be done every time.
inline constexpr const char* kBenchNoMemory = "No Memory";
inline constexpr const char* kBenchNoMemorySuffix = " (no memory)";

// "Fill Once: ", "Fill Pixels: ", "Fill Serial: " on a 1-bit (bpp 1) or
// 8-bit image.
void BenchFill(int bpp, int size, const BenchOutput& out);
// "Mipmap 32: ", "Mipmap 32 (Bst): ", "Mipmap 8: ", "Mipmap 32 (Part): ",
// "Mipmap 8 (Part): ".
void BenchMipmap(int size, const BenchOutput& out);
// The 17 circle fills of 32, 8 and 1 bits and the fade table, in three
// groups.
void BenchCircle(int size, const BenchOutput& out);
// "Rot (NA): ", "Rot: ", "Rot MT: ".
void BenchRot(int size, const BenchOutput& out);
// "Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): ".
void BenchAlloc(int size, const BenchOutput& out);
// "Line T: ", "Line P: ", "Line T (A): ", "Line P (A): ".
void BenchLine(int size, const BenchOutput& out);
// The "Memory" button: probes of 1, 10, 100, 256, 512 and 1024 MB blocks
// (memory_probe.h), one line each.
void BenchMemory(ProbeMemory& memory, const BenchOutput& out);

// The system report: "N Processor(s)", "N ppi", an empty line and, with
// memory figures, "TotalPhys: ", "AvailPhys: ", "TotalVirtual: ",
// "AvailVirtual: " in MB (bytes >> 20).
void SystemReport(int processors, int ppi, const MemoryStatus* memory, const BenchOutput& out);

// The benchmark path: count points, point i at (c + r·sin a, c + r·cos a)
// with a = (i / count)·2π·0.75, three quarters of a circle; c = 1500 and
// r = 1200 at size 5000. Empties the vector first; nothing for count <= 0.
void SetStroke(std::vector<CVector2<double>>& points, int count, int size = kBenchSize);
// Replays the image points as a left-button drag of pressure 1.0 through
// the facade's input hub into window (client coordinates of its view),
// after clearing the profiler's brush timings: press, moves, release; one
// point is pressed and released, no point sends nothing. The hub reads
// the drag with the program's current tool.
void DrawStroke(platform::ImageDisplay* window, CMangaMobile& mobile, const std::vector<CVector2<double>>& points);
// Makes the pen the program's current tool for its life and selects the
// user's tool again at its end: drags replayed with whatever tool is chosen
// (bucket, selection, text) would measure something else or reach tools
// that need a document window.
class PenToolScope {
 public:
  PenToolScope();
  ~PenToolScope();
  PenToolScope(const PenToolScope&) = delete;
  PenToolScope& operator=(const PenToolScope&) = delete;

 private:
  std::unique_ptr<CMangaTool> saved_;
};

// The stroke workloads on one facade, the "UI Stroke" ones drawn into
// window: "Stroke (Pen): " ... "UI Stroke (1bpp / 33% / S): " with the
// profiler lines. The pen is the current tool while they run; the user's
// tool is selected again afterwards.
void BenchStroke(CMangaMobile& mobile, platform::ImageDisplay* window, int size, const BenchOutput& out);

}  // namespace neet
