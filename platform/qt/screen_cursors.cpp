/*
 * Builds a table of mouse cursors from built-in pictures and hands them out by number.
 * LoadScreenCursors reads the hot spots, then fills the slot of each named number whose picture
 * loads; ScreenCursor only reads the slots, so a call before loading gets the default arrow. Names
 * and cursors share one index, the number less kFirstScreenCursor.
 */
#include "platform/qt/screen_cursors.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <array>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/qt/builtin_pixmaps.h"
#include "resources/builtin_resource.h"

namespace platform {
namespace {

// 66 - 5 + 1 = 62 slots, unassigned numbers included, so that a number maps to its index by
// subtraction alone.
constexpr int kCount = kLastScreenCursor - kFirstScreenCursor + 1;

// Picture names by number, from 5.
constexpr std::array<const char*, kCount> kNames = {
    "brush", "eraser", nullptr, "select", "selectplus", "selectminus", "bucket", "selectwand",
    "selectwandplus", "selectwandminus", "zoomin", "zoomout", "spoit", "ruler", "stamp", "stampget",
    "selectrange", "selectrangeplus", "selectrangeminus", "brushdis", "selectmove", "brushruler",
    "gradation", "brushv", "mycross", "brushstr", "moveselect", "moveselectcopy", "layeractive",
    "selectrope", "selectropeplus", "selectropeminus", "selectpolygon", "selectpolygonplus",
    "selectpolygonminus", "selectellipse", "selectellipseplus", "selectellipseminus", "path",
    "pathmove", "pathplus", "pathminus", "pathwidth", "path2", "pathmove2", "pathplus2", "pathminus2",
    "move", "rot", "pathlr", "pathud", "stamptex", "handmove", "handrot", nullptr, "clip_enable",
    "clip_disable", "mask_enable", "mask_disable", "layerlink_enable", "layerlink_disable", "movelink"};

std::array<QCursor, kCount>& Table() {
  // Made on first use, not during static initialisation, when no application object exists yet for
  // a QCursor.
  static std::array<QCursor, kCount> table;
  return table;
}

// "name x y" lines of the picture script.
std::unordered_map<std::string, QPoint> HotSpots() {
  // Keyed by the whole picture name, such as "cursor_brush". Reading ends at the first entry that
  // does not parse, and a repeated name keeps its last point.
  std::unordered_map<std::string, QPoint> spots;
  std::istringstream in{std::string(neet::BuiltinResource("pictures/hotspots.txt"))};
  std::string name;
  int x = 0, y = 0;
  while (in >> name >> x >> y) spots[name] = QPoint(x, y);
  return spots;
}

}  // namespace

const char* ScreenCursorName(int number) {
  if (number < kFirstScreenCursor || number > kLastScreenCursor) return nullptr;
  // Number 7 gives index 2, a null entry, so callers must expect null inside the range too.
  return kNames[number - kFirstScreenCursor];
}

void LoadScreenCursors() {
  const auto spots = HotSpots();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  for (int n = kFirstScreenCursor; n <= kLastScreenCursor; ++n) {
    const char* name = ScreenCursorName(n);
    if (!name) continue;
    const std::string picture = std::string("cursor_") + name;
    const QPixmap pixmap = BuiltinPixmap(picture.c_str(), ratio);
    if (pixmap.isNull()) continue;
    const auto spot = spots.find(picture);
    // A picture without an entry points with its top left corner.
    const QPoint hot = spot != spots.end() ? spot->second : QPoint(0, 0);
    // The hot spot is taken in the picture's own pixels: on a scaled screen
    // the twice-size picture needs it twice as far in, or the pointer's tip
    // would be drawn away from where the stroke lands.
    const qreal scale = pixmap.devicePixelRatio();
    // With a picture ratio of 2, a hot spot of (3, 10) becomes (6, 20).
    Table()[n - kFirstScreenCursor] = QCursor(pixmap, qRound(hot.x() * scale), qRound(hot.y() * scale));
  }
}

QCursor ScreenCursor(int number) {
  if (number < kFirstScreenCursor || number > kLastScreenCursor) return QCursor(Qt::ArrowCursor);
  return Table()[number - kFirstScreenCursor];
}

}  // namespace platform
