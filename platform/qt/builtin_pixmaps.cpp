/*
 * Turns built-in PNG bytes into pixmaps and icons; both public functions go through Decode, whose
 * null pixmap means that size is absent or unreadable.
 */
#include "platform/qt/builtin_pixmaps.h"

#include "resources/builtin_resource.h"

#include "platform/qt/dark_scheme.h"

namespace platform {
namespace {

QPixmap Decode(const char* name, int scale) {
  const std::string_view png = neet::BuiltinPicture(name, scale);
  QPixmap pixmap;
  if (png.empty() || !pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), uint(png.size()), "PNG"))
    return QPixmap();
  // A 48-pixel-wide picture at scale 2 is thus laid out 24 wide.
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

}  // namespace

QPixmap BuiltinPixmap(const char* name, qreal devicePixelRatio) {
  if (devicePixelRatio > 1) {
    QPixmap twice = Decode(name, 2);
    if (!twice.isNull()) return twice;
  }
  return Decode(name, 1);
}

QIcon BuiltinIcon(const char* name, IconGround ground) {
  // Read once per call: an icon built before a scheme change keeps its old lines.
  const bool dark = ground == IconGround::Window && IsDarkScheme();
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap = Decode(name, scale);
    // With neither size decoded, the icon returned is null.
    if (pixmap.isNull()) continue;
    if (dark) pixmap = QPixmap::fromImage(LineArtOnDark(pixmap.toImage()));
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace platform
