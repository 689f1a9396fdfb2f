#pragma once
// Dark desktop colour schemes. A dark scheme hands every window a dark
// Window and light WindowText; the program's own line-art pictures are drawn
// dark on transparent for a light window and would vanish there. On a dark
// scheme their neutral pixels (lines, greys, white plates) are turned over in
// lightness, while coloured pixels keep their colour: a green "+" or a blue
// guide still says what it says.
#include <QImage>
#include <QPalette>
#include <cstdint>

class QWidget;

namespace platform {

// The ground a widget's labels stand on (its palette's window colour), as
// opaque 0xAARRGGBB: for images that a form paints under its own labels.
uint32_t WindowGround(const QWidget& widget);

// A palette whose window is darker than its window text.
bool IsDarkScheme(const QPalette& palette);
// The same for the application's palette.
bool IsDarkScheme();

// One 0xAARRGGBB pixel of a line-art picture as it shows on a dark window:
// a neutral pixel (its channels within a small spread of one another) keeps
// its alpha and tint with its lightness turned over (black becomes white);
// any other pixel is returned unchanged.
uint32_t LineArtOnDark(uint32_t argb);
// Every pixel of a picture so; the result is in ARGB32 and keeps the
// picture's device pixel ratio.
QImage LineArtOnDark(const QImage& picture);

}  // namespace platform
