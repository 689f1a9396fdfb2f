#pragma once
// The built-in pictures (resources/builtin_resource.h) for Qt's icons,
// cursors and labels: the twice-size picture where the screen has a device
// pixel ratio above 1, so icons stay sharp on HiDPI screens.
#include <QIcon>
#include <QPixmap>

namespace platform {

// The picture for a screen of this device pixel ratio, at its logical size
// (the 2x picture carries ratio 2); a null pixmap for an unknown name.
QPixmap BuiltinPixmap(const char* name, qreal devicePixelRatio);
// What lies behind a button's icon: the window's ground, which follows the
// desktop scheme, or a ground the program paints itself in a fixed colour.
enum class IconGround { Window, Fixed };
// An icon holding both sizes; Qt picks per screen. The pictures are line art
// for buttons: over the window's ground on a dark scheme (dark_scheme.h)
// their lines are made light; over a fixed ground they stay as drawn.
QIcon BuiltinIcon(const char* name, IconGround ground = IconGround::Window);

}  // namespace platform
