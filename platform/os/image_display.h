#pragma once
// A window area that shows engine images: the window side keeps a backing
// image of the area, copies pixels into it and repaints the changed part
// before returning; tests implement it with fakes.
//
// Pixels cross this boundary as top-down rows of 32-bit pixels, bytes B, G,
// R, A (a little-endian 0xAARRGGBB), rows 4 × width bytes apart with no gap.
// The area shows colour only: alpha is ignored on the way in and reads back
// as 255.
#include <cstddef>
#include <cstdint>

namespace platform {

struct PixelSource {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// A copy of the w × h block at (sx, sy) of a source to (x, y) of a target.
struct CopyArea {
  int x = 0;
  int y = 0;
  int sx = 0;
  int sy = 0;
  int w = 0;
  int h = 0;
};

// Clips the copy to a source of sourceW × sourceH and a target of
// targetW × targetH, moving both corners together; false when nothing is left.
bool ClipCopyArea(CopyArea& area, int sourceW, int sourceH, int targetW, int targetH);

class ImageDisplay {
 public:
  virtual ~ImageDisplay() = default;

  // Copies the area's part of the source (clipped to both) and repaints that
  // part now, not later.
  virtual void Show(const PixelSource& source, const CopyArea& area) = 0;

  // Feedback pixels (rubber bands, guides): sets the n points whose x and y
  // are xy[2i] and xy[2i + 1] to the plain colour rgb (0x00RRGGBB) on what the
  // area shows and repaints them before returning, all in one batch. Points
  // outside the area are skipped. They stay until a Show covers them (the
  // next redraw); Read sees them. Areas that show no feedback ignore it.
  virtual void Plot(const int32_t* xy, size_t n, uint32_t rgb) {
    (void)xy;
    (void)n;
    (void)rgb;
  }

  // Fills the width × height buffer (layout above) with what the top-left of
  // the area shows; pixels beyond the area are opaque black.
  virtual void Read(uint8_t* pixels, int width, int height) = 0;
};

}  // namespace platform
