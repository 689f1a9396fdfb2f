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
// An icon holding both sizes; Qt picks per screen. The pictures are line art
// for buttons: on a dark scheme (dark_scheme.h) their lines are made light.
QIcon BuiltinIcon(const char* name);

}  // namespace platform
