#pragma once
// CImageViewWin32: the screen buffer of panels, widgets, previews and views.
// A CImage32 whose pixels the window side can show as they are: top-down rows
// of B, G, R, A bytes, 4 × width bytes apart (the byte layout of Qt's
// QImage::Format_ARGB32), so every CImage32 operation draws straight into
// what Display then copies to a window area.
//
// A surface is 8 × 8 when default-constructed and is resized with its window.
// After a failed Resize it is 0 × 0 without pixels; drawing into it reads 0 or
// writes nothing and Display shows nothing until a Resize succeeds.
// UI thread only, except that worker threads may draw disjoint bands while
// the UI thread waits.
#include "engine/image/image32.h"
#include "engine/image/rect.h"
#include "platform/os/image_display.h"

namespace neet {

class CImage32;

// Makes image the built-in picture name ("pictures/<name>.png" of
// resources/builtin_resource.h) at the picture's own size, every pixel
// opaque: the pictures are colour pictures whose channels may carry other
// meanings (a tool icon's red is its coverage), read as a screen capture
// gives them. False, image unchanged, for an unknown name, a picture that
// does not decode, or an image that cannot take the size.
bool LoadResource(const char* name, CImage32* image);

class CImageViewWin32 : public CImage32 {
 public:
  CImageViewWin32() : CImage32(8, 8) {}
  CImageViewWin32(int w, int h) : CImage32(w, h) {}

  // The whole surface at (0, 0) of the target; nothing for a null target.
  // Alpha is ignored; parts beyond the target are clipped.
  void Display(platform::ImageDisplay* target) const;
  // The whole surface at (x, y).
  void Display(platform::ImageDisplay* target, int x, int y) const;
  // The part (sx, sy, w, h) at (x, y).
  void Display(platform::ImageDisplay* target, int x, int y, int sx, int sy, int w, int h) const;
  // The part rect at the same place of the target.
  void Display(platform::ImageDisplay* target, const NRECT& rect) const;

  // The built-in picture name (see neet::LoadResource below) at its own size.
  bool LoadResource(const char* name) { return neet::LoadResource(name, this); }
};

// Makes image w × h and copies into it what the top-left of the source area
// shows, every pixel opaque (beyond the area: opaque black). False when the
// image is null or cannot be resized.
bool GetDCImage(CImage32* image, platform::ImageDisplay& source, int w, int h);

}  // namespace neet
