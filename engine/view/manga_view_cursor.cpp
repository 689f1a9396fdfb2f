// The brush-size cursor of CMangaView: a two-tone ring drawn over viewCache
// at the pointer, erased by copying back the part of viewImage it covered.
#include <cmath>
#include <numbers>

#include "engine/base/arith.h"
#include "engine/draw/circle_plain.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

namespace neet {

namespace {

constexpr int kCursorMin = 2;
constexpr int kCursorMax = 511;
// Beyond this radius a ring cannot meet any client area; it also bounds the
// sample count.
constexpr double kMaxRingRadius = 1.0e6;

const TBpp32 kWhite = Bpp32(0xffffffff);
const TBpp32 kBlack = Bpp32(0xff000000);

}  // namespace

bool DrawLineCircle(CImage32* image, int cx, int cy, double r, TBpp32 colour, uint8_t opacity) {
  if (!image || !(r < kMaxRingRadius)) return true;
  const int n = TruncToInt32(9.42477796076938 * r);
  // Fewer than one step has no angle to walk (and would divide by zero).
  if (n < 1) return true;
  const double step = 2.0 * std::numbers::pi / n;
  int firstX = 0, firstY = 0, prevX = 0, prevY = 0;
  bool prevSteep = true;
  for (int k = 0; k <= n; ++k) {
    const double a = k * step;
    const int x = TruncToInt32(cx + 0.5 + r * std::cos(a));
    const int y = TruncToInt32(cy + 0.5 + r * std::sin(a));
    if (k == 0) {
      firstX = prevX = x;
      firstY = prevY = y;
      image->PixelSetDA(x, y, colour, opacity);
      continue;
    }
    if (x == firstX && y == firstY) continue;
    const bool steep = std::abs(y - prevY) > std::abs(x - prevX);
    // A pixel that continues the previous step's run on the same row or
    // column would make the outline two pixels thick there.
    const bool thickens = steep == prevSteep && (steep ? y == prevY : x == prevX);
    if (!thickens) image->PixelSetDA(x, y, colour, opacity);
    prevX = x;
    prevY = y;
    prevSteep = steep;
  }
  return true;
}

void CMangaView::DrawBrushCursor(CImage32* image, int cx, int cy, double r) {
  if (r > 4) {
    DrawLineCircle(image, cx, cy, TruncToInt32(r - 1), kWhite, 255);
    DrawLineCircle(image, cx, cy, TruncToInt32(r), kBlack, 255);
    return;
  }
  CCircleInfo<TBpp32> disc;
  disc.color = kBlack;
  FillCircleAA(image, cx, cy, r, &disc);
  disc.color = kWhite;
  FillCircleAA(image, cx, cy, r - 1, &disc);
}

void CMangaView::UpdateBrushCursor(int d) {
  if (d < kCursorMin || d > kCursorMax) {
    cursorOn = false;
    cursorImage.Resize(1, 1);
    cursorImage.Fill(TBpp32{});
    return;
  }
  cursorOn = true;
  if (cursorImage.Width() == d + 2) return;
  if (!cursorImage.Resize(d + 2, d + 2)) {
    cursorOn = false;
    return;
  }
  cursorImage.Fill(TBpp32{});
  DrawBrushCursor(&cursorImage, d / 2, d / 2, d * 0.5);
}

void CMangaView::DisplayBrushSize(platform::ImageDisplay* hwnd, bool incremental, bool twin, double dx, double dy) {
  const int cw = cursorImage.Width();
  const int ch = cursorImage.Height();
  const NRECT now(event->mouseX - cw / 2, event->mouseY - ch / 2, cw, ch);
  NRECT touched = cursorRect;
  touched.Add(now);
  touched.Extend(2, 2);
  if (!cursorOn || !cursorInside) return;
  const bool whole = !incremental || twin;
  if (cursorRect.IsNull() || whole)
    UpdateViewCache();
  else
    viewCache->Blt(touched.x, touched.y, viewImage.get(), touched.x, touched.y, touched.w, touched.h);
  viewCache->Blt(now.x, now.y, &cursorImage, 255);
  if (twin) {
    // The stamp's source lies (dx, dy) image pixels from the pointer: on
    // screen that step follows the view's zoom, turn and mirror.
    double ax = 0, ay = 0, bx = 0, by = 0;
    ImageToClient(0, 0, ax, ay);
    ImageToClient(dx, dy, bx, by);
    viewCache->Blt(TruncToInt32(now.x + (bx - ax)), TruncToInt32(now.y + (by - ay)), &cursorImage, 128);
  }
  cursorRect = now;
  if (whole)
    PushDisplay(hwnd, viewCache.get());
  else
    PushDisplay(hwnd, viewCache.get(), touched.x, touched.y, touched.w, touched.h);
}

void CMangaView::DisplayBrushSize(platform::ImageDisplay* hwnd, double size) {
  UpdateViewCache();
  const double r = size * 0.5 * info->zoom;
  if (r >= 2) DrawBrushCursor(viewCache.get(), viewCache->Width() / 2, viewCache->Height() / 2, r);
  PushDisplay(hwnd, viewCache.get());
}

}  // namespace neet
